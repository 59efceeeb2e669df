#pragma once
// Options shared by the game window and the headless runner.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brixel {

struct CommandLine {
    static constexpr double MIN_DT = 0.001;
    static constexpr int MAX_LEVEL_NUMBER = 451;  // the star scans' last level, and one beyond
    static constexpr int MAX_FRAMES = 1000000;
    std::optional<std::string> dataDir;     // --data-dir DIR: where the save files live
    std::optional<std::string> assetDir;    // --assets DIR: asset folder to use before the built-in ones
    std::optional<std::string> screenshot;  // --screenshot FILE.png (headless runner)
    int frames = 60;                        // --frames N (headless runner)
    std::optional<std::string> level;       // --level N (or FILE, headless runner)
    std::optional<std::string> config;      // --config FILE: a configuration file instead of the built-in
    std::optional<uint64_t> seed;           // --seed N
    std::optional<std::string> script;      // --script FILE|-
    std::optional<double> dt;               // --dt SECONDS: the simulator's frame time
    bool showcase = false;                  // --showcase: the engine's showcase scene
    bool map = false;                       // --map: the level map (headless runner)
    bool launch = false;                    // --launch: the launcher and what follows it (headless runner)
    std::optional<int> mapProgress;         // --map-progress N: a player whose next level is N
    std::optional<int> mapPress;            // --map-press N: the map's level button N is pressed
    std::optional<std::string> autoplay;    // --autoplay random|greedy|planner: the bot plays the level
    int runs = 1;                           // --runs K: plays of the bot
    int jobs = 1;                           // --jobs J: processes the plays are spread over
    std::optional<std::string> report;      // --report FILE.json: the bot's summary and plays
    int continues = 0;                      // --continues N: continues the bot takes (0 to 2)
    bool profile = false;                   // --profile: draw every frame and time step and drawing
    int width = 540, height = 960;          // --size W H: the drawn frame's size (headless runner)
    std::vector<std::string> errors;

    static CommandLine Parse(int argc, char** argv);
};

// Points the engine's files and asset roots at what the options and the build say.
void ApplyPaths(const CommandLine& options);

}  // namespace brixel
