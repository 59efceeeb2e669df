#pragma once
// The game in a running engine until the start-up sequence and the level map take over: the
// services the board scene needs (player record, texts, the interface root, the context stack,
// lives and coins), the board scene "GameScene" with its game screen, and the level it loads.
#include <functional>

namespace host {
class Scene;
class SceneManager;
}  // namespace host

namespace Tessel {
class GameScene;
}

namespace brixel {

// The level the next "GameScene" loads, as the level map will pick it.
struct LevelSelection {
    static int lastSelectedLevel;
};

// Once per run, after the engine is made and before the first scene.
void BootGameServices();

// Registers "GameScene". `setUp` (optional) runs on every build, after the board is made and
// before it starts; the simulator uses it.
void RegisterGameScene(host::SceneManager& scenes);

// Builds the board scene's objects into `scene` (the registered builder does this); returns the
// board, which starts on the next frame.
Tessel::GameScene* BuildGameScene(host::Scene& scene);

// Selects a level and loads "GameScene" for it on the next frame.
void LoadLevel(int level);

}  // namespace brixel
