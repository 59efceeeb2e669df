/*
 * Registers timers on an engine stepped by hand and checks the frame on which they fire, and how
 * pausing, owners, time scale and failing callbacks affect them. Durations are chosen as whole
 * numbers of sixtieths, so expected frames can be counted: 0.5 s is 30 steps. Callbacks write to
 * locals of the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Time.h"
#include "host/Timer.h"

using namespace host;

namespace {
constexpr float FRAME = 1.0f / 60.0f;

struct TimerFixture : ::testing::Test {
    Engine engine;
    TimerFixture() {
        engine.scenes().Register("A", [](Scene&) {});
        engine.scenes().LoadScene("A");
        engine.Step(FRAME);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(FRAME);
    }
};

struct Counter : Behaviour {};
}  // namespace

TEST_F(TimerFixture, OneShotFiresOnceOnTheFrameItsDurationIsReached) {
    std::vector<float> elapsed;
    int64_t firedAt = -1;
    int fires = 0;
    const int64_t start = engine.frameCount();
    Timer t = Timer::Register(
        0.5f, [&] { ++fires, firedAt = engine.frameCount(); }, [&](float e) { elapsed.push_back(e); });
    Frames(29);
    EXPECT_EQ(fires, 0);
    EXPECT_NEAR(t.Elapsed(), 29 * FRAME, 1e-5f);
    EXPECT_NEAR(t.Remaining(), FRAME, 1e-5f);
    Frames(1);
    EXPECT_EQ(firedAt, start + 30);
    EXPECT_TRUE(t.IsDone());
    Frames(30);
    EXPECT_EQ(fires, 1);
    // The update callback also runs on the frame that fires, so 30 frames give 30 values, and the
    // 30 frames after that add none.
    ASSERT_EQ(elapsed.size(), 30u);
    EXPECT_NEAR(elapsed[0], FRAME, 1e-6f);
    EXPECT_FLOAT_EQ(elapsed.back(), 0.5f);  // capped at the duration
    EXPECT_EQ(engine.timers().ActiveCount(), 0);
}

TEST_F(TimerFixture, LoopingTimerPausedAndResumedFiresTheRightNumberOfTimes) {
    int fires = 0;
    Timer t = Timer::Register(
        0.25f, [&] { ++fires; }, {}, /*looping=*/true);
    Frames(60);  // 1 s: four rounds
    EXPECT_EQ(fires, 4);
    Frames(10);  // 10 frames into the fifth round
    t.Pause();
    EXPECT_TRUE(t.IsPaused());
    Frames(120);
    EXPECT_EQ(fires, 4);
    t.Resume();
    Frames(4);  // the fifth round needs 15 frames: 10 before the pause, 5 after
    EXPECT_EQ(fires, 4);
    Frames(1);
    EXPECT_EQ(fires, 5);
    // Two more rounds of 15 frames each: 5 + 2 = 7.
    Frames(30);
    EXPECT_EQ(fires, 7);
    t.Cancel();
    Frames(60);
    EXPECT_EQ(fires, 7);
    EXPECT_TRUE(t.IsDone());
}

TEST_F(TimerFixture, TimerDiesWithItsOwnerWithoutCallingItsActions) {
    Object* o = CreateObject("counter");
    Counter* owner = o->AddComponent<Counter>();
    int updates = 0, fires = 0;
    // Both actions go through owner, so running either one after the release would touch a
    // destroyed component.
    Timer t = Timer::Register(TimerSpec{.duration = 1.0f,
                                        .onComplete = [&, owner] { ++fires, (void)owner->object().name; },
                                        .onUpdate = [&, owner](float) { ++updates, (void)owner->enabled(); },
                                        .owner = owner});
    // A paused timer is not advancing, so its end has to come from its owner and not from reaching
    // its duration. Here the owner is the object, above it is a component.
    Timer paused = Timer::Register(
        1.0f, [&] { ++fires; }, {}, false, false, o);
    paused.Pause();
    Frames(10);
    Destroy(o);
    Frames(1);  // released at the end of this frame
    // Updates may still come during the frame of the release, so the baseline is taken after it.
    const int updatesBefore = updates;
    EXPECT_TRUE(t.IsDone());
    EXPECT_TRUE(paused.IsDone());
    Frames(120);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(engine.timers().ActiveCount(), 0);
}

TEST_F(TimerFixture, RealTimeCancelFromInsideAndTimersMadeInCallbacks) {
    Time::SetTimeScale(0);
    int real = 0, scaled = 0;
    Timer::Register(
        0.1f, [&] { ++real; }, {}, false, /*useRealTime=*/true);
    Timer::Register(0.1f, [&] { ++scaled; });
    // Six frames are 0.1 s of real time and no game time at all.
    Frames(6);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    Time::SetTimeScale(1);

    // A looping timer that cancels itself on its third round, and starts another each round.
    int rounds = 0, spawned = 0;
    // Declared before it is assigned, so that the callback can capture it by reference and find
    // the finished handle in it when it runs.
    Timer self;
    self = Timer::Register(
        0.1f,
        [&] {
            ++rounds;
            Timer::Register(0.05f, [&] { ++spawned; });
            if (rounds == 3) self.Cancel();
        },
        {}, true);
    // Rounds end at about frames 6, 12 and 18, and the last spawned timer needs three more; the
    // rest of the second would expose a fourth round.
    Frames(60);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(spawned, 3);
    EXPECT_TRUE(self.IsDone());
    EXPECT_FALSE(Timer().IsPaused());
    EXPECT_TRUE(Timer().IsDone());
}

TEST_F(TimerFixture, FailingActionIsLoggedAndOtherTimersStillRun) {
    LogRecorder rec;
    int fires = 0;
    // Registered ahead of the counting timer and due at the same time, so the throw must not cut
    // short the pass that fires both.
    Timer::Register(0.05f, [] { throw std::runtime_error("boom"); });
    Timer::Register(0.05f, [&] { ++fires; });
    Frames(3);
    EXPECT_TRUE(rec.Contains("Timer completion failed: boom"));
    EXPECT_EQ(fires, 1);
}
