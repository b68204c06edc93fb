/*
 * Checks the panel and the label: their starting values, the pixels they paint, the room a panel
 * leaves for its children, and how a label passes on the focus and asks for repaints. Property and
 * layout checks read the controls directly, while pixel, focus and repaint checks first need the
 * form shown and the pending messages pumped.
 */
#include <functional>
#include <utility>
#include <vector>

#include "FormsFixture.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

class StdControlsTest : public FormsTest {};

const uint32_t kWhite = 0xFFFFFF, kFace = 0xC0C0C0, kShadow = 0x808080, kBlack = 0x000000;

}  // namespace

TEST_F(StdControlsTest, APanelStartsAsTheClassLibrarysAndPaintsItsBevel) {
  TLogForm* form = NewForm();
  auto* panel = new TPanel(form);
  EXPECT_EQ(panel->Width(), 185);
  EXPECT_EQ(panel->Height(), 41);
  EXPECT_EQ(panel->Color(), clBtnFace);
  EXPECT_FALSE(panel->ParentColor());
  EXPECT_EQ(panel->Alignment(), taCenter);
  EXPECT_EQ(panel->BevelOuter(), bvRaised);
  EXPECT_EQ(panel->BevelInner(), bvNone);
  EXPECT_EQ(panel->BevelWidth(), 1);
  EXPECT_EQ(panel->BorderWidth(), 0);
  EXPECT_TRUE(panel->ControlStyle().Contains(csOpaque));
  // Covers columns 10 to 29 and rows 10 to 19, so the bevel lies on those outer lines and the face
  // starts at (11, 11).
  panel->SetBounds(10, 10, 20, 10);
  panel->SetParent(form);
  ShowAndPump();
  // One ring: highlight left and top, shadow right and bottom; the bottom-left pixel ends in
  // the shadow, the top-right one is drawn in it only.
  EXPECT_EQ(PixelAt(form, 10, 10), kWhite);
  EXPECT_EQ(PixelAt(form, 28, 10), kWhite);
  EXPECT_EQ(PixelAt(form, 29, 10), kShadow);
  EXPECT_EQ(PixelAt(form, 10, 18), kWhite);
  EXPECT_EQ(PixelAt(form, 10, 19), kShadow);
  EXPECT_EQ(PixelAt(form, 29, 19), kShadow);
  EXPECT_EQ(PixelAt(form, 11, 11), kFace);
  EXPECT_EQ(PixelAt(form, 28, 18), kFace);
}

TEST_F(StdControlsTest, APanelLaysOutInsideItsBorderAndBevels) {
  TLogForm* form = NewForm();
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 100, 60);
  TProbe* client = Make<TProbe>(form, panel, "Client", Bounds(0, 0, 5, 5), clRed);
  client->SetAlign(alClient);
  // The outer bevel alone takes 1 pixel from each side of 100 x 60.
  EXPECT_EQ(client->BoundsRect(), Rect(1, 1, 99, 59));
  panel->SetBorderWidth(2);
  panel->SetBevelInner(bvLowered);
  // Border 2 plus two bevels of 1 makes 4 a side. The child is realigned by the setters
  // themselves, without a pump.
  EXPECT_EQ(client->BoundsRect(), Rect(4, 4, 96, 56));
  panel->SetBorderWidth(-1);  // dropped
  panel->SetBevelWidth(0);    // dropped
  EXPECT_EQ(panel->BorderWidth(), 2);
  EXPECT_EQ(panel->BevelWidth(), 1);
}

TEST_F(StdControlsTest, ALabelSizesItselfPaintsOpaqueOrTransparentAndHandsOnTheFocus) {
  TLogForm* form = NewForm();
  auto* label = new TLabel(form);
  EXPECT_EQ(label->Width(), 65);
  EXPECT_EQ(label->Height(), 17);
  EXPECT_TRUE(label->AutoSize());
  EXPECT_FALSE(label->Transparent());
  EXPECT_TRUE(label->ShowAccelChar());
  label->SetParent(form);
  label->SetBounds(10, 10, 65, 17);
  // The ampersand marks N as the access key, which Alt+N uses below. The new caption also shrinks
  // the label from its starting width of 65.
  label->SetCaption("&Name");
  EXPECT_GT(label->Width(), 10);  // sized to the text
  EXPECT_LT(label->Width(), 65);
  const int32_t h = label->Height();
  EXPECT_GT(h, 8);
  // Turned off before the bounds are set, or the label would go back to the size of its text.
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 60, 20);
  label->SetColor(clBlack);
  label->Font()->SetColor(clWhite);
  TBox* edit = Make<TBox>(form, form, "Edit", Bounds(100, 10, 30, 20), clWhite);
  TBox* other = Make<TBox>(form, form, "Other", Bounds(140, 10, 30, 20), clWhite);
  // Gives the form a control to focus first, so that the later move to Edit must come from the
  // label.
  other->SetTabStop(true);
  label->SetFocusControl(edit);
  ShowAndPump();
  // The label's last pixel, 10 + 60 - 1 by 10 + 20 - 1, in the corner away from the text.
  EXPECT_EQ(PixelAt(form, 69, 29), kBlack);  // opaque: its colour behind the text
  EXPECT_TRUE(other->Focused());
  display().KeyDown(form->Handle(), 'N', {ssAlt});
  Pump();
  EXPECT_TRUE(edit->Focused());
  label->SetTransparent(true);
  Pump();
  EXPECT_EQ(PixelAt(form, 69, 29), kWhite);  // the form shows through
  TComponent::Free(edit);
  // The label must drop its pointer when the control it names is freed.
  EXPECT_EQ(label->FocusControl(), nullptr);
}

namespace {

// A label that counts its paints.
class TCountingLabel : public TLabel {
 public:
  explicit TCountingLabel(TComponent* owner) : TLabel(owner) {}
  int paints = 0;

 protected:
  // Counts before handing on to the real painting, so the label still draws as usual.
  void Paint() override {
    ++paints;
    TLabel::Paint();
  }
};

}  // namespace

TEST_F(StdControlsTest, EveryLabelSetterAsksForARepaintEvenWithTheValueItHolds) {
  TLogForm* form = NewForm();
  auto* label = new TCountingLabel(form);
  // Keeps the label's size fixed, so no repaint can come from a resize.
  label->SetAutoSize(false);
  label->SetParent(form);
  label->SetCaption("Label");
  TBox* edit = Make<TBox>(form, form, "Edit", Bounds(100, 10, 30, 20), clWhite);
  label->SetFocusControl(edit);
  ShowAndPump();
  // The order matters: FocusControl is rewritten while it still names Edit, then cleared, and the
  // changed values come last. Each lambda reads the current value when it runs, not when the table
  // is built.
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"Alignment", [&] { label->SetAlignment(label->Alignment()); }},
      {"WordWrap", [&] { label->SetWordWrap(label->WordWrap()); }},
      {"Transparent", [&] { label->SetTransparent(label->Transparent()); }},
      {"ShowAccelChar", [&] { label->SetShowAccelChar(label->ShowAccelChar()); }},
      {"FocusControl", [&] { label->SetFocusControl(label->FocusControl()); }},
      {"FocusControl none", [&] { label->SetFocusControl(nullptr); }},
      {"Alignment changed", [&] { label->SetAlignment(taRightJustify); }},
      {"Transparent changed", [&] { label->SetTransparent(true); }},
  };
  for (const auto& [what, write] : writes) {
    const int before = label->paints;
    write();
    // Pumped after each write, so that a paint can be put down to that one setter and marks do not
    // merge.
    Pump();
    EXPECT_GT(label->paints, before) << what;
  }
  EXPECT_EQ(label->FocusControl(), nullptr);
  EXPECT_EQ(label->Alignment(), taRightJustify);
  EXPECT_TRUE(label->Transparent());
}
