#include "host/Input.h"

namespace host {

void Input::BeginFrame() { down_ = up_ = back_ = claimed_ = false; }

void Input::PointerPressed(Vec2 p) {
    position_ = p;
    down_ = held_ = true;
}

void Input::PointerMoved(Vec2 p) { position_ = p; }

void Input::PointerReleased(Vec2 p) {
    position_ = p;
    up_ = true;
    held_ = false;
}

}  // namespace host
