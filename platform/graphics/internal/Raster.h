#pragma once
// The pixel rules of lines and curves, apart from any device context, so that renderers which
// compose a picture in one pass put exactly the pixels the context's own LineTo, Ellipse and
// RoundRect would.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/graphics/Types.h"
#include "platform/graphics/internal/PixelOps.h"

namespace zun::platform::raster {

// Floor division for a positive divisor.
inline __int128 FloorDiv(__int128 a, __int128 b) {
  __int128 q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

// Coordinates beyond this magnitude are rejected by the curve primitives, as the platform's
// 28-bit device space does; it also bounds the trace to a sane number of steps.
inline constexpr int64_t kMaxCurveCoord = int64_t(1) << 27;

// The columns x0..x1 (inclusive) of one row; empty when x1 < x0.
struct Span {
  int64_t x0 = 0, x1 = -1;
  bool Empty() const { return x1 < x0; }
};

// The row spans of a rectangle (l, t)-(r, b) (ordered, non-empty, exclusive right and bottom)
// with corners of a cw x ch ellipse (cw or ch <= 0: square corners), for the rows from..to-1,
// which must lie within t..b-1. An ellipse is the case cw = r - l, ch = b - t.
std::vector<Span> RoundShapeSpans(int64_t l, int64_t t, int64_t r, int64_t b, int64_t cw,
                                  int64_t ch, int64_t from, int64_t to);

// The right-hand extents of the rows h/2..h-1 of the ellipse inscribed in a w x h box (w, h >= 1,
// both below 2^31): out[j] is the rightmost column of row h/2 + j counted from the box's left
// edge, or -1 where that row is empty; the row's span is w - 1 - out[j] .. out[j], and row
// h - 1 - y mirrors row y. out must hold h - h/2 entries.
void EllipseLowerExtents(int64_t w, int64_t h, int32_t* out);

// One box of a batch of traces: the h - h/2 extents of its ellipse, as EllipseLowerExtents gives
// them, go to out + at of the batch's array.
struct EllipseBox {
  int64_t w = 0, h = 0;
  size_t at = 0;
};

// EllipseLowerExtents for every box of a batch; the boxes' extents must not overlap. Several
// ellipses are traced at once, one per 64-bit vector lane (four to a 256-bit vector, with AVX2
// or with AVX-512's masks and scatters) as the level allows (SimdLevel.h), which for many boxes
// of any sizes is several times faster than one after the other.
void EllipseLowerExtents(const EllipseBox* boxes, size_t n, int32_t* out);

// The visible pixels of a one-pixel line, as a walk: `count` pixels from (x, y), each one step
// along the major axis from the last, and one step along the minor axis as well whenever the
// error term carries (err += inc; carry when err >= den, then err -= den); `carries` is how
// many times it does from the first pixel to the last.
struct LineWalk {
  int64_t x = 0, y = 0, count = 0, carries = 0;
  bool xMajor = true;
  int majorStep = 1, minorStep = 1;
  int64_t err = 0, inc = 0, den = 1;
};

// The line from (x1, y1) to (x2, y2), start pixel drawn and end pixel not, restricted to the
// pixels inside lim (device coordinates). count is 0 when nothing is visible.
LineWalk WalkLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const TRect& lim);

// How a walk steps from pixel to pixel: `major` each pixel and `minor` more whenever its error
// term carries (err += inc; carry when err >= den, then err -= den); four steps at once advance
// by `advance` and add `part` to the error, carrying once more when it overflows.
struct PixelSteps {
  ptrdiff_t major = 1, minor = 0, advance = 4;
  int64_t inc = 0, den = 1, part = 0;

  PixelSteps() = default;
  PixelSteps(ptrdiff_t major_, ptrdiff_t minor_, int64_t inc_, int64_t den_)
      : major(major_), minor(minor_), inc(inc_), den(den_) {
    // 4 inc = whole * den + part: four steps carry `whole` times, and once more when the
    // remainder overflows. inc <= den, so whole is at most 4.
    int64_t whole = 0;
    while (whole < 4 && (whole + 1) * den <= 4 * inc) ++whole;
    part = 4 * inc - whole * den;
    advance = 4 * major + ptrdiff_t(whole) * minor;
  }
};

#if defined(__SSE2__)
namespace detail {

// StepPixels' four chains as the lanes of a vector: `fours` times, the pixels at base + a[l]
// are written and each lane steps four pixels on. a and e hold the lanes' offsets and error
// terms, in and out.
__attribute__((always_inline)) inline void StepFours(uint32_t* base, int32_t* a_, int32_t* e_,
                                                     int64_t fours, const PixelSteps& s,
                                                     uint32_t v) {
  __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(a_));
  __m128i e = _mm_load_si128(reinterpret_cast<const __m128i*>(e_));
  const __m128i vpart = _mm_set1_epi32(int32_t(s.part)), vden = _mm_set1_epi32(int32_t(s.den));
  const __m128i vlast = _mm_set1_epi32(int32_t(s.den - 1));
  const __m128i vadvance = _mm_set1_epi32(int32_t(s.advance));
  const __m128i vminor = _mm_set1_epi32(int32_t(s.minor));
  alignas(16) int32_t o[4];
  for (int64_t n = 0; n < fours; ++n) {
    _mm_store_si128(reinterpret_cast<__m128i*>(o), a);
    // Read back from memory: one load a lane, cheaper than moving the lanes out one by one.
    asm("" : "+m"(o));
    base[o[0]] = v, base[o[1]] = v, base[o[2]] = v, base[o[3]] = v;
    e = _mm_add_epi32(e, vpart);
    const __m128i carry = _mm_cmpgt_epi32(e, vlast);
    e = _mm_sub_epi32(e, _mm_and_si128(carry, vden));
    a = _mm_add_epi32(a, _mm_add_epi32(vadvance, _mm_and_si128(carry, vminor)));
  }
  _mm_store_si128(reinterpret_cast<__m128i*>(a_), a);
  _mm_store_si128(reinterpret_cast<__m128i*>(e_), e);
}

inline void StepFoursSse2(uint32_t* base, int32_t* a, int32_t* e, int64_t fours,
                          const PixelSteps& s, uint32_t v) {
  StepFours(base, a, e, fours, s, v);
}
#if defined(ZUN_SIMD_X86)
// The same in three-operand instructions, which save the register copies.
__attribute__((target("avx"))) inline void StepFoursAvx(uint32_t* base, int32_t* a, int32_t* e,
                                                        int64_t fours, const PixelSteps& s,
                                                        uint32_t v) {
  StepFours(base, a, e, fours, s, v);
}
#endif

}  // namespace detail
#endif

// Writes v to m pixels of a walk; at and err are those of the first pixel, and become those of
// the pixel after the last. The pixels are taken four at a time, each of four chains stepping
// four pixels ahead, so that the carries of one do not wait for the others; the steps are
// branch-free, so any slope runs at the same speed.
inline void StepPixels(uint32_t* origin, ptrdiff_t& at, int64_t& err, int64_t m,
                       const PixelSteps& s, uint32_t v) {
  const ptrdiff_t major = s.major, minor = s.minor, advance = s.advance;
  const int64_t inc = s.inc, den = s.den, part = s.part;
  auto single = [&](ptrdiff_t& a, int64_t& e) {
    e += inc;
    const bool carry = e >= den;
    e -= carry ? den : 0;
    a += major + (carry ? minor : 0);
  };
  int64_t k = 0;
  if (m >= 8) {
    // Kept in named locals rather than arrays, so that they stay in registers.
    ptrdiff_t a0 = at, a1 = a0;
    int64_t e0 = err, e1 = e0;
    single(a1, e1);
    ptrdiff_t a2 = a1;
    int64_t e2 = e1;
    single(a2, e2);
    ptrdiff_t a3 = a2;
    int64_t e3 = e2;
    single(a3, e3);
    auto quad = [&](ptrdiff_t& a, int64_t& e) {
      origin[a] = v;
      e += part;
      const bool carry = e >= den;
      e -= carry ? den : 0;
      a += advance + (carry ? minor : 0);
    };
    for (; k + 4 <= m; k += 4) {
      quad(a0, e0);
      quad(a1, e1);
      quad(a2, e2);
      quad(a3, e3);
    }
    at = a0, err = e0;
  }
  for (; k < m; ++k) {
    origin[at] = v;
    single(at, err);
  }
}

#if defined(__SSE2__)
// StepPixels with its four chains in the lanes of a vector, as 32-bit offsets from the first
// pixel and 32-bit error terms, where those of every pixel fit (as they do for any bitmap's
// lines). Fewer instructions where the pixels are in cache, as a band of a composed picture is;
// where most stores miss, as a line across a large bitmap's memory, the plain chains do better.
inline void StepPixelsInLanes(uint32_t* origin, ptrdiff_t& at, int64_t& err, int64_t m,
                              const PixelSteps& s, uint32_t v) {
  const ptrdiff_t major = s.major, minor = s.minor;
  const int64_t inc = s.inc, den = s.den;
  const int64_t reach = (major < 0 ? -major : major) + (minor < 0 ? -minor : minor);
  const simd::Level level = simd::Active();
  if (level >= simd::Level::Sse2 && m >= 16 && den <= (int64_t(1) << 30) &&
      m < (int64_t(1) << 31) && reach < (int64_t(1) << 31) &&
      (m + 8) * reach < (int64_t(1) << 31)) {
    auto single = [&](ptrdiff_t& a, int64_t& e) {
      e += inc;
      const bool carry = e >= den;
      e -= carry ? den : 0;
      a += major + (carry ? minor : 0);
    };
    uint32_t* const base = origin + at;
    ptrdiff_t a1 = 0, a2, a3;
    int64_t e1 = err, e2, e3;
    single(a1, e1);
    a2 = a1, e2 = e1;
    single(a2, e2);
    a3 = a2, e3 = e2;
    single(a3, e3);
    alignas(16) int32_t a[4] = {0, int32_t(a1), int32_t(a2), int32_t(a3)};
    alignas(16) int32_t e[4] = {int32_t(err), int32_t(e1), int32_t(e2), int32_t(e3)};
    const int64_t fours = m / 4;
#if defined(ZUN_SIMD_X86)
    if (level >= simd::Level::Avx2)
      detail::StepFoursAvx(base, a, e, fours, s, v);
    else
#endif
      detail::StepFoursSse2(base, a, e, fours, s, v);
    at += a[0], err = e[0];
    m -= 4 * fours;
  }
  StepPixels(origin, at, err, m, s, v);  // the last few, or all where the lanes cannot hold them
}
#else
inline void StepPixelsInLanes(uint32_t* origin, ptrdiff_t& at, int64_t& err, int64_t m,
                              const PixelSteps& s, uint32_t v) {
  StepPixels(origin, at, err, m, s, v);
}
#endif

// The same for C <= m <= 2 C, C 4 or 8: C pixels from each end, overlapping in the middle, so
// that the runs of a line, q or q + 1 pixels long, all take the same stores and no branch
// depends on their length. (Lines with shorter runs are stepped pixel by pixel.)
template <int C>
inline void RunOfAboutC(uint32_t* d, int64_t m, uint32_t v) {
  static_assert(C == 4 || C == 8);
  uint32_t* e = d + (m - C);
#if defined(__SSE2__)
  if (simd::Has(simd::Level::Sse2)) {
    const __m128i vv = _mm_set1_epi32(int32_t(v));
    for (int k = 0; k < C; k += 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), vv);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(e + k), vv);
    }
    return;
  }
#endif
  for (int k = 0; k < C; ++k) d[k] = v, e[k] = v;
}

// A walk drawn a band of rows at a time, top band first: for composing many lines band by
// band, so that each band's pixels stay in cache while all the lines cross it. A walk whose
// rows descend is turned round first; the pixels are the same, a line's pixels being free to
// be written in either order.
class BandedWalk {
 public:
  BandedWalk(const LineWalk& w, ptrdiff_t stride);

  // The row of the next pixel, and whether all pixels are written.
  int64_t Row() const { return row_; }
  bool Done() const { return left_ <= 0; }
  // Writes v to the walk's pixels on the rows before `end`, into a surface of the walk's
  // stride that holds pixel (x, y) at at[y stride + x - first]: a band of rows and columns of
  // a larger picture, say.
  void DrawRowsBefore(uint32_t* at, ptrdiff_t first, int64_t end, uint32_t v);

 private:
  template <int C, bool Back>
  void Runs(uint32_t* at, ptrdiff_t first, int64_t end, uint32_t v);

  PixelSteps steps_;
  ptrdiff_t at_ = 0;
  int64_t row_ = 0, left_ = 0, err_ = 0;
  int64_t run_ = 0, q_ = 0, r_ = 0, firstRow_ = 0, lastRow_ = 0;
  int runClass_ = 0;
  bool xMajor_ = true;
  bool stepped_ = false;  // taken pixel by pixel, as a steep line is
};

// Writes v to the walk's pixels in a surface whose rows are `stride` pixels apart; origin is
// the address of pixel (0, 0). Lines steeper than one in four are stepped pixel by pixel,
// shallower ones written as runs along their rows.
inline void DrawWalk(uint32_t* origin, ptrdiff_t stride, const LineWalk& w, uint32_t v) {
  if (w.xMajor && 4 * w.inc <= w.den) {
    BandedWalk(w, stride).DrawRowsBefore(origin, 0, INT64_MAX, v);
    return;
  }
  const ptrdiff_t major = w.xMajor ? w.majorStep : w.majorStep * stride;
  const ptrdiff_t minor = w.xMajor ? w.minorStep * stride : w.minorStep;
  ptrdiff_t at = ptrdiff_t(w.y) * stride + ptrdiff_t(w.x);
  int64_t err = w.err;
  StepPixels(origin, at, err, w.count, PixelSteps(major, minor, w.inc, w.den), v);
}

// The same walk, handing each pixel to put (for mix modes other than copy).
template <class Put>
void ForEachWalkPixel(uint32_t* origin, ptrdiff_t stride, const LineWalk& w, Put&& put) {
  const ptrdiff_t major = w.xMajor ? w.majorStep : w.majorStep * stride;
  const ptrdiff_t minor = w.xMajor ? w.minorStep * stride : w.minorStep;
  ptrdiff_t at = ptrdiff_t(w.y) * stride + ptrdiff_t(w.x);
  int64_t err = w.err;
  for (int64_t k = 0; k < w.count; ++k) {
    put(origin[at]);
    err += w.inc;
    const bool carry = err >= w.den;
    err -= carry ? w.den : 0;
    at += major + (carry ? minor : 0);
  }
}

}  // namespace zun::platform::raster
