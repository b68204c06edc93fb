// GDI's rules for the primitives, each on a small pixel fixture drawn as a picture: '#' is the
// pen (or brush) colour, '.' the untouched background.
#include <gtest/gtest.h>

#include <array>
#include <functional>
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
  for (auto [l, t, r, b] :
       {std::array{1, 1, 6, 4}, std::array{6, 4, 1, 1}, std::array{6, 1, 1, 4}}) {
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

TEST(Ellipse, SmallBoxesAndCrossedBoxes) {
  // A 4x4 disc: rounded corners, outline in the pen, inside in the brush.
  const Bitmap disc = Picture({"......", "..##..", ".#oo#.", ".#oo#.", "..##..", "......"});
  for (auto [l, t, r, b] :
       {std::array{1, 1, 5, 5}, std::array{5, 5, 1, 1}, std::array{5, 1, 1, 5}}) {
    Drawn d(6, 6);
    d.dc.Ellipse(l, t, r, b);
    EXPECT_TRUE(zun::test::SamePixels(disc, d.bmp)) << l << "," << t << "," << r << "," << b;
  }
  Drawn nothing(4, 4);
  nothing.dc.Ellipse(1, 1, 2, 2);  // 1x1
  nothing.dc.Ellipse(1, 0, 1, 4);  // zero width
  nothing.dc.Ellipse(0, 2, 4, 2);  // zero height
  EXPECT_TRUE(zun::test::SamePixels(Canvas(4, 4), nothing.bmp));
  Drawn column(3, 4);
  column.dc.Ellipse(1, 0, 2, 4);  // one column: the whole box
  EXPECT_TRUE(zun::test::SamePixels(Picture({".#.", ".#.", ".#.", ".#."}), column.bmp));
}

TEST(Ellipse, NarrowTallIsNotTheTransposeOfWideFlat) {
  Drawn tall(6, 12), flat(12, 6);
  tall.dc.Ellipse(1, 1, 5, 11);
  flat.dc.Ellipse(1, 1, 11, 5);
  // The 4x10 box leaves its top and bottom rows empty; the 10x4 one reaches all four edges.
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(tall.bmp.Pixel(x, 1), kBg) << x;
    EXPECT_EQ(tall.bmp.Pixel(x, 10), kBg) << x;
  }
  EXPECT_EQ(flat.bmp.Pixel(5, 1), ColorRefToPixel(kPen));
  EXPECT_EQ(flat.bmp.Pixel(5, 4), ColorRefToPixel(kPen));
  EXPECT_EQ(flat.bmp.Pixel(1, 2), ColorRefToPixel(kPen));
  EXPECT_EQ(flat.bmp.Pixel(10, 3), ColorRefToPixel(kPen));
}

TEST(Ellipse, HollowAndPenless) {
  Drawn hollow(6, 6);
  hollow.dc.SelectBrush(LogBrush{BrushKind::Hollow, 0, 0});
  hollow.dc.Ellipse(1, 1, 5, 5);
  EXPECT_TRUE(zun::test::SamePixels(
      Picture({"......", "..##..", ".#..#.", ".#..#.", "..##..", "......"}), hollow.bmp));
  // Without a pen the box loses its last row and column and the brush fills it all.
  Drawn nopen(6, 6);
  nopen.dc.SelectPen(LogPen{PenStyle::Null, 1, 0});
  nopen.dc.Ellipse(1, 1, 6, 6);
  EXPECT_TRUE(zun::test::SamePixels(
      Picture({"......", "..oo..", ".oooo.", ".oooo.", "..oo..", "......"}), nopen.bmp));
}

TEST(RoundRect, CornerZeroIsARectangleAndCornersClampToTheBox) {
  Drawn rr(7, 5), rect(7, 5);
  rr.dc.RoundRect(1, 1, 6, 4, 0, 0);
  rect.dc.Rectangle(1, 1, 6, 4);
  EXPECT_TRUE(zun::test::SamePixels(rect.bmp, rr.bmp));
  // Corners larger than the box make the ellipse of the box.
  Drawn big(8, 8), ell(8, 8);
  big.dc.RoundRect(1, 1, 7, 7, 100, 100);
  ell.dc.Ellipse(1, 1, 7, 7);
  EXPECT_TRUE(zun::test::SamePixels(ell.bmp, big.bmp));
  Drawn small(8, 6);
  small.dc.SelectBrush(LogBrush{BrushKind::Hollow, 0, 0});
  small.dc.RoundRect(0, 0, 8, 6, 4, 4);
  EXPECT_TRUE(zun::test::SamePixels(
      Picture({".######.", "#......#", "#......#", "#......#", "#......#", ".######."}),
      small.bmp));
}

TEST(Hatch, AlignedToTheSurfaceOriginAndShiftedByTheBrushOrigin) {
  const LogBrush vertical{BrushKind::Hatched, kBrush, HS_VERTICAL};
  Drawn d(12, 2);
  d.dc.SetBkMode(TRANSPARENT);
  d.dc.SetViewportOrg(3, 0);  // logical coordinates move, the pattern does not
  d.dc.FillRect(Rect(-3, 0, 9, 1), vertical);
  d.dc.SetViewportOrg(0, 0);
  d.dc.SetBrushOrg(2, 0);
  d.dc.FillRect(Rect(0, 1, 12, 2), vertical);
  EXPECT_TRUE(zun::test::SamePixels(Picture({"....o.......", "......o....."}), d.bmp));
  // Opaque mode paints the gaps in the background colour.
  Drawn o(8, 1);
  o.dc.SetBkColor(0x00FF00);
  o.dc.FillRect(Rect(0, 0, 8, 1), LogBrush{BrushKind::Hatched, kBrush, HS_FDIAGONAL});
  EXPECT_EQ(o.bmp.Pixel(0, 0), ColorRefToPixel(kBrush));
  for (int x = 1; x < 8; ++x) EXPECT_EQ(o.bmp.Pixel(x, 0), 0x00FF00u) << x;
}

TEST(PatBlt, NegativeExtentsCoverTheCellsBeforeTheOrigin) {
  struct Row {
    int x, y, w, h;
    std::vector<std::string> want;
  } rows[] = {
      {3, 1, -2, 1, {".....", "..oo.", "....."}},   // columns x + w + 1 .. x
      {1, 2, 2, -2, {".....", ".oo..", ".oo.."}},   // rows y + h + 1 .. y
      {1, 1, 0, 2, {".....", ".....", "....."}},    // zero width: nothing
      {-2, -2, 4, 4, {"oo...", "oo...", "....."}},  // clipped at the top left
  };
  for (const auto& r : rows) {
    Drawn d(5, 3);
    d.dc.PatBlt(r.x, r.y, r.w, r.h, PATCOPY);
    EXPECT_TRUE(zun::test::SamePixels(Picture(r.want), d.bmp))
        << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

namespace {
// A source picture whose every pixel is distinct: 0xXXYY00.
Bitmap Numbered(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Row(y)[x] = uint32_t(x + 1) << 16 | uint32_t(y + 1) << 8;
  return b;
}
}  // namespace

TEST(BitBlt, OverlappingCopiesWithinOneBitmap) {
  // Whole rows (w = 5) are moved as one block, up or down.
  struct Row {
    int dx, dy, sx, sy, w = 4;
  } rows[] = {{0, 1, 0, 0}, {0, 0, 0, 1},    {1, 0, 0, 0},   {0, 0, 1, 0},
              {1, 1, 0, 0}, {0, 1, 0, 0, 5}, {0, 0, 0, 1, 5}};
  for (const auto& r : rows) {
    Bitmap b = Numbered(5, 5);
    const Bitmap original = b;
    DeviceContext dc(&b);
    dc.BitBlt(r.dx, r.dy, r.w, 4, dc, r.sx, r.sy, SRCCOPY);
    Bitmap want = original;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < r.w; ++x)
        want.Row(y + r.dy)[x + r.dx] = original.Pixel(x + r.sx, y + r.sy);
    EXPECT_TRUE(zun::test::SamePixels(want, b))
        << r.dx << "," << r.dy << " <- " << r.sx << "," << r.sy;
  }
}

TEST(BitBlt, MonochromeConversionsBothWays) {
  Bitmap colour(3, 1);
  colour.Row(0)[0] = 0x123456, colour.Row(0)[1] = 0xFFFFFF, colour.Row(0)[2] = 0x000000;
  Bitmap mono(3, 1, true);
  DeviceContext cdc(&colour), mdc(&mono);
  cdc.SetBkColor(0x563412);  // the COLORREF of pixel 0x123456
  mdc.BitBlt(0, 0, 3, 1, cdc, 0, 0, SRCCOPY);
  // 1 (white) exactly where the source has its background colour, even for white and black.
  EXPECT_EQ(mono.Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(mono.Pixel(1, 0), 0x000000u);
  EXPECT_EQ(mono.Pixel(2, 0), 0x000000u);
  Bitmap out(3, 1);
  DeviceContext odc(&out);
  odc.SetTextColor(0x0000FF);  // red for 0
  odc.SetBkColor(0x00FF00);    // green for 1
  odc.BitBlt(0, 0, 3, 1, mdc, 0, 0, SRCCOPY);
  EXPECT_EQ(out.Pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(out.Pixel(1, 0), 0xFF0000u);
  odc.BitBlt(0, 0, 3, 1, mdc, 0, 0, NOTSRCCOPY);
  EXPECT_EQ(out.Pixel(0, 0), 0xFF00FFu);  // NOT green
}

TEST(StretchBlt, ShrinkModesAndEnlarging) {
  // A 4x1 row of black and white pixels shrunk to 2x1.
  Bitmap src(4, 1);
  src.Row(0)[0] = 0x000000, src.Row(0)[1] = 0xFFFFFF, src.Row(0)[2] = 0xFFFFFF,
  src.Row(0)[3] = 0x000000;
  DeviceContext sdc(&src);
  struct Row {
    int mode;
    uint32_t left, right;
  } rows[] = {{BLACKONWHITE, 0x000000, 0x000000},
              {WHITEONBLACK, 0xFFFFFF, 0xFFFFFF},
              {COLORONCOLOR, 0xFFFFFF, 0x000000}};  // columns keep the last pixel of each pair
  for (const auto& r : rows) {
    Bitmap d(2, 1);
    DeviceContext dc(&d);
    dc.SetStretchBltMode(r.mode);
    dc.StretchBlt(0, 0, 2, 1, sdc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(d.Pixel(0, 0), r.left) << r.mode;
    EXPECT_EQ(d.Pixel(1, 0), r.right) << r.mode;
  }
  // Enlarging repeats; a negative destination width mirrors.
  Bitmap n = Numbered(2, 1);
  DeviceContext ndc(&n);
  Bitmap up(4, 1), mirrored(4, 1);
  DeviceContext udc(&up), mdc(&mirrored);
  udc.StretchBlt(0, 0, 4, 1, ndc, 0, 0, 2, 1, SRCCOPY);
  mdc.StretchBlt(3, 0, -4, 1, ndc, 0, 0, 2, 1, SRCCOPY);
  const uint32_t a = n.Pixel(0, 0), b = n.Pixel(1, 0);
  EXPECT_EQ(std::vector<uint32_t>(up.Row(0), up.Row(0) + 4), (std::vector<uint32_t>{a, a, b, b}));
  EXPECT_EQ(std::vector<uint32_t>(mirrored.Row(0), mirrored.Row(0) + 4),
            (std::vector<uint32_t>{b, b, a, a}));
}

TEST(ReplaceColorBlt, OnlyKeyPixelsTakeTheBrush) {
  Bitmap src = Numbered(3, 2);
  const uint32_t key = src.Pixel(1, 0);
  DeviceContext sdc(&src);
  Bitmap d = Canvas(4, 3);
  DeviceContext dc(&d);
  dc.SelectBrush(LogBrush{BrushKind::Solid, kBrush, 0});
  dc.ReplaceColorBlt(1, 1, 3, 2, sdc, 0, 0, PixelToColorRef(key));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      uint32_t want = kBg;
      if (x >= 1 && y >= 1)
        want = src.Pixel(x - 1, y - 1) == key ? ColorRefToPixel(kBrush) : src.Pixel(x - 1, y - 1);
      EXPECT_EQ(d.Pixel(x, y), want) << x << "," << y;
    }
}

TEST(Clipping, ShapesInsideAClipRectangleMatchTheUnclippedOnes) {
  // Every primitive drawn under a clip rectangle equals the unclipped drawing inside it and
  // leaves everything outside alone.
  const TRect clip = Rect(3, 2, 11, 9);
  const std::function<void(DeviceContext&)> draws[] = {
      [](DeviceContext& dc) { dc.Ellipse(-2, -1, 13, 12); },
      [](DeviceContext& dc) { dc.RoundRect(1, 0, 14, 10, 9, 7); },
      [](DeviceContext& dc) { dc.Rectangle(2, 1, 12, 10); },
      [](DeviceContext& dc) {
        dc.MoveTo(0, 11);
        dc.LineTo(14, 0);
      },
      [](DeviceContext& dc) { dc.PatBlt(0, 0, 14, 12, PATCOPY); },
  };
  for (size_t k = 0; k < std::size(draws); ++k) {
    Drawn whole(14, 12), clipped(14, 12);
    draws[k](whole.dc);
    clipped.dc.SetClipRect(clip);
    draws[k](clipped.dc);
    Bitmap want = Canvas(14, 12);
    for (int y = clip.Top; y < clip.Bottom; ++y)
      for (int x = clip.Left; x < clip.Right; ++x) want.Row(y)[x] = whole.bmp.Pixel(x, y);
    EXPECT_TRUE(zun::test::SamePixels(want, clipped.bmp)) << "drawing " << k;
  }
}

TEST(Clipping, VisibleLogicalRectIsTheLimitsLessTheOriginWithoutWrapping) {
  struct Case {
    TPoint origin;
    std::optional<TRect> clip;
    LogicalRect want;
  } cases[] = {
      {{0, 0}, std::nullopt, {0, 0, 14, 12}},
      {{5, -3}, std::nullopt, {-5, 3, 9, 15}},
      {{5, -3}, Rect(3, 2, 11, 30), {-2, 5, 6, 15}},
      {{INT32_MIN, INT32_MAX},
       std::nullopt,
       {-int64_t(INT32_MIN), -int64_t(INT32_MAX), 14 - int64_t(INT32_MIN),
        12 - int64_t(INT32_MAX)}},
  };
  for (const Case& c : cases) {
    Drawn d(14, 12);
    d.dc.SetViewportOrg(c.origin.X, c.origin.Y);
    d.dc.SetClipRect(c.clip);
    const LogicalRect got = d.dc.VisibleLogicalRect();
    EXPECT_EQ(got, c.want) << c.origin.X << "," << c.origin.Y << ": " << got.Left << " " << got.Top
                           << " " << got.Right << " " << got.Bottom;
  }
  Drawn outside(14, 12);
  outside.dc.SetClipRect(Rect(20, 20, 30, 30));
  EXPECT_TRUE(outside.dc.VisibleLogicalRect().IsEmpty());
  EXPECT_TRUE(DeviceContext().VisibleLogicalRect().IsEmpty());
}
