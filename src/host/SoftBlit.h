#pragma once
// The engine's own pixel routines for drawing in software. SDL's software renderer blends a
// tinted copy pixel by pixel and turns a copy by making two new surfaces the size of the box
// around it; these blend straight into the target and touch only the pixels a copy covers.
// Pixels are ARGB8888 with straight (not premultiplied) alpha, as SDL's surfaces hold them.
#include <cstddef>
#include <cstdint>

namespace host::soft {

// A view of pixels owned elsewhere; `stride` counts pixels from one row to the next.
struct Pixels {
    uint32_t* data = nullptr;
    int w = 0, h = 0, stride = 0;
    uint32_t* Row(int y) const { return data + ptrdiff_t(y) * stride; }
};
struct ConstPixels {
    const uint32_t* data = nullptr;
    int w = 0, h = 0, stride = 0;
    ConstPixels() = default;
    ConstPixels(const uint32_t* d, int width, int height, int s) : data(d), w(width), h(height), stride(s) {}
    ConstPixels(const Pixels& p) : data(p.data), w(p.w), h(p.h), stride(p.stride) {}  // NOLINT: a view
    const uint32_t* Row(int y) const { return data + ptrdiff_t(y) * stride; }
};

// Whole pixels, x0 y0 inclusive, x1 y1 exclusive.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// A colour multiplied into every source pixel (255: unchanged).
struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba&) const = default;
};

// Where a part of a picture lands: the rectangle (x, y, w, h) in target pixels, mirrored in it
// as asked, then turned by `degrees` clockwise about (x + cx, y + cy).
struct Placement {
    float x = 0, y = 0, w = 0, h = 0;
    float degrees = 0;
    float cx = 0, cy = 0;
    bool flipX = false, flipY = false;
};

// Blends the w x h pixels of `src` at (sx, sy) onto `dst` at (dx, dy), each tinted, inside `clip`
// and both images. Per channel: a = sa·ta, c = sc·tc, out = c·a + dst·(1 − a) (all in 0..1),
// rounded to the nearest step; out alpha = a + dst alpha·(1 − a).
void Blend(Pixels dst, Box clip, ConstPixels src, int sx, int sy, int w, int h, int dx, int dy, Rgba tint);

// Copies the w x h pixels of `src` at (sx, sy) to `dst` at (dx, dy) as they are, inside `clip`.
void Copy(Pixels dst, Box clip, ConstPixels src, int sx, int sy, int w, int h, int dx, int dy);

// Blends `part` of `src` placed as `at`, sampled between pixels (bilinear, in premultiplied alpha
// so clear pixels lend no colour), with the part's edges fading over one source pixel: the pixels
// outside it count as clear. Only the pixels the placed part can cover are visited (the fast
// version may write unchanged pixels back beside them in the same row, within the target: two
// threads must not draw into one row at once).
void BlendPlaced(Pixels dst, Box clip, ConstPixels src, Box part, const Placement& at, Rgba tint);

// Fills `r` inside `clip` with `c`: blended as Blend does, or written as it is when opaque.
void Fill(Pixels dst, Box clip, Box r, Rgba c);

// Fills the convex quadrilateral with corners (xy[0], xy[1]) … (xy[6], xy[7]), in order around
// it: every pixel whose centre lies inside, blended.
void FillQuad(Pixels dst, Box clip, const float (&xy)[8], Rgba c);

// The plain versions of the routines above, one pixel at a time. The routines above draw the
// same (Blend, Copy and Fill exactly; BlendPlaced within 2 per channel) with wider instructions
// where the processor has them; these stay as the yardstick for tests and benchmarks.
namespace reference {
void Blend(Pixels dst, Box clip, ConstPixels src, int sx, int sy, int w, int h, int dx, int dy, Rgba tint);
void Copy(Pixels dst, Box clip, ConstPixels src, int sx, int sy, int w, int h, int dx, int dy);
void BlendPlaced(Pixels dst, Box clip, ConstPixels src, Box part, const Placement& at, Rgba tint);
void Fill(Pixels dst, Box clip, Box r, Rgba c);
}  // namespace reference

// The widest instructions the routines use: the best the processor has, capped by UseIsa.
enum class Isa { Scalar, Sse2, Avx2 };
Isa ActiveIsa();
// Caps the instructions used (for tests and benchmarks that compare the paths); returns the
// previous cap. Asking for more than the processor has gives what it has.
Isa UseIsa(Isa cap);

}  // namespace host::soft
