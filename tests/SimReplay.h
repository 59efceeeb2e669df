#pragma once
// Plays a script through the built level simulator, the way a level designer would, so a
// whole level is checked end to end: options, script, board, state line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace brixel::testing {

// Records what a test did to a board as simulator commands.
struct ScriptRecorder {
    std::string text = "idle\n";
    void Tap(int col, int row) {
        text += "tap " + std::to_string(col) + " " + std::to_string(row) + "\nidle\n";
    }
    void Wait(float seconds) { text += "wait " + std::to_string(seconds) + "\nidle\n"; }
    void Continue() { text += "continue\nidle\n"; }
};

// The simulator's final state line as JSON; null when it did not run or did not exit with 0.
inline std::optional<nlohmann::json> ReplayInSimulator(int level, unsigned seed, const std::string& script,
                                                       const std::filesystem::path& scratch) {
    const auto scriptFile = scratch / ("level" + std::to_string(level) + ".sim");
    std::ofstream(scriptFile) << script;
    const std::string command = std::string(BRIXEL_SIM_PATH) + " --level " + std::to_string(level) +
                                " --seed " + std::to_string(seed) + " --data-dir '" +
                                (scratch / "sim-data").string() + "' --script '" + scriptFile.string() +
                                "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out, last;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (pclose(pipe) != 0) return std::nullopt;
    for (size_t start = 0; start < out.size();) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        if (end > start) last = out.substr(start, end - start);
        start = end + 1;
    }
    auto state = nlohmann::json::parse(last, nullptr, false);
    if (state.is_discarded()) return std::nullopt;
    return state;
}

}  // namespace brixel::testing
