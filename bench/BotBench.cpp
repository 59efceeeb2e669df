// The level bot's whole plays of level 12 (25 moves, crates) on one core: plays per minute for
// the greedy bot and the planner, each play a fresh board as `brixel-sim --autoplay` makes it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "BenchData.h"
#include "flow/Autoplay.h"
#include "host/Files.h"
#include "host/Log.h"

namespace {

void BM_BotPlays25MoveLevel(benchmark::State& state) {
    const std::string dir = bench::UseFreshDataDir(state);
    if (dir.empty()) return;
    brixel::bot::PlayOptions o;
    o.levelNumber = 12;
    o.policy = state.range(0) == 0 ? brixel::bot::Policy::Greedy : brixel::bot::Policy::Planner;
    int64_t plays = 0;
    for (auto _ : state) {
        o.seed = uint64_t(plays) + 1;
        benchmark::DoNotOptimize(brixel::bot::PlayOnce(o).score);
        ++plays;
    }
    host::Log::SetEnabled(true);
    host::Files::ResetDataDir();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    state.SetLabel(brixel::bot::PolicyName(o.policy));
    state.counters["plays_per_min"] = benchmark::Counter(double(plays) * 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotPlays25MoveLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
