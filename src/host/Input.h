#pragma once
// Pointer (mouse or touch), back key and quit request, as the game reads them each frame.
// `TranslateEvent` (host/InputEvents.h) feeds it from SDL events; tests may feed it directly.
#include <cstdint>
#include <vector>

#include "host/Math.h"

namespace host {

class Input {
  public:
    // Pointer state for this frame; positions are in the window's drawable pixels (the screen
    // size's pixels), origin top left. Held stays set across frames until the release.
    bool GetPointerDown() const { return down_; }
    bool GetPointerUp() const { return up_; }
    bool GetPointer() const { return held_; }
    Vec2 PointerPosition() const { return position_; }
    bool BackPressed() const { return back_; }

    // Off: only the first finger down counts, until it lifts. On: every finger presses and
    // releases the pointer, which follows the latest finger down.
    bool multiTouchEnabled = false;

    // The interface took this frame's press (the topmost raycast target); the board must not.
    void ClaimPointer() { claimed_ = true; }
    bool PointerClaimed() const { return claimed_; }

    // Feeding side.
    void BeginFrame();
    void PointerPressed(Vec2 p);
    void PointerMoved(Vec2 p);
    void PointerReleased(Vec2 p);
    void TouchBegan(int64_t finger, Vec2 p);
    void TouchMoved(int64_t finger, Vec2 p);
    void TouchEnded(int64_t finger, Vec2 p);
    void PressBack() { back_ = true; }

  private:
    bool down_ = false, up_ = false, held_ = false, back_ = false, claimed_ = false;
    Vec2 position_;
    std::vector<int64_t> fingers_;  // the fingers down that count, oldest first
};

}  // namespace host
