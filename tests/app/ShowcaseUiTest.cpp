#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>

#include "host/Camera.h"
#include "host/SdlRenderer.h"

#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"
#include "host/ui/UiTestSupport.h"
#include "showcase/ShowcaseUi.h"

using namespace host;
using namespace host::ui;
using host::test::DrawCall;
using host::test::FakeGraphics;
using host::test::UiWorld;

TEST(ShowcaseUi, ButtonPlaysTheSoundAndTheStripScrollsSideways) {
    UiWorld world(540, 960, true);
    int sounds = 0;
    const brixel::ShowcaseUi ui = brixel::BuildShowcaseCanvas(nullptr, [&] { ++sounds; });
    ASSERT_NE(ui.canvas, nullptr);
    EXPECT_EQ(ui.title->text, "你好，世界！欢迎来到方块乐园");

    host::test::Tap(world, RectOf(ui.button->object()).ScreenRect().Center());
    EXPECT_EQ(sounds, 1);
    // Tapping the label on the button is the button: labels are not raycast targets.
    EXPECT_FALSE(ui.buttonLabel->raycastTarget);

    // Twelve 200-wide cards with padding and spacing: far wider than the strip.
    ui.canvas->UpdateLayout();
    const float contentW = ui.scroll->content->Size().x;
    EXPECT_FLOAT_EQ(contentW, 20 + 12 * 200 + 11 * 20 + 20);
    ui.scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(ui.scroll->horizontalNormalizedPosition(), 1, 1e-4f);

    // Everything draws: the panels and cards as colour fills, the texts as textures, clipped;
    // the cards scrolled far off the screen make their textures once they come near it.
    FakeGraphics g{{540, 960}};
    ui.canvas->Draw(g, nullptr);
    EXPECT_GE(g.Of(DrawCall::Fill).size(), 3u + 12u);
    const int atTheEnd = g.texturesCreated;
    EXPECT_GE(atTheEnd, 2 + 3);
    EXPECT_LT(atTheEnd, 2 + 12);
    EXPECT_EQ(g.Of(DrawCall::PushClip).size(), 1u);
    ui.scroll->SetHorizontalNormalizedPosition(0);
    ui.canvas->UpdateLayout();
    ui.canvas->Draw(g, nullptr);
    EXPECT_GT(g.texturesCreated, atTheEnd);
}

namespace {

struct Rgb {
    int r, g, b;
    bool Near(Rgb o, int tol) const {
        return std::abs(r - o.r) <= tol && std::abs(g - o.g) <= tol && std::abs(b - o.b) <= tol;
    }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

Rgb PixelAt(SDL_Surface* s, Vec2 p) {
    Uint32 px = 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + int(p.y) * s->pitch;
    std::memcpy(&px, row + int(p.x) * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(px, s->format, &r, &g, &b);
    return {r, g, b};
}

Rgb ToRgb(Color c) {
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

}  // namespace

TEST(ShowcaseUi, SoftwareFrameShowsTheButtonCardsAndChineseTitleClippedToTheStrip) {
    UiWorld world(540, 960);
    Object* camObj = CreateObject("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color::Black();
    const brixel::ShowcaseUi ui = brixel::BuildShowcaseCanvas(nullptr, [] {});
    SdlRenderer& r = world.engine.renderer();
    r.RenderFrame();
    SDL_Surface* s = r.surface();
    ASSERT_NE(s, nullptr);

    const Rect button = RectOf(ui.button->object()).ScreenRect();
    EXPECT_PRED2([](Rgb a, Rgb b) { return a.Near(b, 2); }, PixelAt(s, {button.x + 6, button.y + 6}),
                 ToRgb(ui.button->object().GetComponent<Image>()->color));

    Object& card1 = ui.scroll->content->transform().GetChild(0).object();
    const Rect c1 = RectOf(card1).ScreenRect();
    EXPECT_PRED2([](Rgb a, Rgb b) { return a.Near(b, 2); }, PixelAt(s, {c1.x + 4, c1.y + 4}),
                 ToRgb(card1.GetComponent<Image>()->color));

    // The fifth card runs past the strip's right edge; beyond the edge its colour is cut off.
    Object& card5 = ui.scroll->content->transform().GetChild(4).object();
    const Rect view = RectOf(ui.scroll->object()).ScreenRect();
    const Rect c5 = RectOf(card5).ScreenRect();
    ASSERT_GT(c5.x + c5.w, view.x + view.w + 4);
    const Rgb card5Color = ToRgb(card5.GetComponent<Image>()->color);
    EXPECT_TRUE(PixelAt(s, {view.x + view.w - 3, c5.y + 4}).Near(card5Color, 2));
    EXPECT_FALSE(PixelAt(s, {view.x + view.w + 2, c5.y + 4}).Near(card5Color, 40));

    // The title's white glyphs are there over the dark header.
    const Rect title = RectOf(ui.title->object()).ScreenRect();
    int white = 0;
    for (int y = int(title.y); y < int(title.y + title.h); ++y)
        for (int x = int(title.x); x < int(title.x + title.w); ++x)
            if (PixelAt(s, {float(x), float(y)}).Near({255, 255, 255}, 10)) ++white;
    EXPECT_GT(white, 200);
}
