// Arbitrary text as a number configuration record (the mapping a remote refresh would use) and
// as the app settings: each maps or throws, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/NumberConfig.h"
#include "host/Json.h"
#include "host/Log.h"
#include "services/AppSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (host::Log::SetEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)host::json::FromText<brixel::NumberConfig>(text, "NumberConfig");
    } catch (const host::JsonError&) {
    }
    try {
        (void)brixel::AppSettings::Parse(text, "app_settings");
    } catch (const host::JsonError&) {
    }
    return 0;
}
