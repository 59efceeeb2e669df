#pragma once
// The contexts of the reward screens: what the map and the reward queue push to open them.
//
//   ContextManager::PushContext(std::make_shared<RewardLuckyContext>());   // lucky wheel
//   ContextManager::PushContext(std::make_shared<FreeRewardContext>());    // free reward box
//   ContextManager::PushContext(std::make_shared<RewardBoxContext>(box, box.starCnt()));
#include <functional>
#include <vector>

#include "config/GameConfig.pb.h"
#include "core/ItemType.h"
#include "core/Messages.h"
#include "ui/BaseContext.h"

namespace brixel {

// Items just received: one kind with its amount, or a list of changes.
struct RewardEntry;

struct RewardContext : BaseContext {
    RewardContext() : BaseContext(UIType::RewardView) {}
    ItemType itemType = ItemType::NONE;
    float addValue = 0;
    std::vector<ItemChange> items;
    std::function<void()> onClose;  // once, when the popup leaves
};

struct RewardBoxContext : BaseContext {
    RewardBoxContext(const zorvo::GameConfigRewardBox& box, int stars)
        : BaseContext(UIType::RewardBoxView), config(box), targetStar(stars) {}
    zorvo::GameConfigRewardBox config;  // a copy: the context may outlive nothing it points into
    int targetStar;                     // recorded among the collected boxes when collected
};

struct RewardLuckyContext : BaseContext {
    RewardLuckyContext() : BaseContext(UIType::RewardLuckyView) {}
};

struct FreeRewardContext : BaseContext {
    FreeRewardContext() : BaseContext(UIType::FreeRewardView) {}
};

// Opens the reward popup for a queued gain; `closed` runs once when it has gone, also when it could
// not be shown. The reward queue's opener.
void OpenRewardView(const RewardEntry& entry, std::function<void()> closed);

}  // namespace brixel
