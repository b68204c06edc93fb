// LineTo walks its minor coordinate incrementally; every pixel must still be the one that the
// rounding rule puts there (nearest, halves to the smaller coordinate), clipped or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <random>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/internal/Raster.h"
#include "support/PixelCompare.h"
#include "support/SimdLevels.h"

namespace {
using namespace zun::platform;

using i128 = __int128;

i128 FloorDiv(i128 a, i128 b) { return a / b - ((a % b != 0) && (a < 0)); }

// The line from (x1, y1) to (x2, y2), end excluded, pixel by pixel from the rule itself; only
// the steps whose major coordinate falls on the bitmap are visited.
void ReferenceLine(Bitmap& b, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t px) {
  const int64_t dx = x2 - x1, dy = y2 - y1, n = std::max(std::llabs(dx), std::llabs(dy));
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t dMinor = xMajor ? dy : dx, dMajor = xMajor ? dx : dy;
  const int64_t start = xMajor ? x1 : y1, size = xMajor ? b.Width() : b.Height();
  // k such that start +- k lies in [0, size)
  int64_t lo = dMajor > 0 ? -start : start - size + 1, hi = dMajor > 0 ? size - start : start + 1;
  lo = std::max<int64_t>(lo, 0), hi = std::min<int64_t>(hi, n);
  for (int64_t k = lo; k < hi; ++k) {
    const int64_t minor = int64_t(FloorDiv(i128(2) * dMinor * k + n - 1, i128(2) * n));
    const int64_t major = dMajor > 0 ? k : -k;
    const int64_t x = x1 + (xMajor ? major : minor), y = y1 + (xMajor ? minor : major);
    if (x >= 0 && y >= 0 && x < b.Width() && y < b.Height()) b.Row(int32_t(y))[x] = px;
  }
}

TEST(LineStep, EveryPixelFollowsTheRoundingRule) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-40, 80), offset(-5, 5);
  for (int round = 0; round < 3000; ++round) {
    Bitmap got(37, 23), want(37, 23);
    DeviceContext dc(&got);
    const int ox = offset(rng), oy = offset(rng);
    dc.SetViewportOrg(ox, oy);
    dc.SelectPen(LogPen{PenStyle::Solid, 1, RGB(200, 10, 30)});
    const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    ReferenceLine(want, x1 + ox, y1 + oy, x2 + ox, y2 + oy, 0xC80A1E);
    ASSERT_TRUE(zun::test::SamePixels(want, got))
        << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") origin " << ox << "," << oy;
  }
}

TEST(LineStep, FarEndpointsStayExact) {
  // Long lines whose visible part starts far from their start pixel.
  const struct {
    int x1, y1, x2, y2;
  } lines[] = {{-1000000, -3, 1000000, 20},
               {2000000000, 11, -2000000000, 5},
               {3, -1999999999, 30, 2000000000},
               {-7, 2147483000, 40, -2147483000}};
  for (const auto& l : lines) {
    Bitmap got(37, 23), want(37, 23);
    DeviceContext dc(&got);
    dc.MoveTo(l.x1, l.y1);
    dc.LineTo(l.x2, l.y2);
    ReferenceLine(want, l.x1, l.y1, l.x2, l.y2, 0x000000);
    EXPECT_NE(want, Bitmap(37, 23)) << "the line should cross the bitmap";
    EXPECT_TRUE(zun::test::SamePixels(want, got)) << l.x1 << "," << l.y1;
  }
}

TEST(LineStep, DrawnBandByBandTheWalkPutsTheSamePixels) {
  // Walks in every direction and slope, clipped or not, drawn band by band, top band first,
  // into a buffer of a few rows (or of all of them) of another stride that is copied out after
  // each band, must put exactly the pixels of the walk drawn whole. The last rounds take far end
  // points, whose error terms need more than 32 bits.
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-60, 120), band(1, 9);
  constexpr int kW = 61, kH = 47, kStride = 64;
  const TRect lim{0, 0, kW, kH};
  const struct {
    int x1, y1, x2, y2;
  } far[] = {{-2000000000, -1000000000, 2000000000, 1000000000},
             {2000000000, 1000000020, -2000000000, -999999980},
             {2000000000, 5, -2000000000, 40},
             {1500000000, 2000000000, -1500000000, -2000000000},
             {30, -2000000000, 20, 2000000000}};
  constexpr int kRounds = 3000, kFar = int(std::size(far));
  for (int round = 0; round < kRounds + 2 * kFar; ++round) {
    int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
    if (round >= kRounds) {
      const auto& f = far[(round - kRounds) % kFar];
      x1 = f.x1, y1 = f.y1, x2 = f.x2, y2 = f.y2;
    }
    const raster::LineWalk walk = raster::WalkLine(x1, y1, x2, y2, lim);
    Bitmap whole(kW, kH), banded(kW, kH);
    raster::DrawWalk(whole.Data(), whole.Width(), walk, 0x123456);
    if (walk.count == 0) continue;
    raster::BandedWalk bands(walk, kStride);
    const int height = round % 4 == 0 ? 1 : round % 4 == 1 ? kH : band(rng);
    std::vector<uint32_t> buffer(size_t(height) * kStride);
    for (int top = 0; top < kH; top += height) {
      const int rows = std::min(height, kH - top);
      for (int y = 0; y < rows; ++y)
        std::copy_n(banded.Row(top + y), kW, buffer.data() + y * kStride);
      if (bands.Row() < top + rows)
        bands.DrawRowsBefore(buffer.data(), top * kStride, top + rows, 0x123456);
      if (!bands.Done()) {
        EXPECT_GE(bands.Row(), top + rows);
      }
      for (int y = 0; y < rows; ++y)
        std::copy_n(buffer.data() + y * kStride, kW, banded.Row(top + y));
    }
    EXPECT_TRUE(bands.Done());
    ASSERT_TRUE(zun::test::SamePixels(whole, banded))
        << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") bands of " << height;
  }
}

TEST(LineStep, StepsInVectorLanesPutThePlainStepsPixels) {
  // Every slope and direction, on a bitmap of another stride, from several error terms, with
  // lane counts that end on each remainder, at every vector level the machine runs.
  constexpr ptrdiff_t kStride = 203;
  const struct {
    ptrdiff_t major, minor;
    int64_t inc, den;
  } steps[] = {{1, kStride, 0, 7},      {1, kStride, 3, 7},         {1, -kStride, 7, 7},
               {-1, kStride, 5, 9},     {kStride, 1, 1, 2},         {kStride, -1, 64, 191},
               {-kStride, 1, 190, 191}, {-kStride, -1, 1, 1000003}, {1, kStride, 999, 1000}};
  for (const auto& st : steps)
    for (int64_t m : {16, 17, 18, 19, 64, 101})
      for (int64_t err0 : {int64_t(0), st.den / 2, st.den - 1}) {
        const raster::PixelSteps s(st.major, st.minor, st.inc, st.den);
        const ptrdiff_t start = 300 * kStride + 300;
        std::vector<uint32_t> plain(size_t(600 * kStride));
        ptrdiff_t plainAt = start;
        int64_t plainErr = err0;
        raster::StepPixels(plain.data(), plainAt, plainErr, m, s, 0xABCDEF);
        for (zun::platform::simd::Level level : zun::test::MachineSimdLevels()) {
          const zun::platform::simd::ScopedLevel scoped(level);
          std::vector<uint32_t> lanes(plain.size());
          ptrdiff_t at = start;
          int64_t err = err0;
          raster::StepPixelsInLanes(lanes.data(), at, err, m, s, 0xABCDEF);
          const auto where = ::testing::Message()
                             << zun::platform::simd::Name(level) << " steps " << st.major << ","
                             << st.minor << " " << st.inc << "/" << st.den << " m " << m;
          EXPECT_EQ(plain, lanes) << where;
          EXPECT_EQ(at, plainAt) << where;
          EXPECT_EQ(err, plainErr) << where;
        }
      }
}

}  // namespace
