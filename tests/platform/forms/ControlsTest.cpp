/*
 * Checks what controls have in common: taking font, colour and hints from the parent, streaming
 * published properties, parenting and freeing, captions, and the making and ordering of windows.
 * Most tests build a form through the fixture, attach TBox (windowed) and TProbe (windowless)
 * children, change one of them and read the effect on the others. Two small control classes
 * defined here supply published lists for the streaming tests. The window tests look past the
 * controls into the internal window tree and compare its lists with what the test works out for
 * itself.
 */
#include <algorithm>

#include "FormsFixture.h"
#include "platform/classes/Streaming.h"
#include "platform/forms/internal/Window.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

class ControlsTest : public FormsTest {};

// Keeps the order of Properties, so one comparison covers order, spelling and completeness.
// Inherited properties are in the list too, ahead of the class's own.
std::vector<std::string> Names(const TClassInfo& c) {
  std::vector<std::string> out;
  for (const TPropInfo* p : c.Properties) out.push_back(p->Name);
  return out;
}

// A control that republishes base properties in its own order and letter case.
class TRepublished : public TGraphicControl {
  ZUN_CLASS(TRepublished, TGraphicControl)
 public:
  explicit TRepublished(TComponent* owner) : TGraphicControl(owner) {}
};
// A name passed to a property replaces its usual spelling, and that spelling is the one later
// found in the class info.
ZUN_PUBLISHED(TRepublished, controlprops::Align(), controlprops::Caption(), controlprops::Color(),
              controlprops::Font(), controlprops::ShowHint(),
              controlprops::ParentShowHint("ParentShowhint"), controlprops::PopupMenu("Popupmenu"),
              controlprops::OnClick())

// A control that streams its hint setting but not whether it follows its parent's.
class THintOnly : public TGraphicControl {
  ZUN_CLASS(THintOnly, TGraphicControl)
 public:
  explicit THintOnly(TComponent* owner) : TGraphicControl(owner) {}
};
// ParentShowHint is left out, so a layout of this class cannot say whether the hint setting is its
// own. The class is registered because the layout text refers to it by name when it is read back.
ZUN_PUBLISHED(THintOnly, controlprops::ShowHint())
ZUN_REGISTER_CLASS(THintOnly)

}  // namespace

TEST_F(ControlsTest, ParentFontFollowsTheParentUntilTheFontIsChanged) {
  TLogForm* form = NewForm();
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(0, 0, 50, 50), clBtnFace);
  TProbe* a = Make<TProbe>(form, panel, "A", Bounds(0, 0, 10, 10), clRed);
  TProbe* b = Make<TProbe>(form, panel, "B", Bounds(0, 0, 10, 10), clRed);
  EXPECT_FALSE(form->ParentFont());  // a form has its own font
  // The change has to pass through two levels, from the form to the panel and from the panel to A.
  form->Font()->SetName("Courier New");
  EXPECT_TRUE(panel->ParentFont());
  EXPECT_EQ(panel->Font()->Name(), "Courier New");
  EXPECT_EQ(a->Font()->Name(), "Courier New");
  // Changing the font object is enough to end ParentFont; nobody calls SetParentFont(false).
  b->Font()->SetHeight(-20);  // b goes its own way
  EXPECT_FALSE(b->ParentFont());
  panel->Font()->SetStyle(fsBold);
  EXPECT_FALSE(panel->ParentFont());
  EXPECT_EQ(a->Font()->Style(), fsBold);
  EXPECT_TRUE(a->ParentFont());
  // B was already on its own when the panel turned bold, so the style passed it by.
  EXPECT_EQ(b->Font()->Style(), 0);
  EXPECT_EQ(b->Font()->Height(), -20);
  b->SetParentFont(true);
  // Following again replaces the whole font: the height of -20 gives way to the panel's -11, and
  // the bold style that B missed arrives with it.
  EXPECT_EQ(b->Font()->Height(), -11);
  EXPECT_EQ(b->Font()->Style(), fsBold);
  // A child put on a parent takes its font.
  TProbe* c = Make<TProbe>(form, nullptr, "C", Bounds(0, 0, 10, 10), clRed);
  c->SetParent(panel);
  EXPECT_EQ(c->Font()->Style(), fsBold);
}

TEST_F(ControlsTest, ParentColorAndParentShowHintFollowLikeTheFont) {
  TLogForm* form = NewForm();
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(0, 0, 50, 50), clBtnFace);
  // Built without a colour of its own, because setting one ends ParentColor, as SetColor(clRed)
  // shows below.
  TProbe* a = new TProbe(form);
  a->SetParent(panel);
  EXPECT_EQ(a->Color(), clBtnFace);
  EXPECT_TRUE(a->ParentColor());
  panel->SetColor(clNavy);
  EXPECT_EQ(a->Color(), clNavy);
  a->SetColor(clRed);
  EXPECT_FALSE(a->ParentColor());
  panel->SetColor(clYellow);
  EXPECT_EQ(a->Color(), clRed);

  panel->SetShowHint(true);
  EXPECT_TRUE(a->ShowHint());
  EXPECT_TRUE(a->ParentShowHint());
  a->SetShowHint(false);
  EXPECT_FALSE(a->ParentShowHint());
  // Turning this on takes the parent's value at once, so ShowHint is true again without a further
  // change to the panel.
  a->SetParentShowHint(true);
  EXPECT_TRUE(a->ShowHint());
}

TEST_F(ControlsTest, PublishedPropertiesStreamAsTheClassLibraryDoes) {
  // The bounds come first, then what the control republishes, in its order and spelling.
  EXPECT_EQ(Names(TRepublished::StaticClassInfo()),
            (std::vector<std::string>{"Name", "Tag", "Left", "Top", "Width", "Height", "Cursor",
                                      "Hint", "Align", "Caption", "Color", "Font", "ShowHint",
                                      "ParentShowhint", "Popupmenu", "OnClick"}));
  const TClassInfo& info = TRepublished::StaticClassInfo();
  // The lookup ignores letter case but returns the property under its published spelling.
  EXPECT_EQ(info.FindProperty("parentshowhint")->Name, "ParentShowhint");
  EXPECT_EQ(info.FindProperty("Popupmenu")->Kind, TTypeKind::Component);
  EXPECT_EQ(*info.FindProperty("Cursor")->DefaultOrd, crDefault);
  EXPECT_EQ(*info.FindProperty("Align")->DefaultOrd, int64_t(alNone));

  // Colour, font and hints are written only while not taken from the parent.
  TLogForm* form = NewForm();
  auto* r = new TRepublished(form);
  r->SetParent(form);
  // IsStored is asked about an instance, not the class: the same three properties answer false
  // here and true once the control has values of its own.
  EXPECT_FALSE(info.FindProperty("Color")->IsStored(*r));
  EXPECT_FALSE(info.FindProperty("Font")->IsStored(*r));
  EXPECT_FALSE(info.FindProperty("ShowHint")->IsStored(*r));
  r->SetColor(clRed);
  r->Font()->SetSize(12);
  r->SetShowHint(true);
  EXPECT_TRUE(info.FindProperty("Color")->IsStored(*r));
  EXPECT_TRUE(info.FindProperty("Font")->IsStored(*r));
  EXPECT_TRUE(info.FindProperty("ShowHint")->IsStored(*r));
  // Setting the property through the class info must have the same effect as calling
  // SetParentShowHint(true).
  info.FindProperty("ParentShowhint")->SetOrd(*r, 1);
  EXPECT_TRUE(r->ParentShowHint());
  // The cursor streams by name.
  EXPECT_EQ(IntToIdent(*info.FindProperty("Cursor")->IdentNames, crHelp), "crHelp");

  // Windowed controls add HelpContext; forms keep Width and Height out of the stream.
  EXPECT_TRUE(TWinControl::StaticClassInfo().FindProperty("HelpContext"));
  EXPECT_FALSE(TForm::StaticClassInfo().FindProperty("Width")->IsStored(*form));
  EXPECT_TRUE(TForm::StaticClassInfo().FindProperty("ClientWidth")->IsStored(*form));
  EXPECT_TRUE(TForm::StaticClassInfo().FindProperty("TextHeight")->IsDefined);
  EXPECT_EQ(*TForm::StaticClassInfo().FindProperty("Visible")->DefaultOrd, 0);
  EXPECT_EQ(GetClass("TForm"), &TForm::StaticClassInfo());
}

TEST_F(ControlsTest, AHintSettingOfItsOwnSurvivesALayoutThatDoesNotSayItIsItsOwn) {
  TLogForm* form = NewForm();
  // The form's setting is the opposite of Own's, so if Own lost its value on the way it would show
  // up as true.
  form->SetShowHint(true);
  auto* own = new THintOnly(form);
  own->SetName("Own");
  own->SetParent(form);
  own->SetShowHint(false);
  auto* follows = new THintOnly(form);
  follows->SetName("Follows");
  follows->SetParent(form);
  const std::string text = WriteComponentLayoutText(form);
  // A false value is still written, because what counts is that it does not come from the parent.
  ASSERT_NE(text.find("  object Own: THintOnly\r\n    Left = 0\r\n    Top = 0\r\n"
                      "    Width = 0\r\n    Height = 0\r\n    ShowHint = False\r\n"),
            std::string::npos)
      << text;

  TComponentPtr<TComponent> root(CreateFromLayout(text));
  auto* readOwn = static_cast<THintOnly*>(root->FindComponent("Own"));
  auto* readFollows = static_cast<THintOnly*>(root->FindComponent("Follows"));
  ASSERT_TRUE(readOwn && readFollows);
  // The text has no ParentShowHint line, so reading ShowHint alone must end the following. Follows
  // never had a ShowHint of its own and stays tied to the form.
  EXPECT_FALSE(readOwn->ShowHint());
  EXPECT_FALSE(readOwn->ParentShowHint());
  EXPECT_TRUE(readFollows->ShowHint());
  EXPECT_TRUE(readFollows->ParentShowHint());
  // Writing what was read must give the same text, so a round trip neither adds nor loses a
  // property.
  EXPECT_EQ(WriteComponentLayoutText(root.get()), text);
}

TEST_F(ControlsTest, LayoutParentsChildrenAndListsThemForTheWriter) {
  TLogForm* form = NewForm();
  TBox* panel = new TBox(form);
  TProbe* label = new TProbe(form);
  TBox* inner = new TBox(form);
  auto* menu = new TPopupMenu(form);
  // As a layout reader does: owned by the root, parented by the nesting.
  panel->SetParentComponent(form);
  inner->SetParentComponent(panel);
  label->SetParentComponent(panel);
  EXPECT_EQ(inner->Parent(), panel);
  EXPECT_EQ(label->GetParentComponent(), panel);
  EXPECT_TRUE(label->HasParent());
  std::vector<TComponent*> top, nested;
  // The form owns all four components but lists only its direct child and the menu, which has no
  // parent control. Label and inner are left to the panel, so a writer meets each component once.
  form->GetChildren([&](TComponent* c) { top.push_back(c); }, form);
  panel->GetChildren([&](TComponent* c) { nested.push_back(c); }, form);
  EXPECT_EQ(top, (std::vector<TComponent*>{panel, menu}));
  // Windowless children come before windowed ones.
  EXPECT_EQ(nested, (std::vector<TComponent*>{label, inner}));
  EXPECT_EQ(panel->ControlCount(), 2);
  EXPECT_EQ(panel->Controls(0), label);
  // Valid indexes run from 0 to ControlCount() - 1, so with two children 2 is the first one
  // refused.
  EXPECT_THROW(panel->Controls(2), EListError);
}

TEST_F(ControlsTest, ParentsMustNotLoopAndFreedChildrenLeaveTheirParent) {
  TLogForm* form = NewForm();
  TBox* outer = Make<TBox>(form, form, "Outer", Bounds(0, 0, 50, 50), clBtnFace);
  TBox* inner = Make<TBox>(form, outer, "Inner", Bounds(0, 0, 10, 10), clBtnFace);
  try {
    // Inner already sits in outer, so this would close a loop. The exception is caught by hand
    // because its text is checked too.
    outer->SetParent(inner);
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "A control cannot have itself as its parent");
  }
  EXPECT_THROW(outer->SetParent(outer), EInvalidOperation);
  TComponent::Free(inner);
  EXPECT_EQ(outer->ControlCount(), 0);
  // A parent takes its children with it, whoever owns them.
  TProbe* kid = Make<TProbe>(form, outer, "Kid", Bounds(0, 0, 5, 5), clRed);
  (void)kid;
  TComponent::Free(outer);
  EXPECT_EQ(form->FindComponent("Kid"), nullptr);
  // The form owned all of these, so a count of 0 shows that freed controls leave their owner as
  // well as their parent.
  EXPECT_EQ(form->ComponentCount(), 0);
}

TEST_F(ControlsTest, CaptionFollowsTheNameWhileTheyAgree) {
  TLogForm* form = NewForm();
  TProbe* a = new TProbe(form);
  // Name and caption are both empty at first, which counts as agreeing, so the first name becomes
  // the caption as well. Once the caption is "Fixed" it differs from "Probe2", and later names
  // leave it alone.
  a->SetName("Probe1");
  EXPECT_EQ(a->Caption(), "Probe1");
  a->SetName("Probe2");
  EXPECT_EQ(a->Caption(), "Probe2");
  a->SetCaption("Fixed");
  a->SetName("Probe3");
  EXPECT_EQ(a->Caption(), "Fixed");
  TProbe* b = new TProbe(form);
  // Without csSetCaption the caption stays empty even though it agrees with the old name.
  b->SetControlStyle(b->ControlStyle() - TControlStyle{csSetCaption});
  b->SetName("Probe4");
  EXPECT_EQ(b->Caption(), "");
}

TEST_F(ControlsTest, WindowsAreMadeOnDemandAndRecreatingKeepsTheFocus) {
  TLogForm* form = NewForm();
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(0, 0, 80, 80), clBtnFace);
  TBox* edit = Make<TBox>(form, panel, "Edit", Bounds(5, 5, 20, 20), clWhite);
  // This makes edit the control that gets the focus when the form is shown.
  edit->SetTabStop(true);
  EXPECT_FALSE(panel->HandleAllocated());
  // A windowed control needs a parent window.
  TBox* orphan = Make<TBox>(form, nullptr, "Orphan", Bounds(0, 0, 5, 5), clRed);
  try {
    orphan->Handle();
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Control 'Orphan' has no parent window");
  }
  ShowAndPump();
  EXPECT_TRUE(panel->HandleAllocated());
  EXPECT_TRUE(edit->Focused());
  HWND before = panel->Handle();
  // Edit's window lies inside the panel's and goes down with it, so the focus has to be given back
  // to a newly made window. This is checked before messages are pumped, so it must be complete
  // when the call returns.
  panel->RecreateWnd();
  EXPECT_TRUE(panel->HandleAllocated());
  EXPECT_TRUE(edit->Focused());
  Pump();
  // One paint each, the parent before the child that lies on it.
  EXPECT_EQ(Log(), (std::vector<std::string>{"Panel paint", "Edit paint"}));
  (void)before;
  // A hidden control cannot take the focus.
  edit->Hide();
  EXPECT_FALSE(edit->Focused());
  try {
    edit->SetFocus();
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Cannot focus a disabled or invisible window");
  }
}

// --- the order of child windows

namespace {

// The order a parent's windows must be in after a window is made among them: the windows of its
// children by their places among the children, then windows that other controls show in it, as
// they stood. What earlier moves left is kept where it does not disagree.
std::vector<HWND> SortedAfterCreate(std::vector<HWND> kids, const TWinControl* parent) {
  // Windows of controls that are not children get the place past the end, since find returns
  // end(). With children A and B and the windows guest, B and a new A, the result is A, B, guest.
  std::vector<const TControl*> order;
  for (int i = 0; i < parent->ControlCount(); ++i) order.push_back(parent->Controls(i));
  const auto place = [&](HWND w) {
    return std::find(order.begin(), order.end(), w->control) - order.begin();
  };
  // Guests all compare equal, so only a stable sort keeps them as they stood.
  std::stable_sort(kids.begin(), kids.end(), [&](HWND a, HWND b) { return place(a) < place(b); });
  return kids;
}

}  // namespace

TEST_F(ControlsTest, ChildWindowsFollowTheChildrenWhateverOrderTheyAreMadeIn) {
  // Declared before the guests, so it is destroyed after them and its window outlasts theirs.
  TComponentPtr<TForm> form(new TForm(nullptr));
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 100, 100);
  HWND parentWnd = form->Handle();
  std::vector<TWinControl*> kids;
  for (int i = 0; i < 8; ++i) {
    auto* c = new TBox(form.get());
    c->SetBounds(i * 10, 0, 10, 10);
    c->SetParent(form.get());
    kids.push_back(c);
  }
  // Two forms shown inside the form's window, whose windows are not its children's.
  TComponentPtr<TForm> guest1(new TForm(nullptr)), guest2(new TForm(nullptr));
  for (TForm* g : {guest1.get(), guest2.get()}) g->SetBorderStyle(bsNone);
  std::vector<TWinControl*> all = kids;
  all.push_back(guest1.get());
  all.push_back(guest2.get());
  // Whatever windows were made during the setup go away, so the steps start from an empty list.
  for (TWinControl* c : all) c->DestroyHandle();
  ASSERT_TRUE(parentWnd->children.empty());

  // A fixed seed repeats the same steps in every run, so a failing step number can be reproduced.
  // The product wraps in 32 bits, and the result is taken from the higher bits because the low
  // ones of such a generator repeat quickly.
  uint32_t seed = 12345;
  const auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16 & 0x7FFF) % n;
  };
  for (int step = 0; step < 400; ++step) {
    TWinControl* c = all[next(uint32_t(all.size()))];
    const bool guest = c == guest1.get() || c == guest2.get();
    // Starts from the real list, which the check at the end of the previous step found correct, so
    // only the effect of this one step is predicted.
    std::vector<HWND> want = parentWnd->children;
    const uint32_t op = next(4);
    switch (op) {
      case 0:  // made
        if (c->HandleAllocated()) continue;
        if (guest) {
          // A guest has no parent control to take a window from, so it is given one directly. Its
          // own window then goes at the end of the list and nothing is sorted.
          c->SetParentWindow(parentWnd);
          c->HandleNeeded();
          want.push_back(c->Handle());
        } else {
          c->HandleNeeded();
          want.push_back(c->Handle());
          want = SortedAfterCreate(want, form.get());
        }
        break;
      case 1:  // destroyed
        if (!c->HandleAllocated()) continue;
        // Must come before DestroyHandle, because Handle() makes a window when there is none.
        want.erase(std::find(want.begin(), want.end(), c->Handle()));
        c->DestroyHandle();
        break;
      case 2:  // brought to the front: its window goes to the top of all
      case 3:  // sent to the back
        if (guest) continue;
        // With no window the list must not change, but the move is still made. The control's place
        // among the children is read later, when its window is made.
        if (c->HandleAllocated()) {
          const HWND w = c->Handle();
          want.erase(std::find(want.begin(), want.end(), w));
          // The end of the list is the front, so a control brought forward passes the guests as
          // well.
          want.insert(op == 2 ? want.end() : want.begin(), w);
        }
        if (op == 2)
          c->BringToFront();
        else
          c->SendToBack();
        break;
    }
    // Stops at the first difference, as later steps would build on a wrong list.
    ASSERT_EQ(parentWnd->children, want) << "step " << step;
  }
}

// A form too large for its picture gets no window, and leaves none behind in the tree.
TEST_F(ControlsTest, AWindowWhosePictureCannotBeMadeIsNotMade) {
  TLogForm* form = NewForm();
  // The width alone still fits a 32-bit int, but with a height of 100 the picture would need
  // 200,000,000,000 pixels.
  form->SetClientWidth(2000000000);
  form->SetClientHeight(100);
  const size_t live = WindowTree::Get().live.size();
  EXPECT_THROW(form->Handle(), EOutOfResources);
  EXPECT_FALSE(form->HandleAllocated());
  // The count is back where it was before the attempt, so a failure partway leaves no window
  // registered.
  EXPECT_EQ(WindowTree::Get().live.size(), live);
  // The failure does not spoil the form: with a smaller width the same object gets its window, and
  // exactly one is added.
  form->SetClientWidth(100);
  ShowAndPump();
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_EQ(WindowTree::Get().live.size(), live + 1);
}
