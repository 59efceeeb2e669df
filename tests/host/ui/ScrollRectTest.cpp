#include <gtest/gtest.h>

#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Mask.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/UiTestSupport.h"

using namespace host;
using namespace host::ui;
using host::test::Move;
using host::test::Press;
using host::test::Release;
using host::test::UiWorld;

namespace {

// A 600 x 800 viewport (canvas units) in the middle of a 540 x 960 window, so the screen
// shows it at half size: x 120..420, y 280..680. The content is a 600 x 2000 column whose top
// starts at the viewport's top.
struct ScrollRectFixture : ::testing::Test {
    UiWorld world{540, 960, true};
    Canvas* canvas = UiWorld::MakeCanvas();
    Object* view = CreateUiObject("Scroll View", &canvas->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 800});
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    Object* content = CreateUiObject("Content", view, {0, 1}, {1, 1}, {0, 2000});

    ScrollRectFixture() {
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        RectOf(*content).pivot = {0.5f, 1};
        scroll->content = &RectOf(*content);
        scroll->horizontal = false;
    }
    float Y() const { return RectOf(*content).anchoredPosition.y; }
    // Drags by `screenDy` pixels (positive is down on screen) in steps of 20 px per frame.
    void Drag(float screenDy, bool release = true) {
        Vec2 p{270, 480};
        Press(world, p);
        const int steps = int(std::fabs(screenDy) / 20);
        for (int i = 0; i < steps; ++i) {
            p.y += screenDy > 0 ? 20 : -20;
            Move(world, p);
        }
        if (release) Release(world, p);
    }
};

}  // namespace

TEST_F(ScrollRectFixture, DragMovesTheContentAndClampedStopsAtBothEnds) {
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    Drag(-200);  // finger up 200 px = content up 400 units
    EXPECT_FLOAT_EQ(Y(), 400);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 400.0f / 1200, 1e-4f);
    Drag(-1000);                 // far past the bottom
    EXPECT_FLOAT_EQ(Y(), 1200);  // 2000 - 800 hidden: the content's bottom sits on the view's
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    Drag(1000);
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(ScrollRectFixture, ElasticOverscrollGivesLessThanTheFingerAndSpringsBack) {
    scroll->movementType = MovementType::Elastic;
    scroll->inertia = false;
    Drag(200, false);  // pull down past the top by 400 units' worth of finger
    const float pulled = Y();
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -400);  // rubber band: less than the finger moved
    Release(world, {270, 680});
    world.Frames(2);
    EXPECT_GT(Y(), pulled);  // moving back
    world.Frames(60);
    EXPECT_NEAR(Y(), 0, 0.5f);
    EXPECT_EQ(scroll->velocity, Vec2{});
}

TEST_F(ScrollRectFixture, InertiaCarriesTheContentOnAndDeceleratesToRest) {
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = true;
    scroll->decelerationRate = 0.135f;
    Drag(-100);  // 20 px per frame at 60 fps: about 2400 units per second
    const float released = Y();
    const float speed = scroll->velocity.y;
    EXPECT_GT(speed, 1000);
    world.Frames(10);
    const float later = Y();
    EXPECT_GT(later, released);
    EXPECT_LT(scroll->velocity.y, speed);
    world.Frames(600);
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_LE(Y(), 1200);  // still clamped
    EXPECT_GT(Y(), later);
}

TEST_F(ScrollRectFixture, NormalizedPositionCanBeSetAndReadBack) {
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Y(), 1200);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(Y(), 900);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-5f);
    // The elastic edge does not pull a position set in bounds.
    world.Frames(30);
    EXPECT_FLOAT_EQ(Y(), 900);
    // Content shorter than the view: always at its resting place.
    RectOf(*content).sizeDelta.y = 300;
    scroll->SetVerticalNormalizedPosition(0.5f);
    world.Frames(60);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollRectFixture, DraggingAButtonInsideScrollsInsteadOfClicking) {
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    int clicks = 0;
    Object* item = CreateUiObject("Item", content, {0.5f, 1}, {0.5f, 1}, {400, 200}, {0, -200});
    item->AddComponent<Image>();
    auto* button = item->AddComponent<Button>();
    button->onClick.Add([&] { ++clicks; });
    // The item is at canvas y 400 - 200 = 200 above the centre: screen y 380.
    Press(world, {270, 380});
    EXPECT_TRUE(button->isPressed());
    Move(world, {270, 360});
    Move(world, {270, 340});
    EXPECT_FALSE(button->isPressed());  // the scroll took the gesture
    Release(world, {270, 340});
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(Y(), 80);
    // A tap without moving still clicks.
    scroll->StopMovement();
    world.Frames(1);
    const Rect r = RectOf(*item).ScreenRect();
    host::test::Tap(world, r.Center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectFixture, MouseWheelScrollsTheAreaUnderThePointer) {
    scroll->movementType = MovementType::Clamped;
    scroll->scrollSensitivity = 50;
    auto wheel = [&](int steps) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.y = steps;
        SDL_PushEvent(&ev);
        world.engine.Step(host::test::UI_FRAME);
    };
    Move(world, {270, 480});
    wheel(-3);  // towards the user: the content moves up to show what is below
    EXPECT_FLOAT_EQ(Y(), 150);
    wheel(10);  // past the top: clamped
    EXPECT_FLOAT_EQ(Y(), 0);
    // Outside the area the wheel does nothing.
    Move(world, {20, 20});
    wheel(-3);
    EXPECT_FLOAT_EQ(Y(), 0);
}
