#pragma once
// The pixel rules of lines and curves, apart from any device context, so that renderers which
// compose a picture in one pass put exactly the pixels the context's own LineTo, Ellipse and
// RoundRect would.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/Types.h"

namespace zun::platform::raster {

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

// The visible pixels of a one-pixel line, as a walk: `count` pixels from (x, y), each one step
// along the major axis from the last, and one step along the minor axis as well whenever the
// error term carries (err += inc; carry when err >= den, then err -= den).
struct LineWalk {
  int64_t x = 0, y = 0, count = 0;
  bool xMajor = true;
  int majorStep = 1, minorStep = 1;
  int64_t err = 0, inc = 0, den = 1;
};

// The line from (x1, y1) to (x2, y2), start pixel drawn and end pixel not, restricted to the
// pixels inside lim (device coordinates). count is 0 when nothing is visible.
LineWalk WalkLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const TRect& lim);

// Writes v to the walk's pixels in a surface whose rows are `stride` pixels apart; origin is
// the address of pixel (0, 0). The pixels are taken four walks at a time, each stepping four
// pixels ahead, so that the carries of one do not wait for the others; the steps are
// branch-free, so any slope runs at the same speed.
// A shallow line as runs along its rows: when den = q inc + r, a run after the first is q
// pixels long, or q + 1 while the error is below r.
inline void DrawWalkRuns(uint32_t* origin, ptrdiff_t stride, const LineWalk& w, uint32_t v) {
  const int64_t inc = w.inc, den = w.den;
  ptrdiff_t row = ptrdiff_t(w.y) * stride;
  int64_t x = w.x, left = w.count;
  auto run = [&](int64_t m) {
    m = std::min(m, left);
    const int64_t lo = w.majorStep > 0 ? x : x - m + 1;
    uint32_t* d = origin + (row + ptrdiff_t(lo));
    if (m < 16)
      for (int64_t k = 0; k < m; ++k) d[k] = v;
    else
      std::fill(d, d + m, v);
    x += w.majorStep * m;
    left -= m;
    row += w.minorStep * stride;
  };
  if (inc == 0) return run(left);
  run((den - w.err + inc - 1) / inc);  // the first run ends where the error first carries
  const int64_t q = den / inc, r = den % inc;
  int64_t e = w.err + ((den - w.err + inc - 1) / inc) * inc - den;  // now below inc
  while (left > 0) {
    const bool longer = e < r;
    run(q + (longer ? 1 : 0));
    e += (longer ? inc : 0) - r;
  }
}

inline void DrawWalk(uint32_t* origin, ptrdiff_t stride, const LineWalk& w, uint32_t v) {
  // Runs of four pixels or more are written as runs.
  if (w.xMajor && 4 * w.inc <= w.den) return DrawWalkRuns(origin, stride, w, v);
  const ptrdiff_t major = w.xMajor ? w.majorStep : w.majorStep * stride;
  const ptrdiff_t minor = w.xMajor ? w.minorStep * stride : w.minorStep;
  const int64_t inc = w.inc, den = w.den;
  ptrdiff_t at[4];
  int64_t err[4];
  at[0] = ptrdiff_t(w.y) * stride + ptrdiff_t(w.x);
  err[0] = w.err;
  for (int s = 1; s < 4; ++s) {
    int64_t e = err[s - 1] + inc;
    const bool carry = e >= den;
    err[s] = carry ? e - den : e;
    at[s] = at[s - 1] + major + (carry ? minor : 0);
  }
  // Four single steps at once: 4 inc = whole * den + part, so they carry `whole` times, and
  // once more when the remainder overflows.
  const int64_t whole = 4 * inc / den, part = 4 * inc - whole * den;
  const ptrdiff_t advance = 4 * major + ptrdiff_t(whole) * minor;
  // Kept in named locals rather than the arrays, so that they stay in registers.
  ptrdiff_t a0 = at[0], a1 = at[1], a2 = at[2], a3 = at[3];
  int64_t e0 = err[0], e1 = err[1], e2 = err[2], e3 = err[3];
  auto step = [&](ptrdiff_t& a, int64_t& e) {
    origin[a] = v;
    e += part;
    const bool carry = e >= den;
    e -= carry ? den : 0;
    a += advance + (carry ? minor : 0);
  };
  int64_t k = 0;
  for (; k + 4 <= w.count; k += 4) {
    step(a0, e0);
    step(a1, e1);
    step(a2, e2);
    step(a3, e3);
  }
  at[0] = a0, at[1] = a1, at[2] = a2, at[3] = a3;
  for (int s = 0; k < w.count; ++k, ++s) origin[at[s]] = v;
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
