/*
 * Checks a small command script in two halves: turning text into commands, and playing those
 * against a board. ParseScript gives back commands with their source line numbers, or an error;
 * RunScript then drives a Target and hands its output to a callback. The fake Target keeps its own
 * clock, so waits and idles take no real time. A run that succeeds returns an empty result, a
 * failed one a message that starts with the script line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/SimScript.h"

using namespace brixel::sim;

TEST(SimScript, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    const auto r = ParseScript(
        "# warm up\n"
        "tap 3 4\n"
        "\n"
        "  wait 0.5   # half a second\n"
        "booster Dynamite\r\n"
        "idle\ncontinue\ngiveup\nstate\nscreenshot out.png");
    ASSERT_FALSE(r.error) << *r.error;
    ASSERT_EQ(r.lines.size(), 8u);
    EXPECT_EQ(r.lines[0].number, 2);
    EXPECT_EQ(std::get<Tap>(r.lines[0].command).col, 3);
    EXPECT_EQ(std::get<Tap>(r.lines[0].command).row, 4);
    EXPECT_EQ(r.lines[1].number, 4);
    EXPECT_DOUBLE_EQ(std::get<Wait>(r.lines[1].command).seconds, 0.5);
    // This line ends in \r\n, so the carriage return must not become part of the kind.
    EXPECT_EQ(std::get<PressBooster>(r.lines[2].command).kind, "Dynamite");
    EXPECT_EQ(std::get<Screenshot>(r.lines[7].command).file, "out.png");
}

TEST(SimScript, AnUnreadableLineIsNamed) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Several cases sit just past a limit: 3600.5 is over the longest wait, and 2147483648 is one
    // more than a 32-bit int holds.
    const Case cases[] = {
        {"tap 1\n", "line 1: 'tap' takes 2 arguments"},
        {"state\ntap -1 2\n", "line 2: tap wants a column and a row"},
        {"wait soon\n", "line 1: wait wants a number"},
        {"wait nan\n", "line 1: wait wants a number"},
        {"idle now\n", "line 1: 'idle' takes 0 arguments"},
        {"wait 3600.5\n", "line 1: wait wants a number of seconds from 0 to 3600"},
        {"tap 2147483648 1\n", "line 1: tap wants a column and a row"},
        {"\n\njump 1 2\n", "line 3: unknown command 'jump'"},
    };
    for (const auto& c : cases) {
        const auto r = ParseScript(c.script);
        ASSERT_TRUE(r.error) << c.script;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the message may go on after the expected text.
        EXPECT_EQ(r.error->rfind(c.error, 0), 0u) << *r.error;
        // One bad line discards the whole script, even the good "state" that comes before the bad
        // tap in the second case.
        EXPECT_TRUE(r.lines.empty());
    }
}

namespace {
// A board stand-in: the board is busy for `busy` seconds after each tap.
struct FakeBoard : Target {
    // Time moves only in Advance, so a run that stops advancing would never see the board become
    // free.
    double time = 0, busyUntil = 0;
    bool ended = false, dialogOpen = false;
    std::vector<std::string> log;
    std::string popup;
    bool Tap(int c, int r) override {
        if (c >= 9 || r >= 9) return false;
        log.push_back("tap " + std::to_string(c) + " " + std::to_string(r));
        busyUntil = time + 0.75;
        return true;
    }
    std::string OpenPopup() override { return popup; }
    bool PressBooster(const std::string& kind) override { return kind == "Dynamite"; }
    void Advance(double s) override { time += s; }
    // The slack absorbs rounding when the time is a sum of many small steps: a total a hair under
    // 0.75 still counts as free.
    bool TapWouldBeAccepted() override { return time + 1e-9 >= busyUntil; }
    bool LevelEnded() override { return ended; }
    bool Continue() override { return dialogOpen; }
    bool GiveUp() override { return dialogOpen; }
    std::string StateLine() override { return "{\"time\":" + std::to_string(time) + "}"; }
    bool Screenshot(const std::string&) override { return true; }
};
}  // namespace

TEST(SimScript, IdleWaitsUntilTheBoardIsFreeAndTheFinalStateIsPrinted) {
    FakeBoard board;
    std::vector<std::string> lines;
    const auto script = ParseScript("tap 1 1\nidle\nstate\n");
    ASSERT_FALSE(script.error);
    EXPECT_FALSE(RunScript(script.lines, board, [&](const std::string& l) { lines.push_back(l); }));
    // The idle may overshoot the 0.75 s by up to one sixtieth of a second, as the board is looked
    // at only between steps.
    EXPECT_NEAR(board.time, 0.75, 1.0 / 60.0 + 1e-9);
    EXPECT_EQ(lines.size(), 2u);  // the asked-for state and the final one
}

TEST(SimScript, IdleGivesUpAfterItsLimit) {
    FakeBoard board;
    // The board never becomes free within the test, so only the limit can end the idle, and
    // running into it is not an error.
    board.busyUntil = 1e9;
    const auto script = ParseScript("idle\n");
    EXPECT_FALSE(RunScript(script.lines, board, [](const std::string&) {}));
    EXPECT_NEAR(board.time, IDLE_LIMIT_SECONDS, 0.02);
}

TEST(SimScript, ACommandThatCannotBeCarriedOutNamesItsLine) {
    FakeBoard board;
    const auto script = ParseScript("booster Dynamite\n\ncontinue\n");
    const auto err = RunScript(script.lines, board, [](const std::string&) {});
    ASSERT_TRUE(err);
    EXPECT_EQ(*err, "line 3: no out-of-moves dialog to continue from");
    const auto missing = RunScript(ParseScript("booster Rocket").lines, board, [](const std::string&) {});
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, "line 1: no booster button Rocket");
}

TEST(SimScript, ATapOffTheBoardIsRefusedByLine) {
    FakeBoard board;
    // The largest int still parses, so here the board refuses the cell, not the parser.
    const auto err = RunScript(ParseScript("tap 1 1\ntap 2147483647 2147483647\n").lines, board,
                               [](const std::string&) {});
    ASSERT_TRUE(err);
    EXPECT_EQ(*err, "line 2: tap 2147483647 2147483647 is not a cell of the board");
    // Only the first tap was logged: the refused one left no trace.
    EXPECT_EQ(board.log.size(), 1u);
}

// A popup only the player could close (a guide waiting for its cell) would hold an idle for its
// whole limit; the script is told instead.
TEST(SimScript, APopupThatStaysOpenThroughAnIdleIsReported) {
    FakeBoard board;
    // Same endless wait as in the limit test; the open popup alone turns it into an error, after
    // STUCK_POPUP_SECONDS.
    board.busyUntil = 1e9;
    board.popup = "Popups/GuidePopup";
    const auto err = RunScript(ParseScript("idle\n").lines, board, [](const std::string&) {});
    ASSERT_TRUE(err);
    EXPECT_EQ(*err, "line 1: idle: Popups/GuidePopup stays open and no command of the script closes it");
    EXPECT_NEAR(board.time, STUCK_POPUP_SECONDS, 0.05);
}
