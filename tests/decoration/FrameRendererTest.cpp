#include <gtest/gtest.h>

#include <climits>

#include "RendererPixels.h"
#include "decoration/FrameRenderer.h"

namespace {
using namespace zun;
using namespace zun::platform;
using zun::test::Drew;
using zun::test::FromMap;

// These are pixel values as a bitmap row holds them, so they can be compared with drawn pixels
// directly. The drawing call needs the other byte order, which Draw converts to.
constexpr uint32_t kBg = 0x563412, kHl = 0xFFE080, kSh = 0x204080, kSolid = 0xC02020,
                   kBlack = 0x000000, kStripe = 0xA0A0FF;
const std::map<char, uint32_t> kColours = {{'.', kBg},    {'H', kHl},    {'S', kSh},
                                           {'O', kSolid}, {'K', kBlack}, {'/', kStripe}};

// The outcome of one drawing call: the surface, the rectangle after shrinking, and the counter as
// the call left it.
struct Drawn {
  Bitmap bitmap;
  TRect rect;
  int ringsLeft;
};

// Draws on a w x h surface of kBg, optionally striped where (x + y) mod 3 = 0.
Drawn Draw(TFrameStyle style, int fw, int offset, TRect r, int w, int h, TColor hl = kHl,
           TColor sh = kSh, TColor solid = kSolid, bool striped = false) {
  // The counter starts at 77, a value that finished drawing does not leave, so a test can tell
  // "counted down to 0" from "never touched".
  Drawn d{Bitmap(w, h), r, 77};
  d.bitmap.Fill(kBg);
  // Stripes make the background differ from pixel to pixel, so a gap that was filled with one flat
  // colour would show up.
  if (striped)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((x + y) % 3 == 0) d.bitmap.Row(y)[x] = kStripe;
  // The context draws straight into d.bitmap, so the pixels are already in the result when d is
  // returned.
  DeviceContext dc(&d.bitmap);
  // Colours given as 0x00RRGGBB here; frames take TColor (0x00BBGGRR).
  auto tc = [](TColor c) { return c == clNone ? clNone : PixelToColorRef(c); };
  // clNone goes through unconverted because it marks a missing colour; swapping its bytes would
  // turn it into some other value. The counter and d.rect are updated by this call.
  DrawFrameSettings({style, fw, offset, tc(hl), tc(sh), tc(solid)}, d.ringsLeft, &dc, d.rect);
  return d;
}

// Both the top-right and bottom-left corner of a ring belong to the shadow: row 0 has highlight at
// x = 0 to 8 and shadow at x = 9, and row 5 is all shadow. The second ring repeats this one pixel
// further in.
TEST(DrawFrame, WorkedRaisedExample) {
  Drawn d = Draw(TFrameStyle::frameRaised, 2, 0, Rect(0, 0, 10, 6), 10, 6);
  // clang-format off
  EXPECT_TRUE(Drew(d.bitmap, FromMap({"HHHHHHHHHS",
                                      "HHHHHHHHSS",
                                      "HH......SS",
                                      "HH......SS",
                                      "HSSSSSSSSS",
                                      "SSSSSSSSSS"},
                                     kColours)));
  // clang-format on
  EXPECT_EQ(d.rect, Rect(2, 2, 8, 4));
  EXPECT_EQ(d.ringsLeft, 0);
}

// The outer ring pairs highlight with black. The inner ring draws only its shadow half, so pixel
// (1, 1) keeps the background. Two rings use up the 4 x 4 rectangle and leave it empty at (2, 2,
// 2, 2).
TEST(DrawFrame, PanelUpFourByFour) {
  Drawn d = Draw(TFrameStyle::framePanelUp, 1, 0, Rect(0, 0, 4, 4), 4, 4);
  // clang-format off
  EXPECT_TRUE(Drew(d.bitmap, FromMap({"HHHK",
                                      "H.SK",
                                      "HSSK",
                                      "KKKK"},
                                     kColours)));
  // clang-format on
  EXPECT_EQ(d.rect, Rect(2, 2, 2, 2));
}

// The two inner rings are highlight on all four sides. Together the sets take 2 + 2 = 4 pixels per
// side, so 12 x 10 shrinks to (4, 4, 8, 6).
TEST(DrawFrame, LightBorderedOuterRingsHaveOnlyTheirShadowHalves) {
  Drawn d = Draw(TFrameStyle::frameLightBordered, 2, 0, Rect(0, 0, 12, 10), 12, 10);
  // clang-format off
  EXPECT_TRUE(Drew(d.bitmap, FromMap({"...........S",
                                      "..........SS",
                                      "..HHHHHHHHSS",
                                      "..HHHHHHHHSS",
                                      "..HH....HHSS",
                                      "..HH....HHSS",
                                      "..HHHHHHHHSS",
                                      "..HHHHHHHHSS",
                                      ".SSSSSSSSSSS",
                                      "SSSSSSSSSSSS"},
                                     kColours)));
  // clang-format on
  EXPECT_EQ(d.rect, Rect(4, 4, 8, 6));
}

// The inner ring has the outer ring's colours reversed. Per side the frame takes 1 + 3 + 1 = 5
// pixels, so the inner ring starts at x = 4 and the rectangle ends at (5, 5, 7, 7).
TEST(DrawFrame, FramedStylesKeepWhatTheGapHeld) {
  Drawn d =
      Draw(TFrameStyle::frameFramedDown, 1, 3, Rect(0, 0, 12, 12), 12, 12, kHl, kSh, kSolid, true);
  // clang-format off
  EXPECT_TRUE(Drew(d.bitmap, FromMap({"SSSSSSSSSSSH",
                                      "S./../../..H",
                                      "S/../../../H",
                                      "S../../../.H",
                                      "S./.HHHS/..H",
                                      "S/..H..S../H",
                                      "S../H./S./.H",
                                      "S./.SSSS/..H",
                                      "S/../../../H",
                                      "S../../../.H",
                                      "S./../../..H",
                                      "HHHHHHHHHHHH"},
                                     kColours)));
  // clang-format on
  EXPECT_EQ(d.rect, Rect(5, 5, 7, 7));

  // Without a gap the two ring sets touch.
  Drawn touching = Draw(TFrameStyle::frameFramedUp, 1, 0, Rect(0, 0, 5, 5), 5, 5);
  // clang-format off
  EXPECT_TRUE(Drew(touching.bitmap, FromMap({"HHHHS",
                                             "HSSHS",
                                             "HS.HS",
                                             "HHHHS",
                                             "SSSSS"},
                                            kColours)));
  // clang-format on
  EXPECT_EQ(touching.rect, Rect(2, 2, 3, 3));
}

// clNone drops only the half it is given for; ring positions and shrinking stay the same.
TEST(DrawFrame, NoneHalvesAreSkipped) {
  // No shadow: each ring's top-right corner stays, its bottom-left corner is the highlight.
  Drawn noShadow = Draw(TFrameStyle::frameRaised, 2, 0, Rect(0, 0, 6, 5), 6, 5, kHl, clNone);
  // clang-format off
  EXPECT_TRUE(Drew(noShadow.bitmap, FromMap({"HHHHH.",
                                             "HHHH..",
                                             "HH....",
                                             "HH....",
                                             "H.....",},
                                            kColours)));
  // clang-format on
  // No solid colour: nothing drawn, yet the rectangle shrinks.
  Drawn noSolid = Draw(TFrameStyle::frameSolid, 3, 0, Rect(1, 1, 9, 9), 10, 10, kHl, kSh, clNone);
  // A same-sized bitmap with the same fill, so a single written pixel would fail the comparison.
  Bitmap untouched(10, 10);
  untouched.Fill(kBg);
  EXPECT_TRUE(Drew(noSolid.bitmap, untouched));
  EXPECT_EQ(noSolid.rect, Rect(4, 4, 6, 6));
}

// Width and offset are deliberately not zero, which shows that this style ignores both.
TEST(DrawFrame, NoneStyleDrawsNothingAndKeepsTheRectangle) {
  Drawn d = Draw(TFrameStyle::frameNone, 5, 4, Rect(1, 2, 7, 8), 8, 8);
  Bitmap untouched(8, 8);
  untouched.Fill(kBg);
  EXPECT_TRUE(Drew(d.bitmap, untouched));
  EXPECT_EQ(d.rect, Rect(1, 2, 7, 8));
}

// The left and right edges share column x = 1, and the shadow wins there. The sides still move by
// one each, so left becomes 2 and right becomes 1.
TEST(DrawFrame, OnePixelWideRectangleEndsInTheShadowColour) {
  Drawn d = Draw(TFrameStyle::frameRaised, 1, 0, Rect(1, 0, 2, 4), 3, 4);
  EXPECT_TRUE(Drew(d.bitmap, FromMap({".S.", ".S.", ".S.", ".S."}, kColours)));
  EXPECT_EQ(d.rect, Rect(2, 1, 1, 3));  // inverted: no checks
}

// With width 3 and offset 2, one set of rings takes 3, framed styles take 3 + 2 + 3 = 8, and panel
// and light-bordered styles take 3 + 3 = 6, without the offset.
TEST(DrawFrame, RectangleShrinksByTheTotalWidthOfEveryStyle) {
  const struct {
    TFrameStyle style;
    int total;
  } rows[] = {
      {TFrameStyle::frameSolid, 3},         {TFrameStyle::frameRaised, 3},
      {TFrameStyle::frameLowered, 3},       {TFrameStyle::frameNone, 0},
      {TFrameStyle::frameFramedUp, 8},      {TFrameStyle::frameFramedDown, 8},
      {TFrameStyle::framePanelUp, 6},       {TFrameStyle::framePanelDown, 6},
      {TFrameStyle::frameLightBordered, 6},
  };
  for (const auto& r : rows) {
    // Also small rectangles, which come back inverted.
    for (TRect in : {Rect(-5, 3, 40, 31), Rect(2, 2, 5, 4)}) {
      // The first rectangle reaches beyond the 20 x 20 surface, yet shrinks by the full total. The
      // second, with a total of 8, becomes (10, 10, -3, -4).
      Drawn d = Draw(r.style, 3, 2, in, 20, 20);
      EXPECT_EQ(d.rect,
                Rect(in.Left + r.total, in.Top + r.total, in.Right - r.total, in.Bottom - r.total))
          << int(r.style);
      // The width calculated without drawing must agree with what drawing takes off.
      EXPECT_EQ(FrameTotalWidth(r.style, 3, 2), r.total) << int(r.style);
      // The counter is back at 0 after drawing; frameNone does not touch it.
      EXPECT_EQ(d.ringsLeft, r.style == TFrameStyle::frameNone ? 77 : 0);
    }
  }
}

TEST(DrawFrame, UsesItsOwnPenAndResolvesSystemColours) {
  Bitmap b(6, 6);
  DeviceContext dc(&b);
  // A pen unlike anything a frame needs, so that a frame drawn with it, or a pen not put back,
  // would be noticed.
  const LogPen callers{PenStyle::Dash, 3, RGB(1, 2, 3)};
  dc.SelectPen(callers);
  dc.SetROP2(R2_XORPEN);
  SetSysColor(COLOR_BTNHIGHLIGHT, RGB(0x12, 0x34, 0x56));
  TRect r = Rect(0, 0, 6, 6);
  int rings = 0;
  DrawFrameSettings({.style = TFrameStyle::frameRaised}, rings, &dc, r);
  // The colour was set without reference to a context, so it would carry over into later tests if
  // it were not reset.
  ResetSysColors();
  EXPECT_EQ(dc.Pen(), callers);
  EXPECT_EQ(b.Pixel(0, 0), 0x123456u);  // copied, not XORed, in the current highlight
  EXPECT_EQ(b.Pixel(5, 5), 0x808080u);
}

// A frame drawn where every ring of it lies on the surface, seen through a 20 x 12 window at
// (0, 0) of its coordinates.
Bitmap WholeFrameWindow(TFrameStyle style, int fw, TRect r) {
  Bitmap all(300, 300);
  all.Fill(kBg);
  DeviceContext dc(&all);
  dc.SetViewportOrg(100, 100);
  int rings = 0;
  DrawFrameSettings({.style = style,
                     .frameWidth = fw,
                     .highlight = PixelToColorRef(kHl),
                     .shadow = PixelToColorRef(kSh),
                     .solid = PixelToColorRef(kSolid)},
                    rings, &dc, r);
  Bitmap window(20, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) window.Row(y)[x] = all.Pixel(100 + x, 100 + y);
  return window;
}

TEST(DrawFrame, HugeWidthsFinishWithTheSamePixels) {
  // Crossed inner rings keep drawing while they can reach the surface. The same frame drawn
  // 40 rings wide into the middle of a big surface shows what every ring does.
  const Bitmap window = WholeFrameWindow(TFrameStyle::frameRaised, 40, Rect(3, 2, 13, 8));

  Drawn d = Draw(TFrameStyle::frameRaised, INT_MAX, 0, Rect(3, 2, 13, 8), 20, 12);
  EXPECT_TRUE(Drew(d.bitmap, window));
  EXPECT_EQ(d.rect, Rect(INT_MAX, INT_MAX, 13 - INT_MAX, 8 - INT_MAX));  // held at the range
  EXPECT_EQ(d.ringsLeft, 0);
  Drawn framed = Draw(TFrameStyle::frameFramedUp, INT_MAX, INT_MAX, Rect(0, 0, 10, 6), 10, 6);
  EXPECT_EQ(framed.rect, Rect(INT_MAX, INT_MAX, INT_MIN, INT_MIN));
}

TEST(DrawFrame, OnlyTheRingsThatReachTheSurfaceAreDrawnWithTheSamePixels) {
  // Moving every edge of a one-ring-set frame out by d and adding d rings puts rings before the
  // frame's own, all outside its rectangle: when that rectangle holds the surface, none of them
  // shows. So a frame two billion rings wide around a far larger rectangle must show what the
  // small frame shows where all of it is drawn, and hand back the same rectangle. Its edges never
  // all cross the surface: the rings that cannot reach it must be stepped over.
  struct Case {
    TFrameStyle style;
    int fw;
    TRect small;  // holds the 20 x 12 surface
  };
  const Case cases[] = {
      {TFrameStyle::frameRaised, 5, Rect(-3, -2, 25, 15)},
      {TFrameStyle::frameLowered, 12, Rect(-1, -4, 22, 13)},  // rings cross on the surface
      {TFrameStyle::frameRaised, 9, Rect(0, 0, 20, 12)},
      {TFrameStyle::frameSolid, 30, Rect(-6, -6, 26, 18)},
      // Rings of which one line alone reaches the surface: the right column on rings 5 to 24,
      // the left one on rings 40 to 59 (over the right one's pixels); the bottom row on rings 13
      // to 24, the top one on 40 to 51.
      {TFrameStyle::frameRaised, 30, Rect(-40, -100, 25, 100)},
      {TFrameStyle::frameRaised, 70, Rect(-40, -100, 25, 100)},
      {TFrameStyle::frameRaised, 30, Rect(-100, -40, 100, 25)},
      {TFrameStyle::frameRaised, 70, Rect(-100, -40, 100, 25)},
  };
  for (const Case& c : cases) {
    const Bitmap want = WholeFrameWindow(c.style, c.fw, c.small);
    const Drawn small = Draw(c.style, c.fw, 0, c.small, 20, 12);
    EXPECT_TRUE(Drew(small.bitmap, want)) << int(c.style) << " " << c.fw;
    for (int64_t d : {int64_t(1000), int64_t(2000000000) - c.fw}) {
      const int32_t m = int32_t(d);
      const TRect big{c.small.Left - m, c.small.Top - m, c.small.Right + m, c.small.Bottom + m};
      const Drawn got = Draw(c.style, int(c.fw + d), 0, big, 20, 12);
      EXPECT_TRUE(Drew(got.bitmap, want)) << int(c.style) << " " << c.fw << " d=" << d;
      EXPECT_EQ(got.rect, small.rect) << int(c.style) << " " << c.fw << " d=" << d;
      EXPECT_EQ(got.ringsLeft, 0);
    }
  }
}

}  // namespace
