#include "host/Log.h"

#include <cstdio>

namespace host {
namespace {
bool g_enabled = true;
Log::Sink g_sink;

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

void Log::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Log::Enabled() {
    return g_enabled;
}

void Log::Write(LogLevel level, std::string_view text) {
    if (g_sink) g_sink(level, text);
    if (g_enabled) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
}

Log::Capture::Capture(Sink sink) : previous_(std::move(g_sink)) {
    g_sink = std::move(sink);
}
Log::Capture::~Capture() {
    g_sink = std::move(previous_);
}

LogRecorder::LogRecorder()
    : capture_([this](LogLevel, std::string_view line) { lines_.emplace_back(line); }) {}

bool LogRecorder::Contains(std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace host
