// A window whose picture does not change presents nothing and the main loop waits for input, as
// long as nothing is due; whatever is due (a timer, a tween's delay, a resting animation) limits
// the wait, and input wakes the loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "host/Animator.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Input.h"
#include "host/Time.h"
#include "host/Timer.h"
#include "host/Tween.h"

using namespace host;

namespace {

constexpr float FRAME = 1 / 60.f;
constexpr double LONGEST_WAIT = 0.5;  // nothing due: behaviours are still looked at this often
constexpr double POLL = 0.1;          // a tween runs that draws nothing

// Runs `fn` in Update on every frame.
class EveryFrame : public Behaviour {
  public:
    explicit EveryFrame(std::function<void()> fn) : fn_(std::move(fn)) {}
    void Update() override { fn_(); }

  private:
    std::function<void()> fn_;
};

struct StillWindow : ::testing::Test {
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    void SetUp() override {
        // Tests run with SDL's dummy video driver, which opens windows without a display.
        const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
        engine = std::make_unique<Engine>(
            EngineOptions{.headless = false, .width = 120, .height = 160, .vsync = false});
        engine->scenes().Register("S", [](Scene&) {});
        engine->scenes().LoadScene("S");
        engine->Step(FRAME);
        camera = CreateObject("cam")->AddComponent<Camera>();
        camera->backgroundColor = Color::RGB8(20, 40, 60);
        engine->Step(FRAME);
        engine->Step(FRAME);
    }
};

}  // namespace

TEST_F(StillWindow, AStillFrameIsNotPresentedAndTheLoopMayWaitUntilAChangeDrawsAgain) {
    const Engine::FrameCounts before = engine->frameCounts();
    engine->Step(FRAME);
    EXPECT_FALSE(engine->frameDrawn());
    EXPECT_EQ(engine->frameCounts().drawn, before.drawn);
    EXPECT_EQ(engine->frameCounts().still, before.still + 1);
    EXPECT_DOUBLE_EQ(engine->IdleSeconds(), LONGEST_WAIT);

    camera->backgroundColor = Color::RGB8(200, 40, 60);
    engine->Step(FRAME);
    EXPECT_TRUE(engine->frameDrawn());
    EXPECT_EQ(engine->frameCounts().drawn, before.drawn + 1);
    EXPECT_DOUBLE_EQ(engine->IdleSeconds(), 0);  // a changing picture keeps the frame rate
    engine->Step(FRAME);
    EXPECT_FALSE(engine->frameDrawn());
}

TEST_F(StillWindow, WhatIsDueLimitsTheWait) {
    float value = 0;  // drawn by nobody
    struct Case {
        const char* what;
        std::function<void()> arrange;
        double wait;
    };
    const Case cases[] = {
        {"a timer", [] { Timer::Register(0.05f, [] {}); }, 0.05},
        {"a timer in game time at half speed",
         [] {
             Time::SetTimeScale(0.5f);
             Timer::Register(0.05f, [] {});
         },
         0.1},
        {"a timer in real time at half speed",
         [] {
             Time::SetTimeScale(0.5f);
             Timer::Register(
                 0.05f, [] {}, {}, false, /*useRealTime=*/true);
         },
         0.05},
        {"a tween in its delay",
         [&] { Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 1).SetDelay(0.15f); }, 0.15},
        {"a running tween that changes nothing drawn",
         [&] { Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 1); }, POLL},
        {"a paused tween",
         [&] { Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 1).Pause(); }, LONGEST_WAIT},
        {"a step asked for",
         [] {
             CreateObject("asks")->AddComponent<EveryFrame>(
                 [] { Engine::Current().RequestStepWithin(0.07); });
         },
         0.07},
        {"the next frame asked for at once",
         [] {
             CreateObject("asks")->AddComponent<EveryFrame>([] { Engine::Current().RequestFrameAtOnce(); });
         },
         0},
        {"the next frame asked for by a moment, sooner than the timer",
         [] {
             Timer::Register(0.2f, [] {});
             CreateObject("asks")->AddComponent<EveryFrame>(
                 [] { Engine::Current().RequestFrameWithin(0.03); });
         },
         0.03},
        {"a step asked for while the clock stands",
         [] {
             Time::SetTimeScale(0);
             CreateObject("asks")->AddComponent<EveryFrame>(
                 [] { Engine::Current().RequestStepWithin(0.07); });
         },
         LONGEST_WAIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Time::SetTimeScale(1);
        Tweens::KillAll();
        engine->timers().CancelAll();
        Object* asks = Object::Find("asks");
        if (asks) Destroy(asks);
        engine->Step(FRAME);
        c.arrange();
        engine->Step(0);  // the clock stands: what is left is exactly what was set
        EXPECT_FALSE(engine->frameDrawn());
        EXPECT_NEAR(engine->IdleSeconds(), c.wait, 1e-6);
    }
}

// A looping clip that rests holds its pose, so the window goes still, and asks for the frame
// its play resumes on.
TEST_F(StillWindow, ARestingClipLetsTheWindowGoStillAndWakesItWhenItPlaysOn) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pulse";
    clip->length = 0.5f;
    clip->loop = true;
    // Plays to the pose of half a loop past one loop (0.75 s), holds it for 2 s, plays on.
    clip->restAfter = 1;
    clip->restAt = 0.5f;
    clip->restFor = 2;
    Camera* cam = camera;
    clip->sample = [cam](Object&, float t) { cam->backgroundColor = Color(t, 0, 0); };
    CreateObject("pulse")->AddComponent<Animator>()->AddState("Pulse", clip);
    struct Moment {
        float step;  // seconds this frame
        bool drawn;
        float shown;  // the clip's normalised time the picture shows
        double wait;
    };
    const Moment moments[] = {
        {0.2f, true, 0.4f, 0},                                  // playing
        {0.6f, true, 0.5f, 0},                                  // just into the rest: the held pose
        {FRAME, false, 0.5f, LONGEST_WAIT},                     // resting: still, nothing due for a while
        {1.8f, false, 0.5f, 2.75 - 2.6 - FRAME},                // the rest ends soon: the loop wakes for it
        {0.2f, true, 0.5f + (0.2f - 0.15f + FRAME) / 0.5f, 0},  // playing on from the held pose
    };
    float at = 0;
    for (const Moment& m : moments) {
        at += m.step;
        SCOPED_TRACE(at);
        engine->Step(m.step);
        EXPECT_EQ(engine->frameDrawn(), m.drawn);
        EXPECT_NEAR(camera->backgroundColor.r, m.shown, 1e-4);
        EXPECT_NEAR(engine->IdleSeconds(), m.wait, 1e-4);
    }
}

TEST_F(StillWindow, TheLoopSleepsOnAStillWindowAndAPressWakesIt) {
    std::atomic<bool> still{false};
    bool pressed = false, gaveUp = false;
    CreateObject("watch")->AddComponent<EveryFrame>([&] {
        if (engine->frameCounts().still >= 2) still = true;
        if (engine->input().GetPointerDown()) {
            pressed = true;
            engine->RequestQuit();
        }
    });
    // A guard: without the press the loop would sleep on for ever.
    Timer::Register(20, [&] {
        gaveUp = true;
        engine->RequestQuit();
    });
    const Engine::FrameCounts before = engine->frameCounts();
    std::thread presser([&] {
        while (!still) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Most likely the loop is in its wait by now; either way the press must reach it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SDL_Event ev{};
        ev.type = SDL_MOUSEBUTTONDOWN;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = SDL_PRESSED;
        ev.button.x = 60;
        ev.button.y = 80;
        SDL_PushEvent(&ev);
    });
    engine->Run();
    presser.join();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(gaveUp);
    EXPECT_GE(engine->frameCounts().waits, before.waits + 1);
    EXPECT_EQ(engine->frameCounts().drawn, before.drawn);  // nothing changed: nothing presented
}

TEST_F(StillWindow, TheLoopSleepsUntilATimerIsDueAndPresentsWhatItChanged) {
    const Engine::FrameCounts before = engine->frameCounts();
    int64_t waitsBeforeTheTimer = -1, drawnWhenItFired = -1;
    Timer::Register(0.3f, [&] {
        waitsBeforeTheTimer = engine->frameCounts().waits - before.waits;
        drawnWhenItFired = engine->frameCounts().drawn;
        camera->backgroundColor = Color::RGB8(90, 200, 10);
        // Quit once the change has had its frame.
        Timer::Register(0.05f, [&] { engine->RequestQuit(); });
    });
    Timer::Register(20, [&] { engine->RequestQuit(); });  // a guard
    engine->Run();
    EXPECT_GE(waitsBeforeTheTimer, 1);
    EXPECT_EQ(drawnWhenItFired, before.drawn);                 // still until then
    EXPECT_EQ(engine->frameCounts().drawn, before.drawn + 1);  // the change, presented once
}
