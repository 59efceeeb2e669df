#include "host/SoftBlit.h"

#include <algorithm>
#include <cmath>

namespace host::soft {
namespace {

// x / 255 rounded to the nearest whole number, exact for 0 <= x <= 255 * 255.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t Channel(uint32_t p, int shift) {
    return (p >> shift) & 0xffu;
}

// One source pixel, already tinted (a, r, g, b straight), over the target pixel.
inline uint32_t Over(uint32_t d, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    if (a == 255) return 0xff000000u | (r << 16) | (g << 8) | b;
    const uint32_t k = 255 - a;
    const uint32_t oa = a + Div255(Channel(d, 24) * k);
    const uint32_t orr = Div255(r * a + Channel(d, 16) * k);
    const uint32_t og = Div255(g * a + Channel(d, 8) * k);
    const uint32_t ob = Div255(b * a + Channel(d, 0) * k);
    return (oa << 24) | (orr << 16) | (og << 8) | ob;
}

// The rectangle of `dst` that a w x h copy to (dx, dy) writes inside `clip`, and the matching
// source corner; false when nothing is left.
bool CutCopy(const Pixels& dst, Box clip, const ConstPixels& src, int& sx, int& sy, int& w, int& h, int& dx,
             int& dy) {
    clip.x0 = std::max(clip.x0, 0), clip.y0 = std::max(clip.y0, 0);
    clip.x1 = std::min(clip.x1, dst.w), clip.y1 = std::min(clip.y1, dst.h);
    // The source's own bounds.
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    w = std::min(w, src.w - sx), h = std::min(h, src.h - sy);
    // The clip.
    if (dx < clip.x0) w -= clip.x0 - dx, sx += clip.x0 - dx, dx = clip.x0;
    if (dy < clip.y0) h -= clip.y0 - dy, sy += clip.y0 - dy, dy = clip.y0;
    w = std::min(w, clip.x1 - dx), h = std::min(h, clip.y1 - dy);
    return w > 0 && h > 0;
}

Box Within(const Pixels& dst, Box clip) {
    return {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, dst.w), std::min(clip.y1, dst.h)};
}

}  // namespace

void Blend(Pixels dst, Box clip, ConstPixels src, int sx, int sy, int w, int h, int dx, int dy, Rgba tint) {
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
                a = Div255(a * tint.a);
                if (a == 0) continue;
                r = Div255(r * tint.r), g = Div255(g * tint.g), b = Div255(b * tint.b);
            }
            d[x] = Over(d[x], a, r, g, b);
        }
    }
}

void Copy(Pixels dst, Box clip, ConstPixels src, int sx, int sy, int w, int h, int dx, int dy) {
    if (!CutCopy(dst, clip, src, sx, sy, w, h, dx, dy)) return;
    for (int y = 0; y < h; ++y) std::copy_n(src.Row(sy + y) + sx, w, dst.Row(dy + y) + dx);
}

void BlendPlaced(Pixels dst, Box clip, ConstPixels src, Box part, const Placement& at, Rgba tint) {
    part = {std::max(part.x0, 0), std::max(part.y0, 0), std::min(part.x1, src.w), std::min(part.y1, src.h)};
    if (tint.a == 0 || part.Empty() || !(at.w > 0) || !(at.h > 0)) return;
    const Box area = Within(dst, clip);
    if (area.Empty()) return;
    const float pw = float(part.x1 - part.x0), ph = float(part.y1 - part.y0);
    const double rad = double(at.degrees) * 3.14159265358979323846 / 180.0;
    const float c = float(std::cos(rad)), s = float(std::sin(rad));
    const float px = at.x + at.cx, py = at.y + at.cy;
    // Target pixel centre (X, Y) to source coordinates: undo the turn about the pivot, the mirror
    // and the scale. u = ux·X + uy·Y + u0, and v alike.
    const float kx = (at.flipX ? -1.0f : 1.0f) * pw / at.w, ky = (at.flipY ? -1.0f : 1.0f) * ph / at.h;
    const float lx0 = -c * px - s * py + at.cx, ly0 = s * px - c * py + at.cy;  // local at X = Y = 0
    const float ux = c * kx, uy = s * kx, vx = -s * ky, vy = c * ky;
    const float u0 = at.flipX ? (at.w - lx0) * pw / at.w : lx0 * kx;
    const float v0 = at.flipY ? (at.h - ly0) * ph / at.h : ly0 * ky;

    // The box of the placed rectangle, one source pixel wider on every side for the soft edge.
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    const float corners[4][2] = {{0, 0}, {at.w, 0}, {0, at.h}, {at.w, at.h}};
    for (const auto& k : corners) {
        const float qx = k[0] - at.cx, qy = k[1] - at.cy;
        const float X = px + c * qx - s * qy, Y = py + s * qx + c * qy;
        bx0 = std::min(bx0, X), bx1 = std::max(bx1, X), by0 = std::min(by0, Y), by1 = std::max(by1, Y);
    }
    const float pad = std::max(at.w / pw, at.h / ph) + 1.0f;
    const int x0 = std::max(area.x0, int(std::floor(bx0 - pad))),
              x1 = std::min(area.x1, int(std::ceil(bx1 + pad)));
    const int y0 = std::max(area.y0, int(std::floor(by0 - pad))),
              y1 = std::min(area.y1, int(std::ceil(by1 + pad)));
    const int iw = part.x1 - part.x0, ih = part.y1 - part.y0;
    const auto texel = [&](int i, int j) -> uint32_t {
        if (i < 0 || j < 0 || i >= iw || j >= ih) return 0;
        return src.Row(part.y0 + j)[part.x0 + i];
    };
    const float ta = float(tint.a) / 255.0f;
    const float tr = float(tint.r) / 255.0f * ta, tg = float(tint.g) / 255.0f * ta,
                tb = float(tint.b) / 255.0f * ta;
    for (int y = y0; y < y1; ++y) {
        const float Y = float(y) + 0.5f;
        uint32_t* row = dst.Row(y);
        for (int x = x0; x < x1; ++x) {
            const float X = float(x) + 0.5f;
            const float su = ux * X + uy * Y + u0 - 0.5f, sv = vx * X + vy * Y + v0 - 0.5f;
            if (su <= -1.0f || sv <= -1.0f || su >= pw || sv >= ph) continue;
            const float fi = std::floor(su), fj = std::floor(sv);
            const int i = int(fi), j = int(fj);
            const float fx = su - fi, fy = sv - fj;
            const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            const uint32_t t[4] = {texel(i, j), texel(i + 1, j), texel(i, j + 1), texel(i + 1, j + 1)};
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                const float ka = float(t[k] >> 24) * wt[k];
                a += ka;
                r += float(Channel(t[k], 16)) * ka, g += float(Channel(t[k], 8)) * ka,
                    b += float(Channel(t[k], 0)) * ka;
            }
            // Premultiplied and tinted, in 0..255.
            const float A = a * ta;
            if (A < 0.5f) continue;
            r = r / 255.0f * tr, g = g / 255.0f * tg, b = b / 255.0f * tb;
            const uint32_t d = row[x];
            const float k = 1.0f - A / 255.0f;
            const auto mix = [&](float v, int shift) {
                return uint32_t(std::clamp(v + float(Channel(d, shift)) * k + 0.5f, 0.0f, 255.0f));
            };
            row[x] = (mix(A, 24) << 24) | (mix(r, 16) << 16) | (mix(g, 8) << 8) | mix(b, 0);
        }
    }
}

void Fill(Pixels dst, Box clip, Box r, Rgba c) {
    const Box a = Within(dst, clip);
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

void FillQuad(Pixels dst, Box clip, const float (&xy)[8], Rgba c) {
    const Box a = Within(dst, clip);
    if (a.Empty() || c.a == 0) return;
    float bx0 = xy[0], bx1 = xy[0], by0 = xy[1], by1 = xy[1];
    for (int k = 1; k < 4; ++k) {
        bx0 = std::min(bx0, xy[2 * k]), bx1 = std::max(bx1, xy[2 * k]);
        by0 = std::min(by0, xy[2 * k + 1]), by1 = std::max(by1, xy[2 * k + 1]);
    }
    const int x0 = std::max(a.x0, int(std::floor(bx0))), x1 = std::min(a.x1, int(std::ceil(bx1)));
    const int y0 = std::max(a.y0, int(std::floor(by0))), y1 = std::min(a.y1, int(std::ceil(by1)));
    // Inside when on the same side of all four edges, whichever way round the corners go.
    const auto side = [&](int k, float X, float Y) {
        const float ax = xy[2 * k], ay = xy[2 * k + 1];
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
                pos = pos && v >= 0, neg = neg && v <= 0;
            }
            if (pos || neg) d[x] = Over(d[x], c.a, c.r, c.g, c.b);
        }
    }
}

}  // namespace host::soft
