#pragma once
// Ordered lists of callbacks called one after another, and the one rule both keep: a list is safe
// to change while it is being called. A call works on the list as it was when the call began, so a
// callback added during a call runs from the next call on; a callback removed during a call is
// skipped for the rest of that call, because its object may already be gone.
//
//   Multicast<Arg>      callbacks that are (object, method) pairs (Callback.h), removed by value;
//                       the message bus and the UI events use it.
//   Listeners<Args...>  std::function callbacks subscribed by an owner and removed by the same
//                       owner; the lives and coins systems use it.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/Callback.h"

namespace brixel {

// The shared machinery: entries are shared with the calls in progress, which see a removal
// through its flag.
template <class Item>
class CallList {
  public:
    void Add(Item item) {
        auto next = std::make_shared<Entries>(*entries_);
        next->push_back(std::make_shared<Entry>(Entry{std::move(item), false}));
        entries_ = std::move(next);
    }

    // Removes the most recently added item that `match` accepts; false when there is none.
    template <class Match>
    bool RemoveLast(Match match) {
        const Entries& current = *entries_;
        auto it = std::find_if(current.rbegin(), current.rend(),
                               [&](const std::shared_ptr<Entry>& e) { return match(e->item); });
        if (it == current.rend()) return false;
        return RemoveWhere([found = *it](const std::shared_ptr<Entry>& e) { return e == found; });
    }

    // Removes every item that `match` accepts.
    template <class Match>
    bool RemoveAll(Match match) {
        return RemoveWhere([&](const std::shared_ptr<Entry>& e) { return match(e->item); });
    }

    bool Empty() const { return entries_->empty(); }
    std::size_t Size() const { return entries_->size(); }

    // The list may be destroyed by one of its own callbacks (the last listener of a key removing
    // itself), so everything the loop needs is held locally.
    template <class Call>
    void ForEach(Call call) const {
        std::shared_ptr<const Entries> snapshot = entries_;
        for (const auto& entry : *snapshot) {
            if (!entry->removed) call(entry->item);
        }
    }

  private:
    struct Entry {
        Item item;
        bool removed;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    template <class Doomed>
    bool RemoveWhere(Doomed doomed) {
        auto next = std::make_shared<Entries>();
        next->reserve(entries_->size());
        bool any = false;
        for (const auto& e : *entries_) {
            if (doomed(e)) {
                e->removed = true;
                any = true;
            } else {
                next->push_back(e);
            }
        }
        if (any) entries_ = std::move(next);
        return any;
    }

    std::shared_ptr<const Entries> entries_ = std::make_shared<const Entries>();
};

template <class Arg>
class Multicast {
  public:
    using Listener = Callback<Arg>;

    void Add(Listener listener) { list_.Add(listener); }
    // Removes the most recently added occurrence; false when the listener is not registered.
    bool Remove(Listener listener) {
        return list_.RemoveLast([&](const Listener& l) { return l == listener; });
    }
    bool Empty() const { return list_.Empty(); }
    std::size_t Size() const { return list_.Size(); }
    void Invoke(Arg arg) const {
        list_.ForEach([&](const Listener& l) { l(arg); });
    }

  private:
    CallList<Listener> list_;
};

template <class... Args>
class Listeners {
  public:
    using Fn = std::function<void(Args...)>;

    void Add(const void* owner, Fn fn) {
        if (fn) list_.Add({owner, std::move(fn)});
    }
    void Remove(const void* owner) {
        list_.RemoveAll([owner](const Entry& e) { return e.owner == owner; });
    }
    void operator()(Args... args) const {
        list_.ForEach([&](const Entry& e) { e.fn(args...); });
    }
    bool Empty() const { return list_.Empty(); }

  private:
    struct Entry {
        const void* owner;
        Fn fn;
    };
    CallList<Entry> list_;
};

}  // namespace brixel
