// The worst booster chains, played out in simulated frames of 1/60 s: the CPU time of the whole
// chain, and the longest single frame (counter "max_frame_ms").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "../tests/board/GameSceneAccess.h"
#include "board/BoardSession.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "board/TileEntity.h"
#include "boosters/Boosters.h"

using namespace Tessel;

namespace {

GameConfiguration Config() {
    GameConfiguration c;
    c.defaultTileScore = 10;
    c.boosterNeededMatches = {{BoosterType::HorizontalBomb, 5},
                              {BoosterType::VerticalBomb, 5},
                              {BoosterType::Dynamite, 7},
                              {BoosterType::ColorBomb, 9}};
    c.defaultZoomLevel = 1;
    return c;
}

// Asks `cell` for the tiles in index order, 0 to w * h - 1, so index i is column i % w of row i /
// w, and a pattern in i becomes a pattern on the board. The goal of 100000 blocks dwarfs the 144
// cells of the larger board used here.
Level Board(int w, int h, const std::function<std::unique_ptr<LevelTile>(int idx)>& cell) {
    Level level;
    level.id = 1;
    level.width = w;
    level.height = h;
    for (int i = 0; i < w * h; ++i) level.tiles.push_back(cell(i));
    for (int c = 0; c < 4; ++c) level.availableColors.push_back(ColorBlockType(c));
    auto goal = std::make_unique<CollectBlockGoal>();
    goal->blockType = BlockType::Block6;
    goal->amount = 100000;
    level.goals.push_back(std::move(goal));
    level.limit = 1000;
    return level;
}

// Swaps whatever stands at `idx` for a pooled booster of `type`. The pool for that type has to
// yield an object carrying a Booster component, since the result of GetComponent is used
// unchecked. The returned pointer is the one now stored in the grid.
Booster* Place(GameScene& s, int idx, BoosterType type) {
    if (TileEntity* old = s.tileEntities[idx]) {
        // The grid slot is emptied before the object goes back, so the grid never points at a tile
        // that the pool already holds.
        s.tileEntities[idx] = nullptr;
        ReturnToPool(&old->object());
    }
    auto* b = Inside(s).gamePools->GetBoosterPool(type)->GetObject()->GetComponent<Booster>();
    b->Spawn();
    b->transform().SetPosition({s.tilePositions[idx].x, s.tilePositions[idx].y, 0});
    s.tileEntities[idx] = b;
    return b;
}

// Frames until the chain and its settling are over; returns the longest frame in ms.
double RunChain(BoardSession& session, int* frames) {
    GameScene& s = session.scene();
    double longest = 0;
    *frames = 0;
    // Upper bound for a chain that never settles: 36000 frames, ten minutes of game time at 1/60 s
    // each.
    for (int f = 0; f < 60 * 600; ++f) {
        // Only Frame() lies between the two clock readings; the settling checks below stay out of
        // the frame's figure.
        const auto t0 = std::chrono::steady_clock::now();
        session.Frame();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        longest = std::max(longest, ms);
        ++*frames;
        // All three must be quiet at once: booster tasks, boosters in use and moving tiles. The f
        // > 60 test keeps an idle start from passing for the end, so a run lasts at least 62
        // frames.
        if (Inside(s).RunningBoosterTasks() == 0 && Inside(s).boosterUsingList.empty() &&
            !Inside(s).HasTileMoving() && f > 60)
            break;
    }
    return longest;
}

void BM_BigColorBombOverBoardOfBoosters(benchmark::State& state) {
    double longest = 0;
    int frames = 0;
    std::unique_ptr<BoardSession> session;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous board is torn down before the next is built, so two sessions never exist
        // side by side, and both steps fall in the paused time.
        session.reset();
        static const BoosterType kinds[] = {BoosterType::HorizontalBomb, BoosterType::VerticalBomb,
                                            BoosterType::Dynamite, BoosterType::ColorBomb};
        session = std::make_unique<BoardSession>(Board(12, 12,
                                                       [](int i) {
                                                           auto t = std::make_unique<BoosterTile>();
                                                           // Twelve columns divide evenly by four kinds, so
                                                           // each column holds a single kind. Cell 14 (row 1,
                                                           // column 2) gives 14 % 4 = 2: a Dynamite with life
                                                           // 3.
                                                           t->type = kinds[i % 4];
                                                           t->life = 1 + i % 4;
                                                           return t;
                                                       }),
                                                 Config(), BoardSession::Options{});
        GameScene& s = session->scene();
        // Row 6, column 6, which is cell 78; the big bomb replaces the Dynamite there.
        const int centre = 6 * 12 + 6;
        Place(s, centre, BoosterType::BigColorBomb);
        state.ResumeTiming();
        // This call counts in the benchmark's time but not in max_frame_ms, because RunChain
        // starts its clock afterwards.
        Inside(s).DestroyBooster(centre, 0, true, false);
        longest = std::max(longest, RunChain(*session, &frames));
    }
    // The longest frame is kept over all iterations, while `frames` is overwritten by each one and
    // reports the last chain.
    state.counters["max_frame_ms"] = longest;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BigColorBombOverBoardOfBoosters)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ColorGenBombOverSixtyBlocks(benchmark::State& state) {
    double longest = 0;
    int frames = 0;
    std::unique_ptr<BoardSession> session;
    for (auto _ : state) {
        state.PauseTiming();
        session.reset();
        session = std::make_unique<BoardSession>(Board(10, 10,
                                                       [](int i) {
                                                           auto t = std::make_unique<BlockTile>();
                                                           // 60 of Block1, the rest Block2 … Block4.
                                                           t->type = i % 5 < 3 ? BlockType::Block1
                                                                               : BlockType(1 + i % 3);
                                                           return t;
                                                       }),
                                                 Config(), BoardSession::Options{});
        GameScene& s = session->scene();
        // 99 % 5 is 4, so the bomb does not take the place of one of the sixty Block1 cells.
        const int cell = 99;
        // The cast is unchecked: it relies on the ColorGenBomb pool handing out ColorGenBomb
        // components.
        auto* gen = static_cast<ColorGenBomb*>(Place(s, cell, BoosterType::ColorGenBomb));
        gen->colorType = BlockType::Block1;
        gen->boosterType = BoosterType::HorizontalBomb;
        state.ResumeTiming();
        Inside(s).DestroyBooster(cell, 0, true, false);
        longest = std::max(longest, RunChain(*session, &frames));
    }
    state.counters["max_frame_ms"] = longest;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ColorGenBombOverSixtyBlocks)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
