#pragma once
// General helpers used across the game: the guarded call, the shared text formatter, the chunked
// stream copy, the screen's safe area, Unix time stamps and the silent debug line.
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/Math.h"
#include "services/Clock.h"

namespace brixel {

class GameUtil {
  public:
    using OnFailure = std::function<void(const std::string& message)>;

    // Runs `action`; an exception is logged as "TryCatchAction Exception (callback) ..." and its
    // message handed to `onFailure`. An action returning bool is the query form: its result, or
    // false after a failure. A void action gives true when it ran through.
    template <class F>
    static bool TryCatchAction(F&& action, const OnFailure& onFailure = {}) {
        try {
            if constexpr (std::is_same_v<std::invoke_result_t<F>, bool>) {
                return std::invoke(action);
            } else {
                std::invoke(action);
                return true;
            }
        } catch (const std::exception& e) {
            Failed(e.what(), TypeNameOf(e), onFailure);
        } catch (...) {
            Failed("unknown exception", "", onFailure);
        }
        return false;
    }

    // Formats into one shared buffer (cleared before each use) and returns its text. A null
    // format gives the empty text; so does a format the arguments do not fit, with a log line.
    template <class... A>
    static std::string Format(const char* format, const A&... args) {
        if (format == nullptr) return {};
        return VFormat(format, fmt::make_format_args(args...));
    }

    // Copies in chunks of at most 2000 bytes: at most `totalLength` bytes when it is above 0,
    // everything when it is negative, nothing for 0. Flushes the output. Returns bytes copied.
    static int64_t CopyStream(std::istream& input, std::ostream& output, int64_t totalLength);

    // The whole screen, in pixels: the game draws edge to edge and keeps its own margins.
    static host::Rect GetSafeArea();

    // A debug line "yyyy-MM-dd HH:mm:ss:fff Debug " + channel + content, in local time. Release
    // builds keep these quiet, so the line is only built and returned, never written.
    static std::string Log(std::string_view channel, std::string_view content);

    struct Time {
        static constexpr int64_t TOTAL_MINUTE_SECOND = 60;
        static constexpr int64_t TOTAL_HOUR_SECOND = 3600;
        static constexpr int64_t TOTAL_DAY_SECOND = 86400;

        // Whole seconds (milliseconds) since 1970-01-01 UTC, rounded to nearest, halves to even.
        static int64_t GetTimeStampByUtcNow();
        static int64_t GetMillisecondsByUtcNow();
        static int64_t GetTimeStampByDateTime(GameClock::TimePoint time);
        static int64_t GetMillisecondsByDateTime(GameClock::TimePoint time);
    };

  private:
    static std::string VFormat(const char* format, fmt::format_args args);
    static void Failed(const std::string& message, const std::string& type, const OnFailure& onFailure);
    static std::string TypeNameOf(const std::exception& e);
};

}  // namespace brixel
