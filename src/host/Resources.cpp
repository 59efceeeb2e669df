/*
 * Finds resource files by path and builds objects from registered factories. The loaders share one
 * route: LoadText and the asynchronous forms all end in LoadBytes, which resolves the path, reads
 * the file and logs a failure. The asynchronous calls start a task on the current engine that
 * waits one frame, does the synchronous work and hands the result to the callback. Factories and
 * cache release hooks sit in one process-wide registry.
 */
#include "host/Resources.h"

#include <map>

#include "host/Assets.h"
#include "host/Engine.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Services.h"

namespace host {
namespace {

struct Registry {
    std::map<std::string, Resources::TemplateFactory, std::less<>> templates;
    std::vector<std::function<void()>> releases;
};

Registry& Reg() {
    static Registry* reg = [] {
        auto* r = new Registry();
        // Templates belong to one run of the game; the release hooks belong to the caches,
        // which live for the process.
        Services::OnReset([r] { r->templates.clear(); });
        return r;
    }();
    return *reg;
}

std::optional<Resources::Bytes> ReadFile(const std::string& file) {
    return Files::ReadBytes(file);  // in blocks, not a character at a time
}

// The path is taken by value because the coroutine outlives the call: a reference to the caller's
// string could dangle after the wait.
Task LoadLater(std::string path, std::function<void(std::optional<Resources::Bytes>)> done) {
    co_await WaitFrames(1);
    done(Resources::LoadBytes(path));
}

// A Ref to a destroyed parent reads as null, just like no parent at all. `hadParent` tells the two
// apart, so an object meant for a lost parent is not created without one.
Task InstantiateLater(std::string path, Ref<Object> parent, bool hadParent,
                      std::function<void(Object*)> done) {
    co_await WaitFrames(1);
    // A parent destroyed while we waited leaves nothing to attach to.
    if (hadParent && (!parent || parent->destroyPending())) {
        Log::Warn("InstantiateAsync: parent of {} is gone", path);
        done(nullptr);
        co_return;
    }
    done(Resources::Instantiate(path, parent.Get()));
}

}  // namespace

namespace {
// Text resources keep their natural extension on disk; compiled ones have none.
std::optional<std::string> ResolveResource(std::string_view path) {
    return Assets::Resolve(path, {"", ".json", ".txt", ".xml", ".bytes", ".plist"});
}
}  // namespace

bool Resources::Exists(std::string_view path) {
    return ResolveResource(path).has_value();
}

std::optional<Resources::Bytes> Resources::LoadBytes(std::string_view path) {
    auto file = ResolveResource(path);
    if (!file) {
        Log::Warn("resource not found: {}", path);
        return std::nullopt;
    }
    auto bytes = ReadFile(*file);
    if (!bytes) Log::Warn("resource could not be read: {}", *file);
    return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    // The bytes are copied unchanged, with no decoding or line-ending conversion.
    return std::string(bytes->begin(), bytes->end());
}

void Resources::RegisterTemplate(std::string path, TemplateFactory factory) {
    // Registering a path again replaces its factory.
    Reg().templates[std::move(path)] = std::move(factory);
}

bool Resources::HasTemplate(std::string_view path) {
    return Reg().templates.find(path) != Reg().templates.end();
}

Object* Resources::Instantiate(std::string_view path, Object* parent) {
    auto it = Reg().templates.find(path);
    if (it == Reg().templates.end()) {
        Log::Warn("template not found: {}", path);
        return nullptr;
    }
    // The result is whatever the factory returns; nothing is checked or attached here.
    return it->second(parent);
}

void Resources::LoadBytesAsync(std::string path, std::function<void(std::optional<Bytes>)> done) {
    Engine::Current().tasks().Start(LoadLater(std::move(path), std::move(done)));
}

void Resources::LoadTextAsync(std::string path, std::function<void(std::optional<std::string>)> done) {
    // The callback runs on failure too, with an absent value.
    LoadBytesAsync(std::move(path), [done = std::move(done)](std::optional<Bytes> b) {
        done(b ? std::optional<std::string>(std::string(b->begin(), b->end())) : std::nullopt);
    });
}

void Resources::InstantiateAsync(std::string path, Object* parent, std::function<void(Object*)> done) {
    // The Ref is made now, so the parent must still be alive at the call; it may die during the
    // wait.
    Engine::Current().tasks().Start(
        InstantiateLater(std::move(path), Ref<Object>(parent), parent != nullptr, std::move(done)));
}

void Resources::OnUnloadUnused(std::function<void()> release) {
    Reg().releases.push_back(std::move(release));
}

void Resources::UnloadUnusedAssets() {
    // A hook must not register another one: growing the vector would invalidate this loop.
    for (auto& r : Reg().releases) r();
}

}  // namespace host
