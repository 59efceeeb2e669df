#pragma once
// The one way the game keeps a process-wide value: ServiceValue<T>() is a T made on first use that
// the engine's services reset (host::Services::Reset, between tests and engines) puts back to T().
// A slot for a service is ServiceValue<std::unique_ptr<S>>(), for a component ServiceValue<Ref<C>>().
// `Tag` tells apart two values of one plain type (two flags, two counters).
//
// The value lives for the whole process, so a reference to it stays valid; what it holds is gone
// after a reset.
#include "host/Services.h"

namespace brixel {

template <class T, class Tag = T>
T& ServiceValue() {
    static T* const value = [] {
        auto* v = new T();
        host::Services::OnReset([v] { *v = T(); });
        return v;
    }();
    return *value;
}

// The same for a value that is taken down in steps of its own: the reset calls `takeDown`, which
// must leave the value as T() leaves it. The first call's `takeDown` is the one kept.
template <class T, class Tag = T>
T& ServiceValue(void (*takeDown)(T&)) {
    static T* const value = [takeDown] {
        auto* v = new T();
        host::Services::OnReset([v, takeDown] { takeDown(*v); });
        return v;
    }();
    return *value;
}

}  // namespace brixel
