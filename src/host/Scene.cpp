/*
 * Owns the objects of each scene and switches between scenes. Load requests only join a queue;
 * Advance takes at most one from its front, and Activate tears down the old scene, builds the new
 * one and raises the events. A second, persistent scene is left alone by a switch and emptied only
 * by UnloadAll or the manager's end.
 */
#include "host/Scene.h"

#include "host/Engine.h"
#include "host/Log.h"

namespace host {

Scene::~Scene() {
    DestroyAll();
}

Object* Scene::CreateObject(std::string name) {
    auto o = std::make_unique<Object>(std::move(name));
    // The scene keeps ownership; callers get a borrowed pointer.
    Object* raw = o.get();
    raw->scene_ = this;
    roots_.push_back(std::move(o));
    return raw;
}

std::vector<Object*> Scene::GetRootObjects() const {
    std::vector<Object*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::DestroyAll() {
    // Callbacks may create objects; keep going until the scene is empty.
    for (int rounds = 0; !roots_.empty() && rounds < 8; ++rounds) {
        // The list is moved out first, so objects created by callbacks land in the emptied roots_
        // and not in the vector being walked. Each tree is notified before any root of the round
        // is freed.
        auto roots = std::move(roots_);
        roots_.clear();
        for (auto& r : roots) r->NotifyDestroyedTree();
        roots.clear();
    }
    // After eight rounds, objects that callbacks keep creating are freed without notification.
    roots_.clear();
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

void SceneManager::LoadScene(const std::string& name) {
    auto op = LoadSceneAsync(name);
    op->progress = 0.9f;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!builders_.contains(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been registered", name);
        op->isDone = true;
        return op;
    }
    pending_.push_back({name, op});
    return op;
}

bool SceneManager::Advance() {
    if (pending_.empty()) return false;
    // Loads are applied in the order they were asked for, one per frame.
    Pending& p = pending_.front();
    // A scene is built when it activates; before that there is nothing to load, so its load
    // stands ready (0.9) from its first frame rather than climbing frame by frame.
    if (p.op->progress < 0.9f) p.op->progress = 0.9f;
    // A load held back here also holds up those queued behind it.
    if (!p.op->allowSceneActivation) return false;
    Pending done = std::move(p);
    // Removed before activation, because builders and listeners may queue further loads, which
    // could move the vector's elements.
    pending_.erase(pending_.begin());
    Activate(done.name);
    done.op->progress = 1.0f;
    done.op->isDone = true;
    if (done.op->completed) done.op->completed();
    return true;
}

bool SceneManager::AdvancesNextFrame() const {
    if (pending_.empty()) return false;
    const AsyncOperation& op = *pending_.front().op;
    return op.progress < 0.9f || op.allowSceneActivation;
}

void SceneManager::Activate(const std::string& name) {
    Object::StructureChanged();
    // ActiveScene is null while the old scene is torn down. `old` lives until the end of this
    // function, so activeSceneChanged can still receive it; it is null for the first scene.
    std::unique_ptr<Scene> old = std::move(active_);
    if (old) {
        old->DestroyAll();
        old->loaded_ = false;
        sceneUnloaded(*old);
    }
    active_ = std::make_unique<Scene>(name);
    active_->loaded_ = true;
    if (auto* e = Engine::CurrentOrNull()) e->ReleaseDestroyed();
    // The builder runs before the events, so listeners find the scene's objects in place.
    builders_.at(name)(*active_);
    activeSceneChanged(old.get(), *active_);
    sceneLoaded(*active_);
}

void SceneManager::UnloadAll() {
    Object::StructureChanged();
    // Queued loads are dropped without being marked done.
    pending_.clear();
    if (active_) {
        active_->DestroyAll();
        active_->loaded_ = false;
        active_.reset();
    }
    persistent_->DestroyAll();
}

}  // namespace host
