#pragma once
// The scene utility: says which scene is active and follows the scene notifications.
#include <string>

#include "host/Object.h"
#include "services/Singleton.h"
#include "ui/EventManager.h"

namespace brixel {

class SceneMgr : public host::Behaviour {
  public:
    // The one of the run (a persistent component); null once the application quits.
    static SceneMgr* Instance() { return PersistentSingleton<SceneMgr>::Instance(); }

    // The active scene's name; empty before the first scene.
    static std::string CurrentSceneName();

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnLoadGameScene(const EventManager::Event& e);
    int loaded_ = 0, changed_ = 0, unloaded_ = 0;
};

}  // namespace brixel
