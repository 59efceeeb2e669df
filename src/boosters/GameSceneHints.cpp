// Idle hints and the reshuffle of a board with no move left.
#include <algorithm>
#include <set>

#include "board/BoardMotion.h"
#include "board/GameScene.h"
#include "board/TileEntity.h"
#include "boosters/ListRandom.h"
#include "boosters/TaskCounter.h"
#include "host/Log.h"
#include "host/Random.h"

namespace Tessel {

// Boosters take precedence over colour groups: if any are on the board they all become the hint
// and no tile is drawn. suggestedMatch is set once something has been marked, and until it is
// cleared further calls return at once.
void GameScene::HighlightRandomMatch() {
    if (suggestedMatch) return;
    suggestedMatchBlocks.clear();
    for (Booster* b : GetBoostersInGame()) suggestedMatchBlocks.emplace_back(b);
    const int cells = int(tileEntities.size());
    const bool anyTile =
        std::any_of(tileEntities.begin(), tileEntities.end(), [](TileEntity* t) { return t; });
    if (suggestedMatchBlocks.empty() && !anyTile) {
        // Empty draws are not counted, so probing a board without a single tile would never
        // end; there is nothing to hint or reshuffle either.
        if (!loggedEmptyBoard_)
            host::Log::Warn("level {}: no tile on the board; no hint and no reshuffle", level.id);
        loggedEmptyBoard_ = true;
        return;
    }
    if (suggestedMatchBlocks.empty()) {
        int draws = 0;
        std::vector<TileEntity*> group;
        while (group.empty()) {
            const int idx = host::Random::Range(0, cells);
            if (!tileEntities[idx]) continue;
            // Counts draws that hit a tile, colour block or not: 99 are tried, and the hundredth
            // ends the loop with group still empty.
            if (++draws >= 100) break;
            if (!IsColorBlock(tileEntities[idx])) continue;
            GetMatches(tileEntities[idx], group);
            // One member without an input-blocking blocker is enough to keep the group.
            const bool tappable = std::any_of(group.begin(), group.end(), [this](TileEntity* t) {
                const int at = FindTileIndex(t);
                return at < 0 || !blockers[at] || !blockers[at]->BlockInput;
            });
            if (!tappable) group.clear();
        }
        for (TileEntity* t : group) suggestedMatchBlocks.emplace_back(t);
    }
    if (suggestedMatchBlocks.empty()) {
        // suggestedMatch stays false here, so a later call searches the new board.
        StartTask(RegenerateLevel());
        return;
    }
    for (auto& r : suggestedMatchBlocks)
        if (r) SetTrigger(r->object(), "SuggestedMatch");
    suggestedMatch = true;
}

host::Task GameScene::RegenerateLevel() {
    // Lives in the coroutine frame, so it spans the wait and ends at either exit. The moves
    // started below are not awaited; IsMoving covers them.
    TaskCounter running(boosterTasks_);
    co_await host::WaitFrames(1);
    const int w = width(), h = height();
    std::vector<int> cells;
    std::vector<TileEntity*> blocks;
    std::set<BlockType> seen;
    bool repeated = false;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const int idx = y * w + x;
            auto* b = dynamic_cast<Block*>(tileEntities[idx]);
            if (!b || !b->IsColorBlock()) continue;
            cells.push_back(idx);
            blocks.push_back(b);
            // insert reports false for a type already seen, so types A, B, A set repeated at the
            // third block.
            repeated = repeated || !seen.insert(b->type).second;
        }
    const BlockType color = BlockType(host::Random::Range(0, 6));
    host::Log::Info("level {}: no move found; {} {} colour blocks", level.id,
                    repeated ? "reshuffling" : "recolouring", cells.size());
    // With no colour occurring twice, no order of the blocks could make a pair, so every colour
    // block gets one shared colour instead.
    if (!repeated) {
        for (int idx : cells) ReplaceTile(idx, color);
        RefreshBlocksIcon();
        co_return;
    }
    GameUtil::ListRandom(blocks);
    for (size_t i = 0; i < cells.size(); ++i) {
        TileEntity* t = blocks[i];
        const int to = cells[i];
        // cells and blocks have equal length and blocks is merely permuted, so each tile lands in
        // exactly one cell and none is lost.
        tileEntities[to] = t;
        t->SetSortOrder("Default", GetSortOrder(to));
        t->IsMoving = true;
        const host::Vec2 p = tilePositions[to];
        PooledRef<TileEntity> ref(t);
        // The lambda captures nothing: parameters are copied into the coroutine frame, while
        // captures would die with the temporary closure before the move ends.
        t->StartTask([](PooledRef<TileEntity> ref, host::Vec3 to, float d) -> host::Task {
            auto move =
                motion::MoveTo(host::Ref<host::Object>(&ref->object()), to, d, motion::InBack(1.70158f));
            co_await move;
            if (ref) ref->IsMoving = false;
        }(ref, {p.x, p.y, 0}, blockFallSpeed));
    }
    RefreshBlocksIcon();
}

}  // namespace Tessel
