#pragma once
// The level map's settings dialog: the player's avatar (girl or boy), the sound, music and
// vibration switches and the language. Each choice is stored at once; the close button plays the
// closing and then takes the dialog off the context stack, so the map below is resumed.
#include <memory>

#include "host/Object.h"
#include "ui/AnimateView.h"

namespace host::ui {
class Button;
class Slider;
class Toggle;
class ToggleGroup;
}  // namespace host::ui

namespace brixel {

class SettingView : public AnimateView {
  public:
    static constexpr const char* AVATAR_SELECTED = "avatar_selected";  // host key: 0 girl, 1 boy

    host::Ref<host::ui::ToggleGroup> avatarToggleGroup;
    host::Ref<host::ui::Toggle> avatarToggles[2];  // index 0 girl, 1 boy
    host::Ref<host::ui::Slider> soundSlider;       // 0 off, 1 on
    host::Ref<host::ui::Slider> musicSlider;
    host::Ref<host::ui::Slider> shockSlider;  // vibration
    host::Ref<host::ui::ToggleGroup> languageToggleGroup;
    host::Ref<host::ui::Toggle> languageToggles[2];  // as LangProxy::LANGUAGES
    host::Ref<host::ui::Button> closeBtn;
    int currentAvatar = 0;
    int currentSound = 1;
    int currentMusic = 1;
    int currentShock = 1;

    void OnInit() override;
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExitAnimateEnd(std::shared_ptr<BaseContext> context) override;

    void OnAvatarSelected(int index);
    void OnSoundChanged(float value);
    void OnMusicChanged(float value);
    void OnShockChanged(float value);
    void OnLanguageSelected(int index);
    void OnCloseClick();

    static void Build(host::Object& root);

  private:
    bool closing_ = false;
};

}  // namespace brixel
