#pragma once
// The puzzle manager: one object "BrixelManager" kept for the whole run, carrying the lives and
// coins systems. It reads the game configuration, grants the starting stock, keeps the item icons
// and knows which level the board loads next. A second copy (a scene that brings its own) gives
// way to the first when it wakes.
#include "board/Level.h"
#include "host/Object.h"
#include "player/ItemIcons.h"
#include "player/LivesSystem.h"

namespace Tessel {

class GameScene;

// The lives' numbers from the game configuration.
brixel::LivesSettings LivesSettingsOf(const GameConfiguration& config);

class BrixelManager : public host::Behaviour {
  public:
    static constexpr const char* OBJECT_NAME = "BrixelManager";

    // The registered manager, or null before start-up made one (or after it was destroyed).
    static BrixelManager* Instance();
    // A persistent "BrixelManager" object with its lives, coins and this component.
    static BrixelManager* Create();

    GameConfiguration gameConfig;
    bool hasGameConfig = false;  // "game_configuration" was read
    host::Ref<brixel::LivesSystem> livesSystem;
    host::Ref<brixel::CoinsSystem> coinsSystem;
    int lastSelectedLevel = 1;       // the level the board scene loads
    bool unlockedNextLevel = false;  // the last won level unlocked the next one
    brixel::ItemIcons cacheItemDic;

    // What the map needs to know about the board being left: its level and whether winning it
    // unlocked the next one.
    void TakeBoardResult(const GameScene& board);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Tessel
