#include <gtest/gtest.h>

#include <algorithm>

#include "host/Log.h"
#include "host/Services.h"
#include "host/ui/Canvas.h"
#include "host/ui/Font.h"
#include "host/ui/Text.h"
#include "host/ui/UiTestSupport.h"

#include <SDL_ttf.h>

using namespace host;
using namespace host::ui;
using host::test::DrawCall;
using host::test::FakeGraphics;
using host::test::UiWorld;

namespace {

struct UiTextFixture : ::testing::Test {
    UiWorld world{1080, 1920};
    Canvas* canvas = UiWorld::MakeCanvas();
    Text* MakeText(const std::string& s, Vec2 size = {400, 200}, float fontSize = 40) {
        Object* o = CreateUiObject("Label", &canvas->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, size);
        auto* t = o->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
};

std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (auto& l : lines) out.push_back(l.text);
    return out;
}

}  // namespace

TEST_F(UiTextFixture, FontconfigFindsAChineseCapableFont) {
    const FontFile& f = DefaultFont();
    ASSERT_FALSE(f.path.empty());
    EXPECT_NE(GetFont(f, 32), nullptr);
    EXPECT_TRUE(FindFont("no-such-family-anywhere:lang=zh-cn").path.size() > 0)
        << "fontconfig falls back to a font that has the characters";
}

TEST_F(UiTextFixture, ChineseTextMeasuresWiderWithMoreCharactersAndTallerWhenWrapped) {
    Text* t = MakeText("开始");
    const float two = t->PreferredWidth();
    t->text = "开始游戏";
    const float four = t->PreferredWidth();
    t->text = "开始游戏吧朋友们";
    const float eight = t->PreferredWidth();
    EXPECT_GT(two, 0);
    // Ideographs are fixed width: twice the characters, twice the width (to a pixel).
    EXPECT_NEAR(four, 2 * two, 1.0f);
    EXPECT_NEAR(eight, 2 * four, 1.0f);
    const float oneLine = t->PreferredHeight();

    // A box a little narrower than the line wraps it; the height grows by whole lines.
    RectOf(t->object()).sizeDelta.x = eight * 0.6f;
    const float wrapped = t->PreferredHeight();
    EXPECT_GT(wrapped, oneLine * 1.5f);
    const auto lines = t->LayoutLines(40, int(eight * 0.6f));
    ASSERT_EQ(lines.size(), 2u);
    for (auto& l : lines) EXPECT_LE(l.width, int(eight * 0.6f));
    EXPECT_EQ(lines[0].text + lines[1].text, "开始游戏吧朋友们");

    t->lineSpacing = 2;
    EXPECT_GT(t->PreferredHeight(), wrapped * 1.4f);
}

TEST_F(UiTextFixture, WrappingBreaksLatinAtSpacesAndChineseAnywhereButBeforeClosingPunctuation) {
    TTF_Font* f = GetFont(DefaultFont(), 40);
    ASSERT_NE(f, nullptr);
    const int word = MeasureWidth(f, "hello");
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const int cjk = MeasureWidth(f, "中");
    const Case cases[] = {
        {"hello world again", MeasureWidth(f, "hello world") + 2, {"hello world", "again"}},
        {"hello world", std::max(word, MeasureWidth(f, "world")) + 2, {"hello", "world"}},
        {"中文字体测试", cjk * 4 + 2, {"中文字体", "测试"}},
        // The comma may not start a line: it stays with the character before it.
        {"一二三，四五", cjk * 3 + 2, {"一二", "三，四", "五"}},
        {"第一行\n第二行", 0, {"第一行", "第二行"}},
        {"价格 price 很高", MeasureWidth(f, "价格 price") + 2, {"价格 price", "很高"}},
        // One word wider than the line is cut between letters.
        {"abcdefghij", MeasureWidth(f, "abcde") + 1, {"abcde", "fghij"}},
    };
    for (const Case& c : cases) EXPECT_EQ(LineTexts(WrapText(f, c.text, c.width)), c.lines) << c.text;
    EXPECT_EQ(LineTexts(WrapText(f, "no wrap at all here", 0)).size(), 1u);
}

TEST_F(UiTextFixture, TextureIsRenderedOnceUntilTextSizeOrColourChanges) {
    FakeGraphics g{{1080, 1920}};
    Text* t = MakeText("得分 1200");
    t->alignment = TextAnchor::MiddleCenter;
    canvas->Draw(g, nullptr);
    canvas->Draw(g, nullptr);
    EXPECT_EQ(g.texturesCreated, 1);
    const auto draws = g.Of(DrawCall::Texture);
    ASSERT_EQ(draws.size(), 2u);
    // Centred in its box.
    const Rect box = RectOf(t->object()).ScreenRect();
    const Rect& d = draws[0].params.dst;
    EXPECT_NEAR(d.x + d.w / 2, box.x + box.w / 2, 1.0f);
    EXPECT_NEAR(d.y + d.h / 2, box.y + box.h / 2, 1.0f);

    t->color = Color(1, 0, 0);
    canvas->Draw(g, nullptr);
    EXPECT_EQ(g.texturesCreated, 2);
    t->fontSize = 50;
    canvas->Draw(g, nullptr);
    EXPECT_EQ(g.texturesCreated, 3);
    t->text = "得分 1300";
    canvas->Draw(g, nullptr);
    EXPECT_EQ(g.texturesCreated, 4);
    // Alpha is a tint, not a new texture.
    t->color.a = 0.5f;
    canvas->Draw(g, nullptr);
    EXPECT_EQ(g.texturesCreated, 4);
    EXPECT_FLOAT_EQ(g.Of(DrawCall::Texture).back().params.tint.a, 0.5f);
    // An outline widens the texture by its width on each side.
    const Vec2 plain = g.lastSurfaceSize;
    t->outline = true;
    t->outlineWidth = 3;
    canvas->Draw(g, nullptr);
    EXPECT_EQ(g.texturesCreated, 5);
    EXPECT_EQ(g.lastSurfaceSize.x, plain.x + 6);
}

TEST_F(UiTextFixture, BestFitPicksTheLargestSizeThatFitsTheBox) {
    Text* t = MakeText("每日奖励已经领取", {300, 60});
    t->bestFit = true;
    t->minSize = 10;
    t->maxSize = 80;
    t->wrap = false;
    const float size = t->ResolvedFontSize();
    EXPECT_LT(size, 80);
    EXPECT_GT(size, 10);
    TTF_Font* fits = GetFont(DefaultFont(), int(size));
    TTF_Font* tooBig = GetFont(DefaultFont(), int(size) + 1);
    const bool biggerFits = MeasureWidth(tooBig, t->text) <= 300 && TTF_FontHeight(tooBig) <= 60;
    EXPECT_LE(MeasureWidth(fits, t->text), 300);
    EXPECT_FALSE(biggerFits);
}

// Sizes are remembered between frames; each change to what they are measured from must show.
TEST_F(UiTextFixture, RememberedSizesFollowEveryChangeToTheTextItsSizeAndItsBox) {
    struct Settings {
        std::string text = "每日奖励 daily reward";
        float fontSize = 40;
        Vec2 box{400, 200};
        bool wrap = true;
        float lineSpacing = 1;
        bool bestFit = false;
    };
    auto apply = [](Text& t, const Settings& s) {
        t.text = s.text;
        t.fontSize = s.fontSize;
        t.rectTransform().sizeDelta = s.box;
        t.wrap = s.wrap;
        t.lineSpacing = s.lineSpacing;
        t.bestFit = s.bestFit;
        t.minSize = 10;
        t.maxSize = 60;
    };
    struct Step {
        const char* what;
        void (*change)(Settings&);
    };
    const Step steps[] = {
        {"longer text", [](Settings& s) { s.text += " 已经领取已经领取已经领取"; }},
        {"larger font", [](Settings& s) { s.fontSize = 56; }},
        {"narrower box", [](Settings& s) { s.box.x = 150; }},
        {"wider line spacing", [](Settings& s) { s.lineSpacing = 1.5f; }},
        {"no wrapping", [](Settings& s) { s.wrap = false; }},
        {"best fit", [](Settings& s) { s.bestFit = true, s.wrap = true; }},
        {"lower box under best fit", [](Settings& s) { s.box.y = 60; }},
        {"shorter text under best fit", [](Settings& s) { s.text = "领取"; }},
    };
    Settings now;
    Text* kept = MakeText(now.text);
    apply(*kept, now);
    kept->PreferredWidth(), kept->PreferredHeight(), kept->ResolvedFontSize();
    for (const Step& step : steps) {
        const float width = kept->PreferredWidth(), height = kept->PreferredHeight();
        const float fit = kept->ResolvedFontSize();
        step.change(now);
        apply(*kept, now);
        Text* fresh = MakeText(now.text);
        apply(*fresh, now);
        EXPECT_EQ(kept->PreferredWidth(), fresh->PreferredWidth()) << step.what;
        EXPECT_EQ(kept->PreferredHeight(), fresh->PreferredHeight()) << step.what;
        EXPECT_EQ(kept->ResolvedFontSize(), fresh->ResolvedFontSize()) << step.what;
        // The step changes at least one of them, so a stale memory would have shown above.
        EXPECT_TRUE(width != fresh->PreferredWidth() || height != fresh->PreferredHeight() ||
                    fit != fresh->ResolvedFontSize())
            << step.what;
    }
}

// A text scaling in (its size changing draw after draw) is rendered once and drawn scaled from
// that, then rendered sharp at the size it settles on; a single change of size renders at once.
TEST_F(UiTextFixture, ATextScalingInIsDrawnScaledUntilItsSizeHolds) {
    FakeGraphics g{{1080, 1920}};
    Text* t = MakeText("彩虹球", {400, 200}, 20);
    t->alignment = TextAnchor::MiddleCenter;
    canvas->Draw(g, nullptr);
    EXPECT_EQ(g.texturesCreated, 1);
    const Vec2 first = g.lastSurfaceSize;
    for (float scale : {1.2f, 1.4f, 1.6f, 1.8f, 2.0f}) {
        t->transform().localScale = {scale, scale, 1};
        canvas->Draw(g, nullptr);
    }
    EXPECT_EQ(g.texturesCreated, 1);  // each step draws the first rendering scaled
    const Rect grown = g.Of(DrawCall::Texture).back().params.dst;
    EXPECT_NEAR(grown.w / first.x, 2.0f, 0.35f);  // drawn at about twice its first size
    canvas->Draw(g, nullptr);                     // the size holds: sharp at that size
    EXPECT_EQ(g.texturesCreated, 2);
    EXPECT_NEAR(g.Of(DrawCall::Texture).back().params.dst.w, g.lastSurfaceSize.x, 0.5f);
    canvas->Draw(g, nullptr);
    EXPECT_EQ(g.texturesCreated, 2);
    t->transform().localScale = {1.5f, 1.5f, 1};  // one change after holding: rendered at once
    canvas->Draw(g, nullptr);
    EXPECT_EQ(g.texturesCreated, 3);
}

// The start looks the UI font up on a worker while the window opens; what it finds is what a
// look-up on the spot finds, and the engine's end waits for a look-up still running.
TEST(FontLookUpAhead, TheWorkersAnswerIsTheOneFoundOnTheSpotAndAResetWaitsForIt) {
    const FontFile onTheSpot = FindFont("sans:lang=zh-cn");
    const FontFile mono = FindFont("monospace:lang=zh-cn");
    ASSERT_FALSE(onTheSpot.path.empty());
    Services::ResetAll();  // fontconfig shut down: the worker starts it again

    LookUpDefaultFontAhead();
    // Another pattern meanwhile is looked up on the spot, beside the worker.
    const FontFile monoMeanwhile = FindFont("monospace:lang=zh-cn");
    EXPECT_EQ(monoMeanwhile.path, mono.path);
    const FontFile& ahead = DefaultFont();
    EXPECT_EQ(ahead.path, onTheSpot.path);
    EXPECT_EQ(ahead.index, onTheSpot.index);
    EXPECT_NE(GetFont(ahead, 32), nullptr);

    // Ended while the worker may still be looking: the reset waits, and the next look-up works.
    Services::ResetAll();
    FindFontAhead("sans:lang=zh-cn");
    Services::ResetAll();
    EXPECT_EQ(FindFont("sans:lang=zh-cn").path, onTheSpot.path);
    Services::ResetAll();
}
