/*
 * Checks the item stock and the messages sent when it changes. A change goes through GameData into
 * the saved record and out on the bus twice: as a typed MsgItemUpdate under ITEM_CHANGE, and as a
 * bare value under the key of the item. BusLog records both, and it is created after the stock has
 * been prepared so that the preparation is not counted. Booster kinds share the stock of their
 * matching items.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <vector>

#include "PlayerFixture.h"
#include "core/Message.h"
#include "core/Messages.h"
#include "core/MsgType.h"
#include "player/GameData.h"

namespace brixel {
namespace {

using testing::PlayerFixture;

constexpr auto HORIZONTAL_BOMB = BoosterType::HorizontalBomb;
constexpr auto COLOR_BOMB = BoosterType::ColorBomb;
constexpr auto BIG_COLOR_BOMB = BoosterType::BigColorBomb;

// Everything the bus carried, as copies (the typed message is shared and overwritten).
struct BusLog {
    // Kept as std::any so that a test can also check the type that was sent, int or float.
    std::vector<std::any> keyed;  // arguments sent under the watched keys
    std::vector<MsgItemUpdate> updates;
    std::vector<MsgKey> keys;

    explicit BusLog(std::vector<MsgKey> watch) : keys(std::move(watch)) {
        Message::AddListener<&BusLog::OnUpdate>(MsgType::ITEM_CHANGE, this);
        // Loops over the member, because watch has been moved from by now and may be empty.
        for (auto k : keys) Message::AddListener(k, MsgListener::Of<&BusLog::OnKeyed>(this));
    }
    ~BusLog() {
        // Every registration is undone with the same key and pointer. Otherwise the bus would keep
        // calling a log that has gone out of scope.
        Message::RemoveListener<&BusLog::OnUpdate>(MsgType::ITEM_CHANGE, this);
        for (auto k : keys) Message::RemoveListener(k, MsgListener::Of<&BusLog::OnKeyed>(this));
    }
    void OnUpdate(MsgItemUpdate* m) {
        MsgItemUpdate copy;
        copy.oldValue = m->oldValue;
        copy.addValue = m->addValue;
        copy.itemType = m->itemType;
        copy.isPopup = m->isPopup;
        copy.items = m->items;
        updates.push_back(copy);
    }
    void OnKeyed(const std::any& value) { keyed.push_back(value); }
};

struct ItemsTest : PlayerFixture {
    void SetUp() override {
        // The base fixture has to be ready before StartUp reads and writes the stores.
        PlayerFixture::SetUp();
        StartUp();
    }
    // Returns -1 when the saved record has no entry, which differs from an entry holding 0.
    int StoredCount(ItemType item) {
        // A local copy is needed, since the iterator from find must belong to the same living
        // object as end().
        const auto stock = StoredRecord()["itemLists"];
        const auto it = stock.find(std::to_string(int(item)));
        return it == stock.end() ? -1 : it->get<int>();
    }
};

TEST_F(ItemsTest, ChangeBelowZeroStopsAtZeroAndReportsTheOldCount) {
    GameData::SetItemCnt(ItemType::Coin, 300);
    BusLog bus({ItemType::Coin});
    GameData::ChangeItemCnt(ItemType::Coin, -500, true);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 0);
    EXPECT_EQ(StoredCount(ItemType::Coin), 0);  // saved at once
    ASSERT_EQ(bus.updates.size(), 1u);
    EXPECT_EQ(bus.updates[0].oldValue, 300);
    // Messages carry the change that was asked for, not the one applied: only 300 could be taken,
    // yet -500 is sent. A listener that adds oldValue and addValue would get -200, not the new
    // stock.
    EXPECT_EQ(bus.updates[0].addValue, -500);
    EXPECT_EQ(bus.updates[0].itemType, ItemType::Coin);
    EXPECT_TRUE(bus.updates[0].isPopup);
    EXPECT_TRUE(bus.updates[0].items.empty());
    ASSERT_EQ(bus.keyed.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(bus.keyed[0]), -500);
}

// Sums in 64 bits: a reward on a full stock stays at the cap instead of wrapping to a debt.
TEST_F(ItemsTest, StockIsHeldToItsCap) {
    StartUp();
    GameData::SetItemCnt(ItemType::Coin, GameData::MAX_STOCK - 1);
    GameData::RawChangeItemCnt(ItemType::Coin, 2147483647);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), GameData::MAX_STOCK);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    GameData::RawChangeItemCnt(ItemType::Coin, -2147483647 - 1);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 0);
    GameData::SetItemCnt(ItemType::Live, 2147483647);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Live), GameData::MAX_STOCK);
}

TEST_F(ItemsTest, SetItemCntAddsEntriesOnlyForPositiveValues) {
    GameData::SetItemCnt(ItemType::Dynamite, 0);
    EXPECT_FALSE(GameData::HasItem(ItemType::Dynamite));
    GameData::SetItemCnt(ItemType::Dynamite, -3);
    EXPECT_FALSE(GameData::HasItem(ItemType::Dynamite));
    GameData::SetItemCnt(ItemType::Dynamite, 2);
    EXPECT_TRUE(GameData::HasItem(ItemType::Dynamite));
    GameData::SetItemCnt(ItemType::Dynamite, -3);  // an existing entry is clamped, not removed
    // HasItem asks for an entry, not for a positive amount. The same -3 leaves nothing behind when
    // there is no entry, but turns an existing 2 into 0.
    EXPECT_TRUE(GameData::HasItem(ItemType::Dynamite));
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Dynamite), 0);
    EXPECT_EQ(StoredCount(ItemType::Dynamite), 0);
}

TEST_F(ItemsTest, ChangeWithoutAnEntryAddsOneOnlyForAGain) {
    // A loss of something never held must not leave an entry at 0, for HasItem would then report
    // it.
    GameData::ChangeItemCnt(ItemType::Star, -2, true);
    EXPECT_FALSE(GameData::HasItem(ItemType::Star));
    GameData::ChangeItemCnt(ItemType::Star, 2, true);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Star), 2);
}

TEST_F(ItemsTest, RedPackIsNeverStockedButStillAnnounced) {
    BusLog bus({ItemType::RedPack});
    // The amount skips the stock, but both messages still go out, so displays can show the reward.
    // The old value is 0 because nothing is ever held.
    GameData::ChangeItemCnt(ItemType::RedPack, 5, true);
    EXPECT_FALSE(GameData::HasItem(ItemType::RedPack));
    ASSERT_EQ(bus.updates.size(), 1u);
    EXPECT_EQ(bus.updates[0].oldValue, 0);
    EXPECT_EQ(bus.updates[0].addValue, 5);
    EXPECT_EQ(bus.updates[0].itemType, ItemType::RedPack);
    ASSERT_EQ(bus.keyed.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(bus.keyed[0]), 5);
}

TEST_F(ItemsTest, ASeveralItemChangeSendsOneUpdateWithEveryChange) {
    GameData::SetItemCnt(ItemType::Coin, 10);
    // The typed message is reused, so Live and 1 are still in it. The next change has to reset
    // them to NONE and 0, or listeners would take it for a single-item update.
    GameData::ChangeItemCnt(ItemType::Live, 1, true);  // leaves a single-item update behind
    BusLog bus({ItemType::Coin});
    GameData::ChangeItemCnt({{ItemType::Coin, 20.9f}, {ItemType::ColorBomb, 1.0f}}, true);
    // 10 and 20.9 make 30.9, and the stock keeps the whole part. The messages still carry 20.9.
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 30);  // truncated
    EXPECT_EQ(GameData::GetItemCnt(ItemType::ColorBomb), 1);
    ASSERT_EQ(bus.updates.size(), 1u);
    // This refers into the vector, so it must not be used after the next change, when push_back
    // may move the elements.
    const MsgItemUpdate& u = bus.updates[0];
    EXPECT_EQ(u.itemType, ItemType::NONE);
    EXPECT_EQ(u.addValue, 0);
    EXPECT_EQ(u.oldValue, 0);
    ASSERT_EQ(u.items.size(), 2u);
    EXPECT_EQ(u.items[0].itemType, ItemType::Coin);
    EXPECT_FLOAT_EQ(u.items[0].addValue, 20.9f);
    EXPECT_FLOAT_EQ(u.items[0].oldValue, 10);
    EXPECT_EQ(u.items[1].itemType, ItemType::ColorBomb);
    EXPECT_FLOAT_EQ(u.items[1].oldValue, 0);
    // ColorBomb is not among the watched keys, so only the value for Coin is expected.
    ASSERT_EQ(bus.keyed.size(), 1u);
    // A several-item change sends a float where a single change sends an int. A listener that
    // casts to int would throw here.
    EXPECT_FLOAT_EQ(std::any_cast<float>(bus.keyed[0]), 20.9f);  // the float itself

    // The next single change clears the list again.
    GameData::ChangeItemCnt(ItemType::Coin, 1, true);
    EXPECT_TRUE(bus.updates.back().items.empty());
}

TEST_F(ItemsTest, UseItemSpendsOnlyWhatIsThere) {
    GameData::SetItemCnt(ItemType::HorizontalBomb, 1);
    BusLog bus({ItemType::HorizontalBomb});
    // Asking for 2 with 1 in stock is refused as a whole: nothing is taken and nothing is
    // announced.
    EXPECT_FALSE(GameData::UseItem(ItemType::HorizontalBomb, 2));
    EXPECT_EQ(GameData::GetItemCnt(ItemType::HorizontalBomb), 1);
    EXPECT_TRUE(bus.updates.empty());
    EXPECT_TRUE(bus.keyed.empty());

    EXPECT_TRUE(GameData::UseItem(ItemType::HorizontalBomb, 1));
    EXPECT_EQ(GameData::GetItemCnt(ItemType::HorizontalBomb), 0);
    ASSERT_EQ(bus.updates.size(), 1u);
    EXPECT_FALSE(bus.updates[0].isPopup);  // a spend is not a reward
    // With a stock of 0, a need of 0 is met and a need of 1 is not.
    EXPECT_TRUE(GameData::HasEnoughItem(ItemType::HorizontalBomb, 0));
    EXPECT_FALSE(GameData::HasEnoughItem(ItemType::HorizontalBomb, 1));
}

TEST_F(ItemsTest, BoosterKindsMapToTheirItemsAndAnnounceUnderBothKeys) {
    EXPECT_EQ(GameData::Convert(HORIZONTAL_BOMB), ItemType::HorizontalBomb);
    EXPECT_EQ(GameData::Convert(COLOR_BOMB), ItemType::ColorBomb);
    EXPECT_EQ(GameData::Convert(ItemType::VerticalBomb), BoosterType::VerticalBomb);

    // Two logs, because an item kind and its booster kind are different keys even though they
    // share one stock. One change must arrive under both.
    BusLog item({ItemType::ColorBomb});
    BusLog booster({COLOR_BOMB});
    GameData::ChangeItemCnt(COLOR_BOMB, 2);
    EXPECT_EQ(GameData::GetItemCnt(COLOR_BOMB), 2);
    ASSERT_EQ(item.keyed.size(), 1u);
    ASSERT_EQ(booster.keyed.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(booster.keyed[0]), 2);
    ASSERT_EQ(item.updates.size(), 1u);
    // The booster overload takes no popup flag and reports the gain as a reward.
    EXPECT_TRUE(item.updates[0].isPopup);

    GameData::SetItemCnt(COLOR_BOMB, 5);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::ColorBomb), 5);
    ASSERT_EQ(booster.keyed.size(), 2u);
    // Setting the stock sends the new count of 5, not the difference of 3, so this key carries a
    // change in one case and a total in the other.
    EXPECT_EQ(std::any_cast<int>(booster.keyed[1]), 5);

    EXPECT_FALSE(GameData::HasFinishUseItem(COLOR_BOMB));
    GameData::SetFinishUseItem(COLOR_BOMB, true);
    // Set through the booster kind and read through the item kind: both use one flag, saved under
    // the item's number.
    EXPECT_TRUE(GameData::HasFinishUseItem(ItemType::ColorBomb));
    EXPECT_EQ(StoredRecord()["hasFinishItemLists"], host::json::Tree({{"7", true}}));
}

TEST_F(ItemsTest, ConvertingAKindThatIsNotStockpiledFails) {
    // Caught by hand because the text is checked as well. FAIL is reached only if nothing was
    // thrown, and it leaves the test.
    try {
        GameData::Convert(BIG_COLOR_BOMB);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Convert error BigColorBomb");
    }
    try {
        GameData::Convert(ItemType::Coin);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Convert error Coin");
    }
    // A number outside the named kinds must be refused like any other unsupported kind.
    EXPECT_THROW(GameData::Convert(static_cast<BoosterType>(-1)), std::invalid_argument);
    EXPECT_THROW(GameData::Convert(BoosterType::CrossBomb), std::invalid_argument);
    EXPECT_THROW(GameData::Convert(BoosterType::None), std::invalid_argument);
}

}  // namespace
}  // namespace brixel
