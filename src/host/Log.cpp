/*
 * Sends log lines to an installed sink, the log file and stderr. The sink comes first and gets
 * lines whether or not console output is on; the file takes warnings, errors, records and marks,
 * but no plain info. A capture swaps the one shared sink and puts the former back when destroyed,
 * so nested captures must end in reverse order.
 */
#include "host/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "host/Files.h"

namespace host {
namespace {
bool g_enabled = true;
Log::Sink g_sink;

struct LogFile {
    std::string path;
    uintmax_t maxBytes = 0;
    bool writing = false;  // a failure inside the file write logs nothing back into it
};
LogFile g_file;
const auto g_loaded = std::chrono::steady_clock::now();

void AppendToFile(const char* level, std::string_view text) {
    if (g_file.path.empty() || g_file.writing) return;
    g_file.writing = true;
    // Rotation comes before the open, so the new line goes to whatever file then stands at the
    // path.
    Files::RotateIfLarger(g_file.path, g_file.maxBytes);
    // Opened per line: lines are rare, and each one is on the disk before the game goes on.
    if (std::FILE* f = std::fopen(g_file.path.c_str(), "a")) {
        char stamp[32] = "";
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        if (gmtime_r(&now, &tm)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
        // The length is passed along because a string_view need not end in a null character.
        std::fprintf(f, "%s [%s] %.*s\n", stamp, level, int(text.size()), text.data());
        std::fclose(f);
    }
    g_file.writing = false;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::OpenFile(const std::string& path, uintmax_t maxBytes) {
    g_file.path = path;
    g_file.maxBytes = maxBytes;
}

void Log::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Log::Enabled() {
    return g_enabled;
}

void Log::Write(LogLevel level, std::string_view text) {
    if (g_sink) g_sink(level, text);
    if (level != LogLevel::Info) AppendToFile(LevelName(level), text);
    if (g_enabled) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
}

void Log::WriteRecord(std::string_view text) {
    if (g_sink) g_sink(LogLevel::Info, text);
    AppendToFile("info", text);
    if (g_enabled) std::fprintf(stderr, "[info] %.*s\n", int(text.size()), text.data());
}

double Log::SecondsSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_loaded).count();
}

bool Log::Tracing() {
    // The environment is read once, at the first call, and a change made later is not seen. An
    // empty value counts as unset.
    static const bool tracing = [] {
        const char* v = std::getenv("BRIXEL_STARTUP_TRACE");
        return v && *v;
    }();
    return tracing;
}

void Log::WriteMark(std::string_view text) {
    // Read before the formatting and the file write, so their cost is not in the figure.
    const double at = SecondsSinceStart();
    AppendToFile("info", fmt::format("trace {:.4f} s: {}", at, text));
}

Log::Capture::Capture(Sink sink) : previous_(std::move(g_sink)) {
    g_sink = std::move(sink);
}
Log::Capture::~Capture() {
    g_sink = std::move(previous_);
}

// The sink holds `this`. lines_ is declared before capture_, so it exists before the first line
// arrives and is destroyed after the sink is gone.
LogRecorder::LogRecorder()
    : capture_([this](LogLevel, std::string_view line) { lines_.emplace_back(line); }) {}

bool LogRecorder::Contains(std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace host
