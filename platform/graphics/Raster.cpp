#include "platform/graphics/internal/Raster.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace zun::platform::raster {

namespace {

using i128 = __int128;

// The boundary of an ellipse inscribed in a w x h box (w, h >= 1), traced from the widest row
// of its lower half (row h/2) towards the bottom with an integer error term (second-order
// differences of the implicit ellipse equation, scaled by 8 so that everything stays integral),
// one pixel step at a time, as the platform's own ellipses are drawn. visit(y, x) is called with
// the first, widest, point of every row the trace reaches, rows ascending, until it returns
// false. The upper half mirrors the lower one, the left side the right one; a row the trace never
// reaches is empty, so narrow tall ellipses leave their top and bottom rows blank.
// Int must hold terms of the order of 16 w^2 h^2.
template <class Int, class Visit>
void TraceLowerHalf(int64_t w, int64_t h, Visit&& visit) {
  const Int a = w - 1, b = h - 1, odd = b % 2;
  const Int asq = 8 * a * a, bsq = 8 * b * b;
  Int dx = 4 * b * b * (1 - a), dy = 4 * a * a * (1 + odd), err = dx + dy + a * a * odd;
  int64_t x = int64_t(a), y = h / 2, lastY = -1;
  while (x >= w / 2) {
    if (y != lastY) {
      lastY = y;
      if (!visit(y, x)) return;
    }
    const Int e2 = 2 * err;
    if (e2 >= dx) {
      --x;
      dx += bsq;
      err += dx;
    }
    if (e2 <= dy) {
      ++y;
      dy += asq;
      err += dy;
    }
  }
}

// Boxes of usual sizes trace in 64-bit arithmetic: the error term stays below 16 a^2 b^2, under
// 2^57 here.
constexpr int64_t kNarrow = int64_t(1) << 13;

// The right-hand extents of the rows that `rows` lists (ascending, all in the lower half), -1
// for a row the trace never reaches.
std::vector<int64_t> EllipseExtents(int64_t w, int64_t h, const std::vector<int64_t>& rows) {
  if (rows.empty()) return {};
  if (w <= 2) return std::vector<int64_t>(rows.size(), w - 1);  // one or two columns: the box
  std::vector<int64_t> out(rows.size(), -1);
  size_t i = 0;
  auto visit = [&](int64_t y, int64_t x) {
    while (i < rows.size() && rows[i] < y) ++i;
    if (i < rows.size() && rows[i] == y) out[i++] = x;
    return i < rows.size();
  };
  if (w < kNarrow && h < kNarrow)
    TraceLowerHalf<int64_t>(w, h, visit);
  else
    TraceLowerHalf<i128>(w, h, visit);
  return out;
}

}  // namespace

std::vector<Span> RoundShapeSpans(int64_t L, int64_t T, int64_t R, int64_t B, int64_t cw,
                                  int64_t ch, int64_t from, int64_t to) {
  cw = std::min(cw, R - L);
  ch = std::min(ch, B - T);
  const size_t n = size_t(std::max<int64_t>(to - from, 0));
  if (!(cw > 0 && ch > 0)) return std::vector<Span>(n, Span{L, R - 1});
  // The row of the corner ellipse's lower half that output row Y takes its width from: the
  // corners' own rows at the top and bottom, the widest row for the straight sides between.
  auto cornerRow = [&](int64_t Y) {
    const int64_t half = (ch + 1) / 2, fromTop = Y - T, fromBottom = B - 1 - Y;
    const int64_t y = fromTop < half ? fromTop : fromBottom < half ? ch - 1 - fromBottom : ch / 2;
    return y >= ch / 2 ? y : ch - 1 - y;
  };
  std::vector<Span> spans(n);
  if (n == 0) return spans;
  std::vector<int64_t> rows(n);
  for (size_t i = 0; i < n; ++i) rows[i] = cornerRow(from + int64_t(i));
  const auto [jmin, jmax] = std::minmax_element(rows.begin(), rows.end());
  const int64_t lo = *jmin, count = *jmax - *jmin + 1;
  // The rows asked for, ascending: the whole range when it is not much longer than the list
  // (the usual case, a shape seen whole), else just the distinct rows.
  std::vector<int64_t> wanted;
  const bool dense = count <= int64_t(2 * n + 16);
  if (dense) {
    wanted.resize(size_t(count));
    for (int64_t j = 0; j < count; ++j) wanted[size_t(j)] = lo + j;
  } else {
    wanted = rows;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  }
  const std::vector<int64_t> ext = EllipseExtents(cw, ch, wanted);
  for (size_t i = 0; i < n; ++i) {
    const size_t at =
        dense ? size_t(rows[i] - lo)
              : size_t(std::lower_bound(wanted.begin(), wanted.end(), rows[i]) - wanted.begin());
    const int64_t x = ext[at];
    if (x >= 0) spans[i] = Span{L + (cw - 1 - x), R - cw + x};
  }
  return spans;
}

void EllipseLowerExtents(int64_t w, int64_t h, int32_t* out) {
  const int64_t half = h / 2, n = h - half;
  if (w <= 2) {
    std::fill(out, out + n, int32_t(w - 1));
    return;
  }
  std::fill(out, out + n, -1);
  auto visit = [&](int64_t y, int64_t x) {
    out[y - half] = int32_t(x);
    return y + 1 < h;
  };
  if (w < kNarrow && h < kNarrow)
    TraceLowerHalf<int64_t>(w, h, visit);
  else
    TraceLowerHalf<i128>(w, h, visit);
}

LineWalk WalkLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const TRect& lim) {
  LineWalk w;
  const int64_t ddx = x2 - x1, ddy = y2 - y1;
  const int64_t adx = ddx < 0 ? -ddx : ddx, ady = ddy < 0 ? -ddy : ddy;
  const int64_t n = std::max(adx, ady);
  if (n == 0 || lim.IsEmpty()) return w;  // a zero-length line draws nothing
  w.xMajor = adx >= ady;
  // Step along the major axis, one pixel per step, start included and end excluded; only the
  // steps whose major coordinate lies inside the limits are visited.
  const int64_t m1 = w.xMajor ? x1 : y1;
  const int64_t step = (w.xMajor ? ddx : ddy) > 0 ? 1 : -1;
  const int64_t minor1 = w.xMajor ? y1 : x1, dMinor = w.xMajor ? ddy : ddx;
  const int64_t lo = w.xMajor ? lim.Left : lim.Top, hi = w.xMajor ? lim.Right : lim.Bottom;
  int64_t k0, k1;
  if (step > 0) {
    k0 = std::max<int64_t>(0, lo - m1);
    k1 = std::min<int64_t>(n, hi - m1);
  } else {
    k0 = std::max<int64_t>(0, m1 - hi + 1);
    k1 = std::min<int64_t>(n, m1 - lo + 1);
  }
  if (k0 >= k1) return w;
  // The minor offset of step k is the nearest integer to dMinor k / n, a half going to the
  // smaller neighbour (where a line passes exactly between two pixels, GDI lights the upper or
  // left one): floor((2 dMinor k + n - 1) / 2n). It is monotonic in k, so the steps whose minor
  // coordinate lies inside the limits form one range too, found by bisection.
  const i128 den = 2 * i128(n);
  // Lines of the usual lengths need no 128-bit division.
  const bool small = n < (int64_t(1) << 30);
  auto minorAt = [&](int64_t k) {
    // The two ends, which every walk asks for, need no division: at k = 0 the quotient is 0; at
    // k = n - 1 it is dMinor + floor(x / 2n), x = n - 1 - 2 dMinor, and -n - 1 <= x <= 3n - 1.
    if (k == 0) return minor1;
    if (k == n - 1 && small) {
      const int64_t x = n - 1 - 2 * dMinor;
      return minor1 + dMinor + (x < 0 ? -1 : x >= 2 * n ? 1 : 0);
    }
    if (small) {
      const int64_t num = 2 * dMinor * k + n - 1, d = 2 * n;
      const int64_t up = num >= 0 ? num : -num + d - 1;  // floor for either sign
      const int64_t quot = up < (int64_t(1) << 32) ? int64_t(uint32_t(up) / uint32_t(d)) : up / d;
      return minor1 + (num >= 0 ? quot : -quot);
    }
    return minor1 + int64_t(FloorDiv(2 * i128(dMinor) * k + n - 1, den));
  };
  const int64_t mlo = w.xMajor ? lim.Top : lim.Left, mhi = w.xMajor ? lim.Bottom : lim.Right;
  // First k in [a, b) where pred holds, pred being false then true along k.
  auto firstWhere = [](int64_t a, int64_t b, auto pred) {
    while (a < b) {
      const int64_t mid = a + (b - a) / 2;
      if (pred(mid))
        b = mid;
      else
        a = mid + 1;
    }
    return a;
  };
  int64_t kLo = k0, kHi = k1;
  int64_t firstMinor = minorAt(k0), lastMinor = minorAt(k1 - 1);
  auto inside = [&](int64_t m) { return m >= mlo && m < mhi; };
  if (!inside(firstMinor) || !inside(lastMinor)) {
    // Otherwise both ends are visible, and so is everything between.
    if (dMinor >= 0) {
      kLo = firstWhere(k0, k1, [&](int64_t k) { return minorAt(k) >= mlo; });
      kHi = firstWhere(kLo, k1, [&](int64_t k) { return minorAt(k) >= mhi; });
    } else {
      kLo = firstWhere(k0, k1, [&](int64_t k) { return minorAt(k) < mhi; });
      kHi = firstWhere(kLo, k1, [&](int64_t k) { return minorAt(k) < mlo; });
    }
    if (kLo >= kHi) return w;
    firstMinor = minorAt(kLo), lastMinor = minorAt(kHi - 1);
  }
  // Keep the quotient's remainder and step it instead of dividing for every pixel. |2 dMinor|
  // is at most 2n, so one carry per step suffices. A falling minor coordinate is stepped with
  // the remainder mirrored, so that both directions carry the same way.
  const int64_t q = firstMinor - minor1;
  const int64_t rem = int64_t(2 * i128(dMinor) * kLo + n - 1 - i128(q) * den);
  w.den = int64_t(den);
  w.inc = 2 * (dMinor < 0 ? -dMinor : dMinor);
  w.err = dMinor >= 0 ? rem : w.den - 1 - rem;
  w.majorStep = int(step);
  w.minorStep = dMinor >= 0 ? 1 : -1;
  w.carries = lastMinor > firstMinor ? lastMinor - firstMinor : firstMinor - lastMinor;
  const int64_t major = m1 + step * kLo, minor = minor1 + q;
  w.x = w.xMajor ? major : minor;
  w.y = w.xMajor ? minor : major;
  w.count = kHi - kLo;
  return w;
}

}  // namespace zun::platform::raster

namespace zun::platform::raster {

namespace {

// The error term of the walk's last pixel: err + (count - 1) inc, less den for each carry.
int64_t LastError(const LineWalk& w) {
  const int64_t steps = w.count - 1;
  if (steps < (int64_t(1) << 30) && w.inc < (int64_t(1) << 32) && w.carries < (int64_t(1) << 30))
    return w.err + steps * w.inc - w.carries * w.den;
  return int64_t(i128(w.err) + i128(steps) * w.inc - i128(w.carries) * w.den);
}

// The same pixels walked from the other end. Pixel s of a walk lies floor((err + s inc) / den)
// carries from the first; counted from the last pixel, whose error is e, pixel t back lies
// floor((t inc + den - 1 - e) / den) carries the other way.
LineWalk Reversed(const LineWalk& w) {
  LineWalk r = w;
  const int64_t major = w.majorStep * (w.count - 1), minor = w.minorStep * w.carries;
  r.x = w.x + (w.xMajor ? major : minor);
  r.y = w.y + (w.xMajor ? minor : major);
  r.majorStep = -w.majorStep, r.minorStep = -w.minorStep;
  r.err = w.den - 1 - LastError(w);
  return r;
}

// a / b and a % b for a >= 0, b > 0, in 32 bits where they fit (a division of half the time).
std::pair<int64_t, int64_t> DivMod(int64_t a, int64_t b) {
  if (a < (int64_t(1) << 32) && b < (int64_t(1) << 32))
    return {int64_t(uint32_t(a) / uint32_t(b)), int64_t(uint32_t(a) % uint32_t(b))};
  return {a / b, a % b};
}

}  // namespace

BandedWalk::BandedWalk(const LineWalk& line, ptrdiff_t stride) {
  const int rowStep = line.xMajor ? (line.inc == 0 ? 0 : line.minorStep) : line.majorStep;
  const LineWalk w = rowStep < 0 ? Reversed(line) : line;
  at_ = ptrdiff_t(w.y) * stride + ptrdiff_t(w.x);
  row_ = w.y, left_ = w.count, err_ = w.err;
  xMajor_ = w.xMajor;
  if (!xMajor_) {
    steps_ = PixelSteps(stride, w.minorStep, w.inc, w.den);
    return;
  }
  // Along the row, then one row down at the end of each run.
  steps_.major = w.majorStep, steps_.minor = stride, steps_.inc = w.inc, steps_.den = w.den;
  firstRow_ = lastRow_ = w.y;
  if (w.inc == 0) {
    run_ = left_;  // along one row
    return;
  }
  lastRow_ = w.y + w.carries;
  // Runs of fewer than about four pixels cost more as runs than pixel by pixel.
  if (4 * w.inc > w.den) {
    stepped_ = true;
    steps_ = PixelSteps(w.majorStep, stride, w.inc, w.den);
    return;
  }
  // The first run ends where the error first carries.
  run_ = DivMod(w.den - err_ + w.inc - 1, w.inc).first;
  err_ += run_ * w.inc - w.den;  // now below inc
  std::tie(q_, r_) = DivMod(w.den, w.inc);
  runClass_ = q_ >= 16 ? 0 : q_ >= 8 ? 8 : 4;
}

void BandedWalk::DrawRowsBefore(uint32_t* at, ptrdiff_t first, int64_t end, uint32_t v) {
  if (!xMajor_) {
    // One pixel a row.
    const int64_t m = std::min(left_, end - row_);
    if (m <= 0) return;
    ptrdiff_t a = at_ - first;
    StepPixelsInLanes(at, a, err_, m, steps_, v);
    at_ = a + first, row_ += m, left_ -= m;
    return;
  }
  if (stepped_) {
    // The pixels before the first on row `end`: pixel k lies floor((err + k inc) / den) rows
    // down, and one step carries at most once.
    int64_t m = left_;
    const int64_t rows = end - row_;
    if (rows <= 0) return;
    if (rows <= lastRow_ - row_) {
      const int64_t den = steps_.den, inc = steps_.inc;
      const int64_t fit = rows < (int64_t(1) << 31) && den < (int64_t(1) << 31)
                              ? DivMod(rows * den - err_ + inc - 1, inc).first
                              : int64_t((i128(rows) * den - err_ + inc - 1) / inc);
      m = std::min(m, fit);
    }
    ptrdiff_t a = at_ - first;
    StepPixelsInLanes(at, a, err_, m, steps_, v);
    at_ = a + first, left_ -= m;
    row_ = left_ > 0 ? end : lastRow_ + 1;
    return;
  }
  const bool back = steps_.major < 0;
  switch (runClass_) {
    case 4:
      return back ? Runs<4, true>(at, first, end, v) : Runs<4, false>(at, first, end, v);
    case 8:
      return back ? Runs<8, true>(at, first, end, v) : Runs<8, false>(at, first, end, v);
    default:
      return back ? Runs<0, true>(at, first, end, v) : Runs<0, false>(at, first, end, v);
  }
}

// One run a row. The first and the last run of the walk may have any length; when den =
// q inc + r, those between are q pixels long, or q + 1 while the error is below r, and are written
// as runs of about C pixels (C = 0: of any length). Which of the two lengths comes next follows no
// pattern a branch predictor could learn, so it is chosen by arithmetic. A run leftwards is written
// from its last pixel.
template <int C, bool Back>
void BandedWalk::Runs(uint32_t* origin, ptrdiff_t first, int64_t end, uint32_t v) {
  uint32_t* d = origin + (at_ - first);
  int64_t row = row_, left = left_, err = err_, run = run_;
  const int64_t q = q_, r = r_, inc = steps_.inc;
  const ptrdiff_t stride = steps_.minor;
  auto any = [&](int64_t m) { pixelops::FillShort(Back ? d - (m - 1) : d, size_t(m), v); };
  auto next = [&]() {
    d += (Back ? -run : run) + stride;
    left -= run, ++row;
    err -= r;
    const bool longer = err < 0;
    err += longer ? inc : 0;
    run = q + longer;
  };
  const int64_t whole = std::min(end, lastRow_);  // rows before this one hold whole runs
  if (row < whole && row == firstRow_) {
    any(run);
    next();
  }
  while (row < whole) {
    if constexpr (C > 0)
      RunOfAboutC<C>(Back ? d - (run - 1) : d, run, v);
    else
      any(run);
    next();  // steps row on
  }
  if (row == lastRow_ && row < end) {
    any(left);
    left = 0, ++row;
  }
  at_ = (d - origin) + first, row_ = row, left_ = left, err_ = err, run_ = run;
}

}  // namespace zun::platform::raster
