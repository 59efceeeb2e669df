#pragma once
// Options shared by the game window and the headless runner.
#include <optional>
#include <string>
#include <vector>

namespace brixel {

struct CommandLine {
    std::optional<std::string> dataDir;     // --data-dir DIR: where the save files live
    std::optional<std::string> assetDir;    // --assets DIR: asset folder to use before the built-in ones
    std::optional<std::string> screenshot;  // --screenshot FILE.png (headless runner)
    int frames = 60;                        // --frames N (headless runner)
    std::vector<std::string> errors;

    static CommandLine Parse(int argc, char** argv);
};

// Points the engine's files and asset roots at what the options and the build say.
void ApplyPaths(const CommandLine& options);

}  // namespace brixel
