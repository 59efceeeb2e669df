#include "host/StillPacer.h"

#include <gtest/gtest.h>

using host::StillPacer;

namespace {

constexpr double F = 1.0 / 60.0;

// One frame of a loop: when it comes, whether input waits, the step the pacer gives (-1: none),
// and, for a frame that steps, what the step drew and how long the engine says it may sleep.
struct Frame {
    double now;
    bool input;
    double step;
    bool drawn;
    double idle;
};

void Play(StillPacer& pacer, const std::vector<Frame>& frames) {
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        SCOPED_TRACE("frame " + std::to_string(i) + " at " + std::to_string(f.now));
        const double step = pacer.Begin(f.now, f.input);
        if (f.step < 0) {
            EXPECT_LT(step, 0);
            continue;
        }
        EXPECT_NEAR(step, f.step, 1e-9);
        pacer.End(f.now, f.drawn, f.idle);
    }
}

TEST(StillPacer, FramesThatDrawStepByTheirTimeAndAStallIsCut) {
    StillPacer pacer;
    pacer.Restart(10);
    Play(pacer, {{10 + F, false, F, true, 5},
                 {10 + 2 * F, false, F, true, 5},  // a drawn frame never sleeps, however idle
                 {11, false, StillPacer::MAX_STEP, true, 0}});
}

TEST(StillPacer, AStillScreenSleepsUntilInputOrTheNextDueMomentAndCountsTheTimeSlept) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"wakes when due",
         {{1, false, 0, false, 0.25},  // still: nothing due for 0.25 s
          {1 + F, false, -1, false, 0},
          {1.2, false, -1, false, 0},
          {1.25, false, 0.25, true, 0},  // the whole sleep is game time
          {1.25 + F, false, F, true, 0}}},
        {"input ends the sleep",
         {{1, false, 0, false, 0.25}, {1 + F, false, -1, false, 0}, {1 + 3 * F, true, 3 * F, true, 0}}},
        {"a long sleep is not cut to a stall's step",
         {{1, false, 0, false, 30},
          {2, false, -1, false, 0},
          {31, false, 30, false, 30},
          {40, true, 9, true, 0}}},
        {"a wait under a frame is no sleep", {{1, false, 0, false, F}, {1 + F, false, F, false, F / 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StillPacer pacer;
        pacer.Restart(1);
        Play(pacer, c.frames);
    }
}

TEST(StillPacer, ARestartStepsAtOnceFromItsOwnTime) {
    // A hidden tab: frames stop while the screen sleeps; back in front the game hears of it in the
    // next frame, and the time away is not a step.
    StillPacer pacer;
    pacer.Restart(1);
    Play(pacer, {{1, false, 0, false, 0.25}});
    ASSERT_TRUE(pacer.still());
    pacer.Restart(600);
    EXPECT_FALSE(pacer.still());
    Play(pacer, {{600 + F, false, F, true, 0}});
}

}  // namespace
