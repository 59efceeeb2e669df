#include "host/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "host/Log.h"

namespace host {
namespace fs = std::filesystem;

namespace {

std::optional<fs::path> g_dataDir;
bool g_dataDirMade = false;
Files::WriteFault g_writeFault;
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

std::string ErrnoText() {
    return std::strerror(errno);
}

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

template <class Buffer>
std::optional<Buffer> ReadWhole(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Buffer out;
    char chunk[16384];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        out.insert(out.end(), chunk, chunk + in.gcount());
        if (in.eof()) break;
    }
    if (in.bad()) return std::nullopt;
    return out;
}

}  // namespace

fs::path Files::DataDir() {
    if (!g_dataDir) g_dataDir = DefaultDataDir();
    if (!g_dataDirMade) {
        std::error_code ec;
        fs::create_directories(*g_dataDir, ec);
        if (ec) Log::Error("Files: cannot create data folder {}: {}", g_dataDir->string(), ec.message());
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

std::optional<std::string> Files::ReadText(const fs::path& path) {
    return ReadWhole<std::string>(path);
}

std::optional<std::vector<uint8_t>> Files::ReadBytes(const fs::path& path) {
    return ReadWhole<std::vector<uint8_t>>(path);
}

bool Files::WriteFileAtomic(const fs::path& path, std::string_view text) {
    return WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool Files::WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    std::error_code ec;
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    fs::create_directories(dir, ec);
    if (ec) {
        Log::Error("Files: cannot write {}: cannot create folder {}: {}", path.string(), dir.string(),
                   ec.message());
        return false;
    }
    const fs::path temp = path.string() + fmt::format(".tmp-{}-{}", ::getpid(), g_tempCounter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Files: cannot write {}: {}", path.string(), ErrnoText());
        return false;
    }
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
    if (::fsync(fd) != 0) return fail(ErrnoText());
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(ErrnoText());
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(ErrnoText());
    SyncDirectory(dir);
    return true;
}

bool Files::MoveAside(const fs::path& path, std::string_view suffix) {
    const fs::path aside = path.string() + std::string(suffix);
    std::error_code ec;
    // rename() replaces a file of the target name but not a folder; clear either first.
    fs::remove_all(aside, ec);
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Files: cannot move {} aside to {}: {}", path.string(), aside.string(), ec.message());
        return false;
    }
    return true;
}

void Files::SetWriteFaultForTests(WriteFault fault) {
    g_writeFault = std::move(fault);
}

}  // namespace host
