// The ellipse extents that the gradient renderer composes from must give exactly the disc that
// Ellipse draws with a pen and brush of one colour, for every box size.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/internal/Raster.h"
#include "support/SimdLevels.h"

namespace {
using namespace zun::platform;

::testing::AssertionResult SameDisc(int w, int h) {
  Bitmap drawn(w + 2, h + 2);
  drawn.Fill(0);
  DeviceContext dc(&drawn);
  dc.SelectPen(LogPen{PenStyle::Solid, 1, 0xFFFFFF});
  dc.SelectBrush(LogBrush{BrushKind::Solid, 0xFFFFFF, 0});
  dc.Ellipse(1, 1, 1 + w, 1 + h);
  std::vector<int32_t> lower(size_t(h - h / 2));
  raster::EllipseLowerExtents(w, h, lower.data());
  for (int y = 0; y < h; ++y) {
    const int j = y >= h / 2 ? y : h - 1 - y;
    const int x = lower[size_t(j - h / 2)];
    for (int c = 0; c < w; ++c) {
      const bool inside = x >= 0 && c >= w - 1 - x && c <= x;
      if ((drawn.Pixel(1 + c, 1 + y) != 0) != inside)
        return ::testing::AssertionFailure()
               << w << "x" << h << ": column " << c << " of row " << y << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(EllipseExtents, GiveTheDiscEllipseDraws) {
  for (int w = 1; w <= 48; ++w)
    for (int h = 1; h <= 48; ++h) {
      if (w == 1 && h == 1) continue;  // Ellipse draws nothing in a 1 x 1 box
      ASSERT_TRUE(SameDisc(w, h));
    }
  // Wide, tall and beyond the size where the trace needs 128-bit terms.
  for (auto [w, h] :
       {std::pair{367, 187}, {187, 367}, {1001, 3}, {3, 1001}, {9000, 20}, {20, 9000}})
    ASSERT_TRUE(SameDisc(w, h));
}

}  // namespace

// The batch trace must give every box exactly what the one-at-a-time trace gives, whichever
// lanes run it, and write nothing outside the boxes' extents.
::testing::AssertionResult SameAsOneAtATime(const std::vector<std::pair<int, int>>& sizes) {
  constexpr int32_t kUntouched = 0x5A5A5A5A;
  std::vector<raster::EllipseBox> boxes;
  size_t at = 1;  // a guard entry before every box and after the last
  for (auto [w, h] : sizes) {
    boxes.push_back(raster::EllipseBox{w, h, at});
    at += size_t(h - h / 2) + 1;
  }
  std::vector<int32_t> out(at, kUntouched);
  raster::EllipseLowerExtents(boxes.data(), boxes.size(), out.data());
  size_t guard = 0;
  for (const raster::EllipseBox& b : boxes) {
    if (out[guard] != kUntouched)
      return ::testing::AssertionFailure() << "guard before " << b.w << "x" << b.h << " written";
    std::vector<int32_t> one(size_t(b.h - b.h / 2));
    raster::EllipseLowerExtents(b.w, b.h, one.data());
    for (size_t j = 0; j < one.size(); ++j)
      if (out[b.at + j] != one[j])
        return ::testing::AssertionFailure()
               << b.w << "x" << b.h << " in a batch of " << boxes.size() << ": row " << j << " is "
               << out[b.at + j] << ", not " << one[j];
    guard = b.at + one.size();
  }
  if (out[guard] != kUntouched) return ::testing::AssertionFailure() << "last guard written";
  return ::testing::AssertionSuccess();
}

TEST(EllipseExtents, TraceManyAtOnceAsOneAtATime) {
  std::vector<std::pair<int, int>> all;
  for (int w = 1; w <= 48; ++w)
    for (int h = 1; h <= 48; ++h) all.push_back({w, h});
  // A fixed shuffle, so that neighbours in a batch differ in size.
  std::vector<std::pair<int, int>> mixed = all;
  uint32_t seed = 12345;
  for (size_t i = mixed.size() - 1; i > 0; --i) {
    seed = seed * 1664525u + 1013904223u;
    std::swap(mixed[i], mixed[(seed >> 8) % (i + 1)]);
  }
  const std::vector<std::pair<int, int>> odd = {
      {367, 187},   {187, 367}, {1001, 3},  {3, 1001},  {1, 500},   {2, 500},
      {500, 1},     {500, 2},   {3, 1},     {3, 2},     {4, 1},     {1920, 1080},
      {8191, 20},   {20, 8191}, {8192, 20}, {20, 8192}, {9000, 20}, {20, 9000},
      {8191, 8191}, {1, 1},     {2, 2},     {5, 5},     {1000, 999}};
  for (zun::platform::simd::Level level : zun::test::MachineSimdLevels()) {
    SCOPED_TRACE(zun::platform::simd::Name(level));
    const zun::platform::simd::ScopedLevel scoped(level);
    ASSERT_TRUE(SameAsOneAtATime(all));
    // Batches of every length up to a dozen, lanes left over and finishing at different steps.
    for (size_t len = 1, from = 0; from < mixed.size(); from += len, len = len % 12 + 1) {
      const size_t to = std::min(mixed.size(), from + len);
      ASSERT_TRUE(SameAsOneAtATime({mixed.begin() + long(from), mixed.begin() + long(to)}));
    }
    ASSERT_TRUE(SameAsOneAtATime(odd));
    for (auto s : odd) ASSERT_TRUE(SameAsOneAtATime({s}));
    // Shrinking discs, as the gradients draw them, with the big ones among small ones.
    std::vector<std::pair<int, int>> shrinking;
    for (int k = 0; k < 64; ++k) shrinking.push_back({1920 - 30 * k, 1080 - 17 * k});
    shrinking.insert(shrinking.begin() + 7, odd.begin(), odd.begin() + 6);
    ASSERT_TRUE(SameAsOneAtATime(shrinking));
  }
}
