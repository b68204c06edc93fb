// Lines, rectangles, ellipses, rounded rectangles and the scaled and colour-keyed copies.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/graphics/DC.h"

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

}  // namespace

void DeviceContext::PlotPen(int32_t dx, int32_t dy, uint32_t penPixel) {
  if (!bitmap_) return;
  const TRect lim = DeviceLimits();
  if (dx < lim.Left || dy < lim.Top || dx >= lim.Right || dy >= lim.Bottom) return;
  uint32_t& d = bitmap_->Row(dy)[dx];
  d = bitmap_->Quantise(ApplyRop2(rop2_, penPixel, d));
}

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
  for (int64_t k = k0; k < k1; ++k) {
    const int64_t major = m1 + step * k;
    const int64_t minor = minor1 + RoundHalfDown(i128(dMinor) * k, n);
    if (minor < mlo || minor >= mhi) continue;
    if (xMajor) PlotPen(int32_t(major), int32_t(minor), pen);
    else PlotPen(int32_t(minor), int32_t(major), pen);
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
    if (brush_.kind != BrushKind::Hollow) FillDeviceRect(ClampRect(L, T, R - 1, B - 1), brush_, rop);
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
