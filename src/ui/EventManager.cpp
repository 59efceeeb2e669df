#include "ui/EventManager.h"

#include <stdexcept>

#include "ui/HUIEventManager.h"

namespace brixel {

namespace {
EventManager* eventManager = nullptr;
HUIEventManager* huiEventManager = nullptr;
}  // namespace

EventManager& EventManager::Instance() {
    Create();
    return *eventManager;
}

void EventManager::Create() {
    if (eventManager == nullptr) eventManager = new EventManager();
}

void EventManager::Reset() {
    delete eventManager;
    eventManager = nullptr;
}

void EventManager::AddUIEventListener(const std::any&, const std::any&) {
    throw std::logic_error("The method or operation is not implemented.");
}

HUIEventManager& HUIEventManager::Instance() {
    Create();
    return *huiEventManager;
}

void HUIEventManager::Create() {
    if (huiEventManager == nullptr) huiEventManager = new HUIEventManager();
}

void HUIEventManager::Reset() {
    delete huiEventManager;
    huiEventManager = nullptr;
}

}  // namespace brixel
