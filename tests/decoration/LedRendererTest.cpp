/*
 * Holds DrawLed to a 12 x 12 character picture at two positions and in three colours, then checks
 * clipping. The destination is prefilled with a marker colour that also stands for the figure's
 * dots, so the corners count as correct only if they stay untouched.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RendererPixels.h"
#include "decoration/LedRenderer.h"

namespace {
using namespace zun;
using namespace zun::platform;
using zun::test::Drew;
using zun::test::FromMap;

// clang-format off
const std::vector<std::string> kFigure = {
    "............", "....SSSS....", "...SCCCCS...", "..SCSCCCCG..",
    ".SCSSSCCCCG.", ".SCCSCCCCCG.", ".SCCCCCCCCG.", ".SCCCCCCCCG.",
    "..SCCCCCCG..", "...GCCCCG...", "....GGGG....", "............"};
// clang-format on

TEST(DrawLed, DrawsTheTwelveByTwelveFigure) {
  const struct {
    TColor color;
    uint32_t pixel;
  } rows[] = {{clYellow, 0xFFFF00}, {clLime, 0x00FF00}, {clBtnFace, 0xC0C0C0}};
  for (const auto& r : rows) {
    for (TPoint at : {TPoint{0, 0}, TPoint{5, 3}}) {
      Bitmap dest(20, 16);
      dest.Fill(0x563412);
      DeviceContext dc(&dest);
      DrawLed(&dc, at.X, at.Y, r.color);
      Bitmap want(20, 16);
      want.Fill(0x563412);
      const Bitmap cell =
          FromMap(kFigure, {{'.', 0x563412}, {'S', 0xC0C0C0}, {'G', 0x808080}, {'C', r.pixel}});
      // The expected cell is pasted at the same offset, so stray pixels elsewhere in the 20 x 16
      // bitmap fail too.
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) want.Row(at.Y + y)[at.X + x] = cell.Pixel(x, y);
      EXPECT_TRUE(Drew(dest, want)) << std::hex << r.color;
      // The device context is left with the LED colour in both brush and pen, resolved to RGB.
      EXPECT_EQ(dc.Brush().color, ColorToRGB(r.color));
      EXPECT_EQ(dc.Pen().color, ColorToRGB(r.color));
    }
  }
}

TEST(DrawLed, ClipsAtTheSurfaceEdgesAndTheCoordinateRange) {
  Bitmap dest(6, 6);
  dest.Fill(0x563412);
  DeviceContext dc(&dest);
  DrawLed(&dc, -6, -6, clRed);  // only the lower-right quarter shows
  // Destination (0, 0) is cell (6, 6), a body pixel; (5, 5) is cell (11, 11), an untouched corner.
  EXPECT_EQ(dest.Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(dest.Pixel(4, 0), 0x808080u);  // (10, 6) of the cell
  EXPECT_EQ(dest.Pixel(5, 5), 0x563412u);
  DrawLed(&dc, INT_MAX - 3, INT_MIN, clRed);  // far away: nothing, and no overflow
  EXPECT_EQ(dest.Pixel(5, 5), 0x563412u);
}

}  // namespace
