/*
 * Checks the helpers that turn lives and waiting time into the texts and progress shown to the
 * player.
 */
#include <gtest/gtest.h>

#include <vector>

#include "player/LivesText.h"

namespace brixel {
namespace {

using namespace std::chrono_literals;

TEST(LivesText, TimersShowTheWaitOrFull) {
    struct Case {
        std::chrono::seconds left;
        int lives;
        const char* bar;
        const char* dialog;
    };
    // With 5 as the maximum, 3725 s is 62 * 60 + 5: the bar counts past 59 minutes, while the
    // dialog carries an hour. A negative wait reads as zero, and full lives override the wait.
    const std::vector<Case> cases = {
        {1400s, 4, "23:20", "00:23:20"}, {59s, 1, "00:59", "00:00:59"},   {0s, 4, "00:00", "00:00:00"},
        {-5s, 4, "00:00", "00:00:00"},   {3725s, 0, "62:05", "01:02:05"}, {100s, 5, "Full", "00:00:00"},
        {100s, 8, "Full", "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LivesText::BarTimer(c.left, c.lives, 5), c.bar) << c.left.count();
        EXPECT_EQ(LivesText::DialogTimer(c.left, c.lives, 5), c.dialog) << c.left.count();
    }
}

TEST(LivesText, CountProgressAndTopUp) {
    EXPECT_EQ(LivesText::Count(3, 5), "3/5");
    EXPECT_FLOAT_EQ(LivesText::Progress(3, 5), 0.6f);
    // A maximum of 0 gives 0 instead of a division.
    EXPECT_FLOAT_EQ(LivesText::Progress(3, 0), 0.0f);
    EXPECT_TRUE(LivesText::CanTopUp(4, 5));
    EXPECT_FALSE(LivesText::CanTopUp(5, 5));
}

}  // namespace
}  // namespace brixel
