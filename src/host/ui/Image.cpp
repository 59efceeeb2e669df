/*
 * Draws a picture, or a plain colour without one, whole, nine-sliced or partly filled. DrawGraphic
 * picks the way by type; the sliced and filled ways cut the rectangle into parts and hand each to
 * DrawPart with the matching piece of the picture. Screen rectangles and picture coordinates both
 * run downwards from the top left, with picture coordinates going from 0 to 1. The preferred sizes
 * report the picture's own size to the layout code.
 */
#include "host/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host::ui {
namespace {

// The smaller ratio wins and the result is centred: a 100x50 picture in a 200x200 rectangle scales
// by 2 to 200x100, 50 below the top. Empty sizes return dst as it is, which avoids dividing by
// zero.
Rect FitAspect(const Rect& dst, Vec2 pictureSize) {
    if (pictureSize.x <= 0 || pictureSize.y <= 0 || dst.w <= 0 || dst.h <= 0) return dst;
    const float s = std::min(dst.w / pictureSize.x, dst.h / pictureSize.y);
    const float w = pictureSize.x * s, h = pictureSize.y * s;
    return {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
}

// Clock angles: 0 up, 90 right, clockwise on screen. Origins 0 bottom, 1 right, 2 top, 3 left.
float RadialStart(int origin) {
    static constexpr float STARTS[4] = {180, 90, 0, 270};
    return STARTS[std::clamp(origin, 0, 3)];
}

}  // namespace

// Without a picture this is 0, not the negative "none" of Graphic, so PreferredSize takes 0
// instead of falling back to the current rectangle.
float Image::PreferredWidth() const {
    return picture ? picture->size().x : 0;
}
float Image::PreferredHeight() const {
    return picture ? picture->size().y : 0;
}

void Image::SetNativeSize() {
    if (!picture) return;
    RectTransform& rt = rectTransform();
    rt.SetSizeWithCurrentAnchors(Axis::Horizontal, picture->size().x);
    rt.SetSizeWithCurrentAnchors(Axis::Vertical, picture->size().y);
}

// Empty parts are dropped here, so callers need not check for zero borders or empty strips.
// rasterSize is the size of the whole picture on screen, not of this part.
void Image::DrawPart(Graphics& g, const GraphicDrawArgs& args, const Rect& dst, const Rect& uv,
                     Vec2 rasterSize) {
    if (dst.w <= 0 || dst.h <= 0) return;
    if (!picture) {
        g.FillRect(dst, DrawColor(args.alpha));
        return;
    }
    DrawParams p;
    p.dst = dst;
    p.tint = DrawColor(args.alpha);
    p.srcUV = uv;
    p.rasterSize = rasterSize;
    g.DrawPicture(*picture, p);
}

void Image::DrawGraphic(Graphics& g, const GraphicDrawArgs& args) {
    Rect dst = args.screenRect;
    // A sliced image keeps the full rectangle, since its middle is meant to stretch.
    if (preserveAspect && picture && type != ImageType::Sliced) dst = FitAspect(dst, picture->size());
    switch (type) {
        case ImageType::Simple: {
            if (!picture) {
                g.FillRect(dst, DrawColor(args.alpha));
                return;
            }
            DrawParams p;
            p.dst = dst;
            p.angle = args.angle;
            const Vec2 pv = rectTransform().pivot;
            // The transform's pivot counts y from the bottom, while drawing counts it from the
            // top.
            p.pivot = {pv.x, 1 - pv.y};
            p.tint = DrawColor(args.alpha);
            g.DrawPicture(*picture, p);
            return;
        }
        case ImageType::Sliced:
            DrawSliced(g, args, dst);
            return;
        case ImageType::Filled:
            DrawFilled(g, args, dst);
            return;
    }
}

void Image::DrawSliced(Graphics& g, const GraphicDrawArgs& args, const Rect& dst) {
    if (!picture) {
        g.FillRect(dst, DrawColor(args.alpha));
        return;
    }
    const Vec2 ps = picture->size();
    if (ps.x <= 0 || ps.y <= 0) return;
    // Borders are picture pixels, so canvas units; on screen they follow the canvas scale, and
    // shrink together when the rectangle is smaller than both borders.
    float l = border.left * args.scaleFactor, r = border.right * args.scaleFactor;
    float t = border.top * args.scaleFactor, b = border.bottom * args.scaleFactor;
    // Borders of 30 and 30 in a width of 40 are scaled by 40/60 to 20 each, so the corners meet
    // without overlapping.
    if (l + r > dst.w && l + r > 0) {
        const float k = dst.w / (l + r);
        l *= k, r *= k;
    }
    if (t + b > dst.h && t + b > 0) {
        const float k = dst.h / (t + b);
        t *= k, b *= k;
    }
    // Whole pixels, so neighbouring parts share their edges: the renderer rounds each part on its
    // own, and fractional edges leave a hairline seam between them.
    const float xs[4] = {std::round(dst.x), std::round(dst.x + l), std::round(dst.x + dst.w - r),
                         std::round(dst.x + dst.w)};
    const float ys[4] = {std::round(dst.y), std::round(dst.y + t), std::round(dst.y + dst.h - b),
                         std::round(dst.y + dst.h)};
    // Taken from the unscaled borders, so a shrunken corner still shows its whole piece of the
    // picture.
    const float us[4] = {0, border.left / ps.x, 1 - border.right / ps.x, 1};
    const float vs[4] = {0, border.top / ps.y, 1 - border.bottom / ps.y, 1};
    const Vec2 raster = ps * args.scaleFactor;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Leaves the middle open, so just the frame is drawn.
            if (row == 1 && col == 1 && !fillCenter) continue;
            DrawPart(g, args, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                     {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, raster);
        }
}

// Crops instead of squeezing: rectangle and picture are cut by the same fraction. At 0.25 from the
// right in a width of 200, the part starts at 150, is 50 wide and shows the picture from 0.75 to
// 1.
void Image::DrawFilled(Graphics& g, const GraphicDrawArgs& args, const Rect& dst) {
    const float f = mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    const Vec2 raster{dst.w, dst.h};
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1)
                DrawPart(g, args, {dst.x + dst.w * (1 - f), dst.y, dst.w * f, dst.h}, {1 - f, 0, f, 1},
                         raster);
            else
                DrawPart(g, args, {dst.x, dst.y, dst.w * f, dst.h}, {0, 0, f, 1}, raster);
            return;
        case FillMethod::Vertical:
            if (fillOrigin == 1)
                DrawPart(g, args, {dst.x, dst.y, dst.w, dst.h * f}, {0, 0, 1, f}, raster);
            else
                DrawPart(g, args, {dst.x, dst.y + dst.h * (1 - f), dst.w, dst.h * f}, {0, 1 - f, 1, f},
                         raster);
            return;
        case FillMethod::Radial360:
            DrawRadial(g, args, dst);
            return;
    }
}

// Splits the arc over four quadrants: one that is fully covered is drawn as a single part, one
// partly covered as narrow columns. From the top, clockwise at 0.375, the arc is 0 to 135 degrees,
// so the upper right is whole and the lower right is filled from 90 to 135.
void Image::DrawRadial(Graphics& g, const GraphicDrawArgs& args, const Rect& dst) {
    const float f = mathf::Clamp01(fillAmount);
    const float sweep = 360 * f;
    const float start = RadialStart(fillOrigin);
    // The filled arc as an interval of clock angles.
    const float a0 = fillClockwise ? start : start - sweep;
    const float a1 = a0 + sweep;
    const Vec2 c = dst.Center();
    const float hw = dst.w / 2, hh = dst.h / 2;
    const Vec2 raster{dst.w, dst.h};
    auto uvOf = [&](const Rect& r) {
        return Rect{(r.x - dst.x) / dst.w, (r.y - dst.y) / dst.h, r.w / dst.w, r.h / dst.h};
    };
    // Quadrants by clock angle: 0 upper right, 1 lower right, 2 lower left, 3 upper left.
    for (int q = 0; q < 4; ++q) {
        const float q0 = 90.0f * float(q), q1 = q0 + 90;
        const bool right = q <= 1, lower = q == 1 || q == 2;
        const Rect quad{right ? c.x : dst.x, lower ? c.y : dst.y, hw, hh};
        // The arc can run below 0 or past 360, so it is also tried one turn either way. Half a
        // turn clockwise from the left is 270 to 450; shifted by -360 it covers the upper right
        // quadrant.
        for (float shift : {-360.0f, 0.0f, 360.0f}) {
            const float o0 = std::max(q0, a0 + shift), o1 = std::min(q1, a1 + shift);
            if (o1 - o0 <= 1e-4f) continue;
            if (o1 - o0 >= 90 - 1e-4f) {
                DrawPart(g, args, quad, uvOf(quad), raster);
                continue;
            }
            // Part of a quadrant: columns, each cut where the arc's edges cross it.
            const int strips = std::clamp(int(std::ceil(hw / 2)), 2, 48);
            const float sw = hw / float(strips);
            // Angles are taken in the unit square, so a wide image fills as evenly as a square one.
            const float lo = lower ? 0.0f : -1.0f, hi = lower ? 1.0f : 0.0f;
            // Height, with y down, at which the ray of a clock angle crosses a column: at 45
            // degrees and dx 0.5 it is -0.5. A vertical ray crosses no column, so it returns an
            // infinity that the clamp turns into the quadrant's upper or lower edge.
            auto dyAt = [&](float deg, float dx) {
                const float s = std::sin(deg * DEG_TO_RAD), co = std::cos(deg * DEG_TO_RAD);
                if (std::fabs(s) < 1e-6f)
                    return co > 0 ? -std::numeric_limits<float>::infinity()
                                  : std::numeric_limits<float>::infinity();
                return -dx * co / s;
            };
            for (int i = 0; i < strips; ++i) {
                const float x = quad.x + sw * float(i);
                // Taken at the column's middle, so dx is not 0 even beside the centre line.
                const float dx = (x + sw / 2 - c.x) / hw;
                float d0 = std::clamp(dyAt(o0, dx), lo, hi), d1 = std::clamp(dyAt(o1, dx), lo, hi);
                // On the left half, clockwise runs upwards, so the arc's start lies below its end.
                if (d0 > d1) std::swap(d0, d1);
                const Rect part{x, c.y + d0 * hh, sw, (d1 - d0) * hh};
                DrawPart(g, args, part, uvOf(part), raster);
            }
        }
    }
}

}  // namespace host::ui
