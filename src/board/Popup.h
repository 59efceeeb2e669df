#pragma once
// A puzzle popup (start of level, buy boosters, no moves, win, lose, alerts): opened by template name
// on a scene's popup stack, or hosted inside a view. It raises onOpen when it starts; Close raises
// onClose, leaves the scene's stack, plays its "Close" state and destroys the popup half a second
// later, which raises onDestroy.
#include "host/Animator.h"
#include "host/Event.h"
#include "host/Object.h"

namespace Tessel {

class BaseScene;

class Popup : public host::Behaviour {
  public:
    static constexpr float CLOSE_DESTROY_DELAY = 0.5f;

    host::Ref<BaseScene> parentScene;
    host::Event<> onOpen;
    host::Event<> onClose;
    host::Event<> onDestroy;
    host::Ref<host::Animator> animator;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual void Close();
    bool isClosing() const { return closing_; }

  private:
    bool closing_ = false;
};

}  // namespace Tessel
