// GDI's rules for the primitives, each on a small pixel fixture drawn as a picture: '#' is the
// pen (or brush) colour, '.' the untouched background.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/graphics/DC.h"
#include "support/PixelCompare.h"

using namespace zun::platform;

namespace {

constexpr uint32_t kBg = 0x563412;
constexpr COLORREF kPen = 0x0000FF;    // red
constexpr COLORREF kBrush = 0xFF0000;  // blue

Bitmap Canvas(int w, int h) {
  Bitmap b(w, h);
  b.Fill(kBg);
  return b;
}

// A picture from rows of '.', '#' (pen) and 'o' (brush).
Bitmap Picture(const std::vector<std::string>& rows) {
  Bitmap b = Canvas(int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const char ch = rows[size_t(y)][size_t(x)];
      if (ch == '#') b.Row(y)[x] = ColorRefToPixel(kPen);
      if (ch == 'o') b.Row(y)[x] = ColorRefToPixel(kBrush);
    }
  return b;
}

struct Drawn {
  Bitmap bmp;
  DeviceContext dc;
  Drawn(int w, int h) : bmp(Canvas(w, h)), dc(&bmp) {
    dc.SelectPen(LogPen{PenStyle::Solid, 1, kPen});
    dc.SelectBrush(LogBrush{BrushKind::Solid, kBrush, 0});
  }
};

}  // namespace

TEST(Line, StartPixelDrawnEndPixelNot) {
  Drawn d(6, 3);
  d.dc.MoveTo(1, 1);
  d.dc.LineTo(4, 1);
  EXPECT_TRUE(zun::test::SamePixels(Picture({"......", ".###..", "......"}), d.bmp));
  EXPECT_EQ(d.dc.CurrentPosition(), (TPoint{4, 1}));
}

TEST(Line, ZeroLengthDrawsNothingButMoves) {
  Drawn d(3, 3);
  d.dc.MoveTo(1, 1);
  d.dc.LineTo(1, 1);
  EXPECT_TRUE(zun::test::SamePixels(Canvas(3, 3), d.bmp));
  EXPECT_EQ(d.dc.CurrentPosition(), (TPoint{1, 1}));
}

TEST(Line, HalfwayPixelsGoToTheSmallerCoordinate) {
  // Slope 1/2 both ways: the exact line passes between two rows at every odd step.
  Drawn d(5, 3);
  d.dc.MoveTo(0, 0);
  d.dc.LineTo(4, 2);
  EXPECT_TRUE(zun::test::SamePixels(Picture({"##...", "..##.", "....."}), d.bmp));
  Drawn u(5, 3);
  u.dc.MoveTo(4, 2);
  u.dc.LineTo(0, 0);
  EXPECT_TRUE(zun::test::SamePixels(Picture({".#...", "..##.", "....#"}), u.bmp));
}

TEST(Line, MixModeAndViewportApply) {
  Drawn d(4, 2);
  d.dc.SetROP2(R2_XORPEN);
  d.dc.SelectPen(LogPen{PenStyle::Solid, 1, 0xFFFFFF});
  d.dc.SetViewportOrg(1, 1);
  d.dc.MoveTo(0, 0);
  d.dc.LineTo(2, 0);
  EXPECT_EQ(d.bmp.Pixel(1, 1), kBg ^ 0xFFFFFF);
  EXPECT_EQ(d.bmp.Pixel(2, 1), kBg ^ 0xFFFFFF);
  EXPECT_EQ(d.bmp.Pixel(3, 1), kBg);
  EXPECT_EQ(d.bmp.Pixel(0, 0), kBg);
}

TEST(Line, NullPenDrawsNothing) {
  Drawn d(4, 1);
  d.dc.SelectPen(LogPen{PenStyle::Null, 1, kPen});
  d.dc.MoveTo(0, 0);
  d.dc.LineTo(4, 0);
  EXPECT_TRUE(zun::test::SamePixels(Canvas(4, 1), d.bmp));
}

TEST(Rectangle, PenOutlineBrushInsideRightBottomExclusive) {
  const Bitmap want = Picture({".......", ".#####.", ".#ooo#.", ".#####.", "......."});
  for (auto [l, t, r, b] : {std::array{1, 1, 6, 4}, std::array{6, 4, 1, 1}, std::array{6, 1, 1, 4}}) {
    Drawn d(7, 5);
    d.dc.Rectangle(l, t, r, b);
    EXPECT_TRUE(zun::test::SamePixels(want, d.bmp)) << l << "," << t << "," << r << "," << b;
  }
}

TEST(Rectangle, HollowBrushNullPenAndDegenerateBoxes) {
  Drawn hollow(5, 4);
  hollow.dc.SelectBrush(LogBrush{BrushKind::Hollow, 0, 0});
  hollow.dc.Rectangle(0, 0, 5, 4);
  EXPECT_TRUE(zun::test::SamePixels(Picture({"#####", "#...#", "#...#", "#####"}), hollow.bmp));

  // Without a pen the filling is one pixel smaller each way.
  Drawn nopen(5, 4);
  nopen.dc.SelectPen(LogPen{PenStyle::Null, 1, 0});
  nopen.dc.Rectangle(0, 0, 5, 4);
  EXPECT_TRUE(zun::test::SamePixels(Picture({"oooo.", "oooo.", "oooo.", "....."}), nopen.bmp));

  Drawn thin(4, 3);
  thin.dc.Rectangle(1, 0, 2, 3);  // one column: all outline
  thin.dc.Rectangle(3, 1, 3, 3);  // zero width: nothing
  EXPECT_TRUE(zun::test::SamePixels(Picture({".#..", ".#..", ".#.."}), thin.bmp));
}

TEST(Rectangle, XorOutlineTouchesEachPixelOnce) {
  Drawn d(3, 3);
  d.dc.SetROP2(R2_XORPEN);
  d.dc.SelectPen(LogPen{PenStyle::Solid, 1, 0xFFFFFF});
  d.dc.SelectBrush(LogBrush{BrushKind::Hollow, 0, 0});
  d.dc.Rectangle(0, 0, 3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(d.bmp.Pixel(x, y), (x == 1 && y == 1) ? kBg : (kBg ^ 0xFFFFFF)) << x << "," << y;
}
