#pragma once
// The game's three scenes.
namespace brixel {

inline constexpr const char* LAUNCH_SCENE = "LaunchScene";
inline constexpr const char* LEVEL_SCENE = "LevelScene";
inline constexpr const char* GAME_SCENE = "GameScene";

}  // namespace brixel
