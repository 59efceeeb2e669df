/*
 * Checks where anchors, pivots, canvas scaling and layout groups put rectangles, against values
 * worked out by hand. The anchoring tests cover a table of screen sizes and match modes as well as
 * a fixed scale factor, and read rectangles straight after setting them up. The layout test
 * changes settings and then calls UpdateLayout before it reads any size, since the group and the
 * fitter set the sizes of the row and its children.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/Layout.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiTestSupport.h"

using namespace host;
using namespace host::ui;
using host::test::UiWorld;

namespace {

// Each side is checked by itself, so a failure shows which one is off; what names the case and the
// element.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 0.01f) << what;
    EXPECT_NEAR(r.y, y, 0.01f) << what;
    EXPECT_NEAR(r.w, w, 0.01f) << what;
    EXPECT_NEAR(r.h, h, 0.01f) << what;
}

struct AnchorCase {
    int w, h;
    ScreenMatchMode mode;
    // 0 follows the width alone and 1 the height alone. The Expand rows expect the smaller of the
    // two ratios and the Shrink row the larger, so their 0 plays no part.
    float match;
    float scale;  // worked out by hand from the reference 1080 x 1920
};

// Width ratio rx = w/1080, height ratio ry = h/1920; match m blends them as rx^(1-m) * ry^m.
const AnchorCase ANCHOR_CASES[] = {
    {540, 960, ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f},
    {540, 960, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.5f},
    {540, 960, ScreenMatchMode::MatchWidthOrHeight, 1, 0.5f},
    {1080, 2400, ScreenMatchMode::MatchWidthOrHeight, 0, 1.0f},
    {1080, 2400, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.118034f},  // sqrt(1.25)
    {1080, 2400, ScreenMatchMode::MatchWidthOrHeight, 1, 1.25f},
    {1200, 1600, ScreenMatchMode::MatchWidthOrHeight, 0, 1.111111f},
    {1200, 1600, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.962250f},  // sqrt(10/9 * 5/6)
    {1200, 1600, ScreenMatchMode::MatchWidthOrHeight, 1, 0.833333f},
    {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0, 1.777778f},
    {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},  // sqrt(16/9 * 9/16)
    {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 1, 0.5625f},
    {1920, 1080, ScreenMatchMode::Expand, 0, 0.5625f},
    {1920, 1080, ScreenMatchMode::Shrink, 0, 1.777778f},
    {1080, 2400, ScreenMatchMode::Expand, 0, 1.0f},
};

}  // namespace

TEST(CanvasAnchoring, RectsAtTheReferenceFollowTheWindowForEveryAspectAndMatch) {
    for (const AnchorCase& c : ANCHOR_CASES) {
        const std::string what = fmt::format("{}x{} mode {} match {}", c.w, c.h, int(c.mode), c.match);
        UiWorld world(c.w, c.h);
        Canvas* canvas = UiWorld::MakeCanvas("Canvas", c.match, c.mode);
        const float s = c.scale, W = float(c.w), H = float(c.h);
        EXPECT_NEAR(canvas->EffectiveScaleFactor(), s, 1e-4f) << what;
        ExpectRect(RectOf(canvas->object()).ScreenRect(), 0, 0, W, H, what + " root");
        // Size is in canvas units, not pixels: 1920 pixels at scale 1.777778 are 1080 units.
        EXPECT_NEAR(RectOf(canvas->object()).Size().x, W / s, 0.01f) << what;

        // A badge 40 in from the right and 60 down from the top, 200 x 100.
        Object* badge = CreateUiObject("Badge", &canvas->object(), {1, 1}, {1, 1}, {200, 100}, {-40, -60});
        // With the pivot in the upper right corner, the offset of -40, -60 places that corner
        // itself. The left edge is then 40 + 200 = 240 units from the right. At 540 x 960 and
        // scale 0.5 the badge starts at x 420, y 30 and measures 100 x 50.
        RectOf(*badge).pivot = {1, 1};
        ExpectRect(RectOf(*badge).ScreenRect(), W - 240 * s, 60 * s, 200 * s, 100 * s, what + " badge");

        // A bar across the bottom, 50 in from each side, 150 high, 30 above the bottom edge.
        Object* bar = CreateUiObject("Bar", &canvas->object(), {0, 0}, {1, 0}, {-100, 150}, {0, 30});
        // The anchors span the full width, so the -100 is taken off that width, 50 on each side.
        // The pivot on the lower edge makes 30 the gap beneath the bar, and its top is 30 + 150 =
        // 180 units up.
        RectOf(*bar).pivot = {0.5f, 0};
        ExpectRect(RectOf(*bar).ScreenRect(), 50 * s, H - 180 * s, W - 100 * s, 150 * s, what + " bar");

        // Inset by 10 inside the badge: the parent chain carries the scale.
        Object* inner = CreateUiObject("Inner", badge, {0, 0}, {1, 1}, {-20, -20});
        // Stretched anchors with -20 leave 180 x 80 of the badge's 200 x 100, and the left edge
        // moves from 240 to 230 units from the right.
        ExpectRect(RectOf(*inner).ScreenRect(), W - 230 * s, 70 * s, 180 * s, 80 * s, what + " inner");
    }
}

TEST(CanvasAnchoring, ConstantPixelSizeAndScaleAboutThePivot) {
    UiWorld world(540, 960);
    Object* root = CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2;
    EXPECT_FLOAT_EQ(canvas->EffectiveScaleFactor(), 2);
    Object* box = CreateUiObject("Box", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50});
    // At scale 2 the box is 200 x 100 pixels around the screen centre 270, 480, hence 170, 430.
    ExpectRect(RectOf(*box).ScreenRect(), 170, 430, 200, 100, "centred");
    box->transform().localScale = {0.5f, 0.5f, 1};
    ExpectRect(RectOf(*box).ScreenRect(), 220, 455, 100, 50, "half scale keeps the centre");

    // Both anchors are at the same point and span nothing, so sizeDelta is the whole width. The
    // local scale of 0.5 does not enter into it.
    RectOf(*box).SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(RectOf(*box).sizeDelta.x, 300);
    Object* stretched = CreateUiObject("Wide", root, {0.25f, 0}, {0.75f, 1}, {0, 0});
    RectOf(*stretched).SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    // Half the canvas (270 wide at scale 2 is 135 units) is what the anchors give; 100 wanted.
    EXPECT_FLOAT_EQ(RectOf(*stretched).sizeDelta.x, 100 - 135);
    EXPECT_FLOAT_EQ(RectOf(*stretched).Size().x, 100);

    const auto corners = RectOf(*box).GetWorldCorners();
    // Lower left, upper left, upper right, lower right; y up on screen.
    const Rect r = RectOf(*box).ScreenRect();
    EXPECT_FLOAT_EQ(corners[0].x, r.x);
    // Screen rectangles measure y down from the top and corners measure it up from the bottom, so
    // the lower edge r.y + r.h is taken from the height 960.
    EXPECT_FLOAT_EQ(corners[0].y, 960 - (r.y + r.h));
    EXPECT_FLOAT_EQ(corners[2].x, r.x + r.w);
    EXPECT_FLOAT_EQ(corners[2].y, 960 - r.y);
}

TEST(CanvasLayout, HorizontalGroupPlacesChildrenAndFitterTakesItsSize) {
    UiWorld world(1080, 1920);
    Canvas* canvas = UiWorld::MakeCanvas();
    Object* row = CreateUiObject("Row", &canvas->object(), {0, 1}, {0, 1}, {10, 10});
    // The pivot at the upper left keeps that corner on the canvas corner while the fitter replaces
    // the starting 10 x 10, so the row grows right and down.
    RectOf(*row).pivot = {0, 1};
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 20, 5, 5};
    group->spacing = 8;
    group->childAlignment = TextAnchor::MiddleLeft;
    group->childControlWidth = true;
    group->childControlHeight = false;
    group->childForceExpandWidth = false;
    auto pic = std::make_shared<host::test::FakePicture>("Icons/Coin", Vec2{64, 32});
    for (int i = 0; i < 3; ++i) {
        // The width of 1 is a dummy that the group must replace with the picture's 64. The height
        // of 40 must survive, although the picture is 32 high, because the group does not control
        // heights.
        Object* icon = CreateUiObject(fmt::format("Icon{}", i), row, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 40});
        icon->AddComponent<Image>()->picture = pic;
    }
    auto* fitter = row->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = FitMode::PreferredSize;
    fitter->verticalFit = FitMode::PreferredSize;
    canvas->UpdateLayout();

    // 10 + 3 x 64 + 2 x 8 + 20 wide; 5 + 40 + 5 high (heights not controlled).
    EXPECT_FLOAT_EQ(RectOf(*row).Size().x, 238);
    EXPECT_FLOAT_EQ(RectOf(*row).Size().y, 50);
    for (int i = 0; i < 3; ++i) {
        const Rect r = RectOf(row->transform().GetChild(i).object()).CanvasRect();
        // Each step is 64 + 8 = 72, so the icons start at 10, 82 and 154.
        EXPECT_FLOAT_EQ(r.x, 10 + float(i) * 72) << i;
        EXPECT_FLOAT_EQ(r.w, 64) << i;
        // CanvasRect measures y up from the bottom: the row's lower edge is at 1920 - 50 = 1870,
        // and the padding lifts the icons to 1875.
        EXPECT_FLOAT_EQ(r.y, 1920 - 50 + 5) << i;
    }

    // Wider than needed with force expand: the spare room is shared out.
    fitter->SetEnabled(false);
    RectOf(*row).sizeDelta = {268, 50};
    group->childForceExpandWidth = true;
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(RectOf(row->transform().GetChild(0).object()).CanvasRect().w, 74);
    // The third icon starts at 174 and ends at 248, which leaves exactly the right padding of 20.
    EXPECT_FLOAT_EQ(RectOf(row->transform().GetChild(2).object()).CanvasRect().x, 10 + 2 * (74 + 8));
}
