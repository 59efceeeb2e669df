#pragma once
// A fresh data folder for a benchmark's plays, so a run never reads or writes a player's saves;
// logging off, so the figures are the game's and not the console's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host/Files.h"
#include "host/Log.h"

namespace bench {

// The folder, now the data folder; empty (and the benchmark marked as failed) when none can be made.
inline std::string UseFreshDataDir(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "brixel-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("no temporary data folder");
        return {};
    }
    host::Files::SetDataDir(dir);
    host::Log::SetEnabled(false);
    return dir;
}

}  // namespace bench
