#pragma once
// The device around the game: vibration, the screen's size and its safe area.
#include <optional>
#include <string>

#include "host/Math.h"

namespace host {

class Device {
  public:
    // One short buzz through SDL's haptic rumble. Without a rumble device nothing happens and
    // the first call of the run says so in the log.
    static void Vibrate();
    // In pixels: the window's drawable size, or the configured size when headless.
    static int ScreenWidth();
    static int ScreenHeight();
    // Nothing on screen is cut off: the safe area is the whole screen, origin top left.
    static Rect SafeArea();
    // The system's first preferred locale as "language" or "language_COUNTRY" ("zh_CN", "en"),
    // or "" when the system names none.
    static std::string SystemLocale();
    // Replaces what the system reports, for the whole process (the test suite and the simulator
    // pin it so their texts do not depend on the machine); nullopt asks the system again.
    static void SetSystemLocale(std::optional<std::string> locale);
};

}  // namespace host
