/*
 * Projects `bottomY` to a pixel row and fills the screen's full width above it; without a camera,
 * or with that row off the top, it draws nothing.
 */
#include "board/BoardCurtain.h"

#include "host/Camera.h"
#include "host/Graphics.h"

namespace Tessel {

void BoardCurtain::Draw(host::Graphics& graphics, const host::Camera* camera) {
    if (!camera) return;
    const float edge = camera->WorldToScreenPoint({0, bottomY, 0}).y;  // pixels, y down
    if (edge <= 0) return;
    const host::Vec2 screen = host::Camera::ScreenSize();
    graphics.FillRect({0, 0, screen.x, edge}, camera->backgroundColor.WithAlpha(1));
}

}  // namespace Tessel
