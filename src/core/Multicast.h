#pragma once
// An ordered list of callbacks called one after another. Safe to change while it is being called:
// a call works on the list as it was when the call began, so a callback added during a call runs from
// the next call on; a callback removed during a call is skipped for the rest of that call, because
// its object may already be gone.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/Callback.h"

namespace brixel {

template <class Arg>
class Multicast {
  public:
    using Listener = Callback<Arg>;

    void Add(Listener listener) {
        auto next = std::make_shared<Entries>(*entries_);
        next->push_back(std::make_shared<Entry>(Entry{listener, false}));
        entries_ = std::move(next);
    }

    // Removes the most recently added occurrence; false when the listener is not registered.
    bool Remove(Listener listener) {
        const Entries& current = *entries_;
        auto it = std::find_if(current.rbegin(), current.rend(),
                               [&](const std::shared_ptr<Entry>& e) { return e->listener == listener; });
        if (it == current.rend()) return false;
        (*it)->removed = true;
        auto next = std::make_shared<Entries>();
        next->reserve(current.size() - 1);
        for (const auto& e : current) {
            if (e != *it) next->push_back(e);
        }
        entries_ = std::move(next);
        return true;
    }

    bool Empty() const { return entries_->empty(); }
    std::size_t Size() const { return entries_->size(); }

    // The list may be destroyed by one of its own callbacks (the last listener of a key removing
    // itself), so everything the loop needs is held locally.
    void Invoke(Arg arg) const {
        std::shared_ptr<const Entries> snapshot = entries_;
        for (const auto& entry : *snapshot) {
            if (!entry->removed) entry->listener(arg);
        }
    }

  private:
    struct Entry {
        Listener listener;
        bool removed;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    std::shared_ptr<const Entries> entries_ = std::make_shared<const Entries>();
};

}  // namespace brixel
