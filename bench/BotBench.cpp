// The level bot on one core: whole plays of level 12 (25 moves, crates) a minute for the greedy
// bot and the planner, played as `brixel-sim --autoplay` plays them (one process, the game's
// services kept booted from play to play); and the building of one play's board alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "BenchData.h"
#include "board/BoardSession.h"
#include "board/GameScene.h"
#include "flow/Autoplay.h"
#include "host/Assets.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Services.h"

namespace {

void EndRun(const std::string& dir) {
    host::Log::SetEnabled(true);
    host::Files::ResetDataDir();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void BM_BotPlays25MoveLevel(benchmark::State& state) {
    const std::string dir = bench::UseFreshDataDir(state);
    if (dir.empty()) return;
    brixel::bot::PlayOptions o;
    o.levelNumber = 12;
    o.policy = state.range(0) == 0 ? brixel::bot::Policy::Greedy : brixel::bot::Policy::Planner;
    int64_t plays = 0;
    {
        brixel::bot::PlayRun run;
        for (auto _ : state) {
            o.seed = uint64_t(plays) + 1;
            benchmark::DoNotOptimize(run.Play(o).score);
            ++plays;
        }
    }
    EndRun(dir);
    state.SetLabel(brixel::bot::PolicyName(o.policy));
    state.counters["plays_per_min"] = benchmark::Counter(double(plays) * 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotPlays25MoveLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A play's board for the bot (level 12, built and torn down, no tap), as the bot builds it: Arg 1
// with the game's services kept booted between plays, Arg 0 booted afresh for each.
void BM_BotBuildPlay(benchmark::State& state) {
    const std::string dir = bench::UseFreshDataDir(state);
    if (dir.empty()) return;
    const bool keep = state.range(0) == 1;
    const bool setRoots = host::Assets::Roots().empty();
    uint64_t seed = 1;
    for (auto _ : state) {
        Tessel::BoardSession::Options o;
        o.levelNumber = 12;
        o.seed = seed++;
        o.dt = 0.1f;
        o.audio = host::AudioMode::Silent;
        o.guidesDone = true;
        o.keepServices = keep;
        Tessel::BoardSession session(o);
        benchmark::DoNotOptimize(session.scene().width());
    }
    if (keep) host::Services::ResetAll();
    if (keep && setRoots) host::Assets::SetRoots({});
    EndRun(dir);
    state.SetLabel(keep ? "services kept" : "services booted per play");
}
BENCHMARK(BM_BotBuildPlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
