#pragma once
// The player's vibration switch, kept in the host preference "KEY_SHAKE_SWITCH" (1 on, 0 off,
// absent means on).
#include <functional>

namespace brixel {

class ShakeUtils {
  public:
    static constexpr const char* KEY_SHAKE_SWITCH = "KEY_SHAKE_SWITCH";

    // Created on first use; waking reads the switch and writes it back, so a fresh install
    // stores 1.
    static ShakeUtils& Instance();

    bool IsEnable() const { return isEnable; }
    void SetIsEnable(bool enable);

    // The settings toggle: flips the switch; switching on gives one buzz at once.
    void Toggle();
    // Buzzes once when vibration is allowed.
    void Vibrate();

    // The device's vibrator; tests and platforms without one replace it.
    static void SetVibratorForTests(std::function<void()> vibrator);

  private:
    ShakeUtils();
    bool isEnable = true;
};

}  // namespace brixel
