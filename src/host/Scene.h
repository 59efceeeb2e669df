#pragma once
// Scenes are registered by name with a builder that creates their objects. Changing scene is
// requested during a frame and applied between frames; leaving a scene destroys its objects,
// which ends their tasks.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/Event.h"
#include "host/Object.h"

namespace host {

class Scene : public Trackable {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene() override;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    Object* CreateObject(std::string name);
    std::vector<Object*> GetRootObjects() const;

  private:
    friend class Object;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;
    friend void DontDestroyOnLoad(Object*);
    void DestroyAll();

    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<Object>> roots_;
};

// A scene load in progress. Progress stops at 0.9 until activation is allowed.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::function<void()> completed;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;
    SceneManager();
    ~SceneManager();

    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const { return builders_.contains(name); }

    Scene* ActiveScene() const { return active_.get(); }
    Scene& PersistentScene() { return *persistent_; }

    // Applied at the start of the next frame.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    Event<Scene&> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    Event<Scene*, Scene&> activeSceneChanged;

    // Engine side: advance pending loads; returns true when a scene was switched.
    bool Advance();
    // A pending load moves on at the next frame (its progress climbs, or it activates).
    bool AdvancesNextFrame() const;
    // Engine side: visits the active scene's roots, then the persistent scene's.
    template <class F>
    void ForEachRoot(F&& f) const {
        if (active_)
            for (auto& r : active_->roots_) f(*r);
        for (auto& r : persistent_->roots_) f(*r);
    }
    void UnloadAll();

  private:
    void Activate(const std::string& name);

    std::map<std::string, Builder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<Pending> pending_;
};

}  // namespace host
