#pragma once
// The texts of the lives counter and the lives dialog, kept apart from the views so they can be
// checked without building a screen.
#include <chrono>
#include <string>

namespace brixel {

struct LivesText {
    // The counter's timer: "Full" at the cap, else minutes and seconds "mm:ss".
    static std::string BarTimer(std::chrono::seconds timeSpan, int lives, int maxLives);
    // The dialog's timer: "00:00:00" at the cap, else "hh:mm:ss".
    static std::string DialogTimer(std::chrono::seconds timeSpan, int lives, int maxLives);
    // "lives/max".
    static std::string Count(int lives, int maxLives);
    // The dialog's progress fill, 0 to 1 (beyond 1 when bought lives exceed the cap).
    static float Progress(int lives, int maxLives);
    // The counter's add button opens the lives dialog only below the cap.
    static bool CanTopUp(int lives, int maxLives) { return lives < maxLives; }
};

}  // namespace brixel
