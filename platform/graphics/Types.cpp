/*
 * Clips, grows and shifts rectangles; moved edges are summed in 64 bits, then clamped.
 */
#include "platform/graphics/Types.h"

#include <algorithm>

namespace zun::platform {

TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  // Touching inputs count too: 0..5 and 5..9 meet at 5..5.
  if (r.IsEmpty()) return TRect{};
  return r;
}

// Negative amounts shrink and can invert: 0..4 by -3 becomes 3..1, which is empty.
void InflateRect(TRect& r, int32_t dx, int32_t dy) {
  r.Left = ClampCoord(int64_t(r.Left) - dx);
  r.Top = ClampCoord(int64_t(r.Top) - dy);
  r.Right = ClampCoord(int64_t(r.Right) + dx);
  r.Bottom = ClampCoord(int64_t(r.Bottom) + dy);
}

// Edges clamp separately, so a rectangle pushed past the limit loses size.
void OffsetRect(TRect& r, int32_t dx, int32_t dy) {
  r.Left = ClampCoord(int64_t(r.Left) + dx);
  r.Top = ClampCoord(int64_t(r.Top) + dy);
  r.Right = ClampCoord(int64_t(r.Right) + dx);
  r.Bottom = ClampCoord(int64_t(r.Bottom) + dy);
}

}  // namespace zun::platform
