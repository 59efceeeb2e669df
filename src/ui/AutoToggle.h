#pragma once
// An on/off switch of the settings: shows its on-state object while the setting is on (not muted)
// and its off-state object otherwise; a click flips the setting.
#include <cstdint>

#include "host/Object.h"

namespace host::ui {
class Button;
}

namespace brixel {

enum class AutoToggleType : std::int32_t {
    SoundEffect = 0,  // the sound mute switch
    Music = 1,        // the music mute switch
    Shock = 2,        // vibration
    Push = 3,         // notifications, "enable_push"
};

class AutoToggle : public host::Cloneable<AutoToggle, host::Behaviour> {
  public:
    static constexpr const char* KEY_ENABLE_PUSH = "enable_push";

    AutoToggleType type = AutoToggleType::SoundEffect;
    host::Ref<host::ui::Button> button;
    host::Ref<host::Object> onObj;
    host::Ref<host::Object> offObj;

    AutoToggle() = default;
    AutoToggle(const AutoToggle& o) : Cloneable(o), type(o.type) {}
    ~AutoToggle() override;

    void Start() override;
    void OnEnable() override;

    // True when the switch shows its on state.
    bool IsOn() const;
    void OnClick();
    void Refresh();

  private:
    host::Ref<host::ui::Button> hooked_;
    int handler_ = 0;
};

}  // namespace brixel
