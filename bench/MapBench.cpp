// The level map with every shipped level (450 buttons with their stars, the path, the meadow):
// one frame while the player flings it (the game step and the software drawing at 540 x 960),
// so scrolling stays smooth however many levels ship.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "BenchData.h"
#include "core/SceneNames.h"
#include "flow/GameSceneSetup.h"
#include "flow/LevelScene.h"
#include "host/Assets.h"
#include "host/Engine.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/SdlRenderer.h"
#include "host/ui/ScrollRect.h"
#include "player/GameData.h"

namespace {

// A returning player whose next level is `next`, with 3, 2 and 1 stars in turn on the ones before,
// on the map after `settle` frames, in a fresh data folder: `body(engine, map)` measures. The
// folder and the asset roots are put back however the run ends.
template <class Body>
void OnTheMap(benchmark::State& state, int next, int settle, Body&& body) {
    const std::string dir = bench::UseFreshDataDir(state);
    if (dir.empty()) return;
    host::Assets::SetRoots({BRIXEL_BUILD_ASSET_DIR, BRIXEL_ASSET_DIR});
    {
        host::Engine engine(host::EngineOptions{.audio = host::AudioMode::Silent});
        brixel::RegisterGameScenes(engine.scenes());
        brixel::BootGameServices();
        host::Prefs::SetInt("next_level", next);
        for (int level = 1; level < next; ++level) brixel::GameData::SetStarCount(level, 3 - (level - 1) % 3);
        engine.scenes().LoadScene(brixel::LEVEL_SCENE);
        for (int i = 0; i < settle; ++i) engine.Step(1 / 60.f);
        brixel::LevelScene* map = brixel::LevelScene::Current();
        if (!map || !map->scrollRect)
            state.SkipWithError("the map did not open");
        else
            body(engine, *map);
    }
    host::Assets::SetRoots({});
    host::Log::SetEnabled(true);
    host::Files::ResetDataDir();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void BM_MapFrameWhileScrollingSoftware540x960(benchmark::State& state) {
    OnTheMap(state, int(state.range(0)), 90, [&](host::Engine& engine, brixel::LevelScene& map) {
        state.counters["buttons"] = double(brixel::ShippedLevelCount());
        host::SdlRenderer& r = engine.renderer();
        r.RenderFrame();  // pictures and texts rasterised once, as after the first frame
        float direction = 1;
        int frame = 0;
        for (auto _ : state) {
            // a fling up the map and back every two seconds
            if (++frame % 120 == 0) direction = -direction;
            map.scrollRect->velocity = {0, 2500 * direction};
            engine.Step(1 / 60.f);
            r.RenderFrame();
            benchmark::DoNotOptimize(r.surface()->pixels);
        }
    });
}
// A player near the start, in the middle and past the last level.
BENCHMARK(BM_MapFrameWhileScrollingSoftware540x960)
    ->Arg(12)
    ->Arg(225)
    ->Arg(451)
    ->Unit(benchmark::kMillisecond);

// The map left alone: one frame while only its effects move (the next level's shine, the marker,
// the reward box), drawn as the window draws it: only where it changed, nothing when still.
void BM_MapFrameWhereLittleMovesSoftware540x960(benchmark::State& state) {
    OnTheMap(state, 12, 240, [&](host::Engine& engine, brixel::LevelScene&) {
        host::SdlRenderer& r = engine.renderer();
        r.RenderFrame();
        int64_t drawn = 0;
        for (auto _ : state) {
            engine.Step(1 / 60.f);
            drawn += r.RenderFrame(true);
            benchmark::DoNotOptimize(r.surface()->pixels);
        }
        state.counters["drawn"] = benchmark::Counter(double(drawn), benchmark::Counter::kAvgIterations);
    });
}
BENCHMARK(BM_MapFrameWhereLittleMovesSoftware540x960)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
