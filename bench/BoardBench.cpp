// The board's hot paths: the flood fill behind every tap and hint icon, and one gravity pass.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "../tests/board/GameSceneAccess.h"
#include "board/BoardSession.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "board/TileEntity.h"

using namespace Tessel;

namespace {

// A square board of random colour blocks from `colours` colours (1: one group over the board).
Level Square(int n, int colours) {
    Level level;
    level.id = 1;
    level.width = level.height = n;
    for (int i = 0; i < n * n; ++i) {
        auto t = std::make_unique<BlockTile>();
        t->type = BlockType::RandomBlock;
        level.tiles.push_back(std::move(t));
    }
    for (int c = 0; c < colours; ++c) level.availableColors.push_back(ColorBlockType(c));
    auto goal = std::make_unique<CollectBlockGoal>();
    goal->blockType = BlockType::Block6;
    goal->amount = 1000;
    level.goals.push_back(std::move(goal));
    level.limit = 1000;
    return level;
}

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

void BM_GetMatches(benchmark::State& state) {
    const int n = int(state.range(0));
    const int colours = int(state.range(1));
    BoardSession session(Square(n, colours), Config(), {});
    GameScene& s = session.scene();
    std::vector<TileEntity*> group;
    int cell = 0;
    for (auto _ : state) {
        group.clear();
        Inside(s).GetMatches(s.tileEntities[cell], group);
        benchmark::DoNotOptimize(group.data());
        cell = (cell + 7) % (n * n);
    }
    state.SetLabel(colours == 1 ? "one group over the board" : "random colours");
}
BENCHMARK(BM_GetMatches)->Args({9, 4})->Args({9, 1})->Args({20, 4})->Args({20, 1});

// Every other row emptied, then one pass: half the board falls and the top half refills.
void BM_GravityPass(benchmark::State& state) {
    const int n = int(state.range(0));
    BoardSession session(Square(n, 4), Config(), {});
    GameScene& s = session.scene();
    for (auto _ : state) {
        state.PauseTiming();
        for (int row = 0; row < n; row += 2)
            for (int col = 0; col < n; ++col) {
                const int idx = row * n + col;
                if (TileEntity* t = s.tileEntities[idx]) {
                    ReturnToPool(&t->object());
                    s.tileEntities[idx] = nullptr;
                }
            }
        state.ResumeTiming();
        Inside(s).ApplyGravity();
        state.PauseTiming();
        session.Advance(0.5f);  // let the falls land before the next round
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GravityPass)->Arg(9)->Arg(20)->Unit(benchmark::kMicrosecond);

// A shipped level played by script, 20 taps on the biggest group each time, headless at 60
// frames a second of game time: how many game seconds one wall-clock second simulates.
void BM_ScriptedLevel(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        BoardSession::Options o;
        o.levelNumber = 1;
        BoardSession session(o);
        GameScene& s = session.scene();
        session.Idle(5);
        for (int tap = 0; tap < 20 && s.outcome == LevelOutcome::Playing; ++tap) {
            const std::vector<int> sizes = s.GroupSizes();
            const int cell = int(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
            session.Tap(cell % s.width(), cell / s.width());
            session.Idle(60);
        }
        gameSeconds += session.Snapshot().time;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptedLevel)->Unit(benchmark::kMillisecond);

}  // namespace
