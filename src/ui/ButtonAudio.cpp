/*
 * Plays a sound when its button is clicked: Awake attaches one listener, and both OnDestroy and
 * the destructor detach it.
 */
#include "ui/ButtonAudio.h"

#include "host/ui/Button.h"
#include "ui/AudioManager.h"

namespace brixel {

ButtonAudio::~ButtonAudio() {
    Unhook();
}

void ButtonAudio::Awake() {
    if (!button) button = object().GetComponent<host::ui::Button>();
    if (!button || hooked_) return;
    hooked_ = button;
    handler_ = button->onClick.Add([this] { OnClick(); });
}

void ButtonAudio::OnDestroy() {
    Unhook();
}

void ButtonAudio::Unhook() {
    if (auto* b = hooked_.Get()) b->onClick.Remove(handler_);
    // Emptied so that the second Unhook, from the destructor, finds nothing to remove.
    hooked_.Reset();
    handler_ = 0;
}

void ButtonAudio::OnClick() {
    if (!enabled() || object().GetComponent<ButtonAudioIgnore>()) return;
    if (auto* audio = AudioManager::Instance()) audio->PlayOneShot(audioId);
}

}  // namespace brixel
