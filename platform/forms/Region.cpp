/*
 * Does set arithmetic on rectangles while keeping the pieces in rects_ non-empty and free of
 * overlap. Union cuts the new rectangle out of the old pieces and then appends it whole, so
 * Subtract is the base of both. Right and bottom edges lie outside a piece.
 */
#include "platform/forms/Region.h"

#include <algorithm>

namespace zun::platform {

namespace {

// Appends the parts of a that lie outside b.
void AddDifference(const TRect& a, const TRect& b, std::vector<TRect>& out) {
  const TRect i = IntersectRect(a, b);
  if (i.IsEmpty()) {
    out.push_back(a);
    return;
  }
  // The bands above and below take the full width of a, the side pieces just the height of the
  // overlap, so no two share a point. Taking (4,4,6,6) from (0,0,10,10) leaves (0,0,10,4),
  // (0,6,10,10), (0,4,4,6) and (6,4,10,6).
  if (a.Top < i.Top) out.push_back({a.Left, a.Top, a.Right, i.Top});
  if (i.Bottom < a.Bottom) out.push_back({a.Left, i.Bottom, a.Right, a.Bottom});
  if (a.Left < i.Left) out.push_back({a.Left, i.Top, i.Left, i.Bottom});
  if (i.Right < a.Right) out.push_back({i.Right, i.Top, a.Right, i.Bottom});
}

}  // namespace

TRect TRegion::Bounds() const {
  if (rects_.empty()) return {};
  // Starting from an all-zero rectangle would pull the origin into the bounds.
  TRect b = rects_.front();
  for (const TRect& r : rects_) {
    b.Left = std::min(b.Left, r.Left);
    b.Top = std::min(b.Top, r.Top);
    b.Right = std::max(b.Right, r.Right);
    b.Bottom = std::max(b.Bottom, r.Bottom);
  }
  return b;
}

void TRegion::Union(const TRect& r) {
  if (r.IsEmpty()) return;
  for (const TRect& have : rects_)
    if (IntersectRect(have, r) == r) return;  // already covered
  Subtract(r);
  rects_.push_back(r);
  // The 65th piece triggers the widening. Subtract does not check the count, so it can leave more
  // until a later Union adds something.
  if (rects_.size() > kMaxRects) {
    const TRect b = Bounds();
    rects_.assign(1, b);
  }
}

void TRegion::Union(const TRegion& other) {
  for (const TRect& r : other.rects_) Union(r);
}

void TRegion::Subtract(const TRect& r) {
  if (r.IsEmpty() || rects_.empty()) return;
  std::vector<TRect> out;
  out.reserve(rects_.size() + 4);
  for (const TRect& have : rects_) AddDifference(have, r, out);
  rects_ = std::move(out);
}

void TRegion::Intersect(const TRect& r) {
  std::vector<TRect> out;
  for (const TRect& have : rects_) {
    const TRect i = IntersectRect(have, r);
    if (!i.IsEmpty()) out.push_back(i);
  }
  rects_ = std::move(out);
}

void TRegion::Offset(int32_t dx, int32_t dy) {
  for (TRect& r : rects_) OffsetRect(r, dx, dy);
}

bool TRegion::Intersects(const TRect& r) const {
  return std::any_of(rects_.begin(), rects_.end(),
                     [&](const TRect& have) { return !IntersectRect(have, r).IsEmpty(); });
}

bool TRegion::Contains(int32_t x, int32_t y) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const TRect& r) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
  });
}

}  // namespace zun::platform
