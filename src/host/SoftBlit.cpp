/*
 * Draws into 32-bit pixel views one pixel at a time: blends, straight copies, turned or scaled
 * copies, and rectangle and quadrilateral fills. Each routine first cuts its area to the clip and
 * the images, and the loops then index rows with no further bounds checks. Blended results go
 * through `Over`, apart from placed copies, which sample and mix in `PlacedPixel`. Nothing is kept
 * between calls.
 */
#include "host/SoftBlit.h"

#include "host/SoftBlitDetail.h"

#include <algorithm>
#include <cmath>

namespace host::soft {

using detail::Channel;
using detail::CutCopy;
using detail::Over;
using detail::Within;

namespace reference {

void Blend(Pixels dst, Box clip, ConstPixels src, int sx, int sy, int w, int h, int dx, int dy, Rgba tint) {
    // `CutCopy` trims the copy's arguments in place: ten pixels wide at dx = -3 with the clip
    // starting at 0 becomes w = 7, sx + 3, dx = 0.
    if (tint.a == 0 || !CutCopy(dst, clip, src, sx, sy, w, h, dx, dy)) return;
    const bool plain = tint == Rgba{};
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = src.Row(sy + y) + sx;
        uint32_t* d = dst.Row(dy + y) + dx;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = s[x];
            uint32_t a = p >> 24;
            if (a == 0) continue;
            uint32_t r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
            if (!plain) {
                a = detail::Div255(a * tint.a);
                // A faint pixel can round away under the tint: alpha 1 with tint alpha 100 gives
                // 0.
                if (a == 0) continue;
                r = detail::Div255(r * tint.r), g = detail::Div255(g * tint.g),
                b = detail::Div255(b * tint.b);
            }
            d[x] = Over(d[x], a, r, g, b);
        }
    }
}

void Copy(Pixels dst, Box clip, ConstPixels src, int sx, int sy, int w, int h, int dx, int dy) {
    if (!CutCopy(dst, clip, src, sx, sy, w, h, dx, dy)) return;
    // Alpha is copied too, with no blending, so clear source pixels overwrite the target.
    for (int y = 0; y < h; ++y) std::copy_n(src.Row(sy + y) + sx, w, dst.Row(dy + y) + dx);
}

void BlendPlaced(Pixels dst, Box clip, ConstPixels src, Box part, const Placement& at, Rgba tint) {
    detail::PlacedMap m;
    if (!detail::MapPlacement(dst, clip, src, part, at, tint, m)) return;
    for (int y = m.y0; y < m.y1; ++y) {
        const float Y = float(y) + 0.5f;
        uint32_t* row = dst.Row(y);
        // The box also holds pixels beside a turned part, so the checked variant is needed to skip
        // them.
        for (int x = m.x0; x < m.x1; ++x) detail::PlacedPixel<true>(m, row, x, m.uy * Y, m.vy * Y);
    }
}

void Fill(Pixels dst, Box clip, Box r, Rgba c) {
    const Box a = Within(dst, clip);
    // Disjoint boxes come out inverted here, which `Empty` catches before any row is touched.
    r = {std::max(r.x0, a.x0), std::max(r.y0, a.y0), std::min(r.x1, a.x1), std::min(r.y1, a.y1)};
    if (r.Empty() || c.a == 0) return;
    for (int y = r.y0; y < r.y1; ++y) {
        uint32_t* d = dst.Row(y);
        if (c.a == 255) {
            std::fill(d + r.x0, d + r.x1, 0xff000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
            continue;
        }
        for (int x = r.x0; x < r.x1; ++x) d[x] = Over(d[x], c.a, c.r, c.g, c.b);
    }
}

}  // namespace reference

void FillQuad(Pixels dst, Box clip, const float (&xy)[8], Rgba c) {
    const Box a = Within(dst, clip);
    if (a.Empty() || c.a == 0) return;
    float bx0 = xy[0], bx1 = xy[0], by0 = xy[1], by1 = xy[1];
    for (int k = 1; k < 4; ++k) {
        bx0 = std::min(bx0, xy[2 * k]), bx1 = std::max(bx1, xy[2 * k]);
        by0 = std::min(by0, xy[2 * k + 1]), by1 = std::max(by1, xy[2 * k + 1]);
    }
    // Corners far off or not numbers (a degenerate transform) must not overflow the whole numbers.
    if (!std::isfinite(bx0) || !std::isfinite(bx1) || !std::isfinite(by0) || !std::isfinite(by1)) return;
    // Clamping needs lo <= hi, which the empty check on `a` above guarantees.
    const auto cut = [](float v, int lo, int hi) { return int(std::clamp(v, float(lo), float(hi))); };
    const int x0 = cut(std::floor(bx0), a.x0, a.x1), x1 = cut(std::ceil(bx1), a.x0, a.x1);
    const int y0 = cut(std::floor(by0), a.y0, a.y1), y1 = cut(std::ceil(by1), a.y0, a.y1);
    // Inside when on the same side of all four edges, whichever way round the corners go.
    const auto side = [&](int k, float X, float Y) {
        const float ax = xy[2 * k], ay = xy[2 * k + 1];
        // The modulo closes the outline: for k = 3 the indices 8 and 9 wrap to 0 and 1, the first
        // corner.
        const float bx = xy[(2 * k + 2) % 8], by = xy[(2 * k + 3) % 8];
        return (bx - ax) * (Y - ay) - (by - ay) * (X - ax);
    };
    for (int y = y0; y < y1; ++y) {
        uint32_t* d = dst.Row(y);
        const float Y = float(y) + 0.5f;
        for (int x = x0; x < x1; ++x) {
            const float X = float(x) + 0.5f;
            bool pos = true, neg = true;
            for (int k = 0; k < 4; ++k) {
                const float v = side(k, X, Y);
                // Zero passes both tests, so a centre exactly on an edge is filled; two quads
                // sharing that edge both blend it.
                pos = pos && v >= 0, neg = neg && v <= 0;
            }
            if (pos || neg) d[x] = Over(d[x], c.a, c.r, c.g, c.b);
        }
    }
}

}  // namespace host::soft
