#include "host/SoftBlit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace host::soft {
namespace {

struct Image {
    int w, h;
    std::vector<uint32_t> px;
    Image(int width, int height, uint32_t fill = 0) : w(width), h(height), px(size_t(width) * height, fill) {}
    Pixels view() { return {px.data(), w, h, w}; }
    ConstPixels cview() const { return {px.data(), w, h, w}; }
    uint32_t& at(int x, int y) { return px[size_t(y) * w + x]; }
};

constexpr Box ALL{-1000, -1000, 1000, 1000};

int Channel(uint32_t p, int shift) {
    return int((p >> shift) & 0xff);
}
// Largest difference of any channel.
int Diff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(Channel(a, s) - Channel(b, s)));
    return d;
}

TEST(SoftBlit, BlendMixesTintedSourceOverTarget) {
    struct Case {
        uint32_t src, dst;
        Rgba tint;
        uint32_t want;
    };
    const Case cases[] = {
        {0xff102030, 0xff808080, {}, 0xff102030},                    // opaque replaces
        {0x00ffffff, 0xff808080, {}, 0xff808080},                    // clear leaves
        {0x80ffffff, 0xff000000, {}, 0xff808080},                    // half white on black
        {0x80ff0000, 0xff0000ff, {}, 0xff80007f},                    // half red on blue
        {0xffffffff, 0xff000000, {255, 0, 0, 255}, 0xffff0000},      // tinted red
        {0xffffffff, 0xff000000, {255, 255, 255, 128}, 0xff808080},  // faded to half
        {0xffffffff, 0x00000000, {255, 255, 255, 128}, 0x80808080},  // onto clear: alpha adds
        {0xffffffff, 0xff404040, {255, 255, 255, 0}, 0xff404040},    // faded out
    };
    for (const Case& c : cases) {
        Image s(1, 1, c.src), d(1, 1, c.dst);
        Blend(d.view(), ALL, s.cview(), 0, 0, 1, 1, 0, 0, c.tint);
        EXPECT_LE(Diff(d.at(0, 0), c.want), 1)
            << std::hex << c.src << " over " << c.dst << " got " << d.at(0, 0);
    }
}

TEST(SoftBlit, CopiesStayInsideClipTargetAndSource) {
    Image s(4, 4, 0xffffffff), d(6, 6, 0xff000000);
    // From (-1, -1) of the source: the first row and column do not exist; the clip cuts x >= 4.
    Blend(d.view(), {0, 0, 4, 6}, s.cview(), -1, -1, 6, 6, 1, 1, {});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool white = x >= 2 && x < 4 && y >= 2 && y < 6;
            EXPECT_EQ(d.at(x, y), white ? 0xffffffffu : 0xff000000u) << x << "," << y;
        }
    Image e(3, 3, 0xff000000);
    Copy(e.view(), ALL, s.cview(), 0, 0, 4, 4, 1, -1);  // runs off the target's right and top
    EXPECT_EQ(e.at(1, 0), 0xffffffffu);
    EXPECT_EQ(e.at(2, 2), 0xffffffffu);
    EXPECT_EQ(e.at(0, 0), 0xff000000u);
}

// A 3 x 2 picture with one colour per pixel, to see where each lands.
Image Marked() {
    Image s(3, 2);
    const uint32_t colours[6] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffff00, 0xff00ffff, 0xffff00ff};
    for (int i = 0; i < 6; ++i) s.px[size_t(i)] = colours[i];
    return s;
}

TEST(SoftBlit, PlacedCopyUnturnedMatchesPlainBlendInside) {
    const Image s = Marked();
    Image a(8, 8, 0xff000000), b(8, 8, 0xff000000);
    Blend(a.view(), ALL, s.cview(), 0, 0, 3, 2, 2, 3, {});
    BlendPlaced(b.view(), ALL, s.cview(), {0, 0, 3, 2}, {2, 3, 3, 2}, {});
    for (int y = 3; y < 5; ++y)
        for (int x = 2; x < 5; ++x) EXPECT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
    // Nothing lands beyond the soft edge.
    EXPECT_EQ(b.at(0, 0), 0xff000000u);
    EXPECT_EQ(b.at(6, 6), 0xff000000u);
}

TEST(SoftBlit, PlacedCopyTurnsClockwiseAndMirrors) {
    const Image s = Marked();
    // A quarter turn clockwise about (2, 3), one pixel in from the rectangle's top left: source
    // pixel (i, j) lands on target pixel (2 - j, 2 + i), so the top row runs down the right side.
    Image d(6, 6, 0xff000000);
    BlendPlaced(d.view(), ALL, s.cview(), {0, 0, 3, 2}, {1, 2, 3, 2, 90, 1, 1, false, false}, {});
    const struct {
        int x, y;
        uint32_t want;
    } landed[] = {
        {2, 2, 0xffff0000}, {2, 3, 0xff00ff00}, {2, 4, 0xff0000ff}, {1, 2, 0xffffff00}, {1, 3, 0xff00ffff}};
    for (const auto& l : landed)
        EXPECT_LE(Diff(d.at(l.x, l.y), l.want), 2) << l.x << "," << l.y << std::hex << " " << d.at(l.x, l.y);
    EXPECT_EQ(d.at(3, 2), 0xff000000u);

    Image m(5, 4, 0xff000000);
    BlendPlaced(m.view(), ALL, s.cview(), {0, 0, 3, 2}, {1, 1, 3, 2, 0, 0, 0, true, false}, {});
    EXPECT_EQ(m.at(1, 1), 0xff0000ffu);  // blue first, mirrored
    EXPECT_EQ(m.at(3, 1), 0xffff0000u);
    EXPECT_EQ(m.at(3, 2), 0xffffff00u);
}

TEST(SoftBlit, PlacedCopyScalesWithSoftEdgesAndNoDarkFringe) {
    // A white picture with clear black pixels around it: sampled between pixels, the clear ones
    // must lend no darkness to the white.
    Image s(4, 4, 0x00000000);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x) s.at(x, y) = 0xffffffff;
    Image d(16, 16, 0xffffffff);
    BlendPlaced(d.view(), ALL, s.cview(), {0, 0, 4, 4}, {0, 0, 16, 16, 30, 8, 8, false, false}, {});
    for (uint32_t p : d.px) EXPECT_EQ(p, 0xffffffffu);
}

TEST(SoftBlit, FillsBlendOrWriteAndQuadCoversPixelCentres) {
    Image d(4, 4, 0xff000000);
    Fill(d.view(), {1, 0, 4, 4}, {0, 0, 2, 2}, {255, 255, 255, 255});
    EXPECT_EQ(d.at(0, 0), 0xff000000u);
    EXPECT_EQ(d.at(1, 1), 0xffffffffu);
    Fill(d.view(), ALL, {2, 2, 4, 4}, {255, 255, 255, 128});
    EXPECT_LE(Diff(d.at(3, 3), 0xff808080), 1);

    Image q(6, 6, 0xff000000);
    const float square[8] = {1, 1, 4, 1, 4, 4, 1, 4};
    FillQuad(q.view(), ALL, square, {255, 0, 0, 255});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(q.at(x, y), (x >= 1 && x < 4 && y >= 1 && y < 4) ? 0xffff0000u : 0xff000000u)
                << x << "," << y;
}

// ---- The fast routines against the plain ones ----------------------------------------------

// Pictures as drawn: runs of clear, of opaque and of part-covered pixels (so whole steps of the
// wide paths are skipped, copied and blended), with odd sizes and, sometimes, rows longer than
// the picture. An exactly sized buffer lets the address checker catch a read past the end.
struct Scene {
    std::mt19937 rng;
    explicit Scene(unsigned seed) : rng(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    uint32_t Colour() { return uint32_t(rng()) & 0xffffffu; }

    std::vector<uint32_t> Picture(int w, int h, int stride) {
        std::vector<uint32_t> px(size_t(stride) * size_t(h - 1) + size_t(w));
        for (size_t k = 0; k < px.size();) {
            const int kind = Int(0, 3), run = Int(1, 40);
            for (int n = 0; n < run && k < px.size(); ++n, ++k) {
                const uint32_t a = kind == 0   ? 0
                                   : kind == 1 ? 255
                                   : kind == 2 ? uint32_t(Int(0, 255))
                                               : uint32_t(Int(1, 3));
                px[k] = (a << 24) | Colour();
            }
        }
        return px;
    }
    Rgba Tint() {
        switch (Int(0, 3)) {
            case 0:
                return {};
            case 1:
                return {255, 255, 255, uint8_t(Int(0, 255))};
            case 2:
                return {uint8_t(Int(0, 255)), uint8_t(Int(0, 255)), uint8_t(Int(0, 255)), 255};
            default:
                return {uint8_t(Int(0, 255)), uint8_t(Int(0, 255)), uint8_t(Int(0, 255)),
                        uint8_t(Int(0, 255))};
        }
    }
    Box AnyBox(int w, int h) {
        Box b{Int(-10, w), Int(-10, h), 0, 0};
        b.x1 = b.x0 + Int(-2, w + 20), b.y1 = b.y0 + Int(-2, h + 20);
        return b;
    }
};

// Runs `f` once with each set of instructions this processor has (the wider ones skipped where
// it lacks them).
class FastPaths : public ::testing::Test {
  protected:
    void TearDown() override { UseIsa(Isa::Avx2); }
    template <typename F>
    void ForEachIsa(F&& f) {
        for (Isa isa : {Isa::Scalar, Isa::Sse2, Isa::Avx2}) {
            UseIsa(isa);
            if (ActiveIsa() != isa) continue;
            SCOPED_TRACE(int(isa));
            f();
        }
    }
};

TEST_F(FastPaths, BlendCopyAndFillMatchThePlainCodeExactly) {
    ForEachIsa([&] {
        Scene r(7);
        for (int round = 0; round < 600; ++round) {
            const int sw = r.Int(1, 70), sh = r.Int(1, 40), sst = sw + (r.Int(0, 1) ? 0 : r.Int(1, 9));
            const int dw = r.Int(1, 90), dh = r.Int(1, 40), dst = dw + (r.Int(0, 1) ? 0 : r.Int(1, 9));
            const std::vector<uint32_t> src = r.Picture(sw, sh, sst);
            std::vector<uint32_t> want = r.Picture(dw, dh, dst), got = want;
            const ConstPixels s(src.data(), sw, sh, sst);
            const Pixels a{want.data(), dw, dh, dst}, b{got.data(), dw, dh, dst};
            const Box clip = r.AnyBox(dw, dh);
            const int kind = r.Int(0, 2);
            if (kind == 0) {
                const int sx = r.Int(-5, sw), sy = r.Int(-5, sh), w = r.Int(0, sw + 5), h = r.Int(0, sh + 5);
                const int dx = r.Int(-20, dw), dy = r.Int(-20, dh);
                const Rgba tint = r.Tint();
                reference::Blend(a, clip, s, sx, sy, w, h, dx, dy, tint);
                Blend(b, clip, s, sx, sy, w, h, dx, dy, tint);
            } else if (kind == 1) {
                const int sx = r.Int(-5, sw), sy = r.Int(-5, sh), w = r.Int(0, sw + 5), h = r.Int(0, sh + 5);
                const int dx = r.Int(-20, dw), dy = r.Int(-20, dh);
                reference::Copy(a, clip, s, sx, sy, w, h, dx, dy);
                Copy(b, clip, s, sx, sy, w, h, dx, dy);
            } else {
                const Box area = r.AnyBox(dw, dh);
                const Rgba c{uint8_t(r.Int(0, 255)), uint8_t(r.Int(0, 255)), uint8_t(r.Int(0, 255)),
                             uint8_t(r.Int(0, 3) == 0 ? 255 * r.Int(0, 1) : r.Int(0, 255))};
                reference::Fill(a, clip, area, c);
                Fill(b, clip, area, c);
            }
            ASSERT_EQ(want, got) << "round " << round << " kind " << kind;
        }
    });
}

// Every blend of a source value over a target value, tinted and not, in one wide row.
TEST_F(FastPaths, BlendRoundsEveryValueAsThePlainCode) {
    ForEachIsa([&] {
        Scene r(11);
        Image s(256, 256), want(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                s.at(x, y) =
                    (uint32_t(x) << 24) | (uint32_t(y) << 16) | (uint32_t(255 - y) << 8) | uint32_t(x ^ y);
                want.at(x, y) =
                    (uint32_t(y) << 24) | (uint32_t(x) << 16) | (uint32_t(y) << 8) | uint32_t(255 - x);
            }
        for (const Rgba tint : {Rgba{}, Rgba{200, 100, 50, 255}, Rgba{255, 255, 255, 77}, r.Tint()}) {
            Image a = want, b = want;
            reference::Blend(a.view(), ALL, s.cview(), 0, 0, 256, 256, 0, 0, tint);
            Blend(b.view(), ALL, s.cview(), 0, 0, 256, 256, 0, 0, tint);
            ASSERT_EQ(a.px, b.px) << int(tint.r) << " " << int(tint.g) << " " << int(tint.b) << " "
                                  << int(tint.a);
        }
        for (int alpha = 1; alpha < 255; alpha += 17) {
            Image a = want, b = want;
            const Rgba c{uint8_t(alpha * 3), uint8_t(255 - alpha), uint8_t(alpha), uint8_t(alpha)};
            reference::Fill(a.view(), ALL, {0, 0, 256, 256}, c);
            Fill(b.view(), ALL, {0, 0, 256, 256}, c);
            ASSERT_EQ(a.px, b.px) << alpha;
        }
    });
}

// Placed copies of every kind: turned any way (quarter turns too, where a map's step along a
// row is zero), mirrored, shrunk and stretched, parts cut by the picture's edge, one pixel thin,
// clipped, over targets whose rows are longer than they are.
TEST_F(FastPaths, PlacedCopiesMatchThePlainCodeWithinTwo) {
    ForEachIsa([&] {
        Scene r(23);
        int worst = 0;
        for (int round = 0; round < 700; ++round) {
            const int sw = r.Int(1, 48), sh = r.Int(1, 48), sst = sw + (r.Int(0, 1) ? 0 : r.Int(1, 5));
            const int dw = r.Int(1, 120), dh = r.Int(1, 120), dst = dw + (r.Int(0, 1) ? 0 : r.Int(1, 5));
            const std::vector<uint32_t> src = r.Picture(sw, sh, sst);
            std::vector<uint32_t> want = r.Picture(dw, dh, dst), got = want;
            const ConstPixels s(src.data(), sw, sh, sst);
            Box part{r.Int(-3, sw - 1), r.Int(-3, sh - 1), 0, 0};
            part.x1 = part.x0 + r.Int(1, sw + 3), part.y1 = part.y0 + r.Int(1, sh + 3);
            if (r.Int(0, 3) == 0) part = {0, 0, sw, sh};
            Placement at;
            at.w = r.Int(0, 4) == 0 ? r.Real(0.3f, 6.0f) : r.Real(1.0f, 140.0f);
            at.h = r.Int(0, 4) == 0 ? r.Real(0.3f, 6.0f) : r.Real(1.0f, 140.0f);
            at.x = r.Real(-40.0f, float(dw)), at.y = r.Real(-40.0f, float(dh));
            const float turns[] = {0, 90, 180, 270, -90, 30, 45};
            at.degrees = r.Int(0, 2) == 0 ? turns[r.Int(0, 6)] : r.Real(-720.0f, 720.0f);
            at.cx = r.Real(-0.2f, 1.2f) * at.w, at.cy = r.Real(-0.2f, 1.2f) * at.h;
            at.flipX = r.Int(0, 1), at.flipY = r.Int(0, 1);
            const Rgba tint = r.Tint();
            const Box clip = r.Int(0, 2) == 0 ? r.AnyBox(dw, dh) : ALL;
            reference::BlendPlaced({want.data(), dw, dh, dst}, clip, s, part, at, tint);
            BlendPlaced({got.data(), dw, dh, dst}, clip, s, part, at, tint);
            for (size_t k = 0; k < want.size(); ++k) {
                const int d = Diff(want[k], got[k]);
                worst = std::max(worst, d);
                ASSERT_LE(d, 2) << "round " << round << " pixel " << k % size_t(dst) << "," << k / size_t(dst)
                                << std::hex << " want " << want[k] << " got " << got[k];
            }
        }
        RecordProperty("worst" + std::to_string(int(ActiveIsa())), worst);
    });
}

// A long thin beam turned a little, across a big target: rows where the span is a few pixels
// and rows where it runs far, and the map's steps are tiny across a nearly level row.
TEST_F(FastPaths, LongTurnedBeamMatchesThePlainCode) {
    ForEachIsa([&] {
        Scene r(5);
        const std::vector<uint32_t> src = r.Picture(100, 12, 100);
        for (const float degrees : {30.0f, 0.01f, 89.99f, -179.5f}) {
            std::vector<uint32_t> want = r.Picture(540, 400, 540), got = want;
            const Placement at{-200, 180, 1000, 50, degrees, 500, 25, false, true};
            reference::BlendPlaced({want.data(), 540, 400, 540}, ALL, {src.data(), 100, 12, 100},
                                   {0, 0, 100, 12}, at, {255, 220, 180, 200});
            BlendPlaced({got.data(), 540, 400, 540}, ALL, {src.data(), 100, 12, 100}, {0, 0, 100, 12}, at,
                        {255, 220, 180, 200});
            int worst = 0;
            for (size_t k = 0; k < want.size(); ++k) worst = std::max(worst, Diff(want[k], got[k]));
            EXPECT_LE(worst, 2) << degrees;
        }
    });
}

// Placements from a degenerate transform (not numbers, infinite, absurdly far or small) draw
// nothing instead of overflowing whole numbers, in both versions.
TEST_F(FastPaths, DegeneratePlacementsDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Placement cases[] = {
        {nan, 0, 4, 4, 0, 0, 0, false, false},    {0, 0, 4, 4, nan, 2, 2, false, false},
        {inf, 0, 4, 4, 30, 0, 0, false, false},   {0, -inf, 4, 4, 0, 0, 0, false, false},
        {3e9f, 2, 4, 4, 10, 0, 0, false, false},  {-2e30f, 2, 4, 4, 0, 0, 0, true, false},
        {2, 2, 1e-40f, 4, 0, 0, 0, false, false}, {2, 2, 4, 4, 30, 0, 3e38f, false, true},
    };
    const Image s(3, 3, 0xffffffff);
    ForEachIsa([&] {
        for (const Placement& at : cases) {
            Image a(8, 8, 0xff000000), b(8, 8, 0xff000000);
            reference::BlendPlaced(a.view(), ALL, s.cview(), {0, 0, 3, 3}, at, {});
            BlendPlaced(b.view(), ALL, s.cview(), {0, 0, 3, 3}, at, {});
            EXPECT_EQ(a.px, Image(8, 8, 0xff000000).px)
                << at.x << " " << at.w << " " << at.degrees << " " << at.cy;
            EXPECT_EQ(b.px, a.px);
        }
    });
    Image q(4, 4, 0xff000000);
    const float corners[][8] = {{nan, 0, 3, 0, 3, 3, 0, 3}, {0, 0, 3e20f, 0, 3e20f, 3, 0, 3}};
    FillQuad(q.view(), ALL, corners[0], {255, 0, 0, 255});
    EXPECT_EQ(q.px, Image(4, 4, 0xff000000).px);
    FillQuad(q.view(), ALL, corners[1], {255, 0, 0, 255});  // cut to the target: the rows fill
    EXPECT_EQ(q.at(3, 1), 0xffff0000u);
}

}  // namespace
}  // namespace host::soft
