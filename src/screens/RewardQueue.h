#pragma once
// Shows item gains one after another. A scene of the puzzle layer owns one for its lifetime: it
// listens for ITEM_CHANGE and ON_GET_RED, queues the gains worth showing, and opens the reward
// view for the next one only when the previous view has closed.
#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/ItemType.h"
#include "core/Messages.h"

namespace brixel {

struct RewardEntry {
    ItemType itemType = ItemType::NONE;
    float amount = 0;
    std::vector<ItemChange> items;  // a change of several items, else empty
};

class RewardQueue {
  public:
    // Opens the reward view for one entry and calls `closed` once when that view closes.
    using Opener = std::function<void(const RewardEntry& entry, std::function<void()> closed)>;

    explicit RewardQueue(Opener open);
    // Opens the game's reward popup (OpenRewardView).
    RewardQueue();
    ~RewardQueue();
    RewardQueue(const RewardQueue&) = delete;
    RewardQueue& operator=(const RewardQueue&) = delete;

    void CheckReward();
    std::size_t Pending() const { return queue_.size(); }
    bool RewardViewOpen() const { return isShowing_; }

  private:
    void OnItemChange(const std::any& argument);
    void OnGetRed(const std::any& argument);
    void Enqueue(RewardEntry entry);

    Opener open_;
    std::deque<RewardEntry> queue_;
    bool isShowing_ = false;
    // Lets a view that closes after this queue is gone find out.
    std::shared_ptr<RewardQueue*> self_;
};

}  // namespace brixel
