#pragma once
// Frame-driven tasks: C++20 coroutines resumed by the engine on the main thread.
//
//   host::Task Fall() { co_await host::WaitSeconds(0.1f); ApplyGravity(); }
//   behaviour->StartTask(Fall());
//
// A task runs synchronously up to its first wait. A task bound to an owner is destroyed (never
// resumed) once the owner is gone. An exception escaping a task is logged and stops the task.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "host/Ref.h"

namespace host {

using TaskId = uint64_t;

class Task {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What a suspended task waits for. Only the innermost task of a chain waits on a condition.
    struct Wait {
        enum class Kind { None, Seconds, RealSeconds, Frames, Until, EndOfFrame } kind = Kind::None;
        double until = 0;
        int64_t frame = 0;
        std::function<bool()> predicate;
    };

    struct promise_type {
        Wait wait;
        Handle child;         // the task this one awaits, if any
        Handle continuation;  // the task awaiting this one
        std::exception_ptr error;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                if (auto c = h.promise().continuation) {
                    c.promise().child = {};
                    return c;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Task() {
        if (h_) h_.destroy();
    }

    bool Valid() const { return bool(h_); }
    bool Done() const { return !h_ || h_.done(); }

    // Awaiting a task runs it as a child; the awaiting task resumes when it ends.
    bool await_ready() const noexcept { return Done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        static_assert(std::is_same_v<P, promise_type>,
                      "a host::Task can only be awaited inside a host::Task");
        parent.promise().child = h_;
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() {
        if (!h_) return;
        if (auto e = h_.promise().error) std::rethrow_exception(e);
    }

  private:
    friend class TaskScheduler;
    explicit Task(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    Task::Wait wait;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        static_assert(std::is_same_v<P, Task::promise_type>,
                      "host waits can only be awaited inside a host::Task");
        h.promise().wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Game time; at least one frame passes.
detail::WaitAwaiter WaitSeconds(float seconds);
detail::WaitAwaiter WaitSecondsRealtime(float seconds);
// Resumes `frames` frames later (1: the next frame).
detail::WaitAwaiter WaitFrames(int frames = 1);
// Resumes after this frame has been drawn.
detail::WaitAwaiter WaitEndOfFrame();
// Checked once a frame, first on the next frame.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);

class TaskScheduler {
  public:
    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Starts a task and runs it up to its first wait. With an owner, it dies with the owner.
    TaskId Start(Task task, const Trackable* owner = nullptr);
    void Stop(TaskId id);
    void StopAll(const Trackable* owner);
    void StopEverything();
    bool IsRunning(TaskId id) const;
    size_t Count() const { return tasks_.size(); }

    // Engine side: resume due tasks. With endOfFrame, only those waiting for the frame's end.
    void Tick(bool endOfFrame);
    // Frees tasks that have finished or whose owner is gone.
    void Reap();
    // Seconds until a waiting task is due: 0 when one waits for a frame, `poll` when one checks
    // a predicate, infinity when none waits (an idle window sleeps that long).
    double SecondsUntilDue(double poll) const;

  private:
    struct Entry {
        TaskId id;
        Task task;
        std::shared_ptr<const Trackable*> owner;  // null: not bound
        bool stopped = false;
        bool Dead() const { return stopped || (owner && !*owner); }
    };
    bool Ready(const Task::Wait& w, bool endOfFrame) const;
    // Resumes the innermost task; returns false when the entry has finished.
    bool Resume(Entry& e);
    std::vector<std::unique_ptr<Entry>> tasks_;
    TaskId nextId_ = 0;
};

}  // namespace host
