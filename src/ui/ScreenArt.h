#pragma once
// The game screen's and end screens' building blocks on the 1080 x 1920 reference canvas: rounded
// panels and buttons drawn from small SVG pictures, labels, star pictures. Kept in one place so
// every screen shares one look.
#include <functional>
#include <string>
#include <string_view>

#include "host/Graphics.h"
#include "host/Math.h"
#include "host/Object.h"

namespace host::ui {
class Button;
class Image;
class Text;
}  // namespace host::ui

namespace brixel::art {

inline constexpr host::Color TEXT_LIGHT = host::Color::RGB8(255, 255, 255);
inline constexpr host::Color TEXT_DARK = host::Color::RGB8(70, 42, 20);
inline constexpr host::Color TEXT_GOLD = host::Color::RGB8(255, 214, 90);

enum class ButtonStyle { Orange, Green, Blue };

// A sliced panel picture: "Card" (cream dialog card), "Bar" (dark translucent strip), "Slot" (a
// round dark well for counters and icons), "Shade" (a plain dark square for backdrops).
host::PicturePtr PanelPicture(std::string_view kind);
host::PicturePtr ButtonPicture(ButtonStyle style);
host::PicturePtr StarPicture(bool lit);
host::PicturePtr BarFillPicture();
host::PicturePtr TickPicture();

// A sliced image under `parent` with the given anchors, size and position (reference units).
host::ui::Image* Panel(host::Object* parent, std::string name, std::string_view kind, host::Vec2 anchorMin,
                       host::Vec2 anchorMax, host::Vec2 size, host::Vec2 pos = {});
// A centred label filling its parent (or the given rectangle).
host::ui::Text* Label(host::Object* parent, std::string name, std::string_view text, float size,
                      host::Color color, host::Vec2 anchorMin = {0, 0}, host::Vec2 anchorMax = {1, 1},
                      host::Vec2 sizeDelta = {0, 0}, host::Vec2 pos = {});
// A button with a centred label; the label is returned through `label` when asked.
host::ui::Button* MakeButton(host::Object* parent, std::string name, std::string_view text, ButtonStyle style,
                             host::Vec2 anchor, host::Vec2 size, host::Vec2 pos,
                             host::ui::Text** label = nullptr);
// A picture in a fixed box, keeping its aspect; not a pointer target.
host::ui::Image* Picture(host::Object* parent, std::string name, host::PicturePtr picture, host::Vec2 anchor,
                         host::Vec2 size, host::Vec2 pos = {});

}  // namespace brixel::art
