#pragma once
// Rectangles, points and the integer helpers every drawing routine shares.
#include <cfloat>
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

// Clamps a 64-bit intermediate back into the coordinate range instead of wrapping.
inline int32_t ClampCoord(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

inline TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return TRect{l, t, r, b}; }
// A far edge beyond the coordinate range stops at its end, so a control placed near it keeps
// the part that can be shown.
inline TRect Bounds(int32_t l, int32_t t, int32_t w, int32_t h) {
  return TRect{l, t, ClampCoord(int64_t(l) + w), ClampCoord(int64_t(t) + h)};
}

TRect IntersectRect(const TRect& a, const TRect& b);  // empty (all zero) when disjoint
void InflateRect(TRect& r, int32_t dx, int32_t dy);
void OffsetRect(TRect& r, int32_t dx, int32_t dy);

// a * b / c with a 64-bit intermediate, rounded half away from zero; -1 for c == 0 and for a
// quotient beyond 32 bits. Inline, with a 32-bit division where the magnitudes allow it: the
// gradient renderer calls it several times for every band.
inline int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t num = int64_t(a) * int64_t(b);
  const bool negative = (num < 0) != (c < 0);
  const uint64_t n = num < 0 ? uint64_t(-(num + 1)) + 1 : uint64_t(num);
  const uint64_t d = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
  uint64_t q;
  if (n <= UINT32_MAX / 2)  // n + d / 2 stays within 32 bits
    q = uint32_t(n + d / 2) / uint32_t(d);
  else
    q = (n + d / 2) / d;                                        // half away from zero on magnitudes
  if (q > uint64_t(INT32_MAX) + (negative ? 1 : 0)) return -1;  // overflow, as Windows does
  return negative ? int32_t(-int64_t(q)) : int32_t(q);
}

// MulDiv(a, b, c) for many a and b over one c, with the division by c done as a multiplication
// by its reciprocal wherever the magnitude a * b + c / 2 fits 32 bits: the gradient renderer
// divides by its band count several times for every band. For c of 2 or more, a 32-bit n
// divided by c is the high half of n times floor((2^64 - 1) / c) + 1, exactly.
class MulDivBy {
 public:
  explicit MulDivBy(int32_t c)
      : c_(c), half_(c >= 2 ? uint64_t(c) / 2 : 0), m_(c >= 2 ? UINT64_MAX / uint64_t(c) + 1 : 0) {}

  int32_t operator()(int32_t a, int32_t b) const {
    if (m_ == 0) return MulDiv(a, b, c_);
    const int64_t num = int64_t(a) * int64_t(b);
    const uint64_t n = (num < 0 ? uint64_t(-(num + 1)) + 1 : uint64_t(num)) + half_;
    if (n > UINT32_MAX) return MulDiv(a, b, c_);
    __extension__ typedef unsigned __int128 Wide;
    const uint32_t q = uint32_t((Wide(m_) * n) >> 64);
    return num < 0 ? -int32_t(q) : int32_t(q);  // q < 2^31: n < 2^32 and c >= 2
  }

 private:
  int32_t c_;
  uint64_t half_, m_;
};

// Nearest integer, halves to the even neighbour. Inline, without a library call where the
// magnitude allows: the gradient renderer rounds several times for every band. Adding and taking
// away 1.5 * 2^52 leaves an x below 2^51 rounded to an integer as the default floating-point
// mode rounds, halves to even.
inline int64_t RoundHalfEven(double x) {
#if FLT_EVAL_METHOD == 0
  constexpr double kShift = 6755399441055744.0, kExact = 2251799813685248.0;
  if (x > -kExact && x < kExact) return int64_t((x + kShift) - kShift);
#endif
  return int64_t(std::nearbyint(x));
}

}  // namespace zun::platform
