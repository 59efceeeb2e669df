/*
 * Plays taps on a value copy of the board to see what they would achieve. FromScene fills the
 * cells from the scene's tiles and blockers, after which only the copy changes. Taps lists the
 * candidates by asking Group about colour cells, and Tap carries one out. A booster goes through
 * Fire, which takes cells from Pattern and passes them to Clear, while a colour group is removed
 * and its neighbours go to Damage. Both ways end in Fall. Cells are indexed as row * width +
 * column with row 0 at the top, and results add up in the caller's tally.
 */
#include "board/BoardModel.h"

#include <algorithm>

#include "board/GameScene.h"
#include "board/TileEntity.h"
#include "boosters/Boosters.h"
#include "boosters/SpecialBlocks.h"

namespace Tessel {

namespace {

using Kind = ModelCell::Kind;

// Needs Box1 to Box6 to stay consecutive in BlockType. FromScene relies on the same order when it
// subtracts Box1 to get a colour number.
bool IsBox(BlockType t) {
    return int(t) >= int(BlockType::Box1) && int(t) <= int(BlockType::Box6);
}

}  // namespace

// Each cell starts as a default ModelCell, which is a hole, so a missing tile entity needs no case
// of its own. A blocker is copied before that check and is kept even where there is no tile.
BoardModel BoardModel::FromScene(const GameScene& scene) {
    BoardModel m;
    m.width = scene.width();
    m.height = scene.height();
    m.tileScore = scene.gameConfig.defaultTileScore;
    // `needed` has slots only for booster values 0 to 3, the kinds a group can make, so higher
    // values are skipped.
    for (const auto& [type, n] : scene.gameConfig.boosterNeededMatches)
        if (int(type) < 4) m.needed[size_t(type)] = n;
    m.cells.resize(scene.tileEntities.size());
    for (size_t i = 0; i < m.cells.size(); ++i) {
        ModelCell& c = m.cells[i];
        const TileEntity* t = scene.tileEntities[i];
        if (const Blocker* b = i < scene.blockers.size() ? scene.blockers[i] : nullptr) {
            c.blocker = b->type;
            c.locked = b->LockBlock;
        }
        if (!t) continue;
        // Boosters are tested first and skip the block code below. Their `block` stays None except
        // for a colour bomb, whose colour Pattern later compares with the cells.
        if (auto* booster = dynamic_cast<const Booster*>(t)) {
            c.kind = Kind::Booster;
            c.booster = booster->type;
            if (auto* bomb = dynamic_cast<const ColorBombBooster*>(t)) c.block = bomb->colorType;
            continue;
        }
        auto* block = dynamic_cast<const Block*>(t);
        if (!block) continue;
        c.block = block->type;
        // The clamp keeps the value inside int8_t and gives a block with Life 0 one life, so a
        // single hit removes it.
        c.life = int8_t(std::clamp(block->Life, 1, 100));
        if (block->type == BlockType::Empty) {
            c.kind = Kind::Outside;
        } else if (block->type == BlockType::None) {
            c.kind = Kind::Hole;
        } else if (block->IsColorBlock()) {
            c.kind = Kind::Colour;
        } else {
            c.kind = Kind::Obstacle;
            c.statics = t->IsStatics();
            // A big block covers several cells through spots that point to a main block. Merge
            // rule, type and life are taken from that main block, but each cell then counts its
            // own life down.
            const Block* main = block;
            if (auto* spot = dynamic_cast<const BigSpotBlock*>(block); spot && spot->mainBlock)
                main = dynamic_cast<const Block*>(spot->mainBlock);
            // Merge blocks react to groups beside them. Box3 gives 3 - 1 = 2 and answers to colour
            // 2 alone, a type that is no box gives -1 for any colour, and MetalBox keeps the
            // default -2, as do blocks that are not merge blocks.
            if (main && (dynamic_cast<const BlockMerge*>(main) || dynamic_cast<const BlockBigMerge*>(main))) {
                if (IsBox(main->type))
                    c.mergeColour = int8_t(int(main->type) - int(BlockType::Box1));
                else if (main->type != BlockType::MetalBox)
                    c.mergeColour = -1;
            }
            if (main != block) c.block = main->type, c.life = int8_t(std::clamp(main->Life, 1, 100));
        }
    }
    return m;
}

// Flood fill over the four direct neighbours, using a stack. The tapped cell is always first in
// the result, and an index outside the board gives an empty group.
std::vector<int> BoardModel::Group(int cell) const {
    std::vector<int> group;
    if (cell < 0 || cell >= int(cells.size())) return group;
    const ModelCell& start = cells[size_t(cell)];
    if (start.kind != Kind::Colour || start.locked || start.blocker == BlockerType::Bubble) return group;
    std::vector<char> seen(cells.size(), 0);
    std::vector<int> stack{cell};
    seen[size_t(cell)] = 1;
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        group.push_back(i);
        const int x = i % width, y = i / width;
        const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
        for (int k = 0; k < 4; ++k) {
            // Column and row are checked apart because a plain index would wrap: with width 9, the
            // right neighbour of cell 8 would be cell 9, the start of the next row.
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width || ny[k] >= height) continue;
            const int n = ny[k] * width + nx[k];
            const ModelCell& c = cells[size_t(n)];
            if (seen[size_t(n)] || c.kind != Kind::Colour || c.block != start.block || c.locked) continue;
            // Marked when pushed, not when popped, so a cell reached from two sides enters the
            // group once.
            seen[size_t(n)] = 1;
            stack.push_back(n);
        }
    }
    // A lone block cannot be tapped, and callers read an empty group as "no tap here".
    if (group.size() < 2) group.clear();
    return group;
}

// Marks the members of each group it finds, so later cells of that group are skipped and the group
// is offered once, by the first cell that yields it.
std::vector<int> BoardModel::Taps() const {
    std::vector<int> taps;
    std::vector<char> seen(cells.size(), 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (seen[i]) continue;
        const ModelCell& c = cells[i];
        if (c.kind == Kind::Booster && c.blocker == BlockerType::None) {
            taps.push_back(int(i));
            continue;
        }
        const std::vector<int> g = Group(int(i));
        for (int j : g) seen[size_t(j)] = 1;
        if (!g.empty()) taps.push_back(int(i));
    }
    return taps;
}

// One hit on a cell that is not cleared outright. A lock or bubble takes the whole hit and leaves
// the tile under it untouched. Otherwise only obstacles react, so calling it on holes or colour
// blocks does nothing.
void BoardModel::Damage(int cell, int colour, ModelTally& tally) {
    ModelCell& c = cells[size_t(cell)];
    if (c.locked || c.blocker == BlockerType::Bubble) {
        tally.blockers[size_t(c.blocker)]++;
        tally.score += 20;
        c.blocker = BlockerType::None;
        c.locked = false;
        return;
    }
    if (c.kind != Kind::Obstacle) return;
    // `colour` is the group's colour, or -3 for a blast, which skips this test. An obstacle with
    // mergeColour 2 ignores a group of colour 4, and one with -2 ignores groups altogether.
    if (colour >= -1 && (c.mergeColour == -2 || (c.mergeColour >= 0 && c.mergeColour != colour))) return;
    // Only the last hit counts: with life 2 the first hit leaves 1 and returns, the second reaches
    // 0, scores and opens a hole.
    if (--c.life > 0) return;
    tally.blocks[size_t(c.block)]++;
    tally.score += tileScore;
    c = ModelCell{};
}

// Removes what stands in a cell; a booster in the blast joins the chain.
void BoardModel::Clear(int cell, ModelTally& tally, std::vector<int>& chain) {
    ModelCell& c = cells[size_t(cell)];
    // A blocker that does not lock is removed and the same blast goes on to the tile beneath it.
    if (c.blocker != BlockerType::None) {
        tally.blockers[size_t(c.blocker)]++;
        tally.score += 20;
        const bool wasLocked = c.locked;
        c.blocker = BlockerType::None;
        c.locked = false;
        if (wasLocked) return;  // the blast breaks the ice; the block stays
    }
    switch (c.kind) {
        case Kind::Colour:
            tally.blocks[size_t(c.block)]++;
            tally.score += tileScore;
            c = ModelCell{};
            break;
        case Kind::Booster:
            // The booster stays in its cell for now, because Fire reads its kind and colour when
            // its turn in the chain comes.
            chain.push_back(cell);
            break;
        case Kind::Obstacle:
            Damage(cell, -3, tally);
            break;
        default:
            break;
    }
}

// Lists what the booster in `cell` reaches, without changing anything. Cells outside the field are
// left out, but holes are included. On a full 9 by 9 field a CrossBomb reaches 8 + 8 = 16 cells,
// as its own cell is not counted.
std::vector<int> BoardModel::Pattern(int cell) const {
    std::vector<int> out;
    const ModelCell& c = cells[size_t(cell)];
    const int x = cell % width, y = cell / width;
    auto add = [&](int cx, int cy) {
        if (cx < 0 || cy < 0 || cx >= width || cy >= height) return;
        const int n = cy * width + cx;
        if (n != cell && cells[size_t(n)].kind != Kind::Outside) out.push_back(n);
    };
    auto row = [&](int r) {
        for (int i = 0; i < width; ++i) add(i, r);
    };
    auto column = [&](int k) {
        for (int j = 0; j < height; ++j) add(k, j);
    };
    switch (c.booster) {
        case BoosterType::HorizontalBomb:
            row(y);
            break;
        case BoosterType::VerticalBomb:
            column(x);
            break;
        case BoosterType::CrossBomb:
            row(y), column(x);
            break;
        case BoosterType::Dynamite:
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) add(x + dx, y + dy);
            break;
        case BoosterType::BigDynamite:
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) add(x + dx, y + dy);
            break;
        case BoosterType::BigCrossDynamite:
            for (int d = -1; d <= 1; ++d) row(y + d), column(x + d);
            break;
        case BoosterType::ColorBomb:
        case BoosterType::ColorGenBomb:
            // Compares with the booster's own `block`, so that must hold the target colour before
            // the pattern is taken.
            for (size_t i = 0; i < cells.size(); ++i)
                if (cells[i].kind == Kind::Colour && cells[i].block == c.block) out.push_back(int(i));
            break;
        case BoosterType::BigColorBomb:
            for (size_t i = 0; i < cells.size(); ++i)
                if (int(i) != cell && cells[i].kind != Kind::Outside) out.push_back(int(i));
            break;
        default:
            break;
    }
    return out;
}

int BoardModel::BlastSize(int cell) const {
    return int(Pattern(cell).size());
}

// Expects a booster without a blocker in `cell`, which Tap has checked. At most one neighbour is
// merged, the first found in the order up, down, left, right, and the merged booster fires from
// the tapped cell.
void BoardModel::Fire(int cell, ModelTally& tally) {
    // Touching boosters combine: the stronger kind, wider.
    ModelCell& start = cells[size_t(cell)];
    const int x = cell % width, y = cell / width;
    const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
    for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width || ny[k] >= height) continue;
        ModelCell& n = cells[size_t(ny[k] * width + nx[k])];
        if (n.kind != Kind::Booster || n.blocker != BlockerType::None) continue;
        // Sorting the two kinds makes the result independent of which one was tapped. Dynamite
        // with HorizontalBomb gives BigCrossDynamite, two Dynamites give BigDynamite, and
        // HorizontalBomb with VerticalBomb keeps CrossBomb.
        const BoosterType hi = std::max(start.booster, n.booster), lo = std::min(start.booster, n.booster);
        BoosterType combo = BoosterType::CrossBomb;
        if (hi == BoosterType::ColorBomb)
            combo = lo == BoosterType::ColorBomb ? BoosterType::BigColorBomb : BoosterType::ColorGenBomb;
        else if (hi == BoosterType::Dynamite)
            combo = lo == BoosterType::Dynamite ? BoosterType::BigDynamite : BoosterType::BigCrossDynamite;
        // When the partner is the colour bomb, its colour must move to the tapped cell before the
        // partner is wiped.
        if (hi == BoosterType::ColorBomb && start.booster != BoosterType::ColorBomb) start.block = n.block;
        start.booster = combo;
        n = ModelCell{};
        break;
    }
    std::vector<int> chain{cell};
    std::vector<char> fired(cells.size(), 0);
    while (!chain.empty()) {
        const int b = chain.back();
        chain.pop_back();
        // A booster hit by two blasts may be in the chain twice; it fires the first time and is
        // dropped the second.
        if (fired[size_t(b)] || cells[size_t(b)].kind != Kind::Booster) continue;
        fired[size_t(b)] = 1;
        // The pattern has to be taken before the cell is emptied, since it depends on the
        // booster's kind and colour.
        const std::vector<int> hit = Pattern(b);
        tally.score += 50;
        cells[size_t(b)] = ModelCell{};
        for (int i : hit) Clear(i, tally, chain);
    }
}

// A refused tap returns false with board and tally unchanged.
bool BoardModel::Tap(int cell, ModelTally& tally) {
    if (cell < 0 || cell >= int(cells.size())) return false;
    ModelCell& c = cells[size_t(cell)];
    if (c.kind == Kind::Booster) {
        if (c.blocker != BlockerType::None) return false;
        Fire(cell, tally);
        Fall();
        return true;
    }
    const std::vector<int> group = Group(cell);
    if (group.empty()) return false;
    // Copied because `c` refers to a cell of the group, which the loop below resets.
    const BlockType colour = c.block;
    for (int i : group) {
        tally.blocks[size_t(colour)]++;
        tally.score += tileScore;
        cells[size_t(i)] = ModelCell{};
    }
    // An obstacle beside several cells of the group loses one life per tap, not one per touching
    // cell.
    std::vector<char> touched(cells.size(), 0);
    for (int i : group) {
        const int x = i % width, y = i / width;
        const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width || ny[k] >= height) continue;
            const int n = ny[k] * width + nx[k];
            if (touched[size_t(n)]) continue;
            touched[size_t(n)] = 1;
            Damage(n, int(colour), tally);
        }
    }
    // Picks the booster with the highest threshold the group reaches, and the later kind on a tie.
    // With needed {5, 5, 7, 9} a group of 7 makes kind 2, and a group of 6 makes kind 1.
    int best = -1, bestNeeded = 0;
    for (int k = 0; k < 4; ++k)
        if (needed[size_t(k)] > 0 && int(group.size()) >= needed[size_t(k)] &&
            needed[size_t(k)] >= bestNeeded)
            best = k, bestNeeded = needed[size_t(k)];
    if (best >= 0) {
        // The booster is placed in the tapped cell before the fall, so it drops with the other
        // tiles.
        ModelCell& b = cells[size_t(cell)];
        b.kind = Kind::Booster;
        b.booster = BoosterType(best);
        b.block = colour;
        tally.boostersMade++;
    }
    Fall();
    return true;
}

// Tiles drop into holes below them, through cells outside the field; a tile that never falls
// or is held by a blocker stops what is above it. Holes left at the top of a column are refills,
// which the copy cannot know.
void BoardModel::Fall() {
    // Works up each column from the bottom, with `write` as the lowest cell that may still be
    // filled. Rows Red, Hole, Blue, Hole become Unknown, Unknown, Red, Blue: Blue drops to row 3,
    // Red to row 2. The extra step at y = -1 stands for the top edge.
    for (int x = 0; x < width; ++x) {
        int write = height - 1;
        for (int y = height - 1; y >= -1; --y) {
            const bool barrier =
                y < 0 || cells[size_t(y * width + x)].statics || cells[size_t(y * width + x)].locked;
            if (y >= 0 && !barrier) {
                ModelCell& c = cells[size_t(y * width + x)];
                if (c.kind == Kind::Outside || c.kind == Kind::Hole) continue;
                // a movable tile: put it at the lowest free cell below
                while (write > y && cells[size_t(write * width + x)].kind != Kind::Hole) --write;
                if (write > y) {
                    cells[size_t(write * width + x)] = c;
                    c = ModelCell{};
                }
                --write;
                continue;
            }
            // a barrier (or the top): the holes between it and the fallen tiles below stay open
            // only under a barrier; under the top they are refilled.
            for (int j = std::max(y + 1, 0); j <= write && j < height; ++j) {
                ModelCell& h = cells[size_t(j * width + x)];
                if (h.kind == Kind::Hole && y < 0) h.kind = Kind::Unknown;
            }
            // Tiles above a barrier can land no lower than the cell just over it.
            write = y - 1;
        }
    }
}

}  // namespace Tessel
