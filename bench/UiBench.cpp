// Per-frame cost of the interface: layout, drawing and a pointer raycast of the showcase canvas
// (title, twelve scrolling cards, a button) at 540 x 960, first with the drawing calls discarded
// so only the toolkit's own work is timed, then as part of a whole software-rendered frame with
// a 9 x 9 board of SVG sprites and 200 live particles.
//   ./build/brixel_bench --benchmark_filter=Showcase
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <fmt/format.h>

#include "host/Assets.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Graphics.h"
#include "host/Log.h"
#include "host/ParticleSystem.h"
#include "host/SdlRenderer.h"
#include "host/SpriteRenderer.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "showcase/ShowcaseUi.h"

namespace {

// Keeps only a width and a height, so code that asks a texture for its size gets real numbers
// while no pixels are stored.
class NullTexture : public host::Texture {
  public:
    NullTexture(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }

  private:
    int w_, h_;
};

// Stands in for a renderer: each draw and clip call does nothing but add one to the count, which
// leaves the canvas's own work as the measured cost. Creating a texture is not counted.
class NullGraphics : public host::Graphics {
  public:
    host::Vec2 OutputSize() const override { return {540, 960}; }
    void DrawPicture(const host::Picture&, const host::DrawParams&) override { ++calls; }
    void DrawTexture(const host::Texture&, const host::DrawParams&) override { ++calls; }
    void FillRect(const host::Rect&, host::Color) override { ++calls; }
    void DrawLine(host::Vec2, host::Vec2, float, host::Color) override { ++calls; }
    // Reads the surface's size and neither keeps nor frees the surface, so it stays with the
    // caller. The pointer must not be null.
    std::shared_ptr<host::Texture> CreateTexture(SDL_Surface* s) override {
        return std::make_shared<NullTexture>(s->w, s->h);
    }
    void PushClip(const host::Rect&) override { ++calls; }
    void PopClip() override { ++calls; }
    int64_t calls = 0;
};

// The engine is declared before the interface, so it is built first and destroyed last. The scene
// is empty; the canvas is added after the first step.
struct World {
    host::Engine engine;
    brixel::ShowcaseUi ui;
    World() {
        engine.scenes().Register("Bench", [](host::Scene&) {});
        engine.scenes().LoadScene("Bench");
        engine.Step(1.0f / 60);
        ui = brixel::BuildShowcaseCanvas(nullptr, [] {});
    }
};

void BM_ShowcaseCanvasDraw(benchmark::State& state) {
    World w;
    NullGraphics g;
    w.ui.canvas->Draw(g, nullptr);  // texts rendered once, as on the first frame
    for (auto _ : state) w.ui.canvas->Draw(g, nullptr);
    // The warm-up draw is counted too, hence the + 1: 99 timed draws plus that one at 12 calls
    // each give 1200 / 100 = 12.
    state.counters["calls/frame"] = double(g.calls) / double(state.iterations() + 1);
}
BENCHMARK(BM_ShowcaseCanvasDraw);

void BM_ShowcaseRaycast(benchmark::State& state) {
    World w;
    auto& es = host::ui::EventSystem::Current();
    for (auto _ : state) benchmark::DoNotOptimize(es.RaycastAll({270, 900}));
}
BENCHMARK(BM_ShowcaseRaycast);

// Log switch and asset roots outlive this object, so the destructor sets them again. The roots
// must be set before the scene loads, because its builder loads pictures.
struct FullFrame {
    host::Engine engine;
    FullFrame() {
        host::Log::SetEnabled(false);
        host::Assets::SetRoots({BRIXEL_ASSET_DIR});
        engine.scenes().Register("Bench", [](host::Scene& s) {
            s.CreateObject("cam")->AddComponent<host::Camera>()->orthographicSize = 4.8f;
            for (int row = 0; row < 9; ++row)
                for (int col = 0; col < 9; ++col) {
                    host::Object* o = s.CreateObject("block");
                    o->transform().localPosition = {(col - 4) * 0.56f, (4 - row) * 0.56f, 0};
                    // Orders are unique per tile, from 909 at row 0, column 0 down to 101 at row
                    // 8, column 8. The pictures cycle through Block1 to Block6; the centre tile,
                    // 40 % 6 + 1, gets Block5.
                    auto* sr = o->AddComponent<host::SpriteRenderer>(
                        host::LoadPicture(fmt::format("Tiles/Block{}", 1 + (row * 9 + col) % 6)), "Default",
                        (9 - col) * 100 + 9 - row);
                    sr->size = host::Vec2{0.52f, 0.52f};
                }
            auto* ps = s.CreateObject("fx")->AddComponent<host::ParticleSystem>();
            ps->burstCount = 200;
            ps->maxParticles = 200;
            ps->lifetime = 1e6f;
            ps->startSpeedMin = 0.2f;
            ps->startSpeedMax = 2.5f;
            ps->startSize = 0.2f;
            ps->alphaOverLifeEnd = 1;
            // A fixed seed set before Play gives each run the same particles, so repetitions can
            // be compared.
            ps->Seed(3);
            ps->Play();
            brixel::BuildShowcaseCanvas(s.CreateObject("InterfaceRoot"), [] {});
        });
        engine.scenes().LoadScene("Bench");
        // Half a second of game time, to let the burst spread before timing.
        for (int i = 0; i < 30; ++i) engine.Step(1 / 60.f);
    }
    ~FullFrame() {
        host::Assets::SetRoots({});
        host::Log::SetEnabled(true);
    }
};

// The engine is not stepped inside the loop, so the timing covers rendering an unchanging scene,
// without game updates.
void BM_ShowcaseFullFrameSoftware540x960(benchmark::State& state) {
    FullFrame f;
    host::SdlRenderer& r = f.engine.renderer();
    r.RenderFrame();  // pictures and texts rasterised once, as after the first frame
    for (auto _ : state) {
        r.RenderFrame();
        benchmark::DoNotOptimize(r.surface()->pixels);
    }
}
BENCHMARK(BM_ShowcaseFullFrameSoftware540x960)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
