#pragma once
// The board scene in a headless engine, driven by script: build a level by number or file, tap a
// cell through the real input gate, advance game time, ask whether a tap would be accepted, and
// read the board's state. Used by the simulator and the tests.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/IBoardHost.h"
#include "board/Level.h"
#include "host/AudioBackend.h"

namespace host {
class Engine;
class Scene;
}  // namespace host

namespace Tessel {

class GameScene;

struct BoardSnapshot {
    double time = 0;
    int width = 0, height = 0;
    std::vector<std::optional<std::string>> cells;     // tile type names, row-major; null: empty
    std::vector<int> lives;                            // Life of each cell's block, 0 elsewhere
    std::vector<std::optional<std::string>> blockers;  // blocker type names
    int score = 0;
    int limit = 0;
    std::string limitType;
    std::map<std::string, int> collectedBlocks, collectedBlockers;
    bool gameStarted = false, gameFinished = false;
    std::string outcome;  // "playing", "won", "no_moves", "lost"
    int nextLevel = 1;
    bool boosterMode = false;
    // The in-game booster buttons the level offers, by kind name: the player's stock and
    // whether the free first use is still open.
    struct BoosterButtonState {
        int stock = 0;
        bool free = false;
    };
    std::map<std::string, BoosterButtonState> boosters;

    // One JSON object; `sounds` and `events` are added by whoever prints it.
    std::string ToJson() const;
};

BoardSnapshot TakeSnapshot(const GameScene& scene);

class BoardSession {
  public:
    struct Options {
        int levelNumber = 1;     // "Levels/<n>" through the resources
        std::string levelFile;   // a level file on disk instead of the number
        std::string configFile;  // a configuration file on disk instead of "game_configuration"
        uint64_t seed = 1;
        float dt = 1.0f / 60.0f;
        // Board settings (tests use exact geometry).
        std::optional<float> spacing;
        std::optional<float> fallSeconds;
        // Builds the scene's objects in place of the bare board (the game's own scene with its
        // screens) and returns the board; the session's recording host is handed in to listen.
        std::function<GameScene*(host::Scene&, RecordingBoardHost&)> buildScene;
        host::AudioMode audio = host::AudioMode::Device;
        bool guidesDone = false;  // play as someone who has seen every tutorial
        // The session's end leaves the game's services booted and the asset roots set, for the
        // next session of a run of plays (host::EngineOptions::keepServices).
        bool keepServices = false;
    };

    // Builds the scene as the game does. Throws BoardLoadError when the level or the
    // configuration cannot be loaded or built; the message names the file and the reason.
    explicit BoardSession(Options options);
    // The same with records in memory.
    BoardSession(Level level, GameConfiguration config, Options options);
    ~BoardSession();
    BoardSession(const BoardSession&) = delete;
    BoardSession& operator=(const BoardSession&) = delete;

    host::Engine& engine() { return *engine_; }
    GameScene& scene() { return *scene_; }
    const GameScene& scene() const { return *scene_; }
    RecordingBoardHost& host() { return host_; }

    // One frame of `dt`.
    void Frame();
    // Changes the frame time from the next frame on.
    void SetFrameTime(float dt) { options_.dt = dt; }
    // Frames until `seconds` of game time have passed.
    void Advance(float seconds);
    // Would a tap on the board be accepted in the next frame?
    bool TapAccepted() const;
    // Presses the pointer on the centre of a cell in the next frame and runs that frame.
    void Tap(int col, int row);
    // Presses the in-game booster button of a kind and runs a frame; false when the level
    // offers no such button.
    bool PressBooster(BoosterType kind);
    // Frames until a tap would be accepted with the board settled, or the level has ended;
    // at most `maxSeconds`. Returns true when it stopped for one of those reasons.
    bool Idle(float maxSeconds = 300);
    BoardSnapshot Snapshot() const { return TakeSnapshot(*scene_); }

  private:
    void UseAssetRoots();
    void Boot(std::optional<std::pair<Level, GameConfiguration>> records);

    Options options_;
    RecordingBoardHost host_;
    std::unique_ptr<host::Engine> engine_;
    GameScene* scene_ = nullptr;
    class Pointer;
    Pointer* pointer_ = nullptr;
    bool setRoots_ = false;  // the asset roots were ours to set, and are cleared again at the end
};

// Loads a level or configuration file from disk with the game's rules (plain or encrypted).
Level LoadLevelFile(const std::string& file);
GameConfiguration LoadConfigurationFile(const std::string& file);

}  // namespace Tessel
