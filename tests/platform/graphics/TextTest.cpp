// Text layout and rendering on the device context, with the real DejaVu Sans through
// fontconfig. Layout rules are checked by drawing the expected pieces with TextOut at the
// positions the rule gives and comparing pictures pixel for pixel.
#include <ft2build.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include FT_FREETYPE_H

#include "platform/classes/SysUtils.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Image.h"
#include "tools/zun-paint/kinds/Cases.h"

using namespace zun::platform;

// POSIX leaves the declaration of environ to the program; RunPaintWithFontconfig copies the
// environment from it.
extern char** environ;

namespace {

constexpr uint32_t kGrey = 0xC0C0C0;  // pixel values (0x00RRGGBB)
// The same red as kRedPx in the other byte order: a COLORREF has red in its low byte, so this is
// 0x0000FF. Context setters take this form, while Pixel and Row use the other one.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr uint32_t kRedPx = 0xFF0000;

LogFont Dejavu(int32_t height = -11, TFontStyles style = 0) {
  // A negative height asks for the size of the characters, a positive one for that of the whole
  // cell. The default of -11 is what HeightFromPoints gives for 8 points.
  LogFont f;
  f.Name = "DejaVu Sans";
  f.Height = height;
  f.Style = style;
  return f;
}

// A surface with its context, transparent text in red on grey unless a test says otherwise.
struct Surface {
  // The context is built on the address of bmp, so bmp has to be declared before dc.
  Bitmap bmp;
  DeviceContext dc;
  Surface(int32_t w, int32_t h, const LogFont& font = Dejavu(), uint32_t bg = kGrey)
      : bmp(w, h), dc(&bmp) {
    bmp.Fill(bg);
    dc.SelectFont(font);
    dc.SetTextColor(kRed);
    dc.SetBkMode(TRANSPARENT);
  }
};

std::string Ascii(const Bitmap& b, uint32_t bg) {
  std::ostringstream out;
  for (int32_t y = 0; y < b.Height(); ++y) {
    for (int32_t x = 0; x < b.Width(); ++x) {
      const uint32_t p = b.Pixel(x, y);
      // An 'o' marks a colour that is neither background nor text red, such as a smoothed edge or
      // a filled cell.
      out << (p == bg ? '.' : p == kRedPx ? '#' : 'o');
    }
    out << '\n';
  }
  return out.str();
}

// Equal pictures, or a failure that shows both.
::testing::AssertionResult SamePicture(const Bitmap& got, const Bitmap& want, uint32_t bg = kGrey) {
  if (got == want) return ::testing::AssertionSuccess();
  // bg only chooses which pixels print as dots; it plays no part in the comparison.
  return ::testing::AssertionFailure() << "got:\n"
                                       << Ascii(got, bg) << "want:\n"
                                       << Ascii(want, bg);
}

// The smallest rectangle holding every pixel that is not bg (empty when there is none).
TRect InkBox(const Bitmap& b, uint32_t bg = kGrey) {
  // Starts inside out, so the first ink pixel sets all four edges. Right and Bottom are exclusive:
  // a lone pixel at (3, 2) gives {3, 2, 4, 3}.
  TRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != bg) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  // Left still at its start value means no pixel differed from bg.
  return r.Left == INT32_MAX ? TRect{} : r;
}

// Counts the pixels of the ink colour in row y from x0 up to but not including x1.
int RowInk(const Bitmap& b, int32_t y, int32_t x0, int32_t x1, uint32_t ink = kRedPx) {
  int n = 0;
  for (int32_t x = x0; x < x1; ++x) n += b.Pixel(x, y) == ink;
  return n;
}

}  // namespace

TEST(Font, HeightSignRuleAndPoints) {
  // The three values follow points * 96 / 72, rounded and negated: 8 points are 10.67 pixels,
  // giving -11, 10 points are 13.33, giving -13, and 12 points are exactly 16.
  EXPECT_EQ(HeightFromPoints(8), -11);
  EXPECT_EQ(HeightFromPoints(10), -13);
  EXPECT_EQ(HeightFromPoints(12), -16);
  LogFont f;
  f.SetSize(12);
  EXPECT_EQ(f.Height, -16);
  EXPECT_EQ(f.Size(), 12);
  // A positive (cell) height reads back as a negative size, and the other way round.
  f.Height = 16;
  EXPECT_EQ(f.Size(), -12);
  // The sign turns round in this direction too: a size of -10 is stored as the cell height +13.
  f.SetSize(-10);
  EXPECT_EQ(f.Height, 13);

  Surface s(8, 8);
  for (int32_t h : {-11, -13, -16, -40}) {
    s.dc.SelectFont(Dejavu(h));
    EXPECT_EQ(s.dc.RealisedFont().PixelSize(), -h) << "character height " << h;
    const TEXTMETRIC tm = s.dc.GetTextMetrics();
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // h is negative here, so the sum is the cell height less the character height, which is the
    // internal leading.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight + h);
    EXPECT_GT(tm.tmAveCharWidth, 0);
  }
  // A cell height scales the face's cell to it and rounds the size, so the cell comes out within
  // a pixel of it.
  for (int32_t h : {11, 13, 16, 40}) {
    s.dc.SelectFont(Dejavu(h));
    EXPECT_NEAR(s.dc.GetTextMetrics().tmHeight, h, 1) << "cell height " << h;
  }
}

TEST(Font, FontconfigFindsTheFaceAskedFor) {
  const FontMatch regular = MatchFont(Dejavu());
  EXPECT_NE(regular.file.find("DejaVuSans.ttf"), std::string::npos) << regular.file;
  EXPECT_EQ(regular.family, "DejaVu Sans");
  const FontMatch bold = MatchFont(Dejavu(-11, fsBold));
  EXPECT_NE(bold.file.find("DejaVuSans-Bold.ttf"), std::string::npos) << bold.file;
  // A real bold file was found, so the regular face need not be thickened. The case without such a
  // file is covered by MissingBoldAndItalicFacesAreSynthesised.
  EXPECT_FALSE(bold.syntheticBold);
  // Windows names are looked up as given; substitution picks some installed face.
  LogFont ms;
  EXPECT_FALSE(MatchFont(ms).file.empty());
}

TEST(Text, ExtentIsSumOfMeasuringWidthsAndCellHeight) {
  Surface s(8, 8);
  FontInstance& fi = s.dc.RealisedFont();
  const std::string text = "Hello, World";
  int32_t sum = 0, drawn = 0;
  // Adds up two widths for each character: the one text is measured with and the one by which
  // drawing moves on. GetTextExtent must agree with the first.
  for (char c : text) sum += fi.Measure(char32_t(c)), drawn += fi.Advance(char32_t(c));
  const TSize size = s.dc.GetTextExtent(text);
  EXPECT_EQ(size.cx, sum);
  // Hinted glyphs follow each other by other widths than text is measured with.
  EXPECT_NE(drawn, sum);
  EXPECT_EQ(size.cy, s.dc.GetTextMetrics().tmHeight);
  EXPECT_EQ(s.dc.GetTextExtent("").cx, 0);
  // A bold face is wider.
  s.dc.SelectFont(Dejavu(-11, fsBold));
  // sum still holds the width in the regular face, measured before the bold one was selected.
  EXPECT_GT(s.dc.GetTextExtent(text).cx, sum);
}

TEST(Text, GlyphsAreUnsmoothed) {
  // Only the text colour and the untouched background, at any size and style.
  for (TFontStyles style : {TFontStyles(0), TFontStyles(fsBold), TFontStyles(fsItalic),
                            TFontStyles(fsBold | fsItalic)}) {
    for (int32_t h : {-11, -16, -37}) {
      Surface s(300, 60, Dejavu(h, style));
      TRect r{0, 0, 300, 60};
      // The prefixed Z brings an underline into the picture, so that is held to the two colours as
      // well.
      s.dc.DrawText("Quick &Zephyrs gawk 0123 @%&", r, DT_LEFT);
      std::set<uint32_t> colours;
      int ink = 0;
      for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 300; ++x) {
          colours.insert(s.bmp.Pixel(x, y));
          ink += s.bmp.Pixel(x, y) == kRedPx;
        }
      // Equality of the sets needs both colours present: a blank picture fails, and so does a
      // single blended pixel.
      EXPECT_EQ(colours, (std::set<uint32_t>{kGrey, kRedPx}))
          << "height " << h << " style " << int(style);
      EXPECT_GT(ink, 20);
    }
  }
}

TEST(Text, MaskTextHasExactlyTheKeyAndWhite) {
  // A near-white key on an opaque white cell, as masks cut from text are drawn.
  const COLORREF key = 0xFFFFFB;  // red 251, green 255, blue 255
  Surface s(160, 40, Dejavu(-16, fsBold), 0xFFFFFF);
  s.dc.SetTextColor(key);
  s.dc.SetBkMode(OPAQUE);
  s.dc.SetBkColor(RGB(255, 255, 255));
  TRect r{0, 0, 160, 40};
  s.dc.DrawText("Background &text", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Data() is read as one run of 160 * 40 pixels, row after row with no gap between them.
  std::set<uint32_t> colours(s.bmp.Data(), s.bmp.Data() + 160 * 40);
  // As a pixel the key is 0xFBFFFF, only 4 away from white in the red byte, so a blended edge
  // would show up as a third colour.
  EXPECT_EQ(colours, (std::set<uint32_t>{0xFFFFFF, ColorRefToPixel(key)}));
}

TEST(Text, TransparentAndOpaqueBackground) {
  const std::string text = "Mix";
  // t stays transparent and o is switched to opaque; text and rectangle are the same, so the
  // pictures may differ only in the background.
  Surface t(40, 20), o(40, 20);
  TRect r{3, 2, 40, 20};
  t.dc.DrawText(text, r, DT_LEFT);
  o.dc.SetBkMode(OPAQUE);
  o.dc.SetBkColor(RGB(0, 0, 255));
  o.dc.DrawText(text, r, DT_LEFT);
  const TSize size = o.dc.GetTextExtent(text);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      // The cell starts at the rectangle's corner (3, 2) and measures what GetTextExtent says, not
      // the whole rectangle.
      const bool inCell = x >= 3 && x < 3 + size.cx && y >= 2 && y < 2 + size.cy;
      const uint32_t tp = t.bmp.Pixel(x, y), op = o.bmp.Pixel(x, y);
      // The same ink in both; the opaque one fills exactly the line's cell around it.
      if (tp == kRedPx) {
        EXPECT_EQ(op, kRedPx) << x << "," << y;
        EXPECT_TRUE(inCell) << x << "," << y;
      } else {
        EXPECT_EQ(tp, kGrey);
        EXPECT_EQ(op, inCell ? 0x0000FFu : kGrey) << x << "," << y;
      }
    }
}

TEST(Text, SingleLineAlignment) {
  const std::string text = "Align";
  // The rectangle is 80 wide and 30 high and does not start at 0, so a placement that ignored Left
  // or Top would show.
  const TRect r{5, 4, 85, 34};
  struct Row {
    // h and v hold the placement expected from the flags: left, centre or right, and top, centre
    // or bottom.
    uint32_t flags;
    char h;
    char v;
  } rows[] = {
      {DT_LEFT | DT_TOP | DT_SINGLELINE, 'l', 't'},
      {DT_CENTER | DT_SINGLELINE, 'c', 't'},
      {DT_RIGHT | DT_SINGLELINE, 'r', 't'},
      {DT_LEFT | DT_VCENTER | DT_SINGLELINE, 'l', 'c'},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 'c', 'c'},
      {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 'r', 'b'},
      {DT_CENTER | DT_BOTTOM | DT_SINGLELINE, 'c', 'b'},
      // Vertical placement needs DT_SINGLELINE, as in GDI.
      {DT_CENTER | DT_VCENTER, 'c', 't'},
      {DT_RIGHT | DT_BOTTOM, 'r', 't'},
  };
  for (const Row& row : rows) {
    Surface got(90, 40), want(90, 40);
    TRect rr = r;
    const int ret = got.dc.DrawText(text, rr, row.flags);
    // Without DT_CALCRECT the rectangle passed in must come back unchanged.
    EXPECT_EQ(rr, r);
    const TSize sz = want.dc.GetTextExtent(text);
    // Centring halves the sum of the edges less the width; vertical centring halves the height
    // of the rectangle and of the text each on its own.
    const int32_t x = row.h == 'l'   ? r.Left
                      : row.h == 'c' ? (r.Left + r.Right - sz.cx) / 2
                                     : r.Right - sz.cx;
    // The 30 is the height of r. For a text 13 high the halves are 15 and 6, so y is 4 + 9 = 13;
    // halving the difference of 17 instead would give 12.
    const int32_t y = row.v == 't'   ? r.Top
                      : row.v == 'c' ? r.Top + 30 / 2 - sz.cy / 2
                                     : r.Bottom - sz.cy;
    want.dc.TextOut(x, y, text);
    EXPECT_TRUE(SamePicture(got.bmp, want.bmp)) << "flags " << row.flags;
    // The height, or with vertical placement the distance from the top to the text's bottom.
    EXPECT_EQ(ret, (row.flags & DT_SINGLELINE) && row.v != 't' ? y + sz.cy - r.Top : sz.cy);
  }
}

TEST(Text, WordBreakAtBlanksKeepingLongWordsWhole) {
  Surface probe(8, 8);
  auto ext = [&](const std::string& s) { return probe.dc.GetTextExtent(s).cx; };
  const int32_t lh = probe.dc.GetTextMetrics().tmHeight;
  struct Row {
    std::string text;
    int32_t width;
    uint32_t align;
    std::vector<std::string> lines;
  } rows[] = {
      // A left-aligned line keeps the blank it breaks at, which measuring shows ...
      {"one two three", ext("one two "), DT_LEFT, {"one two ", "three"}},
      // ... and a word fits only with the blank after it.
      {"one two three", ext("one two ") - 1, DT_LEFT, {"one ", "two ", "three"}},
      {"one two three", ext("one two"), DT_CENTER, {"one", "two", "three"}},
      // Closing punctuation never starts a line; a tab that is not expanded is a place to break.
      {"one two !!", ext("one two !"), DT_LEFT, {"one ", "two !!"}},
      {"one\ttwo", ext("one\ttw"), DT_LEFT, {"one\t", "two"}},
      // ... a centred one drops it and swallows one more; further blanks start the next line.
      {"one   two", ext("one") + 2, DT_CENTER, {"one", " ", "two"}},
      {"ab cd", ext("ab cd") + 30, DT_RIGHT, {"ab cd"}},
      // A word longer than the line stays whole on it ...
      {"xy abcdefghij", ext("abcd"), DT_LEFT, {"xy ", "abcdefghij"}},
      {"abcdefghij xy", ext("abcd"), DT_RIGHT, {"abcdefghij", "xy"}},
      // ... but where not one character fits, the first one goes on the line on its own.
      {"Wide", 1, DT_LEFT, {"W", "i", "d", "e"}},
  };
  for (const Row& row : rows) {
    Surface got(200, 100), want(200, 100);
    TRect r{2, 3, 2 + row.width, 100};
    // Unclipped, so that the long words show whole.
    const int ret = got.dc.DrawText(row.text, r, DT_WORDBREAK | DT_NOCLIP | row.align);
    int32_t y = 3;
    int32_t widest = 0;
    for (const std::string& line : row.lines) {
      const int32_t w = ext(line);
      widest = std::max(widest, w);
      const int32_t x = row.align == DT_LEFT     ? 2
                        : row.align == DT_CENTER ? (2 + 2 + row.width - w) / 2
                                                 : 2 + row.width - w;
      want.dc.TextOut(x, y, line);
      y += lh;
    }
    EXPECT_TRUE(SamePicture(got.bmp, want.bmp)) << row.text << " in " << row.width;
    EXPECT_EQ(ret, lh * int(row.lines.size())) << row.text;
    // The measuring form reports the same lines.
    TRect calc{2, 3, 2 + row.width, 4};
    EXPECT_EQ(got.dc.DrawText(row.text, calc, DT_WORDBREAK | DT_CALCRECT | row.align), ret);
    EXPECT_EQ(calc, (TRect{2, 3, 2 + widest, 3 + ret})) << row.text;
  }
}

TEST(Text, LineBreaks) {
  Surface probe(8, 8);
  const int32_t lh = probe.dc.GetTextMetrics().tmHeight;
  Surface want(60, 80);
  want.dc.TextOut(0, 0, "ab");
  want.dc.TextOut(0, lh, "cd");
  // CR, LF and CRLF each count as one break, and a break at the very end of the text adds no empty
  // line.
  for (const char* text : {"ab\rcd", "ab\ncd", "ab\r\ncd", "ab\r\ncd\n"}) {
    Surface got(60, 80);
    TRect r{0, 0, 60, 80};
    EXPECT_EQ(got.dc.DrawText(text, r, DT_LEFT), 2 * lh) << text;
    EXPECT_TRUE(SamePicture(got.bmp, want.bmp)) << text;
  }
  TRect r{0, 0, 60, 80};
  EXPECT_EQ(probe.dc.DrawText("ab\n\rcd", r, DT_CALCRECT), 2 * lh);  // LFCR is one break too
  // Read as CR and then CRLF: two breaks, so three lines with an empty one in the middle.
  EXPECT_EQ(probe.dc.DrawText("ab\r\r\ncd", r, DT_CALCRECT), 3 * lh);
  EXPECT_EQ(probe.dc.DrawText("ab\n\ncd", r, DT_CALCRECT), 3 * lh);
  // A lone break still makes one line, while the empty text on the next line makes none.
  EXPECT_EQ(probe.dc.DrawText("\n", r, DT_CALCRECT), lh);
  EXPECT_EQ(probe.dc.DrawText("", r, DT_CALCRECT), 0);
  // One line: breaks are characters like any other, drawn as the face has them.
  Surface single(60, 80), flat(60, 80), joined(60, 80);
  TRect r2{0, 0, 60, 80};
  EXPECT_EQ(single.dc.DrawText("ab\r\ncd", r2, DT_SINGLELINE), lh);
  flat.dc.TextOut(0, 0, "ab\r\ncd");
  joined.dc.TextOut(0, 0, "abcd");
  EXPECT_TRUE(SamePicture(single.bmp, flat.bmp));
  // Shows that the break characters leave something in the picture; otherwise the comparison above
  // would also pass if both calls dropped them.
  EXPECT_FALSE(single.bmp == joined.bmp);
}

TEST(Text, ExpandTabsEveryEightAverageWidths) {
  Surface probe(8, 8);
  // The distance between tab stops, taken from the font's average character width.
  const int32_t stop = 8 * probe.dc.GetTextMetrics().tmAveCharWidth;
  Surface got(200, 20), want(200, 20);
  TRect r{0, 0, 200, 20};
  got.dc.DrawText("a\tb\tc", r, DT_EXPANDTABS);
  want.dc.TextOut(0, 0, "a");
  // "a" is narrower than one stop, so the tab leads to the first stop, and the tab after "b" leads
  // to the second.
  want.dc.TextOut(stop, 0, "b");
  want.dc.TextOut(2 * stop, 0, "c");
  EXPECT_TRUE(SamePicture(got.bmp, want.bmp));
  // Stops count from the line's own start, whatever the alignment.
  Surface gotC(200, 20), wantC(200, 20);
  TRect rc{0, 0, 200, 20};
  gotC.dc.DrawText("a\tb", rc, DT_EXPANDTABS | DT_CENTER);
  // The line's width for centring runs from its start to the end of "b": one whole stop, which
  // takes in the "a" and the gap, plus the width of "b".
  const int32_t w = stop + probe.dc.GetTextExtent("b").cx;
  wantC.dc.TextOut((200 - w) / 2, 0, "a");
  wantC.dc.TextOut((200 - w) / 2 + stop, 0, "b");
  EXPECT_TRUE(SamePicture(gotC.bmp, wantC.bmp));
  // Without the flag a tab is a character: the face's box for it.
  Surface raw(200, 20), ab(200, 20);
  TRect rr{0, 0, 200, 20};
  raw.dc.DrawText("a\tb", rr, 0);
  ab.dc.TextOut(0, 0, "a\tb");
  EXPECT_TRUE(SamePicture(raw.bmp, ab.bmp));
  // Text after a tab draws as a run of its own: the font's underline leaves the gap alone.
  Surface gap(200, 20, Dejavu(-11, fsUnderline)), parts(200, 20, Dejavu(-11, fsUnderline));
  TRect rg{0, 0, 200, 20};
  gap.dc.DrawText("a\tb", rg, DT_EXPANDTABS);
  parts.dc.TextOut(0, 0, "a");
  parts.dc.TextOut(stop, 0, "b");
  EXPECT_TRUE(SamePicture(gap.bmp, parts.bmp));
}

TEST(Text, AcceleratorPrefixes) {
  Surface probe(8, 8);
  FontInstance& fi = probe.dc.RealisedFont();
  // One pixel thick, one row below the baseline, one pixel short of the character's width.
  const int32_t ulRow = fi.Metrics().tmAscent + 1;
  struct Row {
    const char* text;
    uint32_t flags;
    const char* shown;
    // Range of underlined characters, counted in shown and not in text, with underTo exclusive; -1
    // stands for no underline.
    int underFrom;
    int underTo;
  } rows[] = {
      {"&File", 0, "File", 0, 1},
      {"Fi&le", 0, "File", 2, 3},
      {"A&&B", 0, "A&B", -1, -1},
      {"&&&x", 0, "&x", 1, 2},
      // The text's last character is shown as it is.
      {"End&", 0, "End&", -1, -1},
      // One underline a line: the last prefixed character.
      {"&a&b", 0, "ab", 1, 2},
      {"&File", DT_NOPREFIX, "&File", -1, -1},
      {"&File", DT_HIDEPREFIX, "File", -1, -1},
  };
  for (const Row& row : rows) {
    Surface got(80, 20), want(80, 20);
    TRect r{0, 0, 80, 20};
    got.dc.DrawText(row.text, r, row.flags);
    want.dc.TextOut(0, 0, row.shown);
    if (row.underFrom >= 0) {
      const std::string shown = row.shown;
      // For "Fi&le" the range is 2 to 3: x0 is the width of "Fi" and x1 the width of "Fil".
      const int32_t x0 = probe.dc.GetTextExtent(shown.substr(0, size_t(row.underFrom))).cx;
      const int32_t x1 = probe.dc.GetTextExtent(shown.substr(0, size_t(row.underTo))).cx;
      // Painted straight into the bitmap, so the expected underline does not depend on the code
      // being tested. Stopping at x1 - 1 leaves out the last pixel of the character's width.
      for (int32_t x = x0; x < x1 - 1; ++x) want.bmp.Row(ulRow)[x] = kRedPx;
    }
    EXPECT_TRUE(SamePicture(got.bmp, want.bmp)) << row.text;
  }
}

TEST(Text, APrefixBrokenOffToTheNextLineIsUnderlinedThere) {
  Surface probe(8, 8);
  const int32_t lh = probe.dc.GetTextMetrics().tmHeight;
  // Wide enough for "one tw" but not for the whole word, so the word moves down as a unit and
  // takes its prefix with it.
  const int32_t width = probe.dc.GetTextExtent("one tw").cx;
  Surface got(80, 40), want(80, 40);
  TRect r{0, 0, width, 40};
  EXPECT_EQ(got.dc.DrawText("one tw&o", r, DT_WORDBREAK | DT_NOCLIP), 2 * lh);
  // The second line is expected one line height down. It is drawn with DrawText because TextOut
  // would show the & instead of underlining the o.
  TRect w{0, lh, 80, 40};
  want.dc.TextOut(0, 0, "one ");
  want.dc.DrawText("tw&o", w, DT_NOCLIP);
  EXPECT_TRUE(SamePicture(got.bmp, want.bmp));
}

TEST(Text, UnderlineAndStrikeoutSpanTheLine) {
  Surface plain(120, 30), styled(120, 30, Dejavu(-16, fsUnderline | fsStrikeOut));
  // Surface starts with the font it was given, here the default of 11 pixels, so the plain one is
  // brought to the same size as the styled one.
  plain.dc.SelectFont(Dejavu(-16));
  TRect r{4, 2, 120, 30};
  plain.dc.DrawText("sum ten", r, 0);
  styled.dc.DrawText("sum ten", r, 0);
  FontInstance& fi = styled.dc.RealisedFont();
  const int32_t w = styled.dc.GetTextExtent("sum ten").cx;
  // The rectangle's top of 2 plus the ascent.
  const int32_t baseline = 2 + fi.Metrics().tmAscent;
  // The underline's offset counts downwards from the baseline and the strikeout's upwards.
  const int32_t ul = baseline + fi.UnderlineOffset(), so = baseline - fi.StrikeoutOffset();
  EXPECT_EQ(RowInk(plain.bmp, ul, 4, 4 + w), 0);  // no descenders in "sum ten"
  // The letters alone leave gaps in this row, so a full row in the styled picture must come from
  // the strikeout.
  EXPECT_LT(RowInk(plain.bmp, so, 4, 4 + w), w);
  // Counting over the whole picture and not just the text proves both that the line has no gaps
  // and that it stops at the text's ends.
  EXPECT_EQ(RowInk(styled.bmp, ul, 0, 120), w);
  EXPECT_EQ(RowInk(styled.bmp, so, 0, 120), w);
  // Apart from those rows the letters are the plain ones.
  for (int32_t y = 0; y < 30; ++y) {
    const bool strike = y >= so && y < so + fi.StrikeoutThickness();
    const bool under = y >= ul && y < ul + fi.UnderlineThickness();
    if (strike || under) continue;
    for (int32_t x = 0; x < 120; ++x) EXPECT_EQ(styled.bmp.Pixel(x, y), plain.bmp.Pixel(x, y));
  }
}

TEST(Text, ClippedToTheRectangleUnlessNoClip) {
  const std::string text = "Overflowing caption";
  const TRect r{10, 6, 40, 12};  // narrower and lower than the text
  Surface clipped(100, 30), free(100, 30), whole(100, 30);
  // DrawText takes the rectangle by reference, so each call gets its own copy and r stays as the
  // yardstick.
  TRect a = r, b = r;
  clipped.dc.DrawText(text, a, DT_LEFT | DT_SINGLELINE);
  free.dc.DrawText(text, b, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
  whole.dc.TextOut(10, 6, text);
  EXPECT_TRUE(SamePicture(free.bmp, whole.bmp));
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
      // Clipping must only cut: inside the rectangle the pixels are those of the unclipped text,
      // outside they are untouched grey.
      EXPECT_EQ(clipped.bmp.Pixel(x, y), inside ? whole.bmp.Pixel(x, y) : kGrey) << x << "," << y;
    }
  // Opaque cells are clipped too.
  Surface opaque(100, 30);
  opaque.dc.SetBkMode(OPAQUE);
  TRect c = r;
  opaque.dc.DrawText(text, c, DT_LEFT | DT_SINGLELINE);
  // The text's cell is larger than r both ways, so the opaque background fills r to its edges and
  // the box of changed pixels equals it.
  EXPECT_EQ(InkBox(opaque.bmp), r);
}

TEST(Text, CalcRectMeasuresWithoutDrawing) {
  Surface s(100, 60);
  // A copy of the untouched surface, to show at the end that measuring left no pixel behind.
  const Bitmap before = s.bmp;
  TRect r{7, 5, 90, 6};
  const int ret = s.dc.DrawText("Measure me", r, DT_CALCRECT | DT_SINGLELINE | DT_CENTER);
  const TSize sz = s.dc.GetTextExtent("Measure me");
  EXPECT_EQ(ret, sz.cy);
  // The top left corner stays at (7, 5) even with DT_CENTER. The right edge moves in from 90 and
  // the bottom goes down from 6 to fit the text.
  EXPECT_EQ(r, (TRect{7, 5, 7 + sz.cx, 5 + sz.cy}));
  EXPECT_TRUE(s.bmp == before);
}

TEST(Text, ViewportOriginShiftsText) {
  Surface shifted(60, 30), direct(60, 30);
  shifted.dc.SetViewportOrg(5, 3);
  // Both rectangles are 50 by 20; the second has the origin (5, 3) already added, so the two calls
  // meet at the same device pixels.
  TRect a{0, 0, 50, 20}, b{5, 3, 55, 23};
  shifted.dc.DrawText("Moved", a, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  direct.dc.DrawText("Moved", b, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EXPECT_TRUE(SamePicture(shifted.bmp, direct.bmp));
}

TEST(Text, MonochromeTargetTakesTheTextColourAsBlackOrWhite) {
  // The third argument makes the bitmap monochrome.
  Bitmap mono(40, 20, true);
  DeviceContext dc(&mono);
  dc.SelectFont(Dejavu());
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  TRect r{0, 0, 40, 20};
  dc.DrawText("Mask", r, 0);
  std::set<uint32_t> colours(mono.Data(), mono.Data() + 40 * 20);
  // Black text on the white of a new bitmap; a grey level or a blank picture would fail.
  EXPECT_EQ(colours, (std::set<uint32_t>{0x000000, 0xFFFFFF}));
}

TEST(FontCache, WarmDrawsRenderNothingAndOutputIsStable) {
  Surface a(200, 20), b(200, 20);
  TRect r{0, 0, 200, 20};
  a.dc.DrawText("Cache me if you can", r, 0);
  // Read after the first drawing has filled the cache; the second drawing needs the same glyphs
  // and so must leave the counter where it is.
  const size_t renders = GetFontCacheStats().renders;
  b.dc.DrawText("Cache me if you can", r, 0);
  EXPECT_EQ(GetFontCacheStats().renders, renders);
  EXPECT_TRUE(SamePicture(a.bmp, b.bmp));
  // Rendering afresh gives the same pictures.
  ClearFontCache();
  Surface c(200, 20);
  c.dc.DrawText("Cache me if you can", r, 0);
  // Needs the counter to have gone past the earlier reading, which shows that the glyphs were
  // rendered again and not found in the cache.
  EXPECT_GT(GetFontCacheStats().renders, renders);
  EXPECT_TRUE(SamePicture(c.bmp, a.bmp));
}

TEST(FontCache, StaysWithinItsLimits) {
  // At most 3 fonts and 20000 bytes of glyphs, far less than the loop below asks for, so entries
  // are pushed out as it goes on.
  SetFontCacheLimits(3, 20000);
  Surface s(300, 60);
  Bitmap first;
  for (int round = 0; round < 2; ++round) {
    // Eleven sizes, -10 to -30, against room for three: by the second round the early sizes have
    // been pushed out and must be rendered again.
    for (int32_t h = -10; h >= -30; h -= 2) {
      s.dc.SelectFont(Dejavu(h));
      TRect r{0, 0, 300, 60};
      s.dc.DrawText("The quick brown fox jumps over the lazy dog", r, 0);
      const FontCacheStats st = GetFontCacheStats();
      EXPECT_LE(st.instances, 3u);
      // The instance the context still holds may be out of the cache's list, but its bytes count.
      EXPECT_LE(st.glyphBytes, 20000u);
    }
    if (round == 0)
      first = s.bmp;
    else
      EXPECT_TRUE(SamePicture(s.bmp, first));
  }
  // The limits hold for the whole process, so the later tests get room again: 32 fonts and 32 MiB.
  SetFontCacheLimits(32, size_t(32) << 20);
}

TEST(Text, GdiShapedEntryPoints) {
  Surface a(80, 20), b(80, 20);
  TRect r{0, 0, 80, 20};
  // A length of -1 means the text runs to its terminating zero.
  EXPECT_EQ(DrawTextEx(&a.dc, "Entry&point", -1, &r, DT_LEFT, nullptr),
            a.dc.GetTextMetrics().tmHeight);
  TRect r2{0, 0, 80, 20};
  b.dc.DrawText("Entry", r2, DT_LEFT);
  TRect r3{0, 0, 80, 20};
  Surface c(80, 20);
  // Five bytes take in "Entry" and stop before the &, so the result equals the plain word without
  // an underline.
  DrawText(&c.dc, "Entry&point", 5, &r3, DT_LEFT);  // count in bytes
  EXPECT_TRUE(SamePicture(c.bmp, b.bmp));
  TSize sz;
  ASSERT_TRUE(GetTextExtentPoint32(&a.dc, "Entry", -1, &sz));
  EXPECT_EQ(sz, a.dc.GetTextExtent("Entry"));
  DRAWTEXTPARAMS params;
  params.iLeftMargin = 4;
  TRect r4{0, 0, 80, 20};
  Surface d(80, 20), e(80, 20);
  DrawTextEx(&d.dc, "Margin", -1, &r4, DT_LEFT, &params);
  EXPECT_EQ(params.uiLengthDrawn, 6u);
  // The left margin of 4 moves the text 4 pixels to the right.
  e.dc.TextOut(4, 0, "Margin");
  EXPECT_TRUE(SamePicture(d.bmp, e.bmp));
}

TEST(Text, MalformedUtf8IsShownNotDropped) {
  // C3 A9 decodes to (0x03 << 6) | 0x29 = 0xE9.
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9z"), U"a\u00E9z");
  EXPECT_EQ(DecodeUtf8("\xE2\x96\x88"), U"\u2588");
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xFF
  // escape. The lone FF and the lead byte cut off at the end each become one replacement
  // character.
  EXPECT_EQ(DecodeUtf8("a\xFF"
                       "b\xC3"),
            U"a\uFFFDb\uFFFD");
  // In this and the next three lines each byte of a rejected sequence gives a replacement
  // character of its own: two bytes, two characters.
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");            // overlong
  EXPECT_EQ(DecodeUtf8("\xF8\x80\x80"), U"\uFFFD\uFFFD\uFFFD");  // no such lead byte
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98"), U"\uFFFD\uFFFD\uFFFD");  // cut short
}

TEST(TextKind, CaseLineDrawsAndWritesTheHeightAndRectangle) {
  const std::string dir = ::testing::TempDir() + "/textkind";
  std::filesystem::create_directories(dir);
  zun::paint::Case c;
  // In a case line an underscore in the font name stands for a blank, and %26, %09, %0A and %20 in
  // the text for &, tab, line feed and blank.
  ASSERT_TRUE(zun::paint::ParseCaseLine(
      "name=k1 kind=text w=90 h=40 bg=C0C0C0 font=DejaVu_Sans height=-13 style=bu color=FF0000 "
      "bkmode=opaque bkcolor=0000FF l=2 t=3 r=88 b=38 flags=DT_CENTER|DT_WORDBREAK "
      "text=A%26%26B%09%26x%0Anext%20line",
      1, c));
  const Bitmap got = zun::paint::RenderCase(c, dir);
  // style=bu is bold and underlined. What follows repeats the case by hand, with its text as it
  // reads once the escapes are decoded.
  Surface want(90, 40, Dejavu(-13, fsBold | fsUnderline));
  want.dc.SetBkMode(OPAQUE);
  want.dc.SetBkColor(RGB(0, 0, 255));
  TRect r{2, 3, 88, 38};
  const int h = want.dc.DrawText("A&&B\t&x\nnext line", r, DT_CENTER | DT_WORDBREAK);
  EXPECT_TRUE(SamePicture(got, want.bmp));
  std::ifstream txt(dir + "/k1.txt");
  int written = 0;
  // For a case that draws, the text file starts with the height that DrawText returned.
  txt >> written;
  EXPECT_EQ(written, h);

  ASSERT_TRUE(zun::paint::ParseCaseLine(
      "name=k2 kind=text w=10 h=10 bg=FFFFFF font=DejaVu_Sans height=-11 style= color=000000 "
      "bkmode=transparent bkcolor=FFFFFF l=1 t=2 r=3 b=4 flags=DT_CALCRECT|DT_SINGLELINE text=Wide",
      2, c));
  zun::paint::RenderCase(c, dir);
  std::ifstream txt2(dir + "/k2.txt");
  int height = 0;
  TRect calc;
  // With DT_CALCRECT the file holds the height and then the four edges of the measured rectangle.
  txt2 >> height >> calc.Left >> calc.Top >> calc.Right >> calc.Bottom;
  Surface probe(8, 8);
  const TSize sz = probe.dc.GetTextExtent("Wide");
  EXPECT_EQ(height, sz.cy);
  EXPECT_EQ(calc, (TRect{1, 2, 1 + sz.cx, 2 + sz.cy}));

  // A height file that cannot be written whole raises, even where only the close fails.
  if (std::filesystem::exists("/dev/full")) {
    // The file written by the run above has to go first, as a symlink cannot be created over an
    // existing name.
    std::filesystem::remove(dir + "/k2.txt");
    // On Linux a write to /dev/full fails with "No space left on device". The few bytes of this
    // file fit into a stream's buffer, so the failure may not come before the flush or the close.
    std::filesystem::create_symlink("/dev/full", dir + "/k2.txt");
    try {
      zun::paint::RenderCase(c, dir);
      ADD_FAILURE() << "no error for a full device";
    } catch (const zun::paint::CaseError& e) {
      EXPECT_EQ(std::string(e.what()), dir + "/k2.txt: cannot write: No space left on device");
    }
    // Takes away the link itself, not the device it points to.
    std::filesystem::remove(dir + "/k2.txt");
  }

  // An unknown flag, an escape cut short and an escape that is not hexadecimal. The lines
  // themselves parse, as the ASSERT_TRUE demands; the error comes when the case is rendered.
  for (const char* bad :
       {"flags=DT_BOGUS text=x", "flags=DT_LEFT text=%4", "flags=DT_LEFT text=%GG"}) {
    ASSERT_TRUE(zun::paint::ParseCaseLine(
        std::string("name=k3 kind=text w=10 h=10 bg=FFFFFF font=DejaVu_Sans height=-11 style= "
                    "color=000000 bkmode=transparent bkcolor=FFFFFF l=0 t=0 r=9 b=9 ") +
            bad,
        3, c));
    EXPECT_THROW(zun::paint::RenderCase(c, dir), zun::paint::CaseError) << bad;
  }
}

namespace {
// Runs zun-paint on a case file with fontconfig limited to the given configuration file.
int RunPaintWithFontconfig(const std::string& conf, const std::string& cases,
                           const std::string& out) {
  const std::string tool = std::string(ZUN_BIN_DIR) + "/zun-paint";
  std::vector<std::string> env;
  // Drops inherited FONTCONFIG_ variables, the prefix being 11 characters long, so that only the
  // configuration given here applies.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "FONTCONFIG_", 11) != 0) env.emplace_back(*e);
  env.push_back("FONTCONFIG_FILE=" + conf);
  // The C interface wants char* arrays ending in a null pointer. They point into tool, cases, out
  // and env, which must stay alive and unchanged until the spawn.
  std::vector<char*> envp, argv{const_cast<char*>(tool.c_str()), const_cast<char*>(cases.c_str()),
                                const_cast<char*>(out.c_str()), nullptr};
  // Pointers are taken only after the last push_back on env, since growing the vector may move its
  // strings.
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A tool ended by a signal gives -1, the same as one that could not be started; exit codes are 0
  // to 255, so the two cannot be confused with one.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(Font, MissingBoldAndItalicFacesAreSynthesised) {
  // A fontconfig that knows only the regular DejaVu Sans file.
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "synthetic-fonts";
  // Clears what an earlier run left, the font cache included, so that only the one file copied
  // below can be found.
  fs::remove_all(dir);
  fs::create_directories(dir / "fonts");
  fs::copy_file(MatchFont(Dejavu()).file, dir / "fonts" / "DejaVuSans.ttf");
  {
    // The inner block closes both files, and so writes them out, before the tool reads them.
    std::ofstream conf(dir / "fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
         << "  <dir>" << (dir / "fonts").string() << "</dir>\n"
         << "  <cachedir>" << (dir / "cache").string() << "</cachedir>\n</fontconfig>\n";
    std::ofstream cases(dir / "cases.txt");
    // Three cases that differ only in style; the pictures are named l.png, lb.png and li.png.
    for (const char* style : {"", "b", "i"})
      cases
          << "name=l" << style
          << " kind=text w=40 h=30 bg=C0C0C0 font=DejaVu_Sans height=-20 style=" << style
          << " color=FF0000 bkmode=transparent bkcolor=FFFFFF l=4 t=2 r=40 b=30 flags=0 text=Hl\n";
  }
  ASSERT_EQ(RunPaintWithFontconfig((dir / "fonts.conf").string(), (dir / "cases.txt").string(),
                                   (dir / "out").string()),
            0);
  const Bitmap regular = LoadPNG((dir / "out" / "l.png").string());
  const Bitmap bold = LoadPNG((dir / "out" / "lb.png").string());
  const Bitmap italic = LoadPNG((dir / "out" / "li.png").string());

  // Bold: each glyph overstruck one pixel to the right, each advance one pixel longer.
  Surface probe(8, 8, Dejavu(-20));
  // The advance of the regular H, which tells where the 'l' starts in the regular picture.
  const int32_t hAdvance = probe.dc.RealisedFont().Advance(U'H');
  Bitmap want(40, 30);
  want.Fill(kGrey);
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      if (regular.Pixel(x, y) != kRedPx) continue;
      // With an advance of 15 the 'l' starts at 4 + 15 = 19. Ink at x = 20 then belongs to it and
      // is expected at 21 and 22, while ink of the H at x = 6 is expected at 6 and 7.
      const int32_t shift = x >= 4 + hAdvance ? 1 : 0;  // the 'l' follows a wider 'H'
      for (int32_t d : {0, 1})
        if (x + shift + d < 40) want.Row(y)[x + shift + d] = kRedPx;
    }
  EXPECT_TRUE(SamePicture(bold, want));

  // Italic: slanted to the right, so the top of the letters moves right and the baseline stays.
  const TRect r = InkBox(regular), i = InkBox(italic);
  EXPECT_EQ(i.Top, r.Top);
  EXPECT_EQ(i.Bottom, r.Bottom);
  // Column of the first text pixel in row y, or -1 for a row without any.
  auto firstInk = [](const Bitmap& b, int32_t y) {
    for (int32_t x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) == kRedPx) return x;
    return -1;
  };
  // The top row must lean at least two pixels to the right, while the last row, on the baseline,
  // may move by one at most.
  EXPECT_GE(firstInk(italic, r.Top) - firstInk(regular, r.Top), 2);
  EXPECT_LE(std::abs(firstInk(italic, r.Bottom - 1) - firstInk(regular, r.Bottom - 1)), 1);
  std::set<uint32_t> colours(italic.Data(), italic.Data() + 40 * 30);
  EXPECT_EQ(colours, (std::set<uint32_t>{kGrey, kRedPx}));
}

TEST(Font, NoFontAtAllIsAnErrorNotABlankPicture) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "no-fonts";
  fs::remove_all(dir);
  // Left empty, so the configuration names a font directory in which nothing can be found.
  fs::create_directories(dir / "fonts");
  {
    std::ofstream conf(dir / "fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
         << "  <dir>" << (dir / "fonts").string() << "</dir>\n"
         << "  <cachedir>" << (dir / "cache").string() << "</cachedir>\n</fontconfig>\n";
    std::ofstream cases(dir / "cases.txt");
    cases << "name=none kind=text w=40 h=30 bg=C0C0C0 font=DejaVu_Sans height=-20 style= "
             "color=FF0000 bkmode=transparent bkcolor=FFFFFF l=4 t=2 r=40 b=30 flags=0 text=Hl\n";
  }
  EXPECT_EQ(RunPaintWithFontconfig((dir / "fonts.conf").string(), (dir / "cases.txt").string(),
                                   (dir / "out").string()),
            1);
  // The failed case must not leave a picture that could pass for a result.
  EXPECT_FALSE(fs::exists(dir / "out" / "none.png"));
}

TEST(FontCache, SameFaceAndSizeShareGlyphs) {
  // One asks by character height and the other by cell height; c below writes the name in lower
  // case. Three different requests that should end at one set of glyphs.
  Surface a(100, 20, Dejavu(-11)), b(100, 20, Dejavu(13));  // both come out at 11 pixels
  LogFont lower = Dejavu(-11);
  lower.Name = "dejavu sans";
  Surface c(100, 20, lower);
  TRect r{0, 0, 100, 20};
  a.dc.DrawText("Shared glyphs", r, 0);
  // Taken after the first drawing; the two that follow must find their glyphs in the cache.
  const size_t renders = GetFontCacheStats().renders;
  b.dc.DrawText("Shared glyphs", r, 0);
  c.dc.DrawText("Shared glyphs", r, 0);
  EXPECT_EQ(GetFontCacheStats().renders, renders);
  EXPECT_TRUE(SamePicture(b.bmp, a.bmp));
  EXPECT_TRUE(SamePicture(c.bmp, a.bmp));
}

TEST(TextReference, PicturesAndMeasuresStayThePixelsTheyWere) {
  // Rendering is deterministic: the same fonts give these pixels in every build and run.
  const std::string refDir = std::string(ZUN_TEST_REFERENCE_DIR) + "/text";
  const std::string outDir = ::testing::TempDir() + "/text-reference";
  std::filesystem::create_directories(outDir);
  std::ifstream cases(refDir + "/cases.txt");
  ASSERT_TRUE(cases) << refDir;
  std::string line;
  int lineNo = 0, checked = 0;
  while (std::getline(cases, line)) {
    zun::paint::Case c;
    // Lines that give no case are skipped, but ++lineNo runs for each line read, so the number
    // passed on matches the file.
    if (!zun::paint::ParseCaseLine(line, ++lineNo, c)) continue;
    const std::string name = c.Str("name");
    const Bitmap got = zun::paint::RenderCase(c, outDir);
    const Bitmap want = LoadPNG(refDir + "/" + name + ".png");
    // The corner pixel of the reference serves as the background in the printed maps, as the cases
    // may use different ones.
    EXPECT_TRUE(SamePicture(got, want, want.Pixel(0, 0))) << name;
    auto slurp = [](const std::string& path) {
      std::ifstream in(path);
      // A file that cannot be opened reads as an empty string.
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(slurp(outDir + "/" + name + ".txt"), slurp(refDir + "/" + name + ".txt")) << name;
    ++checked;
  }
  // Without this, a case file with no cases in it would pass.
  EXPECT_GT(checked, 0);
}

namespace {
// Encodes a code point as UTF-8 and writes each byte as %XX for a case line. U+0100 becomes the
// bytes C4 80 and so "%C4%80".
std::string PercentUtf8(char32_t cp) {
  std::string bytes;
  if (cp < 0x80)
    bytes = char(cp);
  else if (cp < 0x800)
    bytes = {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
  else if (cp < 0x10000)
    bytes = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
  else
    bytes = {char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)),
             char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
  std::string out;
  // Room for the percent sign, two digits and the terminating zero.
  char buf[4];
  // Unsigned, because a negative char would be widened and print as eight digits instead of two.
  for (unsigned char b : bytes) {
    std::snprintf(buf, sizeof buf, "%%%02X", b);
    out += buf;
  }
  return out;
}
}  // namespace

TEST(Font, CharactersTheFaceLacksComeFromAFaceThatHasThem) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "fallback-fonts";
  // As in the synthesis test, fonts and cache of an earlier run must not be found.
  fs::remove_all(dir);
  fs::create_directories(dir / "fonts");
  LogFont monoFont = Dejavu(-20);
  monoFont.Name = "DejaVu Sans Mono";
  const std::string sansFile = MatchFont(Dejavu()).file, monoFile = MatchFont(monoFont).file;
  fs::copy_file(sansFile, dir / "fonts" / "DejaVuSans.ttf");
  fs::copy_file(monoFile, dir / "fonts" / "DejaVuSansMono.ttf");

  // A character that DejaVu Sans has and DejaVu Sans Mono lacks, asked of FreeType directly.
  FT_Library lib = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face sansFace = nullptr, monoFace = nullptr;
  ASSERT_EQ(FT_New_Face(lib, sansFile.c_str(), 0, &sansFace), 0);
  ASSERT_EQ(FT_New_Face(lib, monoFile.c_str(), 0, &monoFace), 0);
  char32_t cp = 0;
  // FreeType returns glyph index 0 for a character the face lacks. The search stops at the first
  // one that only DejaVu Sans has, as cp is then no longer 0.
  for (char32_t c = 0x100; c < 0x3000 && !cp; ++c)
    if (FT_Get_Char_Index(sansFace, c) != 0 && FT_Get_Char_Index(monoFace, c) == 0) cp = c;
  FT_Done_Face(sansFace);
  FT_Done_Face(monoFace);
  FT_Done_FreeType(lib);
  ASSERT_NE(cp, 0u);
  {
    std::ofstream conf(dir / "fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
         << "  <dir>" << (dir / "fonts").string() << "</dir>\n"
         << "  <cachedir>" << (dir / "cache").string() << "</cachedir>\n</fontconfig>\n";
    std::ofstream cases(dir / "cases.txt");
    const std::string common =
        " kind=text w=40 h=30 bg=C0C0C0 height=-20 style= color=FF0000 "
        "bkmode=transparent bkcolor=FFFFFF l=4 t=2 r=40 b=30 flags=0 text=";
    // The same character from both faces, and then U+10FFFD, a private use code point, from the
    // Mono face as a sample of how a missing character is drawn.
    cases << "name=mono font=DejaVu_Sans_Mono" << common << PercentUtf8(cp) << "\n"
          << "name=sans font=DejaVu_Sans" << common << PercentUtf8(cp) << "\n"
          << "name=box font=DejaVu_Sans_Mono" << common << PercentUtf8(0x10FFFD) << "\n";
  }
  ASSERT_EQ(RunPaintWithFontconfig((dir / "fonts.conf").string(), (dir / "cases.txt").string(),
                                   (dir / "out").string()),
            0);
  const Bitmap viaFallback = LoadPNG((dir / "out" / "mono.png").string());
  const Bitmap direct = LoadPNG((dir / "out" / "sans.png").string());
  const Bitmap missing = LoadPNG((dir / "out" / "box.png").string());
  // Mono lacks the character, and DejaVu Sans is the only other font configured, so its glyph must
  // appear just as if that face had been asked for.
  EXPECT_TRUE(SamePicture(viaFallback, direct)) << "U+" << std::hex << uint32_t(cp);
  // Together with the next check this rules out that the pictures agree only because both are
  // blank or both show the sign for a missing character.
  EXPECT_FALSE(InkBox(direct).IsEmpty());
  EXPECT_FALSE(viaFallback == missing);
}
