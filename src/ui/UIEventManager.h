#pragma once
// The common design of the two UI event managers: one multicast handler per event id, and a pool of
// event objects so that a handler that dispatches another event during a dispatch gets a fresh object
// and never overwrites the one still in use. A handler's exception is logged and swallowed; it ends
// the remaining handlers of that dispatch.
#include <array>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Multicast.h"

namespace brixel {

namespace ui_event_detail {
void LogDispatchFailure(std::string_view idName, std::string_view error);
void LogBadId(std::string_view operation, long long id);
}  // namespace ui_event_detail

template <class Id, class Params, std::size_t SlotCount>
class UIEventManager {
  public:
    struct Event {
        Id id{};
        Params params{};
        bool inUse = false;
    };
    using Handler = Callback<const Event&>;

    // A handler is registered at most once per event.
    void AddUIEventListener(Id id, Handler handler) {
        auto* slot = Slot(id, "AddUIEventListener");
        if (slot == nullptr) return;
        if (slot->has_value()) {
            (*slot)->Remove(handler);
        } else {
            slot->emplace();
            (*slot)->Add(Handler::template Of<&Nothing>());
        }
        (*slot)->Add(handler);
    }
    template <auto Method, class T>
    void AddUIEventListener(Id id, T* target) {
        AddUIEventListener(id, Handler::template Of<Method>(target));
    }

    void RemoveUIEventListener(Id id, Handler handler) {
        auto* slot = Slot(id, "RemoveUIEventListener");
        if (slot != nullptr && slot->has_value()) (*slot)->Remove(handler);
    }
    template <auto Method, class T>
    void RemoveUIEventListener(Id id, T* target) {
        RemoveUIEventListener(id, Handler::template Of<Method>(target));
    }

    // True once anything was registered for the id, also after its handlers were removed again: the
    // slot keeps the do-nothing handler it was opened with.
    bool HasUIEventListener(Id id) const {
        auto index = static_cast<std::size_t>(id);
        return index < SlotCount && slots_[index].has_value();
    }

    void DispatchUIEvent(Id id, const Params& params = Params{}) {
        auto* slot = Slot(id, "DispatchUIEvent");
        if (slot == nullptr) return;
        Event& event = TakeEvent();
        event.id = id;
        event.params = params;
        event.inUse = true;
        // The slot may be replaced by a handler; the multicast copies what it runs.
        if (slot->has_value()) {
            try {
                (*slot)->Invoke(event);
            } catch (const std::exception& e) {
                ui_event_detail::LogDispatchFailure(Name(id), e.what());
            } catch (...) {
                ui_event_detail::LogDispatchFailure(Name(id), "unknown exception");
            }
        }
        event.inUse = false;
        event.params = Params{};
    }

    std::size_t PooledEvents() const { return pool_.size(); }
    std::size_t EventsInUse() const {
        std::size_t n = 0;
        for (const auto& e : pool_) n += e->inUse ? 1 : 0;
        return n;
    }

  private:
    static void Nothing() {}

    std::optional<Multicast<const Event&>>* Slot(Id id, std::string_view operation) {
        auto raw = static_cast<std::underlying_type_t<Id>>(id);
        if (raw < 0 || static_cast<std::size_t>(raw) >= SlotCount) {
            ui_event_detail::LogBadId(operation, raw);
            return nullptr;
        }
        return &slots_[static_cast<std::size_t>(raw)];
    }

    Event& TakeEvent() {
        for (auto& e : pool_) {
            if (!e->inUse) return *e;
        }
        pool_.push_back(std::make_unique<Event>());
        return *pool_.back();
    }

    std::array<std::optional<Multicast<const Event&>>, SlotCount> slots_;
    std::vector<std::unique_ptr<Event>> pool_;  // events stay put while the pool grows
};

}  // namespace brixel
