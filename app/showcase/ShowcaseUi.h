#pragma once
// The showcase scene's interface: a Chinese title, a horizontal scroll strip of level cards
// and a button that plays a sound, on one overlay canvas at the 1080 x 1920 reference.
#include <functional>

#include "host/Object.h"

namespace host::ui {
class Button;
class Canvas;
class ScrollRect;
class Text;
}  // namespace host::ui

namespace brixel {

struct ShowcaseUi {
    host::ui::Canvas* canvas = nullptr;
    host::ui::Text* title = nullptr;
    host::ui::ScrollRect* scroll = nullptr;
    host::ui::Button* button = nullptr;
    host::ui::Text* buttonLabel = nullptr;
};

// Builds the canvas under `parent` (the scene root when null); `playSound` runs on each click.
ShowcaseUi BuildShowcaseCanvas(host::Object* parent, std::function<void()> playSound);

}  // namespace brixel
