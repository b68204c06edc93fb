// The gradient is a function of its settings: each pixel ends in the colour of the last band
// that covers it, or the first ramp colour where none does. So the bands are first described as
// shapes (rectangles, discs or lines, in drawing order), then the picture is composed straight
// into the destination: row by row for rectangles and discs, each pixel written once by the
// last shape over it; for the line fans, in bands of rows that stay in cache while every line
// crosses them. The shapes use the device context's own pixel rules, so the result is the one
// that drawing every band in turn would give.
#include "decoration/GradientRenderer.h"

#include <algorithm>
#include <cstring>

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
// no zero channel; `b` steps the other way (only the spectral fan uses it: without withB, it is
// black). byLast divides by n - 1.
struct BandColours {
  uint32_t a, b;
};

BandColours ColoursOf(COLORREF c1, COLORREF c2, int i, int n, const MulDivBy& byLast, bool withB) {
  const int from[3] = {GetRValue(c1), GetGValue(c1), GetBValue(c1)};
  const int to[3] = {GetRValue(c2), GetGValue(c2), GetBValue(c2)};
  int a[3], b[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) a[k] = std::max(from[k] + byLast(i, to[k] - from[k]), 1);
  if (withB)
    for (int k = 0; k < 3; ++k) b[k] = from[k] + byLast(n - 1 - i, to[k] - from[k]);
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
  // What every band of the gradient shares, worked out once: the division by N, and one
  // segment's share of the width and of the height.
  const MulDivBy& byN;
  int shareW, shareH;

  // How far band i + k reaches into a step of `step` pixels.
  int Reach(int step, int k = 0) const { return byN(i + k, step); }
  // Where this segment starts when each segment advances by `fraction` of `step`.
  int Start(int step, double fraction) const { return R(step * fraction * seg); }
  // The lines j = Reach(0)..Reach(2) of this band of a fan whose segments are `step` apart,
  // less those that a later band draws again and so covers: the next band of the segment draws
  // Reach(1)..Reach(3), and the next segment's first band its own 0..Reach(2), `step` further
  // on. Neighbouring bands share about half their lines, which are thus made once.
  Range Undrawn(int step) const {
    const int from = Reach(step), to = Reach(step, 2) + 1;
    if (i + 1 < N) return {from, std::min(to, Reach(step, 1))};
    if (seg + 1 < S) return {from, std::min(to, step)};  // to <= step + Reach(2) of band 0
    return {from, to};
  }
};

void AddBand(TFStyle style, const Band& b, Shapes& out) {
  const int W = b.W, H = b.H, seg = b.seg;
  out.SetColour(b.colours.a);
  switch (style) {
    case TFStyle::Circle:
    case TFStyle::Spectral: {
      // Lines through the centre, from the top edge to the bottom and from left to right.
      const int rowStep = b.shareH + 1, top = rowStep * seg;
      const int colStep = b.shareW + 1, left = colStep * seg;
      const bool spectral = style == TFStyle::Spectral;
      auto pen = [&](int n) { return !spectral || n % 2 != 0 ? b.colours.a : b.colours.b; };
      const Range cols = b.Undrawn(colStep), rows = b.Undrawn(rowStep);
      for (int64_t j = cols.lo; j < cols.hi; ++j)
        out.Line(left + int(j), 0, W - int(j) - left, H, pen(int(j)));
      for (int64_t k = rows.lo; k < rows.hi; ++k)
        out.Line(0, top + int(k), W, H - int(k) - top, pen(int(k)));
      break;
    }
    case TFStyle::Horizontal: {
      const int rowStep = b.shareH + 1, top = rowStep * seg;
      const int from = b.Reach(rowStep), to = b.Reach(rowStep, 2);
      out.Fill(0, top + from, W, top + to - from);
      break;
    }
    case TFStyle::Vertical: {
      const int colStep = b.shareW + 1, left = colStep * seg;
      const int from = b.Reach(colStep), to = b.Reach(colStep, 2);
      out.Fill(left + from, 0, left + to - from, H);
      break;
    }
    case TFStyle::LeftBottom: {
      // Clipped at the right and bottom edges: the colour advances from the top-left corner.
      const int rowStep = b.shareH + 1, top = rowStep * seg;
      const int colStep = b.shareW + 1, left = colStep * seg;
      const int dx = b.Reach(colStep), dy = b.Reach(rowStep);
      out.Fill(left + dx, top + dy, W - dx, H - dy);
      break;
    }
    case TFStyle::RoundMiddle: {
      // Discs shrinking towards the centre.
      const int rowStep = b.shareH + 1, top = b.Start(rowStep, 0.5) + 1;
      const int colStep = b.shareW + 1, left = b.Start(colStep, 0.5) + 1;
      const int dx = b.Reach(R(colStep * 0.5) + 1), dy = b.Reach(R(rowStep * 0.5) + 1);
      out.Ellipse(left + dx, top + dy, W - dx - left, H - dy - top);
      break;
    }
    case TFStyle::SquareMiddle: {
      // Rectangles shrinking towards the centre; no + 1 on the steps and starts.
      const int rowStep = b.shareH, top = b.Start(rowStep, 0.5);
      const int colStep = b.shareW, left = b.Start(colStep, 0.5);
      const int dx = b.Reach(R(colStep * 0.5)), dy = b.Reach(R(rowStep * 0.5));
      out.Fill(left + dx, top + dy, W - 2 * dx - 2 * left, H - 2 * dy - 2 * top);
      break;
    }
    case TFStyle::DoppelFlash: {
      // Discs anchored at the bottom-right corner and at the top-left corner.
      const int rowStep = b.shareH + 1, top = rowStep * seg + 1;
      const int colStep = b.shareW + 1, left = colStep * seg + 1;
      const int dx = b.Reach(colStep), dy = b.Reach(rowStep);
      out.Ellipse(left + dx, top + dy, W, H);
      out.Ellipse(0, 0, W - dx - left, H - dy - top);
      break;
    }
    case TFStyle::Singleflash: {
      // Discs anchored at the bottom-right corner; no + 1 on the steps and starts.
      const int rowStep = b.shareH, top = rowStep * seg;
      const int colStep = b.shareW, left = colStep * seg;
      const int dx = b.Reach(colStep), dy = b.Reach(rowStep);
      out.Ellipse(left + dx, top + dy, W, H);
      break;
    }
    case TFStyle::MiddleHBar: {
      // Bars coming in from the bottom edge (a fill of negative height) and from the top.
      const int rowStep = b.shareH + 1, top = b.Start(rowStep, 0.5) + 1;
      const int outer = R(rowStep * 0.5) + 1, inner = R(rowStep * 0.5);
      const int lower = H - b.Reach(outer), upper = H - b.Reach(outer, 2);
      out.Fill(0, lower - 1 - top, W, upper - lower);
      out.Fill(0, top + b.Reach(inner), W, b.Reach(inner, 2) - b.Reach(inner) + 1);
      break;
    }
    case TFStyle::MiddleVBar: {
      // The same with columns: from the right edge and from the left.
      const int colStep = b.shareW + 1, left = b.Start(colStep, 0.5) + 1;
      const int outer = R(colStep * 0.5) + 1, inner = R(colStep * 0.5);
      const int right = W - b.Reach(outer), nearer = W - b.Reach(outer, 2);
      out.Fill(right - 1 - left, 0, nearer - right, H);
      out.Fill(left + b.Reach(inner), 0, b.Reach(inner, 2) - b.Reach(inner) + 1, H);
      break;
    }
    case TFStyle::VerticalDoppelBar: {
      // Three ramps of bars: rightwards from the left edge, leftwards from two thirds of the
      // width, rightwards from there.
      const int colStep = b.shareW + 1, left = b.Start(colStep, third) + 1;
      const int reach = R(colStep * third) + 1, twoThirds = 2 * R(W * third);
      const int from = b.Reach(reach), to = b.Reach(reach, 1), width = to - from;
      out.Fill(left + from, 0, width, H);
      out.Fill(twoThirds - to - left, 0, width, H);
      out.Fill(twoThirds + left + from, 0, width, H);
      break;
    }
    case TFStyle::HorizontalDoppelBar: {
      const int rowStep = b.shareH + 1, top = b.Start(rowStep, third) + 1;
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

// n pixels from d on; most runs here are short, and a plain loop beats the fill's set-up.
void SmallFill(uint32_t* d, size_t n, uint32_t v) {
  if (n < 16) {
    for (size_t k = 0; k < n; ++k) d[k] = v;
  } else {
    pixelops::Fill(d, n, v);
  }
}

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
    SmallFill(At(lo, y), size_t(hi - lo), v);
  }
  void CopyRow(int64_t from, int64_t to) const {
    std::memcpy(At(x0, to), At(x0, from), size_t(x1 - x0) * sizeof(uint32_t));
  }
};

// Writers of the columns lo..hi-1 (hi > lo) of a row, exactly: nothing beside them changes, so
// the pieces of a row may be written in any order.
struct PlainPut {
  static constexpr bool kVector = false;  // whether the composer around it may use AVX2
  void operator()(uint32_t* row, int64_t lo, int64_t hi, uint32_t v) const {
    SmallFill(row + lo, size_t(hi - lo), v);
  }
  // Eight pixels from d on.
  void Store8(uint32_t* d, uint32_t v) const {
#if defined(__SSE2__)
    const __m128i vv = _mm_set1_epi32(int32_t(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), vv);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), vv);
#else
    for (int k = 0; k < 8; ++k) d[k] = v;
#endif
  }
  // Sixteen pixels from d on, of the colour at v.
  void Store16(uint32_t* d, const uint32_t* v) const {
    Store8(d, *v);
    Store8(d + 8, *v);
  }
};

#if defined(ZUN_PIXELOPS_AVX)
// Most pieces of a row of discs are a few pixels wide: a masked store writes one without a loop
// whose length the processor would have to guess; longer ones are written eight pixels at a
// time, the last eight overlapping the ones before.
struct AvxPut {
  static constexpr bool kVector = true;
  __attribute__((target("avx"))) void operator()(uint32_t* row, int64_t lo, int64_t hi,
                                                 uint32_t v) const {
    alignas(32) static constexpr int32_t kMask[16] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                      0,  0,  0,  0,  0,  0,  0,  0};
    float* d = reinterpret_cast<float*>(row + lo);
    const int64_t n = hi - lo;
    const __m256 vv = _mm256_castsi256_ps(_mm256_set1_epi32(int32_t(v)));
    if (n < 8) {
      const __m256i mask = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kMask + 8 - n));
      _mm256_maskstore_ps(d, mask, vv);
      return;
    }
    for (int64_t k = 0; k + 8 < n; k += 8) _mm256_storeu_ps(d + k, vv);
    _mm256_storeu_ps(d + n - 8, vv);
  }
  __attribute__((target("avx"))) void Store8(uint32_t* d, uint32_t v) const {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_set1_epi32(int32_t(v)));
  }
  // The colour is spread straight from memory, once: a colour in a register would go through
  // the stack (AVX has no spread from a general register), and one read again after the first
  // store may have to wait for it; either costs a piece about as much as its stores.
  __attribute__((target("avx"))) void Store16(uint32_t* d, const uint32_t* v) const {
    const __m256 vv = _mm256_broadcast_ss(reinterpret_cast<const float*>(v));
    _mm256_storeu_ps(reinterpret_cast<float*>(d), vv);
    _mm256_storeu_ps(reinterpret_cast<float*>(d + 8), vv);
  }
};
#endif

// One row of overlapping spans where the last one wins: spans are offered from the last to
// the first, and each pixel is written by the first offered span that covers it, once. What
// is covered is kept as sorted, disjoint ranges; for shapes that nest, that is one range, kept
// apart from the list. Columns are counted from the row's first visible one, `width` of them.
template <class Put>
class LastWins {
 public:
  LastWins(int64_t width, Put put) : width_(width), put_(put) {}

  void Start(uint32_t* row) {
    row_ = row;
    lo_ = hi_ = 0;
    many_ = false;
  }
  // Takes the n ranges (sorted, apart, n >= 1) as written already.
  void Seed(const Range* r, int n) {
    if (n == 1) {
      lo_ = r[0].lo, hi_ = r[0].hi;
      return;
    }
    many_ = true;
    covered_.assign(r, r + n);
  }
  // True once the whole row is written, so that earlier spans cannot show.
  bool Full() const {
    if (many_) return covered_.size() == 1 && covered_[0].lo <= 0 && covered_[0].hi >= width_;
    return lo_ <= 0 && hi_ >= width_;
  }
  // The columns lo..hi-1, clipped to the row.
  void Offer(int64_t lo, int64_t hi, uint32_t colour) {
    lo = std::max<int64_t>(lo, 0), hi = std::min(hi, width_);
    if (hi <= lo) return;
    if (!many_) {
      if (hi_ <= lo_) {
        put_(row_, lo, hi, colour);
        lo_ = lo, hi_ = hi;
        return;
      }
      if (hi >= lo_ && lo <= hi_) {  // touching or overlapping: the covered range grows
        if (lo < lo_) put_(row_, lo, lo_, colour), lo_ = lo;
        if (hi > hi_) put_(row_, hi_, hi, colour), hi_ = hi;
        return;
      }
      many_ = true;
      covered_.assign(1, Range{lo_, hi_});
    }
    // Write the uncovered parts, then merge the span into the covered ranges.
    int64_t at = lo;
    size_t k = 0;
    while (k < covered_.size() && covered_[k].hi < lo) ++k;
    const size_t first = k;
    for (; k < covered_.size() && covered_[k].lo <= hi; ++k) {
      if (covered_[k].lo > at) put_(row_, at, covered_[k].lo, colour);
      at = std::max(at, covered_[k].hi);
    }
    if (at < hi) put_(row_, at, hi, colour);
    // covered_[first..k) touch or overlap the span: they and it become one range.
    if (first == k) {
      covered_.insert(covered_.begin() + ptrdiff_t(first), Range{lo, hi});
      return;
    }
    covered_[first] = Range{std::min(lo, covered_[first].lo), std::max(hi, covered_[k - 1].hi)};
    covered_.erase(covered_.begin() + ptrdiff_t(first) + 1, covered_.begin() + ptrdiff_t(k));
  }

 private:
  int64_t width_;
  Put put_;
  uint32_t* row_ = nullptr;
  int64_t lo_ = 0, hi_ = 0;  // the covered range while there is just one
  bool many_ = false;
  std::vector<Range> covered_;
};

// The last rectangle over each index of one axis; entry 0 stands for index `from`. Taken from
// the last rectangle to the first, each writing only what no later one covers, while what is
// covered stays one range (rectangles that nest, stripes that touch); else by painting every
// range in order.
std::vector<uint32_t> LastAlong(const std::vector<RectShape>& rects, Range RectShape::*axis,
                                int64_t from, int64_t to) {
  std::vector<uint32_t> last(size_t(to - from), 0);
  int64_t lo = 0, hi = 0;
  size_t k = rects.size();
  for (; k-- > 0;) {
    const Range r = rects[k].*axis;
    const int64_t a = std::max(r.lo, from) - from, b = std::min(r.hi, to) - from;
    if (b <= a) continue;
    if (hi <= lo) {
      lo = a, hi = b;
      std::fill(last.begin() + a, last.begin() + b, uint32_t(k));
    } else if (b >= lo && a <= hi) {
      if (a < lo) std::fill(last.begin() + a, last.begin() + lo, uint32_t(k)), lo = a;
      if (b > hi) std::fill(last.begin() + hi, last.begin() + b, uint32_t(k)), hi = b;
    } else {
      break;
    }
  }
  if (k == size_t(-1)) return last;
  for (size_t j = 0; j < rects.size(); ++j) {
    const Range r = rects[j].*axis;
    for (int64_t v = std::max(r.lo, from); v < std::min(r.hi, to); ++v)
      last[size_t(v - from)] = uint32_t(j);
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
  LastWins<PlainPut> row(t.x1 - t.x0, PlainPut{});
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int64_t y = edges[e];
    row.Start(t.At(t.x0, y));
    for (size_t k = rects.size(); k-- > 0 && !row.Full();)
      if (rects[k].rows.lo <= y && y < rects[k].rows.hi)
        row.Offer(rects[k].cols.lo - t.x0, rects[k].cols.hi - t.x0, rects[k].colour);
    for (int64_t yy = y + 1; yy < edges[e + 1]; ++yy) t.CopyRow(y, yy);
  }
}

// How a picture of discs repeats itself, so that half its rows can be copied. When every disc's
// box is centred on the same row, row y is row `rows` - 1 - y. When the discs come in groups of
// one colour, one after the other, and each group is its own half-turn about a common centre
// (a disc centred there, or a pair of a disc and its half-turned copy), row y is that row read
// backwards, provided the visible columns are centred there too: the last disc over a pixel
// and the last over its half-turned pixel are then of one group.
struct Symmetry {
  enum Kind { None, Rows, HalfTurn } kind = None;
  int64_t rows = 0;  // twice the centre row, plus one
};

Symmetry SymmetryOf(const std::vector<DiscShape>& discs, const Target& t) {
  if (discs.empty()) return {};
  const int64_t my = discs[0].t + discs[0].b;
  bool rows = true;
  for (const DiscShape& d : discs) rows = rows && d.t + d.b == my;
  if (rows) return {Symmetry::Rows, my};
  // The centre (doubled) is that of the first disc, or of the first disc and the next.
  auto halfTurn = [&](int64_t mx, int64_t mY) {
    if (t.x0 + t.x1 != mx) return false;
    auto centred = [&](const DiscShape& d) { return d.l + d.r == mx && d.t + d.b == mY; };
    auto turned = [&](const DiscShape& d, const DiscShape& e) {
      return e.l == mx - d.r && e.r == mx - d.l && e.t == mY - d.b && e.b == mY - d.t &&
             e.colour == d.colour;
    };
    for (size_t k = 0; k < discs.size();) {
      if (centred(discs[k]))
        ++k;
      else if (k + 1 < discs.size() && turned(discs[k], discs[k + 1]))
        k += 2;
      else
        return false;
    }
    return true;
  };
  const DiscShape& d = discs[0];
  if (halfTurn(d.l + d.r, d.t + d.b)) return {Symmetry::HalfTurn, d.t + d.b};
  if (discs.size() > 1 && halfTurn(d.l + discs[1].r, d.t + discs[1].b))
    return {Symmetry::HalfTurn, d.t + discs[1].b};
  return {};
}

// Whether every disc is its own mirror image about the middle of the visible columns.
bool MirroredColumns(const std::vector<DiscShape>& discs, const Target& t) {
  for (const DiscShape& d : discs)
    if (d.l + d.r != t.x0 + t.x1) return false;
  return !discs.empty();
}

// The span of every disc on every visible row, clipped to the row and counted from x0: disc k's
// span on visible row y is the columns lo..hi-1 with lo at k V + y - y0 of `los` and hi at the
// same place of `his` (hi <= lo: none there), V being the visible rows. `last` gets the last disc
// that reaches each visible row (-1: none). Each disc's boundary is traced once; discs of the
// same size share one trace.
struct DiscSpans {
  static constexpr size_t kBlockRows = 16;
  std::vector<int32_t> los, his, last;

  // Only the visible rows before `listed` are listed (the others are left as they were).
  void List(const std::vector<DiscShape>& discs, const Target& t, int64_t listed) {
    const size_t K = discs.size();
    const int64_t width = t.x1 - t.x0;
    const int64_t V = t.y1 - t.y0;
    // With room past the last row for reading a whole block of rows (Nesting::Of).
    los.resize(K * size_t(V) + kBlockRows);
    his.resize(K * size_t(V) + kBlockRows);
    last.resize(size_t(V));
    Fill(last.data(), V, -1);
    // The boundaries of all visible discs first, in one batch (discs of the same size in a row
    // share one), which traces several at once.
    traceOf.resize(K);
    boxes.clear();
    size_t at = 0;
    for (size_t k = 0; k < K; ++k) {
      const DiscShape& d = discs[k];
      const int64_t from = std::clamp(d.t, t.y0, listed), to = std::clamp(d.b, from, listed);
      if (from >= to) continue;
      const int64_t w = d.r - d.l, h = d.b - d.t;
      if (boxes.empty() || boxes.back().w != w || boxes.back().h != h) {
        boxes.push_back(raster::EllipseBox{w, h, at});
        at += size_t(h - h / 2);
      }
      traceOf[k] = boxes.size() - 1;
    }
    lower.resize(at);
    raster::EllipseLowerExtents(boxes.data(), boxes.size(), lower.data());
    size_t mirrored = SIZE_MAX;
    for (size_t k = 0; k < K; ++k) {
      const DiscShape& d = discs[k];
      int32_t* lo = los.data() + k * size_t(V);
      int32_t* hi = his.data() + k * size_t(V);
      const int64_t from = std::clamp(d.t, t.y0, listed), to = std::clamp(d.b, from, listed);
      // The rows it misses need only hi 0: no lo is ever below 0, so hi <= lo there.
      Fill(hi, from - t.y0, 0);
      Fill(hi + (to - t.y0), listed - to, 0);
      if (from >= to) continue;
      Fill(last.data() + (from - t.y0), to - from, int32_t(k));
      const int64_t h = d.b - d.t, half = h / 2;
      if (traceOf[k] != mirrored) {
        // Every row's extent: the lower half as traced, the upper half its mirror.
        mirrored = traceOf[k];
        extents.resize(size_t(h));
        const int32_t* traced = lower.data() + boxes[mirrored].at;
        std::copy(traced, traced + (h - half), extents.data() + half);
        pixelops::Reverse(reinterpret_cast<uint32_t*>(extents.data()),
                          reinterpret_cast<const uint32_t*>(traced + (h - 2 * half)), size_t(half));
      }
      SpansOf(d, extents.data() + (from - d.t), lo + (from - t.y0), hi + (from - t.y0), to - from,
              t.x0, width);
    }
  }

 private:
  std::vector<raster::EllipseBox> boxes;
  std::vector<size_t> traceOf;   // disc k's box in `boxes`, for the visible discs
  std::vector<int32_t> lower;    // the boxes' traced lower halves
  std::vector<int32_t> extents;  // every row's extent of the disc being listed

  static void Fill(int32_t* d, int64_t n, int32_t v) {
    if (n > 0) pixelops::Fill(reinterpret_cast<uint32_t*>(d), size_t(n), uint32_t(v));
  }
  // The spans of n rows of disc d from the extents x of those rows: with x the extent of a row
  // (-1: an empty row) the span is left - x .. right + x - 1; both stay within 32 bits, as the
  // picture does.
  static void SpansOf(const DiscShape& d, const int32_t* __restrict x, int32_t* __restrict l,
                      int32_t* __restrict r, int64_t rows, int64_t x0, int64_t width) {
    const int64_t w = d.r - d.l;
    const int32_t left = int32_t(d.l + w - 1 - x0), right = int32_t(d.l + 1 - x0);
    const int32_t end = int32_t(width);
    int64_t n = 0;
#if defined(__SSE2__)
    // Four rows at a time (the baseline SSE2 has no 32-bit min and max: compare and select).
    const __m128i vl = _mm_set1_epi32(left), vr = _mm_set1_epi32(right), ve = _mm_set1_epi32(end);
    for (; n + 4 <= rows; n += 4) {
      const __m128i xs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + n));
      const __m128i a = _mm_sub_epi32(vl, xs), b = _mm_add_epi32(vr, xs);
      const __m128i past = _mm_cmpgt_epi32(b, ve);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(l + n),
                       _mm_and_si128(a, _mm_cmpgt_epi32(a, _mm_setzero_si128())));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(r + n),
                       _mm_or_si128(_mm_and_si128(past, ve), _mm_andnot_si128(past, b)));
    }
#endif
    for (; n < rows; ++n) {
      l[n] = std::max(left - x[n], 0);
      r[n] = std::min(right + x[n], end);
    }
  }
};

// What the discs cover on each of kRows consecutive rows, offered from the last disc to the
// first, while that stays one range: on row j, the discs from k on cover the columns
// lo[k kRows + j] .. hi[k kRows + j] - 1. A row is nested when every disc's span there touches
// what the later ones cover (or is the first); `top` is the last disc with a span there (-1:
// none).
struct Nesting {
  static constexpr int64_t kRows = int64_t(DiscSpans::kBlockRows);
  std::vector<int32_t> lo, hi;
  int32_t top[kRows];
  bool nested[kRows];

  // From the spans of discs 0..last on the rows from `los` and `his` on, `stride` apart from disc
  // to disc; `width` columns. `vector`: with AVX2 where the processor has it.
  void Of(const int32_t* los, const int32_t* his, size_t stride, int64_t last, int64_t width,
          bool vector) {
    lo.resize(size_t(last + 1) * kRows);
    hi.resize(size_t(last + 1) * kRows);
#if defined(ZUN_PIXELOPS_AVX)
    if (vector && pixelops::HaveAvx2()) return OfAvx2(los, his, stride, last, width);
#endif
    (void)vector;
    for (int64_t j = 0; j < kRows; ++j) {
      int32_t l = int32_t(width), h = 0, t = -1;
      bool apart = false;
      for (int64_t k = last; k >= 0; --k) {
        const int32_t a = los[size_t(k) * stride + size_t(j)],
                      b = his[size_t(k) * stride + size_t(j)];
        if (b > a) {
          apart = apart || (t >= 0 && (a > h || b < l));
          l = std::min(l, a), h = std::max(h, b), t = std::max(t, int32_t(k));
        }
        lo[size_t(k * kRows + j)] = l, hi[size_t(k * kRows + j)] = h;
      }
      top[j] = t, nested[j] = !apart;
    }
  }

 private:
#if defined(ZUN_PIXELOPS_AVX)
  // The same, eight rows to a vector.
  __attribute__((target("avx2"))) void OfAvx2(const int32_t* los, const int32_t* his, size_t stride,
                                              int64_t last, int64_t width) {
    static_assert(kRows == 16);
    __m256i l[2], h[2], t[2], apart[2];
    for (int v = 0; v < 2; ++v) {
      l[v] = _mm256_set1_epi32(int32_t(width)), h[v] = _mm256_setzero_si256();
      t[v] = _mm256_setzero_si256(), apart[v] = _mm256_setzero_si256();  // t: top + 1
    }
    for (int64_t k = last; k >= 0; --k) {
      const __m256i k1 = _mm256_set1_epi32(int32_t(k + 1));
      for (int v = 0; v < 2; ++v) {
        const size_t at = size_t(k) * stride + size_t(8 * v);
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(los + at));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(his + at));
        const __m256i span = _mm256_cmpgt_epi32(b, a),
                      any = _mm256_cmpgt_epi32(t[v], _mm256_setzero_si256());
        const __m256i away =
            _mm256_or_si256(_mm256_cmpgt_epi32(a, h[v]), _mm256_cmpgt_epi32(l[v], b));
        apart[v] = _mm256_or_si256(apart[v], _mm256_and_si256(_mm256_and_si256(span, any), away));
        l[v] = _mm256_blendv_epi8(l[v], _mm256_min_epi32(l[v], a), span);
        h[v] = _mm256_blendv_epi8(h[v], _mm256_max_epi32(h[v], b), span);
        t[v] = _mm256_max_epi32(t[v], _mm256_and_si256(span, k1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(lo.data() + k * kRows + 8 * v), l[v]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(hi.data() + k * kRows + 8 * v), h[v]);
      }
    }
    alignas(32) int32_t tops[kRows], aparts[kRows];
    for (int v = 0; v < 2; ++v) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(tops + 8 * v), t[v]);
      _mm256_store_si256(reinterpret_cast<__m256i*>(aparts + 8 * v), apart[v]);
    }
    for (int64_t j = 0; j < kRows; ++j) top[j] = tops[j] - 1, nested[j] = aparts[j] == 0;
  }
#endif
};

// A nested row (see Nesting), from its ranges: the discs from k on cover lo_k..hi_k - 1, ranges
// that shrink as k grows, so that a pixel belongs to the last k whose range holds it. From left
// to right, the row is the background, then disc k from lo_k to lo_k+1 for k up to the top disc,
// the top disc's own span, disc k from hi_k+1 to hi_k for k back down, and the background. Written
// in that order, each piece as one or two 8-pixel stores that reach into the pieces after it,
// unless it is longer or would reach past the row. Where one family of discs takes over from
// another, every other piece is empty, and skipping those is cheaper than storing them.
template <class Put>
void ComposeNestedRow(uint32_t* row, int64_t width, const int32_t* lo, const int32_t* hi,
                      int64_t top, const uint32_t* colours, uint32_t background, Put put) {
  constexpr int64_t S = Nesting::kRows;
  // The colour stays where it is kept, to be spread into a vector from there (see AvxPut). The
  // two stores read it each, not once through Store16 as the mirrored rows do: that measured
  // a tenth slower on DoppelFlash's rows, though the reason did not show.
  auto piece = [&](int64_t from, int64_t to, const uint32_t* c) {
    if (to == from) return;
    if (to - from <= 8 && from + 8 <= width) {
      put.Store8(row + from, *c);
    } else if (to - from <= 16 && from + 16 <= width) {
      put.Store8(row + from, *c);
      put.Store8(row + from + 8, *c);
    } else {
      put(row, from, to, *c);
    }
  };
  if (lo[0] > 0) put(row, 0, lo[0], background);
  for (int64_t k = 0; k < top; ++k) piece(lo[k * S], lo[(k + 1) * S], colours + k);
  piece(lo[top * S], hi[top * S], colours + top);
  for (int64_t k = top; k-- > 0;) piece(hi[(k + 1) * S], hi[k * S], colours + k);
  if (hi[0] < width) put(row, hi[0], width, background);
}

// A row of discs that are each their own mirror image about the middle of the visible columns
// (so that every span reaching the left half runs on to the middle), composed in its left half
// only, to be mirrored (MirrorRow). A pixel there belongs to the last disc whose span starts at or
// before it; while the spans start further right from disc to disc (discs that nest), the row is a
// run of pieces from one start to the next, written first to last, each as one or two 8-pixel
// stores reaching right into what later pieces or the mirror image overwrite. False, with the row
// to be composed as any other, where the starts go back or the row is too narrow for the reach.
template <class Put>
bool ComposeMirroredRow(uint32_t* row, int64_t width, const int32_t* los, const int32_t* his,
                        size_t stride, size_t count, const uint32_t* colours,
                        const uint32_t* background, Put put) {
  const int64_t half = (width + 1) / 2;
  if (half + 16 > width) return false;
  int64_t from = 0;  // where the piece of colour *c starts
  const uint32_t* c = background;
  // Each span is its own mirror image (lo + hi = width), so one that is not empty starts before
  // the middle, and every piece ends there at the latest.
  for (const uint32_t *next = colours, *end = colours + count; next != end;
       ++next, los += stride, his += stride) {
    const int64_t lo = *los;
    if (*his <= lo) continue;
    if (lo < from) return false;
    if (lo <= from + 8) {
      put.Store8(row + from, *c);
    } else {
      put.Store16(row + from, c);
      if (lo > from + 16) put(row, from + 16, lo, *c);
    }
    from = lo, c = next;
  }
  put(row, from, half, *c);
  return true;
}

// The right half of a row composed as above: its left half backwards.
void MirrorRow(uint32_t* row, int64_t width) {
  const int64_t half = (width + 1) / 2;
  pixelops::Reverse(row + half, row, size_t(width - half));
}

// Discs over a background. Every row is composed from the discs' spans on it, offered from the
// last disc to the first. While what is covered stays one or two ranges (discs that nest or
// overlap in turn, or two such families), each disc adds at most a piece on either side of a
// range; everything beyond the ranges is still to be written, by earlier discs or the
// background, so a short piece is written as eight pixels reaching away from its range, with no
// loop. A span apart from both ranges hands the rest of the row to the general composer, which
// writes every pixel left uncovered.
template <class Put>
void ComposeDiscsWith(const std::vector<DiscShape>& discs, uint32_t background, const Target& t,
                      Put put) {
  const int64_t width = t.x1 - t.x0;
  const int64_t V = t.y1 - t.y0;
  // Kept from call to call.
  thread_local DiscSpans spans;
  const Symmetry sym = SymmetryOf(discs, t);
  // Where the rows from the middle on to the last visible one all mirror rows before them, only
  // the rows before the middle are composed, and only their spans listed.
  int64_t listed = t.y1;
  if (sym.kind != Symmetry::None) {
    const int64_t middle = std::max(t.y0, (sym.rows + 1) >> 1);  // the first row y > rows - 1 - y
    if (middle < t.y1 && sym.rows - 1 - (t.y1 - 1) >= t.y0) listed = middle;
  }
  spans.List(discs, t, listed);
  const std::vector<int32_t>&los = spans.los, &his = spans.his, &last = spans.last;
  const DiscShape* disc = discs.data();
  const bool mirrored = MirroredColumns(discs, t);
  thread_local Nesting nesting;
  thread_local std::vector<uint32_t> colours;
  colours.resize(discs.size());
  for (size_t k = 0; k < discs.size(); ++k) colours[k] = discs[k].colour;
  int64_t block = -1;  // the first row that `nesting` holds
  LastWins<Put> general(width, put);
  uint32_t* unmirrored = nullptr;  // a row composed in its left half, still to be mirrored
  for (int64_t y = t.y0; y < t.y1; ++y) {
    uint32_t* row = t.At(t.x0, y);
    // A row that mirrors one composed already is a copy of it.
    if (sym.kind != Symmetry::None) {
      const int64_t mirror = sym.rows - 1 - y;
      if (mirror >= t.y0 && mirror < y) {
        if (unmirrored) MirrorRow(unmirrored, width), unmirrored = nullptr;
        const uint32_t* from = t.At(t.x0, mirror);
        if (sym.kind == Symmetry::Rows)
          std::memcpy(row, from, size_t(width) * sizeof(uint32_t));
        else
          pixelops::Reverse(row, from, size_t(width));
        continue;
      }
    }
    // What is covered: up to two ranges, a..ah-1 left of b..bh-1 (kept in locals, so that they
    // stay in registers). A range grows by a span that touches it; its new pieces may be written
    // as far as `lower` and `upper` (the row's ends, or the other range), since what lies
    // between is still uncovered.
    int64_t a = 0, ah = 0, b = 0, bh = 0;
    int ranges = 0;
    auto grow = [&](int64_t& rlo, int64_t& rhi, int64_t lo, int64_t hi, int64_t lower,
                    int64_t upper, uint32_t c) {
      const int64_t nlo = std::min(lo, rlo), nhi = std::max(hi, rhi);
      if (rlo - nlo <= 8 && rlo - 8 >= lower)
        put.Store8(row + rlo - 8, c);
      else
        put(row, nlo, rlo, c);
      if (nhi - rhi <= 8 && rhi + 8 <= upper)
        put.Store8(row + rhi, c);
      else
        put(row, rhi, nhi, c);
      rlo = nlo, rhi = nhi;
    };
    if (mirrored &&
        ComposeMirroredRow(row, width, los.data() + size_t(y - t.y0), his.data() + size_t(y - t.y0),
                           size_t(V), size_t(last[size_t(y - t.y0)] + 1), colours.data(),
                           &background, put)) {
      // Mirrored once the next row is composed: read back at once, the left half would come
      // from stores still on their way to the cache, which costs several times the copy.
      if (unmirrored) MirrorRow(unmirrored, width);
      unmirrored = row;
      continue;
    }
    if (!mirrored) {
      if (block < 0 || y >= block + Nesting::kRows) {
        block = y;
        int64_t top = -1;
        for (int64_t r = block; r < std::min(block + Nesting::kRows, listed); ++r)
          top = std::max<int64_t>(top, last[size_t(r - t.y0)]);
        nesting.Of(los.data() + size_t(block - t.y0), his.data() + size_t(block - t.y0), size_t(V),
                   top, width, Put::kVector);
      }
      const int64_t j = y - block;
      if (nesting.nested[j] && nesting.top[j] >= 0) {
        ComposeNestedRow(row, width, nesting.lo.data() + j, nesting.hi.data() + j, nesting.top[j],
                         colours.data(), background, put);
        continue;
      }
    }
    int64_t lo = 0, hi = 0;
    size_t k = size_t(last[size_t(y - t.y0)] + 1);
    bool apart = false;
    // Disc k's span on this row, stepping from the last disc to the first.
    const int32_t* los_k = los.data() + k * size_t(V) + size_t(y - t.y0);
    const int32_t* his_k = his.data() + k * size_t(V) + size_t(y - t.y0);
    while (k-- > 0) {
      los_k -= V, his_k -= V;
      lo = *los_k, hi = *his_k;
      if (hi <= lo) continue;
      const uint32_t c = disc[k].colour;
      if (ranges == 1) {
        if (hi >= a && lo <= ah) {
          grow(a, ah, lo, hi, 0, width, c);
          if (a == 0 && ah == width) break;  // nothing else shows
        } else {
          put(row, lo, hi, c);
          if (hi < a)
            b = a, bh = ah, a = lo, ah = hi;
          else
            b = lo, bh = hi;
          ranges = 2;
        }
        continue;
      }
      if (ranges == 0) {
        put(row, lo, hi, c);
        a = lo, ah = hi, ranges = 1;
        continue;
      }
      const bool first = hi >= a && lo <= ah, second = hi >= b && lo <= bh;
      if (first && !second) {
        grow(a, ah, lo, hi, 0, b, c);
      } else if (second && !first) {
        grow(b, bh, lo, hi, ah, width, c);
      } else if (first && second) {  // bridges the gap: one range again
        grow(a, ah, lo, ah, 0, ah, c);
        put(row, ah, b, c);
        grow(b, bh, b, hi, b, width, c);
        ah = bh, ranges = 1;
      } else {
        apart = true;
        break;
      }
    }
    if (!apart) {
      if (ranges == 0) {
        put(row, 0, width, background);
        continue;
      }
      put(row, 0, a, background);
      if (ranges == 2) put(row, ah, b, background), ah = bh;
      put(row, ah, width, background);
      continue;
    }
    const Range cover[2] = {{a, ah}, {b, bh}};
    general.Start(row);
    general.Seed(cover, ranges);
    general.Offer(lo, hi, disc[k].colour);
    while (k-- > 0 && !general.Full()) {
      los_k -= V, his_k -= V;
      general.Offer(*los_k, *his_k, disc[k].colour);
    }
    general.Offer(0, width, background);
  }
  if (unmirrored) MirrorRow(unmirrored, width);
}

#if defined(ZUN_PIXELOPS_AVX)
// Everything inlined, so that the masked stores stand in the loop itself.
__attribute__((target("avx"), flatten)) void ComposeDiscsAvx(const std::vector<DiscShape>& discs,
                                                             uint32_t background, const Target& t) {
  ComposeDiscsWith(discs, background, t, AvxPut{});
}
#endif

detail::DiscComposer gDiscComposer = detail::DiscComposer::Fastest;

void ComposeDiscs(const std::vector<DiscShape>& discs, uint32_t background, const Target& t) {
#if defined(ZUN_PIXELOPS_AVX)
  if (gDiscComposer != detail::DiscComposer::Plain && pixelops::HaveAvx())
    return ComposeDiscsAvx(discs, background, t);
#endif
  ComposeDiscsWith(discs, background, t, PlainPut{});
}

// Lines over a background, drawn in order with the context's line steps. Every pixel ends in
// the colour of the last line through it, so the picture is made in bands of rows small enough
// to stay in cache: each band is filled, every line's part in it drawn, in line order, and the
// band copied out. The band has rows of its own length, an odd number of cache lines, so that
// the pixels of one column spread over all of the cache's sets; a destination whose rows are a
// multiple of a large power of two apart would put them all in a few.
void ComposeLines(const std::vector<LineShape>& lines, uint32_t background, const Target& t) {
  const TRect lim{int32_t(t.x0 + t.dx), int32_t(t.y0 + t.dy), int32_t(t.x1 + t.dx),
                  int32_t(t.y1 + t.dy)};
  const int64_t width = t.x1 - t.x0, height = t.y1 - t.y0;
  constexpr int64_t kLine = 64 / sizeof(uint32_t);  // pixels to a cache line
  int64_t stride = (width + kLine - 1) / kLine * kLine;
  if ((stride / kLine) % 2 == 0) stride += kLine;
  // At most about half a core's L2 cache a band, and never fewer than 8 rows; the bands are of
  // about equal heights, since each costs every line a visit.
  constexpr int64_t kBandBytes = 512 * 1024;
  const int64_t most = std::max<int64_t>(8, kBandBytes / (int64_t(sizeof(uint32_t)) * stride));
  const int64_t count = (height + most - 1) / most, rows = (height + count - 1) / count;
  // A picture that is one band is drawn in place, unless the destination's rows are a multiple
  // of two cache lines apart; the buffer is kept from call to call.
  const ptrdiff_t own = t.bitmap->Width();
  const bool inPlace = count == 1 && (own * ptrdiff_t(sizeof(uint32_t))) % 128 != 0;
  if (inPlace) stride = own;
  thread_local std::vector<uint32_t> buffer;
  if (!inPlace) buffer.resize(size_t(rows * stride));
  uint32_t* const band = inPlace ? t.At(t.x0, t.y0) : buffer.data();

  struct Drawing {
    raster::BandedWalk walk;
    uint32_t colour;
  };
  thread_local std::vector<Drawing> drawings;
  drawings.clear();
  for (const LineShape& l : lines) {
    const raster::LineWalk walk =
        raster::WalkLine(l.x1 + t.dx, l.y1 + t.dy, l.x2 + t.dx, l.y2 + t.dy, lim);
    if (walk.count > 0) drawings.push_back({raster::BandedWalk(walk, stride), l.colour});
  }
  for (int64_t top = t.y0; top < t.y1; top += rows) {
    const int64_t bottom = std::min(top + rows, t.y1);
    for (int64_t y = 0; y < bottom - top; ++y)
      pixelops::Fill(band + y * stride, size_t(width), background);
    // The band's first pixel, as the walks count pixels.
    const ptrdiff_t first = (top + t.dy) * stride + (t.x0 + t.dx);
    const int64_t end = bottom + t.dy;  // in device rows
    size_t kept = 0;
    for (size_t k = 0; k < drawings.size(); ++k) {
      Drawing& d = drawings[k];
      if (d.walk.Row() < end) d.walk.DrawRowsBefore(band, first, end, d.colour);
      if (!d.walk.Done()) {
        if (kept != k) drawings[kept] = d;
        ++kept;
      }
    }
    drawings.erase(drawings.begin() + ptrdiff_t(kept), drawings.end());
    if (!inPlace)
      for (int64_t y = top; y < bottom; ++y)
        std::memcpy(t.At(t.x0, y), band + (y - top) * stride, size_t(width) * sizeof(uint32_t));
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
  // Room for every shape at once: each band is one to three rectangles or two discs, and a fan
  // draws about two lines for every pixel of its steps across the picture.
  if (fillStyle == TFStyle::Circle || fillStyle == TFStyle::Spectral) {
    shapes.lines.reserve(2 * (size_t(W) + size_t(H)) + 4 * size_t(S) * size_t(N));
  } else {
    shapes.rects.reserve(3 * size_t(S) * size_t(N));
    shapes.discs.reserve(2 * size_t(S) * size_t(N));
  }
  const MulDivBy byN(N), byLast(N - 1);
  const int shareW = R(double(W) / S), shareH = R(double(H) / S);
  for (int seg = 0; seg < S; ++seg)
    for (int i = 0; i < N; ++i) {
      const BandColours colours = ColoursOf(ramp[size_t(seg)], ramp[size_t(seg) + 1], i, N, byLast,
                                            fillStyle == TFStyle::Spectral);
      AddBand(fillStyle, Band{seg, i, S, N, W, H, colours, byN, shareW, shareH}, shapes);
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

namespace detail {
void UseDiscComposer(DiscComposer composer) { gDiscComposer = composer; }
}  // namespace detail

}  // namespace zun
