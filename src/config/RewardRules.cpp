/*
 * Turns reward tables and the player's star counts into results for the reward screens. Weights
 * become a list of entry indices, one per unit of weight, and a draw picks one index at random and
 * looks it up in the same table. Tickets must therefore come from the list they are drawn against,
 * in the same order. The pointers returned, including the star box, point into the caller's table
 * and last no longer than it does.
 */
#include "config/RewardRules.h"

#include <algorithm>
#include <cmath>

#include <optional>

#include "board/GameScene.h"
#include "board/JsonFileLoader.h"
#include "config/ZorvoConfig.h"
#include "host/Json.h"
#include "host/Log.h"
#include "host/Services.h"
#include "player/GameData.h"
#include "services/ServiceSlot.h"

namespace brixel {

// The odds come from how many tickets an entry has, not from where they lie: weights {2, 0, 1}
// give two tickets for 0, none for 1 and one for 2.
std::vector<int> BuildTicketList(std::span<const int> weights, host::Rng& rng) {
    std::vector<int> tickets;
    for (int i = 0; i < int(weights.size()); ++i) {
        for (int n = 0; n < weights[size_t(i)]; ++n) {
            const int count = int(tickets.size());
            const int at = count < 2 ? 0 : rng.Range(0, count - 1);
            tickets.insert(tickets.begin() + at, i);
        }
    }
    return tickets;
}

const zorvo::GameConfigRewardLucky* DrawLucky(const std::vector<zorvo::GameConfigRewardLucky>& segments,
                                              std::span<const int> tickets, bool firstSpinDue,
                                              host::Rng& rng) {
    if (segments.empty()) return nullptr;
    // The first spin needs no tickets and takes nothing from the random generator.
    if (firstSpinDue) return &segments.front();
    if (tickets.empty()) return nullptr;
    const int index = tickets[size_t(rng.Range(0, int(tickets.size())))];
    return index >= 0 && index < int(segments.size()) ? &segments[size_t(index)] : nullptr;
}

const zorvo::GameConfigFreeReward* DrawFreeReward(const std::vector<zorvo::GameConfigFreeReward>& entries,
                                                  std::span<const int> tickets, bool firstDue,
                                                  host::Rng& rng) {
    if (entries.empty()) return nullptr;
    if (firstDue) return &entries.front();
    // Drawing again until a ticket names a real item is a uniform draw among those tickets; this
    // way ends even when there is none.
    std::vector<int> usable;
    // Duplicates are kept so the weights still count: with tickets {0, 1, 1, 2} and entry 0 a red
    // packet, {1, 1, 2} remains and entry 1 has two chances in three.
    for (int index : tickets)
        if (index >= 0 && index < int(entries.size()) && !IsRedPack(entries[size_t(index)].rewardtype()))
            usable.push_back(index);
    if (usable.empty()) return nullptr;
    return &entries[size_t(usable[size_t(rng.Range(0, int(usable.size())))])];
}

// uId counts from 1. With 8 segments each spans 45 degrees, so uId 1 stops at -1440 and uId 3 at
// 90 - 1440 = -1350. The guard avoids dividing by zero.
float WheelAngle(int uId, int segments) {
    if (segments <= 0) return 0;
    return 360.0f / float(segments) * float(uId - 1) - 1440.0f;
}

// A failed read is cached as 0 as well, so the file is not tried again and the error is logged
// once. A file without the key also gives 0.
int MaxLuckyCount() {
    auto* const cached = &ServiceValue<std::optional<int>, struct MaxLuckyCountTag>();
    if (!*cached) {
        try {
            const std::string text =
                Tessel::JsonFileLoader(Tessel::BoardDecryptor()).ReadText("game_configuration");
            const host::json::Tree tree = host::json::ParseTree(text, "game_configuration");
            *cached = tree.value("maxLuckyCount", 0);
        } catch (const std::exception& e) {
            host::Log::Error("MaxLuckyCount: {}; the wheel has no daily spins", e.what());
            *cached = 0;
        }
    }
    return **cached;
}

// 2.9 becomes 2 and -2.9 becomes -2.
int GrantAmount(float value) {
    return static_cast<int>(std::trunc(value));
}

bool IsRedPack(int itemKind) {
    return itemKind == static_cast<int>(ItemType::RedPack);
}

bool GrantItem(int itemKind, float value) {
    if (IsRedPack(itemKind)) return false;
    GameData::ChangeItemCnt(static_cast<ItemType>(itemKind), GrantAmount(value), true);
    return true;
}

// The bar is full without a box, for a box that costs nothing, which also avoids a division by
// zero, and once the reward is ready. Negative progress is clamped to 0.
float StarBoxState::Fill() const {
    if (box == nullptr || box->starcnt() <= 0 || isReward) return 1;
    return std::clamp(float(progress) / float(box->starcnt()), 0.0f, 1.0f);
}

// With boxes of 20, 30 and 40 stars, 35 stars in all and 20 spent, the running total goes 20, 50
// and stops at the second box. Progress is 15 of 30, so Fill gives 0.5 and isReward is false; at
// 50 stars progress is 30 and the box is ready. When the total never reaches allStars, the last
// box stays selected.
StarBoxState GetStarBoxState(const google::protobuf::RepeatedPtrField<zorvo::GameConfigRewardBox>& boxes,
                             int allStars, int spentStars) {
    StarBoxState state;
    for (const auto& box : boxes) {
        state.targetStar += box.starcnt();
        state.box = &box;
        if (state.targetStar >= allStars) break;
    }
    state.progress = allStars - spentStars;
    state.isReward = state.box != nullptr && state.progress >= state.box->starcnt();
    return state;
}

StarBoxState CurrentStarBox() {
    const zorvo::GameConfigAll* all = zorvo::ZorvoConfig::getConfig();
    if (all == nullptr) return {};
    return GetStarBoxState(all->rewardboxs(), GameData::GetAllStarCount(), GameData::GetRewardBoxCount());
}

}  // namespace brixel
