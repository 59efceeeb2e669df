// Feeds arbitrary bytes to the save-file reader: the model parser, the player record parser and
// the code word transform. None may crash; what parses must write back and parse the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/Json.h"
#include "host/Log.h"
#include "player/PrefsInfo.h"
#include "player/PrefsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (host::Log::SetEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const brixel::PrefsModel model = brixel::PrefsManager::ParseModel(text);
        const std::string written = host::json::ToText(model);
        if (host::json::ToText(brixel::PrefsManager::ParseModel(written)) != written) __builtin_trap();
        for (const auto& e : model.StringData) {
            try {
                (void)host::json::FromText<brixel::PrefsInfo>(e.Value, "record");
            } catch (const host::JsonError&) {
            }
        }
    } catch (const host::JsonError&) {
    }
    // The transform undoes itself on whatever it produced.
    const std::string once = brixel::PrefsManager::Scramble(text, "code");
    if (brixel::PrefsManager::Scramble(brixel::PrefsManager::Scramble(once, "code"), "code") != once)
        __builtin_trap();
    return 0;
}
