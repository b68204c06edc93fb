/*
 * Checks DrawBackgroundText pixel by pixel: the letters take on the background instead of a plain
 * colour. Scene bundles what one call needs and draws on a grey canvas. Ink lays out the same text
 * on a white surface, which gives a mask of the letters' pixels. From grey, that mask and the
 * expected colours a test builds the picture it wants, then compares the whole canvas, so a stray
 * pixel outside the letters fails too.
 */
#include <gtest/gtest.h>

#include "decoration/ZunTBackground.h"
#include "platform/graphics/Graphics.h"
#include "support/PixelCompare.h"

namespace {
using namespace zun;
using namespace zun::platform;

constexpr uint32_t kGrey = 0x808080;  // pixels, 0x00RRGGBB
// clRed as a pixel: a TColor has red in its lowest byte, a pixel has it in the highest of the
// three.
constexpr uint32_t kRed = 0xFF0000;

Bitmap Plain(int w, int h, uint32_t px) {
  Bitmap b(w, h);
  b.Fill(px);
  return b;
}

// Serves both the mask and the Scene's font; if the two used different fonts, the expected letters
// would no longer lie where the tested ones do.
LogFont CaptionFont() {
  LogFont f{};
  f.Name = "DejaVu Sans";
  f.Height = -16;
  f.Color = clBlack;
  return f;
}

// Where text laid out in r (clipped to r) puts ink on a w x h surface.
Bitmap Ink(const std::string& text, TRect r, uint32_t flags, int w, int h) {
  // White stands for "no ink", so the surface starts white and the text is black. TRANSPARENT
  // keeps the letter cells from being filled.
  Bitmap b = Plain(w, h, 0xFFFFFF);
  DeviceContext dc(&b);
  dc.SelectFont(CaptionFont());
  dc.SetTextColor(0x000000);
  dc.SetBkMode(TRANSPARENT);
  dc.DrawTextEx(text, r, flags, nullptr);
  return b;
}
// Whatever is not exactly white counts as ink, however faint.
bool At(const Bitmap& ink, int x, int y) { return ink.Pixel(x, y) != 0xFFFFFF; }

struct Scene {
  TComponentPtr<TBackground> bg{new TBackground(nullptr)};
  TFont3D font3D{nullptr};
  TFont font;
  // Declared before dc and canvas because members are built in this order, and each of those two
  // takes the address of the one before it.
  Bitmap canvasPixels;
  DeviceContext dc;
  TCanvas canvas;
  Scene(int w, int h) : canvasPixels(Plain(w, h, kGrey)), dc(&canvasPixels), canvas(&dc) {
    font.SetLogFont(CaptionFont());
    // A new TFont3D is three-dimensional. The flat tests need the face alone; the 3D tests switch
    // it on again.
    font3D.SetThreeDimensional(false);
  }
  void Draw(TRect r, const std::string& text, uint32_t flags) {
    DrawBackgroundText(*bg, font3D, font, canvas, r, text, flags);
  }
};

TEST(BackgroundText, FlatLettersShowTheBackgroundAndNothingElseChanges) {
  // A solid red background and a gradient one; the canvas is larger than the rectangle.
  for (bool gradient : {false, true}) {
    Scene s(140, 40);
    s.bg->SetSolidColor(clRed);
    s.bg->SetBackgroundStyle(gradient ? TBStyle::bGradient : TBStyle::bSolidcolor);
    s.bg->Gradient()->SetBeginColor(clBlue);
    s.bg->Gradient()->SetEndColor(clYellow);
    const TRect r{0, 0, 120, 30};
    const uint32_t flags = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
    s.Draw(r, "Zun Caption", flags);

    // The background painted alone at the rectangle's size. The rectangle starts at (0, 0), so a
    // letter pixel takes the fill's pixel with the same coordinates.
    Bitmap fill(120, 30);
    DeviceContext fdc(&fill);
    PaintBackground(*s.bg, &fdc, 120, 30, true);
    const Bitmap ink = Ink("Zun Caption", r, flags, 140, 40);
    Bitmap want = Plain(140, 40, kGrey);
    int letters = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 120; ++x)
        if (At(ink, x, y)) want.Row(y)[x] = fill.Pixel(x, y), ++letters;
    // With an empty mask the wanted picture would be plain grey and a call that draws nothing
    // would pass, so a fair amount of ink is required first.
    ASSERT_GT(letters, 50);
    EXPECT_TRUE(zun::test::SamePixels(want, s.canvasPixels)) << "gradient " << gradient;
    // The caller's font must still have its own colour after the call.
    EXPECT_EQ(s.font.Color(), clBlack);
  }
}

TEST(BackgroundText, WhiteBackgroundPixelsLetTheCanvasThrough) {
  // Red lines on white: letter pixels on a line are red, the others keep the canvas.
  Scene s(100, 30);
  s.bg->SetBackgroundStyle(TBStyle::bBrushFillUseCurrent);
  s.bg->BrushFill()->SetBrushStyle(bsHorizontal);
  s.bg->BrushFill()->SetBrushColor(clRed);
  const TRect r{0, 0, 100, 30};
  s.Draw(r, "MMMM", DT_LEFT);
  const Bitmap ink = Ink("MMMM", r, DT_LEFT, 100, 30);
  Bitmap want = Plain(100, 30, kGrey);
  // In 30 rows the brush's lines fall on 3, 11, 19 and 27. On the rows between them the background
  // is white, so the grey stays even under a letter.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x)
      if (At(ink, x, y) && y % 8 == 3) want.Row(y)[x] = kRed;
  EXPECT_TRUE(zun::test::SamePixels(want, s.canvasPixels));
}

TEST(BackgroundText, ALetterOverPixelOneOneLeavesTheSurroundAlone) {
  // Keyed on white, the surroundings stay as they were even when a letter covers (1, 1).
  Scene s(60, 30);
  s.bg->SetSolidColor(clRed);
  s.bg->SetBackgroundStyle(TBStyle::bSolidcolor);
  const TRect r{0, 0, 50, 24};
  const std::string block = "\xE2\x96\x88\xE2\x96\x88";  // two full blocks
  const Bitmap ink = Ink(block, r, DT_LEFT, 60, 30);
  ASSERT_TRUE(At(ink, 1, 1)) << "the block must cover (1, 1)";
  s.Draw(r, block, DT_LEFT);
  Bitmap want = Plain(60, 30, kGrey);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      if (At(ink, x, y)) want.Row(y)[x] = kRed;
  EXPECT_TRUE(zun::test::SamePixels(want, s.canvasPixels));
}

TEST(BackgroundText, OnlyTheOriginRegionOfTheRectanglesSizeIsTouched) {
  // Rect (5, 0, 105, 20): the working region is columns 0 to 99, so text laid out in Rect
  // does not reach columns 100 to 104, and nothing reaches beyond.
  Scene s(120, 30);
  s.bg->SetSolidColor(clRed);
  s.bg->SetBackgroundStyle(TBStyle::bSolidcolor);
  const TRect r{5, 0, 105, 20};
  // Ten full blocks on a single line, wide enough to be cut off at the right.
  const std::string text =
      "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88"
      "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88";
  const Bitmap ink = Ink(text, r, DT_LEFT | DT_SINGLELINE, 120, 30);
  ASSERT_TRUE(At(ink, 102, 5)) << "the text must reach past column 100";
  s.Draw(r, text, DT_LEFT | DT_SINGLELINE);
  Bitmap want = Plain(120, 30, kGrey);
  // Bounded by the region's size, 105 - 5 by 20 - 0, and not by r itself: ink in columns 100 to
  // 104 is in the mask but must stay grey.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x)
      if (At(ink, x, y)) want.Row(y)[x] = kRed;
  EXPECT_TRUE(zun::test::SamePixels(want, s.canvasPixels));
}

// The 3D copies: each a text drawing clipped to its own rectangle, then the face.
struct Copy {
  TRect r;
  uint32_t px;
};

TEST(BackgroundText, CopiesAreClippedAndTheFaceHasTheFullSize) {
  // Narrower than the text, so that every copy's clipping shows.
  const TRect rect{4, 3, 44, 33};
  const uint32_t flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  const TColor rep = clBlack, hl = clYellow, sh = clBlue;
  // The same three colours as pixels, with red and blue exchanged: clYellow is 0x00FFFF as a
  // TColor and 0xFFFF00 here.
  const uint32_t repPx = 0x000000, hlPx = 0xFFFF00, shPx = 0x0000FF;
  const int L = rect.Left, T = rect.Top, R = rect.Right, B = rect.Bottom;
  const struct {
    const char* what;
    TStyle3D style;
    TRepeat repetition;
    int offset, width;
    // In drawing order, so a later copy covers an earlier one. Centred text moves by the mean of
    // its edges' moves: L + 2 with R gives +1, L with R - 2 gives -1. In the first row the shadow
    // copy has the trail's rectangle and hides the trail completely. The outline row sets offset
    // 3, yet its copies move by 1.
    std::vector<Copy> copies;
    TRect face;
  } rows[] = {
      // Trail and shadow copy at (+1, +1), highlight at (-1, -1), face at (+1, +1).
      {"raised, one step on the shadow side",
       TStyle3D::fontRaised,
       TRepeat::repeatOnShadow,
       1,
       1,
       {{{L + 2, T + 2, R, B}, repPx}, {{L, T, R - 2, B - 2}, hlPx}, {{L + 2, T + 2, R, B}, shPx}},
       {L + 1, T + 1, R + 1, B + 1}},
      {"only shadow, three steps on the highlight side",
       TStyle3D::fontOnlyShadow,
       TRepeat::repeatOnHighLight,
       1,
       3,
       {{{L + 2, T + 2, R - 4, B - 4}, repPx},
        {{L + 3, T + 3, R - 3, B - 3}, repPx},
        {{L + 4, T + 4, R - 2, B - 2}, repPx},
        {{L + 6, T + 6, R, B}, shPx}},
       {L + 5, T + 5, R + 5, B + 5}},
      {"outline, no trail",
       TStyle3D::fontOutLineShadow,
       TRepeat::repeatNone,
       3,
       1,
       {{{L - 1, T - 1, R - 1, B - 1}, shPx},
        {{L + 1, T - 1, R + 1, B - 1}, shPx},
        {{L + 1, T + 1, R + 1, B + 1}, shPx},
        {{L - 1, T + 1, R - 1, B + 1}, shPx}},
       rect},
  };
  const std::string text = "Zunzunzun";
  for (const auto& row : rows) {
    Scene s(120, 50);
    s.bg->SetSolidColor(clRed);
    s.bg->SetBackgroundStyle(TBStyle::bSolidcolor);
    s.font3D.SetThreeDimensional(true);
    s.font3D.SetStyle3D(row.style);
    s.font3D.SetRepetition(row.repetition);
    s.font3D.SetOffset(row.offset);
    s.font3D.SetRepetitionwidth(row.width);
    s.font3D.SetRepetitionColor(rep);
    s.font3D.SetHighlight(hl);
    s.font3D.SetShadow(sh);
    s.Draw(rect, text, flags);

    // The region's size, 44 - 4 by 33 - 3, counted from the canvas's origin although the rectangle
    // starts at (4, 3).
    const int W = 40, H = 30;
    Bitmap want = Plain(120, 50, kGrey);
    for (const Copy& c : row.copies) {
      const Bitmap ink = Ink(text, c.r, flags, 120, 50);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          if (At(ink, x, y)) want.Row(y)[x] = c.px;
    }
    // The face is drawn last and shows the red background, so it replaces the copies' pixels
    // wherever it overlaps them.
    const Bitmap face = Ink(text, row.face, flags, 120, 50);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (At(face, x, y)) want.Row(y)[x] = kRed;
    EXPECT_TRUE(zun::test::SamePixels(want, s.canvasPixels)) << row.what;
  }
}

TEST(BackgroundText, EmptyAndNegativeRectangles) {
  Scene s(30, 20);
  s.bg->SetBackgroundStyle(TBStyle::bSolidcolor);
  s.font3D.SetThreeDimensional(true);
  const Bitmap untouched = Plain(30, 20, kGrey);
  // No width, no height, and neither of them away from the origin: these calls return without an
  // error, even in 3D mode.
  for (TRect r : {TRect{0, 0, 0, 20}, TRect{0, 0, 30, 0}, TRect{5, 5, 5, 5}}) {
    s.Draw(r, "Zun", DT_LEFT);
    EXPECT_TRUE(zun::test::SamePixels(untouched, s.canvasPixels));
  }
  // Width -5 and height -8: a negative size raises an error, unlike a size of zero.
  for (TRect r : {TRect{10, 0, 5, 20}, TRect{0, 10, 30, 2}}) {
    try {
      s.Draw(r, "Zun", DT_LEFT);
      ADD_FAILURE() << "no error";
    } catch (const EOutOfResources& e) {
      EXPECT_STREQ(e.what(), "Out of system resources");
    }
    EXPECT_TRUE(zun::test::SamePixels(untouched, s.canvasPixels));
  }
}

TEST(BackgroundText, AVeryLongTrailCostsOnlyItsVisibleCopies) {
  // Copies are clipped to rectangles that move off the region; the call must still finish.
  Scene s(60, 30);
  s.bg->SetSolidColor(clRed);
  s.bg->SetBackgroundStyle(TBStyle::bSolidcolor);
  s.font3D.SetThreeDimensional(true);
  // Visiting the trail step by step would take over two billion passes, and twice this width does
  // not fit in 32 bits.
  s.font3D.SetRepetitionwidth(INT32_MAX);
  s.Draw(TRect{0, 0, 60, 30}, "Zun", DT_LEFT);
  // Shrunk by the width, every copy's rectangle is empty: only the face is drawn, at F's
  // corner, (1, 1) for Offset 1.
  const Bitmap face = Ink("Zun", TRect{1, 1, 61, 31}, DT_LEFT, 60, 30);
  Bitmap want = Plain(60, 30, kGrey);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      if (At(face, x, y)) want.Row(y)[x] = kRed;
  EXPECT_TRUE(zun::test::SamePixels(want, s.canvasPixels));
}

}  // namespace
