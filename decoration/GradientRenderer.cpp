// The gradient is a function of its settings: each pixel ends in the colour of the last band
// that covers it, or the first ramp colour where none does. So the bands are first described as
// shapes (rectangles, discs or lines, in drawing order), then the picture is composed straight
// into the destination: row by row for rectangles and discs, each pixel written once by the
// last shape over it; line by line for the line fans. The shapes use the device context's own
// pixel rules, so the result is the one that drawing every band in turn would give.
#include "decoration/GradientRenderer.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/classes/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PixelOps.h"
#include "platform/graphics/Raster.h"
#include "platform/graphics/Types.h"

namespace zun {
using namespace zun::platform;

namespace {

// Round to nearest, halves to even; the band geometry depends on exactly this rule.
int R(double x) { return int(RoundHalfEven(x)); }
int MD(int a, int b, int c) { return MulDiv(a, b, c); }
constexpr double third = 1.0 / 3.0;

// ---------------------------------------------------------------------------------------------
// Colours

// Every ramp entry read once, in ramp order, so that the first text that is no colour raises
// before any pixel is written; system colours resolve by the table of this moment.
std::vector<COLORREF> ReadRamp(const std::vector<std::string>& ramp) {
  std::vector<COLORREF> out;
  out.reserve(ramp.size());
  for (const std::string& text : ramp) out.push_back(ColorToRGB(StringToColor(text)));
  return out;
}

// The two colours of band i of n between c1 and c2, as pixels: `a` steps from c1 to c2 and has
// no zero channel; `b` steps the other way (only the spectral fan uses it).
struct BandColours {
  uint32_t a, b;
};

BandColours ColoursOf(COLORREF c1, COLORREF c2, int i, int n) {
  const int from[3] = {GetRValue(c1), GetGValue(c1), GetBValue(c1)};
  const int to[3] = {GetRValue(c2), GetGValue(c2), GetBValue(c2)};
  int a[3], b[3];
  for (int k = 0; k < 3; ++k) {
    a[k] = std::max(from[k] + MD(i, to[k] - from[k], n - 1), 1);
    b[k] = from[k] + MD(n - 1 - i, to[k] - from[k], n - 1);
  }
  return {ColorRefToPixel(RGB(uint8_t(a[0]), uint8_t(a[1]), uint8_t(a[2]))),
          ColorRefToPixel(RGB(uint8_t(b[0]), uint8_t(b[1]), uint8_t(b[2])))};
}

// ---------------------------------------------------------------------------------------------
// Shapes

// The half-open pixel range lo..hi-1 of one axis.
struct Range {
  int64_t lo = 0, hi = 0;
  bool Empty() const { return hi <= lo; }
};

// A fill's extent along one axis by PatBlt's rule (a negative size covers pos + size + 1 ..
// pos), clipped to 0..length-1.
Range FillRange(int64_t pos, int64_t size, int64_t length) {
  Range r = size >= 0 ? Range{pos, pos + size} : Range{pos + size + 1, pos + 1};
  return Range{std::max<int64_t>(r.lo, 0), std::min<int64_t>(r.hi, length)};
}

struct RectShape {
  Range cols, rows;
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

// The shapes of one gradient in drawing order, in the coordinates of its W x H picture.
class Shapes {
 public:
  Shapes(int W, int H) : W_(W), H_(H) {}

  void SetColour(uint32_t c) { colour_ = c; }
  // PatBlt with the brush.
  void Fill(int x, int y, int w, int h) {
    if (w == 0 || h == 0) return;
    const RectShape s{FillRange(x, w, W_), FillRange(y, h, H_), colour_};
    if (!s.cols.Empty() && !s.rows.Empty()) rects.push_back(s);
  }
  // Ellipse with pen and brush alike: a solid disc, as the context draws it.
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
  int W_, H_;
  uint32_t colour_ = 0;
};

// Band i of segment seg, with the geometry all styles share: a segment's step along an axis is
// the ramp's share of it, and a band reaches into its segment by its share of the step.
struct Band {
  int seg, i, S, N, W, H;
  BandColours colours;

  // One segment's share of an axis of `length` pixels.
  int Share(int length) const { return R(double(length) / S); }
  // How far band i + k reaches into a step of `step` pixels.
  int Reach(int step, int k = 0) const { return MD(i + k, step, N); }
  // Where this segment starts when each segment advances by `fraction` of `step`.
  int Start(int step, double fraction) const { return R(step * fraction * seg); }
};

void AddBand(TFStyle style, const Band& b, Shapes& out) {
  const int W = b.W, H = b.H, seg = b.seg;
  out.SetColour(b.colours.a);
  switch (style) {
    case TFStyle::Circle:
    case TFStyle::Spectral: {
      // Lines through the centre, from the top edge to the bottom and from left to right.
      const int rowStep = b.Share(H) + 1, top = rowStep * seg;
      const int colStep = b.Share(W) + 1, left = colStep * seg;
      const bool spectral = style == TFStyle::Spectral;
      auto pen = [&](int n) { return !spectral || n % 2 != 0 ? b.colours.a : b.colours.b; };
      for (int j = b.Reach(colStep); j <= b.Reach(colStep, 2); ++j)
        out.Line(left + j, 0, W - j - left, H, pen(j));
      for (int k = b.Reach(rowStep); k <= b.Reach(rowStep, 2); ++k)
        out.Line(0, top + k, W, H - k - top, pen(k));
      break;
    }
    case TFStyle::Horizontal: {
      const int rowStep = b.Share(H) + 1, top = rowStep * seg;
      const int from = b.Reach(rowStep), to = b.Reach(rowStep, 2);
      out.Fill(0, top + from, W, top + to - from);
      break;
    }
    case TFStyle::Vertical: {
      const int colStep = b.Share(W) + 1, left = colStep * seg;
      const int from = b.Reach(colStep), to = b.Reach(colStep, 2);
      out.Fill(left + from, 0, left + to - from, H);
      break;
    }
    case TFStyle::LeftBottom: {
      // Clipped at the right and bottom edges: the colour advances from the top-left corner.
      const int rowStep = b.Share(H) + 1, top = rowStep * seg;
      const int colStep = b.Share(W) + 1, left = colStep * seg;
      const int dx = b.Reach(colStep), dy = b.Reach(rowStep);
      out.Fill(left + dx, top + dy, W - dx, H - dy);
      break;
    }
    case TFStyle::RoundMiddle: {
      // Discs shrinking towards the centre.
      const int rowStep = b.Share(H) + 1, top = b.Start(rowStep, 0.5) + 1;
      const int colStep = b.Share(W) + 1, left = b.Start(colStep, 0.5) + 1;
      const int dx = b.Reach(R(colStep * 0.5) + 1), dy = b.Reach(R(rowStep * 0.5) + 1);
      out.Ellipse(left + dx, top + dy, W - dx - left, H - dy - top);
      break;
    }
    case TFStyle::SquareMiddle: {
      // Rectangles shrinking towards the centre; no + 1 on the steps and starts.
      const int rowStep = b.Share(H), top = b.Start(rowStep, 0.5);
      const int colStep = b.Share(W), left = b.Start(colStep, 0.5);
      const int dx = b.Reach(R(colStep * 0.5)), dy = b.Reach(R(rowStep * 0.5));
      out.Fill(left + dx, top + dy, W - 2 * dx - 2 * left, H - 2 * dy - 2 * top);
      break;
    }
    case TFStyle::DoppelFlash: {
      // Discs anchored at the bottom-right corner and at the top-left corner.
      const int rowStep = b.Share(H) + 1, top = rowStep * seg + 1;
      const int colStep = b.Share(W) + 1, left = colStep * seg + 1;
      const int dx = b.Reach(colStep), dy = b.Reach(rowStep);
      out.Ellipse(left + dx, top + dy, W, H);
      out.Ellipse(0, 0, W - dx - left, H - dy - top);
      break;
    }
    case TFStyle::Singleflash: {
      // Discs anchored at the bottom-right corner; no + 1 on the steps and starts.
      const int rowStep = b.Share(H), top = rowStep * seg;
      const int colStep = b.Share(W), left = colStep * seg;
      const int dx = b.Reach(colStep), dy = b.Reach(rowStep);
      out.Ellipse(left + dx, top + dy, W, H);
      break;
    }
    case TFStyle::MiddleHBar: {
      // Bars coming in from the bottom edge (a fill of negative height) and from the top.
      const int rowStep = b.Share(H) + 1, top = b.Start(rowStep, 0.5) + 1;
      const int outer = R(rowStep * 0.5) + 1, inner = R(rowStep * 0.5);
      const int lower = H - b.Reach(outer), upper = H - b.Reach(outer, 2);
      out.Fill(0, lower - 1 - top, W, upper - lower);
      out.Fill(0, top + b.Reach(inner), W, b.Reach(inner, 2) - b.Reach(inner) + 1);
      break;
    }
    case TFStyle::MiddleVBar: {
      // The same with columns: from the right edge and from the left.
      const int colStep = b.Share(W) + 1, left = b.Start(colStep, 0.5) + 1;
      const int outer = R(colStep * 0.5) + 1, inner = R(colStep * 0.5);
      const int right = W - b.Reach(outer), nearer = W - b.Reach(outer, 2);
      out.Fill(right - 1 - left, 0, nearer - right, H);
      out.Fill(left + b.Reach(inner), 0, b.Reach(inner, 2) - b.Reach(inner) + 1, H);
      break;
    }
    case TFStyle::VerticalDoppelBar: {
      // Three ramps of bars: rightwards from the left edge, leftwards from two thirds of the
      // width, rightwards from there.
      const int colStep = b.Share(W) + 1, left = b.Start(colStep, third) + 1;
      const int reach = R(colStep * third) + 1, twoThirds = 2 * R(W * third);
      const int from = b.Reach(reach), to = b.Reach(reach, 1), width = to - from;
      out.Fill(left + from, 0, width, H);
      out.Fill(twoThirds - to - left, 0, width, H);
      out.Fill(twoThirds + left + from, 0, width, H);
      break;
    }
    case TFStyle::HorizontalDoppelBar: {
      const int rowStep = b.Share(H) + 1, top = b.Start(rowStep, third) + 1;
      const int reach = R(rowStep * third) + 1, twoThirds = 2 * R(H * third);
      const int from = b.Reach(reach), to = b.Reach(reach, 1), height = to - from;
      out.Fill(0, top + from, W, height);
      out.Fill(0, twoThirds - to - top, W, height);
      out.Fill(0, twoThirds + top + from, W, height);
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Composing

// The part of the destination that the picture reaches: picture pixel (x, y) is device pixel
// (x + dx, y + dy), and only the picture columns x0..x1-1 of the rows y0..y1-1 are visible.
struct Target {
  Bitmap* bitmap;
  int64_t dx, dy;
  int64_t x0, x1, y0, y1;

  uint32_t* At(int64_t x, int64_t y) const {
    return bitmap->Row(int32_t(y + dy)) + ptrdiff_t(x + dx);
  }
  // Fills the visible part of the columns lo..hi-1 of row y.
  void Fill(int64_t y, int64_t lo, int64_t hi, uint32_t v) const {
    lo = std::max(lo, x0), hi = std::min(hi, x1);
    if (lo >= hi) return;
    uint32_t* d = At(lo, y);
    const size_t n = size_t(hi - lo);
    if (n < 16) {
      for (size_t k = 0; k < n; ++k) d[k] = v;
    } else {
      pixelops::Fill(d, n, v);
    }
  }
  void CopyRow(int64_t from, int64_t to) const {
    std::memcpy(At(x0, to), At(x0, from), size_t(x1 - x0) * sizeof(uint32_t));
  }
};

// One row of overlapping spans where the last one wins: spans are offered from the last to
// the first, and each pixel is written by the first offered span that covers it, once. What
// is covered is kept as sorted, disjoint ranges; for shapes that nest, that is one range.
class LastWins {
 public:
  explicit LastWins(const Target& t) : t_(t) {}

  void Start(int64_t y) {
    y_ = y;
    covered_.clear();
  }
  // True once the whole visible row is written, so that earlier spans cannot show.
  bool Full() const {
    return covered_.size() == 1 && covered_[0].lo <= t_.x0 && covered_[0].hi >= t_.x1;
  }
  void Offer(Range r, uint32_t colour) {
    r.lo = std::max(r.lo, t_.x0), r.hi = std::min(r.hi, t_.x1);
    if (r.Empty()) return;
    if (covered_.empty()) {
      t_.Fill(y_, r.lo, r.hi, colour);
      covered_.push_back(r);
      return;
    }
    if (covered_.size() == 1 && r.hi >= covered_[0].lo && r.lo <= covered_[0].hi) {
      // The usual case of shapes that nest: one covered range, touched or overlapped.
      Range& c = covered_[0];
      if (r.lo < c.lo) t_.Fill(y_, r.lo, c.lo, colour), c.lo = r.lo;
      if (r.hi > c.hi) t_.Fill(y_, c.hi, r.hi, colour), c.hi = r.hi;
      return;
    }
    // Write the uncovered parts, then merge r into the covered ranges.
    int64_t at = r.lo;
    size_t k = 0;
    while (k < covered_.size() && covered_[k].hi < r.lo) ++k;
    const size_t first = k;
    for (; k < covered_.size() && covered_[k].lo <= r.hi; ++k) {
      if (covered_[k].lo > at) t_.Fill(y_, at, covered_[k].lo, colour);
      at = std::max(at, covered_[k].hi);
    }
    if (at < r.hi) t_.Fill(y_, at, r.hi, colour);
    // covered_[first..k) touch or overlap r: they and r become one range.
    if (first == k) {
      covered_.insert(covered_.begin() + ptrdiff_t(first), r);
      return;
    }
    covered_[first] = Range{std::min(r.lo, covered_[first].lo), std::max(r.hi, covered_[k - 1].hi)};
    covered_.erase(covered_.begin() + ptrdiff_t(first) + 1, covered_.begin() + ptrdiff_t(k));
  }

 private:
  const Target& t_;
  int64_t y_ = 0;
  std::vector<Range> covered_;
};

// The last rectangle over each index of one axis, by painting their ranges along it in order;
// entry 0 stands for index `from`.
std::vector<uint32_t> LastAlong(const std::vector<RectShape>& rects, Range RectShape::*axis,
                                int64_t from, int64_t to) {
  std::vector<uint32_t> last(size_t(to - from), 0);
  for (size_t k = 0; k < rects.size(); ++k) {
    const Range r = rects[k].*axis;
    for (int64_t v = std::max(r.lo, from); v < std::min(r.hi, to); ++v)
      last[size_t(v - from)] = uint32_t(k);
  }
  return last;
}

bool Contains(Range outer, Range inner) { return outer.lo <= inner.lo && inner.hi <= outer.hi; }

// Rectangles, the first of them covering the whole picture. Stripes across the full width or
// height are a function of one coordinate; rectangles that nest, each inside the one before,
// give every pixel the smaller of the last rectangle over its column and the last over its
// row, so each row is a copy of one template row with the middle filled. Anything else is
// composed row by row, once for each run of rows between two rectangle edges.
void ComposeRects(const std::vector<RectShape>& rects, const Target& t) {
  const int64_t W = rects[0].cols.hi, H = rects[0].rows.hi;
  bool fullWidth = true, fullHeight = true, nested = true;
  for (size_t k = 1; k < rects.size(); ++k) {
    fullWidth = fullWidth && rects[k].cols.lo == 0 && rects[k].cols.hi == W;
    fullHeight = fullHeight && rects[k].rows.lo == 0 && rects[k].rows.hi == H;
    nested = nested && Contains(rects[k - 1].cols, rects[k].cols) &&
             Contains(rects[k - 1].rows, rects[k].rows);
  }
  const size_t width = size_t(t.x1 - t.x0);
  if (fullWidth) {
    const std::vector<uint32_t> byRow = LastAlong(rects, &RectShape::rows, t.y0, t.y1);
    for (int64_t y = t.y0; y < t.y1; ++y)
      t.Fill(y, t.x0, t.x1, rects[byRow[size_t(y - t.y0)]].colour);
    return;
  }
  if (fullHeight || nested) {
    const std::vector<uint32_t> byCol = LastAlong(rects, &RectShape::cols, t.x0, t.x1);
    std::vector<uint32_t> row(width);
    for (size_t x = 0; x < width; ++x) row[x] = rects[byCol[x]].colour;
    if (fullHeight) {
      for (int64_t y = t.y0; y < t.y1; ++y)
        std::memcpy(t.At(t.x0, y), row.data(), width * sizeof(uint32_t));
      return;
    }
    const std::vector<uint32_t> byRow = LastAlong(rects, &RectShape::rows, t.y0, t.y1);
    for (int64_t y = t.y0; y < t.y1; ++y) {
      const RectShape& last = rects[byRow[size_t(y - t.y0)]];
      const int64_t lo = std::clamp(last.cols.lo, t.x0, t.x1);
      const int64_t hi = std::clamp(last.cols.hi, lo, t.x1);
      uint32_t* d = t.At(t.x0, y);
      std::memcpy(d, row.data(), size_t(lo - t.x0) * sizeof(uint32_t));
      t.Fill(y, lo, hi, last.colour);
      std::memcpy(d + (hi - t.x0), row.data() + (hi - t.x0), size_t(t.x1 - hi) * sizeof(uint32_t));
    }
    return;
  }
  std::vector<int64_t> edges{t.y0, t.y1};
  for (const RectShape& s : rects)
    for (int64_t e : {s.rows.lo, s.rows.hi})
      if (e > t.y0 && e < t.y1) edges.push_back(e);
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  LastWins row(t);
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int64_t y = edges[e];
    row.Start(y);
    for (size_t k = rects.size(); k-- > 0 && !row.Full();)
      if (rects[k].rows.lo <= y && y < rects[k].rows.hi) row.Offer(rects[k].cols, rects[k].colour);
    for (int64_t yy = y + 1; yy < edges[e + 1]; ++yy) t.CopyRow(y, yy);
  }
}

// Discs over a background: each row is composed from the discs' spans on that row.
void ComposeDiscs(const std::vector<DiscShape>& discs, uint32_t background, const Target& t) {
  // Every disc's spans on the visible rows it reaches, one disc after another; the buffer is
  // kept from call to call.
  struct Rows {
    int64_t from, to;
    size_t first;
  };
  thread_local std::vector<raster::Span> spans;
  spans.clear();
  std::vector<Rows> rows(discs.size());
  for (size_t k = 0; k < discs.size(); ++k) {
    const DiscShape& d = discs[k];
    rows[k] = Rows{std::max(d.t, t.y0), std::min(d.b, t.y1), spans.size()};
    if (rows[k].from >= rows[k].to) continue;
    const auto own =
        raster::RoundShapeSpans(d.l, d.t, d.r, d.b, d.r - d.l, d.b - d.t, rows[k].from, rows[k].to);
    spans.insert(spans.end(), own.begin(), own.end());
  }
  // Rows are composed in blocks, for which the spans are first gathered row by row, so that
  // composing a row reads its spans from one place (an inactive disc has an empty span).
  constexpr int64_t kBlock = 32;
  const size_t K = discs.size();
  thread_local std::vector<raster::Span> block;
  LastWins row(t);
  for (int64_t top = t.y0; top < t.y1; top += kBlock) {
    const int64_t bottom = std::min(top + kBlock, t.y1);
    block.assign(size_t(bottom - top) * K, raster::Span{});
    for (size_t k = 0; k < K; ++k) {
      const Rows& r = rows[k];
      for (int64_t y = std::max(r.from, top); y < std::min(r.to, bottom); ++y)
        block[size_t(y - top) * K + k] = spans[r.first + size_t(y - r.from)];
    }
    for (int64_t y = top; y < bottom; ++y) {
      const raster::Span* own = block.data() + size_t(y - top) * K;
      row.Start(y);
      for (size_t k = K; k-- > 0 && !row.Full();)
        if (!own[k].Empty()) row.Offer(Range{own[k].x0, own[k].x1 + 1}, discs[k].colour);
      row.Offer(Range{t.x0, t.x1}, background);
    }
  }
}

// Lines over a background, drawn in order with the context's line steps.
void ComposeLines(const std::vector<LineShape>& lines, uint32_t background, const Target& t) {
  for (int64_t y = t.y0; y < t.y1; ++y) t.Fill(y, t.x0, t.x1, background);
  const TRect lim{int32_t(t.x0 + t.dx), int32_t(t.y0 + t.dy), int32_t(t.x1 + t.dx),
                  int32_t(t.y1 + t.dy)};
  // A line drawn again later covers all of its earlier drawing, so only the last drawing of
  // each line is made (neighbouring bands share about half their lines).
  std::vector<size_t> order(lines.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  auto ends = [&](size_t k) {
    const LineShape& l = lines[k];
    return std::tuple(l.x1, l.y1, l.x2, l.y2);
  };
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return ends(a) != ends(b) ? ends(a) < ends(b) : a < b; });
  std::vector<bool> last(lines.size(), false);
  for (size_t k = 0; k < order.size(); ++k)
    if (k + 1 == order.size() || ends(order[k]) != ends(order[k + 1])) last[order[k]] = true;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (!last[k]) continue;
    const LineShape& l = lines[k];
    const raster::LineWalk walk =
        raster::WalkLine(l.x1 + t.dx, l.y1 + t.dy, l.x2 + t.dx, l.y2 + t.dy, lim);
    if (walk.count > 0) raster::DrawWalk(t.bitmap->Data(), t.bitmap->Width(), walk, l.colour);
  }
}

}  // namespace

void PaintGradientSettings(TFStyle fillStyle, TColor beginColor, TColor endColor, int noOfColors,
                           const std::vector<std::string>& inBetween, HDC dest, int W, int H,
                           TColor /*background: always covered by the first ramp colour*/,
                           bool forward) {
  // The gradient object keeps NoOfColors within 2..255; plain callers get the nearest valid
  // count, since fewer than two bands would divide by zero in the colour steps.
  const int N = std::clamp(noOfColors, 2, 255);

  std::vector<std::string> texts;
  texts.reserve(inBetween.size() + 2);
  texts.push_back(ColorToString(forward ? beginColor : endColor));
  texts.insert(texts.end(), inBetween.begin(), inBetween.end());
  texts.push_back(ColorToString(forward ? endColor : beginColor));
  const int S = int(texts.size()) - 1;

  // A picture too large for a bitmap fails as making its bitmap would, before anything else.
  if (W < 0 || H < 0 || int64_t(W) * int64_t(H) > Bitmap::kMaxPixels)
    throw EOutOfResources(SOutOfResources);
  // Read before anything is written: a bad entry leaves the destination untouched.
  const std::vector<COLORREF> ramp = ReadRamp(texts);

  Bitmap* bitmap = dest ? dest->GetBitmap() : nullptr;
  if (!bitmap || W == 0 || H == 0) return;
  // The destination's visible part of (0, 0)-(W, H), in picture coordinates.
  const TPoint org = dest->GetViewportOrg();
  const LogicalRect vis = dest->VisibleLogicalRect();
  Target t{bitmap, org.X, org.Y, 0, W, 0, H};
  t.x0 = std::max(t.x0, vis.Left), t.x1 = std::min(t.x1, vis.Right);
  t.y0 = std::max(t.y0, vis.Top), t.y1 = std::min(t.y1, vis.Bottom);
  if (t.x0 >= t.x1 || t.y0 >= t.y1) return;

  Shapes shapes(W, H);
  for (int seg = 0; seg < S; ++seg)
    for (int i = 0; i < N; ++i) {
      const BandColours colours = ColoursOf(ramp[size_t(seg)], ramp[size_t(seg) + 1], i, N);
      AddBand(fillStyle, Band{seg, i, S, N, W, H, colours}, shapes);
    }

  // The first ramp colour covers the picture before any band.
  const uint32_t background = ColorRefToPixel(ramp.front());
  switch (fillStyle) {
    case TFStyle::Circle:
    case TFStyle::Spectral:
      ComposeLines(shapes.lines, background, t);
      break;
    case TFStyle::RoundMiddle:
    case TFStyle::DoppelFlash:
    case TFStyle::Singleflash:
      ComposeDiscs(shapes.discs, background, t);
      break;
    default:
      shapes.rects.insert(shapes.rects.begin(), RectShape{{0, W}, {0, H}, background});
      ComposeRects(shapes.rects, t);
  }

  // On a monochrome destination, as a copy from a colour picture with a white background
  // colour makes it: white where the picture is white, black elsewhere.
  if (bitmap->Monochrome())
    for (int64_t y = t.y0; y < t.y1; ++y)
      pixelops::MonoFromColour(t.At(t.x0, y), t.At(t.x0, y), size_t(t.x1 - t.x0), 0xFFFFFF);
}

}  // namespace zun
