#pragma once
// The game in a running engine: the scenes (the launcher, the level map "LevelScene" and the board
// "GameScene") and, for runs that skip the launcher (the simulator, tests, `brixel --level N`), the
// services the launcher would have brought up.
#include <functional>

namespace host {
class Scene;
class SceneManager;
}  // namespace host

namespace Tessel {
class GameScene;
class RecordingBoardHost;
}  // namespace Tessel

namespace brixel {

// Once per run, after the engine is made, in place of the launcher's start-up: the player record,
// texts, the interface root, the context stack, the puzzle manager with lives and coins, the flow
// controller and the screens' templates.
void BootGameServices();

// The screens' templates (the game screen, the end screens, the map's and the flow's screens).
void RegisterScreens();

// Registers the launcher, the map and the board scenes.
void RegisterGameScenes(host::SceneManager& scenes);
// Registers "GameScene" alone.
void RegisterGameScene(host::SceneManager& scenes);

// Builds the board scene's objects into `scene` (the registered builder does this) for the puzzle
// manager's selected level; returns the board, which starts on the next frame.
Tessel::GameScene* BuildGameScene(host::Scene& scene);

// Builds the game's own board scene for a board session (the simulator, the screen tests): boots
// the services on its first build and lets the session's recording host listen in.
std::function<Tessel::GameScene*(host::Scene&, Tessel::RecordingBoardHost&)> GameSceneBuilder();

// Selects a level and loads "GameScene" for it on the next frame; false (nothing loads) when
// there is no such level file.
bool LoadLevel(int level);

}  // namespace brixel
