#pragma once
// The reward queue of one scene of the puzzle layer (the map, the board's popup stack): made when
// the object wakes and gone with it, so gains shown with their popup open the reward view one after
// another while that scene is up, and a view still open when the scene goes finds no queue.
#include <memory>

#include "host/Object.h"

namespace brixel {

class RewardQueue;

class SceneRewardQueue : public host::Behaviour {
  public:
    SceneRewardQueue();
    ~SceneRewardQueue() override;
    void Awake() override;
    void OnDestroy() override;
    RewardQueue* queue() const { return queue_.get(); }

  private:
    std::unique_ptr<RewardQueue> queue_;
};

}  // namespace brixel
