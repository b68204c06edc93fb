// The standard controls in a live window, driven with scripted input on the headless display.
#include <algorithm>
#include <string>
#include <vector>

#include "FormsFixture.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

// Names of the senders of the events it is bound to, in order.
struct Recorder {
  std::vector<std::string> log;
  // The cast is unchecked, so a recorder may be bound to events of components and nothing else.
  void Clicked(TObject* sender) { log.push_back(static_cast<TComponent*>(sender)->Name()); }
};

// Makes a control and gives it its name and bounds before it joins its parent. Bounds are relative
// to that parent.
template <class T>
T* Put(TWinControl* parent, const char* name, TRect bounds) {
  // The owner is the parent's owner, or the parent itself when it has none. A radio button put in
  // a panel thus belongs to the form, as the panel does.
  T* c = new T(parent->Owner() ? parent->Owner() : parent);
  c->SetName(name);
  c->SetBounds(bounds.Left, bounds.Top, int32_t(bounds.Width()), int32_t(bounds.Height()));
  c->SetParent(parent);
  return c;
}

class StdControlsLive : public FormsTest {
 protected:
  HWND W() { return form_->Handle(); }
  // A full click at a position in the form's window, handled before it returns, so the caller can
  // check the result at once.
  void Click(int32_t x, int32_t y) {
    display().AdvanceTime(1000);  // never a double click
    display().Click(W(), x, y);
    Pump();
  }
  // The press and the release are both queued before the pump. The key goes to the window, and the
  // focus decides which control gets it.
  void Key(uint16_t key, TShiftState shift = {}) {
    display().KeyDown(W(), key, shift);
    display().KeyUp(W(), key, shift);
    Pump();
  }
  Recorder rec;
};

TEST_F(StdControlsLive, AButtonClicksOnAReleaseOverItAndShowsItselfPressed) {
  TLogForm* form = NewForm();
  form->SetColor(clBtnFace);
  auto* b = Put<TButton>(form, "OK", Bounds(10, 10, 75, 25));
  b->SetCaption("OK");
  b->SetOnClick(TNotifyEvent(&rec, &Recorder::Clicked));
  ShowAndPump();
  // Focused when shown, it has the default frame; inside it, the face.
  EXPECT_EQ(PixelAt(form, 11, 11), 0xFFFFFFu) << "raised: light top-left";
  display().Press(W(), 40, 20);
  Pump();
  EXPECT_EQ(PixelAt(form, 11, 11), 0x808080u) << "pushed: a shadow inside the frame";
  EXPECT_TRUE(b->Focused()) << "a press takes the focus";
  display().Release(W(), 40, 20);
  Pump();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"OK"}));
  // Released away from it: no click, and it is up again.
  display().AdvanceTime(1000);
  display().Press(W(), 40, 20);
  // The button is still held down, so the push button keeps following the mouse although (150,100)
  // is outside its bounds.
  display().MoveTo(W(), 150, 100);
  Pump();
  EXPECT_EQ(PixelAt(form, 11, 11), 0xFFFFFFu) << "up again while the mouse is away";
  display().Release(W(), 150, 100);
  Pump();
  EXPECT_EQ(rec.log.size(), 1u);
  // Disabled, it takes no click.
  b->SetEnabled(false);
  Click(40, 20);
  EXPECT_EQ(rec.log.size(), 1u);
}

TEST_F(StdControlsLive, KeysPressButtonsAltAcceleratorsEnterTheDefaultEscapeTheCancel) {
  TLogForm* form = NewForm();
  auto* ok = Put<TButton>(form, "Ok", Bounds(10, 10, 75, 25));
  ok->SetCaption("&Go");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = Put<TButton>(form, "Cancel", Bounds(100, 10, 75, 25));
  cancel->SetCaption("Cancel");
  cancel->SetCancel(true);
  auto* edit = Put<TEdit>(form, "Edit", Bounds(10, 50, 100, 21));
  for (TButton* b : {ok, cancel}) b->SetOnClick(TNotifyEvent(&rec, &Recorder::Clicked));
  ShowAndPump();
  // With the focus in the edit, Enter and Escape are not a button's own keys and fall to the
  // default and the cancel button.
  edit->SetFocus();
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"Ok", "Cancel"}));
  // Ok was given a modal result and Cancel was not, so the later Escape click leaves mrOk in
  // place.
  EXPECT_EQ(form->ModalResult(), mrOk);
  // The ampersand in "&Go" marks G as the accelerator.
  Key('G', {ssAlt});
  EXPECT_EQ(rec.log.back(), "Ok");
  EXPECT_TRUE(ok->Focused()) << "the accelerator focuses the button it clicks";
  Key('X', {ssAlt});  // nobody's accelerator
  EXPECT_EQ(rec.log.size(), 3u);
  // The space bar clicks the focused button; Enter then goes to the focused one, not the default.
  cancel->SetFocus();
  Key(VK_SPACE);
  Key(VK_RETURN);
  // The last two entries come from Space and Enter on the focused Cancel button; Ok is still the
  // default but gets neither.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"Ok", "Cancel", "Ok", "Cancel", "Cancel"}));
}

TEST_F(StdControlsLive, ACheckBoxTogglesAndARadioButtonSelectsWithinItsParent) {
  TLogForm* form = NewForm();
  auto* check = Put<TCheckBox>(form, "Check", Bounds(0, 0, 97, 17));
  // Adds the grayed state to the cycle: unchecked, checked, grayed, and back to unchecked on the
  // third click.
  check->SetAllowGrayed(true);
  auto* left = Put<TPanel>(form, "Left", Bounds(0, 20, 100, 100));
  auto* right = Put<TPanel>(form, "Right", Bounds(100, 20, 100, 100));
  auto* a = Put<TRadioButton>(left, "A", Bounds(5, 5, 90, 17));
  auto* b = Put<TRadioButton>(left, "B", Bounds(5, 30, 90, 17));
  auto* c = Put<TRadioButton>(right, "C", Bounds(5, 5, 90, 17));
  check->SetOnClick(TNotifyEvent(&rec, &Recorder::Clicked));
  ShowAndPump();
  std::vector<TCheckBoxState> states;
  for (int i = 0; i < 3; ++i) {
    Click(5, 8);
    states.push_back(check->State());
  }
  EXPECT_EQ(states, (std::vector<TCheckBoxState>{cbChecked, cbGrayed, cbUnchecked}));
  EXPECT_EQ(rec.log.size(), 3u);
  // Clicks use form positions: C is at (5,5) in a panel at (100,20), so it covers 105..194 by
  // 25..41.
  Click(110, 33);  // C, in the other panel
  Click(10, 33);   // A
  Click(10, 58);   // B
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(c->Checked()) << "another parent's button stays checked";
  Click(10, 58);  // a checked radio button stays checked
  EXPECT_TRUE(b->Checked());
  // The arrow keys move the check round the parent's buttons, past disabled ones.
  a->SetEnabled(false);
  // The last click left the focus on B, so the arrow keys start from there.
  Key(VK_DOWN);
  EXPECT_TRUE(b->Checked()) << "the only other one is disabled";
  a->SetEnabled(true);
  // B is the last in its panel, so Down goes round to A; Up from A goes round to B again. C, in
  // the other panel, is never touched.
  Key(VK_DOWN);
  EXPECT_TRUE(a->Checked());
  EXPECT_TRUE(a->Focused());
  Key(VK_UP);
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(c->Checked());
}

TEST_F(StdControlsLive, ASpeedButtonWithAGroupIndexStaysDown) {
  TLogForm* form = NewForm();
  form->SetColor(clBtnFace);
  auto* bold = Put<TSpeedButton>(form, "Bold", Bounds(0, 0, 23, 22));
  auto* italic = Put<TSpeedButton>(form, "Italic", Bounds(23, 0, 23, 22));
  auto* plain = Put<TSpeedButton>(form, "Plain", Bounds(60, 0, 23, 22));
  // A shared index other than zero makes the two exclude each other. Plain gets none and so
  // springs back after a click.
  for (TSpeedButton* s : {bold, italic}) s->SetGroupIndex(1);
  plain->SetOnClick(TNotifyEvent(&rec, &Recorder::Clicked));
  ShowAndPump();
  Click(10, 10);
  EXPECT_TRUE(bold->Down());
  EXPECT_EQ(PixelAt(form, 0, 0), 0x808080u) << "down: sunken";
  Click(10, 10);
  EXPECT_TRUE(bold->Down()) << "the group's last one down stays down";
  Click(30, 10);
  EXPECT_FALSE(bold->Down());
  EXPECT_TRUE(italic->Down());
  bold->SetAllowAllUp(true);  // for the whole group
  // AllowAllUp was set on Bold, yet it is Italic that can now be released, so the setting has
  // spread through the group.
  Click(30, 10);
  EXPECT_FALSE(italic->Down());
  Click(70, 10);
  EXPECT_FALSE(plain->Down()) << "without a group it only clicks";
  EXPECT_EQ(rec.log, (std::vector<std::string>{"Plain"}));
}

TEST_F(StdControlsLive, ScrollAndTrackBarThumbsCanBeDragged) {
  TLogForm* form = NewForm();
  // 132 less the two 16-pixel arrows leaves 100.
  auto* bar = Put<TScrollBar>(form, "Bar", Bounds(0, 0, 132, 16));  // a 100-pixel track
  auto* track = Put<TTrackBar>(form, "Track", Bounds(0, 40, 150, 45));
  track->SetMax(100);
  ShowAndPump();
  // The thumb (16 long) starts at the track's start; 84 pixels of travel for 0..100.
  const classic::TScrollParts p = bar->Parts();
  EXPECT_EQ(p.thumbPos, 16);
  // 20 falls within the thumb, which covers 16..31. Moving by 42 is half of the 84 pixels of
  // travel, which gives position 50.
  display().Press(W(), 20, 8);
  display().MoveTo(W(), 20 + 42, 8);
  Pump();
  EXPECT_EQ(bar->Position(), 50);
  display().MoveTo(W(), 200, 8);  // past the end
  display().Release(W(), 200, 8);
  Pump();
  // The drag went far beyond the track and is held at the maximum.
  EXPECT_EQ(bar->Position(), 100);
  display().AdvanceTime(1000);
  Click(5, 8);  // the left arrow
  // An arrow steps by 1, from 100 to 99.
  EXPECT_EQ(bar->Position(), 99);

  const TRect thumb = track->ThumbRect();
  // ThumbRect is in the track bar's own coordinates, so its top of 40 is added; its left is 0 and
  // x needs nothing.
  const int32_t y = 40 + thumb.Top + 5;
  display().Press(W(), thumb.Left + 5, y);
  display().MoveTo(W(), thumb.Left + 5 + 62, y);  // half of the thumb's travel of 123
  display().Release(W(), thumb.Left + 5 + 62, y);
  Pump();
  // 62 of 123 pixels is 50.4 of 100, which ends as 50.
  EXPECT_EQ(track->Position(), 50);
  // The track bar took the focus when its thumb was pressed, so the key reaches it.
  Key(VK_RIGHT);
  EXPECT_EQ(track->Position(), 51);
}

TEST_F(StdControlsLive, TabMovesTheFocusAndTheFocusedButtonShowsItsFocusRectangle) {
  TLogForm* form = NewForm();
  form->SetColor(clBtnFace);
  auto* first = Put<TButton>(form, "First", Bounds(10, 10, 75, 25));
  // Stands between two tab stops so that Tab has something to skip.
  auto* label = Put<TStaticText>(form, "Label", Bounds(10, 40, 60, 17));  // no tab stop
  auto* second = Put<TCheckBox>(form, "Second", Bounds(10, 60, 97, 17));
  second->SetCaption("Second");
  auto* third = Put<TEdit>(form, "Third", Bounds(10, 80, 100, 21));
  (void)label;
  ShowAndPump();
  first->SetFocus();
  Pump();
  // The dotted frame four pixels in: every other pixel inverted from the face colour.
  EXPECT_EQ(PixelAt(form, 14, 14), 0x3F3F3Fu);
  EXPECT_EQ(PixelAt(form, 15, 14), 0xC0C0C0u);
  Key(VK_TAB);
  EXPECT_TRUE(second->Focused());
  EXPECT_EQ(PixelAt(form, 14, 14), 0xC0C0C0u) << "the old focus rectangle is gone";
  Key(VK_TAB);
  EXPECT_TRUE(third->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(first->Focused()) << "round to the first";
  Key(VK_TAB, {ssShift});
  EXPECT_TRUE(third->Focused());
}

}  // namespace

namespace {

// The controls the class library draws itself, from the classic look's parts.
class LibraryDrawn : public FormsTest {};

TEST_F(LibraryDrawn, ABitBtnShowsItsGlyphBesideItsCaptionWithoutTheKeyColour) {
  TLogForm* form = NewForm();
  form->SetColor(clBtnFace);
  auto* b = Put<TBitBtn>(form, "Go", Bounds(10, 10, 75, 25));
  b->SetCaption("Go");
  TBitmap glyph(6, 4);  // a red block on the key colour (the bottom-left pixel's, olive)
  // Four rows with columns 1 to 4 in red make the 16 red pixels counted below; columns 0 and 5
  // hold the key colour.
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) glyph.ScanLine(y)[x] = (x >= 1 && x <= 4) ? 0xFF0000 : 0x808000;
  b->SetGlyph(&glyph);
  ShowAndPump();
  // The two left edges start beyond any x of the scan, so the first pixel found replaces them.
  int red = 0, olive = 0, redLeft = 1000, textLeft = 1000;
  for (int32_t y = 10; y < 35; ++y)
    for (int32_t x = 10; x < 85; ++x) {
      const uint32_t p = PixelAt(form, x, y);
      red += p == 0xFF0000u;
      olive += p == 0x808000u;
      if (p == 0xFF0000u) redLeft = std::min(redLeft, x);
      // Black counts as caption only well inside the button, so that dark pixels of its edge are
      // not taken for text.
      if (p == 0x000000u && y > 14 && y < 30 && x > 14 && x < 80) textLeft = std::min(textLeft, x);
    }
  EXPECT_EQ(red, 16);
  EXPECT_EQ(olive, 0) << "the key colour is left out";
  EXPECT_LT(redLeft, textLeft) << "the glyph stands left of the caption";
  // Disabled: no colour of its own, the dark pixels embossed.
  b->SetEnabled(false);
  Pump();
  red = 0;
  for (int32_t y = 10; y < 35; ++y)
    for (int32_t x = 10; x < 85; ++x) red += PixelAt(form, x, y) == 0xFF0000u;
  EXPECT_EQ(red, 0);
}

TEST_F(LibraryDrawn, AGroupBoxRunsItsEtchedFrameThroughItsCaptionLine) {
  TLogForm* form = NewForm();
  form->SetColor(clBtnFace);
  auto* g = Put<TGroupBox>(form, "Group", Bounds(10, 10, 120, 60));
  g->SetCaption("Options");
  ShowAndPump();
  // The etched frame: shadow then highlight, its top in the caption line's middle (13 / 2 - 1).
  EXPECT_EQ(PixelAt(form, 10, 15), 0x808080u);
  EXPECT_EQ(PixelAt(form, 11, 16), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(form, 120, 15), 0x808080u) << "right of the caption";
  EXPECT_EQ(PixelAt(form, 20, 15), 0xC0C0C0u) << "the caption's gap in the line";
  EXPECT_EQ(PixelAt(form, 129, 69), 0xFFFFFFu) << "bottom-right: highlight outside";
  // Children go below the caption, inside the frame.
  TRect r = g->ClientRect();
  // Shrinks the rectangle in place, from 120 x 60: two pixels for the frame at the left, right and
  // bottom, and 15 at the top for the caption line and frame.
  g->AdjustClientRect(r);
  EXPECT_EQ(r, Rect(2, 15, 118, 58));
}

TEST_F(LibraryDrawn, AFlatSpeedButtonShowsAFrameOnlyUnderThePointer) {
  TLogForm* form = NewForm();
  form->SetColor(clBtnFace);
  auto* s = Put<TSpeedButton>(form, "Flat", Bounds(10, 10, 23, 22));
  s->SetFlat(true);
  ShowAndPump();
  EXPECT_EQ(PixelAt(form, 10, 10), 0xC0C0C0u);
  display().MoveTo(form_->Handle(), 20, 20);
  Pump();
  EXPECT_EQ(PixelAt(form, 10, 10), 0xFFFFFFu) << "hot: a thin raised frame";
  // (32,31) is the last pixel of a 23 x 22 button placed at (10,10), where a raised frame has its
  // shadow.
  EXPECT_EQ(PixelAt(form, 32, 31), 0x808080u);
  display().MoveTo(form_->Handle(), 150, 100);
  Pump();
  EXPECT_EQ(PixelAt(form, 10, 10), 0xC0C0C0u);
}

TEST_F(LibraryDrawn, ARadioGroupArrangesItsButtonsInColumns) {
  TLogForm* form = NewForm();
  auto* g = Put<TRadioGroup>(form, "Group", Bounds(0, 0, 190, 80));
  for (const char* item : {"a", "b", "c", "d", "e"}) g->Items()->Add(item);
  // Five items in two columns need three rows; the columns fill downwards, so item 3 heads the
  // second one.
  g->SetColumns(2);
  ASSERT_EQ(g->ButtonCount(), 5);
  // Three to a column, each column (190 - 10) / 2 wide, the rows sharing what is below the
  // caption.
  const int32_t line = classic::LineHeight(g->Font()->ToLogFont());
  // Rows take equal whole heights, and half of what the division leaves goes above the first. With
  // a line height of 13, space is 62, h is 20, the remainder 2, and top is 13 + 1 + 1 = 15.
  const int32_t space = 80 - line - 5, h = space / 3, top = line + 1 + (space % 3) / 2;
  EXPECT_EQ(g->Buttons(0)->BoundsRect(), Bounds(8, top, 90, h));
  EXPECT_EQ(g->Buttons(2)->BoundsRect(), Bounds(8, top + 2 * h, 90, h));
  EXPECT_EQ(g->Buttons(3)->BoundsRect(), Bounds(98, top, 90, h));
  // Set before the handler is bound, so the click on b is the one event recorded.
  g->SetItemIndex(3);
  EXPECT_TRUE(g->Buttons(3)->Checked());
  ShowAndPump();
  Recorder rec;
  g->SetOnClick(TNotifyEvent(&rec, &Recorder::Clicked));
  display().Click(form_->Handle(), 12, top + h + h / 2);  // b
  Pump();
  EXPECT_EQ(g->ItemIndex(), 1);
  EXPECT_FALSE(g->Buttons(3)->Checked());
  // The handler sees the group as the sender, not the radio button that was clicked.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"Group"}));
  // Taking an item away takes its button away at once, without a pump.
  g->Items()->Delete(4);
  EXPECT_EQ(g->ButtonCount(), 4);
}

}  // namespace

namespace {

class StdControlsSize : public FormsTest {};

TEST_F(StdControlsSize, ABorderedEditTakesItsFontsHeightAndAMemoKeepsItsOwn) {
  TLogForm* form = NewForm();
  auto* edit = Put<TEdit>(form, "Edit", Bounds(0, 0, 100, 40));
  auto* bare = Put<TEdit>(form, "Bare", Bounds(0, 50, 100, 40));
  bare->SetBorderStyle(TBorderStyle::bsNone);
  bare->SetHeight(40);  // sized to its font while it had a border
  auto* memo = Put<TMemo>(form, "Memo", Bounds(0, 100, 100, 40));
  // The height of the starting font, measured before the fonts change and used below to show that
  // the new one is really taller.
  const int32_t line = classic::LineHeight(edit->Font()->ToLogFont());
  edit->Font()->SetHeight(-16);
  bare->Font()->SetHeight(-16);
  memo->Font()->SetHeight(-16);
  // A bordered edit is its font's line height plus 8. The line is measured again because the font
  // has just changed.
  EXPECT_EQ(edit->Height(), classic::LineHeight(edit->Font()->ToLogFont()) + 8);
  EXPECT_GT(edit->Height(), line + 8);
  EXPECT_EQ(bare->Height(), 40);
  EXPECT_EQ(memo->Height(), 40);
  // With AutoSize off, the height set by hand survives the next font change.
  edit->SetAutoSize(false);
  edit->SetHeight(50);
  edit->Font()->SetHeight(-11);
  EXPECT_EQ(edit->Height(), 50);
}

}  // namespace

namespace {

class UpDownLive : public FormsTest {};

TEST_F(UpDownLive, TheButtonsStepThePositionIntoTheAssociatesText) {
  TLogForm* form = NewForm();
  auto* edit = Put<TEdit>(form, "Count", Bounds(0, 0, 60, 21));
  auto* ud = Put<TUpDown>(form, "Spin", Bounds(60, 0, 16, 24));
  ud->SetMax(2000);
  ud->SetIncrement(500);
  // From here on the edit shows the position, so setting 999 changes its text without a click.
  ud->SetAssociate(edit);
  ud->SetPosition(999);
  EXPECT_EQ(edit->Text(), "999");
  ShowAndPump();
  // The control is 24 high, so y 5 is in the upper button and y 20 in the lower; x 68 is the
  // middle of 60..75. Moving the time on keeps the clicks from pairing up as double clicks.
  auto click = [&](int32_t y) {
    display().AdvanceTime(1000);
    display().Click(form_->Handle(), 68, y);
    Pump();
  };
  click(5);  // the upper button
  // 999 + 500, with the thousands separator that is on by default.
  EXPECT_EQ(edit->Text(), "1,499");
  click(5);
  click(5);
  // The steps go to 1999 and then to 2499, which is cut back to Max.
  EXPECT_EQ(ud->Position(), 2000) << "kept at Max";
  ud->SetWrap(true);
  click(5);
  EXPECT_EQ(ud->Position(), 0) << "round to Min";
  click(20);  // the lower one, wrapping back to Max
  EXPECT_EQ(ud->Position(), 2000);
  ud->SetThousands(false);
  // Changing the separator rewrites the text at once, though the position has not changed.
  EXPECT_EQ(edit->Text(), "2000");
  // Min is lowered first so that the negative position below is within range.
  ud->SetMin(-1500000);
  ud->SetThousands(true);
  ud->SetPosition(-1234567);
  // Groups are counted from the right and the sign is no digit, so no comma follows the minus.
  EXPECT_EQ(edit->Text(), "-1,234,567");
}

}  // namespace
