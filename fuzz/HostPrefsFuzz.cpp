// Arbitrary bytes as host_prefs.json at start-up: the store must load what is sound, drop what is
// not, and never crash; what it then writes must load back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzScratch.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Prefs.h"

using fuzzing::Scratch;
using fuzzing::ScratchDir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch{[] {
        host::Log::SetEnabled(false);
        auto d = ScratchDir() / ("fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        host::Files::SetDataDir(d);
        return d;
    }()};
    const std::filesystem::path& dir = scratch.path;
    const auto path = dir / host::Prefs::FILE_NAME;
    std::error_code ec;
    std::filesystem::remove(dir / "host_prefs.json.corrupt", ec);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out) return 0;
    }
    host::Prefs::ResetForTests();
    const int level = host::Prefs::GetInt("next_level");
    const std::string name = host::Prefs::GetString("name");
    const float volume = host::Prefs::GetFloat("volume");
    host::Prefs::SetInt("fuzz_touch", 1);  // a write of whatever was loaded
    host::Prefs::ResetForTests();
    if (host::Prefs::GetInt("next_level") != level || host::Prefs::GetString("name") != name ||
        !(host::Prefs::GetFloat("volume") == volume || volume != volume))
        __builtin_trap();
    return 0;
}
