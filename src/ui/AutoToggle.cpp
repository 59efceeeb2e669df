/*
 * A settings switch that keeps no copy of the setting: IsOn reads it from its owner according to
 * the type, and Refresh shows one of the two objects to match. A click changes the stored setting
 * first and then refreshes from it.
 */
#include "ui/AutoToggle.h"

#include "host/ui/Button.h"
#include "player/PrefsManager.h"
#include "services/ShakeUtils.h"
#include "ui/AudioManager.h"

namespace brixel {

// The listener captures this, so it must be removed from a button that outlives the switch.
AutoToggle::~AutoToggle() {
    if (auto* b = hooked_.Get()) b->onClick.Remove(handler_);
}

void AutoToggle::Start() {
    if (!button) button = object().GetComponent<host::ui::Button>();
    // One listener at most: a second one would flip the setting twice per click.
    if (button && !hooked_) {
        hooked_ = button;
        handler_ = button->onClick.Add([this] { OnClick(); });
    }
    Refresh();
}

void AutoToggle::OnEnable() {
    // The setting may have changed while the switch was inactive.
    Refresh();
}

bool AutoToggle::IsOn() const {
    switch (type) {
        case AutoToggleType::SoundEffect:
            // The stored value is a mute flag, so the sense is inverted: 1 shows off, 0 or a
            // missing key shows on.
            return PrefsManager::GetInt(AudioManager::KEY_SOUND_EFFECT) != 1;
        case AutoToggleType::Music:
            return PrefsManager::GetInt(AudioManager::KEY_SOUND_MUSIC) != 1;
        case AutoToggleType::Shock:
            return ShakeUtils::Instance().IsEnable();
        case AutoToggleType::Push:
            return PrefsManager::GetValue<bool>(KEY_ENABLE_PUSH);
    }
    return false;
}

void AutoToggle::OnClick() {
    switch (type) {
        case AutoToggleType::SoundEffect:
            if (auto* audio = AudioManager::Instance()) audio->ToggleSound();
            break;
        case AutoToggleType::Music:
            if (auto* audio = AudioManager::Instance()) audio->ToggleMusic();
            break;
        case AutoToggleType::Shock:
            ShakeUtils::Instance().Toggle();
            break;
        case AutoToggleType::Push:
            // Stored as an enabled flag, so it is not inverted.
            PrefsManager::SetValue(KEY_ENABLE_PUSH, !PrefsManager::GetValue<bool>(KEY_ENABLE_PUSH));
            PrefsManager::ManualySave();
            break;
    }
    Refresh();
}

void AutoToggle::Refresh() {
    const bool on = IsOn();
    if (onObj) onObj->SetActive(on);
    if (offObj) offObj->SetActive(!on);
}

}  // namespace brixel
