#pragma once
// The engine's debug log. Start-up switches console output off for the whole run; a capture
// installed by a test still sees every line, so tests can assert on log texts either way.
// Warnings and errors also go to the log file when one is open (the data folder's "brixel.log",
// opened at start-up), whatever the console setting: a failed save must leave a trace.
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static constexpr const char* FILE_NAME = "brixel.log";
    static constexpr uintmax_t MAX_FILE_BYTES = 256 * 1024;
    // Appends warnings and errors to `path`, which is rotated to `path`.1 at `maxBytes`; an
    // empty path closes the file.
    static void OpenFile(const std::string& path, uintmax_t maxBytes = MAX_FILE_BYTES);

    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void Write(LogLevel level, std::string_view text);

    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    // An info line that goes to the log file too: a rare fact worth finding after the run (how
    // long start-up took), not a fault.
    template <class... Args>
    static void Record(fmt::format_string<Args...> f, Args&&... args) {
        WriteRecord(fmt::format(f, std::forward<Args>(args)...));
    }
    static void WriteRecord(std::string_view text);
    // Seconds since the program was loaded (its static initialisation), on a steady clock.
    static double SecondsSinceStart();
    // With BRIXEL_STARTUP_TRACE set in the environment, notes in the log file how far the start
    // has come ("trace 0.1234 s: what"), to time its steps; else nothing.
    static bool Tracing();
    template <class... Args>
    static void Mark(fmt::format_string<Args...> f, Args&&... args) {
        if (Tracing()) WriteMark(fmt::format(f, std::forward<Args>(args)...));
    }
    static void WriteMark(std::string_view text);
    template <class... Args>
    static void Warn(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Installs a sink that receives every line while the returned guard lives.
    class Capture {
      public:
        explicit Capture(Sink sink);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

      private:
        Sink previous_;
    };
};

// Collects log lines for a test; `Contains` looks for a substring in any line.
class LogRecorder {
  public:
    LogRecorder();
    bool Contains(std::string_view needle) const;
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
    Log::Capture capture_;
};

}  // namespace host
