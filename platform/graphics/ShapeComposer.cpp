// The composers behind ComposeShapes. What is where:
// - Target: the part of the destination bitmap a picture reaches;
// - writers of row pieces (PlainPut, AvxPut) and the general last-wins row (LastWins);
// - rectangles (ComposeRects);
// - discs: their symmetry, their spans, nested rows, the row composer (DiscRows);
// - lines (ComposeLines);
// - ComposeShapes, which picks one.
#include "platform/graphics/internal/ShapeComposer.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/classes/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/internal/PixelOps.h"
#include "platform/graphics/internal/Raster.h"
#include "platform/graphics/internal/SimdLevel.h"

namespace zun::platform {

namespace {

using Range = ShapeRange;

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
    pixelops::FillShort(At(lo, y), size_t(hi - lo), v);
  }
  void CopyRow(int64_t from, int64_t to) const {
    std::memcpy(At(x0, to), At(x0, from), size_t(x1 - x0) * sizeof(uint32_t));
  }
};

// Writers of the columns lo..hi-1 (hi > lo) of a row, exactly: nothing beside them changes, so
// the pieces of a row may be written in any order. The plain one with the baseline vectors or,
// where the level is scalar, none.
template <bool kSse2>
struct PlainPut {
  static constexpr bool kVector = false;  // whether the composer around it may use AVX2
  void operator()(uint32_t* row, int64_t lo, int64_t hi, uint32_t v) const {
    pixelops::FillShort(row + lo, size_t(hi - lo), v);
  }
  // Eight pixels from d on.
  void Store8(uint32_t* d, uint32_t v) const {
#if defined(__SSE2__)
    if constexpr (kSse2) {
      const __m128i vv = _mm_set1_epi32(int32_t(v));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), vv);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), vv);
      return;
    }
#endif
    for (int k = 0; k < 8; ++k) d[k] = v;
  }
};

#if defined(ZUN_SIMD_X86)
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
  LastWins<PlainPut<false>> row(t.x1 - t.x0, PlainPut<false>{});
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

// The discs' spans on the visible rows, a block of kBlockRows rows at a time: each disc's
// boundary is traced once (discs of the same size in a row share one trace), and the spans of a
// block are worked out from the traces when the block is composed, so that what is kept is the
// traces and one block, not a span for every disc on every row.
class DiscSpans {
 public:
  static constexpr int64_t kBlockRows = 16;

  // Traces the discs that reach the visible rows before `listed`.
  void Trace(const std::vector<DiscShape>& discs, const Target& t, int64_t listed) {
    discs_ = &discs;
    target_ = t;
    listed_ = listed;
    const size_t count = discs.size();
    const int64_t visible = t.y1 - t.y0;
    last_.resize(size_t(visible));
    Fill(last_.data(), visible, -1);
    traceOf_.resize(count);
    boxes_.clear();
    size_t at = 0;
    for (size_t k = 0; k < count; ++k) {
      const DiscShape& disc = discs[k];
      const int64_t from = std::clamp(disc.t, t.y0, listed), to = std::clamp(disc.b, from, listed);
      if (from >= to) continue;
      Fill(last_.data() + (from - t.y0), to - from, int32_t(k));
      const int64_t w = disc.r - disc.l, h = disc.b - disc.t;
      if (boxes_.empty() || boxes_.back().w != w || boxes_.back().h != h) {
        boxes_.push_back(raster::EllipseBox{w, h, at});
        at += size_t(h - h / 2);
      }
      traceOf_[k] = boxes_.size() - 1;
    }
    lower_.resize(at);
    raster::EllipseLowerExtents(boxes_.data(), boxes_.size(), lower_.data());
  }

  // The last disc that reaches visible row y (-1: none).
  int32_t LastOn(int64_t y) const { return last_[size_t(y - target_.y0)]; }

  // Lists the spans of discs 0..top on the block of rows from `first` on: disc k's span on row
  // first + j is the columns Los()[k kBlockRows + j] .. His()[k kBlockRows + j] - 1, counted
  // from x0 and clipped to the row (hi <= lo: none there).
  void ListBlock(int64_t first, int64_t top) {
    const size_t entries = size_t(top + 1) * size_t(kBlockRows);
    if (los_.size() < entries) los_.resize(entries), his_.resize(entries);
    const int64_t end = std::min(first + kBlockRows, listed_);
    const int64_t width = target_.x1 - target_.x0;
    for (int64_t k = 0; k <= top; ++k) {
      const DiscShape& disc = (*discs_)[size_t(k)];
      int32_t* lo = los_.data() + k * kBlockRows;
      int32_t* hi = his_.data() + k * kBlockRows;
      const int64_t from = std::clamp(disc.t, first, end), to = std::clamp(disc.b, from, end);
      // The rows it misses need only hi 0: no lo is ever below 0, so hi <= lo there.
      for (int64_t j = 0; j < from - first; ++j) hi[j] = 0;
      for (int64_t j = to - first; j < kBlockRows; ++j) hi[j] = 0;
      if (from >= to) continue;
      // Each row's extent: the upper half mirrors the lower half, which is as traced.
      const int64_t h = disc.b - disc.t, half = h / 2;
      const int32_t* traced = lower_.data() + boxes_[traceOf_[size_t(k)]].at;
      int32_t extents[kBlockRows];
      const int64_t mirrorEnd = std::clamp(disc.t + half, from, to);
      int32_t* x = extents;
      for (int64_t y = from; y < mirrorEnd; ++y) *x++ = traced[h - 1 - half - (y - disc.t)];
      for (int64_t y = mirrorEnd; y < to; ++y) *x++ = traced[y - disc.t - half];
      SpansOf(disc, extents, lo + (from - first), hi + (from - first), to - from, target_.x0,
              width);
    }
  }
  const int32_t* Los() const { return los_.data(); }
  const int32_t* His() const { return his_.data(); }

  // What a large picture needed goes back once it is composed; a few MB are kept for the next.
  void Release() {
    constexpr size_t kKeptBytes = size_t(4) << 20;
    const size_t bytes =
        (los_.capacity() + his_.capacity() + last_.capacity() + lower_.capacity()) *
            sizeof(int32_t) +
        traceOf_.capacity() * sizeof(size_t) + boxes_.capacity() * sizeof(raster::EllipseBox);
    if (bytes <= kKeptBytes) return;
    *this = DiscSpans();
  }

 private:
  const std::vector<DiscShape>* discs_ = nullptr;
  Target target_{};
  int64_t listed_ = 0;
  std::vector<int32_t> los_, his_, last_;
  std::vector<raster::EllipseBox> boxes_;
  std::vector<size_t> traceOf_;  // disc k's box in `boxes_`, for the discs that show
  std::vector<int32_t> lower_;   // the boxes' traced lower halves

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
    if (simd::Has(simd::Level::Sse2)) {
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
  // to disc; `width` columns. `vector`: with AVX2 (the caller checked the level).
  void Of(const int32_t* los, const int32_t* his, size_t stride, int64_t last, int64_t width,
          bool vector) {
    lo.resize(size_t(last + 1) * kRows);
    hi.resize(size_t(last + 1) * kRows);
#if defined(ZUN_SIMD_X86)
    if (vector) return OfAvx2(los, his, stride, last, width);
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
#if defined(ZUN_SIMD_X86)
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
  // The colour stays where it is kept, to be spread into a vector from there (see AvxPut); the
  // two stores read it each, which measured a tenth faster on DoppelFlash's rows than one read.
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

// Discs over a background, composed row by row from the discs' spans, offered from the last
// disc to the first. Each row takes the first of these that fits it:
// - a row that mirrors one composed already (Symmetry) is a copy of it;
// - a nested row (Nesting) is written as a run of pieces from left to right;
// - while what is covered stays one or two ranges (discs that nest or overlap in turn, or two
//   such families), each disc adds at most a piece on either side of a range; everything beyond
//   the ranges is still to be written, by earlier discs or the background, so a short piece is
//   written as eight pixels reaching away from its range, with no loop;
// - a span apart from both ranges hands the rest of the row to the general composer (LastWins),
//   which writes every pixel left uncovered.
template <class Put>
class DiscRows {
 public:
  DiscRows(const std::vector<DiscShape>& discs, uint32_t background, const Target& t, Put put)
      : discs_(discs),
        background_(background),
        target_(t),
        width_(t.x1 - t.x0),
        put_(put),
        general_(width_, put) {}

  void Compose(DiscSpans& spans, Nesting& nesting, std::vector<uint32_t>& colours) {
    spans_ = &spans;
    nesting_ = &nesting;
    const Target& t = target_;
    symmetry_ = SymmetryOf(discs_, t);
    // Where the rows from the middle on to the last visible one all mirror rows before them,
    // only the rows before the middle are composed, and only their spans listed.
    listed_ = t.y1;
    if (symmetry_.kind != Symmetry::None) {
      const int64_t middle = std::max(t.y0, (symmetry_.rows + 1) >> 1);  // first y > rows-1-y
      if (middle < t.y1 && symmetry_.rows - 1 - (t.y1 - 1) >= t.y0) listed_ = middle;
    }
    spans.Trace(discs_, t, listed_);
    colours.resize(discs_.size());
    for (size_t k = 0; k < discs_.size(); ++k) colours[k] = discs_[k].colour;
    colours_ = colours.data();
    for (int64_t y = t.y0; y < t.y1; ++y) {
      uint32_t* row = t.At(t.x0, y);
      if (CopyOfMirror(y, row)) continue;
      if (y >= block_ + DiscSpans::kBlockRows) ListBlockFrom(y);
      const int64_t j = y - block_;
      if (nesting.nested[j] && nesting.top[j] >= 0) {
        ComposeNestedRow(row, width_, nesting.lo.data() + j, nesting.hi.data() + j, nesting.top[j],
                         colours_, background_, put_);
        continue;
      }
      Handoff rest;
      if (!RangesRow(row, y, rest)) GeneralRow(row, y, rest);
    }
  }

 private:
  // Where RangesRow stopped: what it covered, and the disc whose span fell apart from it.
  struct Handoff {
    Range cover[2];
    int ranges = 0;
    size_t disc = 0;
    int64_t lo = 0, hi = 0;
  };

  bool CopyOfMirror(int64_t y, uint32_t* row) const {
    if (symmetry_.kind == Symmetry::None) return false;
    const int64_t mirror = symmetry_.rows - 1 - y;
    if (mirror < target_.y0 || mirror >= y) return false;
    const uint32_t* from = target_.At(target_.x0, mirror);
    if (symmetry_.kind == Symmetry::Rows)
      std::memcpy(row, from, size_t(width_) * sizeof(uint32_t));
    else
      pixelops::Reverse(row, from, size_t(width_));
    return true;
  }

  void ListBlockFrom(int64_t y) {
    block_ = y;
    int64_t top = -1;
    for (int64_t r = block_; r < std::min(block_ + DiscSpans::kBlockRows, listed_); ++r)
      top = std::max<int64_t>(top, spans_->LastOn(r));
    spans_->ListBlock(block_, top);
    nesting_->Of(spans_->Los(), spans_->His(), size_t(DiscSpans::kBlockRows), top, width_,
                 Put::kVector);
  }

  // Disc k's span on row y of the block.
  int64_t LoOf(size_t k, int64_t y) const {
    return spans_->Los()[int64_t(k) * DiscSpans::kBlockRows + (y - block_)];
  }
  int64_t HiOf(size_t k, int64_t y) const {
    return spans_->His()[int64_t(k) * DiscSpans::kBlockRows + (y - block_)];
  }

  // Composes row y while what is covered stays one or two ranges; false, with where it stopped
  // in `rest`, when a span falls apart from both.
  bool RangesRow(uint32_t* row, int64_t y, Handoff& rest) {
    const Put put = put_;
    const int64_t width = width_;
    // Up to two ranges, `left` before `right` (kept in locals, so that they stay in registers).
    // A range grows by a span that touches it; its new pieces may be written as far as `lower`
    // and `upper` (the row's ends, or the other range), since what lies between is uncovered.
    Range left, right;
    int ranges = 0;
    auto grow = [&](Range& range, int64_t lo, int64_t hi, int64_t lower, int64_t upper,
                    uint32_t colour) {
      const int64_t newLo = std::min(lo, range.lo), newHi = std::max(hi, range.hi);
      if (range.lo - newLo <= 8 && range.lo - 8 >= lower)
        put.Store8(row + range.lo - 8, colour);
      else
        put(row, newLo, range.lo, colour);
      if (newHi - range.hi <= 8 && range.hi + 8 <= upper)
        put.Store8(row + range.hi, colour);
      else
        put(row, range.hi, newHi, colour);
      range = Range{newLo, newHi};
    };
    for (size_t k = size_t(spans_->LastOn(y) + 1); k-- > 0;) {
      const int64_t lo = LoOf(k, y), hi = HiOf(k, y);
      if (hi <= lo) continue;
      const uint32_t colour = colours_[k];
      if (ranges == 0) {
        put(row, lo, hi, colour);
        left = Range{lo, hi}, ranges = 1;
        continue;
      }
      if (ranges == 1) {
        if (hi >= left.lo && lo <= left.hi) {
          grow(left, lo, hi, 0, width, colour);
          if (left.lo == 0 && left.hi == width) return true;  // nothing else shows
        } else {
          put(row, lo, hi, colour);
          if (hi < left.lo)
            right = left, left = Range{lo, hi};
          else
            right = Range{lo, hi};
          ranges = 2;
        }
        continue;
      }
      const bool touchesLeft = hi >= left.lo && lo <= left.hi;
      const bool touchesRight = hi >= right.lo && lo <= right.hi;
      if (touchesLeft && !touchesRight) {
        grow(left, lo, hi, 0, right.lo, colour);
      } else if (touchesRight && !touchesLeft) {
        grow(right, lo, hi, left.hi, width, colour);
      } else if (touchesLeft && touchesRight) {  // bridges the gap: one range again
        grow(left, lo, left.hi, 0, left.hi, colour);
        put(row, left.hi, right.lo, colour);
        grow(right, right.lo, hi, right.lo, width, colour);
        left.hi = right.hi, ranges = 1;
      } else {
        rest = Handoff{{left, right}, ranges, k, lo, hi};
        return false;
      }
    }
    if (ranges == 0) {
      put(row, 0, width, background_);
      return true;
    }
    put(row, 0, left.lo, background_);
    if (ranges == 2) put(row, left.hi, right.lo, background_), left.hi = right.hi;
    put(row, left.hi, width, background_);
    return true;
  }

  // The rest of row y after RangesRow stopped, every pixel it left uncovered written once.
  void GeneralRow(uint32_t* row, int64_t y, const Handoff& rest) {
    general_.Start(row);
    general_.Seed(rest.cover, rest.ranges);
    general_.Offer(rest.lo, rest.hi, colours_[rest.disc]);
    for (size_t k = rest.disc; k-- > 0 && !general_.Full();)
      general_.Offer(LoOf(k, y), HiOf(k, y), colours_[k]);
    general_.Offer(0, width_, background_);
  }

  const std::vector<DiscShape>& discs_;
  const uint32_t background_;
  const Target target_;
  const int64_t width_;
  const Put put_;
  LastWins<Put> general_;
  DiscSpans* spans_ = nullptr;
  Nesting* nesting_ = nullptr;
  const uint32_t* colours_ = nullptr;
  Symmetry symmetry_;
  int64_t listed_ = 0;
  int64_t block_ = INT64_MIN / 2;  // the first row of the block listed
};

template <class Put>
void ComposeDiscsWith(const std::vector<DiscShape>& discs, uint32_t background, const Target& t,
                      Put put) {
  // Kept from call to call, up to a few MB.
  thread_local DiscSpans spans;
  thread_local Nesting nesting;
  thread_local std::vector<uint32_t> colours;
  DiscRows<Put>(discs, background, t, put).Compose(spans, nesting, colours);
  spans.Release();
}

#if defined(ZUN_SIMD_X86)
// Everything inlined, so that the masked stores stand in the loop itself.
__attribute__((target("avx"), flatten)) void ComposeDiscsAvx(const std::vector<DiscShape>& discs,
                                                             uint32_t background, const Target& t) {
  ComposeDiscsWith(discs, background, t, AvxPut{});
}
#endif

void ComposeDiscs(const std::vector<DiscShape>& discs, uint32_t background, const Target& t) {
  const simd::Level level = simd::Active();
#if defined(ZUN_SIMD_X86)
  if (level >= simd::Level::Avx2) return ComposeDiscsAvx(discs, background, t);
#endif
  if (level >= simd::Level::Sse2) return ComposeDiscsWith(discs, background, t, PlainPut<true>{});
  ComposeDiscsWith(discs, background, t, PlainPut<false>{});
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

void ComposeShapes(HDC dc, uint32_t background, ShapeList&& shapes) {
  const int W = shapes.Width(), H = shapes.Height();
  const int kinds = !shapes.rects.empty() + !shapes.discs.empty() + !shapes.lines.empty();
  if (kinds > 1) throw EInvalidOperation("A shape list holds shapes of one kind");
  Bitmap* bitmap = dc ? dc->GetBitmap() : nullptr;
  if (!bitmap || W <= 0 || H <= 0) return;
  // The destination's visible part of (0, 0)-(W, H), in picture coordinates.
  const TPoint org = dc->GetViewportOrg();
  const LogicalRect vis = dc->VisibleLogicalRect();
  Target t{bitmap, org.X, org.Y, 0, W, 0, H};
  t.x0 = std::max(t.x0, vis.Left), t.x1 = std::min(t.x1, vis.Right);
  t.y0 = std::max(t.y0, vis.Top), t.y1 = std::min(t.y1, vis.Bottom);
  if (t.x0 >= t.x1 || t.y0 >= t.y1) return;

  if (!shapes.lines.empty()) {
    ComposeLines(shapes.lines, background, t);
  } else if (!shapes.discs.empty()) {
    ComposeDiscs(shapes.discs, background, t);
  } else {
    shapes.rects.insert(shapes.rects.begin(), RectShape{{0, W}, {0, H}, background});
    ComposeRects(shapes.rects, t);
  }

  // On a monochrome destination, as a copy from a colour picture with a white background
  // colour makes it: white where the picture is white, black elsewhere.
  if (bitmap->Monochrome())
    for (int64_t y = t.y0; y < t.y1; ++y)
      pixelops::MonoFromColour(t.At(t.x0, y), t.At(t.x0, y), size_t(t.x1 - t.x0), 0xFFFFFF);
}

}  // namespace zun::platform
