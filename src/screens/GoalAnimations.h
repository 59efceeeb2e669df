#pragma once
// The goal panel's animations: "GoalAchieved" pops the count when it goes down and the picture
// and tick when the goal is met, with a shine behind; an element grows when a tile lands in it.
#include <cstddef>

#include "host/Object.h"

namespace Tessel {
class GoalUiElement;
}

namespace brixel {

struct GoalIcon;

// Plays the animation triggers the board fired on its goal element since the last call, and
// follows the element's arrival scale.
class GoalAnimState : public host::Cloneable<GoalAnimState, host::Behaviour> {
  public:
    size_t seen = 0;
    bool synced = false;
    float target = 1;
    void Update() override;

  private:
    float grow_ = -1;  // seconds into the arrival growth, -1 when none
};

// The animators of a goal icon (picture, tick, count) and its shine.
void AddGoalAnimations(GoalIcon& icon);
// Fires the element's new triggers on the icon's animators.
void PlayGoalAnimations(GoalIcon& icon, const Tessel::GoalUiElement& element);

}  // namespace brixel
