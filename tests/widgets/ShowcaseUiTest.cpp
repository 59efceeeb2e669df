#include <gtest/gtest.h>

#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"
#include "host/ui/UiTestSupport.h"
#include "widgets/ShowcaseUi.h"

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

    // Everything draws: the panels and cards as colour fills, the texts as textures, clipped.
    FakeGraphics g{{540, 960}};
    ui.canvas->Draw(g, nullptr);
    EXPECT_GE(g.Of(DrawCall::Fill).size(), 3u + 12u);
    EXPECT_EQ(g.texturesCreated, 2 + 12);
    EXPECT_EQ(g.Of(DrawCall::PushClip).size(), 1u);
}
