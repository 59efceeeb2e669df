/*
 * Checks the camera's conversions between world, screen and viewport points, the choice of the
 * main camera and the screen size it works with. Screen y grows downwards from the top, while
 * world and viewport y grow upwards, so the expected corners swap top and bottom between the two.
 * Each test has its own engine, and those that create cameras load an empty scene and step once
 * beforehand.
 */
#include <gtest/gtest.h>

#include "host/Camera.h"
#include "host/Engine.h"

using namespace host;

namespace {

// `size` is half the visible height in world units. `rect` is in fractions of the screen with y
// counted from the top, so {0.25, 0.5, 0.5, 0.5} is the middle half of the width in the lower half
// of the screen.
struct Case {
    Vec2 screen;
    Vec3 cameraAt;
    float size;
    Rect rect;
};

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

}  // namespace

TEST(Camera, ConversionsHoldAtSeveralWindowAspects) {
    const Case cases[] = {
        {{540, 960}, {0, 0, -10}, 4.8f, {0, 0, 1, 1}},             // the default portrait window
        {{1080, 1920}, {1, -2, -10}, 3, {0, 0, 1, 1}},             // a phone, camera moved
        {{960, 540}, {0, 0, -10}, 5, {0, 0, 1, 1}},                // landscape
        {{600, 600}, {0.5f, 0.5f, -10}, 2, {0, 0, 1, 1}},          // square
        {{800, 1000}, {0, 0, -10}, 4, {0.25f, 0.5f, 0.5f, 0.5f}},  // a camera on part of the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
        Engine engine;
        engine.scenes().Register("S", [](Scene&) {});
        engine.scenes().LoadScene("S");
        engine.Step(1 / 60.f);
        // Has to be in force before the camera is asked for anything, since the conversions depend
        // on the screen size.
        ScreenSizeScope screen(c.screen);
        Object* o = CreateObject("cam");
        o->transform().localPosition = c.cameraAt;
        auto* cam = o->AddComponent<Camera>();
        cam->orthographicSize = c.size;
        cam->rect = c.rect;

        // For the last case this is {200, 500, 400, 500}: halfW is 4 * 400 / 500 = 3.2, and a
        // world unit covers 500 / 8 = 62.5 pixels.
        const Rect px{c.rect.x * c.screen.x, c.rect.y * c.screen.y, c.rect.w * c.screen.x,
                      c.rect.h * c.screen.y};
        const float halfH = c.size, halfW = c.size * px.w / px.h;
        // On the z = 0 plane; the cameras stand at z = -10, hence the depth of 10 expected below.
        const Vec3 centre{c.cameraAt.x, c.cameraAt.y, 0};
        EXPECT_NEAR(cam->PixelsPerUnit(), px.h / (2 * c.size), 1e-4f);

        // The camera's centre is the middle of its rect; its top-left world corner is the
        // rect's top-left pixel; z is the distance in front of the camera.
        ExpectNear(cam->WorldToScreenPoint(centre), {px.x + px.w / 2, px.y + px.h / 2, 10}, "centre");
        ExpectNear(cam->WorldToScreenPoint(centre + Vec3{-halfW, halfH, 0}), {px.x, px.y, 10}, "top left");
        ExpectNear(cam->WorldToScreenPoint(centre + Vec3{halfW, -halfH, 0}), {px.x + px.w, px.y + px.h, 10},
                   "bottom right");
        ExpectNear(cam->WorldToViewportPoint(centre + Vec3{-halfW, -halfH, 0}), {0, 0, 10},
                   "viewport origin");
        ExpectNear(cam->WorldToViewportPoint(centre + Vec3{halfW, halfH, 0}), {1, 1, 10},
                   "viewport far corner");
        ExpectNear(cam->ScreenToViewportPoint({px.x, px.y + px.h, 0}), {0, 0, 0}, "screen to viewport");

        // Round trips.
        const Vec3 w{centre.x + 0.37f, centre.y - 1.21f, 0};
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w, "world round trip");
        const Vec3 v{0.2f, 0.9f, 10};
        ExpectNear(cam->WorldToViewportPoint(cam->ViewportToWorldPoint(v)), v, "viewport round trip");
        const Vec3 s{px.x + 13, px.y + 17, 10};
        ExpectNear(cam->ViewportToScreenPoint(cam->ScreenToViewportPoint(s)), s, "screen round trip");
        // A tap's screen point becomes the world point under it on the z = 0 plane.
        ExpectNear(cam->ScreenToWorldPoint({px.x + px.w / 2, px.y + px.h / 2, 10}), centre, "tap");
    }
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
    Engine engine;
    engine.scenes().Register("S", [](Scene&) {});
    engine.scenes().LoadScene("S");
    engine.Step(1 / 60.f);
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first but without the tag, so it must not be taken for the main camera.
    auto* ui = CreateObject("ui")->AddComponent<Camera>();
    Object* mainObj = CreateObject("main");
    mainObj->tag = "MainCamera";
    auto* main = mainObj->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{ui, main}));
    // Disabling takes the camera out of both look-ups at once, with no step in between; the
    // destroyed one below is checked after a step.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{ui});
    Destroy(&ui->object());
    engine.Step(1 / 60.f);
    EXPECT_TRUE(Camera::AllCameras().empty());
}

TEST(Camera, ScreenSizeFollowsTheHeadlessOptions) {
    Engine engine(EngineOptions{.headless = true, .width = 720, .height = 1280});
    EXPECT_EQ(Camera::ScreenSize(), (Vec2{720, 1280}));
    {
        ScreenSizeScope frame({100, 200});
        EXPECT_EQ(Camera::ScreenSize(), (Vec2{100, 200}));
    }
    EXPECT_EQ(Camera::ScreenSize(), (Vec2{720, 1280}));
}
