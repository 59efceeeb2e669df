/*
 * Finds the data folder and reads, writes, renames and recovers files in it, with POSIX calls for
 * writing and std::filesystem for the rest. The chosen folder and whether it has been created are
 * process-wide state, which the first request for the folder fills in. Both write overloads end in
 * one routine that names its temporary files in a pattern the start-up recovery recognises. A read
 * guard leaves its marker through that same routine, and recovery turns a leftover marker into a
 * strike or a renamed file. Recovery belongs before the first guard or write of a run, since it
 * removes the marker and temporary files it finds.
 */
#include "host/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "host/Log.h"

namespace host {
namespace fs = std::filesystem;

namespace {

std::optional<fs::path> g_dataDir;
bool g_dataDirMade = false;
Files::WriteFault g_writeFault;
// Tells apart the temporary files of one process, also between threads; the process number in the
// name tells processes apart.
std::atomic<unsigned> g_tempCounter{0};

fs::path DefaultDataDir() {
    if (char* pref = SDL_GetPrefPath("Brixel", "Brixel")) {
        fs::path dir(pref);
        SDL_free(pref);
        return dir;
    }
    fs::path fallback = fs::current_path() / "BrixelData";
    Log::Error("Files: no preference path ({}), using {}", SDL_GetError(), fallback.string());
    return fallback;
}

// Must be called before anything else can change errno.
std::string ErrnoText() {
    return std::strerror(errno);
}

// write() may take fewer bytes than offered: if 4 of 10 go out, the loop offers the other 6. On
// false, errno still holds the reason for the caller.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Makes the rename itself durable; failing here does not undo the write, so it is only logged.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) != 0) Log::Warn("Files: fsync of folder {} failed: {}", dir.string(), ErrnoText());
    ::close(fd);
}

// An empty file gives an empty buffer, not an absent result. A file of exactly `maxBytes` is still
// accepted.
template <class Buffer>
std::optional<Buffer> ReadWhole(const fs::path& path, uintmax_t maxBytes) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Buffer out;
    char chunk[16384];
    // Counted while reading, not asked beforehand: a file may grow, and a pipe has no size.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        if (out.size() + uintmax_t(in.gcount()) > maxBytes) {
            Log::Error("Files: {} is larger than {} bytes; it is not read", path.string(), maxBytes);
            return std::nullopt;
        }
        out.insert(out.end(), chunk, chunk + in.gcount());
        // The last chunk is usually short: 20000 bytes arrive as 16384, then 3616 with end of file
        // set.
        if (in.eof()) break;
    }
    // Reaching the end also sets the stream's fail state, so only bad() marks a real read error.
    if (in.bad()) return std::nullopt;
    return out;
}

// "NAME.tmp-PID-N", as WriteFileAtomic names its temporary files.
bool IsTempName(const std::string& name) {
    // For "save.json.tmp-812-3" the mark is found at 9, the rest is "812-3" and the dash is at 3,
    // leaving "812" and "3" to test. The last mark counts, as the target's own name may contain
    // one.
    const size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return false;
    const std::string_view rest = std::string_view(name).substr(at + 5);
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return false;
    // True for empty text as well, which is why the dash was first required to have something on
    // both sides.
    auto digits = [](std::string_view t) {
        return t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

}  // namespace

fs::path Files::DataDir() {
    if (!g_dataDir) g_dataDir = DefaultDataDir();
    if (!g_dataDirMade) {
        std::error_code ec;
        fs::create_directories(*g_dataDir, ec);
        if (ec) Log::Error("Files: cannot create data folder {}: {}", g_dataDir->string(), ec.message());
        // Stays false after a failure, so the next call tries again; the path is returned either
        // way.
        g_dataDirMade = !ec;
    }
    return *g_dataDir;
}

void Files::SetDataDir(const fs::path& dir) {
    g_dataDir = dir;
    g_dataDirMade = false;
}

void Files::ResetDataDir() {
    g_dataDir.reset();
    g_dataDirMade = false;
}

fs::path Files::DataPath(std::string_view name) {
    return DataDir() / fs::path(name);
}

std::optional<std::string> Files::ReadText(const fs::path& path, uintmax_t maxBytes) {
    return ReadWhole<std::string>(path, maxBytes);
}

std::optional<std::vector<uint8_t>> Files::ReadBytes(const fs::path& path, uintmax_t maxBytes) {
    return ReadWhole<std::vector<uint8_t>>(path, maxBytes);
}

bool Files::WriteFileAtomic(const fs::path& path, std::string_view text, Durability durability) {
    return WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                           durability);
}

bool Files::WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes, Durability durability) {
    const bool onDisk = durability == Durability::OnDisk;
    std::error_code ec;
    // A bare file name has an empty parent path; the current folder then stands in for it, here
    // and in the later folder sync.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    fs::create_directories(dir, ec);
    if (ec) {
        Log::Error("Files: cannot write {}: cannot create folder {}: {}", path.string(), dir.string(),
                   ec.message());
        return false;
    }
    // Placed beside the target because rename() cannot cross file systems. Keep the pattern in
    // step with `IsTempName`, or leftovers will not be recognised.
    const fs::path temp = path.string() + fmt::format(".tmp-{}-{}", ::getpid(), g_tempCounter++);
    // O_EXCL refuses a name that already exists, so on failure here there is no file of this call
    // to unlink.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Files: cannot write {}: {}", path.string(), ErrnoText());
        return false;
    }
    // The error text is built as the argument, before close and unlink here can overwrite errno.
    auto fail = [&](std::string_view what) {
        Log::Error("Files: cannot write {}: {}", path.string(), what);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (g_writeFault && g_writeFault(path)) {
        WriteAll(fd, bytes.data(), bytes.size() / 2);
        errno = ENOSPC;
        return fail(ErrnoText());
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) return fail(ErrnoText());
    // The flush must precede the rename; otherwise a power cut could leave the new name pointing
    // at content that never reached the disk.
    if (onDisk && ::fsync(fd) != 0) return fail(ErrnoText());
    const int closed = ::close(fd);
    // Cleared before the result is checked, so `fail` does not close the number a second time,
    // when another thread may already have it.
    fd = -1;
    if (closed != 0) return fail(ErrnoText());
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(ErrnoText());
    if (onDisk) SyncDirectory(dir);
    return true;
}

bool Files::MoveAside(const fs::path& path, std::string_view suffix) {
    fs::path aside = path.string() + std::string(suffix);
    std::error_code ec;
    // rename() replaces a file of the target name; a folder of that name is someone's and is
    // kept, so the copy goes beside it.
    for (int n = 1; fs::is_directory(fs::symlink_status(aside, ec)) && n < 1000; ++n)
        aside = path.string() + std::string(suffix) + "-" + std::to_string(n);
    // The search ends at "-999"; if that is a folder too, renaming a file onto it fails and the
    // file keeps its name.
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Files: cannot move {} aside to {}: {}", path.string(), aside.string(), ec.message());
        return false;
    }
    return true;
}

bool Files::RotateIfLarger(const fs::path& path, uintmax_t maxBytes) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    // A missing file counts as nothing to rotate. With a limit of 1000, 999 bytes stay and 1000
    // rotate.
    if (ec || size < maxBytes) return false;
    fs::rename(path, path.string() + ".1", ec);
    return !ec;
}

Files::ReadGuard::ReadGuard(const fs::path& file) {
    // The marker must be whole before the read starts; if it cannot be written the read goes on
    // unguarded, as before. It only has to outlive this process (a reader that crashes it), not
    // a power cut, so it is not flushed to the disk: two flushes per read were most of loading a
    // save at start-up, and far more on a busy disk.
    marked_ = WriteFileAtomic(DataPath(READ_MARKER), file.string(), Durability::UntilPowerLoss);
}

Files::ReadGuard::~ReadGuard() {
    // Also reached when a parse leaves by a caught exception, so that counts as a finished read.
    // The data folder must not change during the guard's life, as the paths are worked out anew
    // here.
    if (!marked_) return;
    std::error_code ec;
    fs::remove(DataPath(READ_MARKER), ec);
    fs::remove(DataPath(READ_STRIKES), ec);
}

int Files::RecoverAfterCrash() {
    const fs::path dir = DataDir();
    const fs::path marker = dir / fs::path(READ_MARKER);
    std::error_code ec;
    if (fs::exists(marker, ec)) {
        const auto named = ReadText(marker, 4096);
        // An unreadable marker gives an empty path, which skips the strike count but still has the
        // marker removed below.
        const fs::path file = named ? fs::path(*named) : fs::path();
        // Only a file inside the data folder is ever moved; the marker is ours, but a file
        // naming anything else is not trusted.
        if (!file.empty() && file.parent_path() == dir && fs::is_regular_file(file, ec)) {
            // "PATH\nN": the deaths in a row while reading PATH.
            const fs::path strikesFile = dir / fs::path(READ_STRIKES);
            // The first death finds no record, so 1 is stored; a second on the same file reads
            // that 1, makes 2 and reaches the limit. A record naming another file leaves the count
            // at 1.
            int strikes = 1;
            if (auto before = ReadText(strikesFile, 8192)) {
                const size_t nl = before->rfind('\n');
                if (nl != std::string::npos && before->substr(0, nl) == file.string())
                    strikes = std::atoi(before->c_str() + nl + 1) + 1;
            }
            if (strikes >= STRIKES_TO_SET_ASIDE) {
                Log::Error(
                    "Files: the game stopped {} times in a row while reading {}; it is kept as {}{} and "
                    "not read again",
                    strikes, file.string(), file.filename().string(), CRASHED_SUFFIX);
                MoveAside(file, CRASHED_SUFFIX);
                fs::remove(strikesFile, ec);
            } else {
                Log::Warn("Files: the game stopped while reading {}; it is read again once", file.string());
                WriteFileAtomic(strikesFile, file.string() + "\n" + std::to_string(strikes));
            }
        }
        // Removed after the strike is stored, so a stop in between cannot lose the count; left in
        // place, it would count again at the next start.
        fs::remove(marker, ec);
    }
    int removed = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Separate from `ec`, which ends the loop, so one file that cannot be examined or removed
        // does not stop the scan.
        std::error_code fileEc;
        if (!IsTempName(name) || !it->is_regular_file(fileEc)) continue;
        if (fs::remove(it->path(), fileEc)) ++removed;
    }
    if (removed > 0) Log::Warn("Files: removed {} temporary file(s) left by an interrupted write", removed);
    return removed;
}

// An empty function turns the hook off.
void Files::SetWriteFaultForTests(WriteFault fault) {
    g_writeFault = std::move(fault);
}

}  // namespace host
