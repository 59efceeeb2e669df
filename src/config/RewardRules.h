#pragma once
// The rules of the reward features, apart from their screens: ticket lists for weighted draws,
// the lucky wheel's and the free reward's draws, what a grant gives, where the wheel's arrow stops,
// and which star box the player is working towards.
#include <span>
#include <vector>

#include "config/GameConfig.pb.h"
#include "core/ItemType.h"
#include "host/Random.h"

namespace brixel {

// Entry i appears `weight` times, each insert at a random place (never behind the last ticket,
// so a weight-0 entry has no ticket at all).
// Weights are held to 0..MAX_TICKET_WEIGHT.
inline constexpr int MAX_TICKET_WEIGHT = 10000;
std::vector<int> BuildTicketList(std::span<const int> weights, host::Rng& rng);

template <class Entry>
std::vector<Entry> ListOf(const google::protobuf::RepeatedPtrField<Entry>& entries) {
    return {entries.begin(), entries.end()};
}

template <class Entry>
std::vector<int> WeightsOf(const std::vector<Entry>& entries) {
    std::vector<int> weights;
    weights.reserve(entries.size());
    for (const Entry& e : entries) weights.push_back(e.weight());
    return weights;
}

// The next wheel result: the first segment while the free first spin is due, else the segment of
// a random ticket. Null when there is nothing to draw.
const zorvo::GameConfigRewardLucky* DrawLucky(const std::vector<zorvo::GameConfigRewardLucky>& segments,
                                              std::span<const int> tickets, bool firstSpinDue,
                                              host::Rng& rng);

// The free reward: the first entry while the first one is due, else a random ticket among those
// that name something other than a red packet. Null when there is nothing to draw.
const zorvo::GameConfigFreeReward* DrawFreeReward(const std::vector<zorvo::GameConfigFreeReward>& entries,
                                                  std::span<const int> tickets, bool firstDue,
                                                  host::Rng& rng);

// The arrow's final angle (degrees, clockwise on screen) for a segment: four turns back and then
// round to it.
float WheelAngle(int uId, int segments);

// Daily wheel spins: "maxLuckyCount" of the game configuration file, read once per run; 0 with a
// log line when the file cannot be read.
int MaxLuckyCount();

// A table amount as stocked: cut to a whole number toward zero.
int GrantAmount(float value);
bool IsRedPack(int itemKind);
// Adds a table entry to the stock with the reward popup; a red packet adds nothing. Returns
// whether anything was granted.
bool GrantItem(int itemKind, float value);

// The star box the player works towards with `allStars`, having spent `spentStars` on boxes.
struct StarBoxState {
    const zorvo::GameConfigRewardBox* box = nullptr;  // null without boxes
    int targetStar = 0;                               // the running starCnt total up to this box
    int progress = 0;                                 // stars towards it: all stars minus spent stars
    bool isReward = false;
    float Fill() const;  // of the progress bar: 0 to 1
};
StarBoxState GetStarBoxState(const google::protobuf::RepeatedPtrField<zorvo::GameConfigRewardBox>& boxes,
                             int allStars, int spentStars);
StarBoxState CurrentStarBox();  // from the table and the player record

}  // namespace brixel
