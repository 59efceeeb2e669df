// Headless runner: boots the engine without a window and steps it at a fixed frame time.
//   brixel-sim [--frames N] [--screenshot out.png]
// With --screenshot the current scene is drawn after the frames and saved as PNG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "host/Assets.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "widgets/Showcase.h"

int main(int argc, char** argv) {
    int frames = 60;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: brixel-sim [--frames N] [--screenshot out.png]\n");
            return 2;
        }
    }
    try {
        host::Assets::SetRoots({BRIXEL_BUILD_ASSET_DIR, BRIXEL_ASSET_DIR});
        host::Engine engine;
        brixel::RegisterShowcase(engine.scenes());
        engine.scenes().LoadScene("Showcase");
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
        std::printf("brixel-sim: %d frames, %.3f s of game time\n", frames, engine.gameTime());
        if (!screenshot.empty()) {
            if (!engine.SaveScreenshot(screenshot)) {
                std::fprintf(stderr, "brixel-sim: screenshot %s could not be saved\n", screenshot.c_str());
                return 1;
            }
            std::printf("brixel-sim: saved %s\n", screenshot.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brixel-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
