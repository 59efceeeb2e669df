#pragma once
// Frame-driven timers: an action after a number of seconds, optionally every frame on the way,
// optionally again and again. Driven by the engine once a frame, after tasks and before tweens.
//
//   host::Timer::Register(0.2f, [this] { PlayFlyUp(); }, {}, false, false, this);
//
// A timer starts counting on the frame after it was made (as a `WaitSeconds` does). One bound
// to an owner ends quietly once the owner is destroyed: its actions are not called again.
// Handles are weak: after the timer has ended every call on it does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/Ref.h"

namespace host {

struct TimerSpec {
    float duration = 0;
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;  // every frame, with the seconds elapsed in this round
    bool looping = false;
    bool useRealTime = false;  // ignore the engine's time scale
    const Trackable* owner = nullptr;
};

class Timer {
  public:
    Timer() = default;

    static Timer Register(TimerSpec settings);
    static Timer Register(float duration, std::function<void()> onComplete,
                          std::function<void(float)> onUpdate = {}, bool looping = false,
                          bool useRealTime = false, const Trackable* owner = nullptr);

    void Cancel();
    void Pause();
    void Resume();

    // Finished (a one-shot that fired), cancelled, or its owner is gone.
    bool IsDone() const;
    bool IsPaused() const;
    // Seconds into the current round (0 once done).
    float Elapsed() const;
    float Remaining() const;

    bool operator==(const Timer& o) const { return serial_ == o.serial_; }

  private:
    friend class TimerManager;
    uint32_t index_ = 0;
    uint64_t serial_ = 0;
};

class TimerManager {
  public:
    TimerManager();
    ~TimerManager();
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    Timer Start(TimerSpec settings);
    void CancelAll();
    int ActiveCount() const;
    // Seconds until a running timer fires: `poll` for one that updates every frame, infinity
    // when none runs.
    double SecondsUntilDue(double poll, float timeScale) const;

    // Engine side: advance every running timer by the frame's (scaled or real) time.
    void Tick(float dt, float unscaledDt);

  private:
    friend class Timer;
    struct Entry;

    Entry* Resolve(const Timer& t) const;
    bool Alive(const Entry& e) const;
    void Reap();

    std::vector<std::unique_ptr<Entry>> slots_;
    std::vector<uint32_t> free_;
    std::vector<Entry*> running_;
};

}  // namespace host
