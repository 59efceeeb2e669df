/*
 * Tells which scene is active, and logs the engine's scene notifications and one UI event as they
 * arrive; it changes no scene itself. Awake subscribes and keeps the ids of the three engine
 * handlers, which OnDestroy hands back to unsubscribe them.
 */
#include "flow/SceneMgr.h"

#include "host/Log.h"
#include "host/Scene.h"

namespace brixel {

// A missing engine and an engine with no active scene both give an empty name.
std::string SceneMgr::CurrentSceneName() {
    host::Engine* engine = host::Engine::CurrentOrNull();
    host::Scene* scene = engine ? engine->scenes().ActiveScene() : nullptr;
    return scene ? scene->name() : std::string();
}

void SceneMgr::Awake() {
    auto& scenes = host::Engine::Current().scenes();
    // Only followed for the log: scene changes are driven by the transitions.
    loaded_ =
        scenes.sceneLoaded.Add([](host::Scene& s) { host::Log::Info("SceneMgr: loaded {}", s.name()); });
    changed_ = scenes.activeSceneChanged.Add(
        [](host::Scene*, host::Scene& s) { host::Log::Info("SceneMgr: active scene {}", s.name()); });
    unloaded_ =
        scenes.sceneUnloaded.Add([](host::Scene& s) { host::Log::Info("SceneMgr: unloaded {}", s.name()); });
    EventManager::Instance().AddUIEventListener<&SceneMgr::OnLoadGameScene>(EventID::UI_OnLoad_GameScene,
                                                                            this);
}

void SceneMgr::OnDestroy() {
    // The engine is asked for again and may be null here; its three handlers are then skipped,
    // while the UI listener below is removed either way.
    if (host::Engine* engine = host::Engine::CurrentOrNull()) {
        engine->scenes().sceneLoaded.Remove(loaded_);
        engine->scenes().activeSceneChanged.Remove(changed_);
        engine->scenes().sceneUnloaded.Remove(unloaded_);
    }
    EventManager::Instance().RemoveUIEventListener<&SceneMgr::OnLoadGameScene>(EventID::UI_OnLoad_GameScene,
                                                                               this);
}

void SceneMgr::OnLoadGameScene(const EventManager::Event&) {
    host::Log::Info("SceneMgr: UI_OnLoad_GameScene");
}

}  // namespace brixel
