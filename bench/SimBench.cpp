// The level simulator's scene as brixel-sim builds it (the board with the game screen, its
// popups and end screens, sound recorded): a shipped level played by 20 taps on the biggest
// group, as game seconds simulated per wall-clock second.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "BenchData.h"
#include "board/BoardSession.h"
#include "board/GameScene.h"
#include "flow/GameSceneSetup.h"
#include "host/Engine.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/SdlRenderer.h"
#include "host/Services.h"

namespace {

void BM_SimulatorScriptedLevel(benchmark::State& state) {
    const std::string dir = bench::UseFreshDataDir(state);
    if (dir.empty()) return;
    double gameSeconds = 0;
    for (auto _ : state) {
        Tessel::BoardSession::Options o;
        o.levelNumber = 1;
        o.audio = host::AudioMode::Recording;
        o.buildScene = brixel::GameSceneBuilder();
        {
            Tessel::BoardSession session(o);
            Tessel::GameScene& s = session.scene();
            session.Idle(5);
            for (int tap = 0; tap < 20 && s.outcome == Tessel::LevelOutcome::Playing; ++tap) {
                const std::vector<int> sizes = s.GroupSizes();
                const int cell = int(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
                session.Tap(cell % s.width(), cell / s.width());
                session.Idle(60);
            }
            gameSeconds += session.Snapshot().time;
        }
        host::Services::ResetAll();  // the next run boots a fresh game
    }
    host::Log::SetEnabled(true);
    host::Files::ResetDataDir();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatorScriptedLevel)->Unit(benchmark::kMillisecond);

// One frame of what a player sees on level 30 (stones, ice, crates, the game screen with its
// panels and booster buttons): the game step and the software drawing at 540 x 960. Arg 1 holds
// booster mode, with the board lifted over the overlay.
void BM_GameScreenFrameSoftware540x960(benchmark::State& state) {
    const std::string dir = bench::UseFreshDataDir(state);
    if (dir.empty()) return;
    {
        Tessel::BoardSession::Options o;
        o.levelNumber = 30;
        o.audio = host::AudioMode::Recording;
        o.buildScene = brixel::GameSceneBuilder();
        Tessel::BoardSession session(o);
        session.Idle(5);
        if (state.range(0) == 1) session.PressBooster(Tessel::BoosterType::ColorBomb);
        session.Advance(1);
        host::SdlRenderer& r = session.engine().renderer();
        r.RenderFrame();  // pictures and texts rasterised once, as after the first frame
        for (auto _ : state) {
            session.Frame();
            r.RenderFrame();
            benchmark::DoNotOptimize(r.surface()->pixels);
        }
    }
    host::Services::ResetAll();
    host::Log::SetEnabled(true);
    host::Files::ResetDataDir();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_GameScreenFrameSoftware540x960)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Building one play as brixel-sim does, in one process: the board session for level 7 with the
// game's screens (boot, scene, first frame) and its end. Pictures and sounds stay cached in the
// process between plays; the game's services are booted afresh for each.
void BM_SimulatorBuildPlay(benchmark::State& state) {
    const std::string dir = bench::UseFreshDataDir(state);
    if (dir.empty()) return;
    for (auto _ : state) {
        Tessel::BoardSession::Options o;
        o.levelNumber = 7;
        o.audio = host::AudioMode::Recording;
        o.buildScene = brixel::GameSceneBuilder();
        {
            Tessel::BoardSession session(o);
            benchmark::DoNotOptimize(session.scene().width());
        }
        host::Services::ResetAll();
    }
    host::Log::SetEnabled(true);
    host::Files::ResetDataDir();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SimulatorBuildPlay)->Unit(benchmark::kMillisecond);

}  // namespace
