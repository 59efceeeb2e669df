#pragma once
// What the plain and the fast pixel routines share, so both cut, map and round alike.
#include <algorithm>
#include <cmath>

#include "host/SoftBlit.h"

namespace host::soft::detail {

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

// One source pixel `p` tinted (unless `plain`) over the target pixel `d`.
inline uint32_t BlendPixel(uint32_t d, uint32_t p, bool plain, Rgba tint) {
    uint32_t a = p >> 24;
    if (a == 0) return d;
    uint32_t r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
    if (!plain) {
        a = Div255(a * tint.a);
        if (a == 0) return d;
        r = Div255(r * tint.r), g = Div255(g * tint.g), b = Div255(b * tint.b);
    }
    return Over(d, a, r, g, b);
}

// The rectangle of `dst` that a w x h copy to (dx, dy) writes inside `clip`, and the matching
// source corner; false when nothing is left.
inline bool CutCopy(const Pixels& dst, Box clip, const ConstPixels& src, int& sx, int& sy, int& w, int& h,
                    int& dx, int& dy) {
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

inline Box Within(const Pixels& dst, Box clip) {
    return {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, dst.w), std::min(clip.y1, dst.h)};
}

// A placed copy worked out: target pixel centre (X, Y) to source coordinates inside the part,
// u = ux·X + uy·Y + u0 and v alike, and the target box it can cover.
struct PlacedMap {
    const uint32_t* base = nullptr;  // the part's top left pixel
    ptrdiff_t stride = 0;
    int iw = 0, ih = 0;
    float pw = 0, ph = 0;
    float ux = 0, uy = 0, u0 = 0, vx = 0, vy = 0, v0 = 0;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    int width = 0;                         // the target's, which a row may be read and written back up to
    float ta = 0, tr = 0, tg = 0, tb = 0;  // the tint, colours premultiplied, in 0..1
};

// False when the placed copy draws nothing.
inline bool MapPlacement(const Pixels& dst, Box clip, const ConstPixels& src, Box part, const Placement& at,
                         Rgba tint, PlacedMap& m) {
    part = {std::max(part.x0, 0), std::max(part.y0, 0), std::min(part.x1, src.w), std::min(part.y1, src.h)};
    if (tint.a == 0 || part.Empty() || !(at.w > 0) || !(at.h > 0)) return false;
    const Box area = Within(dst, clip);
    if (area.Empty()) return false;
    const float pw = float(part.x1 - part.x0), ph = float(part.y1 - part.y0);
    const double rad = double(at.degrees) * 3.14159265358979323846 / 180.0;
    const float c = float(std::cos(rad)), s = float(std::sin(rad));
    const float px = at.x + at.cx, py = at.y + at.cy;
    // Undo the turn about the pivot, the mirror and the scale.
    const float kx = (at.flipX ? -1.0f : 1.0f) * pw / at.w, ky = (at.flipY ? -1.0f : 1.0f) * ph / at.h;
    const float lx0 = -c * px - s * py + at.cx, ly0 = s * px - c * py + at.cy;  // local at X = Y = 0
    m.ux = c * kx, m.uy = s * kx, m.vx = -s * ky, m.vy = c * ky;
    m.u0 = at.flipX ? (at.w - lx0) * pw / at.w : lx0 * kx;
    m.v0 = at.flipY ? (at.h - ly0) * ph / at.h : ly0 * ky;

    // The box of the placed rectangle, one source pixel wider on every side for the soft edge.
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    const float corners[4][2] = {{0, 0}, {at.w, 0}, {0, at.h}, {at.w, at.h}};
    for (const auto& k : corners) {
        const float qx = k[0] - at.cx, qy = k[1] - at.cy;
        const float X = px + c * qx - s * qy, Y = py + s * qx + c * qy;
        bx0 = std::min(bx0, X), bx1 = std::max(bx1, X), by0 = std::min(by0, Y), by1 = std::max(by1, Y);
    }
    const float pad = std::max(at.w / pw, at.h / ph) + 1.0f;
    // A placement far off (or not a number, from a degenerate transform) draws nothing; the box
    // is cut to the area before it becomes whole numbers.
    if (!std::isfinite(bx0 - pad) || !std::isfinite(bx1 + pad) || !std::isfinite(by0 - pad) ||
        !std::isfinite(by1 + pad))
        return false;
    for (const float k : {m.ux, m.uy, m.u0, m.vx, m.vy, m.v0})
        if (!std::isfinite(k)) return false;
    const auto cut = [](float v, int lo, int hi) { return int(std::clamp(v, float(lo), float(hi))); };
    m.x0 = cut(std::floor(bx0 - pad), area.x0, area.x1), m.x1 = cut(std::ceil(bx1 + pad), area.x0, area.x1);
    m.y0 = cut(std::floor(by0 - pad), area.y0, area.y1), m.y1 = cut(std::ceil(by1 + pad), area.y0, area.y1);
    if (m.x0 >= m.x1 || m.y0 >= m.y1) return false;
    m.width = dst.w;
    m.base = src.Row(part.y0) + part.x0;
    m.stride = src.stride;
    m.iw = part.x1 - part.x0, m.ih = part.y1 - part.y0;
    m.pw = pw, m.ph = ph;
    m.ta = float(tint.a) / 255.0f;
    m.tr = float(tint.r) / 255.0f * m.ta, m.tg = float(tint.g) / 255.0f * m.ta,
    m.tb = float(tint.b) / 255.0f * m.ta;
    return true;
}

// One target pixel of a placed copy; uyY and vyY are uy·Y and vy·Y of its row. `Checked` tests
// whether the pixel is near the part at all and counts the pixels outside it clear; unchecked,
// the caller knows all four neighbours are inside (they are kept inside regardless).
template <bool Checked>
inline void PlacedPixel(const PlacedMap& m, uint32_t* row, int x, float uyY, float vyY) {
    const float X = float(x) + 0.5f;
    const float su = m.ux * X + uyY + m.u0 - 0.5f, sv = m.vx * X + vyY + m.v0 - 0.5f;
    uint32_t t[4];
    float fx, fy;
    if constexpr (Checked) {
        if (su <= -1.0f || sv <= -1.0f || su >= m.pw || sv >= m.ph) return;
        const float fi = std::floor(su), fj = std::floor(sv);
        const int i = int(fi), j = int(fj);
        fx = su - fi, fy = sv - fj;
        const auto texel = [&](int ti, int tj) -> uint32_t {
            if (ti < 0 || tj < 0 || ti >= m.iw || tj >= m.ih) return 0;
            return m.base[ptrdiff_t(tj) * m.stride + ti];
        };
        t[0] = texel(i, j), t[1] = texel(i + 1, j), t[2] = texel(i, j + 1), t[3] = texel(i + 1, j + 1);
    } else {
        const int i = std::clamp(int(su), 0, m.iw - 2), j = std::clamp(int(sv), 0, m.ih - 2);
        fx = su - float(i), fy = sv - float(j);
        const uint32_t* p = m.base + ptrdiff_t(j) * m.stride + i;
        t[0] = p[0], t[1] = p[1], t[2] = p[m.stride], t[3] = p[m.stride + 1];
    }
    const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    float a = 0, r = 0, g = 0, b = 0;
    for (int k = 0; k < 4; ++k) {
        const float ka = float(t[k] >> 24) * wt[k];
        a += ka;
        r += float(Channel(t[k], 16)) * ka, g += float(Channel(t[k], 8)) * ka,
            b += float(Channel(t[k], 0)) * ka;
    }
    // Premultiplied and tinted, in 0..255.
    const float A = a * m.ta;
    if (A < 0.5f) return;
    r = r / 255.0f * m.tr, g = g / 255.0f * m.tg, b = b / 255.0f * m.tb;
    const uint32_t d = row[x];
    const float k = 1.0f - A / 255.0f;
    const auto mix = [&](float v, int shift) {
        return uint32_t(std::clamp(v + float(Channel(d, shift)) * k + 0.5f, 0.0f, 255.0f));
    };
    row[x] = (mix(A, 24) << 24) | (mix(r, 16) << 16) | (mix(g, 8) << 8) | mix(b, 0);
}

}  // namespace host::soft::detail
