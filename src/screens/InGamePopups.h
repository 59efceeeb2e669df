#pragma once
// The board's settings popup (sound, music, leave) and the leave-level popup, both on the board
// scene's popup stack. Leaving costs one life and goes back to the level map.
#include "board/Popup.h"
#include "host/Graphics.h"
#include "host/Object.h"

namespace host::ui {
class Button;
class Image;
}  // namespace host::ui

namespace brixel {

// Shows one of two pictures on its image; flips with every press of the button above it.
class SpriteSwapper : public host::Behaviour {
  public:
    host::Ref<host::ui::Image> image;
    host::PicturePtr enabledSprite, disabledSprite;

    void SetEnabled(bool enabled);
    void Swap() { SetEnabled(!isEnabled_); }
    bool isEnabled() const { return isEnabled_; }

  private:
    bool isEnabled_ = true;
};

class InGameSettingsPopup : public Tessel::Popup {
  public:
    static constexpr const char* PATH = "Popups/InGameSettingsPopup";

    host::Ref<host::ui::Button> soundButton, musicButton, exitButton;
    // The game screen's settings button as it shows over the darkening. The popup stack draws
    // after every view, so no sorting lifts the real one above it; this stand-in takes its
    // place and its press.
    host::Ref<host::ui::Button> settingsButton;

    void Start() override;
    // Also puts the game screen's settings button back in line with the rest of the screen.
    void Close() override;

    void OnSoundButtonPressed();
    void OnMusicButtonPressed();
    void OnExitButtonPressed();
    void OnSettingsButtonPressed();

    static void Build(host::Object& root);
};

class ExitGamePopup : public Tessel::Popup {
  public:
    static constexpr const char* PATH = "Popups/ExitGamePopup";
    static constexpr const char* SOURCE = "GAME_HOME";

    host::Ref<host::ui::Button> closeButton, resumeButton, exitButton;

    // Removes one life and switches to the level map; a second press, or one while a switch
    // runs, does nothing.
    void OnExitButtonPressed();
    bool isLeaving() const { return leaving_; }

    static void Build(host::Object& root);

  private:
    bool leaving_ = false;
};

// The canvas of the game screen's settings button: lifted over the popups' darkening while the
// settings popup is open, and back in line otherwise.
void LiftSettingButton(bool lifted);

}  // namespace brixel
