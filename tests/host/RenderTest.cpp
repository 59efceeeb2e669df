#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "RecordingGraphics.h"
#include "host/Assets.h"
#include "host/Camera.h"
#include "host/DrawScene.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/Resources.h"
#include "host/SceneMemory.h"
#include "host/SdlRenderer.h"
#include "host/SpriteRenderer.h"
#include "host/TextureSlots.h"
#include "host/Window.h"

using namespace host;
using testing_render::RecordingGraphics;
namespace fs = std::filesystem;

namespace {

// Left half red, right half blue: shows flips and rotations.
constexpr const char* HALVES =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
<rect x="0" y="0" width="20" height="20" fill="#ff0000"/><rect x="20" y="0" width="20" height="20" fill="#0000ff"/></svg>)";

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

Rgb At(SDL_Surface* s, int x, int y) {
    Uint32 px = 0;
    SDL_LockSurface(s);
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&px, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(px, s->format, &r, &g, &b);
    return {r, g, b};
}

bool Near(Rgb a, Rgb b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

struct RenderFixture : ::testing::Test {
    fs::path dir =
        fs::temp_directory_path() / ("brixel_render_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Engine engine;
    std::unique_ptr<SdlRenderer> r = SdlRenderer::Offscreen(100, 100);

    RenderFixture() {
        fs::create_directories(dir / "Pics");
        Assets::SetRoots({dir.string()});
        engine.scenes().Register("S", [](Scene&) {});
        engine.scenes().LoadScene("S");
        engine.Step(1 / 60.f);
    }
    ~RenderFixture() override {
        r.reset();
        Assets::SetRoots({});
        fs::remove_all(dir);
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    void WritePng(const std::string& rel, int w, int h, Rgb c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b)));
        IMG_SavePNG(s, (dir / rel).string().c_str());
        SDL_FreeSurface(s);
    }
    void Clear() {
        SDL_SetRenderDrawColor(r->sdl(), 0, 0, 0, 255);
        SDL_RenderClear(r->sdl());
    }
    Rgb Pixel(int x, int y) { return At(r->surface(), x, y); }
};

}  // namespace

TEST_F(RenderFixture, PicturesLoadByPathSvgBeforePngAndOncePerPath) {
    Write("Pics/Box.svg", HALVES);
    WritePng("Pics/Dot.png", 6, 4, {0, 255, 0});
    WritePng("Pics/Both.png", 3, 3, {0, 255, 0});
    Write("Pics/Both.svg", HALVES);

    PicturePtr box = LoadPicture("Pics/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->path(), "Pics/Box");
    EXPECT_EQ(box->size(), (Vec2{40, 20}));
    EXPECT_EQ(LoadPicture("Pics/Box"), box);  // cached
    PicturePtr dot = LoadPicture("Pics/Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->size(), (Vec2{6, 4}));
    EXPECT_EQ(LoadPicture("Pics/Both")->size(), (Vec2{40, 20}));
}

TEST_F(RenderFixture, MissingOrBrokenPictureIsNullWithOneLogLinePerPath) {
    Write("Pics/Broken.svg", "this is not svg");
    LogRecorder rec;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(LoadPicture("Pics/Nothing"), nullptr);
        EXPECT_EQ(LoadPicture("Pics/Broken"), nullptr);
        EXPECT_EQ(LoadPicture("../escape"), nullptr);
    }
    auto count = [&](const char* needle) {
        int n = 0;
        for (auto& l : rec.Lines()) n += l.find(needle) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("Pics/Nothing"), 1);
    EXPECT_EQ(count("Pics/Broken"), 1);
    EXPECT_EQ(count("../escape"), 1);

    // A sprite without a picture draws nothing and does not fail.
    auto* cam = CreateObject("cam")->AddComponent<Camera>();
    (void)cam;
    CreateObject("s")->AddComponent<SpriteRenderer>(LoadPicture("Pics/Nothing"));
    RecordingGraphics g;
    DrawScene(g);
    EXPECT_TRUE(g.Of("picture").empty());
}

TEST_F(RenderFixture, SvgRastersAreCachedPerRoundedSizeAndBounded) {
    Write("Pics/Box.svg", HALVES);
    PicturePtr box = LoadPicture("Pics/Box");
    auto& src = dynamic_cast<const PictureSource&>(*box);
    int w = 0, h = 0;
    ASSERT_NE(r->TextureFor(*box, {50, 25}, &w, &h), nullptr);
    EXPECT_EQ(w, RoundUpRasterSize(50));
    EXPECT_EQ(h, RoundUpRasterSize(50) / 2);  // the picture's aspect is kept
    SDL_Texture* first = r->TextureFor(*box, {50, 25}, &w, &h);
    EXPECT_EQ(r->TextureFor(*box, {53, 26.5f}, &w, &h), first);  // rounds to the same step
    EXPECT_EQ(src.slots().Count(), 1u);
    EXPECT_NE(r->TextureFor(*box, {100, 50}, &w, &h), first);
    EXPECT_EQ(src.slots().Count(), 2u);
    for (int s = 120; s <= 600; s += 40) r->TextureFor(*box, {float(s), float(s) / 2}, &w, &h);
    EXPECT_LE(src.slots().Count(), 8u);

    // Another renderer has its own copies; they go when it does.
    auto other = SdlRenderer::Offscreen(10, 10);
    other->TextureFor(*box, {50, 25}, &w, &h);
    const size_t withOther = src.slots().Count();
    other.reset();
    EXPECT_EQ(src.slots().Count(), withOther - 1);

    EXPECT_EQ(RoundUpRasterSize(1), 1);
    EXPECT_EQ(RoundUpRasterSize(57), 64);
    EXPECT_EQ(RoundUpRasterSize(65), 80);
    EXPECT_EQ(RoundUpRasterSize(100000), 4096);
}

TEST_F(RenderFixture, UnusedPicturesAreReleased) {
    Write("Pics/A.svg", HALVES);
    Write("Pics/B.svg", HALVES);
    PicturePtr a = LoadPicture("Pics/A");
    LoadPicture("Pics/B");
    EXPECT_EQ(LoadedPictureCount(), 2u);
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(LoadedPictureCount(), 1u);
    EXPECT_EQ(LoadPicture("Pics/A"), a);
}

TEST_F(RenderFixture, RasterCopiesKeepWithinTheBudgetDroppingTheLeastRecentlyDrawn) {
    for (const char* name : {"A", "B", "C"}) Write(std::string("Pics/") + name + ".svg", HALVES);
    PicturePtr a = LoadPicture("Pics/A"), b = LoadPicture("Pics/B"), c = LoadPicture("Pics/C");
    auto slots = [](const PicturePtr& p) { return dynamic_cast<const PictureSource&>(*p).slots().Count(); };
    int w = 0, h = 0;
    auto draw = [&](const PicturePtr& p) { ASSERT_NE(r->TextureFor(*p, {64, 32}, &w, &h), nullptr); };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) r->RenderFrame();
    };
    const uint64_t saved = TextureSlots::Budget();
    TextureSlots::SetBudget(2 * 64 * 32 * 4);  // room for two 64 x 32 copies
    draw(a);
    frames(3);
    draw(b);
    frames(3);
    draw(a);  // drawn again: now b is the older one
    frames(3);
    draw(c);
    EXPECT_EQ(slots(a), 1u);
    EXPECT_EQ(slots(b), 0u);
    EXPECT_EQ(slots(c), 1u);
    // A dropped copy is made again when drawn; what the last two frames drew stays even over the
    // budget, so a screen larger than it does not rasterise over and over.
    TextureSlots::SetBudget(1);
    frames(1);
    draw(b);
    EXPECT_EQ(slots(b), 1u);
    EXPECT_EQ(slots(c), 1u);
    EXPECT_EQ(slots(a), 0u);
    TextureSlots::SetBudget(saved);
}

TEST_F(RenderFixture, ASceneChangeFreesTheCopiesOnlyTheOldSceneDrew) {
    for (const char* name : {"Old", "Both", "Gone"}) Write(std::string("Pics/") + name + ".svg", HALVES);
    PicturePtr old = LoadPicture("Pics/Old"), both = LoadPicture("Pics/Both");
    LoadPicture("Pics/Gone");  // nobody holds it
    auto slots = [](const PicturePtr& p) { return dynamic_cast<const PictureSource&>(*p).slots().Count(); };
    int w = 0, h = 0;
    r->TextureFor(*old, {64, 32}, &w, &h);
    r->TextureFor(*old, {128, 64}, &w, &h);
    r->TextureFor(*both, {64, 32}, &w, &h);
    const TextureSlots::Usage before = TextureSlots::Total();
    EXPECT_EQ(before.textures, 3u);
    EXPECT_EQ(before.bytes, uint64_t(2 * 64 * 32 * 4 + 128 * 64 * 4));

    BeginSceneMemory();
    r->TextureFor(*both, {64, 32}, &w, &h);  // the new scene draws it too
    LogRecorder log;
    ReleaseSceneLeftovers();
    EXPECT_EQ(slots(old), 0u);  // still held, but not drawn since the switch
    EXPECT_EQ(slots(both), 1u);
    EXPECT_EQ(TextureSlots::Total().textures, 1u);
    EXPECT_EQ(LoadedPictureCount(), 2u);
    EXPECT_TRUE(log.Contains("2 renderer copies freed"));
    EXPECT_NE(r->TextureFor(*old, {64, 32}, &w, &h), nullptr);
    EXPECT_EQ(slots(old), 1u);
}

TEST_F(RenderFixture, PictureDrawsWithFlipTintRotationAndPart) {
    PicturePtr halves = MakeSvgPicture("halves", HALVES);
    ASSERT_NE(halves, nullptr);
    DrawParams p;
    p.dst = {10, 10, 80, 40};
    Clear();
    r->DrawPicture(*halves, p);
    EXPECT_EQ(Pixel(20, 30), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(80, 30), (Rgb{0, 0, 255}));
    EXPECT_EQ(Pixel(5, 5), (Rgb{0, 0, 0}));

    Clear();
    p.flipX = true;
    r->DrawPicture(*halves, p);
    EXPECT_EQ(Pixel(20, 30), (Rgb{0, 0, 255}));

    Clear();
    p.flipX = false;
    p.tint = Color(1, 1, 1, 0.5f);
    r->DrawPicture(*halves, p);
    EXPECT_TRUE(Near(Pixel(20, 30), {128, 0, 0})) << Pixel(20, 30);

    // A quarter turn clockwise about the centre puts the left (red) half on top.
    Clear();
    p.tint = Color::White();
    p.dst = {10, 30, 80, 40};
    p.angle = 90;
    r->DrawPicture(*halves, p);
    EXPECT_EQ(Pixel(50, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(50, 80), (Rgb{0, 0, 255}));

    // Only the right half of the source, stretched over the whole rectangle.
    Clear();
    p.angle = 0;
    p.srcUV = Rect{0.5f, 0, 0.5f, 1};
    r->DrawPicture(*halves, p);
    EXPECT_EQ(Pixel(15, 50), (Rgb{0, 0, 255}));
}

TEST_F(RenderFixture, RectsLinesAndNestedClips) {
    Clear();
    r->FillRect({10, 10, 20, 20}, Color::RGB8(0, 200, 0));
    EXPECT_EQ(Pixel(15, 15), (Rgb{0, 200, 0}));
    EXPECT_EQ(Pixel(35, 15), (Rgb{0, 0, 0}));

    r->DrawLine({10, 60}, {90, 60}, 6, Color::RGB8(255, 255, 0));
    EXPECT_EQ(Pixel(50, 60), (Rgb{255, 255, 0}));
    EXPECT_EQ(Pixel(50, 62), (Rgb{255, 255, 0}));
    EXPECT_EQ(Pixel(50, 66), (Rgb{0, 0, 0}));

    Clear();
    r->PushClip({0, 0, 50, 100});
    r->PushClip({25, 0, 50, 100});  // intersected: 25..50
    r->FillRect({0, 0, 100, 100}, Color::RGB8(0, 0, 255));
    r->PopClip();
    r->FillRect({0, 90, 100, 10}, Color::RGB8(255, 0, 0));
    r->PopClip();
    EXPECT_EQ(Pixel(10, 10), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(30, 10), (Rgb{0, 0, 255}));
    EXPECT_EQ(Pixel(60, 10), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(10, 95), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(60, 95), (Rgb{0, 0, 0}));

    // A clip with nothing inside hides everything.
    r->PushClip({0, 0, 50, 50});
    r->PushClip({60, 60, 10, 10});
    r->FillRect({0, 0, 100, 100}, Color::RGB8(9, 9, 9));
    r->PopClip();
    r->PopClip();
    EXPECT_EQ(Pixel(10, 10), (Rgb{0, 0, 0}));
}

TEST_F(RenderFixture, TexturesFromSurfacesDrawOnAnyRenderer) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    auto tex = r->CreateTexture(s);
    SDL_FreeSurface(s);  // the texture keeps its own copy
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 4);
    DrawParams p;
    p.dst = {0, 0, 50, 50};
    p.tint = Color::RGB8(255, 0, 255);
    Clear();
    r->DrawTexture(*tex, p);
    EXPECT_EQ(Pixel(25, 25), (Rgb{255, 0, 255}));

    auto other = SdlRenderer::Offscreen(20, 20);
    p.dst = {0, 0, 20, 20};
    other->DrawTexture(*tex, p);
    EXPECT_EQ(At(other->surface(), 10, 10), (Rgb{255, 0, 255}));
}

TEST_F(RenderFixture, SpriteGeometryFollowsTransformPivotFlipAndSize) {
    auto* cam = CreateObject("cam")->AddComponent<Camera>();
    cam->orthographicSize = 4.8f;  // 100 px per unit, world origin at (270, 480)
    Object* o = CreateObject("s");
    o->transform().localPosition = {1, 1, 0};
    auto* sr = o->AddComponent<SpriteRenderer>(MakeSvgPicture("halves", HALVES));
    EXPECT_EQ(sr->DrawSize(), (Vec2{0.4f, 0.2f}));  // natural size at 100 pixels per unit
    sr->size = Vec2{2, 1};
    sr->pivot = {0, 0};
    RecordingGraphics g;
    DrawScene(g);
    auto pics = g.Of("picture");
    ASSERT_EQ(pics.size(), 1u);
    // Bottom-left pivot at (370, 380): the picture spans x 370..570 and y 280..380.
    const Rect d = pics[0].params.dst;
    EXPECT_NEAR(d.x, 370, 1e-3f);
    EXPECT_NEAR(d.y, 280, 1e-3f);
    EXPECT_NEAR(d.w, 200, 1e-3f);
    EXPECT_NEAR(d.h, 100, 1e-3f);
    EXPECT_EQ(pics[0].params.pivot, (Vec2{0, 1}));

    o->transform().localRotation = 30;  // counter-clockwise in the world
    o->transform().localScale = {-1, 2, 1};
    sr->pivot = {0.5f, 0.5f};
    sr->flipY = true;
    sr->color = Color(1, 0, 0, 0.5f);
    g.calls.clear();
    DrawScene(g);
    const DrawParams p = g.Of("picture")[0].params;
    EXPECT_FLOAT_EQ(p.angle, -30);
    EXPECT_NEAR(p.dst.w, -200, 1e-3f);  // mirrored by the negative scale
    EXPECT_NEAR(p.dst.h, 200, 1e-3f);
    EXPECT_NEAR(p.dst.x + p.dst.w / 2, 370, 1e-3f);
    EXPECT_NEAR(p.dst.y + p.dst.h / 2, 380, 1e-3f);
    EXPECT_TRUE(p.flipY);
    EXPECT_EQ(p.tint, Color(1, 0, 0, 0.5f));

    sr->color.a = 0;
    g.calls.clear();
    DrawScene(g);
    EXPECT_TRUE(g.Of("picture").empty());
}

TEST_F(RenderFixture, HeadlessEngineRendersOnDemandToSurfacesAndPng) {
    auto* cam = CreateObject("cam")->AddComponent<Camera>();
    cam->backgroundColor = Color::RGB8(10, 200, 30);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(engine.RenderFrameTo(target));
    EXPECT_EQ(At(target, 29, 19), (Rgb{10, 200, 30}));
    SDL_FreeSurface(target);

    const std::string png = (dir / "frame.png").string();
    ASSERT_TRUE(engine.SaveScreenshot(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 540);
    EXPECT_EQ(loaded->h, 960);
    EXPECT_EQ(At(loaded, 0, 959), (Rgb{10, 200, 30}));
    SDL_FreeSurface(loaded);

    LogRecorder rec;
    EXPECT_FALSE(engine.SaveScreenshot((dir / "no/such/dir/x.png").string()));
    EXPECT_TRUE(rec.Contains("x.png"));
}

TEST(WindowRenderer, WindowedEngineDrawsEveryFrameAndReadsItsScreenshotBack) {
    // Tests run with SDL's dummy video driver, which opens windows without a display.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
    const fs::path png = fs::temp_directory_path() / ("brixel_window_" + std::to_string(::getpid()) + ".png");
    {
        Engine engine(EngineOptions{.headless = false, .width = 300, .height = 400, .vsync = false});
        ASSERT_NE(engine.window(), nullptr);
        EXPECT_EQ(engine.window()->width(), 300);
        EXPECT_EQ(engine.window()->height(), 400);
        EXPECT_EQ(&engine.renderer(), &engine.window()->renderer());
        engine.scenes().Register("S", [](Scene& s) {
            s.CreateObject("cam")->AddComponent<Camera>()->backgroundColor = Color::RGB8(200, 100, 50);
        });
        engine.scenes().LoadScene("S");
        engine.Step(1 / 60.f);
        EXPECT_EQ(Camera::ScreenSize(), (Vec2{300, 400}));
        ASSERT_TRUE(engine.SaveScreenshot(png.string()));
    }
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_NE(s, nullptr);
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(c->w, 300);
    EXPECT_EQ(At(c, 150, 200), (Rgb{200, 100, 50}));
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
    fs::remove(png);
}

TEST_F(RenderFixture, ScaledPicturesKeepClearEdgesWithoutDarkRims) {
    // A white square with transparent margins, drawn smaller than its raster on white.
    PicturePtr square =
        MakeSvgPicture("square", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<rect x="8" y="8" width="48" height="48" fill="#ffffff"/></svg>)svg");
    ASSERT_NE(square, nullptr);
    SDL_SetRenderDrawColor(r->sdl(), 255, 255, 255, 255);
    SDL_RenderClear(r->sdl());
    DrawParams p;
    p.dst = {3.3f, 5.7f, 37.4f, 37.4f};
    p.rasterSize = Vec2{64, 64};  // drawn at 0.58 of its raster: filtering reaches the margins
    r->DrawPicture(*square, p);
    int darkest = 255;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) darkest = std::min(darkest, Pixel(x, y).r);
    EXPECT_GE(darkest, 250);
}

// The frame's still start is composed once and copied afterwards; the picture must be exactly
// what drawing everything again gives, whichever part of the frame changes.
TEST_F(RenderFixture, FramesFromTheComposedStartMatchAFullDrawingAndAStillFrameIsSkipped) {
    Write("Pics/H.svg", HALVES);
    CreateObject("cam")->AddComponent<Camera>()->orthographicSize = 1;
    std::vector<SpriteRenderer*> still;
    for (int i = 0; i < 24; ++i) {
        auto* sr = CreateObject("still")->AddComponent<SpriteRenderer>(LoadPicture("Pics/H"), "Bg", i);
        sr->transform().localPosition = {-0.8f + 0.07f * float(i), 0.6f - 0.05f * float(i), 0};
        sr->size = Vec2{0.5f, 0.25f};
        sr->color = Color(1, 1, 1, 0.6f);
        still.push_back(sr);
    }
    auto* mover = CreateObject("mover")->AddComponent<SpriteRenderer>(LoadPicture("Pics/H"), "Default", 0);
    mover->size = Vec2{0.4f, 0.4f};

    SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    auto expectSameAsFullDrawing = [&](int frame) {
        ASSERT_TRUE(engine.RenderFrameTo(fresh));
        SDL_Surface* mine = r->surface();
        for (int y = 0; y < 100; ++y)
            ASSERT_EQ(std::memcmp(static_cast<Uint8*>(mine->pixels) + y * mine->pitch,
                                  static_cast<Uint8*>(fresh->pixels) + y * fresh->pitch, 400),
                      0)
                << "frame " << frame << ", row " << y;
    };
    for (int frame = 0; frame < 52; ++frame) {
        // Still, moving over a start that holds, still again (and composed with the rest), then
        // moving again over the same start.
        if ((frame >= 20 && frame < 28) || frame >= 40)
            mover->transform().localPosition = {-0.5f + 0.03f * float(frame - 20), 0, 0};
        if (frame == 5) still[10]->color = Color(1, 0.5f, 0.5f, 0.6f);  // the still start ends earlier
        if (frame == 8) still[20]->transform().localScale = {1.2f, 1.2f, 1};
        if (frame == 46) still[1]->SetAlpha(0.9f);
        r->RenderFrame();
        expectSameAsFullDrawing(frame);
    }
    // Nothing moves: the next frame records as the last one and is not drawn again.
    EXPECT_FALSE(r->RenderFrame(true));
    expectSameAsFullDrawing(100);
    still[3]->SetAlpha(0.2f);
    EXPECT_TRUE(r->RenderFrame(true));
    expectSameAsFullDrawing(101);
    r->Invalidate();
    EXPECT_TRUE(r->RenderFrame(true));
    SDL_FreeSurface(fresh);
}

// Every shipped SVG's size is read from its root, without drawing it, as the rasteriser gives it.
TEST(SvgSize, TheRootGivesEveryShippedPicturesNaturalSize) {
    int read = 0;
    for (const auto& entry : fs::recursive_directory_iterator(BRIXEL_ASSET_DIR)) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto size = SvgSizeFromRoot(svg);
        if (!size) continue;
        ++read;
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
        SDL_Surface* s = IMG_LoadSVG_RW(rw);
        SDL_RWclose(rw);
        ASSERT_NE(s, nullptr) << entry.path();
        EXPECT_EQ(*size, (Vec2{float(s->w), float(s->h)})) << entry.path();
        SDL_FreeSurface(s);
    }
    EXPECT_GT(read, 0);
    // What the root does not say in pixels is left to the rasteriser.
    EXPECT_EQ(SvgSizeFromRoot(R"(<svg width="3cm" height="2cm"/>)"), std::nullopt);
    EXPECT_EQ(SvgSizeFromRoot(R"(<svg viewBox="0,0,30.5,20">)"), (Vec2{30, 20}));
    EXPECT_EQ(SvgSizeFromRoot(R"(<svg xmlns="x" width='12px' height="7">)"), (Vec2{12, 7}));
}

// A picture drawn stretched is rasterised in its drawn shape, not as a square of its long side.
TEST_F(RenderFixture, StretchedPicturesAreRasterisedInTheirDrawnShape) {
    Write("Pics/H.svg", HALVES);
    auto pic = LoadPicture("Pics/H");
    ASSERT_NE(pic, nullptr);
    int w = 0, h = 0;
    ASSERT_NE(r->TextureFor(*pic, {96, 8}, &w, &h), nullptr);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 8);
    DrawParams p;
    p.dst = {0, 0, 96, 8};
    Clear();
    r->DrawPicture(*pic, p);
    EXPECT_TRUE(Near(Pixel(20, 4), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(70, 4), Rgb{0, 0, 255}));
}

// A sprite that grows frame by frame is served by a few rasters with room to grow, not one per
// rounding step; a still one keeps the raster of its exact size.
TEST_F(RenderFixture, AGrowingSpriteRasterisesAFewTimesNotOnEveryStep) {
    Write("Pics/H.svg", HALVES);
    CreateObject("cam")->AddComponent<Camera>()->orthographicSize = 1;
    auto* sr = CreateObject("grow")->AddComponent<SpriteRenderer>(LoadPicture("Pics/H"), "Default", 0);
    auto& src = dynamic_cast<const PictureSource&>(*sr->sprite);
    for (int frame = 0; frame < 40; ++frame) {
        sr->size = Vec2{0.2f + 0.05f * float(frame),
                        0.1f + 0.025f * float(frame)};  // 10 to 107 px wide, 13 rounding steps
        r->RenderFrame();
    }
    // One per rounding step would fill all 8 slots. A bigger raster is made on a worker and taken
    // a few frames later, by when the sprite may have outgrown it once.
    EXPECT_LE(src.slots().Count(), 6u);
    for (int frame = 0; frame < 25; ++frame) r->RenderFrame();  // the animation over
    int w = 0, h = 0;
    r->TextureFor(*sr->sprite, {300, 150}, &w, &h);  // long after: the exact size again
    EXPECT_EQ(w, RoundUpRasterSize(300));
}

// From its second draw at a size, a scaled picture is blended from a kept stretch, cut to what is
// not fully transparent. The pixels must be exactly those of the scaled copy the software
// renderer makes each time otherwise, however the picture is tinted, cut, clipped or placed.
TEST_F(RenderFixture, KeptStretchesGiveExactlyThePixelsOfAScaledCopy) {
    // A soft-edged disc well inside clear margins, over a background of stripes.
    PicturePtr disc =
        MakeSvgPicture("disc", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<defs><radialGradient id="g"><stop offset="0" stop-color="#ffd040"/><stop offset="1" stop-color="#2060ff" stop-opacity="0.3"/></radialGradient></defs>
<circle cx="30" cy="34" r="20" fill="url(#g)"/></svg>)svg");
    ASSERT_NE(disc, nullptr);
    struct Case {
        const char* what;
        Rect dst;
        Color tint;
        std::optional<Rect> uv, clip;
    };
    const Case cases[] = {
        {"plain, between pixels", {10.4f, 12.7f, 37.3f, 41.9f}, Color::White(), std::nullopt, std::nullopt},
        {"tinted and faded",
         {20.2f, 8.9f, 51.5f, 47.2f},
         Color(1, 0.5f, 0.2f, 0.6f),
         std::nullopt,
         std::nullopt},
        {"a part of it",
         {5.5f, 30.1f, 70.3f, 33.3f},
         Color::White(),
         Rect{0.25f, 0.3f, 0.5f, 0.45f},
         std::nullopt},
        {"off the top left corner", {-9.5f, -7.2f, 40.6f, 40.6f}, Color::White(), std::nullopt, std::nullopt},
        {"off the bottom right corner",
         {80.3f, 75.8f, 44.4f, 44.4f},
         Color::White(),
         std::nullopt,
         std::nullopt},
        {"inside a clip", {20.6f, 20.1f, 30.2f, 30.2f}, Color::White(), std::nullopt, Rect{10, 10, 60, 60}},
        {"cut by a clip", {20.6f, 20.1f, 50.2f, 50.2f}, Color::White(), std::nullopt, Rect{30, 30, 30, 30}},
        {"grown past its raster",
         {2.2f, 3.3f, 90.7f, 88.1f},
         Color(0.3f, 1, 0.6f, 1),
         std::nullopt,
         std::nullopt},
    };
    auto drawOnce = [&](const Case& c) {
        Clear();
        for (int i = 0; i < 10; ++i)
            r->FillRect({float(i * 10), 0, 5, 100}, Color::RGB8(Uint8(25 * i), 200, Uint8(250 - 20 * i)));
        if (c.clip) r->PushClip(*c.clip);
        DrawParams p;
        p.dst = c.dst;
        p.tint = c.tint;
        p.srcUV = c.uv;
        if (c.uv) p.rasterSize = Vec2{64, 64};
        r->DrawPicture(*disc, p);
        if (c.clip) r->PopClip();
        SDL_Surface* s = r->surface();
        std::vector<Uint8> px(size_t(s->pitch) * size_t(s->h));
        std::memcpy(px.data(), s->pixels, px.size());
        return px;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto scaled = drawOnce(c);  // the first time at this size: a scaled copy
        EXPECT_EQ(drawOnce(c), scaled);   // then from the kept stretch
        EXPECT_EQ(drawOnce(c), scaled);
    }
}

// Stretches are made when a size is asked for in two frames running, so the sizes an animation
// passes through cost none, and enough are kept that the nine parts of a sliced picture do not
// evict each other.
TEST_F(RenderFixture, AStretchIsMadeForASizeHeldTwoFramesAndASlicedPicturesPartsAllStay) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 10, 20, 30, 255));
    SDL_Texture* base = SDL_CreateTextureFromSurface(r->sdl(), pixels);
    SDL_FreeSurface(pixels);
    TextureSlots slots;
    slots.Add(r->token(), 30, 30, base, 1, 8);
    int made = 0;
    auto make = [&] {
        ++made;
        Stretch s;
        s.texture = SDL_CreateTexture(r->sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
        s.w = s.h = 4;
        return s;
    };
    auto ask = [&](int part, int size, uint64_t frame) {
        const int rect[4] = {part % 3 * 10, part / 3 * 10, 10, 10};
        return slots.ScaledCopy(r->token(), base, rect, size, size, frame, make);
    };
    // An animation: every size once, none made; nor for one that pulses through the same four
    // sizes over and over.
    for (int frame = 1; frame <= 30; ++frame) EXPECT_EQ(ask(0, 10 + frame, uint64_t(frame)), nullptr);
    for (int frame = 1; frame <= 30; ++frame) EXPECT_EQ(ask(1, 60 + frame % 4, uint64_t(frame)), nullptr);
    EXPECT_EQ(made, 0);
    // Nine parts drawn frame after frame: each made once, on its second frame, and kept.
    for (int frame = 31; frame <= 40; ++frame)
        for (int part = 0; part < 9; ++part) {
            const Stretch* s = ask(part, 50, uint64_t(frame));
            EXPECT_EQ(s == nullptr, frame == 31) << "part " << part << ", frame " << frame;
        }
    EXPECT_EQ(made, 9);
    // Not for another texture, nor for a renderer it does not belong to.
    const int rect[4] = {0, 0, 10, 10};
    EXPECT_EQ(slots.ScaledCopy(r->token(), nullptr, rect, 50, 50, 41, make), nullptr);
    auto other = SdlRenderer::Offscreen(10, 10);
    EXPECT_EQ(slots.ScaledCopy(other->token(), base, rect, 50, 50, 41, make), nullptr);
    EXPECT_EQ(made, 9);
}

namespace {

// An overlay that draws whatever the test gives it, in output pixels.
class DrawnBy : public Drawable {
  public:
    std::function<void(Graphics&)> draw;
    int SortingLayerRank() const override { return 0; }
    int SortingOrder() const override { return 0; }
    bool IsOverlay() const override { return true; }
    void Draw(Graphics& g, const Camera*) override {
        if (draw) draw(g);
    }
};

}  // namespace

// A frame is drawn again only where it differs from the last one, over what the target still
// shows. It must be exactly what drawing all of it gives, whatever changes: things moving apart
// (several boxes), turning, fading, appearing and going, a clip that moves, and a scaled copy
// that a clip cuts, which a cut to the damage would draw differently.
TEST_F(RenderFixture, FramesDrawnOnlyWhereTheyChangedMatchAFullDrawing) {
    Write("Pics/H.svg", HALVES);
    PicturePtr h = LoadPicture("Pics/H");
    // Shaded across, so that a copy stretched from another part of its raster shows it.
    PicturePtr shaded =
        MakeSvgPicture("shaded", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
<defs><linearGradient id="g"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#00f"/></linearGradient></defs>
<rect width="40" height="20" fill="url(#g)"/></svg>)svg");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(shaded, nullptr);
    SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(dot, nullptr, SDL_MapRGBA(dot->format, 255, 255, 255, 255));
    std::shared_ptr<Texture> tiny = r->CreateTexture(dot);
    SDL_FreeSurface(dot);
    int frame = 0;
    auto* scene = CreateObject("drawn")->AddComponent<DrawnBy>();
    scene->draw = [&](Graphics& g) {
        DrawParams p;
        for (int i = 0; i < 20; ++i) {  // a still start, composed
            p.dst = {float(i * 5 % 90), float(i * 7 % 90), 23.3f, 11.7f};
            p.tint = Color(1, 1, 1, 0.5f);
            g.DrawPicture(*h, p);
        }
        p.tint = Color::White();
        p.dst = {2.5f + float(frame % 7), 3.1f, 12.4f, 6.2f};  // top left, moving
        g.DrawPicture(*h, p);
        p.dst = {80.2f, 85.3f - float(frame % 5), 14.6f, 7.3f};  // bottom right, moving
        g.DrawPicture(*h, p);
        p.dst = {40.5f, 60.5f, 20.2f, 10.1f};
        p.angle = float(frame * 13);  // turning
        g.DrawPicture(*h, p);
        p.dst = {50.3f, 40.6f, 45.5f, 4.2f};  // a beam turning about its left end, still now and then
        p.pivot = {0, 0.5f};
        p.angle = 20.0f + float(frame / 3 * 17);
        g.DrawPicture(*h, p);
        p.pivot = {0.5f, 0.5f};
        p.angle = 0;
        p.dst = {70.4f - float(frame % 4) * 2, 45.3f, 21.0f, 21.0f};  // tiny, enlarged and mirrored:
        p.flipX = true;                                               // its soft edge reaches past it
        g.DrawTexture(*tiny, p);
        p.flipX = false;
        if (frame % 6 < 3) {  // appearing and going
            p.dst = {60.7f, 10.2f, 30.3f, 15.1f};
            g.DrawPicture(*h, p);
        }
        g.PushClip({30.5f + float(frame >= 20 ? frame % 3 : 0), 30.5f, 25, 20});
        p.dst = {25.3f, 28.9f, 37.7f, 18.8f};  // scaled down from a large raster, cut by the clip
        p.rasterSize = Vec2{160, 80};
        g.DrawPicture(*shaded, p);
        p.rasterSize.reset();
        g.PopClip();
        p.dst = {28.0f + float(frame % 9) * 3, 35.2f, 8.1f, 4.05f};  // over the clipped one
        g.DrawPicture(*h, p);
        g.FillRect({0, 70, 30, 20}, Color(0.2f, 0.8f, 0.4f, 0.1f + 0.02f * float(frame % 20)));
        g.DrawLine({5, 95}, {15 + float(frame % 4), 75}, 3, Color(1, 1, 0, 0.7f));
    };
    SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    for (frame = 0; frame < 40; ++frame) {
        r->RenderFrame();
        ASSERT_TRUE(engine.RenderFrameTo(fresh));
        SDL_Surface* mine = r->surface();
        for (int y = 0; y < 100; ++y)
            ASSERT_EQ(std::memcmp(static_cast<Uint8*>(mine->pixels) + y * mine->pitch,
                                  static_cast<Uint8*>(fresh->pixels) + y * fresh->pitch, 400),
                      0)
                << "frame " << frame << ", row " << y;
    }
    // Drawn on outside a frame: the next frame, the same as the last, cannot build on what the
    // target shows.
    frame = 39;
    r->FillRect({0, 0, 100, 100}, Color(1, 0, 0, 1));
    r->RenderFrame();
    ASSERT_TRUE(engine.RenderFrameTo(fresh));
    EXPECT_EQ(std::memcmp(r->surface()->pixels, fresh->pixels, size_t(fresh->pitch) * 100), 0);
    SDL_FreeSurface(fresh);
}

// A picture of one colour all over (a shade swatch) is drawn as a filled rectangle: the same
// pixels, and no raster the size of the screen.
TEST_F(RenderFixture, OneColourPicturesDrawAsFills) {
    PicturePtr swatch =
        MakeSvgPicture("swatch", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">
<rect width="8" height="8" fill="#204080"/></svg>)");
    PicturePtr big =
        MakeSvgPicture("big", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">
<rect width="200" height="200" fill="#204080"/></svg>)");
    PicturePtr halves = MakeSvgPicture("halves", HALVES);
    auto source = [](const PicturePtr& p) -> const PictureSource& {
        return dynamic_cast<const PictureSource&>(*p);
    };
    EXPECT_EQ(source(swatch).UniformPixel(), std::optional<uint32_t>(0xff204080u));
    EXPECT_EQ(source(halves).UniformPixel(), std::nullopt);
    EXPECT_EQ(source(big).UniformPixel(), std::nullopt);  // too big to look at

    Clear();
    DrawParams p;
    p.dst = {10.6f, 20.2f, 50, 30};
    p.tint = Color(1, 1, 1, 0.5f);
    r->DrawPicture(*swatch, p);
    EXPECT_TRUE(Near(Pixel(30, 30), {16, 32, 64}, 1)) << Pixel(30, 30);
    EXPECT_EQ(Pixel(9, 30), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(60, 30), (Rgb{0, 0, 0}));  // 10 + 50 wide, as a copy truncates
    EXPECT_EQ(source(swatch).slots().Count(), 0u);
    // Turned, it is a picture again.
    p.angle = 10;
    r->DrawPicture(*swatch, p);
    EXPECT_EQ(source(swatch).slots().Count(), 1u);
}

// A frame that brings many new pictures rasterises them side by side first; what it draws is
// what drawing them one by one gives.
TEST_F(RenderFixture, NewPicturesRasterisedTogetherDrawAsOneByOne) {
    std::vector<PicturePtr> pictures;
    for (int i = 0; i < 6; ++i)
        pictures.push_back(MakeSvgPicture("p" + std::to_string(i),
                                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" "
                                          "height=\"20\"><circle cx=\"15\" cy=\"10\" r=\"" +
                                              std::to_string(4 + i) + "\" fill=\"#" +
                                              std::string(i % 2 ? "ff8000" : "00c0ff") + "\"/></svg>"));
    auto place = [](int i) {
        DrawParams p;
        p.dst = {float(i * 15 % 70) + 0.3f, float(i * 11 % 70), 31.5f + float(i), 21.0f};
        p.angle = i % 3 == 0 ? 15.0f * float(i) : 0.0f;
        return p;
    };
    auto* scene = CreateObject("drawn")->AddComponent<DrawnBy>();
    scene->draw = [&](Graphics& g) {
        for (int i = 0; i < 6; ++i) g.DrawPicture(*pictures[size_t(i)], place(i));
    };
    r->RenderFrame();
    for (const auto& pic : pictures) EXPECT_EQ(dynamic_cast<const PictureSource&>(*pic).slots().Count(), 1u);
    scene->draw = nullptr;
    auto one = SdlRenderer::Offscreen(100, 100);
    SDL_FillRect(one->surface(), nullptr, 0xff000000u);                            // as a frame starts
    for (int i = 0; i < 6; ++i) one->DrawPicture(*pictures[size_t(i)], place(i));  // outside a frame
    EXPECT_EQ(std::memcmp(r->surface()->pixels, one->surface()->pixels, size_t(one->surface()->pitch) * 100),
              0);
}

// A growing animation's bigger rasters are made on a worker while the nearest one draws scaled;
// they are taken a fixed number of frames later, so the frames are the same on every run however
// fast the worker is.
TEST_F(RenderFixture, AGrowingPictureDrawsTheSameFramesOnEveryRun) {
    auto play = [&](std::vector<std::vector<Uint8>>& frames, size_t* rastersMade) {
        PicturePtr burst =
            MakeSvgPicture("burst", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
<circle cx="10" cy="10" r="9" fill="#ffcc00"/><circle cx="10" cy="10" r="4" fill="#ff3300"/></svg>)");
        auto renderer = SdlRenderer::Offscreen(100, 100);
        int frame = 0;
        auto* scene = CreateObject("burst")->AddComponent<DrawnBy>();
        scene->draw = [&](Graphics& g) {
            DrawParams p;
            const float size = 8.0f + 3.0f * float(frame);
            p.dst = {50 - size / 2, 50 - size / 2, size, size};
            p.angle = float(frame * 7);
            g.DrawPicture(*burst, p);
        };
        size_t most = 0;
        for (frame = 0; frame < 30; ++frame) {
            renderer->RenderFrame();
            SDL_Surface* s = renderer->surface();
            const auto* px = static_cast<const Uint8*>(s->pixels);
            frames.emplace_back(px, px + size_t(s->pitch) * 100);
            most = std::max(most, dynamic_cast<const PictureSource&>(*burst).slots().Count());
        }
        scene->draw = nullptr;
        *rastersMade = most;
    };
    std::vector<std::vector<Uint8>> first, second;
    size_t made1 = 0, made2 = 0;
    play(first, &made1);
    play(second, &made2);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(first[i] == second[i]) << "frame " << i;
    EXPECT_EQ(made1, made2);
    EXPECT_GE(made1, 2u);  // it did grow
}

// A heavy frame is set out first and carried out in bands on several threads; every pixel must
// come out as drawing it all in one go gives, overlaps, turns, fades and clips included.
TEST_F(RenderFixture, AFrameDrawnInBandsMatchesOneDrawnInOneGo) {
    PicturePtr halves = MakeSvgPicture("halves", HALVES);
    PicturePtr disc =
        MakeSvgPicture("disc", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<circle cx="32" cy="32" r="28" fill="#40c0ff" fill-opacity="0.7"/></svg>)svg");
    auto scene = [&](Graphics& g) {
        DrawParams p;
        for (int i = 0; i < 60; ++i) {
            p.dst = {float(i * 37 % 520) - 20.5f, float(i * 53 % 560) - 10.3f, 90.0f + float(i % 7) * 13,
                     60.0f};
            p.angle = i % 3 == 0 ? float(i * 11) : 0.0f;
            p.tint = Color(1, 1 - 0.01f * float(i), 1, 0.4f + 0.01f * float(i));
            g.DrawPicture(i % 2 ? *halves : *disc, p);
        }
        g.PushClip({100.5f, 80.5f, 300, 250});
        p.angle = 30;
        p.dst = {50, 50, 500, 60};
        g.DrawPicture(*halves, p);
        g.PopClip();
        g.FillRect({0, 0, 600, 600}, Color(0, 0, 0.2f, 0.3f));
        g.DrawLine({10, 590}, {590, 10}, 9, Color(1, 1, 0, 0.8f));
    };
    auto banded = SdlRenderer::Offscreen(600, 600);
    auto* drawn = CreateObject("heavy")->AddComponent<DrawnBy>();
    drawn->draw = scene;
    banded->RenderFrame();
    banded->RenderFrame();  // its second frame too: kept stretches and a composed start
    drawn->draw = nullptr;
    auto once = SdlRenderer::Offscreen(600, 600);
    for (int pass = 0; pass < 2; ++pass) {  // outside a frame every call is drawn as it comes
        SDL_FillRect(once->surface(), nullptr, 0xff000000u);
        scene(*once);
    }
    SDL_Surface* a = banded->surface();
    SDL_Surface* b = once->surface();
    for (int y = 0; y < 600; ++y)
        ASSERT_EQ(std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                              static_cast<Uint8*>(b->pixels) + y * b->pitch, 600 * 4),
                  0)
            << "row " << y;
}
