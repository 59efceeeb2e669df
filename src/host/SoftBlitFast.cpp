// The pixel routines with wider instructions: SSE2 (every x86-64) and AVX2 when the processor
// has it, picked at run time since the build targets no particular processor. Other machines
// (ARM phones, the browser's wasm) take the plain loops, still with the placed copy's row spans.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>

#include "host/SoftBlit.h"
#include "host/SoftBlitDetail.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__) && \
    (defined(__clang__) || defined(__GNUC__))
#define BRIXEL_SOFT_X86 1
#include <immintrin.h>
#else
#define BRIXEL_SOFT_X86 0
#endif

namespace host::soft {

using detail::PlacedMap;

namespace {

Isa Detected() {
#if BRIXEL_SOFT_X86
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? Isa::Avx2 : Isa::Sse2;
#else
    return Isa::Scalar;
#endif
}

std::atomic<Isa> cap{Isa::Avx2};

Isa Active() {
    static const Isa detected = Detected();
    return std::min(detected, cap.load(std::memory_order_relaxed));
}

// BRIXEL_PLAIN_PIXELS=1 in the environment makes the whole process draw with the plain routines,
// so one build can be timed and compared picture for picture both ways.
bool PlainOnly() {
    static const bool plain = [] {
        const char* v = std::getenv("BRIXEL_PLAIN_PIXELS");
        return v && *v && *v != '0';
    }();
    return plain;
}

#if BRIXEL_SOFT_X86

// ---- SSE2 ----------------------------------------------------------------------------------
// Pixels are spread to 16-bit lanes, two to a register (b g r a b g r a). With the source alpha
// lane set to 255, out = (s·a + d·(255 − a)) / 255 per lane gives the colours and the alpha
// (a + d·(255 − a) / 255) in one go, rounded exactly as the plain code rounds.

// x / 255 rounded, exact for x <= 255 * 255 (as Div255).
inline __m128i Div255x8(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Two tinted source pixels over two target pixels, in 16-bit lanes.
inline __m128i Over2(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i opaque = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i s1 = _mm_or_si128(_mm_and_si128(s, colours), opaque);
    const __m128i k = _mm_xor_si128(a, _mm_set1_epi16(255));
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s1, a), _mm_mullo_epi16(d, k)));
}

// Four source pixels, tinted by `tint16` (per lane, as Over2's lanes) unless plain, over four
// target pixels.
inline __m128i Blend4(__m128i s, __m128i d, bool plain, __m128i tint16) {
    const __m128i zero = _mm_setzero_si128();
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    if (!plain) slo = Div255x8(_mm_mullo_epi16(slo, tint16)), shi = Div255x8(_mm_mullo_epi16(shi, tint16));
    const __m128i lo = Over2(slo, _mm_unpacklo_epi8(d, zero)), hi = Over2(shi, _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(lo, hi);
}

inline __m128i Tint16(Rgba t) {
    return _mm_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
}

// One row of four-pixel steps; returns how many pixels it did (the rest are left to the caller).
inline int BlendRowSse2(uint32_t* d, const uint32_t* s, int w, bool plain, __m128i tint16) {
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u)), zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i pa = _mm_and_si128(p, alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(pa, zero)) == 0xffff) continue;  // all clear
        __m128i* q = reinterpret_cast<__m128i*>(d + x);
        if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(pa, alpha)) == 0xffff) {  // all opaque
            _mm_storeu_si128(q, p);
            continue;
        }
        _mm_storeu_si128(q, Blend4(p, _mm_loadu_si128(q), plain, tint16));
    }
    return x;
}

void BlendSse2(Pixels dst, ConstPixels src, int sx, int sy, int w, int h, int dx, int dy, Rgba tint) {
    const bool plain = tint == Rgba{};
    const __m128i tint16 = Tint16(tint);
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = src.Row(sy + y) + sx;
        uint32_t* d = dst.Row(dy + y) + dx;
        for (int x = BlendRowSse2(d, s, w, plain, tint16); x < w; ++x)
            d[x] = detail::BlendPixel(d[x], s[x], plain, tint);
    }
}

// A blended fill: the source lanes times alpha are the same for every pixel.
void FillSse2(Pixels dst, Box r, Rgba c) {
    const __m128i sa = _mm_set_epi16(short(255 * c.a), short(c.r * c.a), short(c.g * c.a), short(c.b * c.a),
                                     short(255 * c.a), short(c.r * c.a), short(c.g * c.a), short(c.b * c.a));
    const __m128i k = _mm_set1_epi16(short(255 - c.a)), zero = _mm_setzero_si128();
    for (int y = r.y0; y < r.y1; ++y) {
        uint32_t* d = dst.Row(y);
        int x = r.x0;
        for (; x + 4 <= r.x1; x += 4) {
            __m128i* q = reinterpret_cast<__m128i*>(d + x);
            const __m128i p = _mm_loadu_si128(q);
            const __m128i lo = Div255x8(_mm_add_epi16(sa, _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), k)));
            const __m128i hi = Div255x8(_mm_add_epi16(sa, _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), k)));
            _mm_storeu_si128(q, _mm_packus_epi16(lo, hi));
        }
        for (; x < r.x1; ++x) d[x] = detail::Over(d[x], c.a, c.r, c.g, c.b);
    }
}

// ---- AVX2 ----------------------------------------------------------------------------------
#define BRIXEL_AVX2 __attribute__((target("avx2")))

#if defined(__SANITIZE_ADDRESS__)
#define BRIXEL_SOFT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIXEL_SOFT_ASAN 1
#endif
#endif

// The address checker does not see inside a gather: under it, each lane's pixel is also read
// plainly, so a lane that would read outside the picture is caught.
BRIXEL_AVX2 inline void CheckGather([[maybe_unused]] const int* base, [[maybe_unused]] __m256i index,
                                    [[maybe_unused]] __m256i mask) {
#ifdef BRIXEL_SOFT_ASAN
    alignas(32) int at[8], on[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    _mm256_store_si256(reinterpret_cast<__m256i*>(on), mask);
    for (int l = 0; l < 8; ++l)
        if (on[l]) {
            const volatile int* p = base + at[l];
            (void)*p;
        }
#endif
}

BRIXEL_AVX2 inline __m256i Div255x16(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

BRIXEL_AVX2 inline __m256i Over4(__m256i s, __m256i d) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    const __m256i colours = _mm256_set1_epi64x(0x0000ffffffffffffLL);
    const __m256i opaque = _mm256_set1_epi64x(0x00ff000000000000LL);
    const __m256i s1 = _mm256_or_si256(_mm256_and_si256(s, colours), opaque);
    const __m256i k = _mm256_xor_si256(a, _mm256_set1_epi16(255));
    return Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s1, a), _mm256_mullo_epi16(d, k)));
}

BRIXEL_AVX2 void BlendAvx2(Pixels dst, ConstPixels src, int sx, int sy, int w, int h, int dx, int dy,
                           Rgba tint) {
    const bool plain = tint == Rgba{};
    const __m128i tint16 = Tint16(tint);
    const __m256i tint32 = _mm256_broadcastsi128_si256(tint16);
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u)), zero = _mm256_setzero_si256();
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = src.Row(sy + y) + sx;
        uint32_t* d = dst.Row(dy + y) + dx;
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
            const __m256i pa = _mm256_and_si256(p, alpha);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(pa, zero)) == -1) continue;  // all clear
            __m256i* q = reinterpret_cast<__m256i*>(d + x);
            if (plain && _mm256_movemask_epi8(_mm256_cmpeq_epi32(pa, alpha)) == -1) {  // all opaque
                _mm256_storeu_si256(q, p);
                continue;
            }
            __m256i slo = _mm256_unpacklo_epi8(p, zero), shi = _mm256_unpackhi_epi8(p, zero);
            if (!plain)
                slo = Div255x16(_mm256_mullo_epi16(slo, tint32)),
                shi = Div255x16(_mm256_mullo_epi16(shi, tint32));
            const __m256i t = _mm256_loadu_si256(q);
            const __m256i lo = Over4(slo, _mm256_unpacklo_epi8(t, zero));
            const __m256i hi = Over4(shi, _mm256_unpackhi_epi8(t, zero));
            _mm256_storeu_si256(q, _mm256_packus_epi16(lo, hi));  // unpack and pack both stay in lanes
        }
        x += BlendRowSse2(d + x, s + x, w - x, plain, tint16);
        for (; x < w; ++x) d[x] = detail::BlendPixel(d[x], s[x], plain, tint);
    }
}

BRIXEL_AVX2 void FillAvx2(Pixels dst, Box r, Rgba c) {
    const __m256i sa =
        _mm256_set_epi16(short(255 * c.a), short(c.r * c.a), short(c.g * c.a), short(c.b * c.a),
                         short(255 * c.a), short(c.r * c.a), short(c.g * c.a), short(c.b * c.a),
                         short(255 * c.a), short(c.r * c.a), short(c.g * c.a), short(c.b * c.a),
                         short(255 * c.a), short(c.r * c.a), short(c.g * c.a), short(c.b * c.a));
    const __m256i k = _mm256_set1_epi16(short(255 - c.a)), zero = _mm256_setzero_si256();
    for (int y = r.y0; y < r.y1; ++y) {
        uint32_t* d = dst.Row(y);
        int x = r.x0;
        for (; x + 8 <= r.x1; x += 8) {
            __m256i* q = reinterpret_cast<__m256i*>(d + x);
            const __m256i p = _mm256_loadu_si256(q);
            const __m256i lo =
                Div255x16(_mm256_add_epi16(sa, _mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), k)));
            const __m256i hi =
                Div255x16(_mm256_add_epi16(sa, _mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), k)));
            _mm256_storeu_si256(q, _mm256_packus_epi16(lo, hi));
        }
        for (; x < r.x1; ++x) d[x] = detail::Over(d[x], c.a, c.r, c.g, c.b);
    }
}

#endif  // BRIXEL_SOFT_X86

// ---- Placed copies -------------------------------------------------------------------------

// One source coordinate along a target row: f·(x + 0.5) + c.
struct Line {
    double f, inv;
    bool flat;
    explicit Line(float step) : f(step), inv(std::abs(f) < 1e-9 ? 0.0 : 1.0 / f), flat(std::abs(f) < 1e-9) {}
};
struct Span {
    int a, b;
};
// The whole pixels x at which lo < f·(x + 0.5) + c < hi, within [xmin, xmax).
Span Solve(const Line& l, double c, double lo, double hi, int xmin, int xmax) {
    if (l.flat) return (c > lo && c < hi) ? Span{xmin, xmax} : Span{xmin, xmin};
    double t0 = (lo - c) * l.inv, t1 = (hi - c) * l.inv;
    if (l.f < 0) std::swap(t0, t1);
    if (std::isnan(t0) || std::isnan(t1)) return {xmin, xmin};
    const double a = std::clamp(std::floor(t0 - 0.5) + 1.0, double(xmin), double(xmax));
    const double b = std::clamp(std::ceil(t1 - 0.5), double(xmin), double(xmax));
    return {int(a), std::max(int(a), int(b))};
}
Span Meet(Span p, Span q) {
    const int a = std::max(p.a, q.a);
    return {a, std::max(a, std::min(p.b, q.b))};
}

// Draws the pixels [xa, xb) of a row whose four neighbours are all inside the part.
using PlacedRun = void (*)(const PlacedMap& m, uint32_t* row, int xa, int xb, float uyY, float vyY);

void PlacedRunScalar(const PlacedMap& m, uint32_t* row, int xa, int xb, float uyY, float vyY) {
    for (int x = xa; x < xb; ++x) detail::PlacedPixel<false>(m, row, x, uyY, vyY);
}
// The same for pixels near the part's edge, tested one by one.
void PlacedEdgeScalar(const PlacedMap& m, uint32_t* row, int xa, int xb, float uyY, float vyY) {
    for (int x = xa; x < xb; ++x) detail::PlacedPixel<true>(m, row, x, uyY, vyY);
}

#if BRIXEL_SOFT_X86

template <int Shift>
inline __m128i Mix4(__m128 v, __m128i d, __m128 k) {
    const __m128 c255 = _mm_set1_ps(255.0f);
    const __m128i dc = _mm_and_si128(_mm_srli_epi32(d, Shift), _mm_set1_epi32(0xff));
    const __m128 o = _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(_mm_cvtepi32_ps(dc), k)), _mm_set1_ps(0.5f));
    return _mm_slli_epi32(_mm_cvttps_epi32(_mm_min_ps(c255, _mm_max_ps(_mm_setzero_ps(), o))), Shift);
}

// Four pixels at a time, as PlacedRunAvx2 below, with the neighbours fetched one by one.
void PlacedRunSse2(const PlacedMap& m, uint32_t* row, int xa, int xb, float uyY, float vyY) {
    const __m128 ux = _mm_set1_ps(m.ux), vx = _mm_set1_ps(m.vx);
    const __m128 cu = _mm_set1_ps(uyY), cv = _mm_set1_ps(vyY);
    const __m128 u0 = _mm_set1_ps(m.u0), v0 = _mm_set1_ps(m.v0);
    const __m128 half = _mm_set1_ps(0.5f), one = _mm_set1_ps(1.0f), inv255 = _mm_set1_ps(1.0f / 255);
    const __m128 zerof = _mm_setzero_ps();
    const __m128 umax = _mm_set1_ps(float(m.iw - 2)), vmax = _mm_set1_ps(float(m.ih - 2));
    const __m128 ta = _mm_set1_ps(m.ta), tr = _mm_set1_ps(m.tr / 255), tg = _mm_set1_ps(m.tg / 255),
                 tb = _mm_set1_ps(m.tb / 255);
    const __m128i byte = _mm_set1_epi32(0xff), steps = _mm_setr_epi32(0, 1, 2, 3);
    int x = xa;
    for (; x + 4 <= xb; x += 4) {
        const __m128 X = _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x), steps)), half);
        const __m128 su = _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(ux, X), cu), u0), half);
        const __m128 sv = _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(vx, X), cv), v0), half);
        // Kept inside the part whatever the rounding.
        const __m128i i = _mm_cvttps_epi32(_mm_min_ps(umax, _mm_max_ps(zerof, su)));
        const __m128i j = _mm_cvttps_epi32(_mm_min_ps(vmax, _mm_max_ps(zerof, sv)));
        const __m128 fx = _mm_sub_ps(su, _mm_cvtepi32_ps(i)), fy = _mm_sub_ps(sv, _mm_cvtepi32_ps(j));
        const __m128 gx = _mm_sub_ps(one, fx), gy = _mm_sub_ps(one, fy);
        const __m128 wt[4] = {_mm_mul_ps(gx, gy), _mm_mul_ps(fx, gy), _mm_mul_ps(gx, fy), _mm_mul_ps(fx, fy)};
        alignas(16) int ii[4], jj[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(ii), i);
        _mm_store_si128(reinterpret_cast<__m128i*>(jj), j);
        alignas(16) uint32_t tx[4][4];
        for (int l = 0; l < 4; ++l) {
            const uint32_t* p = m.base + ptrdiff_t(jj[l]) * m.stride + ii[l];
            tx[0][l] = p[0], tx[1][l] = p[1], tx[2][l] = p[m.stride], tx[3][l] = p[m.stride + 1];
        }
        __m128i t[4];
        for (int k = 0; k < 4; ++k) t[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(tx[k]));
        const __m128i any = _mm_or_si128(_mm_or_si128(t[0], t[1]), _mm_or_si128(t[2], t[3]));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(any, 24), _mm_setzero_si128())) == 0xffff)
            continue;
        __m128 a = zerof, r = zerof, g = zerof, b = zerof;
        for (int k = 0; k < 4; ++k) {
            const __m128 ka = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(t[k], 24)), wt[k]);
            a = _mm_add_ps(a, ka);
            r = _mm_add_ps(r, _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(t[k], 16), byte)), ka));
            g = _mm_add_ps(g, _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(t[k], 8), byte)), ka));
            b = _mm_add_ps(b, _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(t[k], byte)), ka));
        }
        const __m128 A = _mm_mul_ps(a, ta);
        const __m128i drawn = _mm_castps_si128(_mm_cmpge_ps(A, half));
        if (_mm_movemask_epi8(drawn) == 0) continue;
        r = _mm_mul_ps(r, tr);
        g = _mm_mul_ps(g, tg);
        b = _mm_mul_ps(b, tb);
        __m128i* q = reinterpret_cast<__m128i*>(row + x);
        const __m128i d = _mm_loadu_si128(q);
        const __m128 k = _mm_sub_ps(one, _mm_mul_ps(A, inv255));
        const __m128i out = _mm_or_si128(_mm_or_si128(Mix4<24>(A, d, k), Mix4<16>(r, d, k)),
                                         _mm_or_si128(Mix4<8>(g, d, k), Mix4<0>(b, d, k)));
        _mm_storeu_si128(q, _mm_or_si128(_mm_and_si128(drawn, out), _mm_andnot_si128(drawn, d)));
    }
    PlacedRunScalar(m, row, x, xb, uyY, vyY);
}

// One channel of the target, the source channel `v` over it: v + d·k, rounded, in place.
template <int Shift>
BRIXEL_AVX2 inline __m256i Mix(__m256 v, __m256i d, __m256 k) {
    const __m256 c255 = _mm256_set1_ps(255.0f);
    const __m256i dc = _mm256_and_si256(_mm256_srli_epi32(d, Shift), _mm256_set1_epi32(0xff));
    const __m256 o =
        _mm256_add_ps(_mm256_add_ps(v, _mm256_mul_ps(_mm256_cvtepi32_ps(dc), k)), _mm256_set1_ps(0.5f));
    return _mm256_slli_epi32(_mm256_cvttps_epi32(_mm256_min_ps(c255, _mm256_max_ps(_mm256_setzero_ps(), o))),
                             Shift);
}

// Eight pixels at a time in single floats, in the plain code's order of operations, so the sums
// round as they do there (the divisions by 255 become products, which may move a rounding). Neighbours come
// by gather; the row's last few pixels by masked loads. Checked, a lane draws only where the plain code's
// test lets it, and neighbours outside the part are not read but count as clear; unchecked, all four are
// taken to be inside (and are kept inside regardless, so every lane may gather).
template <bool Checked>
BRIXEL_AVX2 void PlacedRunAvx2(const PlacedMap& m, uint32_t* row, int xa, int xb, float uyY, float vyY) {
    const __m256 ux = _mm256_set1_ps(m.ux), vx = _mm256_set1_ps(m.vx);
    const __m256 cu = _mm256_set1_ps(uyY), cv = _mm256_set1_ps(vyY);
    const __m256 u0 = _mm256_set1_ps(m.u0), v0 = _mm256_set1_ps(m.v0);
    const __m256 half = _mm256_set1_ps(0.5f), one = _mm256_set1_ps(1.0f), inv255 = _mm256_set1_ps(1.0f / 255);
    const __m256 zerof = _mm256_setzero_ps();
    const __m256 ta = _mm256_set1_ps(m.ta), tr = _mm256_set1_ps(m.tr / 255), tg = _mm256_set1_ps(m.tg / 255),
                 tb = _mm256_set1_ps(m.tb / 255);
    const __m256i zero = _mm256_setzero_si256(), byte = _mm256_set1_epi32(0xff);
    const __m256i stride = _mm256_set1_epi32(int(m.stride)), right = _mm256_set1_epi32(1);
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int* base = reinterpret_cast<const int*>(m.base);
    for (int x = xa; x < xb; x += 8) {
        const int n = std::min(8, xb - x);
        __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), steps);
        const __m256 X =
            _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), steps)), half);
        const __m256 su = _mm256_sub_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ux, X), cu), u0), half);
        const __m256 sv = _mm256_sub_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(vx, X), cv), v0), half);
        __m256i i, j;
        __m256 fx, fy;
        __m256i t[4];
        if constexpr (Checked) {
            const __m256 near =
                _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(su, _mm256_set1_ps(-1.0f), _CMP_GT_OQ),
                                            _mm256_cmp_ps(sv, _mm256_set1_ps(-1.0f), _CMP_GT_OQ)),
                              _mm256_and_ps(_mm256_cmp_ps(su, _mm256_set1_ps(m.pw), _CMP_LT_OQ),
                                            _mm256_cmp_ps(sv, _mm256_set1_ps(m.ph), _CMP_LT_OQ)));
            lanes = _mm256_and_si256(lanes, _mm256_castps_si256(near));
            if (_mm256_testz_si256(lanes, lanes)) continue;
            const __m256 fi = _mm256_floor_ps(su), fj = _mm256_floor_ps(sv);
            // Far lanes are masked off; keep their numbers small all the same.
            i = _mm256_and_si256(lanes, _mm256_cvttps_epi32(fi)),
            j = _mm256_and_si256(lanes, _mm256_cvttps_epi32(fj));
            fx = _mm256_sub_ps(su, fi), fy = _mm256_sub_ps(sv, fj);
            // Which neighbours are inside: columns i and i + 1, rows j and j + 1.
            const __m256i minus = _mm256_set1_epi32(-1);
            const __m256i c0 = _mm256_and_si256(_mm256_cmpgt_epi32(i, minus),
                                                _mm256_cmpgt_epi32(_mm256_set1_epi32(m.iw), i));
            const __m256i c1 = _mm256_cmpgt_epi32(_mm256_set1_epi32(m.iw - 1), i);  // i >= -1 already
            const __m256i r0 = _mm256_and_si256(_mm256_cmpgt_epi32(j, minus),
                                                _mm256_cmpgt_epi32(_mm256_set1_epi32(m.ih), j));
            const __m256i r1 = _mm256_cmpgt_epi32(_mm256_set1_epi32(m.ih - 1), j);
            const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(j, stride), i);
            const __m256i below = _mm256_add_epi32(at, stride);
            const __m256i k0 = _mm256_and_si256(lanes, r0), k1 = _mm256_and_si256(lanes, r1);
            CheckGather(base, at, _mm256_and_si256(c0, k0));
            CheckGather(base, _mm256_add_epi32(at, right), _mm256_and_si256(c1, k0));
            CheckGather(base, below, _mm256_and_si256(c0, k1));
            CheckGather(base, _mm256_add_epi32(below, right), _mm256_and_si256(c1, k1));
            t[0] = _mm256_mask_i32gather_epi32(zero, base, at, _mm256_and_si256(c0, k0), 4);
            t[1] = _mm256_mask_i32gather_epi32(zero, base, _mm256_add_epi32(at, right),
                                               _mm256_and_si256(c1, k0), 4);
            t[2] = _mm256_mask_i32gather_epi32(zero, base, below, _mm256_and_si256(c0, k1), 4);
            t[3] = _mm256_mask_i32gather_epi32(zero, base, _mm256_add_epi32(below, right),
                                               _mm256_and_si256(c1, k1), 4);
        } else {
            i = _mm256_max_epi32(zero,
                                 _mm256_min_epi32(_mm256_set1_epi32(m.iw - 2), _mm256_cvttps_epi32(su)));
            j = _mm256_max_epi32(zero,
                                 _mm256_min_epi32(_mm256_set1_epi32(m.ih - 2), _mm256_cvttps_epi32(sv)));
            fx = _mm256_sub_ps(su, _mm256_cvtepi32_ps(i)), fy = _mm256_sub_ps(sv, _mm256_cvtepi32_ps(j));
            const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(j, stride), i);
            const __m256i below = _mm256_add_epi32(at, stride);
            for (const __m256i k : {at, _mm256_add_epi32(at, right), below, _mm256_add_epi32(below, right)})
                CheckGather(base, k, _mm256_set1_epi32(-1));
            // Both neighbours of a row in one 64-bit gather: (left, right) pairs for lanes 0-3
            // and 4-7, then the lefts and the rights put together.
            const auto pairs = [](const int* from, __m256i index) BRIXEL_AVX2 {
                const long long* p = reinterpret_cast<const long long*>(from);
                const __m256i lo = _mm256_i32gather_epi64(p, _mm256_castsi256_si128(index), 4);
                const __m256i hi = _mm256_i32gather_epi64(p, _mm256_extracti128_si256(index, 1), 4);
                const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
                const __m256i a = _mm256_permutevar8x32_epi32(lo, order),
                              b = _mm256_permutevar8x32_epi32(hi, order);
                return std::pair{_mm256_permute2x128_si256(a, b, 0x20),
                                 _mm256_permute2x128_si256(a, b, 0x31)};
            };
            std::tie(t[0], t[1]) = pairs(base, at);
            std::tie(t[2], t[3]) = pairs(base, below);
        }
        const __m256 gx = _mm256_sub_ps(one, fx), gy = _mm256_sub_ps(one, fy);
        const __m256 wt[4] = {_mm256_mul_ps(gx, gy), _mm256_mul_ps(fx, gy), _mm256_mul_ps(gx, fy),
                              _mm256_mul_ps(fx, fy)};
        // Eight pixels over clear source (most of a soft sprite's corners) change nothing.
        const __m256i any = _mm256_or_si256(_mm256_or_si256(t[0], t[1]), _mm256_or_si256(t[2], t[3]));
        if (_mm256_testz_si256(any, _mm256_set1_epi32(int(0xff000000u)))) continue;
        __m256 a = zerof, r = zerof, g = zerof, b = zerof;
        for (int k = 0; k < 4; ++k) {
            const __m256 ka = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(t[k], 24)), wt[k]);
            a = _mm256_add_ps(a, ka);
            const __m256 cr = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(t[k], 16), byte));
            const __m256 cg = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(t[k], 8), byte));
            const __m256 cb = _mm256_cvtepi32_ps(_mm256_and_si256(t[k], byte));
            r = _mm256_add_ps(r, _mm256_mul_ps(cr, ka));
            g = _mm256_add_ps(g, _mm256_mul_ps(cg, ka));
            b = _mm256_add_ps(b, _mm256_mul_ps(cb, ka));
        }
        const __m256 A = _mm256_mul_ps(a, ta);
        const __m256i drawn =
            _mm256_and_si256(lanes, _mm256_castps_si256(_mm256_cmp_ps(A, half, _CMP_GE_OQ)));
        if (_mm256_testz_si256(drawn, drawn)) continue;
        r = _mm256_mul_ps(r, tr);
        g = _mm256_mul_ps(g, tg);
        b = _mm256_mul_ps(b, tb);
        // A masked store is slow on some processors: a whole step inside the target writes back
        // what it read where it draws nothing.
        const bool whole = x + 8 <= m.width;
        int* q = reinterpret_cast<int*>(row + x);
        const __m256i d =
            whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)) : _mm256_maskload_epi32(q, lanes);
        const __m256 k = _mm256_sub_ps(one, _mm256_mul_ps(A, inv255));
        const __m256i out = _mm256_or_si256(_mm256_or_si256(Mix<24>(A, d, k), Mix<16>(r, d, k)),
                                            _mm256_or_si256(Mix<8>(g, d, k), Mix<0>(b, d, k)));
        if (whole)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), _mm256_blendv_epi8(d, out, drawn));
        else
            _mm256_maskstore_epi32(q, drawn, out);
    }
}

#endif  // BRIXEL_SOFT_X86

}  // namespace

Isa ActiveIsa() {
    return Active();
}

Isa UseIsa(Isa c) {
    return cap.exchange(c);
}

void Blend(Pixels dst, Box clip, ConstPixels src, int sx, int sy, int w, int h, int dx, int dy, Rgba tint) {
    if (PlainOnly()) return reference::Blend(dst, clip, src, sx, sy, w, h, dx, dy, tint);
    if (tint.a == 0 || !detail::CutCopy(dst, clip, src, sx, sy, w, h, dx, dy)) return;
#if BRIXEL_SOFT_X86
    switch (Active()) {
        case Isa::Avx2:
            return BlendAvx2(dst, src, sx, sy, w, h, dx, dy, tint);
        case Isa::Sse2:
            return BlendSse2(dst, src, sx, sy, w, h, dx, dy, tint);
        case Isa::Scalar:
            break;
    }
#endif
    const bool plain = tint == Rgba{};
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = src.Row(sy + y) + sx;
        uint32_t* d = dst.Row(dy + y) + dx;
        for (int x = 0; x < w; ++x) d[x] = detail::BlendPixel(d[x], s[x], plain, tint);
    }
}

void Copy(Pixels dst, Box clip, ConstPixels src, int sx, int sy, int w, int h, int dx, int dy) {
    if (PlainOnly()) return reference::Copy(dst, clip, src, sx, sy, w, h, dx, dy);
    if (!detail::CutCopy(dst, clip, src, sx, sy, w, h, dx, dy)) return;
    const size_t bytes = size_t(w) * sizeof(uint32_t);
    for (int y = 0; y < h; ++y) std::memmove(dst.Row(dy + y) + dx, src.Row(sy + y) + sx, bytes);
}

void Fill(Pixels dst, Box clip, Box r, Rgba c) {
    if (PlainOnly()) return reference::Fill(dst, clip, r, c);
    const Box a = detail::Within(dst, clip);
    r = {std::max(r.x0, a.x0), std::max(r.y0, a.y0), std::min(r.x1, a.x1), std::min(r.y1, a.y1)};
    if (r.Empty() || c.a == 0) return;
    if (c.a == 255) {
        const uint32_t p = 0xff000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        for (int y = r.y0; y < r.y1; ++y) std::fill(dst.Row(y) + r.x0, dst.Row(y) + r.x1, p);
        return;
    }
#if BRIXEL_SOFT_X86
    switch (Active()) {
        case Isa::Avx2:
            return FillAvx2(dst, r, c);
        case Isa::Sse2:
            return FillSse2(dst, r, c);
        case Isa::Scalar:
            break;
    }
#endif
    for (int y = r.y0; y < r.y1; ++y) {
        uint32_t* d = dst.Row(y);
        for (int x = r.x0; x < r.x1; ++x) d[x] = detail::Over(d[x], c.a, c.r, c.g, c.b);
    }
}

void BlendPlaced(Pixels dst, Box clip, ConstPixels src, Box part, const Placement& at, Rgba tint) {
    if (PlainOnly()) return reference::BlendPlaced(dst, clip, src, part, at, tint);
    PlacedMap m;
    if (!detail::MapPlacement(dst, clip, src, part, at, tint, m)) return;
    PlacedRun run = PlacedRunScalar, edge = PlacedEdgeScalar;
    bool wideEdge = false;
#if BRIXEL_SOFT_X86
    if (Active() == Isa::Avx2) run = PlacedRunAvx2<false>, edge = PlacedRunAvx2<true>, wideEdge = true;
    if (Active() == Isa::Sse2) run = PlacedRunSse2;
#endif
    // A row's pixels near the part (source coordinates within (−1, pw) × (−1, ph)) are found by
    // solving the two linear maps, a pixel wider each side; they are tested one by one as the
    // plain code tests them. Between, where all four neighbours are inside with room to spare for
    // rounding, no test is needed.
    constexpr double room = 1.0 / 16;
    const bool inner = m.iw >= 2 && m.ih >= 2;
    const Line lu(m.ux), lv(m.vx);
    for (int y = m.y0; y < m.y1; ++y) {
        const float Y = float(y) + 0.5f;
        const float uyY = m.uy * Y, vyY = m.vy * Y;
        const double cu = double(uyY) + m.u0 - 0.5, cv = double(vyY) + m.v0 - 0.5;
        Span near = Meet(Solve(lu, cu, -1.0, m.pw, m.x0, m.x1), Solve(lv, cv, -1.0, m.ph, m.x0, m.x1));
        if (near.a >= near.b) continue;
        near = {std::max(m.x0, near.a - 1), std::min(m.x1, near.b + 1)};
        uint32_t* row = dst.Row(y);
        Span in{near.a, near.a};
        if (inner)
            in = Meet(Meet(Solve(lu, cu, room, m.pw - 1 - room, near.a, near.b),
                           Solve(lv, cv, room, m.ph - 1 - room, near.a, near.b)),
                      near);
        // A short row (a spark's) goes in one tested run when the tested runs are wide as well:
        // fewer part-filled steps.
        if (in.a >= in.b || (wideEdge && in.b - in.a < 32)) {
            edge(m, row, near.a, near.b, uyY, vyY);
            continue;
        }
        if (near.a < in.a) edge(m, row, near.a, in.a, uyY, vyY);
        run(m, row, in.a, in.b, uyY, vyY);
        if (in.b < near.b) edge(m, row, in.b, near.b, uyY, vyY);
    }
}

}  // namespace host::soft
