// Headless runner: boots the engine without a window and steps it at a fixed frame time.
//   brixel-sim [--frames N] [--screenshot out.png]
// With --screenshot the current scene is drawn after the frames and saved as PNG.
#include <cstdio>
#include <exception>

#include "flow/CommandLine.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "widgets/Showcase.h"

int main(int argc, char** argv) {
    const auto options = brixel::CommandLine::Parse(argc, argv);
    for (const auto& e : options.errors) std::fprintf(stderr, "brixel-sim: %s\n", e.c_str());
    if (!options.errors.empty()) return 2;
    const int frames = options.frames;
    try {
        brixel::ApplyPaths(options);
        // No sound device for a headless run: the players still play, silently.
        host::Engine engine(host::EngineOptions{.audio = host::AudioMode::Silent});
        brixel::RegisterShowcase(engine.scenes());
        engine.scenes().LoadScene("Showcase");
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
        std::printf("brixel-sim: %d frames, %.3f s of game time\n", frames, engine.gameTime());
        if (options.screenshot) {
            if (!engine.SaveScreenshot(*options.screenshot)) {
                std::fprintf(stderr, "brixel-sim: screenshot %s could not be saved\n",
                             options.screenshot->c_str());
                return 1;
            }
            std::printf("brixel-sim: saved %s\n", options.screenshot->c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brixel-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
