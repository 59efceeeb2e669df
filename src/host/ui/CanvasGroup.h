#pragma once
// Settings for a whole subtree: its alpha multiplies down, and it can stop interaction or let
// the pointer through to what lies behind.
#include "host/Object.h"

namespace host::ui {

class CanvasGroup : public Cloneable<CanvasGroup, Behaviour> {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one no longer apply to its subtree.
    bool ignoreParentGroups = false;
};

// The groups above an object (its own included), as they apply to it.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const Object& object);

}  // namespace host::ui
