/*
 * Folds mouse and touch events into one pointer: flags that last one frame, cleared by BeginFrame
 * before new events are fed, and a held state and position that outlast it.
 */
#include "host/Input.h"

#include <algorithm>

namespace host {

void Input::BeginFrame() {
    down_ = up_ = back_ = claimed_ = false;
}

void Input::PointerPressed(Vec2 p) {
    position_ = p;
    down_ = held_ = true;
}

void Input::PointerMoved(Vec2 p) {
    position_ = p;
}

void Input::PointerReleased(Vec2 p) {
    position_ = p;
    up_ = true;
    held_ = false;
}

void Input::TouchBegan(int64_t finger, Vec2 p) {
    if (!multiTouchEnabled && !fingers_.empty()) return;
    if (std::find(fingers_.begin(), fingers_.end(), finger) == fingers_.end()) fingers_.push_back(finger);
    PointerPressed(p);
}

void Input::TouchMoved(int64_t finger, Vec2 p) {
    // With fingers 7 then 9 down, moves of 7 are ignored until 9 lifts.
    if (!fingers_.empty() && fingers_.back() == finger) PointerMoved(p);
}

void Input::TouchEnded(int64_t finger, Vec2 p) {
    auto it = std::find(fingers_.begin(), fingers_.end(), finger);
    if (it == fingers_.end()) return;
    fingers_.erase(it);
    PointerReleased(p);
    // PointerReleased has cleared held_; another finger still down sets it again.
    held_ = !fingers_.empty();
}

}  // namespace host
