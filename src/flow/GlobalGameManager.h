#pragma once
// The game flow between scenes: start-up, the level map and the board.
#include <string_view>

namespace brixel {

class GlobalGameManager {
  public:
    // Leaves the board for the level map ("LevelScene") with the loading screen.
    static void ToHome(std::string_view source);
};

}  // namespace brixel
