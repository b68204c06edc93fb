// The controls the class library draws itself in the classic look: bevels, shapes, splitters,
// scroll boxes, and a form's menu bar.
#include <string>
#include <vector>

#include "FormsFixture.h"
#include "platform/classes/Streaming.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Menus.h"
#include "platform/forms/internal/Window.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

// Adds to the forms fixture a way to compare small drawings as text: Map turns pixels into
// letters, Rows builds the expected text, and RedForm supplies a background that none of the drawn
// colours share.
class ExtControlsTest : public FormsTest {
 protected:
  // The pixels of a form's client area as letters: S shadow, H highlight, K black, F face,
  // Y yellow, . the form's red, ? anything else.
  std::string Map(TCustomForm* form, TRect r) {
    // The right and bottom edges are exclusive, and each row ends in a line break, the last one
    // too. A 6 x 4 rectangle thus gives four lines of six letters, which a failed comparison
    // prints as a picture.
    std::string out;
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
      for (int32_t x = r.Left; x < r.Right; ++x) {
        // PixelAt gives 0x00RRGGBB, so red is 0xFF0000 here.
        switch (PixelAt(form, x, y)) {
          case 0x808080:
            out += 'S';
            break;
          case 0xFFFFFF:
            out += 'H';
            break;
          case 0x000000:
            out += 'K';
            break;
          case 0xC0C0C0:
            out += 'F';
            break;
          case 0xFFFF00:
            out += 'Y';
            break;
          case 0xFF0000:
            out += '.';
            break;
          default:
            out += '?';
        }
      }
      out += '\n';
    }
    return out;
  }
  TLogForm* RedForm() {
    // NewForm's form is white, which Map could not tell from a highlight. Red makes the pixels a
    // control leaves alone show up as dots.
    TLogForm* form = NewForm();
    form->SetColor(clRed);
    return form;
  }
};

// Ends each row with a line break, the last included, to match the text that Map returns.
std::string Rows(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) (s += r) += '\n';
  return s;
}

TEST_F(ExtControlsTest, ABevelDrawsEachShapeInEachStyle) {
  struct Case {
    TBevelShape shape;
    TBevelStyle style;
    std::string map;  // of a 6 x 4 bevel
  };
  // The frame is two outlines of 5 x 3, the highlight one set a pixel right and down and the
  // shadow one drawn over it. That leaves the top right and bottom left corners to the form, hence
  // the dots in its first and last rows.
  const std::vector<Case> cases = {
      {TBevelShape::bsBox, TBevelStyle::bsLowered, Rows({"SSSSSH", "S....H", "S....H", "SHHHHH"})},
      {TBevelShape::bsBox, TBevelStyle::bsRaised, Rows({"HHHHHS", "H....S", "H....S", "HSSSSS"})},
      {TBevelShape::bsFrame, TBevelStyle::bsLowered,
       Rows({"SSSSS.", "SHHHSH", "SSSSSH", ".HHHHH"})},
      {TBevelShape::bsTopLine, TBevelStyle::bsLowered,
       Rows({"SSSSSS", "HHHHHH", "......", "......"})},
      {TBevelShape::bsBottomLine, TBevelStyle::bsRaised,
       Rows({"......", "......", "HHHHHH", "SSSSSS"})},
      {TBevelShape::bsLeftLine, TBevelStyle::bsLowered,
       Rows({"SH....", "SH....", "SH....", "SH...."})},
      {TBevelShape::bsRightLine, TBevelStyle::bsLowered,
       Rows({"....SH", "....SH", "....SH", "....SH"})},
      {TBevelShape::bsSpacer, TBevelStyle::bsLowered,
       Rows({"......", "......", "......", "......"})},
  };
  TLogForm* form = RedForm();
  auto* bevel = new TBevel(form);
  EXPECT_EQ(bevel->BoundsRect(), Bounds(0, 0, 50, 50));
  EXPECT_EQ(bevel->Shape(), TBevelShape::bsBox);
  EXPECT_EQ(bevel->Style(), TBevelStyle::bsLowered);
  bevel->SetBounds(2, 2, 6, 4);
  bevel->SetParent(form);
  ShowAndPump();
  // One bevel goes through all the cases, so this also checks that a new shape or style repaints
  // and that the form is painted again beneath. After the box, the lower rows of the top line must
  // be dots once more.
  for (const Case& c : cases) {
    bevel->SetShape(c.shape);
    bevel->SetStyle(c.style);
    Pump();
    EXPECT_EQ(Map(form, Bounds(2, 2, 6, 4)), c.map)
        << kBevelShapeNames[size_t(c.shape)] << " " << kBevelStyleNames[size_t(c.style)];
  }
}

TEST_F(ExtControlsTest, AShapeDrawsWithItsPenAndBrushTheSquareKindsCentred) {
  TLogForm* form = RedForm();
  auto* shape = new TShape(form);
  EXPECT_EQ(shape->BoundsRect(), Bounds(0, 0, 65, 65));
  EXPECT_EQ(shape->Brush()->Color(), clWhite);
  EXPECT_EQ(shape->Pen()->Color(), clBlack);
  shape->SetBounds(1, 1, 7, 5);
  shape->SetParent(form);
  shape->Brush()->SetColor(clYellow);
  ShowAndPump();
  EXPECT_EQ(Map(form, Bounds(1, 1, 7, 5)),
            Rows({"KKKKKKK", "KYYYYYK", "KYYYYYK", "KYYYYYK", "KKKKKKK"}));
  // The side is the smaller of width and height, here 5, and the spare 7 - 5 = 2 columns are split
  // evenly, one on each side.
  shape->SetShape(stSquare);
  Pump();
  EXPECT_EQ(Map(form, Bounds(1, 1, 7, 5)),
            Rows({".KKKKK.", ".KYYYK.", ".KYYYK.", ".KYYYK.", ".KKKKK."}));
  // A wide pen stays inside the control; changing it repaints.
  shape->SetShape(stRectangle);
  // A pen 3 wide takes three pixels from each side of the 9 x 9 area, which leaves 3 x 3 for the
  // brush.
  shape->SetBounds(1, 1, 9, 9);
  shape->Pen()->SetWidth(3);
  Pump();
  EXPECT_EQ(Map(form, Bounds(1, 1, 9, 9)),
            Rows({"KKKKKKKKK", "KKKKKKKKK", "KKKKKKKKK", "KKKYYYKKK", "KKKYYYKKK", "KKKYYYKKK",
                  "KKKKKKKKK", "KKKKKKKKK", "KKKKKKKKK"}));
  shape->SetShape(stCircle);
  shape->Pen()->SetWidth(1);
  // The circle's diameter is 11, so its square starts (21 - 11) / 2 = 5 columns in and covers
  // columns 5 to 15. The points below are the centre (10, 5), the square's corner (5, 0), which
  // the circle does not reach, and (2, 5), outside the square.
  shape->SetBounds(1, 1, 21, 11);
  Pump();
  EXPECT_EQ(PixelAt(form, 1 + 10, 1 + 5), 0xFFFF00u) << "the middle is filled";
  EXPECT_EQ(PixelAt(form, 1 + 5, 1 + 0), 0xFF0000u) << "the corner of the circle's square";
  EXPECT_EQ(PixelAt(form, 1 + 2, 1 + 5), 0xFF0000u) << "left of the centred circle";
}

TEST_F(ExtControlsTest, DraggingASplitterResizesItsNeighbourWithinMinSize) {
  struct Case {
    TResizeStyle style;
    int32_t moveTo;         // where the pointer goes, in the form
    int32_t whileDragging;  // the neighbour's width before the release
    int32_t after;
  };
  // The form is 200 wide: a 60 wide panel, the 3 wide splitter, the client-aligned rest.
  const std::vector<Case> cases = {
      {rsUpdate, 101, 100, 100}, {rsPattern, 101, 60, 100}, {rsNone, 101, 60, 60},
      {rsUpdate, 190, 167, 167},  // the rest keeps MinSize (200 - 3 - 30)
      {rsUpdate, 35, 34, 34},     // to MinSize
      {rsUpdate, 25, 30, 30},     // not below it
      {rsUpdate, 5, 0, 0},        // far below it, it snaps shut
  };
  // Each case builds its form anew, because a drag changes the widths that the next case starts
  // from.
  for (const Case& c : cases) {
    form_.reset();
    TLogForm* form = NewForm();
    auto* panel = Make<TPanel>(form, form, "Left", Bounds(0, 0, 60, 120), clBtnFace);
    panel->SetAlign(alLeft);
    auto* splitter = new TSplitter(form);
    EXPECT_EQ(splitter->Align(), alLeft);
    EXPECT_EQ(splitter->Width(), 3);
    EXPECT_EQ(splitter->Cursor(), crHSplit);
    // Moved to the panel's right edge before it gets a parent, so that among the left-aligned
    // controls it is placed after the panel. The asserts below confirm this before the drag relies
    // on it.
    splitter->SetLeft(60);
    splitter->SetParent(form);
    splitter->SetResizeStyle(c.style);
    auto* rest = Make<TPanel>(form, form, "Rest", Bounds(100, 0, 10, 10), clBtnFace);
    rest->SetAlign(alClient);
    ShowAndPump();
    ASSERT_EQ(splitter->Left(), 60);
    ASSERT_EQ(splitter->Neighbour(), panel);
    // The press lands one pixel inside the splitter, which covers 60 to 62, so the wanted width is
    // the pointer's position less 1. Moving to 101 asks for 100, 190 asks for 189 and is held to
    // 167, 25 asks for 24 and is raised to 30, and 5 asks for 4 and closes the panel.
    display().Press(form->Handle(), 61, 50);
    display().MoveTo(form->Handle(), c.moveTo, 52);
    Pump();
    // Read before the release, this tells the styles apart: rsUpdate has already resized the
    // panel, while rsPattern and rsNone still show 60.
    EXPECT_EQ(panel->Width(), c.whileDragging) << int(c.style) << " to " << c.moveTo;
    display().Release(form->Handle(), c.moveTo, 52);
    Pump();
    EXPECT_EQ(panel->Width(), c.after) << int(c.style) << " to " << c.moveTo;
    EXPECT_EQ(splitter->Left(), c.after) << "the splitter follows its neighbour";
    EXPECT_EQ(rest->Left(), c.after + 3);
  }
}

TEST_F(ExtControlsTest, AScrollBoxIsAContainerWithASunkenBorder) {
  TLogForm* form = RedForm();
  auto* box = new TScrollBox(form);
  EXPECT_EQ(box->BoundsRect(), Bounds(0, 0, 185, 41));
  EXPECT_EQ(box->BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_TRUE(box->ControlStyle().Contains(csAcceptsControls));
  box->SetBounds(2, 2, 8, 6);
  box->SetParent(form);
  ShowAndPump();
  // Shadow over highlight outside, black over face inside; the box takes the form's colour.
  EXPECT_EQ(Map(form, Bounds(2, 2, 8, 6)),
            Rows({"SSSSSSSH", "SKKKKKFH", "SK....FH", "SK....FH", "SFFFFFFH", "HHHHHHHH"}));
  auto* inner = Make<TPanel>(form, box, "Inner", Bounds(0, 0, 1, 1), clYellow);
  // Without bevel and caption the panel is plain yellow, so the maps below show nothing but the
  // border and the fill.
  inner->SetBevelOuter(bvNone);
  inner->SetCaption("");
  inner->SetAlign(alClient);
  // The border takes two pixels on each side, so 8 x 6 leaves 4 x 2. There is no Pump before this
  // check: alignment happens at once, not with the next paint.
  EXPECT_EQ(inner->BoundsRect(), Bounds(2, 2, 4, 2)) << "aligned children stay inside";
  // The flat border is a single black pixel, so the inner panel grows to six columns. Only the top
  // three rows are compared.
  box->SetCtl3D(false);
  Pump();
  EXPECT_EQ(Map(form, Bounds(2, 2, 8, 3)), Rows({"KKKKKKKK", "KYYYYYYK", "KYYYYYYK"}));
  box->SetBorderStyle(TBorderStyle::bsNone);
  EXPECT_EQ(inner->BoundsRect(), Bounds(0, 0, 8, 6));
}

// Three top-level items cover the cases of the bar: an enabled one with a child, a disabled one
// and a hidden one. The form's Menu property names MainMenu1 before that object appears in the
// text, so the reader has to resolve the reference later.
const char* const kMenuForm =
    "object Form1: TForm\n"
    "  BorderStyle = bsSingle\n"
    "  Caption = 'Menu'\n"
    "  ClientHeight = 40\n"
    "  ClientWidth = 160\n"
    "  Menu = MainMenu1\n"
    "  object MainMenu1: TMainMenu\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    object File1: TMenuItem\n"
    "      Caption = '&File'\n"
    "      object Open1: TMenuItem\n"
    "        Caption = '&Open'\n"
    "        ShortCut = 16463\n"
    "      end\n"
    "    end\n"
    "    object Edit1: TMenuItem\n"
    "      Caption = '&Edit'\n"
    "      Enabled = False\n"
    "    end\n"
    "    object Hidden1: TMenuItem\n"
    "      Caption = 'Hidden'\n"
    "      Visible = False\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST_F(ExtControlsTest, AFormsMainMenuIsReadAndDrawnAsItsMenuBar) {
  TComponentPtr<TForm> form(static_cast<TForm*>(CreateFromLayout(kMenuForm)));
  auto* menu = dynamic_cast<TMainMenu*>(form->FindComponent("MainMenu1"));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(form->Menu(), menu);
  ASSERT_EQ(menu->Items()->Count(), 3);
  TMenuItem* file = menu->Items()->Items(0);
  EXPECT_EQ(file->Name(), "File1");
  ASSERT_EQ(file->Count(), 1);
  EXPECT_EQ(file->Items(0)->ShortCut(), 16463);
  // The client size is the layout's; the window grows by the bar.
  EXPECT_EQ(form->ClientHeight(), 40);
  // The window is 40 of client area, 3 at the top and bottom edges, 19 above the bar and the bar
  // itself.
  EXPECT_EQ(form->Height(), 40 + 2 * 3 + 19 + kMenuBarHeight);
  // Written back, the items nest as they were read.
  const std::string text = WriteComponentLayoutText(form.get());
  // The written text ends its lines with CR LF, although the layout that was read used LF alone.
  EXPECT_NE(text.find("  Menu = MainMenu1\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    object File1: TMenuItem\r\n      Caption = '&File'\r\n      object "
                      "Open1: TMenuItem"),
            std::string::npos)
      << text;

  form->Show();
  Pump();
  // This is the picture of the whole window, frame and bar included, whereas PixelAt reads the
  // form's own picture. Positions below are therefore offset by 3 across and by 3 + 19 down.
  const Bitmap window = WindowImage(form->Handle());
  ASSERT_EQ(window.Height(), form->Height());
  const int32_t barTop = 3 + 19, clientTop = barTop + kMenuBarHeight;
  const std::vector<TMenuBarItem> items = MenuBarItems(*menu);
  ASSERT_EQ(items.size(), 2u) << "a hidden item takes no room";
  EXPECT_EQ(items[0].rect.Left, 0);
  EXPECT_EQ(items[1].rect.Left, items[0].rect.Right);
  int text0 = 0, grey1 = 0, underline = 0;
  for (int32_t y = barTop; y < clientTop; ++y)
    for (int32_t x = 3; x < 3 + 160; ++x) {
      const uint32_t p = window.Pixel(x, y);
      // Item rectangles are measured from the bar's left end, which is at x = 3 in the window. A
      // pixel right of the second item belongs to neither, so dark or grey there fails as well.
      const bool inFirst = x - 3 < items[0].rect.Right,
                 inSecond = !inFirst && x - 3 < items[1].rect.Right;
      if (p == 0x000000) {
        EXPECT_TRUE(inFirst) << x << "," << y << ": dark text outside the enabled item";
        ++text0;
      } else if (p == 0x808080) {
        EXPECT_TRUE(inSecond) << x << "," << y;
        // Black and grey are counted by item, the bar's face colour and white may appear anywhere,
        // and any other colour is reported with its position.
        ++grey1;
      } else if (p != 0xC0C0C0 && p != 0xFFFFFF) {
        ADD_FAILURE() << x << "," << y << " is " << std::hex << p;
      }
    }
  // Lower bounds are enough to show that text was drawn, without tying the test to the exact
  // shapes of the letters.
  EXPECT_GT(text0, 15);
  EXPECT_GT(grey1, 10) << "a disabled item is grey";
  // '&' underlines the F: a row of dark pixels under the text, below the letters' baseline.
  for (int32_t y = clientTop - 6; y < clientTop; ++y) {
    // Counts the black pixels of one row across the first item. The largest count among the bar's
    // last six rows is kept, and the underline must give at least 4.
    int run = 0;
    for (int32_t x = 3; x < 3 + items[0].rect.Right; ++x) run += window.Pixel(x, y) == 0;
    underline = std::max(underline, run);
  }
  EXPECT_GE(underline, 4);

  // The bar goes with its menu; the client area keeps its place on the window.
  TComponent::Free(menu);
  // The form must let go of a menu that is freed before it. The window keeps its height, so the
  // client area gains what the bar took up.
  EXPECT_EQ(form->Menu(), nullptr);
  EXPECT_EQ(form->ClientHeight(), 40 + kMenuBarHeight);
  Pump();
  EXPECT_EQ(WindowImage(form->Handle()).Height(), form->Height());
}

TEST_F(ExtControlsTest, TheCentredPositionsCentreOverTheScreenTheOwnerOrTheMainForm) {
  const TSize screen = display().ScreenSize();
  TComponentPtr<TForm> owner(new TForm(nullptr));
  owner->SetBounds(100, 100, 300, 200);
  owner->Show();
  struct Case {
    TPosition position;
    TComponent* owner;
    TPoint at;
  };
  // The forms under test are 100 x 50, so centring puts the corner at half of what remains in each
  // direction.
  const TPoint onScreen{(screen.cx - 100) / 2, (screen.cy - 50) / 2};
  // There may be no main form, or a hidden one, in which case the expected place is the centre of
  // the screen.
  const TCustomForm* main = Application().MainForm();
  const TPoint onMain = main && main->Visible() ? TPoint{main->Left() + (main->Width() - 100) / 2,
                                                         main->Top() + (main->Height() - 50) / 2}
                                                : onScreen;
  // The owner covers 300 x 200 from (100, 100), so centring over it gives 100 + (300 - 100) / 2 =
  // 200 and 100 + (200 - 50) / 2 = 175. The three screen positions are given an owner too, to show
  // that it makes no difference to them.
  const std::vector<Case> cases = {
      {poDesigned, nullptr, {5, 6}},
      {poScreenCenter, owner.get(), onScreen},
      {poDesktopCenter, owner.get(), onScreen},
      {poWorkAreaCenter, owner.get(), onScreen},
      {poOwnerFormCenter, owner.get(), {200, 175}},
      {poOwnerFormCenter, nullptr, onMain},  // no owner form: over the main form, if shown
      {poMainFormCenter, owner.get(), onMain},
  };
  for (const Case& c : cases) {
    // Each form is freed at the end of its turn, before the owner declared above it goes.
    TComponentPtr<TForm> form(new TForm(c.owner));
    form->SetBounds(5, 6, 100, 50);
    form->SetPosition(c.position);
    form->Show();
    EXPECT_EQ(TPoint(form->Left(), form->Top()), c.at) << kPositionNames[size_t(c.position)];
  }
}

TEST_F(ExtControlsTest, MenuItemsMoveBetweenParentsAndGoWithTheirOwner) {
  TComponentPtr<TMainMenu> menu(new TMainMenu(nullptr));
  auto* a = new TMenuItem(nullptr);
  auto* b = new TMenuItem(nullptr);
  menu->Items()->Add(a);
  menu->Items()->Add(b);
  // Adding an item that already has a parent moves it, so the menu's count drops from two to one.
  a->Add(b);
  EXPECT_EQ(menu->Items()->Count(), 1);
  EXPECT_EQ(b->Parent(), a);
  // Since b is now inside a, putting a under b would close a loop, and the call must throw
  // instead.
  EXPECT_THROW(b->Add(a), EInvalidOperation);
  int changes = 0;
  struct Counter : TObject {
    int* n;
    void Changed(TObject*) { ++*n; }
  } counter;
  counter.n = &changes;
  // The handler is set only after the items are in place, so the count covers just the caption.
  // That change is two levels down and must reach the menu exactly once.
  menu->SetOnChange(TNotifyEvent(&counter, &Counter::Changed));
  b->SetCaption("B");
  EXPECT_EQ(changes, 1);
  // A deleted item takes itself out of its parent, so the menu does not meet it again when it
  // frees the rest.
  delete b;
  EXPECT_EQ(a->Count(), 0);
  // The counter is declared after the menu and so is destroyed before it. Clearing the handler
  // keeps the menu's own destruction from calling into an object that is gone.
  menu->SetOnChange({});
  // The unowned items go with the menu (ASan sees any left behind).
}

}  // namespace
