/*
 * Checks canvases that are tied to a camera or stand in the world: their place in the draw order
 * among sprites, their scale and rectangle, and the taps that reach them. Each test sets up a
 * UiWorld, then cameras and canvases, and compares the results with numbers worked out from the
 * screen size. Drawing goes to a FakeGraphics, whose recorded calls show what was drawn and in
 * which order.
 */
#include <gtest/gtest.h>

#include "host/Camera.h"
#include "host/DrawScene.h"
#include "host/SpriteRenderer.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/UiTestSupport.h"

using namespace host;
using namespace host::ui;
using host::test::DrawCall;
using host::test::FakeGraphics;
using host::test::FakePicture;
using host::test::UiWorld;

namespace {

// The size is half the visible height in world units, so 5 shows 10 units from bottom to top.
// Tests that ask for Camera::main() call this first.
Camera* MakeCamera(const std::string& name, float size = 5) {
    Object* o = CreateObject(name);
    o->tag = "MainCamera";
    auto* c = o->AddComponent<Camera>();
    c->orthographicSize = size;
    c->clearFlags = CameraClearFlags::Nothing;
    return c;
}

// Both anchors sit at the parent's centre, so size is the element's own size. The picture takes
// the object's name, which lets a test recognise its draw call.
Image* AddImage(Object* parent, const std::string& name, Vec2 size) {
    Object* o = CreateUiObject(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    auto* img = o->AddComponent<Image>();
    img->picture = std::make_shared<FakePicture>(name, Vec2{100, 100});
    return img;
}

std::vector<std::string> Pictures(const FakeGraphics& g) {
    std::vector<std::string> out;
    for (auto& c : g.Of(DrawCall::Picture)) out.push_back(c.what);
    return out;
}

}  // namespace

TEST(CanvasCamera, CanvasesSortWithSpritesByLayerAndOverlaysComeLast) {
    UiWorld world(540, 960);
    MakeCamera("Main");
    auto sprite = [](const std::string& name, const char* layer, int order) {
        CreateObject(name)->AddComponent<SpriteRenderer>(std::make_shared<FakePicture>(name, Vec2{10, 10}),
                                                         layer, order);
    };
    // The layer is compared before the order: Tile has order 500 but stays under GoalPanel at 100,
    // because Default comes before ForwardUI. Flying has order 0 and still lands over the popup,
    // as OutUI comes after UI.
    sprite("Tile", "Default", 500);
    sprite("Flying", "OutUI", 0);
    Canvas* gameView = UiWorld::MakeCanvas("GameView");
    gameView->renderMode = RenderMode::ScreenSpaceCamera;
    gameView->worldCamera = Camera::main();
    gameView->sortingLayerName = "ForwardUI";
    gameView->sortingOrder = 100;
    AddImage(&gameView->object(), "GoalPanel", {100, 100});
    // Tip is made before Popup and keeps the mode MakeCanvas gave it, so its last place comes from
    // being an overlay and not from creation order.
    Canvas* tip = UiWorld::MakeCanvas("Tip");
    AddImage(&tip->object(), "TipBox", {100, 100});
    Canvas* popup = UiWorld::MakeCanvas("Popup");
    popup->renderMode = RenderMode::ScreenSpaceCamera;
    popup->worldCamera = Camera::main();
    popup->sortingLayerName = "UI";
    AddImage(&popup->object(), "PopupPanel", {100, 100});

    FakeGraphics g{{540, 960}};
    DrawScene(g);
    // The interface is over the tiles, a popup over the interface, flying tiles over the popup's
    // darkening, and the overlay canvas after everything.
    EXPECT_EQ(Pictures(g), (std::vector<std::string>{"Tile", "GoalPanel", "PopupPanel", "Flying", "TipBox"}));
    EXPECT_EQ(CanvasesInDrawOrder(), (std::vector<Canvas*>{gameView, popup, tip}));
}

TEST(CanvasCamera, ScreenSpaceCameraCanvasFillsItsCameraViewport) {
    UiWorld world(1080, 1920);
    Camera* cam = MakeCamera("Right");
    cam->rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
    Canvas* canvas = UiWorld::MakeCanvas("Canvas", 0);
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 10;
    EXPECT_FALSE(canvas->IsOverlay());
    // 540 of the reference's 1080 wide: half scale.
    EXPECT_FLOAT_EQ(canvas->EffectiveScaleFactor(), 0.5f);
    Image* img = AddImage(&canvas->object(), "Centre", {200, 100});
    // The viewport covers x 540 to 1080, so its centre is at 810, 960. At half scale 200 x 100
    // units become 100 x 50 pixels, which puts the upper left corner at 760, 935.
    EXPECT_EQ(img->rectTransform().ScreenRect(), (Rect{810 - 50, 960 - 25, 100, 50}));
    // Corners on the camera's plane: the canvas centre is the camera's centre.
    const auto corners = RectOf(canvas->object()).GetWorldCorners();
    EXPECT_NEAR(corners[0].x, -cam->orthographicSize * cam->aspect(), 1e-4f);
    EXPECT_NEAR(corners[2].y, cam->orthographicSize, 1e-4f);
    EXPECT_NEAR(corners[0].z, 10, 1e-4f);

    // Drawn only for its own camera.
    Camera* other = MakeCamera("Other");
    FakeGraphics g{{1080, 1920}};
    // The wrong camera goes first on the same FakeGraphics, so the single picture counted below
    // can only come from the second call.
    canvas->Draw(g, other);
    EXPECT_TRUE(g.Of(DrawCall::Picture).empty());
    canvas->Draw(g, cam);
    EXPECT_EQ(g.Of(DrawCall::Picture).size(), 1u);
}

TEST(CanvasCamera, WorldCanvasIsPlacedByItsTransformAndTakesTheMainCamerasPointer) {
    UiWorld world(540, 960, true);
    MakeCamera("Main", 5);  // 96 pixels per world unit at 960 high
    Object* root = CreateObject("WorldCanvas");
    auto* rt = root->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    root->transform().localPosition = {1, 2, 0};
    root->transform().localScale = {0.01f, 0.01f, 1};  // 200 x 100 units = 2 x 1 world units
    Object* bo = CreateUiObject("Button", root, {0, 0}, {1, 1}, {0, 0});
    bo->AddComponent<Image>();
    int clicks = 0;
    bo->AddComponent<Button>()->onClick.Add([&] { ++clicks; });

    // There is no scaler here: the scale is 0.01 world units per canvas unit times 96 pixels per
    // world unit.
    EXPECT_NEAR(canvas->EffectiveScaleFactor(), 0.96f, 1e-5f);
    const Rect r = RectOf(*bo).ScreenRect();
    // World y points up and screen y down. The centre (1, 2) falls on pixel 270 + 96 = 366, 480 -
    // 192 = 288, and the button fills the root, so it spans x 270 to 462 and y 240 to 336.
    EXPECT_NEAR(r.x, 270 + 96 - 96, 1e-3f);
    EXPECT_NEAR(r.y, 480 - 192 - 48, 1e-3f);
    EXPECT_NEAR(r.w, 192, 1e-3f);
    EXPECT_NEAR(r.h, 96, 1e-3f);
    const auto corners = rt->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-4f);
    EXPECT_NEAR(corners[2].y, 2.5f, 1e-4f);

    host::test::Tap(world, {360, 290});
    EXPECT_EQ(clicks, 1);
    // x 200 is left of the button's edge at 270, so the count must stay at 1.
    host::test::Tap(world, {200, 290});
    EXPECT_EQ(clicks, 1);
}
