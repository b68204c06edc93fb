// Coordinates and sizes at the ends of the 32-bit range: everything is clipped, nothing wraps,
// and the parts that fall on the surface come out as for ordinary coordinates. The sanitizer
// build runs these too, so an overflow anywhere fails them.
#include <gtest/gtest.h>

#include <climits>

#include "platform/graphics/DC.h"
#include "support/PixelCompare.h"

using namespace zun::platform;

namespace {
constexpr uint32_t kBg = 0x563412;
constexpr COLORREF kRed = 0x0000FF;

struct Surface {
  Bitmap bmp{16, 8};
  DeviceContext dc{&bmp};
  Surface() {
    bmp.Fill(kBg);
    dc.SelectPen(LogPen{PenStyle::Solid, 1, kRed});
    dc.SelectBrush(LogBrush{BrushKind::Solid, kRed, 0});
  }
  int Painted() const {
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) n += bmp.Pixel(x, y) != kBg;
    return n;
  }
};
}  // namespace

TEST(ExtremeCoordinates, LinesAcrossTheWholeRangeAreClipped) {
  Surface s;
  s.dc.MoveTo(INT_MIN, 3);
  s.dc.LineTo(INT_MAX, 3);  // a row through the surface
  s.dc.MoveTo(5, INT_MAX);
  s.dc.LineTo(5, INT_MIN);  // a column
  s.dc.MoveTo(INT_MIN, INT_MIN);
  s.dc.LineTo(INT_MAX, INT_MAX);  // the diagonal through (0, 0)
  s.dc.MoveTo(INT_MAX, INT_MIN);
  s.dc.LineTo(INT_MIN, INT_MAX);
  for (int x = 0; x < 16; ++x) EXPECT_NE(s.bmp.Pixel(x, 3), kBg) << x;
  for (int y = 0; y < 8; ++y) EXPECT_NE(s.bmp.Pixel(5, y), kBg) << y;
  for (int i = 0; i < 8; ++i) EXPECT_NE(s.bmp.Pixel(i, i), kBg) << i;
  EXPECT_EQ(s.dc.CurrentPosition(), (TPoint{INT_MIN, INT_MAX}));
}

TEST(ExtremeCoordinates, ViewportOriginAddsWithoutWrapping) {
  Surface s;
  s.dc.SetViewportOrg(INT_MAX, INT_MAX);
  s.dc.MoveTo(INT_MAX, INT_MAX);
  s.dc.LineTo(INT_MIN, INT_MIN);
  s.dc.Rectangle(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  s.dc.PatBlt(INT_MAX, INT_MAX, INT_MIN, INT_MIN, PATCOPY);
  s.dc.FillRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), LogBrush{BrushKind::Solid, kRed, 0});
  EXPECT_EQ(s.dc.SetPixel(INT_MAX, INT_MAX, kRed), DeviceContext::CLR_INVALID);
  EXPECT_EQ(s.dc.GetPixel(INT_MIN, INT_MIN), DeviceContext::CLR_INVALID);
  // (INT_MIN + INT_MAX, ...) is (-1, -1) on the device: the fills reach (0, 0) from there.
  EXPECT_NE(s.bmp.Pixel(0, 0), kBg);
}

TEST(ExtremeCoordinates, FillsAndRectanglesCoverTheSurface) {
  Surface a, b, c;
  a.dc.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  b.dc.PatBlt(INT_MIN, INT_MIN, INT_MAX, INT_MAX, PATCOPY);  // reaches -1 only
  c.dc.PatBlt(INT_MAX, INT_MAX, INT_MIN, INT_MIN, PATCOPY);  // negative extents from the end
  EXPECT_EQ(a.Painted(), 16 * 8);
  EXPECT_EQ(b.Painted(), 0);
  EXPECT_EQ(c.Painted(), 16 * 8);
}

TEST(ExtremeCoordinates, CurvesBeyondTheDeviceSpaceAreRefusedAndLargeOnesClipped) {
  Surface s;
  EXPECT_FALSE(s.dc.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_FALSE(s.dc.RoundRect(INT_MIN, 0, INT_MAX, 8, INT_MAX, INT_MAX));
  EXPECT_EQ(s.Painted(), 0);
  // A disc far larger than the surface, centred on it, covers it completely.
  const int32_t big = 1 << 26;
  EXPECT_TRUE(s.dc.Ellipse(-big, -big, big, big));
  EXPECT_EQ(s.Painted(), 16 * 8);
  Surface r;
  EXPECT_TRUE(r.dc.RoundRect(-big, -big, big, big, INT_MAX, INT_MIN));
  EXPECT_EQ(r.Painted(), 16 * 8);
}

TEST(ExtremeCoordinates, CopiesWithHugeOffsetsAndSizes) {
  Surface s;
  Bitmap src(4, 4);
  src.Fill(0x00FF00);
  DeviceContext sdc(&src);
  EXPECT_TRUE(s.dc.BitBlt(INT_MIN, INT_MIN, INT_MAX, INT_MAX, sdc, INT_MAX, INT_MAX, SRCCOPY));
  EXPECT_TRUE(s.dc.BitBlt(0, 0, INT_MAX, INT_MAX, sdc, INT_MIN, INT_MIN, SRCCOPY));
  EXPECT_TRUE(s.dc.ReplaceColorBlt(INT_MIN, INT_MIN, INT_MAX, INT_MAX, sdc, 0, 0, 0));
  EXPECT_EQ(s.Painted(), 0);
  EXPECT_TRUE(s.dc.StretchBlt(0, 0, INT_MAX, INT_MAX, sdc, 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(s.Painted(), 16 * 8);  // pixel (0, 0) of the source, enlarged enormously
  Surface t;
  EXPECT_TRUE(
      t.dc.StretchBlt(INT_MIN, INT_MIN, -1, -1, sdc, INT_MIN, INT_MAX, INT_MIN, INT_MAX, SRCCOPY));
  EXPECT_TRUE(t.dc.StretchBlt(0, 0, 16, 8, sdc, 0, 0, INT_MAX, INT_MIN, SRCCOPY));
  EXPECT_EQ(t.Painted(), 0);  // every pixel stands for source pixels outside the picture
  // A source of height INT_MIN mirrored onto 8 rows: only the first row's pixels lie inside.
  EXPECT_TRUE(t.dc.StretchBlt(0, 0, 16, 8, sdc, 0, 0, 4, INT_MIN, SRCCOPY));
  EXPECT_EQ(t.Painted(), 16);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(t.bmp.Pixel(x, 0), 0x00FF00u) << x;
}
