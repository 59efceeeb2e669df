#pragma once
// The one ordered list of sorting layers. Everything the renderer sorts (sprites, particles,
// lines, UI canvases) sorts first by the rank of its sorting layer in this list, then by its
// sorting order, then by hierarchy order.
//
// Back to front, and why each layer sits where it does:
//   "Bg"            background cells of the board; every tile is drawn over them.
//   "Default"       the board's tiles (order (width - col) x 100 + (height - row)); canvases that
//                   do not ask for a layer; a lifted interface button going back to normal.
//   "Game"          highlighted tiles, tiles collecting (order 1000), bullets and life-loss
//                   pieces: they must cover the tiles around them on the board.
//   "ForwardUI"     the visible interface views (the game screen, the map, dialogs): drawn over
//                   the board and what moves on it.
//   "UI"            the scene's popups with their darkening panel: over the game screen, so a
//                   popup darkens the goal panel and the buttons too.
//   "OutUI"         what must show through the darkening: tiles flying to the goal panel
//                   (order 1000), tiles and blockers the tutorial points at (orders 99 and 999),
//                   the settings button kept above the settings popup's panel (order 99), the
//                   background cells under a booster overlay (order 0).
//   "ForwardEffect" over the tutorial's highlights: its tip box (order 9999) and the goal panel
//                   it points at; under the booster overlay, the lifted tiles (their own
//                   orders), which sit on their background cells on "OutUI".
//   "ForwardGame"   blockers lifted with the board under the booster overlay: a blocker is laid
//                   over its tile, so it must come after the tile on "ForwardEffect".
#include <span>
#include <string>
#include <string_view>

namespace host {

class SortingLayers {
  public:
    // Names back to front.
    static std::span<const std::string_view> Names();
    // Rank of a layer (0 is drawn first). An unknown name ranks as "Default", with one log line
    // per name, so a typo shows in the log but never hides a sprite.
    static int Rank(std::string_view name);
    static bool Exists(std::string_view name);
};

}  // namespace host
