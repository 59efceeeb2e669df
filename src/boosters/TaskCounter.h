#pragma once
// Counts a running task of the booster machinery for as long as the guard lives in its frame.
#include <memory>

namespace Tessel {

struct TaskCounter {
    std::shared_ptr<int> n;
    explicit TaskCounter(std::shared_ptr<int> c) : n(std::move(c)) { ++*n; }
    ~TaskCounter() { --*n; }
    TaskCounter(const TaskCounter&) = delete;
    TaskCounter& operator=(const TaskCounter&) = delete;
};

}  // namespace Tessel
