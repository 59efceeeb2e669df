/*
 * Runs a board under script control, one engine frame at a time. The constructors gather a level
 * and configuration, or leave that to the scene, and Boot starts the engine, registers the scene
 * builder and steps the first frame. After that Tap, PressBooster, Advance and Idle all move time
 * on through Frame with the fixed `dt`, and TakeSnapshot copies the board's state into plain
 * values that can be written as JSON. Failures to load come out as BoardLoadError.
 */
#include "board/BoardSession.h"

#include <nlohmann/json.hpp>

#include "board/GameScene.h"
#include "board/JsonFileLoader.h"
#include "board/TileEntity.h"
#include "host/Assets.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Files.h"
#include "host/Json.h"
#include "host/Prefs.h"
#include "host/Random.h"
#include "host/Resources.h"
#include "host/Time.h"

namespace Tessel {

namespace {

// Plain JSON is returned as it is, and anything else goes through the decryptor. Both an
// unreadable file and a failed decryption name the file in the error.
std::string FileText(const std::string& file) {
    auto text = host::Files::ReadText(file);
    if (!text) throw BoardLoadError(file + ": the file cannot be read");
    if (host::json::StartsLikeJson(*text)) return *text;  // its syntax error is reported as such
    try {
        return BoardDecryptor()(*text);
    } catch (const std::exception& e) {
        throw BoardLoadError(file + ": the text is neither JSON nor decryptable: " + e.what());
    }
}

// The level types must be registered before the text is parsed. Parser errors are turned into
// BoardLoadError so that callers have one type to catch; FileText stays outside the try because it
// already throws that type.
template <class T>
T LoadFile(const std::string& file) {
    RegisterLevelTypes();
    const std::string text = FileText(file);
    try {
        return host::json::FromText<T>(text, file);
    } catch (const std::exception& e) {
        throw BoardLoadError(e.what());
    }
}

const char* OutcomeName(LevelOutcome o) {
    switch (o) {
        case LevelOutcome::Won:
            return "won";
        case LevelOutcome::NoMoves:
            return "no_moves";
        case LevelOutcome::Lost:
            return "lost";
        default:
            return "playing";
    }
}

}  // namespace

Level LoadLevelFile(const std::string& file) {
    return LoadFile<Level>(file);
}
GameConfiguration LoadConfigurationFile(const std::string& file) {
    return LoadFile<GameConfiguration>(file);
}

// `cells`, `lives` and `blockers` get one entry per tile in the same order, so one index reads all
// three.
BoardSnapshot TakeSnapshot(const GameScene& scene) {
    BoardSnapshot s;
    s.time = host::Time::GameTime();
    s.width = scene.width();
    s.height = scene.height();
    for (size_t i = 0; i < scene.tileEntities.size(); ++i) {
        const TileEntity* t = scene.tileEntities[i];
        s.cells.push_back(t ? std::optional<std::string>(t->TypeName()) : std::nullopt);
        // The cast gives null for a missing tile as well as for a booster, and both are recorded
        // with 0 lives.
        auto* b = dynamic_cast<const Block*>(t);
        s.lives.push_back(b ? b->Life : 0);
        const Blocker* bl = i < scene.blockers.size() ? scene.blockers[i] : nullptr;
        s.blockers.push_back(bl ? std::optional<std::string>(bl->TypeName()) : std::nullopt);
    }
    s.score = scene.gameState.score;
    s.limit = scene.currentLimit;
    s.limitType = host::EnumName(scene.level.limitType);
    for (const auto& [k, v] : scene.gameState.collectedBlocks) s.collectedBlocks[host::EnumName(k)] = v;
    for (const auto& [k, v] : scene.gameState.collectedBlockers) s.collectedBlockers[host::EnumName(k)] = v;
    s.gameStarted = scene.gameStarted;
    s.gameFinished = scene.gameFinished;
    s.outcome = OutcomeName(scene.outcome);
    s.nextLevel = scene.host ? scene.host->NextLevel() : 1;
    s.boosterMode = scene.boosterMode;
    // Hidden buttons are left out, so a kind missing from `boosters` means its button is not
    // shown.
    for (const BuyBoosterButton& b : scene.boosterButtons) {
        if (!b.visible) continue;
        const IBoardHost* host = scene.host;
        // Without a host the stock is 0 and the booster counts as free.
        s.boosters[host::EnumName(b.boosterType)] = {host ? host->GetItemCnt(b.boosterType) : 0,
                                                     !host || !host->HasFinishUseItem(b.boosterType)};
    }
    return s;
}

// Uses ordered JSON so that the top-level keys keep the order written here. An empty cell becomes
// null, which keeps its place in the array.
std::string BoardSnapshot::ToJson() const {
    nlohmann::ordered_json j;
    j["time"] = time;
    j["width"] = width;
    j["height"] = height;
    auto names = [](const std::vector<std::optional<std::string>>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& c : v) a.push_back(c ? nlohmann::json(*c) : nlohmann::json(nullptr));
        return a;
    };
    j["cells"] = names(cells);
    j["lives"] = lives;
    j["blockers"] = names(blockers);
    j["score"] = score;
    j["limit"] = limit;
    j["limitType"] = limitType;
    j["collectedBlocks"] = collectedBlocks;
    j["collectedBlockers"] = collectedBlockers;
    j["gameStarted"] = gameStarted;
    j["gameFinished"] = gameFinished;
    j["outcome"] = outcome;
    j["nextLevel"] = nextLevel;
    j["boosterMode"] = boosterMode;
    // Starts as an object so that a board with no visible buttons gives {} and not null.
    nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
    for (const auto& [kind, b] : boosters) buttons[kind] = {{"stock", b.stock}, {"free", b.free}};
    j["boosters"] = buttons;
    return j.dump();
}

// Feeds a scripted press into the frame's input after the engine has cleared it and before the
// board reads it (behaviours update in creation order, and this one is made first).
class BoardSession::Pointer : public host::Behaviour {
  public:
    // Holds at most one waiting press. Update sends it as a press and a release in the same frame
    // and then clears it, so it is not repeated on the next frame.
    std::optional<host::Vec2> press;
    void Update() override {
        if (!press) return;
        auto& input = host::Engine::Current().input();
        input.PointerPressed(*press);
        input.PointerReleased(*press);
        press.reset();
    }
};

// If either file is named, both records are loaded here and the one not named comes from the
// assets. With levelNumber 12 and only a configuration file, the level is read from "Levels/12".
// If neither is named, the records stay empty and SetLevel is not called.
BoardSession::BoardSession(Options options) : options_(std::move(options)) {
    std::optional<std::pair<Level, GameConfiguration>> records;
    if (!options_.levelFile.empty() || !options_.configFile.empty()) {
        RegisterLevelTypes();
        // The asset loader below needs the roots, so they are set now; the call in Boot then finds
        // them in place and does nothing.
        UseAssetRoots();
        GameConfiguration config;
        if (!options_.configFile.empty()) {
            config = LoadConfigurationFile(options_.configFile);
        } else {
            try {
                config =
                    JsonFileLoader(BoardDecryptor()).LoadJsonFile<GameConfiguration>("game_configuration");
            } catch (const std::exception& e) {
                throw BoardLoadError(e.what());
            }
        }
        Level level;
        if (!options_.levelFile.empty()) {
            level = LoadLevelFile(options_.levelFile);
        } else {
            const std::string path = "Levels/" + std::to_string(options_.levelNumber);
            try {
                level = JsonFileLoader(BoardDecryptor()).LoadJsonFile<Level>(path);
            } catch (const std::exception& e) {
                throw BoardLoadError(e.what());
            }
        }
        records.emplace(std::move(level), std::move(config));
    }
    Boot(std::move(records));
}

BoardSession::BoardSession(Level level, GameConfiguration config, Options options)
    : options_(std::move(options)) {
    Boot(std::make_pair(std::move(level), std::move(config)));
}

BoardSession::~BoardSession() {
    // The engine goes first, while `host_`, which the scene points to, and the asset roots still
    // exist.
    engine_.reset();
    if (setRoots_ && !options_.keepServices) host::Assets::SetRoots({});
}

// Roots that are already set are left alone. `setRoots_` remembers whether this session set them,
// so the destructor clears only its own.
void BoardSession::UseAssetRoots() {
    if (!host::Assets::Roots().empty()) return;
    host::Assets::SetRoots({BRIXEL_BUILD_ASSET_DIR, BRIXEL_ASSET_DIR});
    setRoots_ = true;
}

void BoardSession::Boot(std::optional<std::pair<Level, GameConfiguration>> records) {
    UseAssetRoots();
    host_.allGuidesDone = options_.guidesDone;
    // Seeded before the engine and scene are made, so random draws during their set-up also follow
    // the seed.
    host::Random::Seed(options_.seed);
    host::EngineOptions engineOptions;
    engineOptions.audio = options_.audio;
    engineOptions.keepServices = options_.keepServices;
    engine_ = std::make_unique<host::Engine>(engineOptions);
    // The builder is kept by the engine and can outlast this call, so it shares ownership of the
    // records.
    auto recordsPtr =
        std::make_shared<std::optional<std::pair<Level, GameConfiguration>>>(std::move(records));
    engine_->scenes().Register("GameScene", [this, recordsPtr](host::Scene& s) {
        host::Object* feeder = s.CreateObject("ScriptedPointer");
        pointer_ = feeder->AddComponent<Pointer>();
        if (options_.buildScene) {
            scene_ = options_.buildScene(s, host_);
        } else {
            host::Object* cam = s.CreateObject("Main Camera");
            cam->tag = "MainCamera";
            cam->transform().localPosition = {0, 0, -10};
            auto* camera = cam->AddComponent<host::Camera>();
            host::Object* o = s.CreateObject("GameScene");
            scene_ = o->AddComponent<GameScene>();
            scene_->host = &host_;
            scene_->mainCamera = camera;
        }
        // These settings go on top of whichever scene was built, the default one or the one from
        // `buildScene`. Spacing and fall time are changed only when the options give them.
        scene_->levelNumber = options_.levelNumber;
        if (!options_.levelFile.empty()) scene_->levelPath = options_.levelFile;
        if (options_.spacing) scene_->horizontalSpacing = scene_->verticalSpacing = *options_.spacing;
        if (options_.fallSeconds) scene_->blockFallSpeed = *options_.fallSeconds;
        if (*recordsPtr) scene_->SetLevel(std::move((*recordsPtr)->first), std::move((*recordsPtr)->second));
    });
    engine_->scenes().LoadScene("GameScene");
    // One frame is run before the checks. A board that did not start or reported a load error then
    // fails in the constructor, not at the first tap.
    Frame();
    if (!scene_) throw BoardLoadError("the board scene did not start");
    if (!scene_->loadError.empty()) throw BoardLoadError(scene_->loadError);
}

void BoardSession::Frame() {
    engine_->Step(options_.dt);
}

void BoardSession::Advance(float seconds) {
    // The small margin absorbs rounding. Five steps of 0.02 may add up to slightly less than 0.1,
    // and without it a sixth frame would run.
    const double until = engine_->gameTime() + seconds - 1e-6;
    while (engine_->gameTime() < until) Frame();
}

bool BoardSession::TapAccepted() const {
    return scene_->InputGateOpen();
}

// Sends the press whether or not the board accepts input, so a script should ask TapAccepted or
// Idle first. It always uses up one frame.
void BoardSession::Tap(int col, int row) {
    const int idx = row * scene_->width() + col;
    host::Vec2 world{};
    // The column is checked by itself because the index can be valid while the column is not: with
    // width 9, column 9 of row 0 would be taken for column 0 of row 1.
    if (idx >= 0 && idx < int(scene_->tilePositions.size()) && col >= 0 && col < scene_->width())
        world = scene_->tilePositions[idx];
    else
        world = {1e4f, 1e4f};  // off the board
    // The pointer works in screen coordinates, so the tile's world position goes through the
    // scene's own camera.
    const host::Vec3 screen = scene_->mainCamera->WorldToScreenPoint({world.x, world.y, 0});
    pointer_->press = host::Vec2{screen.x, screen.y};
    Frame();
}

// Calls the button directly and not through the pointer. A missing or hidden button returns false
// and no frame is run.
bool BoardSession::PressBooster(BoosterType kind) {
    BuyBoosterButton* button = scene_->BoosterButton(kind);
    if (!button || !button->visible) return false;
    button->OnClick();
    Frame();
    return true;
}

// Tests before it steps, so a settled board returns at once, and a limit of 0 only asks. False
// means the time ran out first.
bool BoardSession::Idle(float maxSeconds) {
    const double until = engine_->gameTime() + maxSeconds;
    for (;;) {
        // Right after a match the gate is open for a moment before the fall starts; a script
        // waits for the board to have settled.
        if (TapAccepted() && scene_->PendingSettles() == 0) return true;
        // A win is not enough by itself: frames go on until the host's latest context is "win".
        // Lost or out of moves returns at once, even with falls pending.
        if (scene_->outcome == LevelOutcome::Won && !host_.contexts.empty() && host_.contexts.back() == "win")
            return true;
        if (scene_->outcome == LevelOutcome::Lost || scene_->outcome == LevelOutcome::NoMoves) return true;
        if (engine_->gameTime() >= until) return false;
        Frame();
    }
}

}  // namespace Tessel
