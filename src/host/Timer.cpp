/*
 * Runs delayed and repeating callbacks out of a pool of reusable slots. Starting a timer takes a
 * slot, gives it a fresh serial and lists it as running; a handle keeps just index and serial, and
 * its calls look the entry up through the current engine. Finishing, cancelling or losing the
 * owner only makes an entry count as dead. Reap, at both ends of Tick, unlists it and frees the
 * slot, so callbacks can start or cancel timers in mid-pass.
 */
#include "host/Timer.h"

#include <algorithm>
#include <limits>

#include "host/Engine.h"
#include "host/Log.h"

namespace host {
namespace {
// As for tasks: 30 steps of 1/60 s must reach 0.5 s despite float rounding.
constexpr double TIME_EPSILON = 1e-6;
// A looping timer shorter than a frame fires at most this often in one frame.
constexpr int MAX_ROUNDS_PER_FRAME = 1000;
// Serials count across engines, so a handle kept from an earlier engine never matches.
uint64_t g_lastSerial = 0;

TimerManager* Manager() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->timers() : nullptr;
}

// Keeps one throwing action from cutting the pass short for the timers after it. Only exceptions
// derived from std::exception are caught; others leave Tick.
void Guarded(const char* what, const auto& fn) {
    try {
        fn();
    } catch (const std::exception& ex) {
        Log::Error("Timer {} failed: {}", what, ex.what());
    }
}
}  // namespace

struct TimerManager::Entry {
    uint32_t index = 0;
    uint64_t serial = 0;
    TimerSpec settings;
    // Null for a timer without an owner; otherwise the timer counts as dead once the pointer
    // inside reads null.
    std::shared_ptr<const Trackable*> owner;
    double elapsed = 0;
    int64_t bornFrame = 0;
    bool paused = false;
    bool done = false;
};

TimerManager::TimerManager() = default;
TimerManager::~TimerManager() = default;

Timer TimerManager::Start(TimerSpec settings) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back(std::make_unique<Entry>());
    }
    Entry& e = *slots_[index];
    e = Entry();
    e.index = index;
    e.serial = ++g_lastSerial;
    settings.duration = std::max(0.0f, settings.duration);
    if (settings.owner) e.owner = settings.owner->AliveToken();
    settings.owner = nullptr;  // only the liveness token is kept
    e.settings = std::move(settings);
    const Engine* engine = Engine::CurrentOrNull();
    e.bornFrame = engine ? engine->frameCount() : 0;
    // The raw pointer stays good when slots_ grows, since each entry is a separate heap object.
    running_.push_back(&e);
    Timer t;
    t.index_ = index;
    t.serial_ = e.serial;
    return t;
}

TimerManager::Entry* TimerManager::Resolve(const Timer& t) const {
    // A freed slot has serial 0 and would pass as alive, so a default handle, also serial 0, must
    // be turned away here.
    if (t.serial_ == 0 || t.index_ >= slots_.size()) return nullptr;
    Entry* e = slots_[t.index_].get();
    return e->serial == t.serial_ && Alive(*e) ? e : nullptr;
}

bool TimerManager::Alive(const Entry& e) const {
    return !e.done && (!e.owner || *e.owner);
}

void TimerManager::CancelAll() {
    for (Entry* e : running_)
        if (e) e->done = true;
}

int TimerManager::ActiveCount() const {
    return int(std::count_if(running_.begin(), running_.end(), [this](Entry* e) { return e && Alive(*e); }));
}

void TimerManager::Tick(float dt, float unscaledDt) {
    Reap();
    const Engine* engine = Engine::CurrentOrNull();
    const int64_t frame = engine ? engine->frameCount() : 0;
    // Timers registered during this pass first count next frame.
    const size_t n = running_.size();
    // By index, because a callback that registers a timer can reallocate running_.
    for (size_t i = 0; i < n; ++i) {
        Entry* e = running_[i];
        if (!Alive(*e)) {
            e->done = true;
            continue;
        }
        if (e->paused || e->bornFrame == frame) continue;
        e->elapsed += e->settings.useRealTime ? unscaledDt : dt;
        const double d = e->settings.duration;
        if (e->settings.onUpdate) {
            Guarded("update", [&] { e->settings.onUpdate(float(std::min(e->elapsed, d))); });
            if (!Alive(*e)) continue;
        }
        // A looping 0.1 s timer in a 0.25 s frame fires at 0.25 and 0.15, then carries 0.05 over.
        // Time left when the round limit is hit stays in elapsed too.
        for (int round = 0; e->elapsed + TIME_EPSILON >= d && round < MAX_ROUNDS_PER_FRAME; ++round) {
            // State changes before the action runs, so IsDone is already true inside a one-shot's
            // completion.
            if (!e->settings.looping)
                e->done = true;
            else
                e->elapsed = std::max(0.0, e->elapsed - d);
            if (e->settings.onComplete) Guarded("completion", [&] { e->settings.onComplete(); });
            // With zero duration the loop condition stays true; without this break a looping timer
            // would fire 1000 times a frame instead of once.
            if (!Alive(*e) || d <= 0) break;
        }
    }
    Reap();
}

// A scaled timer with 1 s left at scale 0.5 is due in 2 s; at scale 0 it counts only if it has
// onUpdate.
double TimerManager::SecondsUntilDue(double poll, float timeScale) const {
    double due = std::numeric_limits<double>::infinity();
    for (const Entry* e : running_) {
        if (!e || e->paused || !Alive(*e)) continue;
        if (e->settings.onUpdate) due = std::min(due, poll);
        const double left = std::max(0.0, double(e->settings.duration) - e->elapsed);
        if (e->settings.useRealTime)
            due = std::min(due, left);
        else if (timeScale > 0)
            due = std::min(due, left / timeScale);
    }
    return due;
}

void TimerManager::Reap() {
    // Freed entries drop their actions, whose captures may register timers: collect first.
    std::vector<Entry*> dead;
    for (Entry*& e : running_)
        if (!Alive(*e)) {
            dead.push_back(e);
            e = nullptr;
        }
    std::erase(running_, nullptr);
    for (Entry* e : dead) {
        const uint32_t index = e->index;
        *e = Entry();
        e->index = index;
        // Last, because destroying the old captures may call Start, which must not be handed this
        // slot while it is being cleared.
        free_.push_back(index);
    }
}

Timer Timer::Register(TimerSpec settings) {
    return Engine::Current().timers().Start(std::move(settings));
}

Timer Timer::Register(float duration, std::function<void()> onComplete, std::function<void(float)> onUpdate,
                      bool looping, bool useRealTime, const Trackable* owner) {
    return Register(
        TimerSpec{duration, std::move(onComplete), std::move(onUpdate), looping, useRealTime, owner});
}

// Only marks the entry. Tick checks the mark after each action, so a looping timer can stop itself
// from its own callback.
void Timer::Cancel() {
    TimerManager* m = Manager();
    if (auto* e = m ? m->Resolve(*this) : nullptr) e->done = true;
}

void Timer::Pause() {
    TimerManager* m = Manager();
    if (auto* e = m ? m->Resolve(*this) : nullptr) e->paused = true;
}

void Timer::Resume() {
    TimerManager* m = Manager();
    if (auto* e = m ? m->Resolve(*this) : nullptr) e->paused = false;
}

bool Timer::IsDone() const {
    TimerManager* m = Manager();
    return !(m && m->Resolve(*this));
}

bool Timer::IsPaused() const {
    TimerManager* m = Manager();
    auto* e = m ? m->Resolve(*this) : nullptr;
    return e && e->paused;
}

float Timer::Elapsed() const {
    TimerManager* m = Manager();
    auto* e = m ? m->Resolve(*this) : nullptr;
    return e ? float(e->elapsed) : 0.0f;
}

float Timer::Remaining() const {
    TimerManager* m = Manager();
    auto* e = m ? m->Resolve(*this) : nullptr;
    return e ? float(std::max(0.0, e->settings.duration - e->elapsed)) : 0.0f;
}

}  // namespace host
