/*
 * Turns item gains and red packet amounts, heard as messages, into reward popups shown one at a
 * time. Both listeners queue an entry, and CheckReward hands the front one to the opener. The
 * closing callback clears isShowing_ and calls CheckReward again for the next.
 */
#include "screens/RewardQueue.h"

#include "core/Message.h"
#include "core/MsgType.h"
#include "host/EnumTable.h"
#include "host/Log.h"
#include "screens/RewardContexts.h"

namespace brixel {

// The destructor nulls the pointer held in self_, so a popup closing after the queue is gone does
// nothing.
RewardQueue::RewardQueue(Opener open) : open_(std::move(open)), self_(std::make_shared<RewardQueue*>(this)) {
    Message::AddListener<&RewardQueue::OnItemChange>(MsgType::ITEM_CHANGE, this);
    Message::AddListener<&RewardQueue::OnGetRed>(MsgType::ON_GET_RED, this);
}

RewardQueue::RewardQueue() : RewardQueue(OpenRewardView) {}

RewardQueue::~RewardQueue() {
    Message::RemoveListener<&RewardQueue::OnItemChange>(MsgType::ITEM_CHANGE, this);
    Message::RemoveListener<&RewardQueue::OnGetRed>(MsgType::ON_GET_RED, this);
    *self_ = nullptr;
}

void RewardQueue::OnItemChange(const std::any& argument) {
    auto* const* msg = std::any_cast<MsgItemUpdate*>(&argument);
    if (msg == nullptr || *msg == nullptr) return;
    const MsgItemUpdate& update = **msg;
    host::Log::Info(" OnItemChange {} {} {}", host::EnumName(update.itemType), update.addValue,
                    update.isPopup);
    // An amount of 0 passes if there is an item list; with no list it is dropped.
    if (!update.isPopup || (update.addValue <= 0 && update.items.empty())) return;
    // The message object is shared and overwritten by the next send: copy what we keep.
    Enqueue(RewardEntry{update.itemType, float(update.addValue), update.items});
}

void RewardQueue::OnGetRed(const std::any& argument) {
    const float* amount = std::any_cast<float>(&argument);
    if (amount == nullptr) return;
    Enqueue(RewardEntry{ItemType::RedPack, *amount, {}});
}

void RewardQueue::Enqueue(RewardEntry entry) {
    queue_.push_back(std::move(entry));
    CheckReward();
}

void RewardQueue::CheckReward() {
    host::Log::Info("CheckReward {}", queue_.size());
    while (!isShowing_ && !queue_.empty()) {
        // Set before open_, because an opener that cannot show the popup may run the callback
        // inside the call and re-enter CheckReward.
        isShowing_ = true;
        RewardEntry entry = std::move(queue_.front());
        queue_.pop_front();
        if (entry.items.empty() && entry.itemType == ItemType::NONE) {
            isShowing_ = false;
            continue;
        }
        // A repeated close would otherwise clear isShowing_ while the next popup is up.
        auto once = std::make_shared<bool>(false);
        std::weak_ptr<RewardQueue*> weak = self_;
        open_(entry, [weak, once] {
            if (*once) return;
            *once = true;
            auto self = weak.lock();
            if (!self || *self == nullptr) return;
            (*self)->isShowing_ = false;
            (*self)->CheckReward();
        });
    }
}

}  // namespace brixel
