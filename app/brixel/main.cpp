// The game window: the board for the selected level (--level N, else the player's next level), or
// the engine's showcase scene with --showcase.
#include <charconv>
#include <cstdio>
#include <exception>

#include "flow/CommandLine.h"
#include "flow/GameData.h"
#include "flow/GameSceneSetup.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Resources.h"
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
    std::vector<std::string> errors = options.errors;
    int level = 0;
    if (options.level) {
        const std::string& v = *options.level;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), level);
        if (ec != std::errc() || p != v.data() + v.size() || level < 1)
            errors.push_back("--level wants a level number from 1, not " + v);
    }
    for (const auto& e : errors) std::fprintf(stderr, "brixel: %s\n", e.c_str());
    if (!errors.empty()) return 2;
    try {
        brixel::ApplyPaths(options);
        host::Engine engine(host::EngineOptions{.headless = false});
        brixel::RegisterShowcase(engine.scenes());
        // Made before any scene is loaded, so it lives in the scene that outlives them all.
        host::CreateObject("Quit")->AddComponent<QuitOnBack>();
        if (options.showcase) {
            engine.scenes().LoadScene("Showcase");
        } else {
            brixel::BootGameServices();
            brixel::RegisterGameScene(engine.scenes());
            int selected = level > 0 ? level : brixel::GameData::NextLevel();
            // A player past the last shipped level plays the last one again.
            while (level == 0 && selected > 1 &&
                   !host::Resources::LoadText("Levels/" + std::to_string(selected)))
                --selected;
            brixel::LevelSelection::lastSelectedLevel = selected;
            engine.scenes().LoadScene("GameScene");
        }
        engine.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brixel: %s\n", e.what());
        return 1;
    }
    return 0;
}
