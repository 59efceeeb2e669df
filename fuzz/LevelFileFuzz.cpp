// Feeds arbitrary text to the level and configuration mappings: any input must either map or
// throw JsonError, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/Level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (Tessel::RegisterLevelTypes(), true);
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto level = host::json::FromText<Tessel::Level>(text, "fuzz");
        (void)level;
    } catch (const host::JsonError&) {
    }
    try {
        auto config = host::json::FromText<Tessel::GameConfiguration>(text, "fuzz");
        (void)config;
    } catch (const host::JsonError&) {
    }
    return 0;
}
