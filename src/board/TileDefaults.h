#pragma once
// Per-type tables of the tile families: sounds (eAudioId names), explosion tints, which blocks
// fly to the goal panel.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/BoardTypes.h"
#include "host/Math.h"

namespace Tessel {

class TileEntity;

struct BlockDefault {
    static const std::set<BlockType>& CanFlyToGoalFlags();
    static const std::map<TileSoundType, std::map<BlockType, std::string>>& Sounds();
    static const std::map<BlockType, std::vector<host::Color>>& Colors();
    static const std::map<BlockType, int>& Life();
    static const std::set<BlockType>& EditLifeFlags();
};

struct BoosterDefault {
    static const std::map<TileSoundType, std::map<BoosterType, std::string>>& Sounds();
    static const std::set<BoosterType>& EditLifeFlags();
};

struct BlockerDefault {
    static const std::map<TileSoundType, std::map<BlockerType, std::string>>& Sounds();
};

// What a press on a tile of a kind does. The templates follow it: a kind outside the field gets
// no collider, so a press there is a press off the board.
enum class TapRole {
    Outside,   // outside the playing field (Empty), or never on the board (None)
    Match,     // clears its group of the same type, or shows the no-match feedback
    Fire,      // a booster: goes off, alone or in a combo
    Obstacle,  // takes no tap (neighbours and boosters hit it); an in-game booster replaces it
    Fixed,     // takes no tap and no in-game booster: goal items, big blocks and their spots
};
TapRole TapRoleOf(BlockType type);
// The role of a tile on the board (Outside for none).
TapRole TapRoleOf(const TileEntity* tile);

// Kinds that stand on their lower-left cell and cover the BigSpot cells right, above and
// above-right of it.
bool IsBigBlockType(BlockType type);

// The sound of a pair, or "" when the table has none.
template <class Type>
std::string LookUpSound(const std::map<TileSoundType, std::map<Type, std::string>>& table, TileSoundType s,
                        Type t) {
    auto a = table.find(s);
    if (a == table.end()) return {};
    auto b = a->second.find(t);
    return b == a->second.end() ? std::string() : b->second;
}

}  // namespace Tessel
