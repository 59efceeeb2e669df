#include "host/ui/Selectable.h"

#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"

namespace host::ui {

void Selectable::Awake() {
    normalScale_ = transform().localScale;
}

bool Selectable::IsInteractable() const {
    return interactable && GroupStateOf(object()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return object().GetComponent<Graphic>();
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
