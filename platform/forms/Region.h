#pragma once
// A region as a set of disjoint rectangles: what a window's pending repaint covers, and the part
// of a window that its children and higher siblings leave visible.
#include <vector>

#include "platform/graphics/Types.h"

namespace zun::platform {

class TRegion {
 public:
  TRegion() = default;
  explicit TRegion(const TRect& r) { Union(r); }

  bool Empty() const { return rects_.empty(); }
  const std::vector<TRect>& Rects() const { return rects_; }
  TRect Bounds() const;  // all zero when empty
  void Clear() { rects_.clear(); }

  void Union(const TRect& r);
  void Union(const TRegion& other);
  void Subtract(const TRect& r);
  void Intersect(const TRect& r);
  void Offset(int32_t dx, int32_t dy);
  bool Intersects(const TRect& r) const;
  bool Contains(int32_t x, int32_t y) const;
  // True when the region is exactly one rectangle.
  bool IsRect() const { return rects_.size() == 1; }

 private:
  // Past this many pieces the region is widened to its bounds: repainting a little more is
  // cheaper than tracking confetti.
  static constexpr size_t kMaxRects = 64;
  std::vector<TRect> rects_;
};

}  // namespace zun::platform
