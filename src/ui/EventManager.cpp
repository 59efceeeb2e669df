/*
 * Keeps the single instances of both UI event managers, each in its own service slot. Instance
 * goes through Create, which leaves an existing manager in place, so calling Create early or
 * repeatedly is harmless.
 */
#include "ui/EventManager.h"

#include <stdexcept>

#include <memory>

#include "services/ServiceSlot.h"
#include "ui/HUIEventManager.h"

namespace brixel {

EventManager& EventManager::Instance() {
    Create();
    return *ServiceValue<std::unique_ptr<EventManager>>();
}

void EventManager::Create() {
    auto& slot = ServiceValue<std::unique_ptr<EventManager>>();
    if (!slot) slot.reset(new EventManager());
}

void EventManager::Reset() {
    // The next Instance call builds a new manager; references taken before this one dangle.
    ServiceValue<std::unique_ptr<EventManager>>().reset();
}

void EventManager::AddUIEventListener(const std::any&, const std::any&) {
    throw std::logic_error("The method or operation is not implemented.");
}

HUIEventManager& HUIEventManager::Instance() {
    Create();
    return *ServiceValue<std::unique_ptr<HUIEventManager>>();
}

void HUIEventManager::Create() {
    auto& slot = ServiceValue<std::unique_ptr<HUIEventManager>>();
    if (!slot) slot.reset(new HUIEventManager());
}

void HUIEventManager::Reset() {
    ServiceValue<std::unique_ptr<HUIEventManager>>().reset();
}

}  // namespace brixel
