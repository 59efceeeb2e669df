/*
 * Loads the settings once into a service slot and serves them from there. An engaged slot means
 * the load was already tried, whether it succeeded or not.
 */
#include "services/AppSettings.h"

#include <optional>

#include "host/Log.h"
#include "host/Resources.h"
#include "host/Services.h"
#include "services/ServiceSlot.h"

namespace brixel {
namespace {

std::optional<AppSettings>& Slot() {
    return ServiceValue<std::optional<AppSettings>>();
}

}  // namespace

AppSettings AppSettings::Parse(const std::string& text, const std::string& file) {
    return host::json::FromText<AppSettings>(text, file);
}

const AppSettings& AppSettings::Instance() {
    auto& slot = Slot();
    if (slot) return *slot;
    // Filled before loading, so both failure paths return default settings and later calls neither
    // retry nor log again until the services are reset.
    slot.emplace();
    auto text = host::Resources::LoadText(RESOURCE);
    if (!text) {
        host::Log::Error("AppSettings: {} is missing", RESOURCE);
        return *slot;
    }
    try {
        *slot = Parse(*text, RESOURCE);
    } catch (const host::JsonError& e) {
        host::Log::Error("AppSettings: {}", e.what());
    }
    return *slot;
}

void AppSettings::SetForTests(const AppSettings& settings) {
    // Engages the slot, so Instance returns these without touching the resource.
    Slot() = settings;
}

}  // namespace brixel
