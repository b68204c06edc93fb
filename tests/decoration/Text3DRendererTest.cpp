// Where the copies of 3D text land. A '|' of DejaVu Sans at 12 pixels is a one-pixel-wide bar,
// so copies displaced diagonally by a pixel stay apart and each one can be read off its column.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "decoration/Text3DRenderer.h"
#include "decoration/ZunClasses.h"
#include "support/PixelCompare.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace {
using namespace zun;
using namespace zun::platform;
using enum TStyle3D;
using enum TRepeat;

constexpr uint32_t kBg = 0x336699;  // 0x00RRGGBB, as the bitmaps hold pixels
// The effect colours as TColor, and the pixels they become.
constexpr TColor kRep = clRed, kHl = clLime, kSh = clBlue, kFace = clBlack;
uint32_t Px(TColor c) { return ColorRefToPixel(ColorToRGB(c)); }

LogFont Bar(int height = -12, TColor colour = kFace) {
  LogFont f;
  f.Name = "DejaVu Sans";
  f.Height = height;
  f.Color = colour;
  return f;
}

struct Effect {
  bool three = true;
  TStyle3D style = fontRaised;
  int offset = 1;
  TRepeat repetition = repeatOnShadow;
  int width = 1;
  TColor shadow = kSh;
  TColor highlight = kHl;
};

// A surface whose dc would fill behind text and paint with a solid brush if the renderer let
// it: only transparent copies leave the background alone.
struct Surface {
  Bitmap bitmap;
  DeviceContext dc;
  Surface(int w, int h) : bitmap(w, h), dc(&bitmap) {
    bitmap.Fill(kBg);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(0xFFFFFF);
    dc.SelectBrush(LogBrush{BrushKind::Solid, 0x00FFFF});
  }
  void Draw(const Effect& e, const LogFont& font, TRect r, const std::string& text,
            uint32_t flags) {
    const Text3DSettings settings{e.three, e.style, e.offset, e.repetition,
                                  kRep,    e.width, e.shadow, e.highlight};
    Draw3DTextSettings(settings, font, &dc, r, text, flags);
  }
};

// One vertical run of one colour in one column.
struct Stroke {
  int x, top, bottom;
  uint32_t pixel;
  friend bool operator==(const Stroke&, const Stroke&) = default;
};

std::vector<Stroke> Runs(const Bitmap& b, uint32_t pixel) {
  std::vector<Stroke> out;
  for (int x = 0; x < b.Width(); ++x)
    for (int y = 0; y < b.Height(); ++y) {
      if ((b.Pixel(x, y) & 0xFFFFFF) != pixel) continue;
      int end = y;
      while (end < b.Height() && (b.Pixel(x, end) & 0xFFFFFF) == pixel) ++end;
      out.push_back({x, y, end, pixel});
      y = end;
    }
  return out;
}

// Where a plain DrawText puts the bar in r.
Stroke Probe(TRect r, uint32_t flags, int w, int h) {
  Bitmap b(w, h);
  b.Fill(kBg);
  DeviceContext dc(&b);
  dc.SelectFont(Bar());
  dc.SetBkMode(TRANSPARENT);
  dc.DrawText("|", r, flags);
  const std::vector<Stroke> runs = Runs(b, 0x000000);
  EXPECT_EQ(runs.size(), 1u);
  return runs.empty() ? Stroke{} : runs[0];
}

struct Copy {
  int dx, dy;
  TColor colour;
};

// The picture of bars at the probe's place moved by each copy's displacement, painted in order.
Bitmap Expected(const Stroke& probe, const std::vector<Copy>& copies, int w, int h) {
  Bitmap b(w, h);
  b.Fill(kBg);
  for (const Copy& c : copies)
    for (int y = probe.top + c.dy; y < probe.bottom + c.dy; ++y)
      if (y >= 0 && y < h && probe.x + c.dx >= 0 && probe.x + c.dx < w)
        b.Row(y)[probe.x + c.dx] = Px(c.colour);
  return b;
}

struct CopiesCase {
  const char* what;
  Effect effect;
  std::vector<Copy> copies;  // relative to the bar drawn plainly in Rect, in drawing order
};

// Diagonal displacement d.
Copy D(int d, TColor c) { return {d, d, c}; }

class Text3DCopies : public ::testing::TestWithParam<CopiesCase> {};

TEST_P(Text3DCopies, LandWhereTheEffectPutsThem) {
  const CopiesCase& tc = GetParam();
  const TRect rect{14, 12, 50, 40};
  for (uint32_t flags : {0u, uint32_t(DT_SINGLELINE)}) {
    Surface s(64, 56);
    s.Draw(tc.effect, Bar(), rect, "|", flags);
    EXPECT_TRUE(
        zun::test::SamePixels(Expected(Probe(rect, flags, 64, 56), tc.copies, 64, 56), s.bitmap))
        << tc.what << ", flags " << flags;
  }
}

const CopiesCase kCopies[] = {
    {"flat text ignores every other setting",
     {.three = false, .style = fontOutLineShadow, .offset = 3, .width = 2},
     {D(0, kFace)}},
    // Trail at +2 under the shadow copy, highlight at the corner, face at +1.
    {"the worked raised example", {}, {D(2, kRep), D(0, kHl), D(2, kSh), D(1, kFace)}},
    {"raised without a trail",
     {.offset = 3, .repetition = repeatNone},
     {D(-3, kHl), D(3, kSh), D(0, kFace)}},
    {"inset without a trail",
     {.style = fontInset, .offset = 2, .repetition = repeatNone},
     {D(-2, kSh), D(2, kHl), D(0, kFace)}},
    {"only shadow",
     {.style = fontOnlyShadow, .offset = 2, .repetition = repeatNone},
     {D(2, kSh), D(0, kFace)}},
    {"only highlight",
     {.style = fontOnlyHighlight, .offset = 2, .repetition = repeatNone},
     {D(-2, kHl), D(0, kFace)}},
    {"the outline ignores Offset",
     {.style = fontOutLineShadow, .offset = 5, .repetition = repeatNone},
     {{-1, -1, kSh}, {1, -1, kSh}, {1, 1, kSh}, {-1, 1, kSh}, D(0, kFace)}},
    // Face at Rect + Offset; trail W..1 behind it, farthest first.
    {"a shadow-side trail of four",
     {.offset = 2, .width = 4},
     {D(6, kRep), D(5, kRep), D(4, kRep), D(3, kRep), D(0, kHl), D(4, kSh), D(2, kFace)}},
    // Face at Rect + 2W - Offset.
    {"a highlight-side trail of three",
     {.repetition = repeatOnHighLight, .width = 3},
     {D(2, kRep), D(3, kRep), D(4, kRep), D(4, kHl), D(6, kSh), D(5, kFace)}},
    {"a highlight-side trail around an outline",
     {.style = fontOutLineShadow, .offset = 5, .repetition = repeatOnHighLight, .width = 2},
     {D(-3, kRep),
      D(-2, kRep),
      {-2, -2, kSh},
      {0, -2, kSh},
      {0, 0, kSh},
      {-2, 0, kSh},
      D(-1, kFace)}},
    {"a shadow-side trail around an outline",
     {.style = fontOutLineShadow, .offset = 1, .width = 2},
     {D(3, kRep), D(2, kRep), {0, 0, kSh}, {2, 0, kSh}, {2, 2, kSh}, {0, 2, kSh}, D(1, kFace)}},
    {"system colours resolve at drawing",
     {.offset = 2, .repetition = repeatNone, .shadow = clBtnShadow, .highlight = clBtnHighlight},
     {D(-2, clBtnHighlight), D(2, clBtnShadow), D(0, kFace)}},
};

INSTANTIATE_TEST_SUITE_P(Settings, Text3DCopies, ::testing::ValuesIn(kCopies));

TEST(Draw3DText, CentredTextKeepsItsCentreBeforeTheDisplacement) {
  const uint32_t centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  for (TRect rect : {TRect{10, 10, 51, 41}, TRect{10, 10, 50, 40}}) {
    Surface s(64, 56);
    s.Draw({.repetition = repeatOnHighLight, .width = 3}, Bar(), rect, "|", centred);
    // The face 2 right of and 2 below where plain text sits; the trail 3, 2, 1 up-left of it.
    const Stroke plain = Probe(rect, centred, 64, 56);
    EXPECT_TRUE(zun::test::SamePixels(
        Expected(plain, {D(-1, kRep), D(0, kRep), D(1, kRep), D(1, kHl), D(3, kSh), D(2, kFace)},
                 64, 56),
        s.bitmap));
  }
}

TEST(Draw3DText, EveryCopyIsLaidOutInTheShrunkRectangle) {
  // Right and bottom aligned: the shrunk rectangle's corner moves W in, then Offset - W on.
  const uint32_t flags = DT_RIGHT | DT_BOTTOM | DT_SINGLELINE;
  const TRect rect{4, 4, 50, 44};
  Surface s(64, 56);
  s.Draw({.width = 3}, Bar(), rect, "|", flags);
  EXPECT_TRUE(zun::test::SamePixels(
      Expected(Probe(rect, flags, 64, 56),
               {D(-2, kRep), D(-3, kRep), D(-4, kRep), D(-6, kHl), D(-4, kSh), D(-5, kFace)}, 64,
               56),
      s.bitmap));
}

TEST(Draw3DText, WordsWrapWithinTheShrunkWidth) {
  Surface probe(10, 10);
  probe.dc.SelectFont(Bar());
  const int lineWidth = probe.dc.GetTextExtent("| |").cx;
  const int lineHeight = probe.dc.GetTextMetrics().tmHeight;
  const TRect rect{4, 4, 4 + lineWidth + 1, 60};  // one pixel to spare for the whole line
  const uint32_t flags = DT_WORDBREAK;
  // The one style copy goes to the side away from the trail copy, which stays in sight.
  struct {
    TRepeat repetition;
    TStyle3D style;
    bool wraps;
  } rows[] = {{repeatNone, fontOnlyHighlight, false},
              {repeatOnShadow, fontOnlyHighlight, true},
              {repeatOnHighLight, fontOnlyShadow, true}};
  for (const auto& row : rows) {
    Surface s(64, 72);
    s.Draw({.style = row.style, .repetition = row.repetition}, Bar(), rect, "| |", flags);
    const std::vector<Stroke> face = Runs(s.bitmap, Px(kFace));
    ASSERT_EQ(face.size(), 2u);
    if (row.wraps) {
      EXPECT_EQ(face[1].x, face[0].x);
      EXPECT_EQ(face[0].top + lineHeight, face[1].top);
      // The trail copy wrapped the same way, one pixel behind the face.
      const std::vector<Stroke> trail = Runs(s.bitmap, Px(kRep));
      const int d = row.repetition == repeatOnShadow ? 1 : -1;
      ASSERT_EQ(trail.size(), 2u);
      for (int i = 0; i < 2; ++i)
        EXPECT_EQ(trail[i], (Stroke{face[i].x + d, face[i].top + d, face[i].bottom + d, Px(kRep)}));
    } else {
      EXPECT_EQ(face[1].top, face[0].top);
      EXPECT_GT(face[1].x, face[0].x);
    }
  }
}

TEST(Draw3DText, TextLargerThanTheRectangleIsNotClipped) {
  Surface s(40, 40);
  const TRect rect{10, 10, 12, 12};
  s.Draw({.three = false}, Bar(), rect, "|", 0);
  const std::vector<Stroke> face = Runs(s.bitmap, Px(kFace));
  ASSERT_EQ(face.size(), 1u);
  EXPECT_EQ(face[0].bottom - face[0].top, 12);
  EXPECT_GT(face[0].bottom, rect.Bottom + 8);
}

TEST(Draw3DText, LeavesTheDcAsItFoundIt) {
  Surface s(40, 40);
  LogFont other = Bar(-20, clMaroon);
  other.Name = "DejaVu Serif";
  s.dc.SelectFont(other);
  s.dc.SetTextColor(0x123456);
  const LogBrush brush = s.dc.Brush();
  s.Draw({.width = 2}, Bar(-12, clNavy), TRect{2, 2, 30, 30}, "|", 0);
  EXPECT_EQ(s.dc.Brush(), brush);
  EXPECT_EQ(s.dc.Font(), other);
  EXPECT_EQ(s.dc.GetTextColor(), 0x123456u);
  EXPECT_EQ(s.dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(s.dc.GetBkColor(), 0xFFFFFFu);
}

// The trail drawn copy by copy as the effect describes it, for comparison with the renderer,
// which leaves out copies that cannot reach the surface.
Bitmap PlainTrail(int w, int h, TPoint org, const Effect& e, TRect rect, const std::string& text,
                  uint32_t flags) {
  Bitmap b(w, h);
  b.Fill(kBg);
  DeviceContext dc(&b);
  dc.SetViewportOrg(org.X, org.Y);
  dc.SetBkMode(TRANSPARENT);
  LogFont f = Bar();
  auto copy = [&](TRect r, TColor c) {
    f.Color = c;
    dc.SelectFont(f);
    dc.SetTextColor(ColorToRGB(c));
    dc.DrawTextEx(text, r, flags | DT_NOCLIP);
  };
  InflateRect(rect, -e.width, -e.width);
  const int dir = e.repetition == repeatOnShadow ? -1 : 1;
  OffsetRect(rect, -dir * e.offset, -dir * e.offset);
  for (int k = 0; k < e.width; ++k) {
    copy(rect, kRep);
    OffsetRect(rect, dir, dir);
  }
  OffsetRect(rect, -e.offset, -e.offset);
  copy(rect, kHl);  // fontOnlyHighlight
  OffsetRect(rect, e.offset, e.offset);
  copy(rect, kFace);
  return b;
}

TEST(Draw3DText, LongTrailsDrawWhatEveryCopyWouldDraw) {
  struct {
    TRepeat repetition;
    TRect rect;
    std::string text;
    uint32_t flags;
    TPoint org;
  } rows[] = {
      {repeatOnShadow, {0, 0, 700, 650}, "ab cd ef", DT_CENTER | DT_WORDBREAK, {0, 0}},
      {repeatOnShadow, {-230, -220, 500, 450}, "Wg|", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, {5, 7}},
      {repeatOnHighLight,
       {-600, -600, 100, 80},
       "|x|",
       DT_CENTER | DT_VCENTER | DT_SINGLELINE,
       {0, 0}},
      {repeatOnHighLight, {-380, -320, 300, 300}, "&Tab\there", DT_EXPANDTABS, {-3, 4}},
  };
  for (const auto& row : rows) {
    const Effect e{
        .style = fontOnlyHighlight, .offset = 2, .repetition = row.repetition, .width = 300};
    Surface s(80, 60);
    s.dc.SetViewportOrg(row.org.X, row.org.Y);
    s.Draw(e, Bar(), row.rect, row.text, row.flags);
    const Bitmap want = PlainTrail(80, 60, row.org, e, row.rect, row.text, row.flags);
    EXPECT_TRUE(zun::test::SamePixels(want, s.bitmap)) << row.text;
    EXPECT_GT(Runs(s.bitmap, Px(kRep)).size(), 10u) << row.text;  // the trail did show
  }
}

TEST(Draw3DText, TheLongestTrailOnlyCostsItsVisibleCopies) {
  Surface s(60, 40);
  s.Draw({.width = INT_MAX}, Bar(), TRect{5, 5, 60, 40}, "|", DT_SINGLELINE);
  // The face at the corner plus Offset, the trail stepping down-right off the surface.
  const Stroke face = Runs(s.bitmap, Px(kFace)).at(0);
  const Stroke plain = Probe(TRect{6, 6, 60, 40}, DT_SINGLELINE, 60, 40);
  EXPECT_EQ(face.x, plain.x);
  EXPECT_EQ(face.top, plain.top);
  for (int k = 2; face.x + k < 60 && face.top + k < 40; ++k)
    EXPECT_EQ(s.bitmap.Pixel(face.x + k, face.top + k), Px(kRep)) << k;
}

TEST(Text3DKind, DrawsTheCaseWithEverySetting) {
  paint::Case c;
  ASSERT_TRUE(paint::ParseCaseLine(
      "name=t kind=text3d w=64 h=56 bg=336699 font=DejaVu_Sans height=-12 style= color=000000 "
      "l=14 t=12 r=50 b=40 flags=DT_SINGLELINE text=%7C three=1 style3d=fontOutLineShadow "
      "offset=4 repetition=repeatOnHighLight repcolor=FF0000 repwidth=2 hl=00FF00 sh=0000FF",
      1, c));
  const Bitmap got = paint::RenderCase(c, "");
  Surface s(64, 56);
  s.Draw({.style = fontOutLineShadow, .offset = 4, .repetition = repeatOnHighLight, .width = 2},
         Bar(), TRect{14, 12, 50, 40}, "|", DT_SINGLELINE);
  EXPECT_TRUE(zun::test::SamePixels(s.bitmap, got));

  for (const char* bad : {"style3d=fontFlat", "repetition=repeatAlways", "three=2"}) {
    paint::Case b = c;
    const std::string kv = bad;
    b.keys[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
    EXPECT_THROW(paint::RenderCase(b, ""), paint::CaseError) << bad;
  }
}

struct Counter : TObject {
  int calls = 0;
  void Changed(TObject*) { ++calls; }
  TNotifyEvent Event() { return TNotifyEvent(this, &Counter::Changed); }
};

TEST(Draw3DText, TakesItsSettingsFromTheObjectsAndChangesNeither) {
  Counter fontChanges, effectChanges;  // outlives the objects that call it
  TFont3D font3D(nullptr);
  TFont font;
  font.SetName("DejaVu Sans");
  font.SetHeight(-12);
  font.SetColor(kFace);
  const TRect rect{14, 12, 50, 40};
  for (int variant = 0; variant < 2; ++variant) {
    if (variant == 1) {  // every setting away from its default
      font3D.SetThreeDimensional(true);
      font3D.SetStyle3D(fontInset);
      font3D.SetOffset(3);
      font3D.SetRepetition(repeatOnHighLight);
      font3D.SetRepetitionColor(kRep);
      font3D.SetRepetitionwidth(2);
      font3D.SetShadow(kSh);
      font3D.SetHighlight(kHl);
    }
    fontChanges.calls = effectChanges.calls = 0;
    font.SetOnChange(fontChanges.Event());
    font3D.SetOnChange(effectChanges.Event());
    Surface got(64, 56), want(64, 56);
    Draw3DText(font3D, font, &got.dc, rect, "|", DT_SINGLELINE);
    const Text3DSettings settings{
        font3D.ThreeDimensional(), font3D.Style3D(),         font3D.Offset(), font3D.Repetition(),
        font3D.RepetitionColor(),  font3D.Repetitionwidth(), font3D.Shadow(), font3D.Highlight()};
    Draw3DTextSettings(settings, Bar(), &want.dc, rect, "|", DT_SINGLELINE);
    EXPECT_TRUE(zun::test::SamePixels(want.bitmap, got.bitmap)) << variant;
    EXPECT_EQ(font.Color(), kFace);
    EXPECT_EQ(fontChanges.calls, 0);
    EXPECT_EQ(effectChanges.calls, 0);
  }
  // The default effect: highlight, shadow over the trail, face, each one pixel on.
  Surface s(64, 56);
  TFont3D defaults(nullptr);
  Draw3DText(defaults, font, &s.dc, rect, "|", 0);
  EXPECT_TRUE(zun::test::SamePixels(
      Expected(Probe(rect, 0, 64, 56),
               {D(2, clBlack), D(0, clBtnHighlight), D(2, clBtnShadow), D(1, kFace)}, 64, 56),
      s.bitmap));
}

}  // namespace
