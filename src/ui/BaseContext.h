#pragma once
// What a push on the context stack carries: which view shows it, and (in the derived context of
// each screen) the screen's input data. Created per push, held by the stack until popped.
#include "ui/UIType.h"

namespace brixel {

class BaseContext {
  public:
    explicit BaseContext(const UIType& viewType) : ViewType(&viewType) {}
    virtual ~BaseContext() = default;

    const UIType* ViewType;
};

}  // namespace brixel
