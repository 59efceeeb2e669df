#include "core/Message.h"

#include <unordered_map>
#include <vector>

#include "core/Multicast.h"
#include "services/ServiceSlot.h"

namespace brixel {

namespace {

struct Bus {
    std::unordered_map<MsgKey, Multicast<const std::any&>, MsgKeyHash> listeners;
    std::vector<void (*)()> sharedMessages;
};

// Created on first use rather than at static initialisation, so a sender in another file's static
// initialiser cannot find it unconstructed; Reset gives tests a fresh one.
void TakeDown(std::unique_ptr<Bus>& bus) {
    if (!bus) return;
    // The shared messages go while the bus still stands: taking one down may still reach it.
    for (auto destroy : bus->sharedMessages) destroy();
    bus.reset();
}

std::unique_ptr<Bus>& BusSlot() {
    return ServiceValue<std::unique_ptr<Bus>>(&TakeDown);
}

Bus& TheBus() {
    auto& bus = BusSlot();
    if (!bus) bus = std::make_unique<Bus>();
    return *bus;
}

}  // namespace

void Message::AddListener(MsgKey key, MsgListener listener) {
    TheBus().listeners[key].Add(listener);
}

void Message::RemoveListener(MsgKey key, MsgListener listener) {
    auto& listeners = TheBus().listeners;
    auto it = listeners.find(key);
    if (it == listeners.end()) return;
    it->second.Remove(listener);
    if (it->second.Empty()) listeners.erase(it);
}

void Message::Send(MsgKey key, const std::any& argument) {
    auto& listeners = TheBus().listeners;
    auto it = listeners.find(key);
    if (it == listeners.end()) return;
    it->second.Invoke(argument);
}

bool Message::HasKey(MsgKey key) {
    return TheBus().listeners.contains(key);
}

void Message::Reset() {
    TakeDown(BusSlot());
}

void Message::RegisterSharedMessage(void (*destroy)()) {
    TheBus().sharedMessages.push_back(destroy);
}

}  // namespace brixel
