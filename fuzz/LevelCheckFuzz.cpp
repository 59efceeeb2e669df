// Arbitrary text as a level file, through the loader the game uses (plain JSON or the encrypted
// form, then the field checks): it must load or throw BoardLoadError, never crash, whatever the
// nesting, size or numbers. What loads goes through the level check, and a level the check
// passes is built into a board as the game builds it (with the shipped configuration, read from disk once)
// and settles.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzScratch.h"
#include "board/BoardSession.h"
#include "board/GameScene.h"
#include "board/Level.h"
#include "board/LevelCheck.h"
#include "host/Files.h"
#include "host/Log.h"

using fuzzing::Scratch;
using fuzzing::ScratchDir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch{[] {
        host::Log::SetEnabled(false);
        return ScratchDir() / ("fuzz-level-" + std::to_string(::getpid()) + ".json");
    }()};
    const std::string file = scratch.path.string();
    // A plain write: the atomic one syncs to the disk, which would be most of each run.
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out) return 0;
    }
    static const std::string shipped = [] {
        std::ifstream in(std::string(BRIXEL_ASSET_DIR) + "/game_configuration.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    try {
        Tessel::Level level = Tessel::LoadLevelFile(file);
        // What loads keeps its numbers in range: a given size or limit out of range is refused
        // (one left out keeps its default, and the board build refuses an empty board).
        if (level.width < 0 || level.width > Tessel::Level::MAX_SIDE || level.height < 0 ||
            level.height > Tessel::Level::MAX_SIDE || level.limit < 0)
            __builtin_trap();
        if (Tessel::CheckLevel(level).empty()) {
            Tessel::BoardSession::Options options;
            options.audio = host::AudioMode::Silent;
            options.guidesDone = true;
            Tessel::BoardSession session(std::move(level),
                                         host::json::FromText<Tessel::GameConfiguration>(shipped, "shipped"),
                                         std::move(options));
            (void)session.Idle(30);
        }
    } catch (const Tessel::BoardLoadError&) {
    }
    try {
        (void)Tessel::LoadConfigurationFile(file);
    } catch (const Tessel::BoardLoadError&) {
    }
    return 0;
}
