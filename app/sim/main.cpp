// Headless runner.
//   brixel-sim --level FILE|N [--config FILE] [--seed N] [--data-dir DIR] [--script FILE|-]
//              [--dt SECONDS] [--screenshot FILE.png]
// builds the board scene for a level as the game does and plays a script on it (SimScript.h),
// printing state lines as JSON. Exit status 0 after the script, 2 for a bad option or script line,
// 3 when the level or the configuration cannot be loaded.
//   brixel-sim --map [--data-dir DIR] [--map-progress N] [--map-press N] [--frames N]
//              [--screenshot map.png]
// enters the level map as a returning player does (a fresh one unless --data-dir or
// --map-progress N: next level N, with 3, 2 and 1 stars in turn on the levels before it), steps N
// frames (default 60), presses level button N if asked and steps as many again, and draws it.
//   brixel-sim --launch [--data-dir DIR] [--map-progress N] [--frames N] [--screenshot FILE.png]
// runs the game from its launcher instead, as `brixel` does, for N frames.
//   brixel-sim [--frames N] [--screenshot out.png]
// without --level steps the engine's showcase scene and draws it.
//   brixel-sim --level FILE|N --autoplay random|greedy|planner [--runs K] [--seed S] [--jobs J]
//              [--report FILE.json] [--continues 0..2]
// lets the bot play the level K times (seeds S, S + 1, ...) and prints one table of the plays.
// With --profile [--size W H] (level, map and launcher runs) every frame is drawn with the software
// renderer at W x H (default 540 x 960) and one JSON line of frame timings follows the run.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/BoardSession.h"
#include "board/GameScene.h"
#include "board/TileEntity.h"
#include "boosters/GuideSystem.h"
#include "core/SceneNames.h"
#include "flow/Autoplay.h"
#include "flow/CommandLine.h"
#include "flow/GameSceneSetup.h"
#include "flow/LevelScene.h"
#include "flow/SimScript.h"
#include "host/Audio.h"
#include "host/Device.h"
#include "host/Engine.h"
#include "host/EnumTable.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Random.h"
#include "player/GameData.h"
#include "screens/EndScreens.h"
#include "screens/GameBoardHost.h"
#include "screens/GuidePopup.h"
#include "services/TalkingDataPlugin.h"
#include "showcase/Showcase.h"
#include "sim/FrameProfile.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace {

constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_LOAD_FAILED = 3;

bool SaveShot(host::Engine& engine, const std::string& file) {
    if (!engine.SaveScreenshot(file)) {
        std::fprintf(stderr, "brixel-sim: screenshot %s could not be saved\n", file.c_str());
        return false;
    }
    std::printf("brixel-sim: saved %s\n", file.c_str());
    return true;
}

int RunShowcase(const brixel::CommandLine& options) {
    try {
        brixel::ApplyPaths(options);
        // No sound device for a headless run: the players still play, silently.
        host::Engine engine(host::EngineOptions{.audio = host::AudioMode::Silent});
        brixel::RegisterShowcase(engine.scenes());
        engine.scenes().LoadScene("Showcase");
        for (int i = 0; i < options.frames; ++i) engine.Step(1.0f / 60.0f);
        std::printf("brixel-sim: %d frames, %.3f s of game time\n", options.frames, engine.gameTime());
        if (options.screenshot && !SaveShot(engine, *options.screenshot)) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brixel-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}

// The script's view of the board session, with the sounds and analytics events since the last
// state line.
class SessionTarget : public brixel::sim::Target {
  public:
    // `analyticsFrom`: where this run's events start in the analytics record.
    SessionTarget(Tessel::BoardSession& session, uintmax_t analyticsFrom)
        : session_(session), analyticsRead_(analyticsFrom) {}

    static uintmax_t AnalyticsSize() {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(AnalyticsFile(), ec);
        return ec ? 0 : size;
    }

    bool Tap(int col, int row) override {
        const auto& scene = session_.scene();
        if (col < 0 || row < 0 || col >= scene.width() || row >= scene.height()) return false;
        session_.Tap(col, row);
        return true;
    }
    std::string OpenPopup() override {
        const auto& open = session_.host().openPopups;
        return open.empty() ? std::string() : open.back();
    }
    bool PressBooster(const std::string& kind) override {
        const auto type = host::ParseEnum<Tessel::BoosterType>(kind);
        return type && session_.PressBooster(*type);
    }
    void Advance(double seconds) override { session_.Advance(float(seconds)); }
    bool TapWouldBeAccepted() override {
        return session_.TapAccepted() && session_.scene().PendingSettles() == 0;
    }
    bool LevelEnded() override {
        const auto& s = session_.scene();
        const auto& contexts = session_.host().contexts;
        return (s.outcome == Tessel::LevelOutcome::Won && !contexts.empty() && contexts.back() == "win") ||
               s.outcome == Tessel::LevelOutcome::Lost || s.outcome == Tessel::LevelOutcome::NoMoves;
    }
    bool Continue() override {
        if (auto* guide = dynamic_cast<brixel::GuidePopup*>(session_.scene().guideSystem->guidePopup.Get());
            guide && guide->ContinueShown()) {
            guide->OnContinueClick();
            session_.Frame();
            return true;
        }
        auto* popup = NoMovesPopup();
        if (!popup) return false;
        popup->OnPlay();
        session_.Frame();
        return true;
    }
    bool GiveUp() override {
        auto* popup = NoMovesPopup();
        if (!popup) return false;
        popup->OnExit();
        session_.Frame();
        return true;
    }
    std::string StateLine() override {
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(session_.Snapshot().ToJson());
        nlohmann::json sounds = nlohmann::json::array();
        if (auto* rec = host::Audio::Recording()) {
            for (const auto& e : rec->Plays())
                sounds.push_back(std::filesystem::path(e.clip).stem().string());
            rec->Clear();
        }
        j["sounds"] = sounds;
        j["events"] = NewEvents();
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    bool Screenshot(const std::string& file) override { return session_.engine().SaveScreenshot(file); }

  private:
    static std::filesystem::path AnalyticsFile() {
        return host::Files::DataPath(brixel::TalkingDataPlugin::FILE_NAME);
    }

    nlohmann::json NewEvents() {
        nlohmann::json events = nlohmann::json::array();
        std::ifstream in(AnalyticsFile(), std::ios::binary);
        if (!in) return events;
        // The record rotates at its cap; a shorter file is a fresh one.
        std::error_code ec;
        if (std::filesystem::file_size(AnalyticsFile(), ec) < analyticsRead_) analyticsRead_ = 0;
        in.seekg(std::streamoff(analyticsRead_));
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof()) break;  // a line still being written
            analyticsRead_ += line.size() + 1;
            auto tree = nlohmann::json::parse(line, nullptr, false);
            if (!tree.is_object() || tree.value("kind", "") != "event") continue;
            nlohmann::json params = tree.contains("params") && tree["params"].is_object()
                                        ? tree["params"]
                                        : nlohmann::json::object();
            events.push_back({{"name", tree.value("id", "")}, {"params", params}});
        }
        return events;
    }

    // The out-of-moves dialog's popup once it is up; frames run while it loads.
    brixel::NoMovesOrTimePopup* NoMovesPopup() {
        if (session_.scene().outcome != Tessel::LevelOutcome::NoMoves) return nullptr;
        for (int i = 0; i < 30; ++i) {
            if (host::Object* o = brixel::UIManager::Instance().FindBuiltUI(brixel::UIType::NoMovesView))
                if (auto* view = o->GetComponent<brixel::BaseView>(); view && view->_popup)
                    if (auto* popup = dynamic_cast<brixel::NoMovesOrTimePopup*>(view->_popup.Get());
                        popup && !popup->isClosing() && popup->gameScene)
                        return popup;
            session_.Frame();
        }
        return nullptr;
    }

    Tessel::BoardSession& session_;
    uintmax_t analyticsRead_ = 0;
};

// A fresh player in a temporary folder unless a data folder is given; removed at the end.
struct TempDataDir {
    std::optional<std::filesystem::path> dir;
    ~TempDataDir() {
        std::error_code ec;
        if (dir) std::filesystem::remove_all(*dir, ec);
    }
    bool Make(brixel::CommandLine& options) {
        if (options.dataDir) return true;
        std::string pattern = (std::filesystem::temp_directory_path() / "brixel-sim-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return false;
        dir = pattern;
        options.dataDir = pattern;
        return true;
    }
};

int RunMap(brixel::CommandLine options) {
    TempDataDir temp;
    if (!temp.Make(options)) {
        std::fprintf(stderr, "brixel-sim: no temporary data folder\n");
        return 1;
    }
    try {
        brixel::ApplyPaths(options);
        host::Engine engine(host::EngineOptions{.audio = host::AudioMode::Silent});
        // The same seed, the same pictures (the loading screen's tip, a level's first board).
        if (options.seed) host::Random::Seed(*options.seed);
        brixel::RegisterGameScenes(engine.scenes());
        if (options.launch) {
            brixel::RegisterScreens();
            // The launcher's own start-up reads this player.
            if (options.mapProgress) host::Prefs::SetInt("next_level", *options.mapProgress);
        } else {
            brixel::BootGameServices();
        }
        if (options.mapProgress && !options.launch) {
            const int next = *options.mapProgress;
            brixel::GameData::SetNextLevel(next);
            for (int level = 1; level < next; ++level)
                brixel::GameData::SetStarCount(level, 3 - (level - 1) % 3);
        }
        engine.scenes().LoadScene(options.launch ? brixel::LAUNCH_SCENE : brixel::LEVEL_SCENE);
        std::unique_ptr<brixel::sim::FrameProfile> profile;
        if (options.profile)
            profile = std::make_unique<brixel::sim::FrameProfile>(engine, options.width, options.height);
        const float dt = options.dt ? float(*options.dt) : 1.0f / 60.0f;
        for (int i = 0; i < options.frames; ++i) engine.Step(dt);
        if (options.mapPress) {
            brixel::LevelScene* map = brixel::LevelScene::Current();
            brixel::LevelButton* button = map ? map->ButtonOf(*options.mapPress) : nullptr;
            if (!button) {
                std::fprintf(stderr, "brixel-sim: the map has no level button %d\n", *options.mapPress);
                return EXIT_BAD_INPUT;
            }
            map->Locate2Level(*options.mapPress, false, false);
            button->OnButtonPressed();
            for (int i = 0; i < options.frames; ++i) engine.Step(dt);
        }
        if (profile) std::printf("%s\n", profile->Json().c_str());
        if (options.screenshot && !SaveShot(engine, *options.screenshot)) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brixel-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}

// Scripts are short; a bigger input is not one.
constexpr uintmax_t MAX_SCRIPT_BYTES = 16u << 20;

std::optional<std::string> ReadScript(const std::string& source) {
    if (source == "-") {
        std::string text;
        char chunk[4096];
        while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
            text.append(chunk, size_t(std::cin.gcount()));
            if (text.size() > MAX_SCRIPT_BYTES) return std::nullopt;
        }
        return text;
    }
    // A folder opens as a stream on some systems and then fails mid-read; it is no script.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) return std::nullopt;
    return host::Files::ReadText(source, MAX_SCRIPT_BYTES);
}

int RunLevel(brixel::CommandLine options) {
    std::string script;
    if (options.script) {
        auto text = ReadScript(*options.script);
        if (!text) {
            std::fprintf(stderr, "brixel-sim: the script %s cannot be read\n", options.script->c_str());
            return EXIT_BAD_INPUT;
        }
        script = std::move(*text);
    }
    const auto parsed = brixel::sim::ParseScript(script);
    if (parsed.error) {
        std::fprintf(stderr, "brixel-sim: %s\n", parsed.error->c_str());
        return EXIT_BAD_INPUT;
    }

    // A fresh player in a temporary folder unless a data folder is given.
    std::optional<std::filesystem::path> tempDir;
    if (!options.dataDir) {
        std::string pattern = (std::filesystem::temp_directory_path() / "brixel-sim-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "brixel-sim: no temporary data folder\n");
            return 1;
        }
        tempDir = pattern;
        options.dataDir = pattern;
    }
    struct Cleanup {
        std::optional<std::filesystem::path> dir;
        ~Cleanup() {
            std::error_code ec;
            if (dir) std::filesystem::remove_all(*dir, ec);
        }
    } cleanup{tempDir};
    brixel::ApplyPaths(options);

    Tessel::BoardSession::Options so;
    const std::string& level = *options.level;
    int number = 0;
    auto [p, ec] = std::from_chars(level.data(), level.data() + level.size(), number);
    if (ec == std::errc() && p == level.data() + level.size() && number >= 1)
        so.levelNumber = number;
    else
        so.levelFile = level;
    if (options.config) so.configFile = *options.config;
    if (options.seed) so.seed = *options.seed;
    if (options.dt) so.dt = float(*options.dt);
    so.audio = host::AudioMode::Recording;
    so.buildScene = brixel::GameSceneBuilder();

    const uintmax_t analyticsFrom = SessionTarget::AnalyticsSize();
    // The session is declared first so that it goes last: the profile, made before the level
    // loads (its renderer is there when the level asks for its pictures, as the window's is),
    // lets go of the session's engine as it ends.
    std::unique_ptr<Tessel::BoardSession> session;
    std::unique_ptr<brixel::sim::FrameProfile> profile;
    if (options.profile) profile = std::make_unique<brixel::sim::FrameProfile>(options.width, options.height);
    try {
        session = std::make_unique<Tessel::BoardSession>(std::move(so));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brixel-sim: %s\n", e.what());
        return EXIT_LOAD_FAILED;
    }
    if (profile) profile->Attach(session->engine());
    SessionTarget target(*session, analyticsFrom);
    const auto failure = brixel::sim::RunScript(parsed.lines, target, [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
    if (failure) {
        std::fprintf(stderr, "brixel-sim: %s\n", failure->c_str());
        return EXIT_BAD_INPUT;
    }
    if (profile) std::printf("%s\n", profile->Json().c_str());
    if (options.screenshot && !target.Screenshot(*options.screenshot)) {
        std::fprintf(stderr, "brixel-sim: screenshot %s could not be saved\n", options.screenshot->c_str());
        return 1;
    }
    return 0;
}

int RunAutoplay(brixel::CommandLine options) {
    TempDataDir temp;
    if (!temp.Make(options)) {
        std::fprintf(stderr, "brixel-sim: no temporary data folder\n");
        return 1;
    }
    brixel::ApplyPaths(options);
    brixel::bot::PlayOptions po;
    po.policy = *brixel::bot::ParsePolicy(*options.autoplay);
    const std::string& level = *options.level;
    int number = 0;
    auto [p, ec] = std::from_chars(level.data(), level.data() + level.size(), number);
    if (ec == std::errc() && p == level.data() + level.size() && number >= 1)
        po.levelNumber = number;
    else
        po.levelFile = level;
    if (options.config) po.configFile = *options.config;
    if (options.seed) po.seed = *options.seed;
    if (options.dt) po.dt = float(*options.dt);  // the bot's own default is steps of 0.1 s
    po.continues = options.continues;
    std::vector<brixel::bot::PlayResult> results;
    try {
        results = brixel::bot::PlayMany(po, options.runs, options.jobs);
    } catch (const Tessel::BoardLoadError& e) {
        std::fprintf(stderr, "brixel-sim: %s\n", e.what());
        return EXIT_LOAD_FAILED;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brixel-sim: %s\n", e.what());
        return 1;
    }
    const auto summary = brixel::bot::Summarise(results);
    std::fputs(brixel::bot::SummaryTable(summary, level, po.policy).c_str(), stdout);
    if (options.report) {
        std::ofstream out(*options.report, std::ios::binary);
        out << brixel::bot::ReportJson(summary, results, level, po.policy) << "\n";
        if (!out) {
            std::fprintf(stderr, "brixel-sim: the report %s could not be written\n", options.report->c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = brixel::CommandLine::Parse(argc, argv);
    for (const auto& e : options.errors) std::fprintf(stderr, "brixel-sim: %s\n", e.c_str());
    if (!options.errors.empty()) return EXIT_BAD_INPUT;
    // Quiet unless something goes wrong: the state lines are the output.
    host::Log::SetEnabled(false);
    // The same texts on every machine, as the pictures in the docs show them.
    host::Device::SetSystemLocale("zh_CN");
    if (options.map || options.launch) return RunMap(options);
    if (!options.level) return RunShowcase(options);
    if (options.autoplay) return RunAutoplay(options);
    return RunLevel(options);
}
