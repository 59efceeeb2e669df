#pragma once
// The persistent data folder and whole-file access in it.
//
// Writes are all-or-nothing: `WriteFileAtomic` writes a temporary file next to the target,
// flushes it to the disk and renames it over the old file, so a failed or interrupted write
// leaves the previous content whole. Reads give an absent result when the file cannot be read.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Files {
  public:
    // The folder that survives between runs: SDL's preference path for "Brixel"/"Brixel" unless
    // `SetDataDir` pointed it elsewhere (the `--data-dir` option, tests). Created on first use.
    static std::filesystem::path DataDir();
    static void SetDataDir(const std::filesystem::path& dir);
    // Forgets an override, so the next `DataDir` asks SDL again.
    static void ResetDataDir();
    // A file name inside the data folder.
    static std::filesystem::path DataPath(std::string_view name);

    static std::optional<std::string> ReadText(const std::filesystem::path& path);
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path);

    // Creates the parent folder when missing. Returns false, with a log line, when anything
    // fails; the old file is then untouched and no temporary file is left behind.
    static bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

    // Renames an unreadable file to `path` + `suffix` so it is kept for inspection without being
    // read again. An older copy under that name is replaced: the newest is kept.
    static bool MoveAside(const std::filesystem::path& path, std::string_view suffix);

    // Test hook: while set, each `WriteFileAtomic` asks it before writing; returning true makes
    // that write fail halfway through the temporary file, like a full disk.
    using WriteFault = std::function<bool(const std::filesystem::path& target)>;
    static void SetWriteFaultForTests(WriteFault fault);
};

}  // namespace host
