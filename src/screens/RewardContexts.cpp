#include "screens/RewardContexts.h"

#include "host/Log.h"
#include "screens/RewardQueue.h"
#include "ui/ContextManager.h"

namespace brixel {

void OpenRewardView(const RewardEntry& entry, std::function<void()> closed) {
    auto context = std::make_shared<RewardContext>();
    context->itemType = entry.itemType;
    context->addValue = entry.amount;
    context->items = entry.items;
    context->onClose = closed;
    ContextManager& stack = ContextManager::Instance();
    stack.Push(context, true);
    if (ContextManager::ViewOf(*context) == nullptr) {
        // Without the popup the gain is still in the stock; the queue must not wait for ever.
        host::Log::Error("OpenRewardView: there is no reward view; the gain is not shown");
        context->onClose = nullptr;
        stack.Pop(UIType::RewardView, true);
        if (closed) closed();
    }
}

}  // namespace brixel
