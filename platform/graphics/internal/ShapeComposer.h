#pragma once
// Pictures of many overlapping shapes of one kind, composed in one pass. Every pixel ends in the
// colour of the last shape over it, or the background where none is: rectangles and discs are
// composed row by row, each pixel written once by the last shape over it; lines in bands of
// rows that stay in cache while every line crosses them. Each shape keeps the device context's
// own pixel rules (PatBlt, Ellipse with pen and brush of one colour, LineTo with a one-pixel
// pen), so the picture is the one that drawing the shapes in turn would give.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/graphics/DC.h"
#include "platform/graphics/internal/Raster.h"

namespace zun::platform {

// The half-open pixel range lo..hi-1 of one axis.
struct ShapeRange {
  int64_t lo = 0, hi = 0;
  bool Empty() const { return hi <= lo; }
};

struct RectShape {
  ShapeRange cols, rows;
  uint32_t colour;
};
struct DiscShape {
  int64_t l, t, r, b;  // ordered box, right and bottom exclusive
  uint32_t colour;
};
struct LineShape {
  int64_t x1, y1, x2, y2;
  uint32_t colour;
};

// The shapes of one W x H picture in drawing order, in its coordinates, added as the calls that
// would draw them; colours are pixels (0x00RRGGBB). A list holds shapes of one kind.
class ShapeList {
 public:
  ShapeList(int W, int H) : W_(W), H_(H) {}

  int Width() const { return W_; }
  int Height() const { return H_; }

  void SetColour(uint32_t pixel) { colour_ = pixel; }
  // PatBlt with a brush of the colour (negative sizes as PatBlt takes them).
  void Fill(int x, int y, int w, int h) {
    if (w == 0 || h == 0) return;
    const RectShape s{FillRange(x, w, W_), FillRange(y, h, H_), colour_};
    if (!s.cols.Empty() && !s.rows.Empty()) rects.push_back(s);
  }
  // Ellipse with pen and brush of the colour: a solid disc.
  void Ellipse(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    for (int64_t v : {l, t, r, b})
      if (v < -raster::kMaxCurveCoord || v > raster::kMaxCurveCoord) return;
    if (r <= l || b <= t || (r - l == 1 && b - t == 1)) return;
    if (r <= 0 || b <= 0 || l >= W_ || t >= H_) return;  // wholly outside the picture
    discs.push_back(DiscShape{l, t, r, b, colour_});
  }
  // MoveTo, then LineTo with a one-pixel pen.
  void Line(int x1, int y1, int x2, int y2, uint32_t colour) {
    lines.push_back(LineShape{x1, y1, x2, y2, colour});
  }

  std::vector<RectShape> rects;
  std::vector<DiscShape> discs;
  std::vector<LineShape> lines;

 private:
  // A fill's extent along one axis by PatBlt's rule (a negative size covers pos + size + 1 ..
  // pos), clipped to 0..length-1.
  static ShapeRange FillRange(int64_t pos, int64_t size, int64_t length) {
    const ShapeRange r =
        size >= 0 ? ShapeRange{pos, pos + size} : ShapeRange{pos + size + 1, pos + 1};
    return ShapeRange{std::max<int64_t>(r.lo, 0), std::min<int64_t>(r.hi, length)};
  }

  int W_, H_;
  uint32_t colour_ = 0;
};

// Draws the background over (0, 0)-(W, H) of dc, then every shape of the list in order, as a
// copy from a picture of them would: through the context's viewport origin and within its clip,
// on a monochrome bitmap white where the picture is white and black elsewhere. The list is
// consumed.
void ComposeShapes(HDC dc, uint32_t background, ShapeList&& shapes);

}  // namespace zun::platform
