/*
 * Keeps an on/off control in step with its mark and lets a group hold at most one toggle on.
 * SetIsOn stores the state, updates the mark, has the group switch the others off, and raises
 * onValueChanged last. The group writes isOn_ of its members directly, so that switching does not
 * pass through SetIsOn's last-one-on check.
 */
#include "host/ui/Toggle.h"

#include <algorithm>

namespace host::ui {

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    // Leave the old group first, so the toggle is not listed in two groups at once.
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = g;
    if (g) g->Register(this);
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.Get();
    // The last toggle on in a group that does not allow none stays on.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        // Only a sole active toggle is held on; with two on, either may still go off.
        const auto active = g->ActiveToggles();
        if (active.size() == 1 && active.front() == this) return;
    }
    isOn_ = on;
    UpdateGraphic();
    // isOn_ is already set, so listeners of the other toggles see the new choice. notify silences
    // this toggle's event, not theirs.
    if (on && g) g->NotifyToggleOn(this);
    if (notify) onValueChanged(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle* t) {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.emplace_back(t);
    // Joining a group with one already on leaves one on.
    if (t->isOn())
        for (auto& r : toggles_)
            if (Toggle* o = r.Get(); o && o != t && o->isOn()) {
                t->isOn_ = false;
                t->UpdateGraphic();
                t->onValueChanged(false);
                // Stop at once: the event may have changed toggles_, which this loop is walking.
                break;
            }
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t) {
    // Copy: switching others off raises their events, which may touch the group.
    const auto others = toggles_;
    for (auto& r : others)
        if (Toggle* o = r.Get(); o && o != t && o->isOn()) {
            o->isOn_ = false;
            o->UpdateGraphic();
            o->onValueChanged(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allowed = allowSwitchOff;
    // While this is false, SetIsOn would refuse to switch off the last one.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->SetIsOn(false);
    allowSwitchOff = allowed;
}

}  // namespace host::ui
