#include "decoration/FrameRenderer.h"

namespace zun {
using namespace zun::platform;

int FrameTotalWidth(TFrameStyle style, int frameWidth, int offset) {
  switch (style) {
    case TFrameStyle::frameNone:
      return 0;
    case TFrameStyle::frameFramedUp:
    case TFrameStyle::frameFramedDown:
      return ClampCoord(2 * int64_t(frameWidth) + offset);
    case TFrameStyle::framePanelUp:
    case TFrameStyle::framePanelDown:
    case TFrameStyle::frameLightBordered:
      return ClampCoord(2 * int64_t(frameWidth));
    case TFrameStyle::frameSolid:
    case TFrameStyle::frameRaised:
    case TFrameStyle::frameLowered:
      return frameWidth;
  }
  return 0;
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
    const LogicalRect visible = dc->VisibleLogicalRect();
    minX_ = visible.Left;
    maxX_ = visible.Right - 1;
    minY_ = visible.Top;
    maxY_ = visible.Bottom - 1;
  }

  // One ring set with colour a on the top-left half and b on the bottom-right half.
  void RingSet(TColor a, TColor b, int frameWidth, int& ringsLeft, Edges& e) {
    e.right -= 1;
    e.bottom -= 1;
    ringsLeft = frameWidth;
    while (ringsLeft > 0) {
      --ringsLeft;
      // Once both columns and both rows lie beyond the surface, every further ring does too
      // (left and top only grow, right and bottom only shrink), so the rest is skipped.
      if (e.left > maxX_ && e.right < minX_ && e.top > maxY_ && e.bottom < minY_) {
        const int64_t rest = int64_t(ringsLeft) + 1;
        ringsLeft = 0;
        Shrink(e, rest);
        break;
      }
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

  HDC dc_;
  int64_t minX_, maxX_, minY_, maxY_;
};

}  // namespace

void DrawFrameSettings(const FrameSettings& frame, int& ringsLeft, HDC dc, TRect& rect) {
  const auto [style, frameWidth, offset, highlight, shadow, solid] = frame;
  if (style == TFrameStyle::frameNone) return;
  const ScopedDCState keepPen(*dc, dcsPen);
  dc->SetROP2(R2_COPYPEN);
  RingPainter rings(dc);
  Edges e{rect.Left, rect.Top, rect.Right, rect.Bottom};
  switch (style) {
    case TFrameStyle::frameSolid:
      rings.RingSet(solid, solid, frameWidth, ringsLeft, e);
      break;
    case TFrameStyle::frameRaised:
      rings.RingSet(highlight, shadow, frameWidth, ringsLeft, e);
      break;
    case TFrameStyle::frameLowered:
      rings.RingSet(shadow, highlight, frameWidth, ringsLeft, e);
      break;
    case TFrameStyle::frameFramedUp:
      rings.RingSet(highlight, shadow, frameWidth, ringsLeft, e);
      RingPainter::Shrink(e, offset);
      rings.RingSet(shadow, highlight, frameWidth, ringsLeft, e);
      break;
    case TFrameStyle::frameFramedDown:
      rings.RingSet(shadow, highlight, frameWidth, ringsLeft, e);
      RingPainter::Shrink(e, offset);
      rings.RingSet(highlight, shadow, frameWidth, ringsLeft, e);
      break;
    case TFrameStyle::framePanelUp:
      rings.RingSet(highlight, clBlack, frameWidth, ringsLeft, e);
      rings.RingSet(clNone, shadow, frameWidth, ringsLeft, e);
      break;
    case TFrameStyle::framePanelDown:
      rings.RingSet(shadow, clNone, frameWidth, ringsLeft, e);
      rings.RingSet(clBlack, highlight, frameWidth, ringsLeft, e);
      break;
    case TFrameStyle::frameLightBordered:
      rings.RingSet(clNone, shadow, frameWidth, ringsLeft, e);
      rings.RingSet(highlight, highlight, frameWidth, ringsLeft, e);
      break;
    case TFrameStyle::frameNone:
      break;
  }
  rect = TRect{ClampCoord(e.left), ClampCoord(e.top), ClampCoord(e.right), ClampCoord(e.bottom)};
}

}  // namespace zun
