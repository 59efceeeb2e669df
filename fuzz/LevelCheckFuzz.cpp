// Arbitrary text as a level file, through the loader the game uses (plain JSON or the encrypted
// form, then the field checks): it must load or throw BoardLoadError, never crash, whatever the
// nesting, size or numbers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "board/BoardSession.h"
#include "board/Level.h"
#include "host/Files.h"
#include "host/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = [] {
        host::Log::SetEnabled(false);
        return (std::filesystem::temp_directory_path() /
                ("fuzz-level-" + std::to_string(::getpid()) + ".json"))
            .string();
    }();
    if (!host::Files::WriteFileAtomic(file, std::span<const uint8_t>(data, size))) return 0;
    try {
        const Tessel::Level level = Tessel::LoadLevelFile(file);
        // What loads is playable by its numbers: the checks let nothing else through.
        if (level.width < 1 || level.width > Tessel::Level::MAX_SIDE || level.height < 1 ||
            level.height > Tessel::Level::MAX_SIDE || level.limit < 1)
            __builtin_trap();
    } catch (const Tessel::BoardLoadError&) {
    }
    try {
        (void)Tessel::LoadConfigurationFile(file);
    } catch (const Tessel::BoardLoadError&) {
    }
    return 0;
}
