#pragma once
// Click sounds of buttons. The UI manager gives every button of a view a ButtonAudio; a
// ButtonAudioIgnore marker on the same object keeps a button silent. The sound follows the component's
// own enabled flag, read at the click: a click that closes the button's view (deactivating it before
// this listener's turn) still sounds.
#include "core/AudioId.h"
#include "host/Object.h"

namespace host::ui {
class Button;
}

namespace brixel {

class ButtonAudioIgnore : public host::Cloneable<ButtonAudioIgnore> {};

class ButtonAudio : public host::Cloneable<ButtonAudio, host::Behaviour> {
  public:
    eAudioId audioId = eAudioId::audio_btn;
    host::Ref<host::ui::Button> button;

    ButtonAudio() = default;
    // A copy finds its own button and listens on its own.
    ButtonAudio(const ButtonAudio& o) : Cloneable(o), audioId(o.audioId) {}
    ~ButtonAudio() override;

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnClick();
    void Unhook();
    host::Ref<host::ui::Button> hooked_;
    int handler_ = 0;
};

}  // namespace brixel
