// The multi label on a real form of the headless display: what it paints (compared with the
// decoration entries drawing the same steps on a plain picture), when it repaints, its links to
// backgrounds through every way they can end, accelerators and its form layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/ZunTMultiLabel.h"
#include "platform/classes/Streaming.h"
#include "platform/forms/Application.h"
#include "platform/forms/Forms.h"
#include "platform/forms/HeadlessDisplay.h"
#include "support/PixelCompare.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace {
using namespace zun;
using namespace zun::platform;

// Pixel values as Bitmap::Pixel returns them, with red in the high byte. They are compared with
// what was painted, while the setters take the platform's own colour names such as clRed.
constexpr uint32_t kWhite = 0xFFFFFF, kYellow = 0xFFFF00, kRed = 0xFF0000, kBlack = 0x000000;

// The pointer is dereferenced unchecked, so the headless display has to be in place before a
// fixture is set up.
THeadlessDisplay& display() { return *HeadlessDisplay(); }

// Counts the calls of an event.
struct Counter : TObject {
  int calls = 0;
  void Hit(TObject*) { ++calls; }
  // The event is bound to this object, so the counter has to live as long as the control can still
  // deliver the event.
  TNotifyEvent Event() { return TNotifyEvent(this, &Counter::Hit); }
};

// A windowed control that can take the focus.
class TLabelFocusBox : public TCustomControl {
  ZUN_CLASS(TLabelFocusBox, TCustomControl)
 public:
  explicit TLabelFocusBox(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
};
// Published and registered because the streaming test writes a form that holds one of these and
// creates it again from the text, where the class is known by its name alone.
ZUN_PUBLISHED(TLabelFocusBox)
ZUN_REGISTER_CLASS(TLabelFocusBox)

class MultiLabelTest : public ::testing::Test {
 protected:
  // The display outlives a single test, so events and an input callback left from an earlier one
  // are dropped, and the clock moves on to keep earlier input in the past.
  void SetUp() override {
    display().ClearEvents();
    display().OnWaitForInput = nullptr;
    display().AdvanceTime(10000);
  }
  // The form goes first, while its window can still be taken down normally. Then queued input is
  // dropped and the remaining messages are processed, so the next test does not start with
  // messages for a window that is gone.
  void TearDown() override {
    form_.reset();
    display().ClearEvents();
    Application().ProcessMessages();
  }

  // A 200 x 120 borderless white form at the screen's corner, not shown yet.
  TForm* NewForm() {
    // The new form is constructed before reset lets go of the previous one. Everything the
    // previous form owned goes with it, so labels and backgrounds from an earlier call or loop
    // pass must not be used after this.
    form_.reset(new TForm(nullptr));
    form_->SetName("Form");
    // Without a border the form's picture and its client area have the same origin, so a child's
    // Left and Top can be used directly as picture coordinates in Area and MarksOutside.
    form_->SetBorderStyle(bsNone);
    form_->SetBounds(0, 0, 200, 120);
    form_->SetColor(clWhite);
    return form_.get();
  }
  // A yellow label on the form, owned by it.
  TMultiLabel* NewLabel(TRect bounds, const std::string& caption) {
    // Ownership by the form means callers do not free the label. The parent is set last, so the
    // label joins the form with its bounds, colour and caption already in place.
    auto* l = new TMultiLabel(form_.get());
    l->SetBounds(bounds.Left, bounds.Top, int32_t(bounds.Width()), int32_t(bounds.Height()));
    l->SetColor(clYellow);
    l->SetCaption(caption);
    l->SetParent(form_.get());
    return l;
  }
  // The background is a component of the form without a place on it: it shows up only through a
  // label linked to it. Its owner frees it unless a test ends it earlier.
  TBackground* NewBackground(TBStyle style, TColor solid) {
    auto* b = new TBackground(form_.get());
    b->SetBackgroundStyle(style);
    b->SetSolidColor(solid);
    return b;
  }
  // Showing the form is not enough to have pixels to read; the painting happens while messages are
  // processed.
  void ShowAndPump() {
    form_->Show();
    Pump();
  }
  void Pump() { Application().ProcessMessages(); }
  // The count grows as the window's picture is presented. Tests read it before and after a step: a
  // higher count means a repaint, an equal one means that nothing was painted.
  int Presents() { return display().PresentCount(form_->Handle()); }
  // A reference to the display's own picture, which later painting changes. Use Area for a picture
  // that has to be kept for comparison.
  const Bitmap& Screen() { return display().Picture(form_->Handle()); }
  // What the form shows of a control's rectangle.
  Bitmap Area(const TControl* c) {
    // A copy, so it stays as it is when the label repaints. Left and Top are relative to the
    // parent, which makes this right for direct children of the form that lie fully inside it.
    Bitmap out(c->Width(), c->Height());
    for (int y = 0; y < c->Height(); ++y)
      for (int x = 0; x < c->Width(); ++x)
        out.Row(y)[x] = Screen().Pixel(c->Left() + x, c->Top() + y);
    return out;
  }
  // Pixels of the form outside r that are not white.
  int MarksOutside(TRect r) {
    // The right and bottom edges are exclusive: a label at x 30 with width 65 covers columns 30 to
    // 94. The count relies on the form being white with nothing else visible on it.
    int n = 0;
    for (int y = 0; y < Screen().Height(); ++y)
      for (int x = 0; x < Screen().Width(); ++x)
        if (!(x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) &&
            Screen().Pixel(x, y) != kWhite)
          ++n;
    return n;
  }

  TComponentPtr<TForm> form_;
};

// A picture of w x h that starts in `under` and receives the given drawing steps.
Bitmap Drawn(int w, int h, uint32_t under, const std::function<void(TCanvas&)>& steps) {
  // Declared before the context and the canvas that draw into it, so the bitmap outlives both.
  Bitmap b(w, h);
  b.Fill(under);
  DeviceContext dc(&b);
  TCanvas canvas(&dc);
  steps(canvas);
  return b;
}
// The brush is left clear on return, so the text steps that follow start without a solid brush
// behind their letters.
void FillWith(TCanvas& c, TColor color, int w, int h) {
  c.Brush()->SetColor(color);
  c.Brush()->SetStyle(bsSolid);
  c.FillRect(Rect(0, 0, w, h));
  c.Brush()->SetStyle(bsClear);
}
int Count(const Bitmap& b, uint32_t px) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == px;
  return n;
}

// The expected picture is drawn with the label's own Font and Font3D objects. What is compared is
// therefore the order, the rectangle and the flags of the drawing steps, while the default
// settings are checked one by one beforehand.
TEST_F(MultiLabelTest, ANewLabelHasItsDefaultsAndPaintsColourThen3DCaptionFromTheCorner) {
  NewForm();
  auto* l = new TMultiLabel(form_.get());
  EXPECT_EQ(l->Width(), 65);
  EXPECT_EQ(l->Height(), 17);
  EXPECT_FALSE(l->AutoSize());
  EXPECT_EQ(l->Font()->Style(), fsBold);
  EXPECT_EQ(l->Font()->Size(), 12);
  EXPECT_FALSE(l->ParentFont());
  EXPECT_EQ(l->Frame()->FrameStyle(), TFrameStyle::frameNone);
  // Without a frame style the frame takes no room, so the caption rectangle below is the full 65 x
  // 17.
  EXPECT_EQ(l->Frame()->TotalWidth(), 0);
  EXPECT_EQ(l->Alignment(), taLeftJustify);
  EXPECT_FALSE(l->Transparent());
  EXPECT_FALSE(l->WordWrap());
  EXPECT_TRUE(l->ShowAccelChar());
  EXPECT_EQ(l->Background(), nullptr);
  EXPECT_EQ(l->FontBackground(), nullptr);
  EXPECT_EQ(l->AboutComponent()->OwningComponent(), l);
  EXPECT_EQ(l->Font3D()->Owner(), l);
  EXPECT_EQ(l->Frame()->Owner(), l);

  l->SetBounds(30, 20, 65, 17);
  l->SetColor(clYellow);
  l->SetParent(form_.get());
  // A caption far wider than the label does not size it.
  l->SetCaption("Component Collection");
  ShowAndPump();
  EXPECT_EQ(l->BoundsRect(), Bounds(30, 20, 65, 17));
  const Bitmap want = Drawn(65, 17, kWhite, [&](TCanvas& c) {
    FillWith(c, clYellow, 65, 17);
    // DT_EXPANDTABS alone stands for the defaults: left-aligned, no wrapping and prefixes
    // processed.
    Draw3DText(*l->Font3D(), *l->Font(), c.Handle(), Rect(0, 0, 65, 17), l->Caption(),
               DT_EXPANDTABS);
  });
  EXPECT_TRUE(zun::test::SamePixels(want, Area(l)));
  // Keeps the comparison from passing on two blank pictures. Of 65 * 17 = 1105 pixels more than
  // 100 must be yellow, and fewer than 1055, so at least 51 belong to the caption.
  EXPECT_GT(Count(want, kYellow), 100);
  EXPECT_LT(Count(want, kYellow), 65 * 17 - 50);
  EXPECT_EQ(MarksOutside(l->BoundsRect()), 0);  // the parent clips what overflows
}

// Each case sets a label up and draws what it should show on a plain picture.
struct PaintCase {
  const char* name;
  TRect bounds;
  const char* caption;
  // Runs before the form is shown, so its settings are already part of the first paint.
  std::function<void(TMultiLabel&, TBackground& back, TBackground& letters)> setUp;
  // Runs after the form was painted and gets the same objects, so it repeats the drawing steps by
  // hand without having to repeat the settings.
  std::function<void(TCanvas&, TMultiLabel&, TBackground& back, TBackground& letters)> expect;
};

// Later steps cover earlier ones, so a wrong order changes pixels and fails the comparison. The
// cases differ in which steps take part and in the rectangle and flags of the caption.
TEST_F(MultiLabelTest, PaintsFillBackgroundCaptionAndFrameInThatOrder) {
  const std::vector<PaintCase> cases = {
      {"opaque with a background: colour, then the background over all of it",
       Bounds(10, 10, 120, 40), "Gradient",
       [](TMultiLabel& l, TBackground& back, TBackground&) { l.SetBackground(&back); },
       [](TCanvas& c, TMultiLabel& l, TBackground& back, TBackground&) {
         FillWith(c, clYellow, 120, 40);
         PaintBackground(back, c.Handle(), 120, 40, true);
         Draw3DText(*l.Font3D(), *l.Font(), c.Handle(), Rect(0, 0, 120, 40), "Gradient",
                    DT_EXPANDTABS);
       }},
      {"transparent: neither colour nor background, the parent shows through",
       Bounds(10, 10, 120, 40), "See through",
       [](TMultiLabel& l, TBackground& back, TBackground&) {
         // The background is linked although it must not appear; the expected steps leave it out
         // and start from the white of the form.
         l.SetBackground(&back);
         l.SetTransparent(true);
       },
       [](TCanvas& c, TMultiLabel& l, TBackground&, TBackground&) {
         Draw3DText(*l.Font3D(), *l.Font(), c.Handle(), Rect(0, 0, 120, 40), "See through",
                    DT_EXPANDTABS);
       }},
      {"a raised frame of width 2: caption inset by 2, frame drawn over it last",
       Bounds(10, 10, 90, 30), "WWWWWWWWWW",
       [](TMultiLabel& l, TBackground& back, TBackground&) {
         l.SetBackground(&back);
         l.Frame()->SetFrameStyle(TFrameStyle::frameRaised);
         l.Frame()->SetFrameWidth(2);
       },
       [](TCanvas& c, TMultiLabel& l, TBackground& back, TBackground&) {
         FillWith(c, clYellow, 90, 30);
         PaintBackground(back, c.Handle(), 90, 30, true);
         // The caption rectangle is the label's 90 x 30 less 2 on each side: 90 - 2 = 88 and 30 -
         // 2 = 28. Fill and background still use the full size, so they lie beneath the frame as
         // well.
         Draw3DText(*l.Font3D(), *l.Font(), c.Handle(), Rect(2, 2, 88, 28), "WWWWWWWWWW",
                    DT_EXPANDTABS);
         TRect r = Rect(0, 0, 90, 30);
         DrawFrame(*l.Frame(), c.Handle(), r);
       }},
      {"centred and word-wrapped: line by line from the top", Bounds(10, 10, 110, 80),
       "one two three four five",
       [](TMultiLabel& l, TBackground&, TBackground&) {
         l.SetAlignment(taCenter);
         l.SetWordWrap(true);
       },
       [](TCanvas& c, TMultiLabel& l, TBackground&, TBackground&) {
         FillWith(c, clYellow, 110, 80);
         // DT_WORDBREAK breaks the lines and DT_CENTER centres them horizontally; no flag asks for
         // vertical centring, so the first line starts at the top of the rectangle.
         Draw3DText(*l.Font3D(), *l.Font(), c.Handle(), Rect(0, 0, 110, 80),
                    "one two three four five", DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER);
       }},
      {"right-aligned, tabs expanded, a line break starts a new line", Bounds(10, 10, 150, 60),
       "a\tb\r\nsecond",
       [](TMultiLabel& l, TBackground&, TBackground&) { l.SetAlignment(taRightJustify); },
       [](TCanvas& c, TMultiLabel& l, TBackground&, TBackground&) {
         FillWith(c, clYellow, 150, 60);
         Draw3DText(*l.Font3D(), *l.Font(), c.Handle(), Rect(0, 0, 150, 60), "a\tb\r\nsecond",
                    DT_EXPANDTABS | DT_RIGHT);
       }},
      {"letters from a font background, inside a frame", Bounds(10, 10, 140, 40), "Letters",
       [](TMultiLabel& l, TBackground& back, TBackground& letters) {
         l.SetBackground(&back);
         l.SetFontBackground(&letters);
         l.Frame()->SetFrameStyle(TFrameStyle::frameLowered);
       },
       [](TCanvas& c, TMultiLabel& l, TBackground& back, TBackground& letters) {
         FillWith(c, clYellow, 140, 40);
         PaintBackground(back, c.Handle(), 140, 40, true);
         c.Brush()->SetStyle(bsClear);
         // The lowered frame keeps the width it has by default, which insets the letters by 1 on
         // each side: 140 - 1 = 139 and 40 - 1 = 39.
         DrawBackgroundText(letters, *l.Font3D(), *l.Font(), c, Rect(1, 1, 139, 39), "Letters",
                            DT_EXPANDTABS);
         TRect r = Rect(0, 0, 140, 40);
         DrawFrame(*l.Frame(), c.Handle(), r);
       }},
  };
  for (const PaintCase& pc : cases) {
    SCOPED_TRACE(pc.name);
    NewForm();
    TMultiLabel* l = NewLabel(pc.bounds, pc.caption);
    // Both backgrounds exist in each case, linked or not, so one that is painted without being
    // linked would show up as a difference.
    TBackground* back = NewBackground(TBStyle::bGradient, clBtnFace);
    back->Gradient()->SetBeginColor(clBlue);
    back->Gradient()->SetEndColor(clLime);
    TBackground* letters = NewBackground(TBStyle::bGradient, clBtnFace);
    // Another direction and other colours than the first background, so mixing up the two roles
    // cannot give the same picture.
    letters->Gradient()->SetFillStyle(TFStyle::Vertical);
    letters->Gradient()->SetBeginColor(clRed);
    letters->Gradient()->SetEndColor(clNavy);
    pc.setUp(*l, *back, *letters);
    ShowAndPump();
    // Drawn after the label has painted, on white because that is the form's colour beneath it.
    const Bitmap want = Drawn(l->Width(), l->Height(), kWhite,
                              [&](TCanvas& c) { pc.expect(c, *l, *back, *letters); });
    EXPECT_TRUE(zun::test::SamePixels(want, Area(l)));
    EXPECT_EQ(MarksOutside(l->BoundsRect()), 0);
  }
}

// Checks colours by counting them on the screen instead of comparing with the drawing entries, so
// an error shared by the label and those entries would still be noticed. The steps build on each
// other with one label.
TEST_F(MultiLabelTest, PaintedPixelsShowTheRulesOfEachCase) {
  // Transparent with a solid red background linked: no red and no label colour anywhere.
  NewForm();
  TMultiLabel* l = NewLabel(Bounds(10, 10, 120, 30), "Clear");
  l->SetBackground(NewBackground(TBStyle::bSolidcolor, clRed));
  l->SetTransparent(true);
  ShowAndPump();
  EXPECT_EQ(Count(Area(l), kRed), 0);
  EXPECT_EQ(Count(Area(l), kYellow), 0);
  // At least half of the 3600 pixels must be the form's white, which rules out a fill in some
  // colour other than the two counted above.
  EXPECT_GT(Count(Area(l), kWhite), 120 * 30 / 2);
  // A new caption on a transparent label: the parent repaints beneath it, the old one is gone.
  l->SetCaption("");
  Pump();
  EXPECT_EQ(Count(Area(l), kWhite), 120 * 30);
  l->SetCaption("Clear");
  Pump();
  // Opaque again: the red background covers the whole label, caption on top.
  l->SetTransparent(false);
  Pump();
  // The label is opaque and does fill with yellow, but the background is painted over the whole of
  // it, so none of that yellow may remain.
  EXPECT_EQ(Count(Area(l), kYellow), 0);
  EXPECT_GT(Count(Area(l), kRed), 120 * 30 / 2);

  // Flat letters filled from a solid red font background: the black font colour is unused.
  l->SetBackground(nullptr);
  l->Font()->SetColor(clBlack);
  // Without the 3D effect no highlight or shadow colours are mixed in, which is what allows the
  // two-colour sum below.
  l->Font3D()->SetThreeDimensional(false);
  l->SetFontBackground(NewBackground(TBStyle::bSolidcolor, clRed));
  Pump();
  EXPECT_GT(Count(Area(l), kRed), 30);
  EXPECT_EQ(Count(Area(l), kBlack), 0);
  // Red and yellow together make up all 120 * 30 = 3600 pixels, so there is no third colour, not
  // even a blend at the edges of the letters.
  EXPECT_EQ(Count(Area(l), kRed) + Count(Area(l), kYellow), 120 * 30);

  // A raised frame of width 2 over a caption that runs past the right edge: the outer two rings
  // are the frame's alone.
  l->SetFontBackground(nullptr);
  // The letters are black again now that the font background is gone, so any that reached the
  // frame's rings could be told from the frame.
  l->SetCaption("WWWWWWWWWWWWWWWWWWWW");
  l->Frame()->SetFrameStyle(TFrameStyle::frameRaised);
  l->Frame()->SetFrameWidth(2);
  Pump();
  const Bitmap shown = Area(l);
  // The frame alone on the label's colour. Where the caption leaked into the rings or was drawn
  // over the frame, the screen would differ from this.
  const Bitmap frameOnly = Drawn(120, 30, kYellow, [&](TCanvas& c) {
    TRect r = Rect(0, 0, 120, 30);
    DrawFrame(*l->Frame(), c.Handle(), r);
  });
  int ring = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x)
      if (x < 2 || y < 2 || x >= 118 || y >= 28) {
        ++ring;
        ASSERT_EQ(shown.Pixel(x, y), frameOnly.Pixel(x, y)) << x << "," << y;
      }
  // Guards the loop's own condition. The four sides give 2 * (120 + 30) * 2 = 600 pixels, but each
  // 2 x 2 corner is counted twice, so 16 come off and 584 remain, the same as 120 * 30 - 116 * 26.
  EXPECT_EQ(ring, 2 * (120 + 30) * 2 - 16);
  // and the caption reaches the ring's inner edge but not the ring.
  int inkAtEdge = 0;
  // Column 117 is the last one inside the frame. Ink there shows that the caption really runs up
  // to the frame, without which the ring check would prove little.
  for (int y = 2; y < 28; ++y) inkAtEdge += shown.Pixel(117, y) != kYellow;
  EXPECT_GT(inkAtEdge, 0);
}

// A width of 10 on each side leaves 17 - 2 * 10 = -3 rows for the caption. Filled letters are the
// demanding case because they are drawn from a background into that rectangle.
TEST_F(MultiLabelTest, AFrameWiderThanHalfTheLabelLeavesNoRoomForFilledLettersAndNoError) {
  NewForm();
  TMultiLabel* l = NewLabel(Bounds(10, 10, 65, 17), "Tight");
  l->Frame()->SetFrameStyle(TFrameStyle::frameSolid);
  l->Frame()->SetFrameWidth(10);
  l->SetFontBackground(NewBackground(TBStyle::bSolidcolor, clRed));
  form_->Show();
  Bitmap surface(65, 17);
  DeviceContext dc(&surface);
  // Painted directly on a bitmap of its own, so an exception would come out of this call and not
  // somewhere within message processing.
  EXPECT_NO_THROW(l->PaintOn(dc));
  Pump();
  // The solid frame covers all of it; nothing red, nothing of the label's colour.
  EXPECT_EQ(Count(Area(l), kBlack), 65 * 17);
}

TEST_F(MultiLabelTest, CentredWrappedLinesStartAtTheTopAndAreCentredOneByOne) {
  NewForm();
  TMultiLabel* l = NewLabel(Bounds(10, 10, 120, 100), "a longer caption than fits");
  // Flat black letters let the scan below recognise ink by comparing with a single colour;
  // highlights and shadows would widen the measured lines.
  l->Font3D()->SetThreeDimensional(false);
  l->Font()->SetColor(clBlack);
  l->SetAlignment(taCenter);
  l->SetWordWrap(true);
  ShowAndPump();
  const Bitmap shown = Area(l);
  // Bands of rows with ink are lines; each line's ink is as far from the left as from the right.
  struct Band {
    int top, bottom, left, right;
  };
  std::vector<Band> bands;
  bool inBand = false;
  // Walks the rows from top to bottom. A row with ink extends the current band or opens one, and a
  // row without ink closes it, so each band collects the outermost ink columns of one line.
  for (int y = 0; y < shown.Height(); ++y) {
    int left = -1, right = -1;
    for (int x = 0; x < shown.Width(); ++x)
      if (shown.Pixel(x, y) == kBlack) {
        if (left < 0) left = x;
        right = x;
      }
    // left is still -1 when the row had no black pixel.
    if (left < 0) {
      inBand = false;
      continue;
    }
    if (!inBand) bands.push_back({y, y, left, right});
    // Taken after the push, since growing the vector may move its elements and leave an older
    // reference invalid.
    Band& b = bands.back();
    b.bottom = y, b.left = std::min(b.left, left), b.right = std::max(b.right, right);
    inBand = true;
  }
  // Asserted and not just expected, because the lines below index the first two bands.
  ASSERT_GE(bands.size(), 2u);
  EXPECT_LT(bands.front().top, 6);  // no vertical centring
  // The first two lines have to differ in width; with equal widths a block aligned as a whole
  // would pass the centring check too.
  EXPECT_NE(bands[0].right - bands[0].left, bands[1].right - bands[1].left);
  // Centred by its measured width; its hinted glyphs may end a few pixels short of that, but a
  // block of lines aligned as one would be off by far more.
  for (const Band& b : bands) EXPECT_NEAR(b.left, 120 - 1 - b.right, 4) << b.top;
}

TEST_F(MultiLabelTest, AmpersandsUnderlineWhateverShowAccelCharSaysAndDisabledPaintsTheSame) {
  NewForm();
  TMultiLabel* l = NewLabel(Bounds(10, 10, 120, 30), "&Save && go");
  ShowAndPump();
  const Bitmap withPrefix = Area(l);
  // The setting governs whether the accelerator works, not how the caption is painted, so the
  // picture has to stay the same.
  l->SetShowAccelChar(false);
  Pump();
  EXPECT_TRUE(zun::test::SamePixels(withPrefix, Area(l)));
  l->SetEnabled(false);
  Pump();
  EXPECT_TRUE(zun::test::SamePixels(withPrefix, Area(l)));

  // The same text without prefixes processed differs only by the underline and the ampersands.
  const Bitmap prefixed = Drawn(120, 30, kYellow, [&](TCanvas& c) {
    Draw3DText(*l->Font3D(), *l->Font(), c.Handle(), Rect(0, 0, 120, 30), "&Save && go",
               DT_EXPANDTABS);
  });
  const Bitmap plain = Drawn(120, 30, kYellow, [&](TCanvas& c) {
    Draw3DText(*l->Font3D(), *l->Font(), c.Handle(), Rect(0, 0, 120, 30), "&Save && go",
               DT_EXPANDTABS | DT_NOPREFIX);
  });
  EXPECT_TRUE(zun::test::SamePixels(prefixed, withPrefix));
  // Shows that prefix processing does change this caption's pixels, so the equalities above are
  // not true by accident.
  EXPECT_FALSE(prefixed == plain);
}

// A repaint is read from the present count, because several of the settings below may leave the
// pixels as they were.
TEST_F(MultiLabelTest, RepaintsOnSettingsButNotForTheSettingsObjectItHolds) {
  NewForm();
  TMultiLabel* l = NewLabel(Bounds(10, 10, 100, 30), "Repaint");
  ShowAndPump();
  const Bitmap before = Area(l);
  int presents = Presents();

  // The objects already held: nothing to paint.
  l->SetFont3D(l->Font3D());
  l->SetFrame(l->Frame());
  Pump();
  EXPECT_EQ(Presents(), presents);

  // Another object: its settings are copied into the label's own, which then repaints.
  TFont3D* own3D = l->Font3D();
  // Lives on the stack without an owner. That works because the label copies its settings and
  // keeps its own object, as the pointer and owner checks below confirm.
  TFont3D other(nullptr);
  other.SetStyle3D(TStyle3D::fontInset);
  other.SetRepetition(TRepeat::repeatNone);
  l->SetFont3D(&other);
  EXPECT_EQ(l->Font3D(), own3D);
  EXPECT_EQ(own3D->Style3D(), TStyle3D::fontInset);
  EXPECT_EQ(own3D->Owner(), l);
  Pump();
  EXPECT_GT(Presents(), presents);
  // The copied settings also have to reach the picture, not just the object.
  EXPECT_FALSE(before == Area(l));

  TFrame* ownFrame = l->Frame();
  TFrame otherFrame(nullptr);
  otherFrame.SetFrameStyle(TFrameStyle::frameSolid);
  presents = Presents();
  l->SetFrame(&otherFrame);
  Pump();
  EXPECT_EQ(l->Frame(), ownFrame);
  EXPECT_EQ(ownFrame->FrameStyle(), TFrameStyle::frameSolid);
  EXPECT_GT(Presents(), presents);
  EXPECT_EQ(Area(l).Pixel(0, 0), kBlack);  // the solid frame's colour

  // Nothing or a settings object of another kind is refused and changes nothing.
  try {
    l->SetFont3D(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    // The exact text matters here: it names the class that refused the assignment.
    EXPECT_STREQ(e.what(), "Cannot assign a nil to a TFont3D");
  }
  // The cast gets a font settings object past the compiler, so the refusal has to come at run
  // time, from what the object really is.
  EXPECT_THROW(l->SetFrame(reinterpret_cast<TFrame*>(&other)), EConvertError);
  EXPECT_EQ(ownFrame->FrameStyle(), TFrameStyle::frameSolid);

  // Settings of the owned objects, and the base's own setters, repaint.
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"Font3D.Offset", [&] { l->Font3D()->SetOffset(2); }},
      {"Frame.FrameWidth", [&] { l->Frame()->SetFrameWidth(3); }},
      {"Alignment", [&] { l->SetAlignment(taCenter); }},
      {"WordWrap", [&] { l->SetWordWrap(true); }},
      {"Caption", [&] { l->SetCaption("Other"); }},
      {"Transparent", [&] { l->SetTransparent(true); }},
      {"ShowAccelChar", [&] { l->SetShowAccelChar(false); }},
      {"Font.Color", [&] { l->Font()->SetColor(clRed); }},
  };
  for (const auto& [what, write] : writes) {
    // Read anew for each entry, so that a repaint caused by an earlier write is not credited to
    // this one.
    presents = Presents();
    write();
    Pump();
    EXPECT_GT(Presents(), presents) << what;
  }
}

// The list of clients is how a background finds the controls to repaint, so it has to match the
// label's links after each change. One entry too few loses a repaint; one too many leaves a
// pointer to a freed label.
TEST_F(MultiLabelTest, BackgroundLinksKeepClientsInStepAndRepaintOnChange) {
  NewForm();
  TMultiLabel* l = NewLabel(Bounds(10, 10, 100, 30), "");
  TBackground* a = NewBackground(TBStyle::bSolidcolor, clRed);
  TBackground* b = NewBackground(TBStyle::bSolidcolor, clBlue);
  ShowAndPump();

  l->SetBackground(a);
  EXPECT_EQ(a->Clients(), std::vector<TControl*>{l});
  Pump();
  EXPECT_EQ(Area(l).Pixel(50, 15), kRed);
  // The background's own change repaints the label at the next paint.
  a->SetSolidColor(clLime);
  // Still the old colour: the change only marks the label for painting, and the picture follows
  // when messages are processed.
  EXPECT_EQ(Area(l).Pixel(50, 15), kRed);
  Pump();
  EXPECT_EQ(Area(l).Pixel(50, 15), 0x00FF00u);

  // Moving to another background leaves the first.
  l->SetBackground(b);
  EXPECT_TRUE(a->Clients().empty());
  EXPECT_EQ(b->Clients(), std::vector<TControl*>{l});
  // The same background in both roles is listed twice; each unlink takes one entry.
  l->SetFontBackground(b);
  // One entry for each role. If the label were listed once, dropping the font background would
  // also cut the link that the other role still needs.
  EXPECT_EQ(b->Clients(), (std::vector<TControl*>{l, l}));
  l->SetFontBackground(nullptr);
  EXPECT_EQ(b->Clients(), std::vector<TControl*>{l});
  l->SetFontBackground(a);
  EXPECT_EQ(a->Clients(), std::vector<TControl*>{l});

  // A change of a font background repaints too.
  Pump();
  int presents = Presents();
  a->Gradient()->SetBeginColor(clBlack);  // not the style shown, still a change
  Pump();
  EXPECT_GT(Presents(), presents);

  // Freeing the label takes it out of both backgrounds; their changes then reach nobody.
  TComponent::Free(l);
  EXPECT_TRUE(a->Clients().empty());
  EXPECT_TRUE(b->Clients().empty());
  // Both backgrounds notify their clients of a change, so an entry left for the freed label would
  // be used here.
  a->SetSolidColor(clRed);
  b->SetSolidColor(clRed);
  Pump();
}

// Runs each of the three ends with one and with two links to the same background, six combinations
// in all. In each the label must drop its pointers by itself, as no setter is called on it.
TEST_F(MultiLabelTest, ABackgroundThatGoesOnItsOwnIsLetGoAndTheLabelRepaints) {
  enum class End { Free, Delete, RemovedFromOwner };
  for (End end : {End::Free, End::Delete, End::RemovedFromOwner}) {
    for (bool bothRoles : {false, true}) {
      SCOPED_TRACE(testing::Message() << "end " << int(end) << " both " << bothRoles);
      NewForm();
      TMultiLabel* l = NewLabel(Bounds(10, 10, 100, 30), "");
      TBackground* back = NewBackground(TBStyle::bSolidcolor, clRed);
      l->SetBackground(back);
      // The background is now listed twice for the same label, and its end has to clear both
      // pointers, not just the first one found.
      if (bothRoles) l->SetFontBackground(back);
      ShowAndPump();
      EXPECT_EQ(Area(l).Pixel(50, 15), kRed);
      const int presents = Presents();
      switch (end) {
        case End::Free:
          TComponent::Free(back);
          break;
        case End::Delete:
          delete back;
          break;
        case End::RemovedFromOwner:
          // Removal ends the ownership but not the object, so this is the one case in which back
          // may still be used afterwards and the test has to free it itself.
          form_->RemoveComponent(back);
          break;
      }
      EXPECT_EQ(l->Background(), nullptr);
      EXPECT_EQ(l->FontBackground(), nullptr);
      Pump();
      EXPECT_GT(Presents(), presents);
      // With the link gone the label falls back to its own colour.
      EXPECT_EQ(Area(l).Pixel(50, 15), kYellow);
      if (end == End::RemovedFromOwner) {
        EXPECT_TRUE(back->Clients().empty());
        back->SetSolidColor(clBlue);  // reaches nobody
        TComponent::Free(back);
      }
    }
  }
}

// The label and its background no longer share an owner after the move, so word of the
// background's end cannot depend on the form telling its own components.
TEST_F(MultiLabelTest, ALabelMovedToAnotherOwnerStillRepaintsWhenItsBackgroundGoes) {
  NewForm();
  TMultiLabel* l = NewLabel(Bounds(10, 10, 100, 30), "");
  TBackground* back = NewBackground(TBStyle::bSolidcolor, clRed);
  l->SetBackground(back);
  l->SetFontBackground(back);
  ShowAndPump();
  // A local of the test, so it frees the label it has taken over before TearDown frees the form.
  TComponentPtr<TComponent> keeper(new TComponent(nullptr));
  // Changes the owner alone. The form is still the label's parent, so the label keeps being
  // painted there and the link entries stay, as the next line checks.
  keeper->InsertComponent(l);
  EXPECT_EQ(back->Clients(), (std::vector<TControl*>{l, l}));
  const int presents = Presents();
  TComponent::Free(back);
  EXPECT_EQ(l->Background(), nullptr);
  EXPECT_EQ(l->FontBackground(), nullptr);
  Pump();
  EXPECT_GT(Presents(), presents);
  EXPECT_EQ(Area(l).Pixel(50, 15), kYellow);
}

TEST_F(MultiLabelTest, FormTeardownInEitherCreationOrderLeavesNothingDangling) {
  // The order of creation decides the order in which the form holds its components, so both orders
  // together cover a background that exists before its label and one that comes after it.
  for (bool backgroundFirst : {true, false}) {
    SCOPED_TRACE(backgroundFirst);
    NewForm();
    TBackground* early = backgroundFirst ? NewBackground(TBStyle::bSolidcolor, clRed) : nullptr;
    TMultiLabel* l = NewLabel(Bounds(10, 10, 100, 30), "Bye");
    TBackground* back = early ? early : NewBackground(TBStyle::bSolidcolor, clRed);
    l->SetBackground(back);
    l->SetFontBackground(back);
    // A label without a parent is torn down by its owner alone.
    auto* loose = new TMultiLabel(form_.get());
    loose->SetBackground(back);
    ShowAndPump();
    // Frees the labels and the background together while they are linked. Whichever goes first has
    // to take itself out of the other, or the later destructor works with a freed object.
    form_.reset();
    Pump();
  }
  // And a label whose backgrounds live on another owner that goes first.
  NewForm();
  TMultiLabel* l = NewLabel(Bounds(10, 10, 100, 30), "Other owner");
  {
    // Goes at the end of the block and takes the background with it, while the form and the label
    // live on.
    TComponentPtr<TComponent> module(new TComponent(nullptr));
    auto* back = new TBackground(module.get());
    l->SetBackground(back);
    l->SetFontBackground(back);
    ShowAndPump();
  }
  EXPECT_EQ(l->Background(), nullptr);
  EXPECT_EQ(l->FontBackground(), nullptr);
  Pump();
}

// Alt with the caption's marked letter moves the focus only when the label is enabled and shows
// its accelerator. The three rows are the working combination and one failure for each condition.
TEST_F(MultiLabelTest, TheAcceleratorFocusesFocusControlAndClicksReachOnClick) {
  struct Case {
    bool enabled, showAccel;
    bool focused;
  };
  for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.enabled << c.showAccel);
    NewForm();
    auto* first = new TLabelFocusBox(form_.get());
    first->SetBounds(10, 60, 40, 20);
    first->SetParent(form_.get());
    auto* target = new TLabelFocusBox(form_.get());
    target->SetBounds(60, 60, 40, 20);
    target->SetParent(form_.get());
    TMultiLabel* l = NewLabel(Bounds(10, 10, 100, 30), "&Name");
    l->SetFocusControl(target);
    l->SetEnabled(c.enabled);
    l->SetShowAccelChar(c.showAccel);
    ShowAndPump();
    // The focus starts on the other box, so both outcomes can be told apart: it either moves to
    // the target or stays here.
    first->SetFocus();
    Pump();
    ASSERT_EQ(form_->ActiveControl(), first);
    display().KeyDown(form_->Handle(), 'N', {ssAlt});
    Pump();
    EXPECT_EQ(form_->ActiveControl(), c.focused ? target : first);
  }

  // The focus control going away clears the reference; a click reaches OnClick.
  NewForm();
  auto* target = new TLabelFocusBox(form_.get());
  target->SetParent(form_.get());
  TMultiLabel* l = NewLabel(Bounds(10, 10, 100, 30), "&Name");
  l->SetFocusControl(target);
  // The label has to drop its reference on its own when the control is freed.
  TComponent::Free(target);
  EXPECT_EQ(l->FocusControl(), nullptr);
  Counter clicks;
  l->SetOnClick(clicks.Event());
  ShowAndPump();
  // The label covers x 10 to 109 and y 10 to 39, so (30, 20) hits it and (150, 100) lands on the
  // form. One call in total shows that the second click did not reach the label.
  display().Click(form_->Handle(), 30, 20);
  display().Click(form_->Handle(), 150, 100);  // the form, not the label
  Pump();
  EXPECT_EQ(clicks.calls, 1);
}

}  // namespace

namespace {

// Writes a form as text, checks the label's part literally, reads the text into a new form and
// writes that again. The literal text fixes names, order and omitted defaults; the second writing
// shows that nothing is lost on the way.
TEST_F(MultiLabelTest, StreamsItsPropertiesInOrderAndReadsThemBack) {
  NewForm();
  auto* box = new TLabelFocusBox(form_.get());
  // References are written as component names, such as FocusControl = Box, so whatever the label
  // refers to needs a name.
  box->SetName("Box");
  box->SetParent(form_.get());
  auto* menu = new TPopupMenu(form_.get());
  menu->SetName("Menu");
  TMultiLabel* l = NewLabel(Bounds(8, 6, 120, 40), "&Zun");
  l->SetName("Title");
  // Set again after the name, because naming a label can change its caption: the plain label below
  // gets the caption 'Plain' from its name alone.
  l->SetCaption("&Zun");
  auto* back = new TBackground(form_.get());
  back->SetName("Back");
  auto* letters = new TBackground(form_.get());
  letters->SetName("Letters");
  l->SetHint("Tip");
  l->SetAlignment(taCenter);
  l->SetFocusControl(box);
  l->SetFontBackground(letters);
  l->Font3D()->SetStyle3D(TStyle3D::fontInset);
  l->Frame()->SetFrameStyle(TFrameStyle::frameRaised);
  l->Frame()->SetFrameWidth(2);
  l->SetBackground(back);
  l->SetTransparent(true);
  l->SetShowHint(true);
  l->SetWordWrap(true);
  l->SetDragCursor(crHelp);
  l->SetPopupMenu(menu);
  l->SetShowAccelChar(false);
  // A label that keeps the defaults, with its own colour at the streamed default clWindow.
  auto* plain = new TMultiLabel(form_.get());
  plain->SetName("Plain");
  plain->SetParent(form_.get());
  plain->SetColor(clWindow);

  // The order in the text is that of the published properties and not that of the setter calls
  // above. Properties at their declared default, such as Enabled and Visible, are left out, while
  // nested settings such as Frame.Offset = 0 appear although nothing here set them.
  const std::string text = WriteComponentLayoutText(form_.get());
  const std::string title =
      "  object Title: TMultiLabel\r\n"
      "    Left = 8\r\n"
      "    Top = 6\r\n"
      "    Width = 120\r\n"
      "    Height = 40\r\n"
      "    Hint = 'Tip'\r\n"
      "    Alignment = taCenter\r\n"
      "    Caption = '&Zun'\r\n"
      "    Color = clYellow\r\n"
      "    FocusControl = Box\r\n"
      "    FontBackground = Letters\r\n"
      "    Font.Charset = DEFAULT_CHARSET\r\n"
      "    Font.Color = clWindowText\r\n"
      "    Font.Height = -16\r\n"
      "    Font.Name = 'MS Sans Serif'\r\n"
      "    Font.Style = [fsBold]\r\n"
      "    Font3D.ThreeDimensional = True\r\n"
      "    Font3D.Highlight = clBtnHighlight\r\n"
      "    Font3D.Shadow = clBtnShadow\r\n"
      "    Font3D.RepetitionColor = clBlack\r\n"
      "    Font3D.Repetition = repeatOnShadow\r\n"
      "    Font3D.Repetitionwidth = 1\r\n"
      "    Font3D.Offset = 1\r\n"
      "    Font3D.Style3D = fontInset\r\n"
      "    Frame.FrameStyle = frameRaised\r\n"
      "    Frame.Highlight = clBtnHighlight\r\n"
      "    Frame.Shadow = clBtnShadow\r\n"
      "    Frame.Offset = 0\r\n"
      "    Frame.Solid = clBlack\r\n"
      "    Frame.FrameWidth = 2\r\n"
      "    Background = Back\r\n"
      "    Transparent = True\r\n"
      "    ShowHint = True\r\n"
      "    WordWrap = True\r\n"
      "    DragCursor = crHelp\r\n"
      "    ParentColor = False\r\n"
      "    ParentFont = False\r\n"
      "    ParentShowhint = False\r\n"
      "    Popupmenu = Menu\r\n"
      "    ShowAccelChar = False\r\n"
      "  end\r\n";
  EXPECT_NE(text.find(title), std::string::npos) << text;
  const size_t at = text.find("  object Plain: TMultiLabel\r\n");
  ASSERT_NE(at, std::string::npos) << text;
  // Cuts out the plain label's part up to its own end line, so the searches below cannot match
  // text of another component.
  const std::string plainText = text.substr(at, text.find("  end\r\n", at) - at);
  // The line break and the four spaces tie the match to the label's own Color; Font.Color is a
  // different line and is expected to be there.
  EXPECT_EQ(plainText.find("\n    Color ="), std::string::npos) << plainText;
  // The two lines are searched as one string, so nothing may stand between them: neither Color nor
  // the unset FocusControl and FontBackground is written.
  EXPECT_NE(plainText.find("    Caption = 'Plain'\r\n    Font.Charset"), std::string::npos);
  EXPECT_NE(plainText.find("    Font3D.Style3D = fontRaised\r\n    Frame.FrameStyle = frameNone"),
            std::string::npos);
  EXPECT_NE(plainText.find("    ParentColor = False\r\n    ParentFont = False\r\n"),
            std::string::npos);

  // Read back: the nested settings go into the objects the constructor made, the references
  // are resolved once the whole layout is read (the backgrounds come after the label) and link
  // the label into their clients.
  form_.reset();
  // The first form is gone by now, so the components found below can only come from the text.
  TComponentPtr<TComponent> root(CreateFromLayout(text));
  auto* read = dynamic_cast<TMultiLabel*>(root->FindComponent("Title"));
  ASSERT_NE(read, nullptr);
  auto* readBack = static_cast<TBackground*>(root->FindComponent("Back"));
  auto* readLetters = static_cast<TBackground*>(root->FindComponent("Letters"));
  EXPECT_EQ(read->Background(), readBack);
  EXPECT_EQ(read->FontBackground(), readLetters);
  // Assigning the property is not enough: the background must list the label as well, or its later
  // changes would not repaint it.
  EXPECT_EQ(readBack->Clients(), std::vector<TControl*>{read});
  EXPECT_EQ(readLetters->Clients(), std::vector<TControl*>{read});
  EXPECT_EQ(read->FocusControl(), root->FindComponent("Box"));
  EXPECT_EQ(read->PopupMenu(), root->FindComponent("Menu"));
  EXPECT_EQ(read->Font3D()->Owner(), read);
  EXPECT_EQ(read->Font3D()->Style3D(), TStyle3D::fontInset);
  EXPECT_EQ(read->Frame()->Owner(), read);
  EXPECT_EQ(read->Frame()->TotalWidth(), 2);
  EXPECT_EQ(read->Alignment(), taCenter);
  EXPECT_TRUE(read->Transparent());
  EXPECT_TRUE(read->WordWrap());
  EXPECT_FALSE(read->ShowAccelChar());
  EXPECT_FALSE(read->AutoSize());
  EXPECT_EQ(read->BoundsRect(), Bounds(8, 6, 120, 40));
  // The new form has to give the same text, which also covers the properties not checked one by
  // one above.
  EXPECT_EQ(WriteComponentLayoutText(root.get()), text);
}

TEST_F(MultiLabelTest, PublishesItsPropertiesAndEventsInStreamOrderWithTheirSpelling) {
  std::vector<std::string> names;
  for (const TPropInfo* p : TMultiLabel::StaticClassInfo().Properties)
    if (!p->IsDefined) names.push_back(p->Name);
  // The vectors are compared element by element, so order and exact spelling both count, including
  // ParentShowhint and Popupmenu. Layout text uses these names in this order, and renaming or
  // moving one would change what is written.
  const std::vector<std::string> want = {
      "Name",           "Tag",          "Left",           "Top",         "Width",
      "Height",         "Cursor",       "Hint",  // inherited
      "AboutComponent", "Align",        "Alignment",      "Caption",     "Color",
      "Enabled",        "FocusControl", "FontBackground", "Font",        "Font3D",
      "Frame",          "Background",   "Transparent",    "ShowHint",    "Visible",
      "WordWrap",       "OnClick",      "OnDblClick",     "OnMouseDown", "OnMouseMove",
      "OnMouseUp",      "OnDragDrop",   "OnEndDrag",      "OnStartDrag", "OnDragOver",
      "DragCursor",     "DragMode",     "ParentColor",    "ParentFont",  "ParentShowhint",
      "Popupmenu",      "ShowAccelChar"};
  EXPECT_EQ(names, want);
  // Streamed defaults of the ordinals that declare one.
  const std::vector<std::pair<const char*, int64_t>> defaults = {
      {"Align", int64_t(alNone)},
      {"Alignment", int64_t(taLeftJustify)},
      {"Color", int64_t(clWindow)},
      {"Enabled", 1},
      {"Transparent", 0},
      {"Visible", 1},
      {"WordWrap", 0},
      {"DragCursor", crDrag},
      {"DragMode", int64_t(dmManual)},
      {"ParentColor", 1},
      {"ParentShowhint", 1},
      {"ShowAccelChar", 1}};
  for (const auto& [name, value] : defaults) {
    const TPropInfo* p = TMultiLabel::StaticClassInfo().FindProperty(name);
    ASSERT_NE(p, nullptr) << name;
    // Compared as an optional, so a property that declares no default fails here and is not taken
    // for one whose default is 0.
    EXPECT_EQ(p->DefaultOrd, std::optional<int64_t>(value)) << name;
  }
}

// A new label has a font of its own, so a label set to follow its parent's font must say so.
TEST_F(MultiLabelTest, ALabelThatFollowsItsParentsFontStillDoesOnceReadBack) {
  auto* l = new TMultiLabel(NewForm());
  l->SetName("L");
  l->SetParent(form_.get());
  // The new label starts with ParentFont false, so this is a change that the layout has to record.
  l->SetParentFont(true);
  const std::string text = WriteComponentLayoutText(form_.get());
  EXPECT_NE(text.find("    ParentFont = True\r\n"), std::string::npos) << text;
  form_.reset();
  TComponentPtr<TComponent> root(CreateFromLayout(text));
  auto* read = static_cast<TMultiLabel*>(root->FindComponent("L"));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->ParentFont());
  EXPECT_EQ(read->Font()->Height(), static_cast<TForm*>(root.get())->Font()->Height());
  // A label made by the constructor alone is bold. A style of 0 shows that reading the layout
  // replaced that font with the parent's.
  EXPECT_EQ(read->Font()->Style(), 0);
}

TEST_F(MultiLabelTest, ALayoutCanNameTheClassAndABadValueNamesTheProperty) {
  // Layouts name classes in text, so the label has to be registered under exactly this name.
  ASSERT_NE(GetClass("TMultiLabel"), nullptr);
  const std::string bad =
      "object Form: TForm\r\n"
      "  object L: TMultiLabel\r\n"
      "    Frame.FrameStyle = frameSideways\r\n"
      "  end\r\n"
      "end\r\n";
  try {
    TComponentPtr<TComponent> root(CreateFromLayout(bad));
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    // The message must carry the full path of the nested property, so a reader can find the bad
    // line in a layout with many objects.
    EXPECT_NE(std::string(e.what()).find("Frame.FrameStyle"), std::string::npos) << e.what();
  }
}

// Describes the same label twice, once as a case line and once through setters on a form, and
// requires identical pixels. A setting added to one side has to be added to the other.
TEST_F(MultiLabelTest, TheDrawingCaseKindPaintsWhatTheFormShows) {
  zun::paint::Case c;
  // Spaces and ampersands in the caption are percent-escaped, so A%20%26framed%20caption becomes
  // "A &framed caption", and the underscore in the font name stands for a space. Colours are
  // written with red first: 000080 is clNavy and 0000FF is clBlue.
  ASSERT_TRUE(zun::paint::ParseCaseLine(
      "name=x kind=label w=150 h=40 bg=FFFFFF font=DejaVu_Sans height=-18 style=b color=000080 "
      "lcolor=FFFF00 text=A%20%26framed%20caption align=taCenter wrap=1 fstyle=frameRaised fw=2 "
      "style3d=fontInset back=gradient gstyle=Vertical gbegin=0000FF gend=00FF00 gn=16 "
      "letters=solid lsolid=FF0000",
      1, c));
  const Bitmap painted = zun::paint::RenderCase(c, "");

  NewForm();
  TMultiLabel* l = NewLabel(Bounds(20, 30, 150, 40), "A &framed caption");
  // Starts from the label's own font, so the bold style it has by default is kept and matches
  // style=b in the case line.
  LogFont font = l->Font()->ToLogFont();
  font.Name = "DejaVu Sans";
  font.Height = -18;
  font.Color = clNavy;
  l->Font()->SetLogFont(font);
  l->SetAlignment(taCenter);
  l->SetWordWrap(true);
  l->Frame()->SetFrameStyle(TFrameStyle::frameRaised);
  l->Frame()->SetFrameWidth(2);
  l->Font3D()->SetStyle3D(TStyle3D::fontInset);
  TBackground* back = NewBackground(TBStyle::bGradient, clBtnFace);
  back->Gradient()->SetFillStyle(TFStyle::Vertical);
  back->Gradient()->SetBeginColor(clBlue);
  back->Gradient()->SetEndColor(clLime);
  l->SetBackground(back);
  l->SetFontBackground(NewBackground(TBStyle::bSolidcolor, clRed));
  ShowAndPump();
  EXPECT_TRUE(zun::test::SamePixels(painted, Area(l)));

  // A setting name the label does not know is the case's error, naming the key.
  ASSERT_TRUE(zun::paint::ParseCaseLine(
      "name=y kind=label w=10 h=10 bg=FFFFFF font=_ height=-8 style= color=000000 text=a "
      "align=taMiddle",
      2, c));
  try {
    zun::paint::RenderCase(c, "");
    ADD_FAILURE() << "rendered";
  } catch (const zun::paint::CaseError& e) {
    EXPECT_NE(std::string(e.what()).find("align"), std::string::npos) << e.what();
  }
}

}  // namespace
