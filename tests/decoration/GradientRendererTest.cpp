/*
 * Tests PaintGradientSettings by painting into small bitmaps and comparing pixels. Most tests fill
 * a Settings with the few values they care about and call Paint, which prefills the destination
 * with the sentinel and returns it. Expected pictures come from letter maps, from another call
 * that must give the same result, or from single pixels. Tests that expect an exception build
 * their own destination, because Paint returns no bitmap when the call throws.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "decoration/GradientRenderer.h"
#include "platform/classes/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DC.h"
#include "support/PixelCompare.h"

namespace {
using namespace zun;
using namespace zun::platform;

// A colour no band of the grey ramps below can produce, so it marks untouched pixels.
constexpr uint32_t kSentinel = 0x123457;

// The defaults give a black to white Horizontal ramp of four bands on 4x10 pixels. Designated
// initialisers must follow the declaration order, so moving a field breaks the tests that name
// several of them.
struct Settings {
  TFStyle style = TFStyle::Horizontal;
  int W = 4, H = 10, N = 4;
  TColor begin = clBlack, end = clWhite;
  std::vector<std::string> between{};
  bool forward = true;
  TColor background = clFuchsia;
};

// Paints onto a destination of destW x destH (default: W x H) that starts as the sentinel.
Bitmap Paint(const Settings& s, int destW = -1, int destH = -1) {
  // A negative W or H is clamped for the bitmap, while the painter below still receives the
  // original value.
  Bitmap dest(destW < 0 ? std::max(s.W, 0) : destW, destH < 0 ? std::max(s.H, 0) : destH);
  dest.Fill(kSentinel);
  DeviceContext dc(&dest);
  PaintGradientSettings({s.style, s.begin, s.end, s.N}, s.between, &dc, s.W, s.H, s.background,
                        s.forward);
  return dest;
}

// A picture written as one string per row; each letter stands for an RRGGBB colour.
Bitmap FromMap(const std::vector<std::string>& rows, const std::map<char, uint32_t>& palette) {
  // The first row sets the width, so no later row may be shorter. A letter without a palette entry
  // makes at() throw.
  Bitmap b(int(rows.empty() ? 0 : rows[0].size()), int(rows.size()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.Row(y)[x] = palette.at(rows[size_t(y)][size_t(x)]);
  return b;
}

// One hand-written picture: what Paint must return for these settings, with the palette that
// decodes its letters.
struct Example {
  const char* what;
  Settings settings;
  std::vector<std::string> map;
  std::map<char, uint32_t> palette;
};

TEST(PaintGradient, WorkedExamples) {
  // Four bands from black to white lie 0x55 apart, and the channel that would be 0 comes out as 1.
  // Black therefore shows as 0x010101.
  const std::map<char, uint32_t> greys{
      {'a', 0x010101}, {'b', 0x555555}, {'c', 0xAAAAAA}, {'d', 0xFFFFFF}};
  const std::vector<Example> examples{
      {"Horizontal 4x10 N=4, forward",
       {},
       {"aaaa", "aaaa", "aaaa", "bbbb", "bbbb", "bbbb", "cccc", "cccc", "dddd", "dddd"},
       greys},
      {"Horizontal 4x10 N=4, backward starts at the end colour",
       {.forward = false},
       {"dddd", "dddd", "dddd", "cccc", "cccc", "cccc", "bbbb", "bbbb", "aaaa", "aaaa"},
       greys},
      {"Horizontal two segments; pure red keeps no zero channel",
       {.N = 2, .begin = clRed, .end = clBlue, .between = {"clLime"}},
       {"rrrr", "rrrr", "rrrr", "gggg", "gggg", "gggg", "gggg", "gggg", "gggg", "bbbb"},
       {{'r', 0xFF0101}, {'g', 0x01FF01}, {'b', 0x0101FF}}},
      {"SquareMiddle 8x8 rings",
       {.style = TFStyle::SquareMiddle, .W = 8, .H = 8},
       {"aaaaaaaa", "abbbbbba", "abccccba", "abcddcba", "abcddcba", "abccccba", "abbbbbba",
        "aaaaaaaa"},
       greys},
      {"MiddleHBar N=2: band 1 covers every row",
       {.style = TFStyle::MiddleHBar, .N = 2},
       {"dddd", "dddd", "dddd", "dddd", "dddd", "dddd", "dddd", "dddd", "dddd", "dddd"},
       greys},
  };
  // The map has the size of the rectangle itself, so Paint's default destination fits it exactly.
  for (const auto& e : examples)
    EXPECT_TRUE(test::SamePixels(FromMap(e.map, e.palette), Paint(e.settings))) << e.what;
}

TEST(PaintGradient, DirectionSwapsOnlyTheEnds) {
  // Horizontal, H = 12, N = 2, three segments: rows 0-2 show ramp entry 0, rows 3-7 entry 1,
  // rows 8-11 entry 2.
  Settings s{
      .W = 1, .H = 12, .N = 2, .begin = clRed, .end = clBlue, .between = {"clLime", "clYellow"}};
  // Samples the first row of each band, at rows 0, 3 and 8.
  auto column = [](const Bitmap& b) {
    return std::vector<uint32_t>{b.Pixel(0, 0), b.Pixel(0, 3), b.Pixel(0, 8)};
  };
  EXPECT_EQ(column(Paint(s)), (std::vector<uint32_t>{0xFF0101, 0x01FF01, 0xFFFF01}));
  s.forward = false;
  // Only the first band changes, from red to blue: lime and yellow keep their places, so the
  // in-between list is not reversed with the ends.
  EXPECT_EQ(column(Paint(s)), (std::vector<uint32_t>{0x0101FF, 0x01FF01, 0xFFFF01}));
}

TEST(PaintGradient, InBetweenLinesAcceptEveryColourSpelling) {
  Settings s{.N = 2, .between = {"clRed"}};
  const Bitmap red = Paint(s);
  // With ten rows and one in-between colour the middle band covers rows 3 to 8, so row 5 shows the
  // in-between entry. This check keeps the comparisons below from matching a wrong reference.
  ASSERT_EQ(red.Pixel(0, 5), 0xFF0101u);
  // A number is read as a TColor, which has red in its lowest byte: $FF and 255 both mean pure
  // red. Leading blanks and a plus sign are accepted.
  for (const char* text : {"CLRED", "clred", "$000000FF", "$ff", "255", "  255", "+255"}) {
    s.between = {text};
    EXPECT_TRUE(test::SamePixels(red, Paint(s))) << text;
  }
}

TEST(PaintGradient, SystemColoursResolveAtPaintTimeAndNoneIsWhite) {
  SetSysColor(COLOR_BTNFACE, RGB(10, 20, 30));
  Settings s{.W = 1, .H = 10, .N = 2, .begin = clBtnFace, .end = clBtnFace};
  const Bitmap face = Paint(s);
  s.begin = s.end = clNone;
  const Bitmap none = Paint(s);
  s.begin = clBlack;
  s.end = clBlack;
  // The in-between list holds the colour's name, so it has to be looked up and then resolved to
  // the system colour as well.
  s.between = {"clBtnFace"};
  const Bitmap faceBetween = Paint(s);
  // The system colours are shared state. They are restored after the last Paint and before the
  // checks, which only read finished bitmaps.
  ResetSysColors();
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(face.Pixel(0, y), 0x0A141Eu) << y;
    EXPECT_EQ(none.Pixel(0, y), 0xFFFFFFu) << y;
  }
  EXPECT_EQ(faceBetween.Pixel(0, 5), 0x0A141Eu);
}

TEST(PaintGradient, BadRampEntryRaisesAndLeavesTheDestinationUntouched) {
  // The faulty entry is the last one in each list, since the expected message is built from
  // list.back().
  const std::vector<std::vector<std::string>> lists{
      {"red"},
      {""},
      {"clRed "},
      {" clRed"},
      {"$"},
      {"12abc"},
      {"0x10"},
      // found only when the last segment is reached, after earlier bands were drawn
      {"clRed", "clLime", "bogus"}};
  for (TFStyle style : {TFStyle::Horizontal, TFStyle::RoundMiddle, TFStyle::Circle}) {
    for (const auto& list : lists) {
      Settings s{.style = style, .W = 9, .H = 7, .between = list};
      // Painted here and not through Paint, so that the bitmap is still at hand after the
      // exception.
      Bitmap dest(9, 7);
      dest.Fill(kSentinel);
      const Bitmap before = dest;
      DeviceContext dc(&dest);
      try {
        PaintGradientSettings({s.style, s.begin, s.end, s.N}, s.between, &dc, s.W, s.H,
                              s.background, s.forward);
        ADD_FAILURE() << "accepted '" << list.back() << "'";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + list.back() + "' is not a valid integer value");
      }
      EXPECT_TRUE(test::SamePixels(before, dest)) << list.back();
    }
  }
}

TEST(PaintGradient, EveryStyleCoversExactlyItsRectangle) {
  for (size_t k = 0; k < kFStyleNames.size(); ++k) {
    const TFStyle style = TFStyle(k);
    for (auto [w, h] : {std::pair{13, 7}, std::pair{1, 1}, std::pair{2, 9}}) {
      // Black, gray and white give only grey bands, so a sentinel pixel can only be one that was
      // not drawn.
      Settings s{.style = style, .W = w, .H = h, .N = 5, .between = {"clGray"}};
      // Three spare columns and two spare rows reveal drawing beyond the right and bottom edges.
      const Bitmap out = Paint(s, w + 3, h + 2);
      for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
          const bool inside = x < w && y < h;
          EXPECT_EQ(out.Pixel(x, y) != kSentinel, inside)
              << kFStyleNames[k] << " " << w << "x" << h << " at " << x << "," << y;
        }
      // The background argument never shows.
      Settings other = s;
      other.background = clLime;
      EXPECT_TRUE(test::SamePixels(out, Paint(other, w + 3, h + 2))) << kFStyleNames[k];
    }
  }
}

TEST(PaintGradient, EmptyRectangleDrawsNothing) {
  for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, 0}}) {
    Settings s{.W = w, .H = h};
    const Bitmap out = Paint(s, 6, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(out.Pixel(x, y), kSentinel) << w << "x" << h;
  }
}

TEST(PaintGradient, NegativeSizeIsOutOfResourcesAndDrawsNothing) {
  Bitmap dest(4, 4);
  dest.Fill(kSentinel);
  DeviceContext dc(&dest);
  // The destination is a real 4x4 bitmap, so there are pixels that a wrongly drawn band could
  // change.
  EXPECT_THROW(PaintGradientSettings({TFStyle::Horizontal, clBlack, clWhite, 4}, {}, &dc, -4, 4,
                                     clBlack, true),
               EOutOfResources);
  EXPECT_EQ(dest.Pixel(0, 0), kSentinel);
}

TEST(PaintGradient, BandCountOutsideTwoTo255TakesTheNearestValidCount) {
  // Forty rows leave room for the difference between 2 and 255 bands to show. Counts below 2 must
  // match the first picture and 256 the second.
  Settings s{.W = 3, .H = 40};
  s.N = 2;
  const Bitmap two = Paint(s);
  s.N = 255;
  const Bitmap many = Paint(s);
  for (int n : {1, 0, -7}) {
    s.N = n;
    EXPECT_TRUE(test::SamePixels(two, Paint(s))) << n;
  }
  s.N = 256;
  EXPECT_TRUE(test::SamePixels(many, Paint(s)));
}

}  // namespace
