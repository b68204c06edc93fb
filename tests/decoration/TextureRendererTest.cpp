/*
 * Checks PaintTextureSettings in its tile, centre and stretch styles, and DrawTransparent, on
 * small in-memory bitmaps. Numbered supplies sources whose pixels depend on position, and the
 * result is compared with pixels worked out separately from the placement rule, so a shifted or
 * missing pixel shows. Background mode and colours of the dc are checked as well, because the two
 * functions treat them differently. System colours are set through a global call, so the test that
 * changes them resets them before it goes on.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RendererPixels.h"
#include "decoration/TextureRenderer.h"

namespace {
using namespace zun;
using namespace zun::platform;
using zun::test::Drew;

constexpr uint32_t kBg = 0x563412;

// A picture in which every pixel differs: 0x00RRGGBB from its position and a seed.
Bitmap Numbered(int w, int h, uint32_t seed = 0) {
  Bitmap b(w, h);
  // The shift leaves the low four bits zero, so a key such as 0x010203 can't occur by chance. With
  // seed 3, pixel (1, 2) is (3 + 194 + 13) << 4 = 0xD20.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Row(y)[x] = (seed + uint32_t(y) * 97 + uint32_t(x) * 13) << 4;
  return b;
}

Bitmap Plain(int w, int h, uint32_t px = kBg) {
  Bitmap b(w, h);
  b.Fill(px);
  return b;
}

TEST(PaintTexture, TilesAreUnclippedAndFollowTheViewport) {
  // Tiles are where the rule puts them, whatever part of the surface the viewport shows.
  const Bitmap image = Numbered(7, 5);
  const struct {
    int W, H, orgX, orgY;
  } rows[] = {{25, 20, 0, 0},     {21, 10, 0, 0}, {0, 3, 0, 0},   {-3, 4, 0, 0},
              {30, 30, -15, -12}, {30, 30, 9, 4}, {-7, 10, 0, 0}, {INT_MAX, INT_MAX, -60, -3}};
  for (const auto& r : rows) {
    Bitmap dest = Plain(40, 30);
    DeviceContext dc(&dest);
    dc.SetViewportOrg(r.orgX, r.orgY);
    PaintTextureSettings(image, {TImgStyle::isTile, clNone, clBtnFace}, &dc, r.W, r.H, clBlack);
    // Division truncates toward zero and one more tile is always added: W = 25 and W = 21 both
    // give 4 columns, 28 pixels. W = -3 still gives one column, while W = -7 gives cols = -1 and
    // nothing is drawn. The type is 64-bit because (INT_MAX / 7 + 1) * 7 no longer fits an int.
    const int64_t cols = r.W / 7, rows = r.H / 5;
    Bitmap want = Plain(40, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        // Back from surface to logical coordinates: with orgX = -15, surface column 0 is logical
        // 15 and shows image column 1.
        const int64_t lx = x - r.orgX, ly = y - r.orgY;
        if (cols >= 0 && rows >= 0 && lx >= 0 && ly >= 0 && lx < (cols + 1) * 7 &&
            ly < (rows + 1) * 5)
          want.Row(y)[x] = image.Pixel(int(lx % 7), int(ly % 5));
      }
    EXPECT_TRUE(Drew(dest, want)) << r.W << "x" << r.H << " at " << r.orgX << "," << r.orgY;
  }
}

TEST(PaintTexture, ExchangesExactlyTheKeyColourInAWorkingCopy) {
  // White becomes the current button face; near-white and everything else stays.
  Bitmap image(4, 2);
  const uint32_t px[8] = {0xFFFFFF, 0xFEFFFF, 0x000000, 0xFFFFFF,
                          0x123456, 0xFFFFFF, 0xFFFFFE, 0xC0C0C0};
  for (int i = 0; i < 8; ++i) image.Row(i / 4)[i % 4] = px[i];
  const Bitmap before = image;
  SetSysColor(COLOR_BTNFACE, RGB(0x11, 0x22, 0x33));
  Bitmap dest = Plain(4, 2);
  DeviceContext dc(&dest);
  PaintTextureSettings(image, {TImgStyle::isTile, clWhite, clBtnFace}, &dc, 4, 2, clBlack);
  // Must come before the clBtnFace key below, which has to resolve to the default 0xC0C0C0 to
  // match the last pixel.
  ResetSysColors();
  Bitmap want = before;
  for (int i : {0, 3, 5}) want.Row(i / 4)[i % 4] = 0x112233;
  EXPECT_TRUE(Drew(dest, want));
  EXPECT_EQ(image, before);

  // clNone draws the image as it is, whatever the substitute.
  Bitmap plain = Plain(4, 2);
  DeviceContext pdc(&plain);
  PaintTextureSettings(image, {TImgStyle::isTile, clNone, clRed}, &pdc, 4, 2, clBlack);
  EXPECT_TRUE(Drew(plain, before));

  // A system colour as the key is resolved before comparing.
  Bitmap sys = Plain(4, 2);
  DeviceContext sdc(&sys);
  PaintTextureSettings(image, {TImgStyle::isTile, clBtnFace, clBlue}, &sdc, 4, 2, clBlack);
  Bitmap sysWant = before;
  sysWant.Row(1)[3] = 0x0000FF;
  EXPECT_TRUE(Drew(sys, sysWant));
}

TEST(PaintTexture, CentreLeavesTheSurroundAndTheBackgroundSettings) {
  const Bitmap image = Numbered(10, 10, 5);
  // The corner is half the spare room, rounded down and never negative: 25 gives (25 - 10) / 2 =
  // 7, 11 gives 0, and 5 gives 0 with the image running past the rectangle.
  const struct {
    int W, H, x, y;
  } rows[] = {{25, 25, 7, 7}, {5, 30, 0, 10}, {8, 8, 0, 0}, {11, 10, 0, 0}};
  for (const auto& r : rows) {
    Bitmap dest = Plain(30, 30);
    DeviceContext dc(&dest);
    dc.SetBkMode(TRANSPARENT);
    PaintTextureSettings(image, {TImgStyle::isCenter, clNone, clBtnFace}, &dc, r.W, r.H,
                         clBtnShadow);
    Bitmap want = Plain(30, 30);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) want.Row(r.y + y)[r.x + x] = image.Pixel(x, y);
    EXPECT_TRUE(Drew(dest, want)) << r.W << "x" << r.H;
    // Centring leaves the dc opaque with the last argument as its background colour; neither is
    // restored.
    EXPECT_EQ(dc.GetBkColor(), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  }
}

TEST(PaintTexture, StretchFillsExactlyTheRectangle) {
  const Bitmap image = Numbered(6, 4);
  Bitmap dest = Plain(20, 20);
  DeviceContext dc(&dest);
  PaintTextureSettings(image, {TImgStyle::isStretched, clNone, clBtnFace}, &dc, 12, 8, clBlack);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // Doubling 6x4 to 12x8 turns each source pixel into a 2x2 block.
      const uint32_t want = x < 12 && y < 8 ? image.Pixel(x / 2, y / 2) : kBg;
      ASSERT_EQ(dest.Pixel(x, y), want) << x << "," << y;
    }
}

TEST(PaintTexture, EmptyImageLeavesTheSurfaceAlone) {
  for (TImgStyle s : {TImgStyle::isTile, TImgStyle::isCenter, TImgStyle::isStretched}) {
    Bitmap dest = Plain(8, 8);
    DeviceContext dc(&dest);
    dc.SetBkMode(TRANSPARENT);
    PaintTextureSettings(Bitmap(), {s, clWhite, clBtnFace}, &dc, 8, 8, clRed);
    EXPECT_TRUE(Drew(dest, Plain(8, 8)));
    // An empty image returns before the dc is touched, even for isCenter, which otherwise switches
    // it to OPAQUE.
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
  }
}

// What DrawTransparent must give: the bitmap where it is not the key, the surface elsewhere.
Bitmap Composite(const Bitmap& dest, const Bitmap& pic, int x0, int y0, uint32_t keyPixel) {
  Bitmap out = dest;
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x)
      if (out.Contains(x0 + x, y0 + y) && pic.Pixel(x, y) != keyPixel)
        out.Row(y0 + y)[x0 + x] = pic.Pixel(x, y);
  return out;
}

TEST(DrawTransparent, CopiesAllButTheKeyAndLeavesTheBitmapAlone) {
  Bitmap pic = Numbered(9, 6, 3);
  const uint32_t keyPixel = 0x00FF00;
  // 5 and 9 share no factor, so the nine key pixels fall in nine different columns.
  for (int i = 0; i < 9; ++i) pic.Row(i % 6)[(i * 5) % 9] = keyPixel;
  const Bitmap before = pic;
  const struct {
    int x, y;
    COLORREF key;
  } rows[] = {
      {3, 2, PixelToColorRef(keyPixel)},  // some pixels see-through
      {0, 0, RGB(1, 2, 3)},               // absent key: a plain copy
      {-4, -3, PixelToColorRef(keyPixel)},
      {10, 8, PixelToColorRef(keyPixel)},  // at the edges
  };
  for (const auto& r : rows) {
    Bitmap dest = Numbered(14, 11, 99);
    const Bitmap original = dest;
    DeviceContext dc(&dest);
    dc.SetBkColor(RGB(9, 9, 9));
    dc.SetTextColor(RGB(7, 7, 7));
    DrawTransparent(&dc, pic, r.x, r.y, r.key);
    EXPECT_TRUE(Drew(dest, Composite(original, pic, r.x, r.y, ColorRefToPixel(r.key))))
        << r.x << "," << r.y;
    EXPECT_EQ(dc.GetBkColor(), RGB(9, 9, 9));
    EXPECT_EQ(dc.GetTextColor(), RGB(7, 7, 7));
  }
  EXPECT_EQ(pic, before);
}

TEST(DrawTransparent, AllKeyBitmapLeavesTheSurfaceUnchanged) {
  Bitmap dest = Numbered(12, 12, 1);
  const Bitmap original = dest;
  DeviceContext dc(&dest);
  // The same blue in two byte orders: the bitmap holds 0x00RRGGBB, a COLORREF has red in its low
  // byte.
  DrawTransparent(&dc, Plain(8, 8, 0x0000FF), 2, 2, RGB(0, 0, 0xFF));
  EXPECT_TRUE(Drew(dest, original));
  DrawTransparent(&dc, Bitmap(), 2, 2, RGB(0, 0, 0xFF));  // nothing to draw
  EXPECT_TRUE(Drew(dest, original));
}

}  // namespace
