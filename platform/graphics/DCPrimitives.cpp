// Lines, rectangles, ellipses, rounded rectangles and the scaled and colour-keyed copies.
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/graphics/DC.h"
#include "platform/graphics/internal/PixelOps.h"
#include "platform/graphics/internal/Raster.h"

namespace zun::platform {

namespace {

using i128 = __int128;
using raster::FloorDiv;
using raster::kMaxCurveCoord;
using raster::Span;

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

}  // namespace

bool DeviceContext::LineTo(int32_t x, int32_t y) {
  const TPoint from = position_;
  position_ = TPoint{x, y};
  if (!bitmap_ || pen_.style == PenStyle::Null) return true;
  const raster::LineWalk walk =
      raster::WalkLine(int64_t(from.X) + viewportOrg_.X, int64_t(from.Y) + viewportOrg_.Y,
                       int64_t(x) + viewportOrg_.X, int64_t(y) + viewportOrg_.Y, DeviceLimits());
  if (walk.count == 0) return true;
  const uint32_t pen = bitmap_->Quantise(ColorRefToPixel(pen_.color));
  // Every pixel of the walk lies inside the limits, so it is written directly.
  if (rop2_ == R2_COPYPEN) {
    raster::DrawWalk(bitmap_->Data(), bitmap_->Width(), walk, pen);
    return true;
  }
  raster::ForEachWalkPixel(bitmap_->Data(), bitmap_->Width(), walk,
                           [&](uint32_t& d) { d = bitmap_->Quantise(ApplyRop2(rop2_, pen, d)); });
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
  // Spans of the visible rows and of one row on either side (for the outline test).
  const int64_t r0 = std::max(T, y0 - 1), r1 = std::min(B, y1 + 1);
  const std::vector<Span> spans = raster::RoundShapeSpans(L, T, R, B, cw, ch, r0, r1);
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
