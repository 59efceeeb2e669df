/*
 * Checks the rules that turn configured weights and star counts into rewards. A weight list
 * becomes a shuffled list of tickets, each ticket being an index into the configured entries; the
 * wheel and free reward draws then pick through those tickets. The remaining tests cover the
 * wheel's stopping angle, the granting of an item to the player and the progress towards a star
 * box. Random generators get fixed seeds, so a run can be repeated exactly.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "config/RewardRules.h"
#include "player/GameData.h"
#include "player/PlayerFixture.h"

namespace brixel {
namespace {

std::map<int, int> Count(const std::vector<int>& tickets) {
    std::map<int, int> n;
    for (int t : tickets) ++n[t];
    return n;
}

TEST(TicketList, HoldsEachEntryAsOftenAsItsWeight) {
    host::Rng rng(7);
    const int weights[] = {3, 0, 5, 1, 0};
    const std::vector<int> tickets = BuildTicketList(weights, rng);
    // Weights 3, 0, 5 and 1 give nine tickets: three 0s, five 2s and one 3. The entries of weight
    // zero do not occur as keys at all.
    EXPECT_EQ(Count(tickets), (std::map<int, int>{{0, 3}, {2, 5}, {3, 1}}));
    // Shuffled in: the first entry does not simply come first.
    host::Rng other(8);
    EXPECT_NE(BuildTicketList(weights, other), std::vector<int>({0, 0, 0, 2, 2, 2, 2, 2, 3}));
    EXPECT_TRUE(BuildTicketList(std::vector<int>{0, 0}, rng).empty());
}

// A configured weight is a count: a negative one gives no ticket, a huge one is held to the cap
// instead of building (and shuffling) billions of tickets.
TEST(TicketList, WeightsAreHeldToTheirRange) {
    host::Rng rng(7);
    const int weights[] = {-5, 2, 2000000000};
    // Index 0 has no ticket, and index 2 gets exactly MAX_TICKET_WEIGHT of them.
    EXPECT_EQ(Count(BuildTicketList(weights, rng)), (std::map<int, int>{{1, 2}, {2, MAX_TICKET_WEIGHT}}));
}

// Builds one segment per weight. The uid is the index plus one, so ticket 0 leads to uid 1; the
// draw tests compare uids, not indexes.
std::vector<zorvo::GameConfigRewardLucky> Wheel(std::vector<int> weights) {
    std::vector<zorvo::GameConfigRewardLucky> segments;
    for (int i = 0; i < int(weights.size()); ++i) {
        zorvo::GameConfigRewardLucky s;
        s.set_uid(i + 1);
        s.set_rewardtypes(1);
        s.set_value(float(10 * (i + 1)));
        s.set_weight(weights[size_t(i)]);
        segments.push_back(s);
    }
    return segments;
}

// The weights add up to 100, so the expected shares are 0.10, 0.30 and 0.60. With 20000 draws the
// standard deviation of a share is at most about 0.0035, which puts the tolerance of 0.015 more
// than four deviations out.
TEST(LuckyDraw, FollowsTheWeightsAndNeverDrawsAWeightlessSegment) {
    const auto segments = Wheel({10, 0, 30, 60});
    host::Rng rng(2024);
    const std::vector<int> weights = WeightsOf(segments);
    const std::vector<int> tickets = BuildTicketList(weights, rng);
    std::map<int, int> hits;
    constexpr int DRAWS = 20000;
    for (int i = 0; i < DRAWS; ++i) ++hits[DrawLucky(segments, tickets, false, rng)->uid()];
    EXPECT_EQ(hits.count(2), 0u);
    EXPECT_NEAR(hits[1] / double(DRAWS), 0.10, 0.015);
    EXPECT_NEAR(hits[3] / double(DRAWS), 0.30, 0.015);
    EXPECT_NEAR(hits[4] / double(DRAWS), 0.60, 0.015);
}

// Segment one has weight 0 and so no ticket, yet the free spin returns it; the ordinary draw can
// only reach uid 2. With no tickets or no segments the result is null, even for the free spin, so
// a caller has to test it.
TEST(LuckyDraw, TheFreeFirstSpinIsSegmentOneWhateverItsWeight) {
    const auto segments = Wheel({0, 50});
    host::Rng rng(1);
    const std::vector<int> tickets = BuildTicketList(WeightsOf(segments), rng);
    EXPECT_EQ(DrawLucky(segments, tickets, true, rng)->uid(), 1);
    EXPECT_EQ(DrawLucky(segments, tickets, false, rng)->uid(), 2);
    EXPECT_EQ(DrawLucky(segments, {}, false, rng), nullptr);
    EXPECT_EQ(DrawLucky({}, tickets, true, rng), nullptr);
}

// Reward type -1 marks a red packet here. The two red packets hold 100 of the 101 tickets, so an
// ordinary draw that failed to pass over them would almost surely show up within the 50 rounds.
TEST(FreeRewardDraw, SkipsRedPacketsAfterTheFirst) {
    std::vector<zorvo::GameConfigFreeReward> entries(3);
    const int kinds[] = {-1, -1, 6};
    for (int i = 0; i < 3; ++i) {
        entries[size_t(i)].set_uid(i + 1);
        entries[size_t(i)].set_rewardtype(kinds[i]);
        entries[size_t(i)].set_weight(i == 2 ? 1 : 50);
    }
    host::Rng rng(3);
    const std::vector<int> tickets = BuildTicketList(WeightsOf(entries), rng);
    EXPECT_EQ(DrawFreeReward(entries, tickets, true, rng)->uid(), 1);  // even a red packet
    for (int i = 0; i < 50; ++i) EXPECT_EQ(DrawFreeReward(entries, tickets, false, rng)->uid(), 3);
    entries[2].set_rewardtype(-1);
    EXPECT_EQ(DrawFreeReward(entries, tickets, false, rng), nullptr);  // ends instead of drawing for ever
}

// Four turns back are -1440 degrees, and each segment after the first adds 360 / count. Segment 3
// of 8 gives -1440 + 2 * 45 = -1350; segment 2 of 6 gives -1440 + 60 = -1380.
TEST(WheelAngle, TurnsFourTimesBackThenToTheSegment) {
    EXPECT_FLOAT_EQ(WheelAngle(3, 8), -1350);
    EXPECT_FLOAT_EQ(WheelAngle(1, 8), -1440);
    EXPECT_FLOAT_EQ(WheelAngle(8, 8), -1125);
    EXPECT_FLOAT_EQ(WheelAngle(2, 6), -1380);
}

class GrantTest : public testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        StartUp();
    }
};

TEST_F(GrantTest, GrantsTheWholePartAndNothingForARedPacket) {
    GameData::SetItemCnt(ItemType::Dynamite, 1);
    // The fraction is cut off, not rounded: 2.9 grants 2, which takes the count from 1 to 3.
    EXPECT_TRUE(GrantItem(int(ItemType::Dynamite), 2.9f));
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Dynamite), 3);
    const int coins = GameData::GetItemCnt(ItemType::Coin);
    EXPECT_FALSE(GrantItem(int(ItemType::RedPack), 500));
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), coins);
    EXPECT_FALSE(GameData::HasItem(ItemType::RedPack));
}

// ---------------------------------------------------------------------------------------------
// Star boxes

google::protobuf::RepeatedPtrField<zorvo::GameConfigRewardBox> Boxes(std::vector<int> starCnts) {
    google::protobuf::RepeatedPtrField<zorvo::GameConfigRewardBox> boxes;
    int id = 0;
    for (int stars : starCnts) {
        auto* b = boxes.Add();
        b->set_uid(++id);
        b->set_starcnt(stars);
    }
    return boxes;
}

TEST(StarBox, ProgressTowardsTheCurrentBox) {
    const auto boxes = Boxes({10, 20, 30});
    struct Case {
        int stars, spent;
        int box, progress;
        bool full;
    };
    // In these cases progress is stars minus spent, while the box follows from the total of stars
    // alone: the running sums are 10, 30 and 60, and the first sum that reaches the total names
    // the box. So 30 stars with 10 spent is box 2 at 20/20, and 75 stars lie past the last sum and
    // stay on box 3.
    const Case cases[] = {
        {0, 0, 1, 0, false},    // a new player
        {9, 0, 1, 9, false},    // 9/10
        {10, 0, 1, 10, true},   // box 1 is full
        {12, 10, 2, 2, false},  // after collecting box 1 at 10 stars: 2/20
        {12, 0, 2, 12, false},  // box 1 never collected: it is skipped
        {30, 10, 2, 20, true},  {60, 60, 3, 0, false},
        {75, 60, 3, 15, false},  // past the table the last box repeats: 15/30
        {95, 60, 3, 35, true},
    };
    for (const Case& c : cases) {
        const StarBoxState s = GetStarBoxState(boxes, c.stars, c.spent);
        ASSERT_NE(s.box, nullptr);
        EXPECT_EQ(s.box->uid(), c.box) << c.stars << " stars, " << c.spent << " spent";
        EXPECT_EQ(s.progress, c.progress) << c.stars << " stars";
        EXPECT_EQ(s.isReward, c.full) << c.stars << " stars";
    }
    EXPECT_FLOAT_EQ(GetStarBoxState(boxes, 9, 0).Fill(), 0.9f);
    // 14 stars are past box 1, so the fill is measured against box 2: 14 / 20 = 0.7.
    EXPECT_FLOAT_EQ(GetStarBoxState(boxes, 14, 0).Fill(), 0.7f);
    EXPECT_FLOAT_EQ(GetStarBoxState(boxes, 95, 60).Fill(), 1);  // full shows full, not more
    EXPECT_EQ(GetStarBoxState(Boxes({}), 5, 0).box, nullptr);
}

}  // namespace
}  // namespace brixel
