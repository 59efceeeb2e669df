#pragma once
// Scratch files for fuzz targets that must go through the disk, as the game's own readers do.
#include <filesystem>
#include <system_error>

namespace fuzzing {

// Memory-backed when the system has it: every run writes and syncs files.
inline std::filesystem::path ScratchDir() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
}

// Removed when a run ends (a run that stops on a fault leaves it, beside its artifact).
struct Scratch {
    std::filesystem::path path;
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace fuzzing
