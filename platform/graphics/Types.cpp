#include "platform/graphics/Types.h"

#include <algorithm>

namespace zun::platform {

TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.IsEmpty()) return TRect{};
  return r;
}

void InflateRect(TRect& r, int32_t dx, int32_t dy) {
  r.Left = ClampCoord(int64_t(r.Left) - dx);
  r.Top = ClampCoord(int64_t(r.Top) - dy);
  r.Right = ClampCoord(int64_t(r.Right) + dx);
  r.Bottom = ClampCoord(int64_t(r.Bottom) + dy);
}

void OffsetRect(TRect& r, int32_t dx, int32_t dy) {
  r.Left = ClampCoord(int64_t(r.Left) + dx);
  r.Top = ClampCoord(int64_t(r.Top) + dy);
  r.Right = ClampCoord(int64_t(r.Right) + dx);
  r.Bottom = ClampCoord(int64_t(r.Bottom) + dy);
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  int64_t num = int64_t(a) * int64_t(b);
  int64_t den = c;
  bool negative = (num < 0) != (den < 0);
  uint64_t n = num < 0 ? uint64_t(-(num + 1)) + 1 : uint64_t(num);
  uint64_t d = den < 0 ? uint64_t(-den) : uint64_t(den);
  uint64_t q = (n + d / 2) / d;  // half away from zero on magnitudes
  if (q > uint64_t(INT32_MAX) + (negative ? 1 : 0)) return -1;  // overflow, as Windows does
  return negative ? int32_t(-int64_t(q)) : int32_t(q);
}

int64_t RoundHalfEven(double x) { return int64_t(std::nearbyint(x)); }

}  // namespace zun::platform
