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

    // Largest file any read accepts; a bigger one reads as absent, with a log line, rather than
    // filling the memory. The game's own files are far smaller.
    static constexpr uintmax_t MAX_READ_BYTES = 32u << 20;
    static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                               uintmax_t maxBytes = MAX_READ_BYTES);
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path,
                                                         uintmax_t maxBytes = MAX_READ_BYTES);

    // Creates the parent folder when missing. Returns false, with a log line, when anything
    // fails; the old file is then untouched and no temporary file is left behind.
    // `Durability::UntilPowerLoss` skips the flushes to the disk: still all-or-nothing for
    // whoever reads it, and kept when the process dies (the system holds it), but not across a
    // power cut; for notes that only have to outlive the process, such as the read marker.
    enum class Durability { OnDisk, UntilPowerLoss };
    static bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                Durability durability = Durability::OnDisk);
    static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text,
                                Durability durability = Durability::OnDisk);

    // Renames an unreadable file to `path` + `suffix` so it is kept for inspection without being
    // read again. An older file copy under that name is replaced: the newest is kept. A folder
    // of that name is never removed; the copy then takes the first free name `path` + `suffix`
    // + "-N".
    static bool MoveAside(const std::filesystem::path& path, std::string_view suffix);

    // Keeps an append-only record bounded: when `path` has reached `maxBytes` it becomes
    // `path` + ".1" (replacing the older one) and the record starts afresh. True when rotated.
    static bool RotateIfLarger(const std::filesystem::path& path, uintmax_t maxBytes);

    // The "being read" marker: a save file is named in "reading.marker" in the data folder
    // before it is parsed and the marker is removed once the parse is over. If the game dies
    // inside the parse, the next start finds the marker and `RecoverAfterCrash` counts a strike
    // against that file; at the second death in a row while reading it (a file that crashes the
    // reader, not a kill that happened to land there), the file is moved aside, so no file can
    // lock the player out. A finished read clears the strikes.
    static constexpr std::string_view READ_MARKER = "reading.marker";
    static constexpr std::string_view READ_STRIKES = "reading.strikes";
    static constexpr int STRIKES_TO_SET_ASIDE = 2;
    static constexpr std::string_view CRASHED_SUFFIX = ".crashed";
    class ReadGuard {
      public:
        explicit ReadGuard(const std::filesystem::path& file);
        ~ReadGuard();
        ReadGuard(const ReadGuard&) = delete;
        ReadGuard& operator=(const ReadGuard&) = delete;

      private:
        bool marked_ = false;
    };

    // Start-up housekeeping in the data folder: a file named by a leftover read marker is moved
    // aside, and temporary files of writes that were cut off ("NAME.tmp-PID-N") are removed.
    // Returns the number of temporary files removed.
    static int RecoverAfterCrash();

    // Test hook: while set, each `WriteFileAtomic` asks it before writing; returning true makes
    // that write fail halfway through the temporary file, like a full disk.
    using WriteFault = std::function<bool(const std::filesystem::path& target)>;
    static void SetWriteFaultForTests(WriteFault fault);
};

}  // namespace host
