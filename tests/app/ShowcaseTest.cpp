#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "host/Assets.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/ParticleSystem.h"
#include "host/PieceScatter.h"
#include "showcase/Showcase.h"

using namespace host;
using brixel::ShowcaseLayout;

namespace {

struct Rgb {
    int r, g, b;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

Rgb At(SDL_Surface* s, int x, int y) {
    Uint32 px = 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&px, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(px, s->format, &r, &g, &b);
    return {r, g, b};
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tol) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

Rgb Of(Color c) {
    return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
}

// The picture's own colour at a fraction of it, rasterised on its own by SDL2_image; the
// renderer's frame must show the same there.
Rgb Reference(const std::string& picture, float fx, float fy) {
    const std::string file = std::string(BRIXEL_ASSET_DIR) + "/" + picture + ".svg";
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return {-1000, -1000, -1000};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    const Rgb c = At(s, int(fx * s->w), int(fy * s->h));
    SDL_FreeSurface(s);
    return c;
}

}  // namespace

TEST(Showcase, HeadlessPngHasTheExpectedPixels) {
    Assets::SetRoots({BRIXEL_ASSET_DIR});
    const std::string png =
        (std::filesystem::path(BRIXEL_BUILD_ASSET_DIR).parent_path() / "showcase_test.png").string();
    {
        Engine engine;
        LogRecorder rec;
        brixel::RegisterShowcase(engine.scenes());
        engine.scenes().LoadScene("Showcase");
        for (int i = 0; i < 10; ++i) engine.Step(1 / 60.f);
        EXPECT_FALSE(rec.Contains("picture")) << "a showcase picture failed to load";
        ASSERT_TRUE(engine.SaveScreenshot(png));
    }
    Assets::SetRoots({});

    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(s->w, 540);
    ASSERT_EQ(s->h, 960);

    // The same camera the scene uses, to find world points on the picture.
    const float ppu = 960 / (2 * ShowcaseLayout::CAMERA_SIZE);
    auto toPixel = [ppu](Vec2 world) {
        return std::pair<int, int>{int(270 + world.x * ppu), int(480 - world.y * ppu)};
    };

    // The camera's clear colour at the corners.
    EXPECT_TRUE(Near(At(s, 2, 2), Of(ShowcaseLayout::BACKGROUND), 2));
    EXPECT_TRUE(Near(At(s, 537, 957), Of(ShowcaseLayout::BACKGROUND), 2));

    // Cells show their picture: a point in the body of each block, left of its symbol (clear of
    // the laser on row 7 and the highlight at (6, 2)).
    const float fx = 0.2f, fy = 0.6f;
    for (auto [col, row] :
         {std::pair{0, 0}, std::pair{8, 0}, std::pair{4, 4}, std::pair{0, 8}, std::pair{8, 8}}) {
        const Vec2 c = ShowcaseLayout::CellCentre(col, row);
        const float half = ShowcaseLayout::BLOCK_SIZE / 2;
        auto [x, y] = toPixel({c.x - half + fx * 2 * half, c.y + half - fy * 2 * half});
        EXPECT_TRUE(Near(At(s, x, y), Reference(ShowcaseLayout::PictureAt(col, row), fx, fy), 14))
            << "cell " << col << "," << row << " " << ShowcaseLayout::PictureAt(col, row);
    }

    // The star ("ForwardEffect") covers the ribbon ("UI") where they overlap, though it comes
    // first in the hierarchy and has the lower order; beside it the ribbon shows.
    auto [sx, sy] = toPixel(ShowcaseLayout::STAR_AT);
    EXPECT_TRUE(Near(At(s, sx, sy), Reference(ShowcaseLayout::STAR, 0.5f, 0.5f), 14));
    auto [rx, ry] = toPixel(ShowcaseLayout::RIBBON_AT);
    EXPECT_TRUE(Near(At(s, rx, ry - 5), {0xf2, 0xe6, 0xc8}, 2));
    SDL_FreeSurface(s);
}

namespace {

// Presses the pointer once, from inside the frame as the window would, before the scene's
// behaviours run (it is created first, so it updates first).
class PressOnce : public Behaviour {
  public:
    std::optional<Vec2> at;
    void Update() override {
        if (at) Engine::Current().input().PointerPressed(*at);
        at.reset();
    }
};

}  // namespace

TEST(Showcase, AClickBurstsSparksAndBreaksTheBlockUnderIt) {
    Assets::SetRoots({BRIXEL_ASSET_DIR});
    {
        Engine engine;
        auto* press = CreateObject("press")->AddComponent<PressOnce>();
        brixel::RegisterShowcase(engine.scenes());
        engine.scenes().LoadScene("Showcase");
        engine.Step(1 / 60.f);
        auto* burst = Object::Find("ClickBurst")->GetComponent<ParticleSystem>();
        auto* pieces = Object::Find("ClickPieces")->GetComponent<PieceScatter>();
        Object* block = Object::Find("Block_3_5");
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(burst->IsAlive());

        const Vec3 tap = Camera::main()->WorldToScreenPoint(Vec3(ShowcaseLayout::CellCentre(3, 5)));
        press->at = Vec2{tap.x, tap.y};
        engine.Step(1 / 60.f);
        EXPECT_TRUE(burst->IsAlive());
        EXPECT_NEAR(burst->transform().position().x, ShowcaseLayout::CellCentre(3, 5).x, 1e-3f);
        EXPECT_TRUE(pieces->IsAlive());
        EXPECT_FALSE(block->activeSelf());

        for (int i = 0; i < 60; ++i) engine.Step(1 / 60.f);
        EXPECT_TRUE(block->activeSelf());  // back after a moment
        EXPECT_FALSE(burst->IsAlive());

        // A click off the board bursts without breaking anything.
        press->at = Vec2{270, 900};
        engine.Step(1 / 60.f);
        EXPECT_TRUE(burst->IsAlive());
        EXPECT_FALSE(pieces->IsAlive());
    }
    Assets::SetRoots({});
}
