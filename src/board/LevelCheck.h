#pragma once
// What makes a level file playable beyond loading: every goal can be met with the level's
// colours and tiles, guides point at cells of the board, every cell makes a tile, big blocks
// have their cells. The level validator runs it on every shipped level.
#include <string>
#include <vector>

#include "board/Level.h"

namespace Tessel {

// One line per problem, naming the cell or goal; empty when the level is sound.
std::vector<std::string> CheckLevel(const Level& level);

}  // namespace Tessel
