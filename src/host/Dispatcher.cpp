#include "host/Dispatcher.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/Log.h"

namespace host {
namespace {
constexpr double TIME_EPSILON = 1e-7;
}

Dispatcher::Dispatcher() : mainThread_(std::this_thread::get_id()) {}

void Dispatcher::Enqueue(std::function<void()> action, float delaySeconds) {
    if (!action) return;
    Item item;
    item.action = std::move(action);
    item.delay = std::max(0.0f, delaySeconds);
    if (std::this_thread::get_id() == mainThread_) {
        // On the main thread the clock can be read: the delay counts from now, and "later"
        // means the next frame even if this frame's queue has not run yet.
        if (const Engine* e = Engine::CurrentOrNull()) {
            item.due = e->realTime() + item.delay;
            item.notBefore = e->frameCount() + 1;
        }
    }
    std::lock_guard lock(mutex_);
    inbox_.push_back(std::move(item));
}

size_t Dispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return inbox_.size() + waitingCount_;
}

void Dispatcher::Clear() {
    std::vector<Item> drop;
    {
        std::lock_guard lock(mutex_);
        drop.swap(inbox_);
        waitingCount_ = 0;
    }
    waiting_.clear();
}

void Dispatcher::Run(double realtime) {
    const Engine* engine = Engine::CurrentOrNull();
    const int64_t frame = engine ? engine->frameCount() : 0;
    {
        std::lock_guard lock(mutex_);
        for (Item& item : inbox_) waiting_.push_back(std::move(item));
        inbox_.clear();
    }
    // Pick what is due, keeping the order of arrival; the rest waits.
    batch_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < waiting_.size(); ++i) {
        Item& item = waiting_[i];
        if (item.due < 0) item.due = realtime + item.delay;
        if (item.notBefore <= frame && realtime + TIME_EPSILON >= item.due) {
            batch_.push_back(std::move(item));
        } else {
            if (kept != i) waiting_[kept] = std::move(item);
            ++kept;
        }
    }
    waiting_.resize(kept);
    {
        std::lock_guard lock(mutex_);
        waitingCount_ = waiting_.size();
    }
    for (Item& item : batch_) {
        try {
            item.action();
        } catch (const std::exception& ex) {
            Log::Error("Main-thread action failed: {}", ex.what());
        }
    }
    batch_.clear();
}

}  // namespace host
