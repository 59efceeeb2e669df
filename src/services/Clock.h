#pragma once
// The wall clock as game logic sees it. Everything that asks "what time is it" (time stamps, the
// lives refill, the daily lucky-wheel reset) goes through here, so tests can set the moment.
#include <chrono>
#include <functional>
#include <string>

namespace brixel {

class GameClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // While set, `Now` returns what `now` gives; an empty function goes back to the real clock.
    static void SetNowForTests(std::function<TimePoint()> now);

    // Local calendar date of a moment as "yyyy-MM-dd".
    static std::string LocalDate(TimePoint t);
    // Local "yyyy-MM-dd HH:mm:ss:fff".
    static std::string LocalDateTimeMillis(TimePoint t);
};

}  // namespace brixel
