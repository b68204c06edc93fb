/*
 * Sends mouse and key input to the headless display and checks which control receives it, in what
 * order and in whose coordinates. Input calls only queue events; Pump delivers them, so the log or
 * a counter is checked after it. Input is aimed at the form's window in the form's coordinates,
 * and the forms library finds the control below, the captured one or the focused one. Handlers are
 * small local structs holding a pointer to a test's variable, so they must outlive the pumping.
 */
#include "FormsFixture.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

class InputTest : public FormsTest {
 protected:
  // Needs a live form_, so a test whose handler frees the form has to keep the handle beforehand.
  HWND W() { return form_->Handle(); }
  // Drops each line that contains the word anywhere, so "enter" also removes "Form enter from A".
  // The order of the rest is kept.
  std::vector<std::string> Without(const std::string& word) {
    std::vector<std::string> out;
    for (const auto& s : Log())
      if (s.find(word) == std::string::npos) out.push_back(s);
    return out;
  }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(InputTest, ClickComesBeforeTheReleaseIsDelivered) {
  TLogForm* form = NewForm();
  Make<TProbe>(form, form, "A", Bounds(10, 10, 20, 20), clRed);
  ShowAndPump();
  // A starts at 10,10, so the form's point 15,16 is logged as 5,6.
  display().Click(W(), 15, 16);
  Pump();
  EXPECT_EQ(Without("enter"), (Lines{"A down left 5,6", "A click", "A up left 5,6"}));
}

TEST_F(InputTest, ALeftPressCapturesUntilTheRelease) {
  TLogForm* form = NewForm();
  Make<TProbe>(form, form, "A", Bounds(10, 10, 20, 20), clRed);
  Make<TBox>(form, form, "B", Bounds(100, 10, 20, 20), clBlue);
  ShowAndPump();
  display().Press(W(), 15, 15);
  // The point lies in B, but the left press on A captured the mouse, so A gets the release at 105
  // - 10 = 95 and 15 - 10 = 5.
  display().Release(W(), 105, 15);  // over B
  Pump();
  // The release goes to A, in A's coordinates; released outside it, no click.
  EXPECT_EQ(Log(), (Lines{"A enter", "Form enter from A", "A down left 5,5", "A leave",
                          "Form leave from A", "A up left 95,5"}));
  EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST_F(InputTest, OtherButtonsDoNotCapture) {
  TLogForm* form = NewForm();
  Make<TProbe>(form, form, "A", Bounds(10, 10, 20, 20), clRed);
  Make<TBox>(form, form, "B", Bounds(100, 10, 20, 20), clBlue);
  ShowAndPump();
  display().Press(W(), 15, 15, mbRight);
  // Without a capture the release belongs to the control under the pointer: B, at 105 - 100 = 5.
  display().Release(W(), 105, 15, mbRight);
  Pump();
  EXPECT_EQ(Without("e"
                    "nter"),
            (Lines{"A down right 5,5", "A leave", "Form leave from A", "B up right 5,5"}));
}

TEST_F(InputTest, DoubleClicksOnlyWithTheirStyle) {
  struct Case {
    bool doubleClicks;
    Lines expected;
  };
  // With the style, the second press gives a dblclick and a press marked double, and its release
  // brings no further click. Without it, both rounds are the same.
  const std::vector<Case> cases = {
      {true,
       {"A down left 5,5", "A click", "A up left 5,5", "A dblclick", "A down left double 5,5",
        "A up left 5,5"}},
      {false,
       {"A down left 5,5", "A click", "A up left 5,5", "A down left 5,5", "A click",
        "A up left 5,5"}},
  };
  for (const Case& c : cases) {
    // Frees the form of the previous round, so each case starts with fresh controls.
    TLogForm* form = NewForm();
    TProbe* a = Make<TProbe>(form, form, "A", Bounds(10, 10, 20, 20), clRed);
    TControlStyle style = a->ControlStyle();
    if (!c.doubleClicks) style.Exclude(csDoubleClicks);
    a->SetControlStyle(style);
    ShowAndPump();
    display().Click(W(), 15, 15);
    display().Click(W(), 15, 15);
    Pump();
    EXPECT_EQ(Without("enter"), c.expected) << c.doubleClicks;
    // Later than the double-click time, a press is a press again.
    Log().clear();
    display().AdvanceTime(kDoubleClickTime + 1);
    display().Press(W(), 15, 15);
    Pump();
    EXPECT_EQ(Log(), (Lines{"A down left 5,5"}));
    // Ends the capture begun by the press above before the next round replaces the form.
    display().Release(W(), 15, 15);
    Pump();
    // Moves the clock on so that the next round's first press does not pair with this one.
    display().AdvanceTime(10000);
  }
}

TEST_F(InputTest, EnterAndLeaveGoOnToTheParentUnlessHandled) {
  TLogForm* form = NewForm();
  TProbe* a = Make<TProbe>(form, form, "A", Bounds(10, 10, 20, 20), clRed);
  a->handleEnterLeave = true;
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(100, 10, 60, 60), clBlue);
  Make<TProbe>(form, panel, "B", Bounds(10, 10, 20, 20), clGreen);
  ShowAndPump();
  display().MoveTo(W(), 15, 15);   // into A, which handles the notices
  display().MoveTo(W(), 50, 50);   // onto the form itself
  // The panel starts at 100,10 and B at 10,10 within it, so B covers 110 to 130 across and 20 to
  // 40 down in the form. This point is just above B.
  display().MoveTo(W(), 115, 15);  // onto the panel
  display().MoveTo(W(), 115, 25);  // into B, which passes them on
  display().MoveTo(W(), 105, 25);  // back onto the panel
  Pump();
  // The old control's leave comes before the new one's enter. Moving from the panel into B gives
  // the panel a leave and then an "enter from B", because B passes its notice up and the panel
  // passes it on to the form.
  EXPECT_EQ(Log(),
            (Lines{"A enter", "A leave", "Form enter", "Form leave", "Panel enter",
                   "Form enter from Panel", "Panel leave", "Form leave from Panel", "B enter",
                   "Panel enter from B", "Form enter from Panel", "B leave", "Panel leave from B",
                   "Form leave from Panel", "Panel enter", "Form enter from Panel"}));
}

TEST_F(InputTest, DisabledControlsLetTheirParentHaveTheMouse) {
  TLogForm* form = NewForm();
  TProbe* a = Make<TProbe>(form, form, "A", Bounds(10, 10, 20, 20), clRed);
  TBox* box = Make<TBox>(form, form, "Box", Bounds(100, 10, 40, 40), clBlue);
  Make<TProbe>(form, box, "C", Bounds(0, 0, 10, 10), clGreen);
  a->SetEnabled(false);
  box->SetEnabled(false);
  int formDowns = 0;
  struct Counter {
    int* n;
    void Down(TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++*n; }
  } counter{&formDowns};
  // The form does not log presses, so a handler counts them.
  form->SetOnMouseDown(TMouseEvent(&counter, &Counter::Down));
  ShowAndPump();
  display().Click(W(), 15, 15);
  // This point is inside C, which is itself enabled; its disabled parent is enough to send the
  // press on to the form.
  display().Click(W(), 105, 15);
  Pump();
  EXPECT_EQ(formDowns, 2);
  // The pointer still enters a disabled windowless control.
  EXPECT_EQ(Without("e"
                    "nter"),
            (Lines{"A leave", "Form leave from A"}));
}

TEST_F(InputTest, RightReleaseShowsThePopupMenuOfTheControlOrItsParent) {
  TLogForm* form = NewForm();
  // Moved off the screen's corner so that screen and form coordinates differ: the popup point must
  // be 45,55, not 15,15.
  form->SetBounds(30, 40, 200, 120);
  TProbe* a = Make<TProbe>(form, form, "A", Bounds(10, 10, 20, 20), clRed);
  auto* menu = new TPopupMenu(form);
  int popups = 0;
  struct Counter {
    int* n;
    void Popup(TObject*) { ++*n; }
  } counter{&popups};
  menu->SetOnPopup(TNotifyEvent(&counter, &Counter::Popup));
  // Only the form has the menu at first, so a right click on A has to look to its parent, and
  // PopupComponent names the form.
  form->SetPopupMenu(menu);
  ShowAndPump();
  display().Click(W(), 15, 15, mbRight);
  Pump();
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(menu->PopupComponent(), form);
  EXPECT_EQ(menu->PopupPoint(), (TPoint{30 + 15, 40 + 15}));
  a->SetPopupMenu(menu);
  TComponent::Free(menu);  // the removal notice clears both references
  EXPECT_EQ(a->PopupMenu(), nullptr);
  EXPECT_EQ(form->PopupMenu(), nullptr);
  // With the references cleared, the same click finds no menu and the count stays at 1.
  display().Click(W(), 15, 15, mbRight);
  Pump();
  EXPECT_EQ(popups, 1);
}

TEST_F(InputTest, AClickHandlerMayFreeTheForm) {
  TLogForm* form = NewForm();
  TProbe* a = Make<TProbe>(form, form, "A", Bounds(10, 10, 20, 20), clRed);
  struct Closer {
    TComponentPtr<TLogForm>* form;
    // Destroys the form, and with it the control whose click is still being handled, so the code
    // that called the handler must not touch either afterwards.
    void Click(TObject*) { form->reset(); }
  } closer{&form_};
  a->SetOnClick(TNotifyEvent(&closer, &Closer::Click));
  ShowAndPump();
  HWND w = W();
  display().Click(w, 15, 15);
  // Queued behind the click, this move is for a window that is gone by the time its turn comes. It
  // must be discarded, not left pending.
  display().MoveTo(w, 16, 16);
  Pump();
  EXPECT_EQ(form_, nullptr);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(display().PendingEvents(), 0u);
}

TEST_F(InputTest, KeysGoToTheFocusedControlAndTabMovesTheFocus) {
  TLogForm* form = NewForm();
  TBox* one = Make<TBox>(form, form, "One", Bounds(0, 0, 20, 20), clRed);
  TBox* two = Make<TBox>(form, form, "Two", Bounds(30, 0, 20, 20), clRed);
  TBox* skip = Make<TBox>(form, form, "Skip", Bounds(60, 0, 20, 20), clRed);
  one->SetTabStop(true);
  two->SetTabStop(true);
  skip->SetTabStop(false);
  // Takes the first place and pushes one from 0 to 1.
  two->SetTabOrder(0);
  EXPECT_EQ(one->TabOrder(), 1);
  std::vector<std::string> keys;
  struct Keys {
    std::vector<std::string>* out;
    void Down(TObject* s, uint16_t& k, TShiftState) {
      out->push_back(static_cast<TComponent*>(s)->Name() + " " + std::to_string(k));
    }
    void Press(TObject* s, char& c) {
      out->push_back(static_cast<TComponent*>(s)->Name() + " " + c);
    }
  } sink{&keys};
  for (TBox* b : {one, two}) {
    b->SetOnKeyDown(TKeyEvent(&sink, &Keys::Down));
    b->SetOnKeyPress(TKeyPressEvent(&sink, &Keys::Press));
  }
  ShowAndPump();
  EXPECT_TRUE(two->Focused());  // the first in tab order
  // Keys are sent to the form's window too, but go to whichever control has the focus.
  display().KeyDown(W(), 'A');
  display().Char(W(), 'a');
  display().KeyDown(W(), VK_TAB);
  display().Char(W(), 'b');
  display().KeyDown(W(), VK_TAB, {ssShift});
  Pump();
  // Two hears the Tab, key 9, before the focus moves to One, so "b" arrives at One. Shift+Tab is
  // likewise heard by One and then returns the focus to Two.
  EXPECT_EQ(keys, (std::vector<std::string>{"Two 65", "Two a", "Two 9", "One b", "One 9"}));
  EXPECT_TRUE(two->Focused());
  EXPECT_EQ(form->ActiveControl(), two);

  // With KeyPreview the form hears the keys first and may swallow them.
  struct Swallow {
    std::vector<std::string>* out;
    void Down(TObject*, uint16_t& k, TShiftState) {
      out->push_back("Form " + std::to_string(k));
      // The key is passed by reference; setting it to 0 keeps it from the focused control. So 81
      // is seen by the form alone, while 82 goes on to Two.
      if (k == 'Q') k = 0;
    }
  } swallow{&keys};
  keys.clear();
  form->SetKeyPreview(true);
  form->SetOnKeyDown(TKeyEvent(&swallow, &Swallow::Down));
  display().KeyDown(W(), 'Q');
  display().KeyDown(W(), 'R');
  Pump();
  EXPECT_EQ(keys, (std::vector<std::string>{"Form 81", "Form 82", "Two 82"}));
}
