// Without a GPU the window draws through the software renderer into its own surface and shows
// only the boxes that changed; with one it keeps SDL's accelerated renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Files.h"
#include "host/Pictures.h"
#include "host/SdlRenderer.h"
#include "host/SpriteRenderer.h"
#include "host/Window.h"

using namespace host;
using Box = SdlRenderer::PixelRect;

// ChooseWindowDrawing takes the forced value and the GL renderer's name. A recognised forced value
// wins over the name, and its letter case does not matter, as the "ACCELERATED" row shows.
TEST(WindowDrawing, SoftwareRasterisersDrawIntoTheSurfaceAndTheEnvironmentForcesEitherWay) {
    struct Case {
        const char* forced;
        // Empty means there is no GL renderer to name, which leads to Accelerated. That is a
        // different input from a name that matches no software rasteriser, though the result is
        // the same.
        std::optional<std::string> gl;
        WindowDrawing want;
    };
    // The Radeon row holds the text "LLVM 15.0.7" just as the llvmpipe rows do, yet must come out
    // Accelerated, so a match on "LLVM" alone would send a real GPU to the surface.
    const Case cases[] = {
        {nullptr, "llvmpipe (LLVM 15.0.7, 256 bits)", WindowDrawing::Surface},
        {nullptr, "softpipe", WindowDrawing::Surface},
        {nullptr, "Software Rasterizer", WindowDrawing::Surface},
        {nullptr, "GDI Generic", WindowDrawing::Surface},
        {nullptr, "Google SwiftShader", WindowDrawing::Surface},
        {nullptr, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", WindowDrawing::Accelerated},
        {nullptr, "NVIDIA GeForce RTX 3060/PCIe/SSE2", WindowDrawing::Accelerated},
        {nullptr, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.7, DRM 3.49)", WindowDrawing::Accelerated},
        // No GL at all: the caller tries the accelerated renderer and falls back to the surface.
        {nullptr, std::nullopt, WindowDrawing::Accelerated},
        {"software", "NVIDIA GeForce RTX 3060/PCIe/SSE2", WindowDrawing::Surface},
        {"ACCELERATED", "llvmpipe (LLVM 15.0.7, 256 bits)", WindowDrawing::Accelerated},
        {"", "llvmpipe", WindowDrawing::Surface},
        {"gpu-please", "llvmpipe", WindowDrawing::Surface},  // not a choice: detected
    };
    // A null forced value stands for the unset variable. It is swapped for "(unset)" in the
    // message because streaming a null char pointer is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseWindowDrawing(c.forced, c.gl), c.want)
            << (c.forced ? c.forced : "(unset)") << " / " << c.gl.value_or("(no GL)");
}

TEST(WindowDrawing, TheWindowShowsAllOfAFullFrameOnlyTheChangedBoxesOfARepairAndNothingOfAStillOne) {
    // When the first member is true the whole frame changed and the list of boxes is left empty,
    // so an empty list alone does not mean that nothing changed.
    const SdlRenderer::Changed whole{true, {}};
    const SdlRenderer::Changed boxes{false, {{10, 20, 30, 40}, {100, 5, 8, 8}}};
    // Against the 120 x 200 window, {-4, -4, 10, 10} loses 4 pixels on two sides and becomes {0,
    // 0, 6, 6}. {95, 190, 20, 20} ends at x 115, which fits, but at y 210, so its height drops to
    // 10. The box at 300, 300 lies wholly outside and is dropped.
    const SdlRenderer::Changed spill{false, {{-4, -4, 10, 10}, {95, 190, 20, 20}, {300, 300, 5, 5}}};
    const SdlRenderer::Changed none{false, {}};
    struct Case {
        const char* what;
        bool drew;
        // A reference to one of the four locals above, which must therefore outlive the table.
        const SdlRenderer::Changed& changed;
        bool showAll;
        std::vector<Box> want;
    };
    // The still rows pass real boxes on purpose: without a drawn frame the boxes must be ignored,
    // while showAll asks for the whole window whether or not anything was drawn.
    const Case cases[] = {
        {"still", false, boxes, false, {}},
        {"still but exposed", false, boxes, true, {{0, 0, 120, 200}}},
        {"drawn in full", true, whole, false, {{0, 0, 120, 200}}},
        {"repaired", true, boxes, false, {{10, 20, 30, 40}, {100, 5, 8, 8}}},
        {"repaired but exposed", true, boxes, true, {{0, 0, 120, 200}}},
        {"boxes over the edges", true, spill, false, {{0, 0, 6, 6}, {95, 190, 20, 10}}},
        {"drawn, nothing changed", true, none, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectsToShow(c.drew, c.changed, c.showAll, 120, 200), c.want) << c.what;
    // A window without area yields no box at all, not a box of zero size, even when both the frame
    // and the exposure ask for everything.
    EXPECT_TRUE(RectsToShow(true, whole, true, 0, 0).empty());
}

namespace {

constexpr float FRAME = 1 / 60.f;
constexpr const char* SQUARE =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">
<rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)";

// A window on SDL's dummy video driver (no GL there): it draws into its surface.
struct SurfaceWindow : ::testing::Test {
    std::unique_ptr<Engine> engine;
    // Not owned here: the object belongs to the engine's scene, so the pointer is only good while
    // the engine lives.
    SpriteRenderer* mover = nullptr;
    void SetUp() override {
        const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        // A skip inside SetUp returns at once and GoogleTest then leaves the test body out, so the
        // tests never meet a null engine or mover.
        if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
        engine = std::make_unique<Engine>(
            EngineOptions{.headless = false, .width = 200, .height = 300, .vsync = false});
        engine->scenes().Register("S", [](Scene&) {});
        engine->scenes().LoadScene("S");
        engine->Step(FRAME);
        auto* cam = CreateObject("cam")->AddComponent<Camera>();
        cam->backgroundColor = Color::RGB8(20, 40, 60);
        // The size is half the visible height: 2 x 1.5 units over 300 pixels gives the 100 pixels
        // a unit that the pixel positions in the tests rest on.
        cam->orthographicSize = 1.5f;  // 100 pixels a unit
        mover = CreateObject("mover")->AddComponent<SpriteRenderer>(MakeSvgPicture("square", SQUARE));
        // 0.2 units at 100 pixels a unit makes the square 20 x 20 pixels, whatever the picture's
        // own size of 10.
        mover->size = Vec2{0.2f, 0.2f};
        // These steps let the new objects be drawn and the picture settle. The first test relies
        // on it, as it expects its very next step to draw nothing.
        engine->Step(FRAME);
        engine->Step(FRAME);
    }
    Window& window() { return *engine->window(); }
    // What the window surface holds, as a fresh drawing of the frame gives it.
    void ExpectSurfaceIsAFullDrawing() {
        // SDL owns this surface and replaces it when the window is resized, so it is fetched anew
        // on each call and not freed here.
        SDL_Surface* shown = SDL_GetWindowSurface(window().sdlWindow());
        ASSERT_NE(shown, nullptr);
        // The copy takes the window surface's size and pixel format, since the comparison below is
        // on raw bytes.
        SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, shown->format->format);
        ASSERT_TRUE(engine->RenderFrameTo(fresh));
        // Rows are compared one by one because the two surfaces may have different pitches. Only
        // the width times 4 bytes of pixels count, not the padding behind them.
        for (int y = 0; y < shown->h; ++y)
            ASSERT_EQ(
                std::memcmp(static_cast<Uint8*>(shown->pixels) + y * shown->pitch,
                            static_cast<Uint8*>(fresh->pixels) + y * fresh->pitch, size_t(shown->w) * 4),
                0)
                << "row " << y;
        SDL_FreeSurface(fresh);
    }
};

}  // namespace

TEST_F(SurfaceWindow, AMovingSpriteShowsOnlyTheBoxesAroundItAndAStillFrameShowsNothing) {
    ASSERT_EQ(window().drawing(), WindowDrawing::Surface);
    EXPECT_EQ(window().renderer().target(), SDL_GetWindowSurface(window().sdlWindow()));
    EXPECT_EQ(window().width(), 200);

    // Still: nothing drawn, nothing shown.
    engine->Step(FRAME);
    EXPECT_FALSE(engine->frameDrawn());
    EXPECT_TRUE(window().lastShown().empty());

    // The square (20 x 20 pixels at the centre) moves 30 pixels right: what is shown covers its
    // old and new place and little else.
    mover->transform().localPosition = {0.3f, 0, 0};
    // The centre is at x 100, so the square goes from about 90..110 to 120..140, on rows 140..160.
    engine->Step(FRAME);
    ASSERT_TRUE(engine->frameDrawn());
    const auto& shown = window().lastShown();
    ASSERT_FALSE(shown.empty());
    long area = 0;
    // Boxes are half open: the left and top edges belong to a box, while x + w and y + h are
    // already outside.
    auto covers = [&](int x, int y) {
        for (const Box& b : shown)
            if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return true;
        return false;
    };
    for (const Box& b : shown) area += long(b.w) * b.h;
    // The limit is 6000 of 60000 pixels. The two places need 800 together, or 1000 as one box
    // around both, which leaves room for margins but not for a full repaint. Overlapping boxes
    // would count twice.
    EXPECT_LT(area, 200 * 300 / 10);
    // x 95 lies only in the old place and x 135 only in the new one, so neither check can pass on
    // the strength of the other box.
    EXPECT_TRUE(covers(95, 150));   // where it was
    EXPECT_TRUE(covers(135, 150));  // where it is
    EXPECT_FALSE(covers(20, 20));
    // The boxes say what was shown, not whether it is right. This catches leftovers of the square
    // at its old place.
    ExpectSurfaceIsAFullDrawing();
}

TEST_F(SurfaceWindow, AResizeDrawsIntoTheNewSurfaceAndShowsItWhole) {
    ASSERT_EQ(window().drawing(), WindowDrawing::Surface);
    // The old window surface is no longer valid after this, so the next step has to point the
    // renderer at the new one before drawing.
    SDL_SetWindowSize(window().sdlWindow(), 160, 240);
    engine->Step(FRAME);
    EXPECT_EQ(window().width(), 160);
    EXPECT_EQ(window().height(), 240);
    EXPECT_EQ(window().renderer().target(), SDL_GetWindowSurface(window().sdlWindow()));
    ASSERT_TRUE(engine->frameDrawn());
    EXPECT_EQ(window().lastShown(), (std::vector<Box>{{0, 0, 160, 240}}));
    ExpectSurfaceIsAFullDrawing();
    // The full showing happens once per resize; with the scene still, the step after it shows
    // nothing.
    engine->Step(FRAME);
    EXPECT_TRUE(window().lastShown().empty());
}

TEST_F(SurfaceWindow, AnExposedWindowOrAFrameDrawnForAScreenshotIsShownAgainInFull) {
    ASSERT_EQ(window().drawing(), WindowDrawing::Surface);
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_EXPOSED;
    // The ID ties the event to this window.
    ev.window.windowID = SDL_GetWindowID(window().sdlWindow());
    SDL_PushEvent(&ev);
    engine->Step(FRAME);
    // Nothing in the scene moved, so the full box can only come from the exposure event.
    EXPECT_EQ(window().lastShown(), (std::vector<Box>{{0, 0, 200, 300}}));

    // A screenshot draws the moved square into the surface; the next frame records the same and
    // draws nothing, but the window has not seen the square move yet.
    mover->transform().localPosition = {-0.4f, 0, 0};
    const std::string png = ::testing::TempDir() + "brixel_surface_window.png";
    ASSERT_TRUE(engine->SaveScreenshot(png));
    // The picture's content does not matter here, only that taking it drew into the window's
    // surface.
    std::remove(png.c_str());
    engine->Step(FRAME);
    EXPECT_EQ(window().lastShown(), (std::vector<Box>{{0, 0, 200, 300}}));
    // Showing the whole window settles what the screenshot left behind, so a further still frame
    // shows nothing.
    engine->Step(FRAME);
    EXPECT_TRUE(window().lastShown().empty());
}

TEST(WindowDrawingForced, AcceleratedIsKeptWhenForcedEvenIfOnlySdlsSoftwareRendererStarts) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
    // Sets the variable before the engine below reads it. Being declared first, it is destroyed
    // after the engine, and the variable does not leak into later tests.
    struct Forced {
        Forced() { ::setenv("BRIXEL_WINDOW_RENDERER", "accelerated", 1); }
        ~Forced() { ::unsetenv("BRIXEL_WINDOW_RENDERER"); }
    } forced;
    Engine engine(EngineOptions{.headless = false, .width = 100, .height = 100, .vsync = false});
    EXPECT_EQ(engine.window()->drawing(), WindowDrawing::Accelerated);
    // A null target marks the accelerated path, where the renderer does not draw into a surface of
    // the window.
    EXPECT_EQ(engine.window()->renderer().target(), nullptr);
    EXPECT_EQ(engine.window()->width(), 100);
}

TEST(GlNote, TheProbesAnswerIsReadBackOnlyForTheSameDisplayAndOnlyWhole) {
    using Answer = std::optional<std::optional<std::string>>;
    const std::string key = "driver=x11 DISPLAY=:0";
    struct Case {
        const char* what;
        std::string text;
        // Two levels: an empty outer value means the note is unusable, while a filled outer value
        // with an empty inner one is a valid answer saying there is no GL.
        Answer want;
    };
    // A note is a key line and a gl line, each closed by a line break. The "cut short" row has the
    // right key but lacks the last break, so "llvm" is not taken for a whole name. The break
    // inside "two\nlines" becomes a space, as it would otherwise add a third line.
    const Case cases[] = {
        {"a renderer", FormatGlNote(key, "llvmpipe (LLVM 15.0.7, 256 bits)"),
         std::optional<std::string>("llvmpipe (LLVM 15.0.7, 256 bits)")},
        {"no GL", FormatGlNote(key, std::nullopt), std::optional<std::string>()},
        {"an empty name is no GL", FormatGlNote(key, ""), std::optional<std::string>()},
        {"a name that held a line break", FormatGlNote(key, "two\nlines"),
         std::optional<std::string>("two lines")},
        {"another display", FormatGlNote("driver=x11 DISPLAY=:1", "llvmpipe"), std::nullopt},
        {"cut short", "key " + key + "\ngl llvm", std::nullopt},
        {"a name missing", "key " + key + "\ngl \n", std::nullopt},
        {"a line more", FormatGlNote(key, "llvmpipe") + "gl other\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseGlNote(c.text, key), c.want) << c.what;
}

#ifdef __linux__
TEST(GlNote, OnlyADrmNodeOrNvidiasDeviceCountsAsAGpu) {
    namespace fs = std::filesystem;
    // The process ID keeps test runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("brixel-devices-" + std::to_string(::getpid()));
    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool gpu;
    };
    // The by-path row creates the dri folder without a node directly in it, so the folder's mere
    // existence must not count.
    const Case cases[] = {
        {"nothing", {}, false},
        {"a DRM render node", {"dri/renderD128"}, true},
        {"a DRM card", {"dri/card0"}, true},
        {"only DRM's folder of names", {"dri/by-path/pci-0000:00:02.0-render"}, false},
        {"NVIDIA's control device", {"nvidiactl"}, true},
        {"other devices", {"null", "tty0", "fb0"}, false},
    };
    for (const Case& c : cases) {
        // Each row starts from an empty folder; otherwise the nvidiactl left by one row would turn
        // the next one's answer to true.
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string& f : c.files) {
            fs::create_directories((root / f).parent_path());
            // Empty ordinary files are enough, as the check goes by names under the given root and
            // not by the kind of file.
            std::FILE* out = std::fopen((root / f).c_str(), "w");
            ASSERT_NE(out, nullptr);
            std::fclose(out);
        }
        EXPECT_EQ(HasGpuDevice(root), c.gpu) << c.what;
    }
    fs::remove_all(root);
    // A machine without one does not load a GL driver to learn that it draws on the CPU.
    EXPECT_TRUE(IsSoftwareRasteriser(NO_GPU_DEVICE));
}
#endif

// The dummy video driver has no GL: whatever a note says, a look now finds what FindGlRenderer
// finds (no GL, or no GPU device).
TEST(GlNote, AWindowTakesTheLastStartsAnswerAndARecheckKeepsWhatItFindsForTheNextStart) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("brixel-glnote-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path note = dir / "window_gl.txt";
    // Each call plays one start of the program with the same note file. The engines live in
    // separate blocks, so one is gone before the note is rewritten for the next.
    const auto open = [&] {
        return std::make_unique<Engine>(EngineOptions{
            .headless = false, .width = 100, .height = 100, .vsync = false, .glNote = note.string()});
    };
    using Answer = std::optional<std::optional<std::string>>;
    // Captured by reference and filled in once the first engine is open, so noted() has to be
    // called after that.
    std::string key;
    // Gives an empty outer value both when the file cannot be read and when its text does not
    // parse for this key.
    const auto noted = [&]() -> Answer {
        const std::optional<std::string> text = Files::ReadText(note);
        return text ? ParseGlNote(*text, key) : std::nullopt;
    };
    Answer now;
    {
        // No note yet: probed at the start and kept.
        auto engine = open();
        key = GlNoteKey();
        now = FindGlRenderer();
        // The planted name must differ from what a probe really finds, or the later checks could
        // not tell a kept note from a replaced one.
        ASSERT_NE(now, Answer(std::optional<std::string>("llvmpipe (LLVM 15.0.7, 256 bits)")));
        EXPECT_EQ(noted(), now);
        EXPECT_FALSE(engine->window()->RecheckGl());  // nothing taken on trust
    }
    ASSERT_TRUE(Files::WriteFileAtomic(note, FormatGlNote(key, "llvmpipe (LLVM 15.0.7, 256 bits)")));
    {
        // This display's note: taken without a probe (a CPU rasteriser: into the surface).
        auto engine = open();
        EXPECT_EQ(engine->window()->drawing(), WindowDrawing::Surface);
        // The planted name still being in the file shows that this start did not probe, since a
        // probe would have written its own answer over it.
        EXPECT_EQ(noted(), Answer(std::optional<std::string>("llvmpipe (LLVM 15.0.7, 256 bits)")));
        // The recheck finds the truth and keeps it for the next start; once a run.
        EXPECT_TRUE(engine->window()->RecheckGl());
        EXPECT_EQ(noted(), now);
        // The second call finds nothing left to check, as the answer has already been looked up in
        // this run.
        EXPECT_FALSE(engine->window()->RecheckGl());
    }
    ASSERT_TRUE(
        Files::WriteFileAtomic(note, FormatGlNote("driver=elsewhere", "NVIDIA GeForce RTX 3060/PCIe/SSE2")));
    {
        // Another display's note is not this one's: probed again.
        auto engine = open();
        EXPECT_FALSE(engine->window()->RecheckGl());
        // noted() parses with this display's key, so a match also shows that the other display's
        // note was replaced.
        EXPECT_EQ(noted(), now);
    }
    fs::remove_all(dir);
}
