// The player's stock of items: counts, changes and the messages that announce them.
#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <stdexcept>

#include "core/Message.h"
#include "core/Messages.h"
#include "core/MsgType.h"
#include "host/Log.h"
#include "player/GameData.h"

namespace brixel {
namespace {

// Distance between the two enums: boosters 0 to 3 are items 4 to 7. Both Convert functions depend
// on the two enums keeping the same order.
constexpr int BOOSTER_TO_ITEM = 4;
constexpr int FIRST_STOCKED_BOOSTER = 0;  // HorizontalBomb
constexpr int LAST_STOCKED_BOOSTER = 3;   // ColorBomb

// The live map inside the record, not a copy: writes through it change the record at once but
// still need SaveData to reach the file.
std::map<int, int>& Stock() {
    return GameData::Prefs().itemLists;
}

}  // namespace

ItemType GameData::Convert(BoosterType booster) {
    const int kind = static_cast<int>(booster);
    // Booster 3 passes and becomes item 7; booster 4 throws. The booster overloads below convert
    // before they touch anything, so a throw leaves the stock unchanged.
    if (kind < FIRST_STOCKED_BOOSTER || kind > LAST_STOCKED_BOOSTER)
        throw std::invalid_argument(fmt::format("Convert error {0}", host::EnumName(booster)));
    return static_cast<ItemType>(kind + BOOSTER_TO_ITEM);
}

BoosterType GameData::Convert(ItemType item) {
    const int kind = static_cast<int>(item);
    // Accepts items 4 to 7. Item 3 throws here instead of turning into booster -1.
    if (kind < FIRST_STOCKED_BOOSTER + BOOSTER_TO_ITEM || kind > LAST_STOCKED_BOOSTER + BOOSTER_TO_ITEM)
        throw std::invalid_argument(fmt::format("Convert error {0}", host::EnumName(item)));
    return static_cast<BoosterType>(kind - BOOSTER_TO_ITEM);
}

int GameData::GetItemCnt(ItemType item) {
    const auto& stock = Stock();
    auto it = stock.find(static_cast<int>(item));
    return it == stock.end() ? 0 : it->second;
}

int GameData::GetItemCnt(BoosterType booster) {
    return GetItemCnt(Convert(booster));
}

bool GameData::HasItem(ItemType item) {
    // Asks for an entry, not a positive count: an item used up to 0 still has one.
    return Stock().contains(static_cast<int>(item));
}

bool GameData::HasEnoughItem(ItemType item, int need) {
    return GetItemCnt(item) >= need;
}

void GameData::SetItemCnt(ItemType item, int value) {
    auto& stock = Stock();
    auto it = stock.find(static_cast<int>(item));
    value = std::clamp(value, 0, MAX_STOCK);
    if (it != stock.end())
        it->second = value;
    else if (value > 0)
        stock.emplace(static_cast<int>(item), value);
    SaveData(true);
}

void GameData::SetItemCnt(BoosterType booster, int value) {
    SetItemCnt(Convert(booster), value);
    // Carries the value as asked for, before the clamp in the call above.
    Message::Send(booster, value);
    SaveData(true);
}

// The stock stops at 0 and at MAX_STOCK: with 5 in stock, a delta of -8 leaves 0 and returns 5.
int GameData::RawChangeItemCnt(ItemType item, int delta) {
    // Red packets are a reward to show, not a stock to keep.
    if (item == ItemType::RedPack) return 0;
    auto& stock = Stock();
    auto it = stock.find(static_cast<int>(item));
    const int old = it == stock.end() ? 0 : it->second;
    // In 64 bits: a reward added to a full stock must not wrap round to a debt.
    const int next = int(std::clamp<int64_t>(int64_t(old) + delta, 0, MAX_STOCK));
    if (it != stock.end())
        it->second = next;
    else if (next > 0)
        stock.emplace(static_cast<int>(item), next);
    SaveData(true);
    return old;
}

void GameData::ChangeItemCnt(ItemType item, int delta, bool isPopup) {
    host::Log::Info("Item Change {0} value{1}", host::EnumName(item), delta);
    const int old = RawChangeItemCnt(item, delta);
    Message::Send(item, delta);
    // One shared message object serves every item change, so each field is set again here and
    // items is emptied; otherwise listeners would see values from the change before.
    MsgItemUpdate& msg = MsgItemUpdate::Instance();
    msg.addValue = delta;
    msg.oldValue = old;
    msg.itemType = item;
    msg.isPopup = isPopup;
    msg.items.clear();
    MsgItemUpdate::Send(MsgType::ITEM_CHANGE);
}

void GameData::ChangeItemCnt(const std::vector<std::pair<ItemType, float>>& items, bool isPopup) {
    // Collected locally, because a listener to the messages sent in the loop may change items
    // itself and so refill the shared message object.
    std::vector<ItemChange> changes;
    changes.reserve(items.size());
    for (const auto& [item, value] : items) {
        // The stock takes the whole part only: 2.9 adds 2, while the messages carry 2.9. An item
        // listed twice gets the result of its first change as the old count of the second.
        const int old = RawChangeItemCnt(item, static_cast<int>(value));
        changes.push_back(ItemChange{item, value, float(old)});
        Message::Send(item, value);
    }
    MsgItemUpdate& msg = MsgItemUpdate::Instance();
    msg.addValue = 0;
    msg.oldValue = 0;
    // NONE with zero values marks a batch; the real changes are in items.
    msg.itemType = ItemType::NONE;
    msg.isPopup = isPopup;
    msg.items = std::move(changes);
    MsgItemUpdate::Send(MsgType::ITEM_CHANGE);
}

void GameData::ChangeItemCnt(BoosterType booster, int delta) {
    // Sends the item messages first; the booster message follows once the stock is updated.
    ChangeItemCnt(Convert(booster), delta, true);
    Message::Send(booster, delta);
}

bool GameData::UseItem(ItemType item, int n) {
    // All or nothing: with 2 in stock, a request for 3 returns false and sends no message.
    if (GetItemCnt(item) < n) return false;
    ChangeItemCnt(item, -n, false);
    return true;
}

bool GameData::HasFinishUseItem(ItemType item) {
    const auto& done = Prefs().hasFinishItemLists;
    auto it = done.find(static_cast<int>(item));
    return it != done.end() && it->second;
}

bool GameData::HasFinishUseItem(BoosterType booster) {
    return HasFinishUseItem(Convert(booster));
}

void GameData::SetFinishUseItem(ItemType item, bool done) {
    Prefs().hasFinishItemLists[static_cast<int>(item)] = done;
    SaveData(true);
}

void GameData::SetFinishUseItem(BoosterType booster, bool done) {
    SetFinishUseItem(Convert(booster), done);
}

void GameData::GrantStartingStock(int maxLives, int initialCoins) {
    // Tests for an entry rather than a count, so a player who has spent everything is not granted
    // the stock again at the next start.
    if (!HasItem(ItemType::Live)) SetItemCnt(ItemType::Live, maxLives);
    if (!HasItem(ItemType::Coin)) SetItemCnt(ItemType::Coin, initialCoins);
}

}  // namespace brixel
