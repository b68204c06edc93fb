/*
 * Checks where a panel puts its children: by alignment, by anchors, and not at all while a layout
 * is loading. Each test builds a form with one TBox panel, adds children, then changes an
 * alignment, a size or the visibility and compares BoundsRect with exact rectangles. Bounds takes
 * left, top, width and height, so the expected sizes are not right and bottom edges.
 */
#include "FormsFixture.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

// One row of the layout table. The name is also the key by which the child is found again, so it
// must be unique, and its first letter picks the control type.
struct Placed {
  const char* name;
  TAlign align;
  TRect bounds;    // before alignment
  TRect expected;  // after
};

class AlignTest : public FormsTest {};

}  // namespace

TEST_F(AlignTest, RightAlignedChildOfAnInsetPanel) {
  TLogForm* form = NewForm();
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(0, 0, 367, 187), clBtnFace);
  panel->inset = 3;
  TBox* right = Make<TBox>(form, panel, "Right", Bounds(10, 10, 135, 50), clBlack);
  right->SetAlign(alRight);
  // The inset leaves 3 to 364 across, so the left edge is 364 - 135 = 229 and the height 187 - 6 =
  // 181.
  EXPECT_EQ(right->BoundsRect(), Bounds(229, 3, 135, 181));
  // It follows when the panel changes size.
  panel->SetBounds(0, 0, 300, 100);
  EXPECT_EQ(right->BoundsRect(), Bounds(162, 3, 135, 94));
}

TEST_F(AlignTest, GroupsInTheClassLibrarysOrder) {
  // Inside a 100 x 80 area inset by 2: tops first, then bottoms, lefts, rights, the client last.
  const std::vector<Placed> cases = {
      {"Top2", alTop, Bounds(0, 30, 10, 5), Bounds(2, 12, 96, 5)},
      {"Top1", alTop, Bounds(0, 20, 10, 10), Bounds(2, 2, 96, 10)},
      {"Bottom1", alBottom, Bounds(0, 70, 10, 8), Bounds(2, 70, 96, 8)},
      {"Left1", alLeft, Bounds(5, 0, 15, 10), Bounds(2, 17, 15, 53)},
      {"Right1", alRight, Bounds(90, 0, 20, 10), Bounds(78, 17, 20, 53)},
      {"Right2", alRight, Bounds(60, 0, 6, 10), Bounds(72, 17, 6, 53)},
      {"Client", alClient, Bounds(0, 0, 1, 1), Bounds(17, 17, 55, 53)},
      {"Free", alNone, Bounds(40, 40, 3, 3), Bounds(40, 40, 3, 3)},
  };
  TLogForm* form = NewForm();
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(0, 0, 100, 80), clBtnFace);
  panel->inset = 2;
  // Without this each SetAlign would move children before the rest exist, and the original places
  // that decide the order would be lost. Top1 at 20 must come before Top2 at 30 although Top2 is
  // listed first.
  panel->DisableAlign();
  for (const Placed& p : cases) {
    // The two branches have different pointer types, so one is cast to the common base.
    TControl* c = p.name[0] == 'R'
                      ? static_cast<TControl*>(Make<TProbe>(form, panel, p.name, p.bounds, clRed))
                      : Make<TBox>(form, panel, p.name, p.bounds, clRed);
    c->SetAlign(p.align);
  }
  panel->EnableAlign();  // one layout of all of them
  for (const Placed& p : cases) {
    auto* c = static_cast<TControl*>(form->FindComponent(p.name));
    EXPECT_EQ(c->BoundsRect(), p.expected) << p.name;
  }
}

TEST_F(AlignTest, HiddenChildrenTakeNoRoomAndAMovedChildTakesItsNewPlace) {
  TLogForm* form = NewForm();
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(0, 0, 100, 100), clBtnFace);
  TProbe* a = Make<TProbe>(form, panel, "A", Bounds(0, 0, 10, 10), clRed);
  TProbe* b = Make<TProbe>(form, panel, "B", Bounds(0, 50, 10, 20), clRed);
  a->SetAlign(alTop);
  b->SetAlign(alTop);
  EXPECT_EQ(a->BoundsRect(), Bounds(0, 0, 100, 10));
  EXPECT_EQ(b->BoundsRect(), Bounds(0, 10, 100, 20));
  a->Hide();
  EXPECT_EQ(b->BoundsRect(), Bounds(0, 0, 100, 20));
  a->Show();  // the control that changed goes first among equals
  EXPECT_EQ(a->BoundsRect(), Bounds(0, 0, 100, 10));
  EXPECT_EQ(b->BoundsRect(), Bounds(0, 10, 100, 20));
  // A moved below B: the others are sorted in by their places around it.
  a->SetTop(40);
  // B's top of 10 is less than 40, so B moves up to 0 and A closes up to 20 instead of staying at
  // 40.
  EXPECT_EQ(b->BoundsRect(), Bounds(0, 0, 100, 20));
  EXPECT_EQ(a->BoundsRect(), Bounds(0, 20, 100, 10));
}

TEST_F(AlignTest, LayoutWaitsUntilTheLayoutIsRead) {
  TLogForm* form = NewForm();
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(0, 0, 100, 100), clBtnFace);
  // Both parent and child are loading, so SetAlign below must leave the bounds alone until both
  // Loaded calls are done.
  panel->SetState(csLoading, true);
  TProbe* a = new TProbe(form);
  a->SetState(csLoading, true);
  a->SetParentComponent(panel);
  a->SetBounds(5, 5, 10, 10);
  a->SetAlign(alClient);
  EXPECT_EQ(a->BoundsRect(), Bounds(5, 5, 10, 10));
  a->Loaded();
  panel->Loaded();
  EXPECT_EQ(a->Parent(), panel);
  EXPECT_EQ(a->BoundsRect(), Bounds(0, 0, 100, 100));
}

TEST_F(AlignTest, AnchoredChildrenKeepTheirDistanceToTheEdgesTheyAreAnchoredTo) {
  TLogForm* form = NewForm();
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(0, 0, 100, 80), clBtnFace);
  TProbe* fixed = Make<TProbe>(form, panel, "Fixed", Bounds(5, 5, 10, 10), clRed);
  TProbe* corner = Make<TProbe>(form, panel, "Corner", Bounds(80, 60, 10, 10), clRed);
  TProbe* wide = Make<TProbe>(form, panel, "Wide", Bounds(5, 30, 90, 10), clRed);
  TProbe* aligned = Make<TProbe>(form, panel, "Aligned", Bounds(0, 0, 10, 10), clRed);
  corner->SetAnchors({akRight, akBottom});
  wide->SetAnchors({akLeft, akTop, akRight});
  aligned->SetAnchors({akRight});
  aligned->SetAlign(alLeft);  // alignment wins
  // The panel grows by 50 and 20: Corner moves by both, to 130 and 80, while Wide, held on both
  // sides, widens from 90 to 140.
  panel->SetBounds(0, 0, 150, 100);
  EXPECT_EQ(fixed->BoundsRect(), Bounds(5, 5, 10, 10));
  EXPECT_EQ(corner->BoundsRect(), Bounds(130, 80, 10, 10));
  EXPECT_EQ(wide->BoundsRect(), Bounds(5, 30, 140, 10));
  EXPECT_EQ(aligned->BoundsRect(), Bounds(0, 0, 10, 100));
}
