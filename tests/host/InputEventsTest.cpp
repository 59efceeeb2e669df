/*
 * Feeds hand-built SDL events through TranslateEvent into a headless engine and checks what Input,
 * the pause state and the quit flag report afterwards. The fixture loads an empty scene and runs
 * one step before the test body, so a test starts on a settled frame. Events sent between two
 * calls of NextFrame belong to one frame: a press, a release or a back key is expected to show at
 * once and to be gone after the next step, while the held state lasts until the release.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/InputEvents.h"

using namespace host;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Coordinates are fractions of the window, as SDL reports touches, not pixels. The default touch
// device is an ordinary one; SDL_MOUSE_TOUCHID marks touches that SDL made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Motion and button events use different members of the SDL_Event union, so the type decides which
// one is filled. For motion, the button argument is ignored.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class PauseLog : public Behaviour {
  public:
    explicit PauseLog(std::vector<std::string>* out) : out_(out) {}
    void OnApplicationPause(bool p) override { out_->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { out_->push_back("quit"); }

  private:
    std::vector<std::string>* out_;
};

// Headless, 540 x 960: touches map onto that size.
struct InputFixture : ::testing::Test {
    Engine engine;
    // Refers into engine, so it has to be declared after it: members are initialised in order of
    // declaration.
    Input& in = engine.input();
    InputFixture() {
        engine.scenes().Register("Empty", [](Scene&) {});
        engine.scenes().LoadScene("Empty");
        engine.Step(FRAME);
    }
    void Send(const SDL_Event& e) { TranslateEvent(e, engine); }
    void NextFrame() { engine.Step(FRAME); }
};

}  // namespace

TEST_F(InputFixture, TouchDrivesThePointerInWindowPixelsAndStaysHeldAcrossFrames) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointer());
    // 0.5 * 540 = 270 and 0.25 * 960 = 240.
    EXPECT_EQ(in.PointerPosition(), Vec2(270, 240));

    NextFrame();
    EXPECT_FALSE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointer());
    Send(Finger(SDL_FINGERMOTION, 7, 0.1f, 0.5f));
    EXPECT_EQ(in.PointerPosition(), Vec2(54, 480));
    NextFrame();
    EXPECT_TRUE(in.GetPointer());

    Send(Finger(SDL_FINGERUP, 7, 1.0f, 1.0f));
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_FALSE(in.GetPointer());
    // The release carries a position of its own, and the pointer moves there even though it is no
    // longer held.
    EXPECT_EQ(in.PointerPosition(), Vec2(540, 960));
    NextFrame();
    EXPECT_FALSE(in.GetPointerUp());
    EXPECT_FALSE(in.GetPointer());
}

TEST_F(InputFixture, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    ASSERT_FALSE(in.multiTouchEnabled);
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // Clears the first finger's press, so that a press seen below could come only from the second
    // finger.
    NextFrame();
    Send(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));
    EXPECT_FALSE(in.GetPointerDown());
    Send(Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f));
    EXPECT_EQ(in.PointerPosition(), Vec2(270, 480));
    Send(Finger(SDL_FINGERUP, 2, 0.2f, 0.2f));
    EXPECT_FALSE(in.GetPointerUp());
    EXPECT_TRUE(in.GetPointer());
    Send(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_FALSE(in.GetPointer());

    // Once the first finger is up, the next one is the first again.
    NextFrame();
    Send(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_EQ(in.PointerPosition(), Vec2(54, 96));
}

TEST_F(InputFixture, WithMultiTouchOnEveryFingerPressesAndThePointerIsHeldUntilTheLast) {
    in.multiTouchEnabled = true;
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    NextFrame();
    Send(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));
    EXPECT_TRUE(in.GetPointerDown());
    // The pointer jumps to the newest finger: 0.1 * 540 = 54 and 0.1 * 960 = 96.
    EXPECT_EQ(in.PointerPosition(), Vec2(54, 96));
    NextFrame();
    Send(Finger(SDL_FINGERUP, 2, 0.1f, 0.1f));
    // One release is reported although finger 1 still holds the pointer, so up and held are both
    // true in this frame.
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_TRUE(in.GetPointer());
    Send(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    EXPECT_FALSE(in.GetPointer());
}

TEST_F(InputFixture, MouseCountsOnceAndMirroredEventsAreIgnored) {
    // SDL can report one touch as a mouse event too, and the reverse. Taking both would press
    // twice, so the marked copies are dropped; the right button does not press either.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
    EXPECT_FALSE(in.GetPointerDown());
    EXPECT_FALSE(in.GetPointer());

    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_EQ(in.PointerPosition(), Vec2(10, 20));
    Send(Mouse(SDL_MOUSEMOTION, 30, 40, 0, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(in.PointerPosition(), Vec2(10, 20));
    Send(Mouse(SDL_MOUSEMOTION, 30, 40));
    EXPECT_EQ(in.PointerPosition(), Vec2(30, 40));
    NextFrame();
    EXPECT_TRUE(in.GetPointer());
    Send(Mouse(SDL_MOUSEBUTTONUP, 31, 41));
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_FALSE(in.GetPointer());
}

TEST_F(InputFixture, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    struct Case {
        SDL_Event e;
        bool back;
    } cases[] = {
        {Key(SDLK_ESCAPE), true},     {Key(SDLK_AC_BACK), true}, {Key(SDLK_AC_BACK, /*repeat=*/true), false},
        {Key(SDLK_BACKSPACE), false}, {Key(SDLK_a), false},
    };
    for (const Case& c : cases) {
        // Stepping first clears the previous case's key; otherwise the repeat case would still see
        // the press before it.
        NextFrame();
        Send(c.e);
        EXPECT_EQ(in.BackPressed(), c.back) << c.e.key.keysym.sym;
    }
    NextFrame();
    EXPECT_FALSE(in.BackPressed());
}

TEST_F(InputFixture, FocusAndBackgroundPauseAndResumeTheApplication) {
    std::vector<std::string> log;
    CreateObject("listener")->AddComponent<PauseLog>(&log);
    struct Case {
        SDL_Event e;
        bool paused;
    } cases[] = {
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
        {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true},  // already paused: no second call
        {WindowEvent(SDL_WINDOWEVENT_RESTORED), false},
        {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false},
        {WindowEvent(SDL_WINDOWEVENT_MOVED), false},
        {Plain(SDL_APP_WILLENTERBACKGROUND), true},
        {Plain(SDL_APP_DIDENTERFOREGROUND), false},
    };
    for (const Case& c : cases) {
        Send(c.e);
        EXPECT_EQ(engine.applicationPaused(), c.paused);
    }
    // Eight events give six entries, because only a change of state is reported: the first
    // MINIMIZED finds the application paused already, and MOVED changes nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "pause", "resume", "pause", "resume"}));

    EXPECT_FALSE(engine.quitRequested());
    Send(Plain(SDL_QUIT));
    EXPECT_TRUE(engine.quitRequested());
    // No step has run since SDL_QUIT was sent, so the listener is told while the event is being
    // translated.
    EXPECT_EQ(log.back(), "quit");
}
