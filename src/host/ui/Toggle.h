#pragma once
// An on/off control; toggles in a group are exclusive.
#include <vector>

#include "host/Event.h"
#include "host/ui/Selectable.h"

namespace host::ui {

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
  public:
    // Shown while on (a check mark).
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override { UpdateGraphic(); }
    void OnDestroy() override { SetGroup(nullptr); }

  private:
    friend class ToggleGroup;
    void UpdateGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Cloneable<ToggleGroup, Behaviour> {
  public:
    // Whether the toggle that is on may be switched off, leaving none on.
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

  private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace host::ui
