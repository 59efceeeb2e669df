// Per-frame cost of the interface: layout, drawing and a pointer raycast of the showcase canvas
// (title, twelve scrolling cards, a button) at 540 x 960, with the drawing calls discarded so
// only the toolkit's own work is timed.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "host/Engine.h"
#include "host/Graphics.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "widgets/ShowcaseUi.h"

namespace {

class NullTexture : public host::Texture {
  public:
    NullTexture(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }

  private:
    int w_, h_;
};

class NullGraphics : public host::Graphics {
  public:
    host::Vec2 OutputSize() const override { return {540, 960}; }
    void DrawPicture(const host::Picture&, const host::DrawParams&) override { ++calls; }
    void DrawTexture(const host::Texture&, const host::DrawParams&) override { ++calls; }
    void FillRect(const host::Rect&, host::Color) override { ++calls; }
    void DrawLine(host::Vec2, host::Vec2, float, host::Color) override { ++calls; }
    std::shared_ptr<host::Texture> CreateTexture(SDL_Surface* s) override {
        return std::make_shared<NullTexture>(s->w, s->h);
    }
    void PushClip(const host::Rect&) override { ++calls; }
    void PopClip() override { ++calls; }
    int64_t calls = 0;
};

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
    state.counters["calls/frame"] = double(g.calls) / double(state.iterations() + 1);
}
BENCHMARK(BM_ShowcaseCanvasDraw);

void BM_ShowcaseRaycast(benchmark::State& state) {
    World w;
    auto& es = host::ui::EventSystem::Current();
    for (auto _ : state) benchmark::DoNotOptimize(es.RaycastAll({270, 900}));
}
BENCHMARK(BM_ShowcaseRaycast);

}  // namespace
