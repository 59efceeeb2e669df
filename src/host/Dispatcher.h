#pragma once
// The main-thread queue: actions handed over from any thread, run by the engine on the main
// thread on a later frame (after tweens), optionally once a delay in real seconds has passed.
//
//   engine.dispatcher().Enqueue([this] { OnAdClosed(); });       // from the ad module's thread
//
// Only the hand-over is locked; actions run without the lock held, so an action may enqueue
// more (those run on a later frame). An action queued on the main thread during frame N runs
// on frame N + 1 at the earliest; one queued from another thread runs on the next frame the
// engine steps.
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace host {

class Dispatcher {
  public:
    Dispatcher();

    // Thread-safe.
    void Enqueue(std::function<void()> action, float delaySeconds = 0);
    // Actions waiting, handed over or not yet due (thread-safe).
    size_t Pending() const;
    // Drops every waiting action (main thread).
    void Clear();

    // Engine side, main thread: runs the actions that are due.
    void Run(double realtime);

  private:
    struct Item {
        std::function<void()> action;
        double delay = 0;
        double due = -1;        // real time it may run at; -1 until first seen by `Run`
        int64_t notBefore = 0;  // first frame it may run on
    };

    const std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::vector<Item> inbox_;    // guarded by mutex_
    size_t waitingCount_ = 0;    // guarded by mutex_: size of waiting_, for Pending()
    std::vector<Item> waiting_;  // main thread only
    std::vector<Item> batch_;    // main thread only, reused every frame
};

}  // namespace host
