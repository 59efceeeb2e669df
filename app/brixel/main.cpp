// The game window: the launcher, then the level map (or level 1 for a new player); --level N goes
// straight to a level, --showcase opens the engine's showcase scene.
#include <charconv>
#include <cstdio>
#include <exception>

#include "config/BrixelManager.h"
#include "core/SceneNames.h"
#include "flow/CommandLine.h"
#include "flow/GameSceneSetup.h"
#include "flow/StartUpPictures.h"
#include "host/Engine.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/ui/Font.h"
#include "showcase/Showcase.h"

namespace {

constexpr const char* GL_NOTE = "window_gl.txt";

// The showcase has no flow controller: there the back key closes the window.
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
        host::Log::Mark("main");
        // The launch screen's pictures are made on a worker while the window opens.
        const bool launcher = !options.showcase && level == 0;
        if (launcher) brixel::StartUpPictures::Begin();
        // So is the UI font's look-up (fontconfig reads its whole configuration first).
        host::ui::LookUpDefaultFontAhead();
        // What the window's GL probe found is kept for the next start on this display.
        host::Engine engine(
            host::EngineOptions{.headless = false, .glNote = host::Files::DataPath(GL_NOTE).string()});
        host::Log::Mark("engine up");
        if (options.showcase) {
            brixel::RegisterShowcase(engine.scenes());
            host::CreateObject("Quit")->AddComponent<QuitOnBack>();
            engine.scenes().LoadScene("Showcase");
        } else if (level > 0) {
            // A level of its own skips the launcher; its end screens still lead to the map.
            brixel::RegisterGameScenes(engine.scenes());
            brixel::BootGameServices();
            if (!brixel::LoadLevel(level)) {
                std::fprintf(stderr, "brixel: there is no level %d\n", level);
                return 2;
            }
        } else {
            brixel::RegisterGameScenes(engine.scenes());
            brixel::RegisterScreens();
            engine.scenes().LoadScene(brixel::LAUNCH_SCENE);
        }
        host::Log::Mark("first scene asked for");
        engine.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brixel: %s\n", e.what());
        host::DropRastersAhead();  // a window that never opened leaves no worker running
        return 1;
    }
    return 0;
}
