#pragma once
// The tile templates of the special blocks, boosters and blockers: which class every kind uses,
// its lives, pictures, pips, contents and settings, in one table a designer can read. What a
// press on each kind does is the TapRoleOf table beside the board's own tables (TileDefaults.h).
#include <string>
#include <vector>

#include "boosters/SpecialBlocks.h"
#include "core/BoardTypes.h"

namespace Tessel {

struct TileTemplate {
    BlockType type;
    std::string cls;                        // the class the template carries
    int life = 1;                           // default (spawn) life
    std::vector<std::string> sprites;       // by life, by state (open, closed) or by colour (egg)
    int pips = 0;                           // life pips shown on the tile
    std::vector<BlockType> contains;        // items inside a big container, index 0 released last
    BlockType mergeType = BlockType::None;  // None: hit by any colour next to it
    // Shooters.
    BlockType bullet = BlockType::None;
    BlockerType cover = BlockerType::None;
    BlockShoot::DIR facing = BlockShoot::DIR::LEFT;
};

struct BlockerTemplate {
    BlockerType type;
    std::string cls;
    bool BlockInput;
    bool LockBlock;
};

const std::vector<TileTemplate>& TileTemplates();
const std::vector<BlockerTemplate>& BlockerTemplates();
const TileTemplate* FindTileTemplate(BlockType type);

// Registers the templates above over the board's plain ones; called by RegisterBoardTemplates.
void RegisterTileTemplates();

}  // namespace Tessel
