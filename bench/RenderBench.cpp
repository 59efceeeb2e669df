// One frame at 540 x 960 with SDL's software renderer: a 9 x 9 board of SVG sprites, 200 live
// particles and, until the UI toolkit's canvas is in, a stand-in for a full interface canvas
// (40 filled rectangles and 10 textures, drawn as an overlay).
//   ./build/brixel_bench --benchmark_filter=Render
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <vector>

#include "host/Assets.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/ParticleSystem.h"
#include "host/SdlRenderer.h"
#include "host/SpriteRenderer.h"

using namespace host;

namespace {

class CanvasStandIn : public Drawable {
  public:
    explicit CanvasStandIn(Graphics& g) {
        for (int i = 0; i < 10; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 160, 48, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, Uint8(120 + i * 10)));
            textures_.push_back(g.CreateTexture(s));
            SDL_FreeSurface(s);
        }
    }
    int SortingLayerRank() const override { return SortingLayers::Rank("ForwardUI"); }
    int SortingOrder() const override { return 100; }
    bool IsOverlay() const override { return true; }
    void Draw(Graphics& g, const Camera*) override {
        for (int i = 0; i < 40; ++i)
            g.FillRect({float(10 + (i % 4) * 130), float(20 + (i / 4) * 90), 120, 70},
                       Color::RGB8(240, 230, 200, i % 3 == 0 ? 255 : 180));
        DrawParams p;
        for (int i = 0; i < 10; ++i) {
            p.dst = {float(20 + (i % 2) * 260), float(30 + (i / 2) * 180), 160, 48};
            p.tint = Color::RGB8(40, 40, 60);
            g.DrawTexture(*textures_[size_t(i)], p);
        }
    }

  private:
    std::vector<std::shared_ptr<Texture>> textures_;
};

struct BenchScene {
    Engine engine;
    explicit BenchScene() {
        Log::SetEnabled(false);
        Assets::SetRoots({BRIXEL_ASSET_DIR});
        engine.scenes().Register("Bench", [this](Scene& s) {
            Object* camObj = s.CreateObject("cam");
            camObj->AddComponent<Camera>()->orthographicSize = 4.8f;
            for (int row = 0; row < 9; ++row)
                for (int col = 0; col < 9; ++col) {
                    Object* o = s.CreateObject("block");
                    o->transform().localPosition = {(col - 4) * 0.56f, (4 - row) * 0.56f, 0};
                    auto* sr = o->AddComponent<SpriteRenderer>(
                        LoadPicture(fmt::format("Tiles/Block{}", 1 + (row * 9 + col) % 6)), "Default",
                        (9 - col) * 100 + 9 - row);
                    sr->size = Vec2{0.52f, 0.52f};
                }
            auto* ps = s.CreateObject("fx")->AddComponent<ParticleSystem>();
            ps->burstCount = 200;
            ps->maxParticles = 200;
            ps->lifetime = 1e6f;  // stay alive for the whole run
            ps->startSpeedMin = 0.2f;
            ps->startSpeedMax = 2.5f;
            ps->startSize = 0.2f;
            ps->alphaOverLifeEnd = 1;
            ps->Seed(3);
            ps->Play();
            s.CreateObject("canvas")->AddComponent<CanvasStandIn>(engine.renderer());
        });
        engine.scenes().LoadScene("Bench");
        for (int i = 0; i < 30; ++i) engine.Step(1 / 60.f);  // particles spread out
    }
    ~BenchScene() {
        Assets::SetRoots({});
        Log::SetEnabled(true);
    }
};

void BM_RenderFrameSoftware540x960(benchmark::State& state) {
    BenchScene scene;
    SdlRenderer& r = scene.engine.renderer();
    r.RenderFrame();  // rasterise the pictures once; later frames reuse them
    for (auto _ : state) {
        r.RenderFrame();
        benchmark::DoNotOptimize(r.surface()->pixels);
    }
}
BENCHMARK(BM_RenderFrameSoftware540x960)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A still board with one tile pulsing in the middle of the drawing order (a booster waiting to be
// used), over a background of mostly clear cell pictures drawn larger than the cells, as the
// board's are: everything after the pulsing tile is drawn every frame. The renderer draws the
// frame again only around the tile, and the scaled pictures from stretches kept at their size.
void BM_RenderFrameOnePulsingTile540x960(benchmark::State& state) {
    Log::SetEnabled(false);
    Assets::SetRoots({BRIXEL_ASSET_DIR});
    Engine engine;
    SpriteRenderer* pulsing = nullptr;
    engine.scenes().Register("Pulse", [&](Scene& s) {
        s.CreateObject("cam")->AddComponent<Camera>()->orthographicSize = 4.8f;
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 9; ++col)
                for (int q = 0; q < 4; ++q) {
                    Object* o = s.CreateObject("bg");
                    o->transform().localPosition = {(col - 4) * 0.56f, (4 - row) * 0.56f, 0};
                    auto* sr = o->AddComponent<SpriteRenderer>(
                        LoadPicture(fmt::format("Background/SquareFill_Q{}_Light", q)), "Bg", 0);
                    sr->size = Vec2{0.56f * 1.2f, 0.56f * 1.2f};
                }
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 9; ++col) {
                Object* o = s.CreateObject("block");
                o->transform().localPosition = {(col - 4) * 0.56f, (4 - row) * 0.56f, 0};
                auto* sr = o->AddComponent<SpriteRenderer>(
                    LoadPicture(fmt::format("Tiles/Block{}", 1 + (row * 9 + col) % 6)), "Default",
                    row * 9 + col);
                sr->size = Vec2{0.52f, 0.52f};
                if (row == 4 && col == 4) pulsing = sr;
            }
        s.CreateObject("canvas")->AddComponent<CanvasStandIn>(engine.renderer());
    });
    engine.scenes().LoadScene("Pulse");
    engine.Step(1 / 60.f);
    SdlRenderer& r = engine.renderer();
    int frame = 0;
    auto next = [&] {
        pulsing->size = Vec2{0.52f, 0.52f} * (1.0f + 0.08f * std::sin(float(frame++) * 0.2f));
        r.RenderFrame();
    };
    for (int i = 0; i < 20; ++i) next();  // rasters made, the still start composed
    for (auto _ : state) {
        next();
        benchmark::DoNotOptimize(r.surface()->pixels);
    }
    Assets::SetRoots({});
    Log::SetEnabled(true);
}
BENCHMARK(BM_RenderFrameOnePulsingTile540x960)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The first frame of a scene, rasterising every SVG at its drawn size.
void BM_RenderFirstFrameSoftware540x960(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<BenchScene>();
        state.ResumeTiming();
        scene->engine.renderer().RenderFrame();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderFirstFrameSoftware540x960)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
