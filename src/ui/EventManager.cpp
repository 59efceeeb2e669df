#include "ui/EventManager.h"

#include <stdexcept>

#include "host/Services.h"
#include "ui/HUIEventManager.h"

namespace brixel {

namespace {
EventManager* eventManager = nullptr;
HUIEventManager* huiEventManager = nullptr;
bool eventManagerResetRegistered = false;
bool huiEventManagerResetRegistered = false;
}  // namespace

EventManager& EventManager::Instance() {
    Create();
    return *eventManager;
}

void EventManager::Create() {
    if (eventManager != nullptr) return;
    eventManager = new EventManager();
    if (!eventManagerResetRegistered) host::Services::OnReset(&EventManager::Reset);
    eventManagerResetRegistered = true;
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
    if (huiEventManager != nullptr) return;
    huiEventManager = new HUIEventManager();
    if (!huiEventManagerResetRegistered) host::Services::OnReset(&HUIEventManager::Reset);
    huiEventManagerResetRegistered = true;
}

void HUIEventManager::Reset() {
    delete huiEventManager;
    huiEventManager = nullptr;
}

}  // namespace brixel
