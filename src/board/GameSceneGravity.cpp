// Settling the board: tiles fall into the holes below them, new blocks drop in from above.
#include "board/BoardMotion.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/TileEntity.h"
#include "boosters/GuideSystem.h"
#include "boosters/SpecialBlocks.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Random.h"

namespace Tessel {

namespace {
// Counts a settle task while its frame lives (also when it is stopped early).
struct SettleCount {
    // Shared, so the counter stays valid whichever goes first, the scene or the task's frame.
    std::shared_ptr<int> n;
    explicit SettleCount(std::shared_ptr<int> c) : n(std::move(c)) { ++*n; }
    ~SettleCount() { --*n; }
    // A copy would lower the count a second time without having raised it.
    SettleCount(const SettleCount&) = delete;
    SettleCount& operator=(const SettleCount&) = delete;
};
}  // namespace

// Runs one settle in up to two parts. hasGravity makes tiles fall and checks collectables;
// onlyGravity stops before the end test. With both false, as after a goal flight, only the second
// part runs.
host::Task GameScene::ApplyGravityAsync(bool onlyGravity, bool hasGravity) {
    SettleCount counting(settles_);
    if (hasGravity) {
        co_await host::WaitSeconds(0.1f);
        ApplyGravity();
        co_await host::WaitSeconds(0.5f);
        CheckForCollectables();
    }
    if (onlyGravity) {
        CheckPoolsAfterSettle();
        co_return;
    }
    // Boosters still at work can add to goals and score, so the end test waits for them.
    auto boostersDone = host::WaitUntil([this] { return boosterUsingList.empty(); });
    co_await boostersDone;
    CheckEndGame();
    // Sent after the end test because that may have set gameFinished. Nothing is sent if no tiles
    // fell or a guide is running.
    if (hasGravity && !gameFinished && !guideSystem->isGuide)
        brixel::Message::Send(brixel::MsgType::ON_TRIGGER_RED);
    guideSystem->CheckGuideEnd();
    CheckPoolsAfterSettle();
}

// The board changes at once and just the picture falls, so later code in the same step already
// sees the tile in its new cell. The caller empties the old cell. IsMoving stays set until the
// landing.
void GameScene::MoveTileTo(TileEntity* tile, int toIndex, host::Vec3 from) {
    tileEntities[toIndex] = tile;
    tile->transform().SetPosition(from);
    tile->SetSortOrder("Default", GetSortOrder(toIndex));
    tile->IsMoving = true;
    const host::Vec2 target = tilePositions[toIndex];
    PooledRef<TileEntity> ref(tile);
    // Owned by the tile: going back to its pool ends the fall.
    tile->StartTask(
        [](GameScene* scene, PooledRef<TileEntity> ref, host::Vec2 target, float d) -> host::Task {
            host::Ref<host::Object> object(&ref->object());
            const host::Vec3 to{target.x, target.y, 0};
            auto fall = motion::MoveTo(object, to, d, motion::InQuad);
            co_await fall;
            if (!ref) co_return;
            if (ref->object().activeInHierarchy()) ref->PlayFallAnim(*scene);
            // blockFallSpeed is passed to MoveTo as the duration, so a fall over one cell takes as
            // long as one over five.
            ref->IsMoving = false;
        }(this, ref, target, blockFallSpeed));
}

namespace {
// A spot that moves with its big block rather than on its own.
bool FallsWithItsBigBlock(const TileEntity* t) {
    // False for a spot without a main block or with one that stays put; SettleColumn then treats
    // the spot like other tiles.
    auto* spot = dynamic_cast<const BigSpotBlock*>(t);
    return spot && spot->mainBlock && !spot->mainBlock->IsStatics();
}
}  // namespace

// Settles one column from the bottom up to the row below aboveRow; -1 means the whole column.
// FallBigBlock passes its own row to settle just what lies beneath it. A tile's landing cell comes
// from two scans: how far the way is open, then how far it can get.
void GameScene::SettleColumn(int col, int aboveRow) {
    const int w = width(), h = height();
    for (int row = h - 1; row > aboveRow; --row) {
        const int idx = row * w + col;
        TileEntity* tile = tileEntities[idx];
        if (!tile || IsLockedCell(idx) || IsEmptyBlock(tile) || tile->IsStatics()) continue;
        if (FallsWithItsBigBlock(tile)) continue;
        // A big block with spots moves as one piece from here, which is why its spots were skipped
        // above. Without spots it falls like a single tile.
        if (auto* big = dynamic_cast<BigBlock*>(tile); big && !big->_spotBlocks.empty()) {
            FallBigBlock(*big, idx);
            continue;
        }
        // First scan. From row 1 with rows 2 and 3 empty and a static tile in row 4, end is 3. If
        // row 3 is empty but locked and row 4 is empty and open, end stays 3: a locked cell
        // catches what falls into it.
        int bottom = -1, end = -1;
        bool stopped = false;
        for (int r = row + 1; r < h && !stopped; ++r) {
            const int ri = r * w + col;
            TileEntity* below = tileEntities[ri];
            if (!below) {
                bottom = r;
                if (IsLockedCell(ri))
                    end = r;
                else if (end != -1)
                    stopped = true;  // keeps the locked cell as the end
                else
                    end = -1;
            } else if (below->IsStatics()) {
                end = bottom;
                stopped = true;
            }
        }
        if (!stopped) end = bottom;
        if (end == -1) continue;
        // Second scan: the last free cell down to end. Empty blocks are passed over but not landed
        // on, and another tile ends the search.
        bottom = -1;
        for (int r = row + 1; r <= end; ++r) {
            TileEntity* below = tileEntities[r * w + col];
            if (!below)
                bottom = r;
            else if (!IsEmptyBlock(below))
                break;
        }
        if (bottom == -1 || bottom <= row) continue;
        tileEntities[idx] = nullptr;
        // The fall starts from where the tile is drawn now, so one that is still falling goes on
        // without a jump.
        MoveTileTo(tile, bottom * w + col, tile->transform().position());
    }
}

void GameScene::FallBigBlock(BigBlock& big, int idx) {
    const int w = width(), h = height(), x = idx % w, y = idx / w;
    std::vector<std::pair<TileEntity*, int>> parts{{&big, idx}};
    for (BigSpotBlock* spot : big._spotBlocks) parts.emplace_back(spot, FindTileIndex(spot));
    std::vector<int> lowerColumns;
    for (auto [tile, at] : parts) {
        // All or nothing: one part in a locked cell, or one not found on the board, keeps the
        // whole block where it is.
        if (at < 0 || IsLockedCell(at)) return;
        if (at / w == y) lowerColumns.push_back(at % w);
    }
    // The columns it stands on settle below it first (the ones to its right are not visited yet),
    // then it drops by the smallest free run under its lower row: into empty cells only, the
    // first locked one catching it.
    int drop = h;
    for (int c : lowerColumns) {
        // Its own column is skipped because the calling SettleColumn works upwards and has already
        // settled what lies below.
        if (c != x) SettleColumn(c, y);
        int run = 0;
        for (int r = y + 1; r < h; ++r) {
            const int ri = r * w + c;
            if (tileEntities[ri]) break;
            run = r - y;
            if (IsLockedCell(ri)) break;
        }
        // The tightest column decides: free runs of 3 and 1 let the block drop by 1.
        drop = std::min(drop, run);
    }
    if (drop <= 0) return;
    // All old cells are emptied before a part is placed. When a block two rows high drops by 1,
    // the upper part lands in the lower part's old cell, so clearing after placing would wipe it
    // out.
    for (auto [tile, at] : parts) tileEntities[at] = nullptr;
    for (auto [tile, at] : parts) MoveTileTo(tile, at + drop * w, tile->transform().position());
}

// All columns finish falling before any is refilled, since the drop of a big block changes several
// columns at once.
void GameScene::ApplyGravity() {
    const int w = width(), h = height();
    // Phase 1: falling, each column bottom-up so everything below a tile has settled.
    for (int col = 0; col < w; ++col) SettleColumn(col, -1);
    // Phase 2: refill from above.
    for (int col = 0; col < w; ++col) {
        // n counts the tiles to add, from the top down to the first real tile, and also sets their
        // starting height. An open hole below a locked one goes back to the count at the locked
        // cell: rows 0 and 1 empty, row 2 locked and empty, row 3 empty gives 3, as row 2 catches
        // the last one.
        int n = 0, remembered = -1;
        for (int row = 0; row < h; ++row) {
            const int idx = row * w + col;
            TileEntity* tile = tileEntities[idx];
            if (!tile) {
                if (!IsLockedCell(idx) && remembered != -1) {
                    n = remembered;
                    break;
                }
                ++n;
                if (IsLockedCell(idx)) remembered = n;
            } else if (IsEmptyBlock(tile)) {
                if (row != 0) ++n;
            } else {
                break;
            }
        }
        if (n < 1) continue;
        const host::Vec2 top = tilePositions[col];
        for (int row = 0; row < h; ++row) {
            const int idx = row * w + col;
            TileEntity* tile = tileEntities[idx];
            if (tile) {
                // New tiles cannot pass a static tile or an occupied locked cell, so the holes
                // below stay.
                if (tile->IsStatics() || IsLockedCell(idx)) break;
                if (!tile->IsMoving) tile->SetSortOrder("Default", GetSortOrder(idx));
                continue;
            }
            if (n < 1) continue;
            TileEntity* fresh = CreateNewBlock();
            // With no tile from the pool the rest of this column stays empty.
            if (!fresh) break;
            // The first tile starts highest. With n at 3, rows 0, 1 and 2 get tiles starting 3, 2
            // and 1 pitches above the top row, so they come down as a stack in the right order.
            MoveTileTo(fresh, idx, {top.x, top.y + float(n) * VerticalPitch(), 0});
            --n;
        }
    }
    RefreshBlocksIcon();
}

// Answers which cell something dropped in at this row would reach once the column has settled. It
// works on a copy, so the board is untouched. A position off the board, or a way with no free
// cell, gives -1. Locked cells are not considered.
int GameScene::FindBottom(int colStart, int row) const {
    const int w = width(), h = height();
    if (colStart < 0 || colStart >= w || row < 0 || row >= h) return -1;
    std::vector<const TileEntity*> col(h);
    for (int i = 0; i < h; ++i) {
        const TileEntity* t = tileEntities[i * w + colStart];
        col[i] = IsNoneBlock(t) ? nullptr : t;
    }
    // Lets the copied tiles below the given row fall, lowest first. With five rows and one loose
    // tile in row 1, a query from row 0 moves that tile to row 4 and the answer is 3.
    for (int i = h - 1; i > row; --i) {
        if (!col[i] || col[i]->IsStatics()) continue;
        int target = -1;
        for (int k = i + 1; k < h; ++k) {
            if (!col[k])
                target = k;
            else if (col[k]->IsStatics())
                break;
        }
        if (target != -1) {
            col[target] = col[i];
            col[i] = nullptr;
        }
    }
    int answer = -1;
    for (int k = row; k < h; ++k) {
        if (!col[k])
            answer = k;
        else if (col[k]->IsStatics())
            break;
    }
    return answer;
}

TileEntity* GameScene::CreateNewBlock() {
    const int r = host::Random::Range(0, 100);
    BlockTile cell;
    cell.life = 1;
    // The draw gives 0 to 99, so a collectableChance of 30 means 30 in a hundred. Once
    // generatedCollectables has reached neededCollectables, new tiles are random blocks.
    if (generatedCollectables < neededCollectables && r < level.collectableChance) {
        cell.type = BlockType::Collectable;
        ++generatedCollectables;
    } else {
        cell.type = BlockType::RandomBlock;
    }
    TileEntity* tile = gamePools->GetTileEntity(level, cell);
    if (tile) tile->Spawn();
    return tile;
}

// Looks at the flag that MoveTileTo sets and its fall clears; the win popup waits for this to be
// false.
bool GameScene::HasTileMoving() const {
    for (const TileEntity* t : tileEntities)
        if (t && t->IsMoving) return true;
    return false;
}

}  // namespace Tessel
