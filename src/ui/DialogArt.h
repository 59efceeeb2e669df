#pragma once
// Pieces the dialogs, the settings screens and the board's settings popups share, on top of the
// screen art: a darkened backdrop, a dialog card with its title ribbon, buttons with an icon, a
// localised label, and the pop-in and pop-out clips of a card.
#include <string>
#include <string_view>

#include "host/Animator.h"
#include "host/Math.h"
#include "host/Object.h"
#include "ui/ScreenArt.h"

namespace host::ui {
class Button;
class Image;
class Text;
}  // namespace host::ui

namespace brixel {

class LocalizedLabel;

namespace dialogart {

inline constexpr float BACKDROP_ALPHA = 0.7f;
inline constexpr float POP_IN_TIME = 0.25f;
inline constexpr float POP_OUT_TIME = 0.2f;

// A full-screen dark image named "Mask" that takes every press under the dialog.
host::ui::Image* Backdrop(host::Object& root, float alpha = BACKDROP_ALPHA);
// A cream card named "Panel" (with a canvas group, for fading) and its gold title on a ribbon.
host::Object* Card(host::Object& root, host::Vec2 size, host::Vec2 pos = {});
host::ui::Text* Ribbon(host::Object& card, std::string_view text);
// A label that shows a key of the language table.
LocalizedLabel* Localize(host::ui::Text& text, std::string_view key);
// A button showing one picture (no label).
host::ui::Button* IconButton(host::Object* parent, std::string name, std::string_view picture,
                             art::ButtonStyle style, host::Vec2 anchor, host::Vec2 size, host::Vec2 pos,
                             float iconScale = 0.7f);
// The round close button at a card's top-right corner.
host::ui::Button* CloseButton(host::Object& card);

// Clips that scale the card at `cardPath` in from 0.6 and fade it with the backdrop ("OnEnter",
// "Open"), or shrink and fade them away ("OnExit", "Close").
host::ClipPtr PopInClip(std::string name, std::string cardPath = "Panel",
                        float backdropAlpha = BACKDROP_ALPHA);
host::ClipPtr PopOutClip(std::string name, std::string cardPath = "Panel",
                         float backdropAlpha = BACKDROP_ALPHA);

}  // namespace dialogart
}  // namespace brixel
