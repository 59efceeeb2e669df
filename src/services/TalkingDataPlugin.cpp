#include "services/TalkingDataPlugin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "host/Files.h"
#include "host/Log.h"
#include "services/GameUtil.h"

namespace brixel {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// True when the file is non-empty and its last byte is not a line end.
bool EndsMidLine(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0) return false;
    char last = '\n';
    return ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
}

void Append(nlohmann::json line) {
    line["time"] = GameUtil::Time::GetMillisecondsByUtcNow();
    // Texts come from the game and may hold any bytes; never let one stop the record.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');
    const auto path = host::Files::DataPath(TalkingDataPlugin::FILE_NAME);
    host::Files::RotateIfLarger(path, TalkingDataPlugin::MAX_FILE_BYTES);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        host::Log::Warn("TalkingDataPlugin: cannot open {}: {}", path.string(), std::strerror(errno));
        return;
    }
    if (EndsMidLine(fd)) text.insert(text.begin(), '\n');
    // Read access is for the check above. One write per line: appends never interleave inside a line.
    if (!WriteAll(fd, text))
        host::Log::Warn("TalkingDataPlugin: cannot write {}: {}", path.string(), std::strerror(errno));
    ::close(fd);
}

}  // namespace

void TalkingDataPlugin::SessionStarted(std::string_view appId, std::string_view channelId) {
    Append({{"kind", "session_start"}, {"appId", appId}, {"channelId", channelId}});
}

void TalkingDataPlugin::SessionStopped() {
    Append({{"kind", "session_stop"}});
}

void TalkingDataPlugin::TrackEvent(std::string_view eventId, std::string_view label,
                                   const AnalyticsParams* params) {
    nlohmann::json line = {{"kind", "event"}, {"id", eventId}, {"label", label}};
    line["params"] = params ? nlohmann::json(*params) : nlohmann::json(nullptr);
    Append(std::move(line));
}

}  // namespace brixel
