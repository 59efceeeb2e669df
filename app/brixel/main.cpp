// The game window.
#include <cstdio>
#include <exception>

#include "flow/CommandLine.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "widgets/Showcase.h"

namespace {

// Until the game's own flow controller takes the back key, it closes the window.
class QuitOnBack : public host::Behaviour {
public:
    void Update() override {
        if (host::Engine::Current().input().BackPressed()) host::Engine::Current().RequestQuit();
    }
};

}  // namespace

int main(int argc, char** argv) {
    const auto options = brixel::CommandLine::Parse(argc, argv);
    for (const auto& e : options.errors) std::fprintf(stderr, "brixel: %s\n", e.c_str());
    if (!options.errors.empty()) return 2;
    try {
        brixel::ApplyPaths(options);
        host::Engine engine(host::EngineOptions{.headless = false});
        brixel::RegisterShowcase(engine.scenes());
        // Made before any scene is loaded, so it lives in the scene that outlives them all.
        host::CreateObject("Quit")->AddComponent<QuitOnBack>();
        engine.scenes().LoadScene("Showcase");
        engine.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brixel: %s\n", e.what());
        return 1;
    }
    return 0;
}
