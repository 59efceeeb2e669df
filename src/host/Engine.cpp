#include "host/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "host/Log.h"
#include "host/SdlRenderer.h"
#include "host/Services.h"
#include "host/Time.h"
#include "host/Window.h"
#include "host/ui/EventSystem.h"

namespace host {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (g_current) throw std::logic_error("only one host::Engine may exist at a time");
    g_current = this;
    if (!options_.headless) window_ = Window::Open(options_);
}

Engine::~Engine() {
    // Objects go first, while the services their OnDestroy may call still exist.
    scenes_.UnloadAll();
    behaviours_.clear();
    tasks_.StopEverything();
    offscreen_.reset();
    window_.reset();
    if (!options_.keepServices) Services::ResetAll();
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no host::Engine exists");
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

SdlRenderer& Engine::renderer() {
    if (window_) return window_->renderer();
    if (!offscreen_) offscreen_ = SdlRenderer::Offscreen(options_.width, options_.height);
    return *offscreen_;
}

bool Engine::RenderFrameTo(SDL_Surface* target) {
    if (!target) return false;
    try {
        SdlRenderer::ForSurface(target)->RenderFrame();
    } catch (const std::exception& ex) {
        Log::Error("RenderFrameTo failed: {}", ex.what());
        return false;
    }
    return true;
}

bool Engine::SaveScreenshot(const std::string& path) {
    SdlRenderer& r = renderer();
    r.RenderFrame();
    return r.SaveFrame(path);
}

void Engine::RegisterBehaviour(Behaviour* b) {
    behaviours_.emplace_back(b);
}

void Engine::QueueDestroy(Object* o) {
    destroyObjects_.emplace_back(o);
}
void Engine::QueueDestroy(Component* c) {
    destroyComponents_.emplace_back(c);
}

void Engine::ReleaseDestroyed() {
    // Destroy callbacks can destroy more; loop until the queues stay empty.
    for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c) continue;
            Object& o = c->object();
            if (auto* b = dynamic_cast<Behaviour*>(c)) b->NotifyDestroyed();
            auto& list = o.components_;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    list.erase(it);
                    break;
                }
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs) {
            Object* o = r.Get();
            if (!o) continue;
            o->NotifyDestroyedTree();
            if (Object* still = r.Get()) still->Detach().reset();
        }
    }
    std::erase_if(behaviours_, [](const Ref<Behaviour>& b) { return !b; });
}

void Engine::UpdateBehaviours() {
    // Behaviours added during this pass wait for the next frame.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i].Get();
        // `live_` (enabled, awake and active, as OnEnable/OnDisable told it) first: most behaviours
        // of a board sit in pools, inactive, and are passed over without a walk up their parents.
        if (!b || !b->live_ || !b->awoken_ || !b->isActiveAndEnabled() || b->object().destroyPending())
            continue;
        try {
            if (!b->started_) {
                b->started_ = true;
                b->Start();
                if (!behaviours_[i] || !b->isActiveAndEnabled()) continue;
            }
            b->Update();
        } catch (const std::exception& ex) {
            Log::Error("Update of {} failed: {}", b->object().name, ex.what());
        }
    }
}

void Engine::CallAll(void (*fn)(Behaviour&, bool), bool arg) {
    std::vector<Ref<Behaviour>> snapshot = behaviours_;
    for (auto& r : snapshot)
        if (Behaviour* b = r.Get(); b && b->awoken_) fn(*b, arg);
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    CallAll([](Behaviour& b, bool p) { b.OnApplicationPause(p); }, paused);
}

void Engine::RequestQuit() {
    quitRequested_ = true;
    if (quitDelivered_) return;
    quitDelivered_ = true;
    CallAll([](Behaviour& b, bool) { b.OnApplicationQuit(); }, false);
}

void Engine::Step(float dt) {
    const Uint64 stepStart = stepObserver_ ? SDL_GetPerformanceCounter() : 0;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale;
    gameTime_ += deltaTime_;
    realTime_ += dt;

    if (scenes_.Advance()) {
        levelLoadTime_ = gameTime_;
        tasks_.Reap();
    }

    input_.BeginFrame();
    if (window_) window_->PumpEvents(*this);
    ui::EventSystem::ProcessFrame(*this);

    UpdateBehaviours();

    tasks_.Tick(false);
    timers_.Tick(deltaTime_, unscaledDeltaTime_);
    tweens_.Tick(deltaTime_, unscaledDeltaTime_);
    dispatcher_.Run(realTime_);
    physics_.Step(deltaTime_);

    ReleaseDestroyed();

    frameDrawn_ = window_ && window_->Present(*this);
    tasks_.Tick(true);
    if (stepObserver_)
        stepObserver_(double(SDL_GetPerformanceCounter() - stepStart) /
                      double(SDL_GetPerformanceFrequency()));
}

double Engine::IdleSeconds() const {
    // Whatever checks a condition once a frame, invisibly, is looked at this often; behaviours
    // that show time passing (clocks, countdowns) change the frame and keep it drawing.
    constexpr double POLL = 0.1;
    constexpr double LONGEST = 0.25;
    double wait = LONGEST;
    if (tweens_.ActiveCount() > 0 || dispatcher_.Pending() > 0) wait = POLL;
    wait = std::min(wait, tasks_.SecondsUntilDue(POLL));
    wait = std::min(wait, timers_.SecondsUntilDue(POLL, timeScale));
    return wait;
}

void Engine::Run() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    // Without a vsync that holds the loop back, frames never come faster than the display shows.
    int refresh = 0;
    if (window_) {
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window_->sdlWindow());
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) refresh = mode.refresh_rate;
    }
    double idled = 0;
    while (!quitRequested_) {
        int fps = targetFrameRate_;
        if (refresh > 0) fps = fps > 0 ? std::min(fps, refresh) : refresh;
        const double frameBudget = fps > 0 ? 1.0 / fps : 0.0;
        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = double(now - last) / freq;
        if (elapsed < frameBudget) {
            SDL_Delay(Uint32((frameBudget - elapsed) * 1000.0));
            now = SDL_GetPerformanceCounter();
            elapsed = double(now - last) / freq;
        }
        last = now;
        // A long stall (debugger, window drag) must not make the game jump ahead; time spent
        // waiting on a still screen is real game time.
        Step(float(std::min(elapsed, 0.1 + idled)));
        idled = 0;
        // A still frame: sleep until input arrives or something is due.
        if (window_ && !frameDrawn_ && !quitRequested_) {
            const double wait = IdleSeconds();
            if (wait > frameBudget) {
                const Uint64 before = SDL_GetPerformanceCounter();
                SDL_WaitEventTimeout(nullptr, int(wait * 1000.0));
                idled = double(SDL_GetPerformanceCounter() - before) / freq;
            }
        }
    }
}

float Time::DeltaTime() {
    return Engine::Current().deltaTime();
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().unscaledDeltaTime();
}
double Time::GameTime() {
    return Engine::Current().gameTime();
}
double Time::RealtimeSinceStartup() {
    return Engine::Current().realTime();
}
double Time::TimeSinceLevelLoad() {
    return Engine::Current().gameTime() - Engine::Current().levelLoadTime();
}
int64_t Time::FrameCount() {
    return Engine::Current().frameCount();
}
float Time::TimeScale() {
    return Engine::Current().timeScale;
}
void Time::SetTimeScale(float scale) {
    Engine::Current().timeScale = std::max(0.0f, scale);
}

}  // namespace host
