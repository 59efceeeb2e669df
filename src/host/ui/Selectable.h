#pragma once
// Base of the controls: interactable or not, and how a press and a disabled state look.
#include "host/Object.h"
#include "host/ui/Graphic.h"
#include "host/ui/PointerEvents.h"

namespace host::ui {

enum class Transition { None, ColorTint, Scale };

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // The graphic that shows the state; the first graphic on the object when null.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor = Color::RGB8(200, 200, 200);
    Color disabledColor = Color::RGB8(200, 200, 200, 128);
    float pressedScale = 0.9f;

    // Interactable itself and not inside a canvas group that forbids interaction.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void Update() override { UpdateVisual(); }
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

  protected:
    Graphic* TargetGraphic() const;
    void UpdateVisual();

  private:
    bool pressed_ = false;
    bool scaled_ = false;
    Vec3 normalScale_ = Vec3::One();
    // Answers kept while the tree's structure stays as it was (Object::StructureVersion).
    mutable uint64_t groupFreeAt_ = UINT64_MAX;
    mutable uint64_t ownGraphicAt_ = UINT64_MAX;
    mutable Graphic* ownGraphic_ = nullptr;
};

}  // namespace host::ui
