#include "host/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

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
    const char* log = SDL_getenv("BRIXEL_REDRAW_LOG");
    redrawLog_ = log && *log;
}

Engine::~Engine() {
    // Objects go first, while the services their OnDestroy may call still exist.
    scenes_.UnloadAll();
    behaviours_.clear();
    updating_.clear();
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
    updating_.emplace_back(b);
}

void Engine::QueueDestroy(Object* o) {
    destroyObjects_.emplace_back(o);
}
void Engine::QueueDestroy(Component* c) {
    destroyComponents_.emplace_back(c);
}

void Engine::ReleaseDestroyed() {
    // Destroy callbacks can destroy more; loop until the queues stay empty.
    const bool any = !destroyObjects_.empty() || !destroyComponents_.empty();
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
                    Object::StructureChanged();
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
    // The list of every behaviour is only read for pauses and quits, which skip the gone ones:
    // it is combed after frames that destroyed something (scene loads free whole scenes outside
    // this queue, hence the occasional comb).
    if (any || frameCount_ % 256 == 0) std::erase_if(behaviours_, [](const Ref<Behaviour>& b) { return !b; });
}

void Engine::UpdateBehaviours() {
    // Behaviours added during this pass wait for the next frame. The list keeps the order of
    // registration; behaviours that are gone or have no Update of their own leave it here.
    const size_t n = updating_.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updating_[i].Get();
        if (!b || (b->started_ && b->noUpdate_)) continue;
        if (kept != i) updating_[kept] = std::move(updating_[i]);
        ++kept;
        // `live_` is enabled and active in the hierarchy, as OnEnable/OnDisable told it, kept as
        // flags change: no walk up the parents. Most behaviours of a board sit in pools, inactive.
        if (!b->live_ || !b->awoken_ || b->object().destroyPending()) continue;
        try {
            if (!b->started_) {
                b->started_ = true;
                b->Start();
                if (!updating_[kept - 1] || !b->isActiveAndEnabled()) continue;
            }
            b->Update();
        } catch (const std::exception& ex) {
            Log::Error("Update of {} failed: {}", b->object().name, ex.what());
        }
    }
    updating_.erase(updating_.begin() + std::ptrdiff_t(kept), updating_.begin() + std::ptrdiff_t(n));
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
    stepDue_ = -1;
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
    if (window_) ++(frameDrawn_ ? frameCounts_.drawn : frameCounts_.still);
    tasks_.Tick(true);
    if (redrawLog_) LogRedraws();
    if (stepObserver_)
        stepObserver_(double(SDL_GetPerformanceCounter() - stepStart) /
                      double(SDL_GetPerformanceFrequency()));
}

double Engine::IdleSeconds() const {
    if (!window_ || frameDrawn_) return 0;
    // Whatever checks a condition once a frame, invisibly, is looked at this often (each look
    // records the frame again, so not too often); behaviours that keep time themselves (a
    // countdown, a tip that closes) ask for their step.
    constexpr double POLL = 0.1;
    constexpr double LONGEST = 0.5;
    // A scene about to load or switch must not wait for a timer: that would delay the switch.
    if (scenes_.AdvancesNextFrame()) return 0;
    double wait = LONGEST;
    if (dispatcher_.Pending() > 0) wait = POLL;
    wait = std::min(wait, tweens_.SecondsUntilDue(POLL, timeScale));
    wait = std::min(wait, tasks_.SecondsUntilDue(POLL));
    wait = std::min(wait, timers_.SecondsUntilDue(POLL, timeScale));
    if (stepDue_ >= 0 && timeScale > 0) wait = std::min(wait, (stepDue_ - gameTime_) / timeScale);
    return std::max(0.0, wait);
}

void Engine::RequestStepWithin(double seconds) {
    const double due = gameTime_ + std::max(0.0, seconds);
    if (stepDue_ < 0 || due < stepDue_) stepDue_ = due;
}

void Engine::NoteMotion(const Object& o, std::string_view what) {
    if (!redrawLog_) return;
    std::string key = o.name;
    key += ' ';
    key += what;
    ++motion_[key];
}

void Engine::LogRedraws() {
    for (const std::string& name : tweens_.PlayingNames()) ++motion_["tween " + name];
    constexpr double EVERY = 5;
    if (realTime_ - loggedAt_ < EVERY) return;
    const int64_t drawn = frameCounts_.drawn - loggedCounts_.drawn;
    if (drawn > 0) {
        std::vector<std::pair<std::string, int>> moved(motion_.begin(), motion_.end());
        std::stable_sort(moved.begin(), moved.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        std::string names;
        for (size_t i = 0; i < moved.size() && i < 8; ++i)
            names += (i ? ", " : "") + moved[i].first + " x" + std::to_string(moved[i].second);
        if (moved.size() > 8) names += fmt::format(" and {} more", moved.size() - 8);
        // Asked for by the environment: printed even when the game has the debug log off.
        fmt::print(stderr, "redraws: {} drawn, {} still, {} waits in {:.1f} s; moving: {}\n", drawn,
                   frameCounts_.still - loggedCounts_.still, frameCounts_.waits - loggedCounts_.waits,
                   realTime_ - loggedAt_, names.empty() ? "nothing named" : names);
    }
    motion_.clear();
    loggedCounts_ = frameCounts_;
    loggedAt_ = realTime_;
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
    // A display that does not say (a virtual one says 0 Hz) is taken for the common 60 Hz.
    const int shown = refresh > 0 ? refresh : 60;
    const auto frameCap = [shown](int fps) { return fps > 0 ? std::min(fps, shown) : shown; };
    if (redrawLog_)
        fmt::print(stderr, "frames: at most {} a second, the display refreshes at {} Hz\n",
                   frameCap(targetFrameRate_), refresh);
    double idled = 0;
    while (!quitRequested_) {
        const int fps = frameCap(targetFrameRate_);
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
                ++frameCounts_.waits;
                const Uint64 before = SDL_GetPerformanceCounter();
                SDL_WaitEventTimeout(nullptr, int(std::ceil(wait * 1000.0)));  // not before it is due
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
