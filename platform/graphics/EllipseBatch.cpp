// Many ellipse boundaries traced at once, one per 64-bit vector lane. The one-at-a-time trace
// (EllipseLowerExtents) spends most of its time on two branches that the processor cannot
// predict; in the lanes the same steps are taken with masks, and a lane whose ellipse is done
// takes the next box at once, so that lanes of different lengths waste nothing.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graphics/internal/Raster.h"
#include "platform/graphics/internal/SimdLevel.h"

namespace zun::platform::raster {

namespace {

void TraceScalar(const EllipseBox* boxes, size_t n, int32_t* out) {
  for (size_t i = 0; i < n; ++i) EllipseLowerExtents(boxes[i].w, boxes[i].h, out + boxes[i].at);
}

#if defined(ZUN_SIMD_X86)

// Boxes the lanes take: more than two columns (the trace proper) and below 2^13 both ways, where
// the error term stays below 16 a^2 b^2 < 2^57, so 64-bit lanes hold it exactly.
constexpr int64_t kLaneLimit = int64_t(1) << 13;

bool LaneBox(const EllipseBox& b) {
  return b.w > 2 && b.w < kLaneLimit && b.h >= 1 && b.h < kLaneLimit;
}

// About how many steps a box's trace takes: one per column or row it moves, some both.
int64_t StepsOf(const EllipseBox& b) { return (b.w - 1 - b.w / 2) + (b.h - 1 - b.h / 2); }

// The state of one lane at its box's first point, as EllipseLowerExtents starts it: the widest
// row h/2 at column a. A lane is live while x >= w/2 and its row is within the box; `index` is
// where the current row's extent goes in the batch's array.
struct LaneStart {
  int64_t x, index, dx, dy, err, asq, bsq, xStop, lastIndex;
};

LaneStart StartOf(const EllipseBox& box) {
  const int64_t a = box.w - 1, b = box.h - 1, odd = b % 2, half = box.h / 2;
  LaneStart s;
  s.x = a;
  s.index = int64_t(box.at);
  s.asq = 8 * a * a;
  s.bsq = 8 * b * b;
  s.dx = 4 * b * b * (1 - a);
  s.dy = 4 * a * a * (1 + odd);
  s.err = s.dx + s.dy + a * a * odd;
  s.xStop = box.w / 2;
  s.lastIndex = int64_t(box.at) + (box.h - 1 - half);
  return s;
}

// A lane with no box: never live, and its steps stay small.
constexpr LaneStart kIdle = {0, 0, 0, 0, 0, 0, 0, INT64_MAX, -1};

// The lane boxes in the order the lanes take them: longest trace first, so that the last boxes,
// which some lanes run while others have nothing left, are the short ones.
const std::vector<EllipseBox>& LaneOrder(const EllipseBox* boxes, size_t n) {
  thread_local std::vector<EllipseBox> queue;
  queue.clear();
  for (size_t i = 0; i < n; ++i)
    if (LaneBox(boxes[i])) queue.push_back(boxes[i]);
  // Shapes that shrink band by band come in this order already.
  auto longer = [](const EllipseBox& p, const EllipseBox& q) { return StepsOf(p) > StepsOf(q); };
  if (!std::is_sorted(queue.begin(), queue.end(), longer))
    std::sort(queue.begin(), queue.end(), longer);
  return queue;
}

// The lanes' state, spilled to memory while boxes are handed out (once per box). A lane given a
// box writes its first row, the widest column; the lanes write each row they step into; a lane
// done with its box marks the rows it never reached.
template <int L>
struct alignas(64) LaneState {
  int64_t x[L], index[L], dx[L], dy[L], err[L], asq[L], bsq[L], xStop[L], lastIndex[L];
  const std::vector<EllipseBox>& queue;
  int32_t* out;
  size_t next = 0;
  unsigned occupied = 0;

  LaneState(const std::vector<EllipseBox>& q, int32_t* o) : queue(q), out(o) {}

  void Set(int lane, const LaneStart& s) {
    x[lane] = s.x, index[lane] = s.index, dx[lane] = s.dx, dy[lane] = s.dy, err[lane] = s.err;
    asq[lane] = s.asq, bsq[lane] = s.bsq, xStop[lane] = s.xStop, lastIndex[lane] = s.lastIndex;
  }
  // The lanes `done` have just stopped, those of `steppedY` with a step into a row they did not
  // write; each takes the next box, or none when there is none left.
  void HandOut(unsigned done, unsigned steppedY) {
    for (int lane = 0; lane < L; ++lane) {
      if (!(done >> lane & 1)) continue;
      if (occupied >> lane & 1) {
        const int64_t from = index[lane] + ((steppedY >> lane & 1) ? 0 : 1);
        if (from <= lastIndex[lane]) std::fill(out + from, out + lastIndex[lane] + 1, -1);
      }
      if (next < queue.size()) {
        const EllipseBox& b = queue[next++];
        Set(lane, StartOf(b));
        out[b.at] = int32_t(b.w - 1);
        occupied |= 1u << lane;
      } else {
        Set(lane, kIdle);
        occupied &= ~(1u << lane);
      }
    }
  }
};

// AVX2: four lanes. Without a scatter, each lane stores every step: `put` holds, per lane, the
// index of the row last stepped into (high half; a batch's array is far below 2^32 entries) and
// its extent (low half), and rewrites that same value until the lane steps into the next row.
__attribute__((target("avx2"))) void TraceAvx2(const std::vector<EllipseBox>& queue, int32_t* out) {
  constexpr int L = 4;
  LaneState<L> st(queue, out);
  alignas(32) int64_t put[L];
  st.HandOut((1u << L) - 1, 0);
  // Until a lane first steps into a row it rewrites the first box's first extent, which is in
  // place; a lane given a new box goes on rewriting the last row of its old one.
  for (int lane = 0; lane < L; ++lane)
    put[lane] = int64_t(uint64_t(queue[0].at) << 32 | uint64_t(queue[0].w - 1));
#define ZUN_LOAD(p) _mm256_load_si256(reinterpret_cast<const __m256i*>(p))
#define ZUN_SAVE(p, v) _mm256_store_si256(reinterpret_cast<__m256i*>(p), v)
  const __m256i ones = _mm256_set1_epi64x(-1);
  while (st.occupied) {
    __m256i x = ZUN_LOAD(st.x), index = ZUN_LOAD(st.index), dx = ZUN_LOAD(st.dx);
    __m256i dy = ZUN_LOAD(st.dy), err = ZUN_LOAD(st.err), pv = ZUN_LOAD(put);
    const __m256i asq = ZUN_LOAD(st.asq), bsq = ZUN_LOAD(st.bsq), xStop = ZUN_LOAD(st.xStop);
    const __m256i pastLast = _mm256_sub_epi64(ZUN_LOAD(st.lastIndex), ones);
    unsigned done;
    __m256i keepY;
    for (;;) {
      const __m256i e2 = _mm256_add_epi64(err, err);
      const __m256i keepX = _mm256_cmpgt_epi64(dx, e2);  // not e2 >= dx
      keepY = _mm256_cmpgt_epi64(e2, dy);                // not e2 <= dy
      x = _mm256_add_epi64(x, _mm256_andnot_si256(keepX, ones));
      dx = _mm256_add_epi64(dx, _mm256_andnot_si256(keepX, bsq));
      err = _mm256_add_epi64(err, _mm256_andnot_si256(keepX, dx));
      dy = _mm256_add_epi64(dy, _mm256_andnot_si256(keepY, asq));
      err = _mm256_add_epi64(err, _mm256_andnot_si256(keepY, dy));
      index = _mm256_sub_epi64(index, _mm256_andnot_si256(keepY, ones));
      const __m256i live =
          _mm256_andnot_si256(_mm256_cmpgt_epi64(xStop, x), _mm256_cmpgt_epi64(pastLast, index));
      const __m256i entered = _mm256_andnot_si256(keepY, live);
      const __m256i value = _mm256_or_si256(_mm256_slli_epi64(index, 32), x);
      pv = _mm256_blendv_epi8(pv, value, entered);
      const __m128i lo = _mm256_castsi256_si128(pv), hi = _mm256_extracti128_si256(pv, 1);
      const uint64_t p0 = uint64_t(_mm_cvtsi128_si64(lo)), p1 = uint64_t(_mm_extract_epi64(lo, 1));
      const uint64_t p2 = uint64_t(_mm_cvtsi128_si64(hi)), p3 = uint64_t(_mm_extract_epi64(hi, 1));
      out[p0 >> 32] = int32_t(p0);
      out[p1 >> 32] = int32_t(p1);
      out[p2 >> 32] = int32_t(p2);
      out[p3 >> 32] = int32_t(p3);
      done = st.occupied & ~unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(live)));
      if (done) break;
    }
    ZUN_SAVE(st.x, x), ZUN_SAVE(st.index, index), ZUN_SAVE(st.dx, dx), ZUN_SAVE(st.dy, dy);
    ZUN_SAVE(st.err, err), ZUN_SAVE(put, pv);
    const unsigned steppedY = ~unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(keepY)));
    st.HandOut(done, steppedY);
  }
#undef ZUN_LOAD
#undef ZUN_SAVE
}

// AVX-512: four lanes, with masks, and a lane that steps into a row writes its extent with a
// masked scatter. The vectors are 256-bit: 512-bit ones traced twice as fast, but slowed the code
// after them by about as much again (measured on a processor that lowers its clock for them).
// The lanes' state stays in registers; a box is handed to a lane with masked broadcasts.
__attribute__((target("avx512f,avx512vl"))) void TraceAvx512(const std::vector<EllipseBox>& queue,
                                                             int32_t* out) {
  constexpr int L = 4;
  const __m256i one = _mm256_set1_epi64x(1);
  __m256i x = _mm256_setzero_si256(), index = x, dx = x, dy = x, err = x, asq = x, bsq = x;
  __m256i xStop = _mm256_set1_epi64x(kIdle.xStop), last = _mm256_set1_epi64x(kIdle.lastIndex);
  alignas(32) int64_t lastIndex[L], stopIndex[L];
  size_t next = 0;
  unsigned occupied = 0, done = (1u << L) - 1;
  __mmask8 stepY = 0;
  for (;;) {
    // Hand the next boxes to the lanes `done`, after marking the rows they never reached: from
    // the row they stopped on, or the one after when they wrote it.
    _mm256_store_si256(reinterpret_cast<__m256i*>(stopIndex), index);
    for (unsigned d = done; d; d &= d - 1) {
      const int lane = __builtin_ctz(d);
      const __mmask8 m = __mmask8(1u << lane);
      if (occupied & m) {
        const int64_t from = stopIndex[lane] + ((stepY & m) ? 0 : 1);
        for (int64_t i = from; i <= lastIndex[lane]; ++i) out[i] = -1;
      }
      if (next == queue.size()) {
        xStop = _mm256_mask_set1_epi64(xStop, m, kIdle.xStop);
        last = _mm256_mask_set1_epi64(last, m, kIdle.lastIndex);
        occupied &= ~unsigned(m);
        continue;
      }
      const EllipseBox& b = queue[next++];
      const LaneStart s = StartOf(b);
      out[b.at] = int32_t(s.x);
      x = _mm256_mask_set1_epi64(x, m, s.x);
      index = _mm256_mask_set1_epi64(index, m, s.index);
      dx = _mm256_mask_set1_epi64(dx, m, s.dx);
      dy = _mm256_mask_set1_epi64(dy, m, s.dy);
      err = _mm256_mask_set1_epi64(err, m, s.err);
      asq = _mm256_mask_set1_epi64(asq, m, s.asq);
      bsq = _mm256_mask_set1_epi64(bsq, m, s.bsq);
      xStop = _mm256_mask_set1_epi64(xStop, m, s.xStop);
      last = _mm256_mask_set1_epi64(last, m, s.lastIndex);
      lastIndex[lane] = s.lastIndex;
      occupied |= m;
    }
    if (!occupied) return;
    for (;;) {
      const __m256i e2 = _mm256_add_epi64(err, err);
      const __mmask8 stepX = _mm256_cmpge_epi64_mask(e2, dx);
      stepY = _mm256_cmple_epi64_mask(e2, dy);
      x = _mm256_mask_sub_epi64(x, stepX, x, one);
      dx = _mm256_mask_add_epi64(dx, stepX, dx, bsq);
      err = _mm256_mask_add_epi64(err, stepX, err, dx);
      dy = _mm256_mask_add_epi64(dy, stepY, dy, asq);
      err = _mm256_mask_add_epi64(err, stepY, err, dy);
      index = _mm256_mask_add_epi64(index, stepY, index, one);
      const __mmask8 live =
          _mm256_mask_cmple_epi64_mask(_mm256_cmpge_epi64_mask(x, xStop), index, last);
      _mm256_mask_i64scatter_epi32(out, __mmask8(stepY & live), index,
                                   _mm256_maskz_cvtepi64_epi32(0xF, x), 4);
      done = occupied & ~unsigned(live);
      if (done) break;
    }
  }
}

#endif  // ZUN_SIMD_X86

}  // namespace

void EllipseLowerExtents(const EllipseBox* boxes, size_t n, int32_t* out) {
#if defined(ZUN_SIMD_X86)
  const simd::Level level = simd::Active();
  if (level >= simd::Level::Avx2) {
    const std::vector<EllipseBox>& queue = LaneOrder(boxes, n);
    if (!queue.empty()) {
      if (level >= simd::Level::Avx512)
        TraceAvx512(queue, out);
      else
        TraceAvx2(queue, out);
    }
    // What the lanes cannot take, one at a time.
    for (size_t i = 0; i < n; ++i)
      if (!LaneBox(boxes[i])) TraceScalar(boxes + i, 1, out);
    return;
  }
#endif
  TraceScalar(boxes, n, out);
}

}  // namespace zun::platform::raster
