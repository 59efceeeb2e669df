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
