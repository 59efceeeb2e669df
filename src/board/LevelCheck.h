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

// A big block stands on its lower-left cell and covers BigSpot cells right of, above and
// above-right of it; every BigSpot belongs to exactly one big block. What breaks that, in cell
// order: the big blocks first, then the spots. The board refuses such a level at load, the
// validator lists it.
struct BigBlockFault {
    enum class Kind { SpotsOffBoard, NotASpot, Uncovered, Shared };
    Kind kind;
    int cell;        // the big block's cell, or the spot's
    int other = -1;  // NotASpot: the cell that should have been a spot
};
std::vector<BigBlockFault> FindBigBlockFaults(const Level& level);

}  // namespace Tessel
