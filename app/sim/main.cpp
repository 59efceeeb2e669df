// Headless runner: boots the engine without a window and steps it at a fixed frame time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "host/Engine.h"
#include "host/Log.h"

int main(int argc, char** argv) {
    int frames = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    try {
        host::Engine engine;
        engine.scenes().Register("Empty", [](host::Scene&) {});
        engine.scenes().LoadScene("Empty");
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
        std::printf("brixel-sim: %d frames, %.3f s of game time\n", frames, engine.gameTime());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brixel-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
