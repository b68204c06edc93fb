/*
 * Tests a multi panel through what it shows: its properties, the bounds it gives aligned children,
 * the pixels it paints, its layout text and its links to a background. The fixture builds a
 * borderless form on the headless display and places panels on it; a test changes settings, pumps
 * the message queue so that pending paints run, then reads the form's picture. Order matters,
 * because setters only mark the panel for painting and the picture is current after the next pump.
 * Expected pictures are either letter maps or bounding boxes of pixels that differ from a plain
 * ground. Counters in a panel subclass show how many paints and windows a change costs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/ZunTMultiPanel.h"
#include "platform/classes/Streaming.h"
#include "platform/forms/Application.h"
#include "platform/forms/Forms.h"
#include "platform/forms/HeadlessDisplay.h"
#include "tools/zun-paint/kinds/Cases.h"

using namespace zun;
using namespace zun::platform;

namespace zun::platform {
// gtest finds PrintTo through the namespace of the value it prints, so this one sits beside the
// platform's types. With it a failed comparison of bounds shows the four edges as numbers.
static void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
}  // namespace zun::platform

namespace {

// A multi panel that counts its paints and the windows made for it.
class TCountingPanel : public TMultiPanel {
 public:
  using TMultiPanel::TMultiPanel;
  // Tests set this back to 0 just before the change they measure, so that the paints of the first
  // show don't count.
  int paints = 0;
  // Is not set back between steps: it stays 0 until the form is shown, then 1, and goes up again
  // when a setting makes the window anew.
  int windows = 0;

 protected:
  // Counts and then lets the base paint, so the pictures are those of a plain multi panel.
  void Paint() override {
    ++paints;
    TMultiPanel::Paint();
  }
  void CreateWnd() override {
    ++windows;
    TMultiPanel::CreateWnd();
  }
};

// A windowless child that fills itself, to see where alignment put it.
class TChild : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
};

// Gives each test a fresh 200 x 120 form, plus helpers to make a panel, run pending messages and
// read pixels. The form has no border and sits at 0, 0, so the tests use a panel's coordinates in
// the form directly as picture coordinates.
class MultiPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display().ClearEvents();
    form_.reset(new TForm(nullptr));
    form_->SetName("Form");
    form_->SetBorderStyle(bsNone);
    form_->SetBounds(0, 0, 200, 120);
    form_->SetColor(clWhite);
  }
  // The form goes first and the queue is pumped last, so messages still waiting are used up here
  // and don't run into the next test.
  void TearDown() override {
    form_.reset();
    display().ClearEvents();
    Application().ProcessMessages();
  }
  THeadlessDisplay& display() { return *HeadlessDisplay(); }
  void Pump() { Application().ProcessMessages(); }
  TForm* form() { return form_.get(); }

  // Makes a panel that the form both owns and parents. The panel's name is fixed, so tests that
  // loop over cases free their panel before they ask for the next one. T can be another panel
  // class, but tests that read the counters need the default.
  template <class T = TCountingPanel>
  T* NewPanel(TRect bounds) {
    auto* panel = new T(form());
    panel->SetName("Panel");
    panel->SetCaption("");  // naming it gave it its name as caption
    panel->SetBounds(bounds.Left, bounds.Top, int32_t(bounds.Width()), int32_t(bounds.Height()));
    panel->SetParent(form());
    return panel;
  }
  // Showing makes the windows; the pump then delivers the first paint. Calling it again with the
  // form already visible still paints a panel added since.
  void ShowAndPump() {
    form_->Show();
    Pump();
  }
  uint32_t PixelAt(int32_t x, int32_t y) { return display().Picture(form_->Handle()).Pixel(x, y); }

  // The form's picture in a rectangle, one letter per colour of the legend ('?' for others).
  std::vector<std::string> Map(TRect r, const std::map<uint32_t, char>& legend) {
    // Right and Bottom are exclusive, so Bounds(5, 5, 14, 10) gives 10 strings of 14 letters, top
    // row first. The mask drops the top byte of a pixel, leaving the 24 bits that the legend is
    // keyed by.
    const Bitmap& pic = display().Picture(form_->Handle());
    std::vector<std::string> rows;
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
      std::string row;
      for (int32_t x = r.Left; x < r.Right; ++x) {
        auto it = legend.find(pic.Pixel(x, y) & 0xFFFFFF);
        row += it == legend.end() ? '?' : it->second;
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Owns the form, and through it the panels and backgrounds created with form() as owner. A test
  // may replace it with a form loaded from a layout, and the helpers then work on that one.
  TComponentPtr<TForm> form_;
};

// Pixel values as the picture holds them, red in the high byte, to compare with what a cl colour
// such as clRed paints.
const uint32_t kWhite = 0xFFFFFF, kFace = 0xC0C0C0, kShadow = 0x808080, kBlack = 0x000000,
               kNavy = 0x000080, kRed = 0xFF0000, kBlue = 0x0000FF, kLime = 0x00FF00,
               kYellow = 0xFFFF00;

// The face colour is a dot, so that the rings stand out from the panel's plain fill in the maps.
const std::map<uint32_t, char> kLegend = {{kWhite, 'W'}, {kFace, '.'}, {kShadow, 'S'},
                                          {kBlack, 'K'}, {kNavy, 'N'}, {kRed, 'R'},
                                          {kBlue, 'B'},  {kLime, 'g'}, {kYellow, 'y'}};

// Outer frame red and blue, inner frame lime and yellow, so each ring shows whose it is.
void ColourFrames(TMultiPanel* p) {
  // On a raised frame the highlight paints the top and left sides and the shadow the right and
  // bottom ones. The shadow also takes the top right and bottom left corners, which is why a top
  // row reads R...RB and a bottom row is B throughout.
  p->FrameOuter()->SetHighlight(clRed);
  p->FrameOuter()->SetShadow(clBlue);
  p->FrameInner()->SetHighlight(clLime);
  p->FrameInner()->SetShadow(clYellow);
}

}  // namespace

TEST_F(MultiPanelTest, ANewPanelHasItsDefaults) {
  TComponentPtr<TMultiPanel> panel(new TMultiPanel(nullptr));
  EXPECT_EQ(panel->Width(), 185);
  EXPECT_EQ(panel->Height(), 41);
  EXPECT_EQ(panel->Color(), clBtnFace);
  EXPECT_EQ(panel->Alignment(), taCenter);
  // The panel has an Alignment of its own beside the one in its base class, so the base's has to
  // be named with its class. The two are independent: setting the panel's leaves the base's at
  // taCenter.
  EXPECT_EQ(panel->TCustomPanel::Alignment(), taCenter);
  EXPECT_EQ(panel->BevelOuter(), bvRaised);
  EXPECT_EQ(panel->BevelInner(), bvNone);
  EXPECT_EQ(panel->BorderWidth(), 0);
  // Borderwidth and BorderWidth are two properties that differ by one letter's case. The gap
  // between the frames comes from Borderwidth, the one set throughout these tests.
  EXPECT_EQ(panel->Borderwidth(), 0);
  EXPECT_FALSE(panel->DlgFrame());
  EXPECT_FALSE(panel->AutoSize());
  EXPECT_EQ(panel->Background(), nullptr);
  EXPECT_TRUE(panel->ControlStyle().Contains(csOpaque));
  EXPECT_TRUE(panel->ControlStyle().Contains(csAcceptsControls));
  for (TFrame* frame : {panel->FrameInner(), panel->FrameOuter()}) {
    EXPECT_EQ(frame->FrameStyle(), TFrameStyle::frameRaised);
    EXPECT_EQ(frame->FrameWidth(), 1);
    EXPECT_EQ(frame->Highlight(), clBtnHighlight);
    EXPECT_EQ(frame->Shadow(), clBtnShadow);
    EXPECT_EQ(frame->Owner(), panel.get());
  }
  // The loop above would also pass if both getters returned the same frame.
  EXPECT_NE(panel->FrameInner(), panel->FrameOuter());
  EXPECT_EQ(panel->Font3D()->Owner(), panel.get());
  EXPECT_EQ(panel->Font3D()->Style3D(), TStyle3D::fontRaised);
  ASSERT_NE(panel->AboutComponent(), nullptr);
  EXPECT_EQ(panel->AboutComponent()->OwningComponent(), panel.get());
}

// The inset on each side is 1 for the base's bevel, plus Borderwidth, plus the FrameWidth of each
// frame that has a style. By default that is 1 + 0 + 1 + 1 = 3, so the child's left is 367 - 3 -
// 135 = 229 and its height 187 - 2 * 3 = 181.
TEST_F(MultiPanelTest, AlignedChildrenStayInsideTheFramesAndTheGapButNotTheDialogFrame) {
  struct Case {
    const char* what;
    std::function<void(TMultiPanel*)> set;
    TRect child;  // where an alRight child of width 135 goes in a 367 x 187 panel
  };
  const std::vector<Case> cases = {
      {"defaults", [](TMultiPanel*) {}, Bounds(229, 3, 135, 181)},
      {"both frames none",
       [](TMultiPanel* p) {
         // A frame with style frameNone adds nothing although its FrameWidth is still 1, so just
         // the bevel's pixel remains: 367 - 1 - 135 = 231.
         p->FrameOuter()->SetFrameStyle(TFrameStyle::frameNone);
         p->FrameInner()->SetFrameStyle(TFrameStyle::frameNone);
       },
       Bounds(231, 1, 135, 185)},
      {"dialog frame", [](TMultiPanel* p) { p->SetDlgFrame(true); }, Bounds(229, 3, 135, 181)},
      {"auto size", [](TMultiPanel* p) { p->SetAutoSize(true); }, Bounds(229, 3, 135, 181)},
      {"border width 5", [](TMultiPanel* p) { p->SetBorderwidth(5); }, Bounds(224, 8, 135, 171)},
      {"wide frames",
       [](TMultiPanel* p) {
         // 1 for the bevel + 3 + 2 = 6 on each side, so the height is 187 - 12 = 175.
         p->FrameOuter()->SetFrameWidth(3);
         p->FrameInner()->SetFrameWidth(2);
       },
       Bounds(226, 6, 135, 175)},
      // Each frame counts with its FrameWidth, not with the TotalWidth it paints.
      {"framed up with offset 4",
       [](TMultiPanel* p) {
         p->FrameOuter()->SetFrameStyle(TFrameStyle::frameFramedUp);
         p->FrameOuter()->SetOffset(4);
       },
       Bounds(229, 3, 135, 181)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* panel = NewPanel(Bounds(0, 0, 367, 187));
    c.set(panel);
    auto* child = new TChild(form());
    // Left, top and height differ from what alignment should give, so the check can't pass on the
    // starting bounds. Width 135 is kept, as alRight takes the other three from the panel. The
    // layout happens within SetAlign, without a pump.
    child->SetBounds(10, 10, 135, 20);
    child->SetParent(panel);
    child->SetAlign(alRight);
    EXPECT_EQ(child->BoundsRect(), c.child);
    TComponent::Free(panel);
  }
}

// 2147483647 is the largest int32_t, so in the first layout adding the bevel's single pixel would
// already overflow. The second layout puts three such values into one sum. The right result is an
// inset that stays huge, which pushes the child past the panel's 100 x 50.
TEST_F(MultiPanelTest, HugeWidthsFromALayoutPutAnAlignedChildOutsideInsteadOfOverThePanel) {
  // Borderwidth and the frames' widths are summed for the inset and Borderwidth + 1 makes the
  // painted gap; at their largest they once wrapped (the sanitizer build stops on that) and
  // the child was laid out over the whole panel.
  for (const char* widths : {"    Borderwidth = 2147483647\r\n",
                             "    Borderwidth = 2147483647\r\n"
                             "    FrameInner.FrameWidth = 2147483647\r\n"
                             "    FrameOuter.FrameWidth = 2147483647\r\n"}) {
    SCOPED_TRACE(widths);
    // The loaded form replaces the fixture's, so ShowAndPump below shows this one and TearDown
    // frees it.
    form_.reset(static_cast<TForm*>(CreateFromLayout(std::string("object Form: TForm\r\n"
                                                                 "  BorderStyle = bsNone\r\n"
                                                                 "  Width = 200\r\n"
                                                                 "  Height = 120\r\n"
                                                                 "  object P: TMultiPanel\r\n"
                                                                 "    Width = 100\r\n"
                                                                 "    Height = 50\r\n") +
                                                     widths +
                                                     "    object C: TPanel\r\n"
                                                     "      Align = alClient\r\n"
                                                     "    end\r\n"
                                                     "  end\r\n"
                                                     "end\r\n")));
    auto* child = static_cast<TControl*>(form_->FindComponent("C"));
    ASSERT_NE(child, nullptr);
    // Outside the panel, as for any inset wider than the panel.
    EXPECT_GE(child->Left(), 100);
    EXPECT_GE(child->Top(), 50);
    ShowAndPump();  // paints the frames and the gap
  }
}

// Each string is one pixel row of a 14 x 10 panel that sits at 5, 5 on the form. The cases differ
// in what the frames, gap, dialog frame or background leave visible of the layers painted below
// them.
TEST_F(MultiPanelTest, PaintsFramesGapAndDialogFrameOverTheBaseOrTheBackground) {
  struct Case {
    const char* what;
    std::function<void(TMultiPanel*, TBackground*)> set;
    std::vector<std::string> map;
  };
  const std::vector<Case> cases = {
      {"gap of Borderwidth 1 is two pixels of the base's fill",
       [](TMultiPanel* p, TBackground*) {
         ColourFrames(p);
         // The painted gap is Borderwidth + 1 wide: the outer ring is at column 0, the gap at
         // columns 1 and 2, the inner ring starts at column 3. With Borderwidth 0 there is no gap
         // at all, not one of a single pixel.
         p->SetBorderwidth(1);
       },
       {"RRRRRRRRRRRRRB", "R............B", "R............B", "R..gggggggy..B", "R..g......y..B",
        "R..g......y..B", "R..yyyyyyyy..B", "R............B", "R............B", "BBBBBBBBBBBBBB"}},
      {"Borderwidth 0: the inner frame touches the outer one",
       [](TMultiPanel* p, TBackground*) { ColourFrames(p); },
       {"RRRRRRRRRRRRRB", "RgggggggggggyB", "Rg..........yB", "Rg..........yB", "Rg..........yB",
        "Rg..........yB", "Rg..........yB", "Rg..........yB", "RyyyyyyyyyyyyB", "BBBBBBBBBBBBBB"}},
      {"no frames: the base's bevel and fill",
       [](TMultiPanel* p, TBackground*) {
         // With the outer frame gone the base's own one pixel bevel comes into view, white and
         // grey. In the cases with a raised outer frame and no dialog frame that frame lies
         // exactly over it.
         p->FrameOuter()->SetFrameStyle(TFrameStyle::frameNone);
         p->FrameInner()->SetFrameStyle(TFrameStyle::frameNone);
       },
       {"WWWWWWWWWWWWWS", "W............S", "W............S", "W............S", "W............S",
        "W............S", "W............S", "W............S", "W............S", "SSSSSSSSSSSSSS"}},
      {"dialog frame: three rings, the frames move in by 3",
       [](TMultiPanel* p, TBackground*) {
         ColourFrames(p);
         // The rings take columns 0 to 2: white and black outermost, then face and grey, then face
         // alone. The outer frame therefore starts at column 3 and ends at column 10 of 14.
         p->SetDlgFrame(true);
       },
       {"WWWWWWWWWWWWWK", "W...........SK", "W...........SK", "W..RRRRRRRB.SK", "W..RgggggyB.SK",
        "W..RyyyyyyB.SK", "W..BBBBBBBB.SK", "W...........SK", "WSSSSSSSSSSSSK", "KKKKKKKKKKKKKK"}},
      {"a background covers the base; the gap shows it",
       [](TMultiPanel* p, TBackground* bg) {
         ColourFrames(p);
         p->SetBorderwidth(1);
         // The background goes on after the base and before the frames, so it hides the base's
         // fill and bevel while the rings stay on top.
         p->SetBackground(bg);
       },
       {"RRRRRRRRRRRRRB", "RNNNNNNNNNNNNB", "RNNNNNNNNNNNNB", "RNNgggggggyNNB", "RNNgNNNNNNyNNB",
        "RNNgNNNNNNyNNB", "RNNyyyyyyyyNNB", "RNNNNNNNNNNNNB", "RNNNNNNNNNNNNB", "BBBBBBBBBBBBBB"}},
      {"a background without frames: nothing of the base shows",
       [](TMultiPanel* p, TBackground* bg) {
         p->FrameOuter()->SetFrameStyle(TFrameStyle::frameNone);
         p->FrameInner()->SetFrameStyle(TFrameStyle::frameNone);
         p->SetBackground(bg);
       },
       std::vector<std::string>(10, "NNNNNNNNNNNNNN")},
  };
  // One background serves all cases, and the panels linked to it are freed one after another. The
  // cases without a background ignore the argument.
  auto* bg = new TBackground(form());
  bg->SetBackgroundStyle(TBStyle::bSolidcolor);
  bg->SetSolidColor(clNavy);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* panel = NewPanel(Bounds(5, 5, 14, 10));
    c.set(panel, bg);
    ShowAndPump();
    EXPECT_EQ(Map(Bounds(5, 5, 14, 10), kLegend), c.map);
    TComponent::Free(panel);
  }
}

namespace {

// The box around the pixels found. It starts inside out, so the first pixel sets all four edges
// through min and max; right stays -1 if there was none. As the edges are inclusive, a width is
// right - left + 1.
struct Ink {
  int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;  // inclusive
  bool Any() const { return right >= 0; }
};

// Where pixels other than `ground` lie inside r of the picture.
Ink InkIn(const Bitmap& pic, TRect r, uint32_t ground) {
  // Anything that isn't the ground counts, frames and bevels included, so callers pass a rectangle
  // or a panel setup that leaves just the caption.
  Ink ink;
  for (int32_t y = r.Top; y < r.Bottom; ++y)
    for (int32_t x = r.Left; x < r.Right; ++x)
      if ((pic.Pixel(x, y) & 0xFFFFFF) != ground) {
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

// Names the font and its size, so that the caption's extent doesn't depend on the form's font. The
// g reaches below the baseline, which gives the text a bottom edge to check.
void CaptionFont(TMultiPanel* p) {
  p->Font()->SetName("DejaVu Sans");
  p->Font()->SetHeight(-11);
  p->SetCaption("Wg");
}

void NoFrames(TMultiPanel* p) {
  p->FrameOuter()->SetFrameStyle(TFrameStyle::frameNone);
  p->FrameInner()->SetFrameStyle(TFrameStyle::frameNone);
}

}  // namespace

// A solid navy background and no frames leave the caption as the only thing that isn't navy. The
// background is needed for that: without it the base's bevel and its own centred caption would
// count as ink too.
TEST_F(MultiPanelTest, TheCaptionIsAlignedAndCentredVerticallyInsideTheFrames) {
  auto* bg = new TBackground(form());
  bg->SetBackgroundStyle(TBStyle::bSolidcolor);
  bg->SetSolidColor(clNavy);
  const TRect area = Bounds(0, 0, 120, 30);
  auto* panel = NewPanel(area);
  CaptionFont(panel);
  NoFrames(panel);
  panel->SetBackground(bg);
  ShowAndPump();
  // Taken once as a reference; the repaints after each later Pump show up in the same bitmap.
  const Bitmap& pic = display().Picture(form()->Handle());

  panel->SetAlignment(taCenter);
  Pump();
  const Ink centred = InkIn(pic, area, kNavy);
  ASSERT_TRUE(centred.Any());
  // The panel is 120 x 30, so its middle is 60, 15. The tolerances allow for uneven side bearings
  // and for text whose ink isn't centred in its line height.
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 60, 2);
  EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 15, 3);

  panel->SetAlignment(taLeftJustify);
  Pump();
  const Ink left = InkIn(pic, area, kNavy);
  EXPECT_LE(left.left, 2);
  // Alignment may move the caption sideways but must not change its width or its rows.
  EXPECT_EQ(left.right - left.left, centred.right - centred.left);
  EXPECT_EQ(left.top, centred.top);
  EXPECT_EQ(left.bottom, centred.bottom);

  panel->SetAlignment(taRightJustify);
  Pump();
  const Ink right = InkIn(pic, area, kNavy);
  // Placed by its measured width, which the hinted glyphs may fall a pixel or two short of.
  EXPECT_GE(right.right, 115);
  EXPECT_EQ(right.right - right.left, centred.right - centred.left);

  // The caption's rectangle is what is left inside the dialog frame, both frames and the gap:
  // a flat caption starts that much further right than in a panel without any of them.
  struct Case {
    const char* what;
    std::function<void(TMultiPanel*)> set;
    int32_t inset;
  };
  // The insets add up as the settings do. Borderwidth 2 paints a gap of 3. The framed outer frame
  // then takes 1 + 1 + 4 = 6 pixels instead of 1, which makes 3 + 6 + 3 + 1 = 13. Here a frame
  // counts with the width it paints, unlike in the alignment of children, where it counts with its
  // FrameWidth.
  const std::vector<Case> cases = {
      {"nothing", [](TMultiPanel*) {}, 0},
      {"dialog frame", [](TMultiPanel* p) { p->SetDlgFrame(true); }, 3},
      {"two frames",
       [](TMultiPanel* p) {
         p->FrameOuter()->SetFrameStyle(TFrameStyle::frameRaised);
         p->FrameInner()->SetFrameStyle(TFrameStyle::frameRaised);
       },
       3 + 2},
      {"a gap of 2", [](TMultiPanel* p) { p->SetBorderwidth(2); }, 3 + 2 + 3},
      {"a framed outer frame",
       [](TMultiPanel* p) {
         p->FrameOuter()->SetFrameStyle(TFrameStyle::frameFramedUp);
         p->FrameOuter()->SetOffset(4);
       },
       3 + 2 + 3 + 1 + 4},
  };
  panel->SetAlignment(taLeftJustify);
  // A 3D caption paints shifted copies around the text, and the leftmost ink could then belong to
  // a copy instead of the glyph.
  panel->Font3D()->SetThreeDimensional(false);
  // The first case has inset 0 and sets this to the caption's own side bearing; the later cases
  // are measured against it.
  int32_t flatLeft = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(panel);  // the settings add up from case to case
    Pump();
    // Rows 14 to 16 lie inside the inner frame in every case.
    int32_t first = -1;
    // Tests one column at a time, three rows high, from the inset on, so the rings to the left
    // aren't taken for text. At the largest inset, 13, the panel's 30 rows leave rows 13 to 16
    // inside the frames, which is why rows 14 to 16 serve all cases.
    for (int32_t x = c.inset; x < 120 && first < 0; ++x)
      if (InkIn(pic, Rect(x, 14, x + 1, 17), kNavy).Any()) first = x;
    if (flatLeft < 0) flatLeft = first;
    EXPECT_EQ(first, flatLeft + c.inset);
    // Nothing of the caption left of it, between the frames and the text.
    EXPECT_FALSE(InkIn(pic, Rect(c.inset, 14, first, 17), kNavy).Any());
  }
}

// Two captions are painted here: the base's plain one, and the panel's own 3D one on top of the
// frames. Different alignments keep them apart, so each can be looked for in its own area.
TEST_F(MultiPanelTest, WithoutABackgroundTheBasesPlainCaptionShowsUnderTheFrames) {
  const TRect area = Bounds(0, 0, 120, 30);
  auto* panel = NewPanel(area);
  CaptionFont(panel);
  panel->SetAlignment(taLeftJustify);  // the base's own caption stays centred
  ShowAndPump();
  const Bitmap& pic = display().Picture(form()->Handle());
  // Lies right of the left aligned caption and inside both frames, which take 2 pixels, so ink
  // here can come just from the base's centred caption.
  const TRect middle = Rect(40, 2, 80, 28);
  EXPECT_TRUE(InkIn(pic, Rect(2, 2, 30, 28), kFace).Any());  // the 3D caption
  EXPECT_TRUE(InkIn(pic, middle, kFace).Any());              // the plain one

  auto* bg = new TBackground(form());
  bg->SetBackgroundStyle(TBStyle::bSolidcolor);
  bg->SetSolidColor(clNavy);
  panel->SetBackground(bg);
  Pump();
  EXPECT_TRUE(InkIn(pic, Rect(2, 2, 30, 28), kNavy).Any());
  // The background covers the plain caption as it covers the rest of the base, while the 3D one is
  // painted after it and stays.
  EXPECT_FALSE(InkIn(pic, middle, kNavy).Any());
}

TEST_F(MultiPanelTest, AutoSizeChangesNeitherSizeNorPicture) {
  auto* panel = NewPanel(Bounds(0, 0, 120, 30));
  CaptionFont(panel);
  ShowAndPump();
  // A copy, not a reference: the repaint below changes the display's bitmap, and a reference would
  // compare the new picture with itself.
  const Bitmap before = display().Picture(form()->Handle());
  panel->SetAutoSize(true);
  Pump();
  EXPECT_EQ(panel->BoundsRect(), Bounds(0, 0, 120, 30));
  const Bitmap& after = display().Picture(form()->Handle());
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 120; ++x)
      ASSERT_EQ(before.Pixel(x, y), after.Pixel(x, y)) << x << "," << y;
}

// The cases run in this order on one panel and build on each other: "same Background" relies on
// the link made just before it, and "no Background" then drops that link. Setting a value the
// panel already has, or one it refuses, still asks for a repaint.
TEST_F(MultiPanelTest, EverySettingAsksForARepaintThatTheNextPassDelivers) {
  auto* bg = new TBackground(form());
  auto* other = new TBackground(form());
  TFrame frame(nullptr);
  frame.SetFrameStyle(TFrameStyle::frameLowered);
  struct Case {
    const char* what;
    std::function<void(TMultiPanel*)> set;
  };
  const std::vector<Case> cases = {
      {"Alignment", [](TMultiPanel* p) { p->SetAlignment(taRightJustify); }},
      {"same Alignment", [](TMultiPanel* p) { p->SetAlignment(p->Alignment()); }},
      {"AutoSize", [](TMultiPanel* p) { p->SetAutoSize(true); }},
      {"Background", [&](TMultiPanel* p) { p->SetBackground(bg); }},
      {"same Background", [&](TMultiPanel* p) { p->SetBackground(bg); }},
      {"no Background", [](TMultiPanel* p) { p->SetBackground(nullptr); }},
      {"DlgFrame", [](TMultiPanel* p) { p->SetDlgFrame(true); }},
      {"FrameInner", [&](TMultiPanel* p) { p->SetFrameInner(&frame); }},
      {"FrameOuter", [&](TMultiPanel* p) { p->SetFrameOuter(&frame); }},
      {"Borderwidth", [](TMultiPanel* p) { p->SetBorderwidth(5); }},
      {"Borderwidth 0, dropped", [](TMultiPanel* p) { p->SetBorderwidth(0); }},
      {"a setting of FrameInner", [](TMultiPanel* p) { p->FrameInner()->SetSolid(clRed); }},
      {"a setting of FrameOuter", [](TMultiPanel* p) { p->FrameOuter()->SetFrameWidth(2); }},
      {"a setting of Font3D", [](TMultiPanel* p) { p->Font3D()->SetOffset(2); }},
      {"Caption", [](TMultiPanel* p) { p->SetCaption("x"); }},
      {"a change of the linked background",
       [&](TMultiPanel* p) {
         p->SetBackground(other);
         // Linking the background asks for a repaint itself. It is pumped away and the count
         // cleared, so that what remains to be counted comes from the colour change in the
         // background alone.
         Application().ProcessMessages();
         auto* counting = static_cast<TCountingPanel*>(p);
         counting->paints = 0;
         other->SetSolidColor(clRed);
       }},
  };
  auto* panel = NewPanel(Bounds(0, 0, 40, 20));
  ShowAndPump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel->paints = 0;
    c.set(panel);
    // A setter that painted at once would show here. However many times a setting marks the panel,
    // the next pump must paint it exactly once.
    EXPECT_EQ(panel->paints, 0);  // marked only
    Pump();
    EXPECT_EQ(panel->paints, 1);
  }
  EXPECT_EQ(panel->windows, 1);  // none of these made the window again
}

TEST_F(MultiPanelTest, SettingsObjectsAreCopiedIntoThePanelsOwn) {
  auto* panel = NewPanel(Bounds(0, 0, 40, 20));
  // Kept to show that the setters copy values into these objects and don't swap the pointers.
  TFrame* inner = panel->FrameInner();
  TFont3D* font3D = panel->Font3D();
  {
    // The given objects have no owner and die at the end of this block, before the checks. A panel
    // that had kept a pointer to them would be left with a dangling one.
    TFrame given(nullptr);
    given.SetFrameStyle(TFrameStyle::frameSolid);
    given.SetFrameWidth(3);
    panel->SetFrameInner(&given);
    TFont3D givenFont(nullptr);
    givenFont.SetStyle3D(TStyle3D::fontOnlyShadow);
    panel->SetFont3D(&givenFont);
  }  // the given objects stay their maker's
  EXPECT_EQ(panel->FrameInner(), inner);
  EXPECT_EQ(inner->FrameStyle(), TFrameStyle::frameSolid);
  EXPECT_EQ(inner->FrameWidth(), 3);
  EXPECT_EQ(inner->Owner(), panel);
  EXPECT_EQ(panel->Font3D(), font3D);
  EXPECT_EQ(font3D->Style3D(), TStyle3D::fontOnlyShadow);
  try {
    panel->SetFrameOuter(nullptr);
    // Reached only if the call above didn't throw. The explicit try is used instead of
    // EXPECT_THROW because the message is checked too.
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a nil to a TFrame");
  }
  EXPECT_THROW(panel->SetFont3D(nullptr), EConvertError);
  // The refused assignment left the outer frame with its default style.
  EXPECT_EQ(panel->FrameOuter()->FrameStyle(), TFrameStyle::frameRaised);
}

// Unlike the other settings, assigning Font3D replaces an existing window within the call, before
// any pump. Changing a property of the panel's Font3D, such as its offset, doesn't do this and
// just repaints.
TEST_F(MultiPanelTest, Font3DMakesTheWindowAgainAtOnceAndThePanelPaintsInTheNextPass) {
  TFont3D given(nullptr);
  auto* panel = NewPanel(Bounds(0, 0, 40, 20));
  panel->SetFont3D(&given);  // no window yet: nothing to make again
  EXPECT_EQ(panel->windows, 0);
  ShowAndPump();
  EXPECT_EQ(panel->windows, 1);
  panel->paints = 0;
  panel->SetFont3D(&given);
  // Even equal values make the window again: the same object was assigned before.
  EXPECT_EQ(panel->windows, 2);
  EXPECT_TRUE(panel->HandleAllocated());
  Pump();
  EXPECT_EQ(panel->paints, 1);
}

// Zero and negative values are ignored without an error. A gap once set can thus be changed but
// not taken away through this setter.
TEST_F(MultiPanelTest, BorderwidthKeepsOnlyValuesAboveZero) {
  auto* panel = NewPanel(Bounds(0, 0, 40, 20));
  panel->SetBorderwidth(5);
  for (int32_t v : {0, -3, INT32_MIN}) {
    panel->SetBorderwidth(v);
    EXPECT_EQ(panel->Borderwidth(), 5) << v;
  }
  panel->SetBorderwidth(1);
  EXPECT_EQ(panel->Borderwidth(), 1);
}

TEST_F(MultiPanelTest, ThePanelIsListedOnceInItsBackgroundsClients) {
  auto* a = new TBackground(form());
  auto* b = new TBackground(form());
  auto* panel = NewPanel(Bounds(0, 0, 40, 20));
  using Clients = std::vector<TControl*>;
  panel->SetBackground(a);
  // Setting the same background again must neither add a second entry nor lose the first.
  panel->SetBackground(a);
  EXPECT_EQ(a->Clients(), Clients{panel});
  panel->SetBackground(b);
  EXPECT_EQ(panel->Background(), b);
  EXPECT_EQ(a->Clients(), Clients{});
  EXPECT_EQ(b->Clients(), Clients{panel});
  panel->SetBackground(nullptr);
  EXPECT_EQ(b->Clients(), Clients{});
  panel->SetBackground(a);
  // Freeing the panel takes it off the list, so the background has no dead client to repaint
  // later.
  TComponent::Free(panel);
  EXPECT_EQ(a->Clients(), Clients{});
}

TEST_F(MultiPanelTest, ABackgroundDestroyedOnItsOwnIsLetGoAndThePanelRepaints) {
  // Also after the panel moved to another owner: the move's removal notice must not cost it
  // the notice of its background's end.
  for (bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "moved" : "in place");
    auto* bg = new TBackground(form());
    bg->SetBackgroundStyle(TBStyle::bSolidcolor);
    bg->SetSolidColor(clNavy);
    auto* panel = NewPanel(Bounds(0, 0, 40, 20));
    NoFrames(panel);
    panel->SetBackground(bg);
    ShowAndPump();
    EXPECT_EQ(PixelAt(20, 10), kNavy);
    TComponentPtr<TComponent> keeper(new TComponent(nullptr));
    // Changes the owner alone; the form stays the parent and goes on showing the panel. The
    // background and the panel now have different owners, yet the panel must still hear that the
    // background is destroyed.
    if (moved) keeper->InsertComponent(panel);
    EXPECT_EQ(bg->Clients(), std::vector<TControl*>{panel});
    panel->paints = 0;
    TComponent::Free(bg);
    // The link is gone at once, but the picture follows with the next pump, when the base's face
    // colour appears in place of the navy.
    EXPECT_EQ(panel->Background(), nullptr);
    EXPECT_EQ(panel->paints, 0);
    Pump();
    EXPECT_EQ(panel->paints, 1);
    EXPECT_EQ(PixelAt(20, 10), kFace);
    // The panel goes while its owner still exists; in the moved case that is keeper, which ends
    // with this pass of the loop.
    TComponent::Free(panel);
  }
}

TEST_F(MultiPanelTest, AnOwnerFreesPanelsAndBackgroundsInEitherOrder) {
  // Owners free what they own without removal notices; neither side may touch the other
  // once it is gone (the sanitizer build watches).
  for (bool backgroundFirst : {true, false}) {
    SCOPED_TRACE(backgroundFirst);
    TComponentPtr<TForm> owner(new TForm(nullptr));
    owner->SetBorderStyle(bsNone);
    owner->SetBounds(0, 0, 60, 40);
    // Creation order decides the order in the owner's list, so making the background before or
    // after the panel covers both orders of destruction.
    TBackground* bg = backgroundFirst ? new TBackground(owner.get()) : nullptr;
    auto* panel = new TMultiPanel(owner.get());
    panel->SetParent(owner.get());
    if (!bg) bg = new TBackground(owner.get());
    panel->SetBackground(bg);
    owner->Show();
    Application().ProcessMessages();
    // The pump after the owner is gone then runs with a repaint that was asked for and not yet
    // delivered.
    bg->SetSolidColor(clRed);  // a repaint pending while the owner goes
    owner.reset();
    Application().ProcessMessages();
  }
  // A background of another owner outlives the panels that used it, and the other way round.
  TComponentPtr<TComponent> keeper(new TComponent(nullptr));
  auto* shared = new TBackground(keeper.get());
  {
    TComponentPtr<TForm> owner(new TForm(nullptr));
    auto* panel = new TMultiPanel(owner.get());
    panel->SetBackground(shared);
  }
  // The form and its panel ended with the block above, while the background lives on with keeper
  // and must have dropped the panel.
  EXPECT_TRUE(shared->Clients().empty());
  auto* panel = NewPanel(Bounds(0, 0, 40, 20));
  panel->SetBackground(shared);
  ShowAndPump();
  // The reverse: the background goes with its owner while the panel is on show, and the pump below
  // paints the panel without it.
  keeper.reset();
  EXPECT_EQ(panel->Background(), nullptr);
  Pump();
}

namespace {

// A page of the about dialog: a decorated panel on a shared background, a panel aligned right.
const char* kPanelLayout =
    "object Page: TForm\r\n"
    "  Left = 0\r\n"
    "  Top = 0\r\n"
    "  BorderStyle = bsNone\r\n"
    "  Caption = 'Page'\r\n"
    "  ClientHeight = 187\r\n"
    "  ClientWidth = 367\r\n"
    "  Color = clBtnFace\r\n"
    "  Font.Charset = DEFAULT_CHARSET\r\n"
    "  Font.Color = clWindowText\r\n"
    "  Font.Height = -11\r\n"
    "  Font.Name = 'MS Sans Serif'\r\n"
    "  Font.Style = []\r\n"
    "  PixelsPerInch = 96\r\n"
    "  TextHeight = 13\r\n"
    "  object MultiPanel2: TMultiPanel\r\n"
    "    Left = 0\r\n"
    "    Top = 0\r\n"
    "    Width = 367\r\n"
    "    Height = 187\r\n"
    "    Align = alClient\r\n"
    "    Alignment = taLeftJustify\r\n"
    "    Font3D.ThreeDimensional = True\r\n"
    "    Font3D.Highlight = clYellow\r\n"
    "    Font3D.Shadow = clBlack\r\n"
    "    Font3D.RepetitionColor = clBlack\r\n"
    "    Font3D.Repetition = repeatOnShadow\r\n"
    "    Font3D.Repetitionwidth = 1\r\n"
    "    Font3D.Offset = 2\r\n"
    "    Font3D.Style3D = fontInset\r\n"
    "    AutoSize = True\r\n"
    "    Background = Background3\r\n"
    "    DlgFrame = False\r\n"
    "    FrameInner.FrameStyle = frameRaised\r\n"
    "    FrameInner.Highlight = clWhite\r\n"
    "    FrameInner.Shadow = clBlack\r\n"
    "    FrameInner.Offset = 0\r\n"
    "    FrameInner.Solid = clBlack\r\n"
    "    FrameInner.FrameWidth = 1\r\n"
    "    FrameOuter.FrameStyle = frameLowered\r\n"
    "    FrameOuter.Highlight = clWhite\r\n"
    "    FrameOuter.Shadow = clBlack\r\n"
    "    FrameOuter.Offset = 0\r\n"
    "    FrameOuter.Solid = clBlack\r\n"
    "    FrameOuter.FrameWidth = 1\r\n"
    "    Borderwidth = 0\r\n"
    "    Caption = 'About'\r\n"
    "    Locked = True\r\n"
    "    TabOrder = 0\r\n"
    "    object Panel3: TPanel\r\n"
    "      Left = 229\r\n"
    "      Top = 3\r\n"
    "      Width = 135\r\n"
    "      Height = 181\r\n"
    "      Align = alRight\r\n"
    "      BevelInner = bvRaised\r\n"
    "      BevelOuter = bvLowered\r\n"
    "      BorderWidth = 1\r\n"
    "      Color = clBlack\r\n"
    "      ParentColor = False\r\n"
    "      TabOrder = 0\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object Background3: TBackground\r\n"
    "    Texture.ImageStyle = isTile\r\n"
    "    Texture.TransparentColor = clNone\r\n"
    "    Texture.TransparentBackground = clBtnFace\r\n"
    "    Gradient.FillStyle = Horizontal\r\n"
    "    Gradient.BeginColor = clSilver\r\n"
    "    Gradient.EndColor = clGray\r\n"
    "    Gradient.NoOfColors = 16\r\n"
    "    BrushFill.BrushStyle = bsSolid\r\n"
    "    BrushFill.BrushColor = clBlack\r\n"
    "    SolidColor = clBtnFace\r\n"
    "    BackgroundStyle = bGradient\r\n"
    "  end\r\n"
    "end\r\n";

}  // namespace

TEST_F(MultiPanelTest, ALayoutLoadsIntoTheOwnObjectsLinksTheBackgroundAndWritesBackTheSame) {
  // The panel names Background3 before that object appears in the text, so the link can be made
  // only once the background has been read.
  TComponentPtr<TComponent> root(CreateFromLayout(kPanelLayout));
  auto* panel = dynamic_cast<TMultiPanel*>(root->FindComponent("MultiPanel2"));
  auto* bg = dynamic_cast<TBackground*>(root->FindComponent("Background3"));
  // Panel3 is nested in the multi panel but is looked up on the root: nesting in a layout sets the
  // parent, while the root is the owner.
  auto* side = dynamic_cast<TPanel*>(root->FindComponent("Panel3"));
  ASSERT_TRUE(panel && bg && side);
  EXPECT_EQ(panel->Background(), bg);
  EXPECT_EQ(bg->Clients(), std::vector<TControl*>{panel});
  EXPECT_EQ(panel->Alignment(), taLeftJustify);
  // The layout's Alignment goes to the panel's own property, not to the base's.
  EXPECT_EQ(panel->TCustomPanel::Alignment(), taCenter);
  EXPECT_TRUE(panel->AutoSize());
  EXPECT_TRUE(panel->Locked());
  EXPECT_EQ(panel->Caption(), "About");
  EXPECT_EQ(panel->Font3D()->Offset(), 2);
  EXPECT_EQ(panel->Font3D()->Style3D(), TStyle3D::fontInset);
  EXPECT_EQ(panel->Font3D()->Owner(), panel);
  EXPECT_EQ(panel->FrameOuter()->FrameStyle(), TFrameStyle::frameLowered);
  EXPECT_EQ(panel->FrameOuter()->Shadow(), clBlack);
  EXPECT_EQ(panel->FrameInner()->Highlight(), clWhite);
  EXPECT_EQ(panel->FrameInner()->Owner(), panel);
  EXPECT_EQ(side->BoundsRect(), Bounds(229, 3, 135, 181));  // inside both frames and the bevel

  // Defaults (Alignment taCenter, AutoSize False) are left out, DlgFrame and Borderwidth never.
  EXPECT_EQ(WriteComponentLayoutText(root.get()), kPanelLayout);
  panel->SetAlignment(taCenter);
  panel->SetAutoSize(false);
  const std::string text = WriteComponentLayoutText(root.get());
  EXPECT_EQ(text.find("Alignment = taCenter"), std::string::npos);
  EXPECT_EQ(text.find("AutoSize"), std::string::npos);
  // Goes through the binary form this time; if both forms carry the same values, writing the
  // result as text gives the same string.
  TComponentPtr<TComponent> again(CreateFromLayout(WriteComponentLayoutBinary(root.get())));
  EXPECT_EQ(WriteComponentLayoutText(again.get()), text);
}

// Color, BevelOuter and FullRepaint can't be set from a layout. Reading one of them raises an
// error instead of being skipped, so a layout that names one doesn't load.
TEST_F(MultiPanelTest, TheBasesOwnSettingsAreNotPublished) {
  for (const char* prop : {"Color = clRed", "BevelOuter = bvNone", "FullRepaint = False"}) {
    SCOPED_TRACE(prop);
    const std::string layout = std::string("object P: TMultiPanel\r\n  ") + prop + "\r\nend\r\n";
    EXPECT_THROW(TComponentPtr<TComponent>(CreateFromLayout(layout)), EReadError);
  }
  // A panel made from a layout keeps its own about object, which streams nothing.
  TComponentPtr<TComponent> p(CreateFromLayout("object P: TMultiPanel\r\nend\r\n"));
  auto* panel = static_cast<TMultiPanel*>(p.get());
  EXPECT_EQ(panel->AboutComponent()->OwningComponent(), panel);
  EXPECT_EQ(WriteComponentLayoutText(panel).find("About"), std::string::npos);
}

// Builds the same panel twice, from a line of a paint case and by hand on a form, and wants equal
// pixels. A setting changed on one side has to be changed on the other too.
TEST_F(MultiPanelTest, ThePaintCaseKindDrawsWhatAFormShows) {
  paint::Case c;
  // Fields are split at spaces, so a space within a value is written %20: 'A%20b' is the caption
  // "A b" set by hand below. Settings that start with back. go to the background, the others to
  // the panel.
  ASSERT_TRUE(paint::ParseCaseLine(
      "name=p kind=panel w=60 h=30 bg=FFFFFF DlgFrame=True Borderwidth=2 Caption='A%20b' "
      "Font.Name='DejaVu%20Sans' Font.Height=-11 ParentFont=False FrameOuter.Highlight=clRed "
      "back.BackgroundStyle=bSolidcolor back.SolidColor=clNavy",
      1, c));
  const Bitmap drawn = paint::RenderCase(c, "");

  auto* bg = new TBackground(form());
  bg->SetBackgroundStyle(TBStyle::bSolidcolor);
  bg->SetSolidColor(clNavy);
  auto* panel = NewPanel(Bounds(0, 0, 60, 30));
  panel->SetDlgFrame(true);
  panel->SetBorderwidth(2);
  panel->SetCaption("A b");
  panel->Font()->SetName("DejaVu Sans");
  panel->Font()->SetHeight(-11);
  panel->FrameOuter()->SetHighlight(clRed);
  panel->SetBackground(bg);
  ShowAndPump();
  const Bitmap& shown = display().Picture(form()->Handle());
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 60; ++x)
      ASSERT_EQ(drawn.Pixel(x, y) & 0xFFFFFF, shown.Pixel(x, y) & 0xFFFFFF) << x << "," << y;

  // The line parses although a multi panel doesn't publish Color; the property is looked up when
  // the case is rendered, and the error comes from there.
  ASSERT_TRUE(paint::ParseCaseLine("name=q kind=panel w=10 h=10 bg=FFFFFF Color=clRed", 1, c));
  EXPECT_THROW(paint::RenderCase(c, ""), paint::CaseError);
}
