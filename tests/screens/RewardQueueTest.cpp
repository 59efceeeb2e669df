/*
 * Checks the queue that shows gains one at a time, without any real screen. A gain travels from
 * GameData or a red packet message to the queue, which hands it to an opener together with a
 * callback to call on closing. The opener here only records both, so a test decides when a view
 * closes and what is shown next. The queue listens from its construction to its destruction, so it
 * has to exist before the gains are sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/Message.h"
#include "core/MsgType.h"
#include "player/GameData.h"
#include "player/PlayerFixture.h"
#include "screens/RewardQueue.h"

namespace brixel {
namespace {

using testing::PlayerFixture;

// Stands in for the reward view: records what is open and closes on request.
struct Views {
    std::vector<RewardEntry> opened;
    std::vector<std::function<void()>> closers;
    // The returned function keeps a pointer to this object, so Views must outlive the queue; as a
    // fixture member it does.
    RewardQueue::Opener Opener() {
        return [this](const RewardEntry& e, std::function<void()> closed) {
            opened.push_back(e);
            closers.push_back(std::move(closed));
        };
    }
    // Needs at least one opened view, since back() on an empty list is undefined.
    void CloseLatest() { closers.back()(); }
};

struct RewardQueueTest : PlayerFixture {
    void SetUp() override {
        PlayerFixture::SetUp();
        StartUp();
    }
    Views views;
};

TEST_F(RewardQueueTest, TwoGainsAreShownOneAfterTheOther) {
    RewardQueue queue(views.Opener());
    GameData::ChangeItemCnt(ItemType::Coin, 100, true);
    GameData::ChangeItemCnt(ItemType::Live, 2, true);
    // The second gain is pending and not opened: one view, one entry waiting.
    ASSERT_EQ(views.opened.size(), 1u);
    EXPECT_EQ(views.opened[0].itemType, ItemType::Coin);
    EXPECT_EQ(views.opened[0].amount, 100);
    EXPECT_TRUE(queue.RewardViewOpen());
    EXPECT_EQ(queue.Pending(), 1u);

    views.CloseLatest();
    ASSERT_EQ(views.opened.size(), 2u);
    EXPECT_EQ(views.opened[1].itemType, ItemType::Live);
    EXPECT_EQ(views.opened[1].amount, 2);

    // This callback belongs to the coin view, while the lives view is now open and must stay so.
    views.closers[0]();  // a second close of the first view changes nothing
    EXPECT_TRUE(queue.RewardViewOpen());
    views.CloseLatest();
    EXPECT_FALSE(queue.RewardViewOpen());
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(RewardQueueTest, OnlyShownGainsAreQueued) {
    RewardQueue queue(views.Opener());
    // Gives enough coins for the losses below: 50 + 10 - 10 - 5 leaves 45.
    GameData::SetItemCnt(ItemType::Coin, 50);
    GameData::ChangeItemCnt(ItemType::Coin, 10, false);  // not for show
    GameData::ChangeItemCnt(ItemType::Coin, -10, true);  // a loss
    GameData::ChangeItemCnt(ItemType::Coin, 0, true);
    EXPECT_TRUE(GameData::UseItem(ItemType::Coin, 5));
    EXPECT_TRUE(views.opened.empty());
}

TEST_F(RewardQueueTest, SeveralItemsAndRedPacketsAreShownToo) {
    RewardQueue queue(views.Opener());
    GameData::ChangeItemCnt({{ItemType::Coin, 30}, {ItemType::Dynamite, 1}}, true);
    Message::Send(MsgType::ON_GET_RED, 2.5f);
    Message::Send(MsgType::ON_GET_RED, 7);  // not a float amount: ignored
    ASSERT_EQ(views.opened.size(), 1u);
    // Items gained in one call share a single view, so the red packet is the only entry waiting.
    ASSERT_EQ(views.opened[0].items.size(), 2u);
    EXPECT_EQ(views.opened[0].items[1].itemType, ItemType::Dynamite);
    EXPECT_EQ(queue.Pending(), 1u);

    views.CloseLatest();
    ASSERT_EQ(views.opened.size(), 2u);
    EXPECT_EQ(views.opened[1].itemType, ItemType::RedPack);
    EXPECT_FLOAT_EQ(views.opened[1].amount, 2.5f);
    views.CloseLatest();
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(RewardQueueTest, AViewClosingAfterItsSceneIsGoneIsHarmless) {
    auto queue = std::make_unique<RewardQueue>(views.Opener());
    GameData::ChangeItemCnt(ItemType::Coin, 1, true);
    GameData::ChangeItemCnt(ItemType::Coin, 1, true);
    queue.reset();
    // The callback outlives the queue. Calling it must neither touch the destroyed queue nor open
    // the gain that was still waiting, so the count stays 1.
    views.CloseLatest();
    EXPECT_EQ(views.opened.size(), 1u);
    GameData::ChangeItemCnt(ItemType::Coin, 1, true);  // nobody listens any more
    EXPECT_EQ(views.opened.size(), 1u);
}

}  // namespace
}  // namespace brixel
