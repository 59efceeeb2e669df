/*
 * Steps an engine by hand and checks on which frame a coroutine task resumes, what ends it early,
 * and how scene loads proceed beside it. The fixture makes scene A active and steps once; from
 * then on time moves only through Frames, a sixtieth of a second per step. A task runs inside
 * Start up to its first wait, and later steps carry it from wait to wait. Task bodies write to
 * locals of the test, so those locals must outlive the task.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Time.h"

using namespace host;

namespace {
constexpr float FRAME = 1.0f / 60.0f;

struct TaskFixture : ::testing::Test {
    Engine engine;
    TaskFixture() {
        engine.scenes().Register("A", [](Scene&) {});
        engine.scenes().Register("B", [](Scene&) {});
        engine.scenes().LoadScene("A");
        engine.Step(FRAME);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(FRAME);
    }
};

// Has no behaviour of its own: it only gives StartTask a component to tie a task to.
struct Owner : Behaviour {};
}  // namespace

TEST_F(TaskFixture, WaitHalfSecondAtSixtyFramesResumesOnTheThirtiethFrame) {
    int64_t resumedAt = -1;
    const int64_t startFrame = engine.frameCount();
    // The captures live in the closure and not in the coroutine's frame, so the lambda keeps a
    // name. A closure made and called in one expression would be gone at the first resumption.
    auto t = [&]() -> Task {
        co_await WaitSeconds(0.5f);
        resumedAt = engine.frameCount();
    };
    engine.tasks().Start(t());
    // 29 / 60 = 0.483 s is still short of the half second; the next step reaches 30 / 60 = 0.5 s.
    // The rounding of thirty added floats must not push the resumption to a 31st frame.
    Frames(29);
    EXPECT_EQ(resumedAt, -1);
    Frames(1);
    EXPECT_EQ(resumedAt, startFrame + 30);
}

TEST_F(TaskFixture, RunsSynchronouslyToFirstWaitAndFramesAndUntilWork) {
    std::vector<int> log;
    bool gate = false;
    auto t = [&]() -> Task {
        log.push_back(1);
        co_await WaitFrames(2);
        log.push_back(2);
        co_await WaitUntil([&] { return gate; });
        log.push_back(3);
    };
    engine.tasks().Start(t());
    // Before any frame has been stepped, Start itself has already run the body as far as
    // WaitFrames.
    EXPECT_EQ(log, std::vector<int>{1});
    Frames(1);
    EXPECT_EQ(log, std::vector<int>{1});
    Frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    // The predicate is false on these three frames, so the task must stay parked however often it
    // is asked.
    Frames(3);
    EXPECT_EQ(log.size(), 2u);
    gate = true;
    Frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine.tasks().Count(), 0u);
}

TEST_F(TaskFixture, AwaitingAnotherTaskResumesWhenItEnds) {
    std::vector<std::string> log;
    auto child = [&]() -> Task {
        log.push_back("child start");
        co_await WaitSeconds(0.1f);
        log.push_back("child end");
    };
    auto parent = [&]() -> Task {
        co_await child();
        log.push_back("parent after child");
        co_await child();  // a second child, after the first has been freed
        log.push_back("parent end");
    };
    engine.tasks().Start(parent());
    // Each child waits 0.1 s, six frames, so two in a row need about twelve; 30 leaves room for
    // both.
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"child start", "child end", "parent after child", "child start",
                                             "child end", "parent end"}));
}

TEST_F(TaskFixture, DestroyingTheOwnerEndsTheTaskWithoutResumingIt) {
    Object* o = CreateObject("board");
    auto* owner = o->AddComponent<Owner>();
    int steps = 0;
    auto t = [&]() -> Task {
        for (;;) {
            ++steps;
            co_await WaitFrames(1);
        }
    };
    const TaskId id = owner->StartTask(t());
    Frames(3);
    // One step ran inside Start and one on each of the three frames: 1 + 3 = 4.
    EXPECT_EQ(steps, 4);
    Destroy(o);
    Frames(1);  // Update and tasks still run this frame; the owner is released at its end
    const int atRelease = steps;
    Frames(5);
    EXPECT_EQ(steps, atRelease);
    EXPECT_FALSE(engine.tasks().IsRunning(id));
    EXPECT_EQ(engine.tasks().Count(), 0u);
}

TEST_F(TaskFixture, SceneSwitchEndsTheOldScenesTasks) {
    auto* owner = CreateObject("scene object")->AddComponent<Owner>();
    bool resumed = false;
    auto t = [&]() -> Task {
        co_await WaitSeconds(1.0f);
        resumed = true;
    };
    owner->StartTask(t());
    engine.scenes().LoadScene("B");
    // Two seconds, twice the task's wait: had it survived the switch, it would have resumed by
    // now.
    Frames(120);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(engine.scenes().ActiveScene()->name(), "B");
    EXPECT_EQ(engine.tasks().Count(), 0u);
}

TEST_F(TaskFixture, ErrorInsideTaskIsLoggedAndStopsIt) {
    LogRecorder log;
    bool after = false;
    auto inner = []() -> Task {
        co_await WaitFrames(1);
        throw std::runtime_error("tile index out of range");
    };
    auto outer = [&]() -> Task {
        // The exception thrown in inner comes out of this await, so outer ends here as well and
        // the next line is never reached. Both tasks must be gone from the count afterwards.
        co_await inner();
        after = true;
    };
    engine.tasks().Start(outer());
    Frames(3);
    EXPECT_FALSE(after);
    EXPECT_TRUE(log.Contains("tile index out of range"));
    EXPECT_EQ(engine.tasks().Count(), 0u);
}

TEST_F(TaskFixture, EndOfFrameWaitResumesInTheSameFrame) {
    int64_t at = -1;
    auto t = [&]() -> Task {
        co_await WaitEndOfFrame();
        at = engine.frameCount();
    };
    engine.tasks().Start(t());
    // No step lies between Start and this read, so the next step has the number started + 1, and
    // the task must resume before that same step returns.
    const int64_t started = engine.frameCount();
    Frames(1);
    EXPECT_EQ(at, started + 1);
}

TEST_F(TaskFixture, StopEndsATaskThatStopsItself) {
    int steps = 0;
    TaskId id = 0;
    auto t = [&]() -> Task {
        for (;;) {
            // The first pass runs inside Start, before id is assigned; the third comes two frames
            // later, when id is valid. Stop is called from the running body, which still goes on
            // to its await but must not return from it.
            if (++steps == 3) engine.tasks().Stop(id);
            co_await WaitFrames(1);
        }
    };
    id = engine.tasks().Start(t());
    Frames(10);
    EXPECT_EQ(steps, 3);
}

TEST_F(TaskFixture, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    std::vector<std::string> events;
    engine.scenes().sceneUnloaded.Add([&](Scene& s) { events.push_back("unloaded " + s.name()); });
    engine.scenes().sceneLoaded.Add([&](Scene& s) { events.push_back("loaded " + s.name()); });
    EXPECT_FALSE(engine.scenes().AdvancesNextFrame());
    auto op = engine.scenes().LoadSceneAsync("B");
    // Set before the first step, since a load that is allowed to activate would switch scenes
    // there.
    op->allowSceneActivation = false;
    // A still window may not sleep while the load climbs, and may while it is held.
    EXPECT_TRUE(engine.scenes().AdvancesNextFrame());
    // Nothing is loaded before activation: the load stands ready from its first frame.
    Frames(1);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    Frames(9);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    // While the load is held, stepping cannot move it on; once the flag is set again the very next
    // frame has work to do.
    EXPECT_FALSE(engine.scenes().AdvancesNextFrame());
    EXPECT_EQ(engine.scenes().ActiveScene()->name(), "A");
    op->allowSceneActivation = true;
    EXPECT_TRUE(engine.scenes().AdvancesNextFrame());
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(engine.scenes().AdvancesNextFrame());
    EXPECT_EQ(engine.scenes().ActiveScene()->name(), "B");
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded A", "loaded B"}));
    // The clock of the level starts again at the activation, so the ten frames spent holding do
    // not count.
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.0, 1e-9);
}

TEST_F(TaskFixture, PersistentObjectsSurviveSceneLoads) {
    Object* keep = CreateObject("AudioManager");
    DontDestroyOnLoad(keep);
    // A Ref tests false once its object is destroyed, where a raw pointer could not be asked. The
    // persistent object may be kept as a plain pointer because it outlives the load.
    Ref<Object> lose(CreateObject("board"));
    engine.scenes().LoadScene("B");
    Frames(2);
    EXPECT_EQ(Object::Find("AudioManager"), keep);
    EXPECT_FALSE(lose);
}

TEST_F(TaskFixture, LoadingAnUnknownSceneIsReportedAndChangesNothing) {
    LogRecorder log;
    auto op = engine.scenes().LoadSceneAsync("Nowhere");
    Frames(2);
    // A failed load still hands back an operation, and it counts as done, so code waiting for
    // isDone does not hang.
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.scenes().ActiveScene()->name(), "A");
    EXPECT_TRUE(log.Contains("Nowhere"));
}

namespace {
// A global because CountChars is a free function and cannot capture a local of the test.
int g_owned = 0;
// The text is taken by value so that the coroutine's own frame holds it across the wait.
Task CountChars(std::string text) {
    co_await WaitFrames(1);
    g_owned += int(text.size());
}
}  // namespace

// Temporaries that own memory inside the co_await expression itself: a predicate capturing a
// string and a shared handle, a child task given a string. Each must be destroyed exactly once.
// g++ 12 destroys such temporaries twice (the game is built with clang, see ARCHITECTURE.md).
TEST_F(TaskFixture, TemporariesInsideAnAwaitAreDestroyedOnce) {
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
    GTEST_SKIP() << "g++ " << __GNUC__ << " destroys co_await temporaries twice";
#endif
    g_owned = 0;
    auto t = []() -> Task {
        auto shared = std::make_shared<int>(1);
        // The predicate holds a second reference to shared and a string too long for the usual
        // in-place storage, so a wrong number of destructions touches the count and the heap.
        co_await WaitUntil([s = std::string(200, 'y'), shared] { return !s.empty() && *shared == 1; });
        co_await CountChars(std::string(100, 'x'));
        // With the predicate's copy gone the count is back to 1; a copy left behind would make it
        // 2 and the total 102.
        g_owned += int(shared.use_count());
    };
    engine.tasks().Start(t());
    Frames(10);
    EXPECT_EQ(g_owned, 101);  // 100 characters, and the handle held by this task alone
}
