#include "host/SoftBlit.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace
}  // namespace host::soft
