/*
 * Exercises the helpers of GameUtil: time stamps, guarded calls, text formatting, stream copying,
 * the safe area and debug lines. The time tests work by moving the fixture's now, which GameClock
 * reads at each call, so no test waits for real time. Failures inside the helpers are expected to
 * come back as false or empty text plus a log line, not as exceptions. ChunkSink stands at the
 * receiving end of the stream copy and measures how the bytes arrive.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "services/GameUtil.h"

namespace brixel {
namespace {

using namespace std::chrono_literals;
using GameUtilTest = testing::ServicesFixture;

GameClock::TimePoint At(std::chrono::milliseconds sinceEpoch) {
    return GameClock::TimePoint(sinceEpoch);
}

// A stamp exactly between two seconds goes to the even one: 1500 ms and 2500 ms both give 2, and
// 3500 ms gives 4. One millisecond past the half, 2501 ms, gives 3. Negative times follow the same
// rule, so -500 ms gives 0 and -1500 ms gives -2.
TEST_F(GameUtilTest, SecondStampsRoundHalvesToEven) {
    struct Case {
        std::chrono::milliseconds at;
        int64_t seconds;
    };
    const std::vector<Case> cases = {
        {1500ms, 2}, {2500ms, 2}, {2501ms, 3},   {2499ms, 2},   {500ms, 0},    {3500ms, 4},
        {0ms, 0},    {-500ms, 0}, {-1500ms, -2}, {-1400ms, -1}, {-2600ms, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtil::Time::GetTimeStampByDateTime(At(c.at)), c.seconds) << c.at.count() << " ms";
    }
    // The fixture's clock function returns this member, so assigning it is enough to change the
    // current time.
    now = At(1500ms);
    EXPECT_EQ(GameUtil::Time::GetTimeStampByUtcNow(), 2);
    now = At(2500ms);
    EXPECT_EQ(GameUtil::Time::GetTimeStampByUtcNow(), 2);
}

TEST_F(GameUtilTest, MillisecondStampsRoundTheSameWay) {
    // 1500 microseconds are 1.5 ms, a half again, and go to the even 2, as do 2500.
    now = GameClock::TimePoint(std::chrono::microseconds(1500));
    EXPECT_EQ(GameUtil::Time::GetMillisecondsByUtcNow(), 2);
    now = GameClock::TimePoint(std::chrono::microseconds(2500));
    EXPECT_EQ(GameUtil::Time::GetMillisecondsByUtcNow(), 2);
    now = GameClock::TimePoint(std::chrono::microseconds(2501));
    EXPECT_EQ(GameUtil::Time::GetMillisecondsByUtcNow(), 3);
    EXPECT_EQ(GameUtil::Time::TOTAL_DAY_SECOND, 24 * GameUtil::Time::TOTAL_HOUR_SECOND);
}

TEST_F(GameUtilTest, TryCatchActionLogsAndReportsAFailure) {
    host::LogRecorder log;
    std::string reported;
    const bool ok = GameUtil::TryCatchAction([] { throw std::runtime_error("disk on fire"); },
                                             [&](const std::string& m) { reported = m; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(reported, "disk on fire");
    // One failure writes one log line, although the message also goes to the callback.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(
        log.Lines()[0],
        "TryCatchAction Exception (callback)  , error : disk on fire , stackTrace: std::runtime_error .");

    // Anything thrown is caught, with or without a failure action.
    EXPECT_FALSE(GameUtil::TryCatchAction([] { throw 42; }));
    // 42 is not a std::exception and has no message to show, so a fixed text takes its place.
    EXPECT_TRUE(log.Contains("error : unknown exception"));
}

TEST_F(GameUtilTest, TheQueryFormGivesTheResultOrFalse) {
    EXPECT_TRUE(GameUtil::TryCatchAction([] { return true; }));
    EXPECT_FALSE(GameUtil::TryCatchAction([] { return false; }));
    // The explicit bool return type matters: a lambda that just throws would be deduced as void
    // and pick the other form. To the caller, a throw and a plain false look the same.
    EXPECT_FALSE(GameUtil::TryCatchAction([]() -> bool { throw std::logic_error("no"); }));
    int ran = 0;
    // An action without a result counts as true once it has run to its end.
    EXPECT_TRUE(GameUtil::TryCatchAction([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

TEST_F(GameUtilTest, FormatFillsPositionsAndGivesEmptyTextForBadInput) {
    EXPECT_EQ(GameUtil::Format("{0}:{1}", 5, "07"), "5:07");
    EXPECT_EQ(GameUtil::Format("x{0}", 12), "x12");
    EXPECT_EQ(GameUtil::Format("{1}{0}", 'a', 'b'), "ba");
    EXPECT_EQ(GameUtil::Format(nullptr, 1), "");
    host::LogRecorder log;
    // One argument fills position 0 only, so {2} is out of range. The result is empty text and a
    // log line, with no exception.
    EXPECT_EQ(GameUtil::Format("{2}", 1), "");
    EXPECT_TRUE(log.Contains("GameUtil.Format"));
    // The shared buffer is cleared between uses.
    EXPECT_EQ(GameUtil::Format("{0}", std::string(3000, 'z')).size(), 3000u);
    // Two characters straight after the 3000 above would show any leftover of the longer text.
    EXPECT_EQ(GameUtil::Format("ab"), "ab");
}

// Records the largest single write.
class ChunkSink : public std::stringbuf {
  public:
    std::streamsize largest = 0;
    int syncs = 0;

  protected:
    // Bulk writes to the stream arrive here. The size is noted and the bytes are passed on, so
    // str() still holds the full copy.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        largest = std::max(largest, n);
        return std::stringbuf::xsputn(s, n);
    }
    // A flush of the stream ends up here. Returning 0 reports success, where -1 would mark the
    // stream as bad.
    int sync() override {
        ++syncs;
        return 0;
    }
};

TEST_F(GameUtilTest, CopyStreamCopiesInChunks) {
    // 5001 bytes need three chunks of at most 2000: 2000, 2000 and 1001. The pattern repeats every
    // 256 bytes, which does not divide 2000, so a repeated or swapped chunk would be noticed.
    std::string data(5001, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);
    struct Case {
        int64_t total;
        size_t copied;
    };
    // A total of -1 copies to the end, 2500 stops inside the second chunk, and 9000 ends with the
    // input at 5001.
    for (const Case c : {Case{-1, 5001}, Case{2500, 2500}, Case{2000, 2000}, Case{9000, 5001}, Case{0, 0}}) {
        std::istringstream in(data);
        ChunkSink sink;
        std::ostream out(&sink);
        EXPECT_EQ(GameUtil::CopyStream(in, out, c.total), int64_t(c.copied)) << c.total;
        EXPECT_EQ(sink.str(), data.substr(0, c.copied));
        EXPECT_LE(sink.largest, 2000);
        // One flush per call, even when the total is 0 and nothing was written.
        EXPECT_EQ(sink.syncs, 1);
    }
}

TEST_F(GameUtilTest, TheSafeAreaIsTheWholeScreen) {
    // Before an Engine exists there is no screen size, so the rectangle is the default one.
    EXPECT_EQ(GameUtil::GetSafeArea(), host::Rect{});
    host::Engine engine(host::EngineOptions{true, 720, 1280, "t"});
    EXPECT_EQ(GameUtil::GetSafeArea(), (host::Rect{0, 0, 720, 1280}));
}

TEST_F(GameUtilTest, DebugLinesCarryTheLocalTimeToTheMillisecond) {
    // The fixture's time lies on a whole second, so adding 42 ms must print as 042. The date and
    // hour are matched by shape alone because they depend on the local time zone.
    now += 42ms;
    const std::string line = GameUtil::Log("[Ad] ", "shown");
    EXPECT_TRUE(
        std::regex_match(line, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:042 Debug \[Ad\] shown)")))
        << line;
}

}  // namespace
}  // namespace brixel
