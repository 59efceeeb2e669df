/*
 * Ties a RewardQueue to its scene object: Awake makes one unless it exists, OnDestroy drops it.
 */
#include "screens/SceneRewardQueue.h"

#include "screens/RewardQueue.h"

namespace brixel {

// Defined here because destroying the unique_ptr needs the complete RewardQueue type.
SceneRewardQueue::SceneRewardQueue() = default;
SceneRewardQueue::~SceneRewardQueue() = default;

void SceneRewardQueue::Awake() {
    if (!queue_) queue_ = std::make_unique<RewardQueue>();
}

void SceneRewardQueue::OnDestroy() {
    queue_.reset();
}

}  // namespace brixel
