#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/Mask.h"
#include "host/ui/UiTestSupport.h"

using namespace host;
using namespace host::ui;
using host::test::DrawCall;
using host::test::FakeGraphics;
using host::test::FakePicture;
using host::test::UiWorld;

namespace {

struct CanvasDrawFixture : ::testing::Test {
    UiWorld world{1080, 1920};
    FakeGraphics g{{1080, 1920}};
    Canvas* canvas = UiWorld::MakeCanvas();
    std::shared_ptr<FakePicture> pic = std::make_shared<FakePicture>("Ui/Panel", Vec2{100, 100});

    Image* AddImage(const std::string& name, Object* parent, Vec2 size = {100, 100}, Vec2 pos = {}) {
        Object* o = CreateUiObject(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
        auto* img = o->AddComponent<Image>();
        img->picture = std::make_shared<FakePicture>(name, Vec2{100, 100});
        return img;
    }
    std::vector<std::string> DrawnPictures() const {
        std::vector<std::string> out;
        for (auto& c : g.Of(DrawCall::Picture)) out.push_back(c.what);
        return out;
    }
};

}  // namespace

TEST_F(CanvasDrawFixture, SubtreeDrawsInHierarchyOrderAndNestedOverrideCanvasSortsAlone) {
    Image* a = AddImage("A", &canvas->object());
    AddImage("A1", &a->object());
    Image* b = AddImage("B", &canvas->object());
    auto* nested = b->object().AddComponent<Canvas>();
    AddImage("B1", &b->object());
    Image* c = AddImage("C", &canvas->object());
    c->object().SetActive(false);
    AddImage("D", &canvas->object())->SetEnabled(false);

    // A nested canvas without override sorting is part of the root's drawing.
    canvas->Draw(g, nullptr);
    EXPECT_EQ(DrawnPictures(), (std::vector<std::string>{"A", "A1", "B", "B1"}));
    g.calls.clear();
    nested->Draw(g, nullptr);
    EXPECT_TRUE(g.calls.empty());
    EXPECT_EQ(nested->SortingOrder(), canvas->SortingOrder());

    nested->overrideSorting = true;
    nested->sortingOrder = 5;
    canvas->Draw(g, nullptr);
    EXPECT_EQ(DrawnPictures(), (std::vector<std::string>{"A", "A1"}));
    g.calls.clear();
    nested->Draw(g, nullptr);
    EXPECT_EQ(DrawnPictures(), (std::vector<std::string>{"B", "B1"}));
    EXPECT_EQ(nested->SortingOrder(), 5);
    EXPECT_EQ(CanvasesInDrawOrder(), (std::vector<Canvas*>{canvas, nested}));
    nested->sortingOrder = -1;
    EXPECT_EQ(CanvasesInDrawOrder(), (std::vector<Canvas*>{nested, canvas}));
}

TEST_F(CanvasDrawFixture, CanvasGroupAlphaMultipliesDownAndIgnoreParentGroupsResetsIt) {
    Image* panel = AddImage("Panel", &canvas->object());
    panel->color = Color(1, 0.5f, 0.5f, 0.8f);
    panel->object().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* child = AddImage("Child", &panel->object());
    child->object().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* free = AddImage("Free", &panel->object());
    auto* own = free->object().AddComponent<CanvasGroup>();
    own->alpha = 0.9f;
    own->ignoreParentGroups = true;
    canvas->Draw(g, nullptr);
    const auto pics = g.Of(DrawCall::Picture);
    ASSERT_EQ(pics.size(), 3u);
    EXPECT_FLOAT_EQ(pics[0].params.tint.a, 0.4f);
    EXPECT_FLOAT_EQ(pics[0].params.tint.g, 0.5f);
    EXPECT_FLOAT_EQ(pics[1].params.tint.a, 0.25f);
    EXPECT_FLOAT_EQ(pics[2].params.tint.a, 0.9f);
}

TEST_F(CanvasDrawFixture, MaskClipsItsSubtreeAndNestedMasksIntersect) {
    Image* view = AddImage("View", &canvas->object(), {400, 400});
    view->object().AddComponent<RectMask2D>();
    Image* inner = AddImage("Inner", &view->object(), {400, 400}, {200, 0});
    inner->object().AddComponent<Mask>()->showMaskGraphic = false;
    AddImage("Item", &inner->object());
    AddImage("After", &canvas->object());
    canvas->Draw(g, nullptr);
    std::vector<DrawCall::Kind> kinds;
    for (auto& c : g.calls) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<DrawCall::Kind>{DrawCall::Picture, DrawCall::PushClip, DrawCall::PushClip,
                                                  DrawCall::Picture, DrawCall::PopClip, DrawCall::PopClip,
                                                  DrawCall::Picture}));
    const auto clips = g.Of(DrawCall::PushClip);
    EXPECT_EQ(clips[0].rect, (Rect{340, 760, 400, 400}));
    EXPECT_EQ(clips[1].rect, (Rect{540, 760, 200, 400}));  // the inner mask cut by the outer
    EXPECT_EQ(DrawnPictures(), (std::vector<std::string>{"View", "Item", "After"}));
}

TEST_F(CanvasDrawFixture, FilledImageDrawsTheFilledPartOfThePicture) {
    Image* img = AddImage("Bar", &canvas->object(), {200, 100});
    img->type = ImageType::Filled;
    img->fillAmount = 0.5f;
    const Rect full = img->rectTransform().ScreenRect();
    struct Case {
        FillMethod method;
        int origin;
        std::vector<Rect> uvs;  // expected srcUV of each draw
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {{0, 0, 0.5f, 1}}},
        {FillMethod::Horizontal, 1, {{0.5f, 0, 0.5f, 1}}},
        {FillMethod::Vertical, 0, {{0, 0.5f, 1, 0.5f}}},  // from the bottom: the picture's lower half
        {FillMethod::Vertical, 1, {{0, 0, 1, 0.5f}}},
        // Half a turn clockwise from the bottom covers the left quadrants, lower one first.
        {FillMethod::Radial360, 0, {{0, 0.5f, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f}}},
    };
    for (const Case& c : cases) {
        g.calls.clear();
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        canvas->Draw(g, nullptr);
        const auto pics = g.Of(DrawCall::Picture);
        ASSERT_EQ(pics.size(), c.uvs.size()) << int(c.method) << "/" << c.origin;
        for (size_t i = 0; i < pics.size(); ++i) {
            ASSERT_TRUE(pics[i].params.srcUV);
            EXPECT_EQ(*pics[i].params.srcUV, c.uvs[i]) << int(c.method) << "/" << c.origin << " #" << i;
            // The destination is the same part of the rectangle, and the picture is rasterised whole.
            const Rect& uv = c.uvs[i];
            EXPECT_EQ(pics[i].params.dst,
                      (Rect{full.x + uv.x * full.w, full.y + uv.y * full.h, uv.w * full.w, uv.h * full.h}));
            EXPECT_EQ(*pics[i].params.rasterSize, (Vec2{full.w, full.h}));
        }
    }
    // A quarter past that: a partial quadrant is drawn as strips that stay inside it.
    g.calls.clear();
    img->fillAmount = 0.6f;
    canvas->Draw(g, nullptr);
    const auto pics = g.Of(DrawCall::Picture);
    ASSERT_GT(pics.size(), 3u);
    int strips = 0;
    float stripArea = 0;
    for (auto& p : pics) {
        const Rect uv = *p.params.srcUV;
        if (uv.w == 0.5f && uv.h == 0.5f && uv.x == 0) continue;  // the two left quadrants
        ++strips;
        stripArea += uv.w * uv.h;
        EXPECT_GE(uv.x, 0.5f - 1e-5f);  // upper right quadrant
        EXPECT_LE(uv.y + uv.h, 0.5f + 1e-5f);
    }
    EXPECT_EQ(strips, int(pics.size()) - 2);
    // 36 degrees of the quadrant: the area of the triangle up to the edge, tan(36) / 2 of it,
    // within the staircase's error.
    EXPECT_NEAR(stripArea / 0.25f, std::tan(36 * DEG_TO_RAD) / 2, 0.03f);
    img->fillAmount = 0;
    g.calls.clear();
    canvas->Draw(g, nullptr);
    EXPECT_TRUE(g.Of(DrawCall::Picture).empty());
}

TEST_F(CanvasDrawFixture, SlicedImageKeepsBordersAtCanvasScale) {
    Image* img = AddImage("Frame", &canvas->object(), {300, 200});
    img->type = ImageType::Sliced;
    img->border = {10, 20, 30, 40};  // left, bottom, right, top in picture pixels
    canvas->Draw(g, nullptr);
    const auto pics = g.Of(DrawCall::Picture);
    ASSERT_EQ(pics.size(), 9u);
    const Rect full = img->rectTransform().ScreenRect();
    // Upper left corner: the picture's top-left 10 x 40 pixels, drawn 10 x 40 at scale 1.
    EXPECT_EQ(pics[0].params.dst, (Rect{full.x, full.y, 10, 40}));
    EXPECT_EQ(*pics[0].params.srcUV, (Rect{0, 0, 0.1f, 0.4f}));
    // Centre: everything between the borders.
    EXPECT_EQ(pics[4].params.dst, (Rect{full.x + 10, full.y + 40, 260, 140}));
    // Lower right corner.
    EXPECT_EQ(pics[8].params.dst, (Rect{full.x + 270, full.y + 180, 30, 20}));

    img->type = ImageType::Simple;
    img->preserveAspect = true;
    g.calls.clear();
    canvas->Draw(g, nullptr);
    EXPECT_EQ(g.Of(DrawCall::Picture)[0].params.dst, (Rect{full.x + 50, full.y, 200, 200}));
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform().Size(), (Vec2{100, 100}));
}

TEST_F(CanvasDrawFixture, SlicedPartsOfAFractionalRectangleShareWholePixelEdges) {
    // 301 x 75.4 units centred on the canvas put every edge between pixels.
    Image* img = AddImage("Plate", &canvas->object(), {301, 75.4f}, {0.3f, 0.45f});
    img->type = ImageType::Sliced;
    img->border = {10, 10, 10, 10};
    canvas->Draw(g, nullptr);
    const auto pics = g.Of(DrawCall::Picture);
    ASSERT_EQ(pics.size(), 9u);
    for (const auto& p : pics) {
        const Rect& r = p.params.dst;
        EXPECT_EQ(r.x, std::round(r.x));
        EXPECT_EQ(r.y, std::round(r.y));
        EXPECT_EQ(r.w, std::round(r.w));
        EXPECT_EQ(r.h, std::round(r.h));
    }
    // Row by row the parts abut: no gap, no overlap.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
            const Rect& a = pics[row * 3 + col].params.dst;
            const Rect& b = pics[row * 3 + col + 1].params.dst;
            EXPECT_EQ(a.x + a.w, b.x);
        }
    EXPECT_EQ(pics[0].params.dst.y + pics[0].params.dst.h, pics[3].params.dst.y);
}

// A subtree that promises to stay within its grown rectangle is passed over, children and all,
// while that grown box misses the canvas or the clip; anything touching them is drawn.
TEST_F(CanvasDrawFixture, PromisedSubtreesOffTheCanvasOrOutsideTheClipAreNotWalked) {
    struct Case {
        const char* name;
        Vec2 pos;  // from the canvas centre (1080 x 1920)
        float margin;
        bool drawn;
    };
    const Case cases[] = {
        {"Inside", {0, 0}, 0, true},
        {"PartlyAbove", {0, 990}, 0, true},      // its lower 10 units are on the canvas
        {"WhollyAbove", {0, 1011}, 0, false},    // 1 unit clear of the top edge
        {"WhollyLeft", {-600, 0}, 0, false},     // touching the edge is not overlapping
        {"ReachesIn", {0, 1020}, 20, true},      // its own box is off, the grown one reaches in
        {"ReachesShort", {0, 1040}, 20, false},  // the grown box only touches the edge
        {"NoPromise", {0, 3000}, -1, true},      // far off, but walked (the picture is cut later)
    };
    for (const Case& c : cases) {
        Image* item = AddImage(c.name, &canvas->object(), {100, 100}, c.pos);
        RectOf(item->object()).cullOutside = c.margin;
        AddImage(std::string(c.name) + "Child", &item->object());
    }
    canvas->Draw(g, nullptr);
    const auto drawn = DrawnPictures();
    for (const Case& c : cases)
        for (const std::string name : {std::string(c.name), std::string(c.name) + "Child"})
            EXPECT_EQ(std::count(drawn.begin(), drawn.end(), name), c.drawn ? 1 : 0) << name;

    // Inside a clip the clip decides: on the canvas, but outside the view's mask.
    g.calls.clear();
    Image* view = AddImage("View", &canvas->object(), {400, 400});
    view->object().AddComponent<RectMask2D>();
    Image* hidden = AddImage("Hidden", &view->object(), {100, 100}, {0, 300});
    RectOf(hidden->object()).cullOutside = 0;
    Image* peeking = AddImage("Peeking", &view->object(), {100, 100}, {0, 240});
    RectOf(peeking->object()).cullOutside = 0;
    canvas->Draw(g, nullptr);
    const auto clipped = DrawnPictures();
    EXPECT_EQ(std::count(clipped.begin(), clipped.end(), "Hidden"), 0);
    EXPECT_EQ(std::count(clipped.begin(), clipped.end(), "Peeking"), 1);
}
