// Arbitrary text as the number configuration and as the app settings: each maps or throws,
// never crashes.
#include <cstddef>
#include <cstdint>
#include <exception>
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
        (void)brixel::NumberConfig::FromResourceText(text);
    } catch (const std::exception&) {
    }
    try {
        (void)brixel::AppSettings::Parse(text, "app_settings");
    } catch (const host::JsonError&) {
    }
    return 0;
}
