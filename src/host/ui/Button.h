#pragma once
// A control that raises onClick when a press starts and ends on it.
#include "host/Event.h"
#include "host/ui/Selectable.h"

namespace host::ui {

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
  public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace host::ui
