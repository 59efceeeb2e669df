// The software drawing's pixel routines, plain against fast, in pixels per second (items/s:
// the pixels each draw covers, or for a placed copy the pixels of its placed rectangle), on
// 540 x 960 and 1080 x 1920 targets. The sizes are those of a frame: a board picture drawn as it
// is, tinted and faded effects, full-screen shades, long thin turned beams, many small turned
// sparks and pieces, mid-size turned flashes, and the board's scaled quadrant pictures.
//   ./build/brixel_bench --benchmark_filter=SoftBlit
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "host/SoftBlit.h"

using namespace host::soft;

namespace {

// Target sizes: 0 = 540 x 960, 1 = 1080 x 1920. Paths: 0 = plain, 1 = fast with at most SSE2,
// 2 = fast with the best instructions the processor has.
struct Target {
    int w, h;
    std::vector<uint32_t> px;
    explicit Target(int size) : w(size ? 1080 : 540), h(size ? 1920 : 960), px(size_t(w) * h, 0xff203040u) {}
    Pixels View() { return {px.data(), w, h, w}; }
    Box All() const { return {0, 0, w, h}; }
};

// A sprite as exported: clear around a soft-edged opaque disc, its edge part covered.
std::vector<uint32_t> Sprite(int w, int h) {
    std::vector<uint32_t> px(size_t(w) * h);
    std::mt19937 rng(3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
            const float d = 1.0f - (dx * dx + dy * dy);
            const float a = d <= 0 ? 0 : d >= 0.15f ? 255 : d / 0.15f * 255;
            px[size_t(y) * w + x] = (uint32_t(a) << 24) | (rng() & 0xffffffu);
        }
    return px;
}

// Sets the path for one benchmark and names it; puts the best instructions back when done.
struct Path {
    benchmark::State& state;
    bool fast;
    explicit Path(benchmark::State& s) : state(s), fast(s.range(1) != 0) {
        UseIsa(s.range(1) == 1 ? Isa::Sse2 : Isa::Avx2);
        const char* isa[] = {"scalar", "sse2", "avx2"};
        state.SetLabel(fast ? isa[int(ActiveIsa())] : "plain");
    }
    ~Path() { UseIsa(Isa::Avx2); }
};

// Board pictures as they are (1:1), plain or tinted and faded: 60 of 120 x 120 (240 x 240 on the
// big target).
void BM_SoftBlitBlend(benchmark::State& state, Rgba tint) {
    Target t(int(state.range(0)));
    const Path path(state);
    const bool fast = path.fast;
    const int n = state.range(0) ? 240 : 120;
    const std::vector<uint32_t> s = Sprite(n, n);
    const ConstPixels src(s.data(), n, n, n);
    int64_t pixels = 0;
    for (auto _ : state) {
        for (int k = 0; k < 60; ++k) {
            const int x = (k * 97) % (t.w - n), y = (k * 151) % (t.h - n);
            if (fast)
                Blend(t.View(), t.All(), src, 0, 0, n, n, x, y, tint);
            else
                reference::Blend(t.View(), t.All(), src, 0, 0, n, n, x, y, tint);
            pixels += n * n;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(pixels);
}
void BM_SoftBlitBlendPlain(benchmark::State& state) {
    BM_SoftBlitBlend(state, {});
}
void BM_SoftBlitBlendTinted(benchmark::State& state) {
    BM_SoftBlitBlend(state, {255, 200, 120, 180});
}

// The whole screen as a shade (booster mode's dimming), blended.
void BM_SoftBlitFillShade(benchmark::State& state) {
    Target t(int(state.range(0)));
    const Path path(state);
    const bool fast = path.fast;
    for (auto _ : state) {
        if (fast)
            Fill(t.View(), t.All(), t.All(), {0, 0, 0, 150});
        else
            reference::Fill(t.View(), t.All(), t.All(), {0, 0, 0, 150});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * t.w * t.h);
}

// A composed layer copied in whole.
void BM_SoftBlitCopy(benchmark::State& state) {
    Target t(int(state.range(0)));
    const Path path(state);
    const bool fast = path.fast;
    const std::vector<uint32_t> s(t.px.size(), 0xff405060u);
    const ConstPixels src(s.data(), t.w, t.h, t.w);
    for (auto _ : state) {
        if (fast)
            Copy(t.View(), t.All(), src, 0, 0, t.w, t.h, 0, 0);
        else
            reference::Copy(t.View(), t.All(), src, 0, 0, t.w, t.h, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * t.w * t.h);
}

// `count` placed copies of a `sw` x `sh` picture, each `w` x `h` target pixels (scaled with the
// target), turned by `degrees` plus `spread` · k.
void Placed(benchmark::State& state, int sw, int sh, float w, float h, int count, float degrees, float spread,
            Rgba tint) {
    const int size = int(state.range(0));
    Target t(size);
    const Path path(state);
    const bool fast = path.fast;
    const float scale = size ? 2.0f : 1.0f;
    const std::vector<uint32_t> s = Sprite(sw, sh);
    const ConstPixels src(s.data(), sw, sh, sw);
    std::vector<Placement> at;
    for (int k = 0; k < count; ++k) {
        const float pw = w * scale * (1.0f + 0.1f * float(k % 3)),
                    ph = h * scale * (1.0f + 0.1f * float(k % 3));
        const float x = float((k * 131) % t.w) - pw / 2, y = float((k * 277) % t.h) - ph / 2;
        at.push_back({x, y, pw, ph, degrees + spread * float(k), pw / 2, ph / 2, k % 2 == 1, false});
    }
    int64_t pixels = 0;
    for (auto _ : state) {
        for (const Placement& p : at) {
            if (fast)
                BlendPlaced(t.View(), t.All(), src, {0, 0, sw, sh}, p, tint);
            else
                reference::BlendPlaced(t.View(), t.All(), src, {0, 0, sw, sh}, p, tint);
            pixels += int64_t(p.w * p.h);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(pixels);
}
// Beams: a 1000 x 50 strip (at 540 wide) turned 30°, from a 100 x 12 picture, tinted and faded.
void BM_SoftBlitPlacedBeam(benchmark::State& state) {
    Placed(state, 100, 12, 1000, 50, 2, 30, 60, {255, 240, 200, 200});
}
// Sparks and pieces: 400 copies of 8 to 40 px turned every which way.
void BM_SoftBlitPlacedSparks(benchmark::State& state) {
    Placed(state, 32, 32, 20, 20, 400, 7, 13.7f, {255, 255, 255, 230});
}
// Flashes: 4 copies of 300 px, turned.
void BM_SoftBlitPlacedFlash(benchmark::State& state) {
    Placed(state, 128, 128, 300, 300, 4, 15, 40, {});
}
// The board's quadrant pictures: 220 unturned copies scaled from 64 to 72 px, tinted.
void BM_SoftBlitPlacedScaled(benchmark::State& state) {
    Placed(state, 64, 64, 72, 72, 220, 0, 0, {230, 240, 255, 255});
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"big", "path"});
    for (int size : {0, 1})
        for (int path : {0, 1, 2}) b->Args({size, path});
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_SoftBlitBlendPlain)->Apply(Sizes);
BENCHMARK(BM_SoftBlitBlendTinted)->Apply(Sizes);
BENCHMARK(BM_SoftBlitFillShade)->Apply(Sizes);
BENCHMARK(BM_SoftBlitCopy)->Apply(Sizes);
BENCHMARK(BM_SoftBlitPlacedBeam)->Apply(Sizes);
BENCHMARK(BM_SoftBlitPlacedSparks)->Apply(Sizes);
BENCHMARK(BM_SoftBlitPlacedFlash)->Apply(Sizes);
BENCHMARK(BM_SoftBlitPlacedScaled)->Apply(Sizes);
