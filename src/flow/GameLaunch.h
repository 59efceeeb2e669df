#pragma once
// The launcher scene's start-up: one task that brings the game's services up in a fixed order
// while the launch screen counts, then opens the level map, or the first level for a new player.
#include "host/Object.h"
#include "host/Task.h"

namespace host {
class SceneManager;
}

namespace brixel {

class SceneTransition;

class GameLaunch : public host::Behaviour {
  public:
    static constexpr float HOME_WAIT = 1.5f;
    static constexpr const char* LOAD_FINISH_EVENT = "APP_LOAD_FINISH";

    host::Ref<SceneTransition> transition;  // the launcher's way to the board
    bool completed = false;                 // set by the configuration's completion
    double startTime = 0;                   // real seconds since the application started

    void Start() override;
    void EnterHome();

  private:
    host::Task Launch();
};

// Registers the launcher scene (LAUNCH_SCENE).
void RegisterLaunchScene(host::SceneManager& scenes);

}  // namespace brixel
