#include "host/ui/Selectable.h"

#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"

namespace host::ui {

void Selectable::Awake() {
    normalScale_ = transform().localScale;
}

// Every control asks this every frame. Where no enabled group stands on the control or above it
// (most of a map's 450 buttons), that holds until the tree's structure changes, which is what it
// takes to add, enable or move a group; a group's own flags are read whenever there is one.
bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    const uint64_t now = Object::StructureVersion();
    if (groupFreeAt_ == now) return true;
    bool grouped = false;
    for (const Transform* t = &transform(); t && !grouped; t = t->parent())
        t->object().ForEachComponent<CanvasGroup>([&](CanvasGroup* g) { grouped = grouped || g->enabled(); });
    if (!grouped) {
        groupFreeAt_ = now;
        return true;
    }
    return GroupStateOf(object()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    // Found again only when the tree's structure has changed: removing a component moves it.
    const uint64_t now = Object::StructureVersion();
    if (ownGraphicAt_ != now) {
        ownGraphic_ = object().GetComponent<Graphic>();
        ownGraphicAt_ = now;
    }
    return ownGraphic_;
}

void Selectable::UpdateVisual() {
    const bool usable = IsInteractable();
    if (!usable) pressed_ = false;
    Graphic* g = TargetGraphic();
    if (transition == Transition::ColorTint && g)
        g->transitionTint = !usable ? disabledColor : pressed_ ? pressedColor : normalColor;
    else if (g)
        g->transitionTint = usable ? Color::White() : disabledColor;
    if (transition == Transition::Scale) {
        // Remember the resting scale only while not pressed, so tweens of it are kept.
        if (!scaled_) normalScale_ = transform().localScale;
        const bool want = pressed_;
        if (want != scaled_) {
            transform().localScale = want ? normalScale_ * pressedScale : normalScale_;
            scaled_ = want;
        }
    }
}

void Selectable::OnDisable() {
    pressed_ = false;
    UpdateVisual();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    UpdateVisual();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick();
}

}  // namespace host::ui
