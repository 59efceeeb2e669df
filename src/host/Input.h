#pragma once
// Pointer (mouse or first touch), back key and quit request, as the game reads them each frame.
// The window feeds it from SDL events; tests feed it directly.
#include "host/Math.h"

namespace host {

class Input {
public:
    // Pointer state for this frame; positions are in window pixels, origin top left.
    bool GetPointerDown() const { return down_; }
    bool GetPointerUp() const { return up_; }
    bool GetPointer() const { return held_; }
    Vec2 PointerPosition() const { return position_; }
    bool BackPressed() const { return back_; }

    bool multiTouchEnabled = false;

    // The interface took this frame's press (the topmost raycast target); the board must not.
    void ClaimPointer() { claimed_ = true; }
    bool PointerClaimed() const { return claimed_; }

    // Feeding side.
    void BeginFrame();
    void PointerPressed(Vec2 p);
    void PointerMoved(Vec2 p);
    void PointerReleased(Vec2 p);
    void PressBack() { back_ = true; }

private:
    bool down_ = false, up_ = false, held_ = false, back_ = false, claimed_ = false;
    Vec2 position_;
};

}  // namespace host
