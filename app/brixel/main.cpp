// The game window.
#include <cstdio>
#include <exception>

#include "host/Engine.h"
#include "host/Log.h"

namespace {

// Until the game's own flow controller takes the back key, it closes the window.
class QuitOnBack : public host::Behaviour {
public:
    void Update() override {
        if (host::Engine::Current().input().BackPressed()) host::Engine::Current().RequestQuit();
    }
};

}  // namespace

int main(int /*argc*/, char** /*argv*/) {
    try {
        host::Engine engine(host::EngineOptions{.headless = false});
        engine.scenes().Register("Empty", [](host::Scene& s) { s.CreateObject("Quit")->AddComponent<QuitOnBack>(); });
        engine.scenes().LoadScene("Empty");
        engine.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brixel: %s\n", e.what());
        return 1;
    }
    return 0;
}
