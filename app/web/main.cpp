// The game in a browser page: the launcher, then the level map (or level 1 for a new player), as
// `brixel` runs it. The page (tools/web/shell.html) has mounted the save folder /data from the
// browser's storage and unpacked the data package before this runs; it writes the saved files
// back after each save. The browser drives the frames.
//
// What the game writes for itself goes to the console as well, one line each, so the page's
// owner (and the browser test) can follow a session: its log lines, which the game switches off
// on its own output at start-up, and its analytics events, which it appends to a file.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "core/SceneNames.h"
#include "flow/CommandLine.h"
#include "flow/GameSceneSetup.h"
#include "host/Engine.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/platform/web/BrowserLoop.h"
#include "services/TalkingDataPlugin.h"

namespace {

const char* LevelName(host::LogLevel level) {
    switch (level) {
        case host::LogLevel::Info:
            return "info";
        case host::LogLevel::Warning:
            return "warning";
        case host::LogLevel::Error:
            return "error";
    }
    return "?";
}

// Prints the analytics lines the game appended since the last frame; the lines of earlier visits
// (the file is kept with the saves) are not told again.
class AnalyticsEcho {
  public:
    AnalyticsEcho() {
        std::ifstream in(host::Files::DataPath(brixel::TalkingDataPlugin::FILE_NAME), std::ios::binary);
        if (in && in.seekg(0, std::ios::end)) offset_ = in.tellg();
    }
    void Poll() {
        std::ifstream in(host::Files::DataPath(brixel::TalkingDataPlugin::FILE_NAME), std::ios::binary);
        if (!in) return;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        if (size < offset_) offset_ = 0;  // the file was replaced
        if (size == offset_) return;
        in.seekg(offset_);
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof()) break;  // a line still being written: read it whole next time
            std::printf("[analytics] %s\n", line.c_str());
            offset_ = in.tellg();
        }
        std::fflush(stdout);
    }

  private:
    std::streamoff offset_ = 0;
};

}  // namespace

int main() {
    // Lines the game's own switch hides still reach the console (on stderr, as the desktop's do).
    static host::Log::Capture echo([](host::LogLevel level, std::string_view text) {
        if (!host::Log::Enabled())
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    });
    try {
        brixel::CommandLine options;
        options.dataDir = "/data";
        brixel::ApplyPaths(options);
        // The window takes the page's canvas; its size follows the page (tools/web/shell.html).
        static host::Engine engine(host::EngineOptions{.headless = false, .width = 390, .height = 844});
        brixel::RegisterGameScenes(engine.scenes());
        brixel::RegisterScreens();
        engine.scenes().LoadScene(brixel::LAUNCH_SCENE);
        static AnalyticsEcho analytics;
        host::web::RunInBrowser(engine, [] { analytics.Poll(); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[error] brixel: %s\n", e.what());
        return 1;
    }
}
