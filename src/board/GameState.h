#pragma once
// The running state of one attempt at a level: its score and what it has collected.
#include <map>

#include "core/BoardTypes.h"

namespace Tessel {

struct GameState {
    int score = 0;
    std::map<BlockType, int> collectedBlocks;
    std::map<BlockerType, int> collectedBlockers;

    GameState() { Reset(); }
    // Every value of both enumerations is present, from 0.
    void Reset();
};

}  // namespace Tessel
