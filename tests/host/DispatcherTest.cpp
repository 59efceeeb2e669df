/*
 * Steps an Engine by hand in fixed 1/60 s frames and checks when, in what order and on which
 * thread queued actions run. An action enters through Enqueue, from an Update, from inside another
 * action or from a second thread, and waits until a later engine.Step drains it. The fixture has
 * already spent frame 1 when a test body starts, so the frame numbers expected below count on from
 * there.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Time.h"

using namespace host;

namespace {
constexpr float FRAME = 1.0f / 60.0f;

struct DispatcherFixture : ::testing::Test {
    Engine engine;
    DispatcherFixture() {
        engine.scenes().Register("A", [](Scene&) {});
        engine.scenes().LoadScene("A");
        engine.Step(FRAME);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(FRAME);
    }
};

// Queues an action from its Update, as game code on the main thread does.
struct Poster : Behaviour {
    std::vector<int64_t>* ranAt = nullptr;
    bool posted = false;
    void Update() override {
        if (posted) return;
        posted = true;
        // The pointer is copied out so that the lambda does not capture this: the action runs a
        // frame later and needs nothing of the component by then.
        auto* log = ranAt;
        Engine::Current().dispatcher().Enqueue([log] { log->push_back(Time::FrameCount()); });
    }
};
}  // namespace

TEST_F(DispatcherFixture, ActionsRunOnALaterFrameAndThoseQueuedWhileRunningWaitAFrame) {
    std::vector<int64_t> ranAt;
    Object* o = CreateObject("poster");
    o->AddComponent<Poster>()->ranAt = &ranAt;
    Frames(1);  // Update queues during frame 2
    EXPECT_TRUE(ranAt.empty());
    Frames(1);
    EXPECT_EQ(ranAt, std::vector<int64_t>{3});

    std::vector<int> order;
    Dispatcher& d = engine.dispatcher();
    d.Enqueue([&] {
        order.push_back(1);
        // Queued while the queue is being run, so it stays for the next frame: Pending is 1 after
        // the first step, not 0.
        d.Enqueue([&] { order.push_back(3); });
    });
    d.Enqueue([&] { order.push_back(2); });
    EXPECT_EQ(d.Pending(), 2u);
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(d.Pending(), 1u);
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d.Pending(), 0u);
}

TEST_F(DispatcherFixture, DelayCountsRealSecondsWhateverTheTimeScale) {
    Time::SetTimeScale(0);
    const int64_t queuedAt = engine.frameCount();
    int64_t ranAt = -1;
    engine.dispatcher().Enqueue([&] { ranAt = engine.frameCount(); }, 0.5f);
    // At 1/60 s a frame, 0.5 s is 30 frames, so after 29 the action must still wait. Game time
    // stands still here, which shows the delay does not follow it.
    Frames(29);
    EXPECT_EQ(ranAt, -1);
    Frames(1);
    EXPECT_EQ(ranAt, queuedAt + 30);
    Time::SetTimeScale(1);

    LogRecorder rec;
    bool after = false;
    engine.dispatcher().Enqueue([] { throw std::runtime_error("ad callback broke"); });
    // Queued behind the throwing action, it must still run in the same frame.
    engine.dispatcher().Enqueue([&] { after = true; });
    Frames(1);
    EXPECT_TRUE(rec.Contains("Main-thread action failed: ad callback broke"));
    EXPECT_TRUE(after);
}

TEST_F(DispatcherFixture, ActionsFromAnotherThreadRunOnTheMainThreadInOrder) {
    constexpr int COUNT = 20000;
    const std::thread::id mainId = std::this_thread::get_id();
    std::vector<int> seen;  // touched on the main thread only
    bool offMain = false;
    std::atomic<bool> producerDone{false};
    Dispatcher& d = engine.dispatcher();
    std::thread producer([&] {
        for (int i = 0; i < COUNT; ++i) {
            // The index is captured by value, since the producer's loop has moved on by the time
            // the action runs.
            d.Enqueue([&, i] {
                offMain |= std::this_thread::get_id() != mainId;
                seen.push_back(i);
            });
            if (i % 64 == 0) std::this_thread::yield();
        }
        d.Enqueue([&] { seen.push_back(-1); }, 0.1f);  // a delayed one from the thread as well
        producerDone = true;
    });
    int frames = 0;
    // The frame cap ends the loop even if the producer never finishes.
    while (!producerDone && frames < 1000000) {
        engine.Step(FRAME);
        ++frames;
    }
    producer.join();
    // 0.1 s is 6 frames; 8 leaves two to spare.
    Frames(8);  // the delayed action: 0.1 s after the frame that picked it up
    ASSERT_EQ(seen.size(), size_t(COUNT) + 1);
    EXPECT_FALSE(offMain);
    for (int i = 0; i < COUNT; ++i) ASSERT_EQ(seen[i], i);
    EXPECT_EQ(seen.back(), -1);
    EXPECT_EQ(d.Pending(), 0u);
}
