#include "decoration/FrameRenderer.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace zun {
using namespace zun::platform;

namespace {

// What each style draws, the one place that says it: up to two sets of rings, each with the
// colour of its top and left lines and that of its right and bottom lines, and whether the
// offset lies between the two. The width a style takes and its drawing both come from here.
enum class Ring : uint8_t { None, Highlight, Shadow, Solid, Black };
struct RingSetLook {
  Ring topLeft, bottomRight;
};
struct FrameLook {
  int sets;
  RingSetLook set[2];
  bool offsetBetween;
};
constexpr FrameLook kLooks[] = {
    /* frameSolid */ {1, {{Ring::Solid, Ring::Solid}}, false},
    /* frameRaised */ {1, {{Ring::Highlight, Ring::Shadow}}, false},
    /* frameLowered */ {1, {{Ring::Shadow, Ring::Highlight}}, false},
    /* frameNone */ {0, {}, false},
    /* frameFramedUp */
    {2, {{Ring::Highlight, Ring::Shadow}, {Ring::Shadow, Ring::Highlight}}, true},
    /* frameFramedDown */
    {2, {{Ring::Shadow, Ring::Highlight}, {Ring::Highlight, Ring::Shadow}}, true},
    /* framePanelUp */ {2, {{Ring::Highlight, Ring::Black}, {Ring::None, Ring::Shadow}}, false},
    /* framePanelDown */ {2, {{Ring::Shadow, Ring::None}, {Ring::Black, Ring::Highlight}}, false},
    /* frameLightBordered */
    {2, {{Ring::None, Ring::Shadow}, {Ring::Highlight, Ring::Highlight}}, false},
};
static_assert(std::size(kLooks) == kFrameStyleNames.size(), "a look for every frame style");

const FrameLook& LookOf(TFrameStyle style) { return kLooks[size_t(style)]; }

}  // namespace

int FrameTotalWidth(TFrameStyle style, int frameWidth, int offset) {
  const FrameLook& look = LookOf(style);
  return ClampCoord(int64_t(look.sets) * frameWidth + (look.offsetBetween ? offset : 0));
}

namespace {

// Edges are kept in 64 bits so that rectangles at the ends of the coordinate range neither
// wrap nor overflow while rings move them.
struct Edges {
  int64_t left, top, right, bottom;
};

class RingPainter {
 public:
  explicit RingPainter(HDC dc) : dc_(dc) {
    // Rings beyond the visible part of the surface draw nothing.
    // Lines take 32-bit coordinates, so nothing beyond that range is ever drawn.
    const LogicalRect visible = dc->VisibleLogicalRect();
    minX_ = std::max<int64_t>(visible.Left, INT32_MIN);
    maxX_ = std::min<int64_t>(visible.Right - 1, INT32_MAX);
    minY_ = std::max<int64_t>(visible.Top, INT32_MIN);
    maxY_ = std::min<int64_t>(visible.Bottom - 1, INT32_MAX);
  }

  // One ring set with colour a on the top-left half and b on the bottom-right half. Ring k is
  // drawn on column left + k, row top + k, column right - k and row bottom - k, so only the
  // rings whose column or row meets the surface are drawn, in their order, and the others are
  // stepped over: at most the surface's width and height twice over, whatever frameWidth is.
  void RingSet(TColor a, TColor b, int frameWidth, int& ringsLeft, Edges& e) {
    e.right -= 1;
    e.bottom -= 1;
    ringsLeft = frameWidth;
    const int64_t n = frameWidth > 0 ? frameWidth : 0;
    const Range reach[] = {Rising(e.left, minX_, maxX_), Rising(e.top, minY_, maxY_),
                           Falling(e.right, minX_, maxX_), Falling(e.bottom, minY_, maxY_)};
    int64_t k = 0;
    while (k < n) {
      int64_t next = n;  // the first ring from k on that one of its lines can show
      for (const Range& r : reach)
        if (r.first <= r.last && r.last >= k) next = std::min(next, std::max(r.first, k));
      if (next >= n) break;
      Shrink(e, next - k);
      k = next;
      ringsLeft = int(n - 1 - k);
      if (a != clNone) {
        Pen(a);
        dc_->MoveTo(ClampCoord(e.left), ClampCoord(e.bottom));
        dc_->LineTo(ClampCoord(e.left), ClampCoord(e.top));
        dc_->LineTo(ClampCoord(e.right), ClampCoord(e.top));
      }
      if (b != clNone) {
        Pen(b);
        dc_->MoveTo(ClampCoord(e.right), ClampCoord(e.top));
        dc_->LineTo(ClampCoord(e.right), ClampCoord(e.bottom));
        dc_->LineTo(ClampCoord(e.left - 1), ClampCoord(e.bottom));
      }
      Shrink(e, 1);
      ++k;
    }
    if (k < n) {
      Shrink(e, n - k);
      ringsLeft = 0;
    }
    e.right += 1;
    e.bottom += 1;
  }

  static void Shrink(Edges& e, int64_t by) {
    e.left += by;
    e.top += by;
    e.right -= by;
    e.bottom -= by;
  }

 private:
  void Pen(TColor c) { dc_->SelectPen(LogPen{PenStyle::Solid, 1, ColorToRGB(c)}); }

  // Rings first..last (empty when first > last) whose line lies within [lo, hi].
  struct Range {
    int64_t first, last;
  };
  static constexpr int64_t kNone = INT64_MIN / 4, kAll = INT64_MAX / 4;
  // The line is drawn at ClampCoord(edge + k), which stays at the end of the coordinate range
  // once it gets there: a bound there holds for every ring.
  static Range Rising(int64_t edge, int64_t lo, int64_t hi) {
    if (lo > hi) return {0, -1};
    return {lo > INT32_MIN ? lo - edge : kNone, hi < INT32_MAX ? hi - edge : kAll};
  }
  // The same for a line drawn at ClampCoord(edge - k).
  static Range Falling(int64_t edge, int64_t lo, int64_t hi) {
    if (lo > hi) return {0, -1};
    return {hi < INT32_MAX ? edge - hi : kNone, lo > INT32_MIN ? edge - lo : kAll};
  }

  HDC dc_;
  int64_t minX_, maxX_, minY_, maxY_;
};

}  // namespace

void DrawFrameSettings(const FrameSettings& frame, int& ringsLeft, HDC dc, TRect& rect) {
  const TFrameStyle style = frame.style;
  const int frameWidth = frame.frameWidth, offset = frame.offset;
  const FrameLook& look = LookOf(style);
  if (look.sets == 0) return;  // frameNone leaves the context as it is
  const ScopedDCState keepPen(*dc, dcsPen);
  dc->SetROP2(R2_COPYPEN);
  RingPainter rings(dc);
  Edges e{rect.Left, rect.Top, rect.Right, rect.Bottom};
  // The settings themselves, not their structured bindings, which a lambda may not name in
  // every compiler.
  auto colour = [&frame](Ring ring) {
    switch (ring) {
      case Ring::Highlight:
        return frame.highlight;
      case Ring::Shadow:
        return frame.shadow;
      case Ring::Solid:
        return frame.solid;
      case Ring::Black:
        return TColor(clBlack);
      case Ring::None:
        break;
    }
    return TColor(clNone);
  };
  for (int k = 0; k < look.sets; ++k) {
    if (k > 0 && look.offsetBetween) RingPainter::Shrink(e, offset);
    rings.RingSet(colour(look.set[k].topLeft), colour(look.set[k].bottomRight), frameWidth,
                  ringsLeft, e);
  }
  rect = TRect{ClampCoord(e.left), ClampCoord(e.top), ClampCoord(e.right), ClampCoord(e.bottom)};
}

}  // namespace zun
