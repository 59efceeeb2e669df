#pragma once
// Callbacks subscribed by an owner and removed by the same owner. Calls work on a copy of the
// list, so a callback may subscribe or unsubscribe while it runs.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace brixel {

template <class... Args>
class Listeners {
  public:
    using Fn = std::function<void(Args...)>;

    void Add(const void* owner, Fn fn) {
        if (fn) entries_.push_back({owner, std::move(fn)});
    }
    void Remove(const void* owner) {
        std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
    }
    void operator()(Args... args) const {
        const auto snapshot = entries_;
        for (const auto& e : snapshot) e.fn(args...);
    }
    bool Empty() const { return entries_.empty(); }

  private:
    struct Entry {
        const void* owner;
        Fn fn;
    };
    std::vector<Entry> entries_;
};

}  // namespace brixel
