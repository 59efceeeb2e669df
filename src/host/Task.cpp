#include "host/Task.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/Log.h"

namespace host {
namespace {
// A wait set in frame N is first checked in frame N + 1; a tiny tolerance keeps 30 steps of
// 1/60 s from missing 0.5 s by a rounding error.
constexpr double TIME_EPSILON = 1e-7;

Task::Wait MakeWait(Task::Wait::Kind kind) {
    Task::Wait w;
    w.kind = kind;
    w.frame = Engine::Current().frameCount();
    return w;
}
}  // namespace

detail::WaitAwaiter WaitSeconds(float seconds) {
    auto w = MakeWait(Task::Wait::Kind::Seconds);
    w.until = Engine::Current().gameTime() + seconds;
    return {std::move(w)};
}

detail::WaitAwaiter WaitSecondsRealtime(float seconds) {
    auto w = MakeWait(Task::Wait::Kind::RealSeconds);
    w.until = Engine::Current().realTime() + seconds;
    return {std::move(w)};
}

detail::WaitAwaiter WaitFrames(int frames) {
    auto w = MakeWait(Task::Wait::Kind::Frames);
    w.frame += std::max(1, frames);
    return {std::move(w)};
}

detail::WaitAwaiter WaitEndOfFrame() {
    return {MakeWait(Task::Wait::Kind::EndOfFrame)};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    auto w = MakeWait(Task::Wait::Kind::Until);
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

TaskScheduler::~TaskScheduler() {
    StopEverything();
}

TaskId TaskScheduler::Start(Task task, const Trackable* owner) {
    if (!task.Valid()) return 0;
    auto e = std::make_unique<Entry>();
    e->id = ++nextId_;
    e->task = std::move(task);
    if (owner) e->owner = owner->AliveToken();
    Entry* raw = e.get();
    const TaskId id = e->id;
    tasks_.push_back(std::move(e));
    if (!Resume(*raw)) Stop(id);
    return id;
}

void TaskScheduler::Stop(TaskId id) {
    // Only the handle is dropped here; the frame is destroyed when the entry goes, which may be
    // from inside the task itself, so destruction waits for the scheduler's own loop.
    for (auto& e : tasks_)
        if (e && e->id == id) e->stopped = true;
}

void TaskScheduler::StopAll(const Trackable* owner) {
    if (!owner) return;
    const auto& token = owner->AliveToken();
    for (auto& e : tasks_)
        if (e && e->owner == token) e->stopped = true;
}

void TaskScheduler::StopEverything() {
    auto all = std::move(tasks_);
    tasks_.clear();
    all.clear();
}

bool TaskScheduler::IsRunning(TaskId id) const {
    for (auto& e : tasks_)
        if (e && e->id == id) return !e->Dead() && !e->task.Done();
    return false;
}

bool TaskScheduler::Ready(const Task::Wait& w, bool endOfFrame) const {
    const Engine& eng = Engine::Current();
    if (endOfFrame) return w.kind == Task::Wait::Kind::EndOfFrame;
    if (w.kind == Task::Wait::Kind::EndOfFrame) return false;
    if (eng.frameCount() <= w.frame && w.kind != Task::Wait::Kind::Frames) return false;
    switch (w.kind) {
        case Task::Wait::Kind::None:
            return true;
        case Task::Wait::Kind::Seconds:
            return eng.gameTime() + TIME_EPSILON >= w.until;
        case Task::Wait::Kind::RealSeconds:
            return eng.realTime() + TIME_EPSILON >= w.until;
        case Task::Wait::Kind::Frames:
            return eng.frameCount() >= w.frame;
        case Task::Wait::Kind::Until:
            return !w.predicate || w.predicate();
        case Task::Wait::Kind::EndOfFrame:
            return false;
    }
    return true;
}

bool TaskScheduler::Resume(Entry& e) {
    Task::Handle leaf = e.task.h_;
    while (leaf.promise().child) leaf = leaf.promise().child;
    leaf.promise().wait = {};
    leaf.resume();
    Task::Handle root = e.task.h_;
    if (!root.done()) return true;
    if (auto err = root.promise().error) {
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            Log::Error("Task stopped by an error: {}", ex.what());
        } catch (...) {
            Log::Error("Task stopped by an unknown error");
        }
    }
    return false;
}

void TaskScheduler::Tick(bool endOfFrame) {
    // Tasks started during this pass are in the list but are not resumed until the next one.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
        Entry* e = tasks_[i].get();
        if (!e) continue;
        if (e->Dead() || e->task.Done()) continue;
        Task::Handle leaf = e->task.h_;
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (!Ready(leaf.promise().wait, endOfFrame)) continue;
        if (!Resume(*e)) e->stopped = true;
    }
    Reap();
}

void TaskScheduler::Reap() {
    // Destroying a frame can destroy objects that own other tasks; collect first, then free.
    std::vector<std::unique_ptr<Entry>> dead;
    for (auto& e : tasks_)
        if (e && (e->Dead() || e->task.Done())) dead.push_back(std::move(e));
    std::erase_if(tasks_, [](const auto& e) { return !e; });
    dead.clear();
}

}  // namespace host
