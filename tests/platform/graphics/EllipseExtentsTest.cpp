// The ellipse extents that the gradient renderer composes from must give exactly the disc that
// Ellipse draws with a pen and brush of one colour, for every box size.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Raster.h"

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
