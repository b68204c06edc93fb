// Lines, rectangles, ellipses, rounded rectangles and the scaled and colour-keyed copies.
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/graphics/DC.h"
#include "platform/graphics/PixelOps.h"

namespace zun::platform {

namespace {

using i128 = __int128;

// Floor division for a positive divisor.
i128 FloorDiv(i128 a, i128 b) {
  i128 q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

// The nearest integer to num / den (den > 0), a half going to the smaller neighbour: where a
// line passes exactly between two pixels, GDI lights the upper (or left) one.
int64_t RoundHalfDown(i128 num, i128 den) { return int64_t(FloorDiv(2 * num + den - 1, 2 * den)); }

// A mix mode as the ROP3 code that combines pattern and destination the same way.
uint32_t Rop2AsRop3(int mode) {
  if (mode == R2_COPYPEN) return PATCOPY;
  const uint32_t t2 = uint32_t(mode - 1) & 0xF;
  uint32_t t3 = 0;
  for (uint32_t k = 0; k < 8; ++k) {
    const bool p = k & 4, d = k & 1;
    if (t2 & (1u << ((p ? 2 : 0) + (d ? 1 : 0)))) t3 |= 1u << k;
  }
  return t3 << 16;
}

TRect ClampRect(int64_t l, int64_t t, int64_t r, int64_t b) {
  return TRect{ClampCoord(l), ClampCoord(t), ClampCoord(r), ClampCoord(b)};
}

// The right-hand extents of an ellipse inscribed in a w x h box (w, h >= 1), for the rows of
// its lower half that `rows` lists (ascending; row h/2 is the first of the lower half). The
// upper half mirrors the lower one, the left side the right one. The boundary is traced from the
// widest row towards the bottom with an integer error term (second-order differences of the
// implicit ellipse equation, scaled by 8 so that everything stays integral), one pixel step at
// a time, as the platform's own ellipses are drawn. A row the trace never reaches is empty
// (-1): narrow tall ellipses leave their top and bottom rows blank.
std::vector<int64_t> EllipseExtents(int64_t w, int64_t h, const std::vector<int64_t>& rows) {
  std::vector<int64_t> out(rows.size(), -1);
  if (rows.empty()) return out;
  if (w <= 2) {  // one or two columns: the box itself
    std::fill(out.begin(), out.end(), w - 1);
    return out;
  }
  const i128 a = w - 1, b = h - 1, odd = b % 2;
  const i128 asq = 8 * a * a, bsq = 8 * b * b;
  i128 dx = 4 * b * b * (1 - a), dy = 4 * a * a * (1 + odd), err = dx + dy + a * a * odd;
  int64_t x = int64_t(a), y = h / 2, lastY = -1;
  size_t i = 0;
  while (x >= w / 2 && i < rows.size()) {
    if (y != lastY) {  // the first point of a row is its widest
      lastY = y;
      while (i < rows.size() && rows[i] < y) ++i;
      if (i < rows.size() && rows[i] == y) out[i++] = x;
    }
    const i128 e2 = 2 * err;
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
  return out;
}

// Coordinates beyond this magnitude are rejected by the curve primitives, as the platform's
// 28-bit device space does; it also bounds the trace to a sane number of steps.
constexpr int64_t kMaxCurveCoord = int64_t(1) << 27;

struct Span {
  int64_t x0 = 0, x1 = -1;  // inclusive; empty when x1 < x0
  bool Empty() const { return x1 < x0; }
};

}  // namespace

bool DeviceContext::LineTo(int32_t x, int32_t y) {
  const TPoint from = position_;
  position_ = TPoint{x, y};
  if (!bitmap_ || pen_.style == PenStyle::Null) return true;
  const int64_t x1 = int64_t(from.X) + viewportOrg_.X, y1 = int64_t(from.Y) + viewportOrg_.Y;
  const int64_t x2 = int64_t(x) + viewportOrg_.X, y2 = int64_t(y) + viewportOrg_.Y;
  const int64_t ddx = x2 - x1, ddy = y2 - y1;
  const int64_t n = std::max(ddx < 0 ? -ddx : ddx, ddy < 0 ? -ddy : ddy);
  if (n == 0) return true;  // a zero-length line draws nothing
  const TRect lim = DeviceLimits();
  if (lim.IsEmpty()) return true;
  const uint32_t pen = bitmap_->Quantise(ColorRefToPixel(pen_.color));
  const bool xMajor = (ddx < 0 ? -ddx : ddx) >= (ddy < 0 ? -ddy : ddy);
  // Step along the major axis, one pixel per step, start included and end excluded; only the
  // steps whose major coordinate lies inside the limits are visited.
  const int64_t m1 = xMajor ? x1 : y1;
  const int64_t step = (xMajor ? ddx : ddy) > 0 ? 1 : -1;
  const int64_t minor1 = xMajor ? y1 : x1, dMinor = xMajor ? ddy : ddx;
  const int64_t lo = xMajor ? lim.Left : lim.Top, hi = xMajor ? lim.Right : lim.Bottom;
  int64_t k0, k1;
  if (step > 0) {
    k0 = std::max<int64_t>(0, lo - m1);
    k1 = std::min<int64_t>(n, hi - m1);
  } else {
    k0 = std::max<int64_t>(0, m1 - hi + 1);
    k1 = std::min<int64_t>(n, m1 - lo + 1);
  }
  const int64_t mlo = xMajor ? lim.Top : lim.Left, mhi = xMajor ? lim.Bottom : lim.Right;
  if (k0 >= k1) return true;
  // The minor offset RoundHalfDown(dMinor * k, n) is floor((2 dMinor k + n - 1) / 2n): keep the
  // quotient and remainder and step them instead of dividing for every pixel. |2 dMinor| is at
  // most 2n, so one correction per step suffices.
  const int64_t den = 2 * n, inc = 2 * dMinor;
  int64_t q = RoundHalfDown(i128(dMinor) * k0, n);
  int64_t rem = int64_t(i128(inc) * k0 + n - 1 - i128(q) * den);
  const bool copy = rop2_ == R2_COPYPEN;
  for (int64_t k = k0; k < k1; ++k) {
    const int64_t major = m1 + step * k;
    const int64_t minor = minor1 + q;
    rem += inc;
    if (rem >= den)
      rem -= den, ++q;
    else if (rem < 0)
      rem += den, --q;
    if (minor < mlo || minor >= mhi) continue;
    const int32_t px = int32_t(xMajor ? major : minor), py = int32_t(xMajor ? minor : major);
    // Both coordinates lie inside the limits here, so the pixel is written directly.
    uint32_t& d = bitmap_->Row(py)[px];
    d = copy ? pen : bitmap_->Quantise(ApplyRop2(rop2_, pen, d));
  }
  return true;
}

bool DeviceContext::Rectangle(int32_t l, int32_t t, int32_t r, int32_t b) {
  if (!bitmap_) return true;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const int64_t L = int64_t(l) + viewportOrg_.X, T = int64_t(t) + viewportOrg_.Y;
  const int64_t R = int64_t(r) + viewportOrg_.X, B = int64_t(b) + viewportOrg_.Y;
  if (R <= L || B <= T) return true;
  const uint32_t rop = Rop2AsRop3(rop2_);
  if (pen_.style == PenStyle::Null) {
    // Without a pen the filling covers one pixel less in each direction, as in GDI.
    if (brush_.kind != BrushKind::Hollow)
      FillDeviceRect(ClampRect(L, T, R - 1, B - 1), brush_, rop);
    return true;
  }
  if (brush_.kind != BrushKind::Hollow && R - L > 2 && B - T > 2)
    FillDeviceRect(ClampRect(L + 1, T + 1, R - 1, B - 1), brush_, rop);
  // The outline, each pixel once so that XOR-like mix modes stay right at the corners.
  const LogBrush penBrush{BrushKind::Solid, pen_.color, 0};
  FillDeviceRect(ClampRect(L, T, R, T + 1), penBrush, rop);
  if (B - T > 1) FillDeviceRect(ClampRect(L, B - 1, R, B), penBrush, rop);
  if (B - T > 2) {
    FillDeviceRect(ClampRect(L, T + 1, L + 1, B - 1), penBrush, rop);
    if (R - L > 1) FillDeviceRect(ClampRect(R - 1, T + 1, R, B - 1), penBrush, rop);
  }
  return true;
}

}  // namespace zun::platform

namespace zun::platform {

void DeviceContext::DrawRoundShape(int64_t L, int64_t T, int64_t R, int64_t B, int64_t cw,
                                   int64_t ch, bool outline) {
  const TRect lim = DeviceLimits();
  const int64_t y0 = std::max<int64_t>(T, lim.Top), y1 = std::min<int64_t>(B, lim.Bottom);
  if (y0 >= y1 || lim.IsEmpty()) return;
  cw = std::min(cw, R - L);
  ch = std::min(ch, B - T);
  const bool round = cw > 0 && ch > 0;
  // Spans of the visible rows and of one row on either side (for the outline test).
  const int64_t r0 = std::max(T, y0 - 1), r1 = std::min(B, y1 + 1);
  const size_t n = size_t(r1 - r0);
  // The row of the corner ellipse's lower half that output row Y takes its width from: the
  // corners' own rows at the top and bottom, the widest row for the straight sides between.
  auto cornerRow = [&](int64_t Y) {
    const int64_t half = (ch + 1) / 2, fromTop = Y - T, fromBottom = B - 1 - Y;
    const int64_t y = fromTop < half ? fromTop : fromBottom < half ? ch - 1 - fromBottom : ch / 2;
    return y >= ch / 2 ? y : ch - 1 - y;
  };
  std::vector<Span> spans(n);
  if (round) {
    std::vector<int64_t> rows(n);
    for (size_t i = 0; i < n; ++i) rows[i] = cornerRow(r0 + int64_t(i));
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
  } else {
    std::fill(spans.begin(), spans.end(), Span{L, R - 1});
  }
  const uint32_t rop = Rop2AsRop3(rop2_);
  const LogBrush penBrush{BrushKind::Solid, pen_.color, 0};
  const bool fill = brush_.kind != BrushKind::Hollow;
  // Solid copy-mode runs are written straight into the row; everything else goes through the
  // general fill.
  auto run = [&](int64_t xa, int64_t xb, int64_t Y, const LogBrush& with) {
    xa = std::max<int64_t>(xa, lim.Left);
    xb = std::min<int64_t>(xb, int64_t(lim.Right) - 1);
    if (xa > xb) return;
    if (with.kind == BrushKind::Solid && rop == PATCOPY)
      pixelops::Fill(bitmap_->Row(int32_t(Y)) + xa, size_t(xb - xa + 1),
                     bitmap_->Quantise(ColorRefToPixel(with.color)));
    else
      FillDeviceRect(ClampRect(xa, Y, xb + 1, Y + 1), with, rop);
  };
  for (int64_t Y = y0; Y < y1; ++Y) {
    const Span sp = spans[size_t(Y - r0)];
    if (sp.Empty()) continue;
    if (!outline) {
      if (fill) run(sp.x0, sp.x1, Y, brush_);
      continue;
    }
    // Outline pixels are those of the shape with a four-neighbour outside it.
    const Span up = Y - 1 >= r0 ? spans[size_t(Y - 1 - r0)] : Span{};
    const Span dn = Y + 1 < r1 ? spans[size_t(Y + 1 - r0)] : Span{};
    Span in{};
    if (!up.Empty() && !dn.Empty())
      in = Span{std::max({sp.x0 + 1, up.x0, dn.x0}), std::min({sp.x1 - 1, up.x1, dn.x1})};
    if (in.Empty()) {
      run(sp.x0, sp.x1, Y, penBrush);
      continue;
    }
    if (fill) run(in.x0, in.x1, Y, brush_);
    run(sp.x0, in.x0 - 1, Y, penBrush);
    run(in.x1 + 1, sp.x1, Y, penBrush);
  }
}

bool DeviceContext::Ellipse(int32_t l, int32_t t, int32_t r, int32_t b) {
  return CurveShape(l, t, r, b, 0, 0, true);
}

bool DeviceContext::RoundRect(int32_t l, int32_t t, int32_t r, int32_t b, int32_t cw, int32_t ch) {
  return CurveShape(l, t, r, b, cw, ch, false);
}

bool DeviceContext::CurveShape(int32_t l, int32_t t, int32_t r, int32_t b, int32_t cw, int32_t ch,
                               bool ellipse) {
  if (!bitmap_) return true;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  int64_t L = int64_t(l) + viewportOrg_.X, T = int64_t(t) + viewportOrg_.Y;
  int64_t R = int64_t(r) + viewportOrg_.X, B = int64_t(b) + viewportOrg_.Y;
  for (int64_t v : {L, T, R, B})
    if (v < -kMaxCurveCoord || v > kMaxCurveCoord) return false;
  const bool outline = pen_.style != PenStyle::Null;
  if (!outline) {
    // Without a pen the shape is one pixel smaller each way, as in GDI.
    --R;
    --B;
    if (brush_.kind == BrushKind::Hollow) return true;
  }
  if (R <= L || B <= T) return true;
  if (ellipse && R - L == 1 && B - T == 1) return true;  // a 1x1 ellipse draws nothing
  DrawRoundShape(L, T, R, B, ellipse ? R - L : cw, ellipse ? B - T : ch, outline);
  return true;
}

}  // namespace zun::platform

namespace zun::platform {

namespace {

// One axis of a scaled copy: for each visible destination index, the source indices it takes
// (first..last, relative to the source rectangle) and the one that stands for them all.
struct AxisMap {
  std::vector<int64_t> first, last, pick;
};

// Pixel centres of the finer grid are mapped onto the coarser one; a centre lying exactly on a
// boundary belongs to the lower cell. Enlarging repeats a source pixel; shrinking gives every
// destination pixel the run of source pixels whose centres fall into it. When one pixel must
// stand for a run, columns keep the run's last pixel and rows its first, as the platform does.
AxisMap MapAxis(int64_t dstLen, int64_t srcLen, int64_t from, int64_t to, bool mirrorDst,
                bool mirrorSrc, bool rows) {
  AxisMap m;
  const size_t n = size_t(to - from);
  m.first.resize(n), m.last.resize(n), m.pick.resize(n);
  const i128 D = dstLen, S = srcLen;
  // Smallest source index whose centre maps to destination index i or beyond.
  auto start = [&](i128 i) -> int64_t {
    if (i <= 0) return 0;
    if (i >= D) return srcLen;
    return int64_t(FloorDiv(2 * i * S - D, 2 * D) + 1);
  };
  for (size_t k = 0; k < n; ++k) {
    // Index along the destination from its origin, which is the far end when mirrored.
    const int64_t i = mirrorDst ? dstLen - 1 - (from + int64_t(k)) : from + int64_t(k);
    int64_t lo, hi;
    if (dstLen >= srcLen) {
      lo = hi = int64_t(FloorDiv(2 * i128(i) * S + S + 2 * D - 1, 2 * D)) - 1;  // ceil - 1
    } else {
      lo = start(i);
      hi = start(i128(i) + 1) - 1;
    }
    int64_t pick = rows ? lo : hi;
    if (mirrorSrc) {
      const int64_t l2 = srcLen - 1 - hi, h2 = srcLen - 1 - lo;
      lo = l2, hi = h2, pick = srcLen - 1 - pick;
    }
    m.first[k] = lo, m.last[k] = hi, m.pick[k] = pick;
  }
  return m;
}

}  // namespace

bool DeviceContext::StretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, const DeviceContext& src,
                               int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
  if (!bitmap_) return true;
  if (!src.bitmap_) return false;
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
  // Negative extents cover the pixels x + w + 1 .. x (as PatBlt) and mirror the picture when
  // the signs of the two sides differ.
  int64_t dx0 = int64_t(x) + viewportOrg_.X, dy0 = int64_t(y) + viewportOrg_.Y;
  int64_t sx0 = int64_t(sx) + src.viewportOrg_.X, sy0 = int64_t(sy) + src.viewportOrg_.Y;
  int64_t dw = w, dh = h, swl = sw, shl = sh;
  const bool flipDx = dw < 0, flipDy = dh < 0, flipSx = swl < 0, flipSy = shl < 0;
  if (flipDx) dx0 += dw + 1, dw = -dw;
  if (flipDy) dy0 += dh + 1, dh = -dh;
  if (flipSx) sx0 += swl + 1, swl = -swl;
  if (flipSy) sy0 += shl + 1, shl = -shl;
  const TRect lim = DeviceLimits();
  const int64_t vx0 = std::max<int64_t>(dx0, lim.Left),
                vx1 = std::min<int64_t>(dx0 + dw, lim.Right);
  const int64_t vy0 = std::max<int64_t>(dy0, lim.Top),
                vy1 = std::min<int64_t>(dy0 + dh, lim.Bottom);
  if (vx0 >= vx1 || vy0 >= vy1) return true;
  const AxisMap mx = MapAxis(dw, swl, vx0 - dx0, vx1 - dx0, flipDx, flipSx, false);
  const AxisMap my = MapAxis(dh, shl, vy0 - dy0, vy1 - dy0, flipDy, flipSy, true);
  // Copying within one bitmap reads from a snapshot, so overlapping parts come out right.
  std::optional<Bitmap> snapshot;
  if (src.bitmap_ == bitmap_) snapshot.emplace(*bitmap_);
  const Bitmap& sb = snapshot ? *snapshot : *src.bitmap_;
  const SourceConversion conv = ConversionFrom(src);
  const int mode = stretchMode_;
  const bool combine = mode == BLACKONWHITE || mode == WHITEONBLACK;
  auto inside = [&](int64_t px, int64_t py) {
    return px >= 0 && py >= 0 && px < sb.Width() && py < sb.Height();
  };
  for (size_t j = 0; j < my.pick.size(); ++j) {
    const int64_t yy = vy0 + int64_t(j);
    uint32_t* drow = bitmap_->Row(int32_t(yy));
    for (size_t i = 0; i < mx.pick.size(); ++i) {
      const int64_t xx = vx0 + int64_t(i);
      const int64_t px = sx0 + mx.pick[i], py = sy0 + my.pick[j];
      if (!inside(px, py)) continue;
      uint32_t s = sb.Pixel(int32_t(px), int32_t(py));
      if (combine && (mx.first[i] != mx.last[i] || my.first[j] != my.last[j])) {
        // Dropped pixels are ANDed (BLACKONWHITE) or ORed (WHITEONBLACK) into the kept one.
        const int64_t ya = std::max<int64_t>(sy0 + my.first[j], 0);
        const int64_t yb = std::min<int64_t>(sy0 + my.last[j], sb.Height() - 1);
        const int64_t xa = std::max<int64_t>(sx0 + mx.first[i], 0);
        const int64_t xb = std::min<int64_t>(sx0 + mx.last[i], sb.Width() - 1);
        for (int64_t qy = ya; qy <= yb; ++qy) {
          const uint32_t* srow = sb.Row(int32_t(qy));
          for (int64_t qx = xa; qx <= xb; ++qx)
            s = mode == BLACKONWHITE ? (s & srow[qx]) : (s | srow[qx]);
        }
      }
      const uint32_t cs = conv(s);
      drow[xx] = rop == SRCCOPY
                     ? bitmap_->Quantise(cs)
                     : bitmap_->Quantise(ApplyRop3(
                           rop, PatternPixel(int32_t(xx), int32_t(yy), drow[xx]), cs, drow[xx]));
    }
  }
  return true;
}

bool DeviceContext::ReplaceColorBlt(int32_t x, int32_t y, int32_t w, int32_t h,
                                    const DeviceContext& src, int32_t sx, int32_t sy,
                                    COLORREF key) {
  if (!bitmap_ || w <= 0 || h <= 0) return w >= 0 && h >= 0;
  if (!src.bitmap_) return false;
  int64_t dx0 = int64_t(x) + viewportOrg_.X, dy0 = int64_t(y) + viewportOrg_.Y;
  int64_t sx0 = int64_t(sx) + src.viewportOrg_.X, sy0 = int64_t(sy) + src.viewportOrg_.Y;
  const Bitmap& sbRef = *src.bitmap_;
  const TRect lim = DeviceLimits();
  const int64_t x0 = std::max<int64_t>({dx0, lim.Left, dx0 - sx0});
  const int64_t y0 = std::max<int64_t>({dy0, lim.Top, dy0 - sy0});
  const int64_t x1 = std::min<int64_t>({dx0 + w, lim.Right, dx0 - sx0 + sbRef.Width()});
  const int64_t y1 = std::min<int64_t>({dy0 + h, lim.Bottom, dy0 - sy0 + sbRef.Height()});
  if (x0 >= x1 || y0 >= y1) return true;
  std::optional<Bitmap> snapshot;
  if (&sbRef == bitmap_) snapshot.emplace(*bitmap_);
  const Bitmap& sb = snapshot ? *snapshot : sbRef;
  const SourceConversion conv = ConversionFrom(src);
  const uint32_t keyPx = ColorRefToPixel(key & 0xFFFFFF);
  // Between two colour pictures a pixel that is not the key is copied as it is.
  const bool plain = !sb.Monochrome() && !bitmap_->Monochrome();
  const size_t n = size_t(x1 - x0);
  const int phase0 = BrushPhase(int32_t(x0));
  for (int64_t yy = y0; yy < y1; ++yy) {
    const uint32_t* srow = sb.Row(int32_t(yy - dy0 + sy0)) + (x0 - dx0 + sx0);
    uint32_t* drow = bitmap_->Row(int32_t(yy)) + x0;
    // The brush goes where the key colour was; where it does not cover (a hollow brush, a
    // hatch's gaps in transparent mode) the pixel is left alone.
    const BrushRow br = BrushRowAt(brush_, int32_t(yy));
    if (plain && brush_.kind == BrushKind::Solid) {
      pixelops::ReplaceKey(drow, srow, n, keyPx, bitmap_->Quantise(br.color[0]));
      continue;
    }
    uint32_t q[8];
    for (int k = 0; k < 8; ++k) q[k] = bitmap_->Quantise(br.color[k]);
    for (size_t i = 0, k = size_t(phase0); i < n; ++i, k = (k + 1) & 7) {
      const uint32_t s = srow[i] & 0xFFFFFF;
      if (s != keyPx)
        drow[i] = bitmap_->Quantise(conv(s));
      else if (br.paints & (1u << k))
        drow[i] = q[k];
    }
  }
  return true;
}

}  // namespace zun::platform
