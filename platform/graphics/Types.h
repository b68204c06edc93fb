#pragma once
// Rectangles, points and the integer helpers every drawing routine shares.
#include <cmath>
#include <cstdint>

namespace zun::platform {

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom are exclusive.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int64_t Width() const { return int64_t(Right) - Left; }
  int64_t Height() const { return int64_t(Bottom) - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return TRect{l, t, r, b}; }
inline TRect Bounds(int32_t l, int32_t t, int32_t w, int32_t h) { return TRect{l, t, l + w, t + h}; }

// Clamps a 64-bit intermediate back into the coordinate range instead of wrapping.
inline int32_t ClampCoord(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

TRect IntersectRect(const TRect& a, const TRect& b);  // empty (all zero) when disjoint
void InflateRect(TRect& r, int32_t dx, int32_t dy);
void OffsetRect(TRect& r, int32_t dx, int32_t dy);

// a * b / c with a 64-bit intermediate, rounded half away from zero; -1 for c == 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// Nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double x);

}  // namespace zun::platform
