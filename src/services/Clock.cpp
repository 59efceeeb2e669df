/*
 * Supplies the current moment, real or overridden, and writes moments as local text. Both
 * formatters split a moment through LocalTm, so the date part of the two texts agrees.
 */
#include "services/Clock.h"

#include <fmt/format.h>

#include <ctime>

#include "host/Services.h"
#include "services/ServiceSlot.h"

namespace brixel {
namespace {

std::function<GameClock::TimePoint()>& Override() {
    // The tag gives this function object a slot of its own, apart from another value of the same
    // type.
    auto* const now = &ServiceValue<std::function<GameClock::TimePoint()>, struct ClockOverrideTag>();
    return *now;
}

std::tm LocalTm(GameClock::TimePoint t) {
    // Flooring first keeps moments before 1970 in the right second, whatever rounding to_time_t
    // uses.
    const std::time_t secs =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm tm{};
    localtime_r(&secs, &tm);
    return tm;
}

}  // namespace

GameClock::TimePoint GameClock::Now() {
    auto& f = Override();
    return f ? f() : std::chrono::system_clock::now();
}

void GameClock::SetNowForTests(std::function<TimePoint()> now) {
    Override() = std::move(now);
}

std::string GameClock::LocalDate(TimePoint t) {
    const std::tm tm = LocalTm(t);
    return fmt::format("{:04}-{:02}-{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string GameClock::LocalDateTimeMillis(TimePoint t) {
    const std::tm tm = LocalTm(t);
    // Measured from the floored second, so it stays within 0 to 999: 1 ms before the epoch lies in
    // second -1 and gives 999.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(t - std::chrono::floor<std::chrono::seconds>(t))
            .count();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}:{:03}", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
}

}  // namespace brixel
