// zun-view on the layouts of inherited forms and of forms holding inline frames, with and
// without the ancestor's or the frame's own layout at hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ViewFixture.h"
#include "platform/forms/Application.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "support/RunTool.h"
#include "tools/zun-view/kit/LayoutView.h"

namespace fs = std::filesystem;
using namespace zun::platform;
using zun::test::RunTool;
using zun::test::ToolResult;
using zun::view::TLayoutView;
using zun::view::TPlaceholder;
using zun::view::TViewNote;
using zun::view::TViewOptions;

namespace {

// The ancestor. Its panel's height and colour are not set again by kUpdate, so finding 50 and
// clRed in the result proves that they came from here.
const char* const kBase =
    "object BaseDlg: TBaseDlg\n"
    "  Caption = 'Base'\n"
    "  ClientHeight = 100\n"
    "  ClientWidth = 200\n"
    "  object pnlBody: TPanel\n"
    "    Left = 0\n"
    "    Top = 0\n"
    "    Width = 100\n"
    "    Height = 50\n"
    "    Color = clRed\n"
    "    object lblTitle: TLabel\n"
    "      Left = 4\n"
    "      Top = 4\n"
    "      Width = 30\n"
    "      Height = 13\n"
    "      Caption = 'Base'\n"
    "    end\n"
    "  end\n"
    "end\n";

const char* const kUpdate =
    "inherited UpdateDlg: TUpdateDlg\n"
    "  Caption = 'Update'\n"
    "  inherited pnlBody: TPanel\n"
    "    Width = 409\n"
    "    inherited lblTitle: TLabel\n"
    "      Caption = 'Update'\n"
    "    end\n"
    "  end\n"
    "end\n";

// The frame's own layout gives it a size of 120 by 60 at the origin and one label, whose caption a
// holder may override.
const char* const kFrame =
    "object Frame1: TFrame1\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 120\n"
    "  Height = 60\n"
    "  TabOrder = 0\n"
    "  object Label1: TLabel\n"
    "    Left = 4\n"
    "    Top = 4\n"
    "    Width = 50\n"
    "    Height = 13\n"
    "    Caption = 'Frame'\n"
    "  end\n"
    "end\n";

const char* const kHolder =
    "object Form1: TForm1\n"
    "  ClientHeight = 160\n"
    "  ClientWidth = 140\n"
    "  inline FrameCategory: TFrame1\n"
    "    Left = 10\n"
    "    Top = 20\n"
    "    inherited Label1: TLabel\n"
    "      Caption = 'Category'\n"
    "    end\n"
    "  end\n"
    "  inline FrameOther: TFrame1\n"
    "    Left = 10\n"
    "    Top = 90\n"
    "  end\n"
    "end\n";

class InheritedLayout : public zun::test::ViewFixture {
 protected:
  // Every run of a test writes to this one path, so a check that no picture was written has to
  // come before the first run that succeeds.
  std::string Png() const { return (dir_ / "out.png").string(); }
};

// Follows a dotted path one owner at a time: "FrameCategory.Label1" looks up FrameCategory in the
// root, then Label1 in what was found. Names belong to owners, not to parents, so a label inside a
// panel is found directly from the form. The result is null when a step finds nothing or the last
// component is not a T.
template <class T>
T* Find(TComponent* root, const char* path) {
  TComponent* c = root;
  std::string rest = path;
  while (c && !rest.empty()) {
    const size_t dot = rest.find('.');
    c = c->FindComponent(rest.substr(0, dot));
    rest = dot == std::string::npos ? "" : rest.substr(dot + 1);
  }
  return dynamic_cast<T*>(c);
}

// Reads one descendant layout in three ways: strictly without its ancestor, with the ancestor, and
// leniently with placeholders. The tool's status and messages are checked first, then a
// TLayoutView with matching options is built in the test itself to look at the components.
TEST_F(InheritedLayout, AnAncestorIsReadFirstOrTheErrorStaysOrItsPartsAreNew) {
  const std::string base = Write("base.dfm", kBase), update = Write("update.dfm", kUpdate);

  const ToolResult strict = View({"--png", Png(), update});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err, update + ":3: Ancestor for 'pnlBody' not found\n");
  EXPECT_FALSE(fs::exists(Png()));

  // With the ancestor, the form is the base's with the changes over it: nothing to report.
  const ToolResult full = View({"--png", Png(), "--ancestor", base, update});
  ASSERT_EQ(full.status, 0) << full.err;
  EXPECT_EQ(full.err, "");
  TViewOptions options;
  // The counterpart of --ancestor: the file's name for messages, together with its parsed layout.
  options.ancestors.push_back({base, ParseLayout(kBase)});
  {
    TLayoutView view(kUpdate, options);
    TCustomForm* form = view.Form();
    EXPECT_EQ(form->Name(), "UpdateDlg");
    EXPECT_EQ(form->Caption(), "Update");
    // kUpdate sets no client size, so 200 can only be the ancestor's.
    EXPECT_EQ(form->ClientWidth(), 200);
    auto* body = Find<TPanel>(form, "pnlBody");
    ASSERT_NE(body, nullptr);
    // The descendant's width wins over the ancestor's 100, while the height and colour it leaves
    // alone stay as they were.
    EXPECT_EQ(body->Width(), 409);
    EXPECT_EQ(body->Height(), 50);
    EXPECT_EQ(body->Color(), clRed);
    auto* title = Find<TLabel>(form, "lblTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Caption(), "Update");
    // The inherited label is changed where it is, inside the ancestor's panel, and not created
    // again on the form.
    EXPECT_EQ(title->Parent(), body);
  }

  // Without it, each inherited component is a new one of its class, reported once.
  const ToolResult lenient = View({"--png", Png(), "--placeholders", update});
  ASSERT_EQ(lenient.status, 0) << lenient.err;
  EXPECT_EQ(lenient.err, update + ":3: Ancestor for 'pnlBody' not found; read as a new TPanel\n" +
                             update +
                             ":5: Ancestor for 'lblTitle' not found; read as a new TLabel\n");
  // The options are reused, so the ancestor has to go first; otherwise the blocks would still find
  // their ancestors and nothing would be read as new.
  options.ancestors.clear();
  options.placeholders = true;
  TLayoutView view(kUpdate, options);
  auto* body = Find<TPanel>(view.Form(), "pnlBody");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Width(), 409);
  EXPECT_EQ(body->Height(), 41);  // a new panel's
  ASSERT_NE(Find<TLabel>(view.Form(), "lblTitle"), nullptr);

  // An error in an ancestor names that file.
  const std::string broken =
      Write("broken.dfm", "object BaseDlg: TBaseDlg\n  Colour = clRed\nend\n");
  const ToolResult inAncestor = View({"--png", Png(), "--ancestor", broken, update});
  EXPECT_EQ(inAncestor.status, 1);
  EXPECT_EQ(inAncestor.err,
            broken + ":2: Error reading BaseDlg.Colour: Property Colour does not exist\n");

  // A missing ancestor file is the tool's usual error for an input.
  const ToolResult missing =
      View({"--png", Png(), "--ancestor", (dir_ / "no.dfm").string(), update});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no.dfm: cannot open"), std::string::npos) << missing.err;
}

// An inherited block can lack both its ancestor and a known class. The grid is then reported for
// each of the two and drawn as a placeholder, while the action list, whose block gives no position
// or size, is left out.
TEST_F(InheritedLayout, AnInheritedPartOfAnUnknownClassWithoutItsAncestorIsAPlaceholder) {
  const std::string layout = Write("grid.dfm",
                                   "inherited GridDlg: TGridDlg\n"
                                   "  inherited grdItems: TStringGrid\n"
                                   "    Width = 150\n"
                                   "    object lblIn: TLabel\n"
                                   "      Caption = 'In'\n"
                                   "    end\n"
                                   "  end\n"
                                   "  inherited ActionList1: TActionList\n"
                                   "  end\n"
                                   "end\n");
  const ToolResult r = View({"--png", Png(), "--placeholders", layout});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Count(r.err, "Ancestor for 'grdItems' not found"), 1u) << r.err;
  EXPECT_EQ(Count(r.err, "Class TStringGrid not found; shown as a placeholder"), 1u) << r.err;
  EXPECT_EQ(Count(r.err, "Class TActionList not found; left out"), 1u) << r.err;
  TViewOptions options;
  options.placeholders = true;
  TLayoutView view(zun::test::Slurp(layout), options);
  auto* grid = Find<TPlaceholder>(view.Form(), "grdItems");
  ASSERT_NE(grid, nullptr);
  // The placeholder remembers the class name from the layout and takes the common properties, such
  // as the width of 150, like a real control.
  EXPECT_EQ(grid->StandsFor(), "TStringGrid");
  EXPECT_EQ(grid->Width(), 150);
  auto* in = Find<TLabel>(view.Form(), "lblIn");
  ASSERT_NE(in, nullptr);
  // The label is nested in the grid's block, so it must end up inside the placeholder and not be
  // dropped with the unknown class.
  EXPECT_EQ(in->Parent(), grid);
}

TEST_F(InheritedLayout, AnInlineFrameIsReadFromItsOwnLayoutBesideOrInASearchedFolder) {
  const std::string holder = Write("form/holder.dfm", kHolder);
  // Lies in the searched folder and starts with the word object but is no layout. The search has
  // to pass over it without an error.
  Write("form/unrelated.txt", "object is a word\n");
  // Run once for each way of finding the frame, so both must give the same components. A failed
  // ASSERT leaves only this lambda, and the test goes on after the call.
  const auto check = [&](const TViewOptions& options) {
    TLayoutView view(zun::test::Slurp(holder), options);
    auto* category = Find<TCustomFrame>(view.Form(), "FrameCategory");
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->Parent(), view.Form());
    // Left 10 and top 20 come from the inline block, width 120 and height 60 from the frame's own
    // layout, whose position of 0, 0 is overridden.
    EXPECT_EQ(category->BoundsRect(), Bounds(10, 20, 120, 60));  // the frame's size, placed
    auto* label = Find<TLabel>(view.Form(), "FrameCategory.Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Category");
    EXPECT_EQ(label->Parent(), category);
    // Each frame has its own parts, under the same names.
    auto* other = Find<TLabel>(view.Form(), "FrameOther.Label1");
    ASSERT_NE(other, nullptr);
    // The first block's caption of Category must not leak into the second copy, which keeps the
    // frame's own text.
    EXPECT_EQ(other->Caption(), "Frame");
  };

  // Beside the form.
  const std::string beside = Write("form/frame1.dfm", kFrame);
  // No --search here: the tool looks in the folder of the layout it was given.
  ASSERT_EQ(View({"--png", Png(), holder}).status, 0);
  TViewOptions options;
  // A TLayoutView built directly is told which folders to search, and which file its text came
  // from.
  options.frameDirs = {(dir_ / "form").string()};
  options.layoutFile = holder;
  check(options);
  // The frame must be gone from beside the form, or the strict and placeholder runs below would
  // still find it.
  fs::remove(beside);

  // Elsewhere: an error, a placeholder, or found with --search (a binary layout here).
  Write("frames/frame1.dfm", LayoutTextToBinary(kFrame));
  const ToolResult strict = View({"--png", Png(), holder});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err, holder + ":4: Class TFrame1 not found\n");
  const ToolResult lenient = View({"--png", Png(), "--placeholders", holder});
  ASSERT_EQ(lenient.status, 0) << lenient.err;
  // Two inline blocks use TFrame1, but the note must come once.
  EXPECT_EQ(Count(lenient.err, "Frame TFrame1 not found; shown as a placeholder"), 1u)
      << lenient.err;
  // Only the first block has an inherited Label1, so there is one such note.
  EXPECT_EQ(Count(lenient.err, "Ancestor for 'Label1' not found; read as a new TLabel"), 1u)
      << lenient.err;
  {
    // Works on a copy, because the last check needs options without placeholders: there the frame
    // has to be really found.
    TViewOptions p = options;
    p.placeholders = true;
    TLayoutView view(zun::test::Slurp(holder), p);
    auto* box = Find<TPlaceholder>(view.Form(), "FrameCategory");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->StandsFor(), "TFrame1");
    auto* label = Find<TLabel>(view.Form(), "FrameCategory.Label1");
    ASSERT_NE(label, nullptr) << "the block's children are kept";
    EXPECT_EQ(label->Parent(), box);
    EXPECT_EQ(label->Caption(), "Category");
  }
  // A search folder that does not exist is a wrong command line, status 2, and not a layout error,
  // status 1.
  EXPECT_EQ(View({"--png", Png(), "--search", (dir_ / "nowhere").string(), holder}).status, 2);
  const ToolResult searched =
      View({"--png", Png(), "--search", (dir_ / "frames").string(), holder});
  ASSERT_EQ(searched.status, 0) << searched.err;
  EXPECT_EQ(searched.err, "");
  // Added after the form's own folder, which no longer holds the frame, so the search has to go on
  // to the second entry.
  options.frameDirs.push_back((dir_ / "frames").string());
  check(options);
}

TEST_F(InheritedLayout, AnErrorInAFramesOwnLayoutNamesTheInlineBlockAndTheFrame) {
  // The file is not named after the class: frame.dfm holds TFrame1. The search therefore has to go
  // by what a layout declares and not by its file name.
  Write("frame.dfm",
        "object Frame1: TFrame1\n"
        "  object Picker1: TDateTimePicker\n"
        "    Left = 1\n"
        "    Top = 1\n"
        "    Width = 20\n"
        "    Height = 20\n"
        "  end\n"
        "end\n");
  const std::string holder = Write("holder.dfm",
                                   "object Form1: TForm1\n"
                                   "  inline Frame: TFrame1\n"
                                   "  end\n"
                                   "end\n");
  const ToolResult strict = View({"--png", Png(), holder});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err,
            holder + ":2: Class TDateTimePicker not found on line 2 of the layout of TFrame1\n");
  // With placeholders the frame's own unknown classes are placeholders too, noted there.
  const ToolResult lenient = View({"--png", Png(), "--placeholders", holder});
  ASSERT_EQ(lenient.status, 0) << lenient.err;
  // In the lenient run the note gives the frame's file directly, without the holder's line.
  EXPECT_EQ(lenient.err, (dir_ / "frame.dfm").string() +
                             ":2: Class TDateTimePicker not found; shown as a placeholder\n");
}

// Covers two references. FocusControl inside the inline block names Panel1, which exists only in
// the frame, so it has to be looked up among the frame's parts. PopupMenu names a component that
// is left out, so the property loses its value with a note instead of failing the whole layout.
TEST_F(InheritedLayout, ReferencesInAnInlineBlockNameTheFramesPartsOrAreLetGo) {
  Write("frame.dfm",
        "object Frame1: TFrame1\n"
        "  object Panel1: TPanel\n"
        "  end\n"
        "  object Label1: TLabel\n"
        "  end\n"
        "end\n");
  const std::string holder = Write("holder.dfm",
                                   "object Form1: TForm1\n"
                                   "  PopupMenu = PopupActionBar1\n"
                                   "  inline Frame: TFrame1\n"
                                   "    inherited Label1: TLabel\n"
                                   "      FocusControl = Panel1\n"
                                   "    end\n"
                                   "  end\n"
                                   "  object PopupActionBar1: TPopupActionBar\n"
                                   "  end\n"
                                   "end\n");
  // The menu's class is unknown and it has no place: left out, and so is the reference to it.
  const ToolResult strict = View({"--png", Png(), holder});
  EXPECT_EQ(strict.status, 1);
  const ToolResult lenient = View({"--png", Png(), "--placeholders", holder});
  ASSERT_EQ(lenient.status, 0) << lenient.err;
  // The note says TForm and not TForm1, because the form's own class is unknown to the tool and a
  // plain TForm is built for it.
  EXPECT_EQ(Count(lenient.err, "Value PopupActionBar1 of TForm.PopupMenu unknown"), 1u)
      << lenient.err;
  TViewOptions options;
  options.placeholders = true;
  options.frameDirs = {dir_.string()};
  options.layoutFile = holder;
  TLayoutView view(zun::test::Slurp(holder), options);
  auto* label = Find<TLabel>(view.Form(), "Frame.Label1");
  ASSERT_NE(label, nullptr);
  // Compares the components themselves, so a panel of the same name elsewhere would not do.
  EXPECT_EQ(label->FocusControl(), Find<TPanel>(view.Form(), "Frame.Panel1"));
}

TEST_F(InheritedLayout, AFrameThatHoldsItselfIsAnErrorNotARunaway) {
  // The frame's layout holds an inline block of its own class, so reading that block would mean
  // reading this same layout again without end.
  Write("loop.dfm",
        "object Loop: TLoopFrame\n"
        "  inline Inner: TLoopFrame\n"
        "  end\n"
        "end\n");
  const std::string holder = Write("holder.dfm",
                                   "object Form1: TForm1\n"
                                   "  inline Outer: TLoopFrame\n"
                                   "  end\n"
                                   "end\n");
  // Placeholders do not soften this error: the run still has to end with status 1.
  const ToolResult r = View({"--png", Png(), "--placeholders", holder});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Frame TLoopFrame contains itself"), std::string::npos) << r.err;
}

TEST_F(InheritedLayout, AnUnknownEnumerationValueIsAnErrorOrLeavesTheDefault) {
  const std::string layout = Write("pos.dfm",
                                   "object Form1: TForm1\n"
                                   "  Position = poSomewhereElse\n"
                                   "  BorderIcons = [biSystemMenu, biFloat]\n"
                                   "  object Panel1: TPanel\n"
                                   "    BevelOuter = bvShiny\n"
                                   "  end\n"
                                   "  object Panel2: TPanel\n"
                                   "    BevelOuter = bvShiny\n"
                                   "  end\n"
                                   "end\n");
  const ToolResult strict = View({"--png", Png(), layout});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err, layout + ":2: Error reading Form1.Position: Invalid property value\n");
  const ToolResult lenient = View({"--png", Png(), "--placeholders", layout});
  ASSERT_EQ(lenient.status, 0) << lenient.err;
  EXPECT_EQ(lenient.err,
            layout + ":2: Value poSomewhereElse of TForm.Position unknown; left at its default\n" +
                layout +
                ":3: Value [biSystemMenu, biFloat] of TForm.BorderIcons unknown; left at " +
                "its default\n" + layout +
                ":5: Value bvShiny of TPanel.BevelOuter unknown; left at its default\n");
  TViewOptions options;
  options.placeholders = true;
  TLayoutView view(zun::test::Slurp(layout), options);
  auto* form = dynamic_cast<TForm*>(view.Form());
  ASSERT_NE(form, nullptr);
  // The unknown name was dropped, so the form has the position a new one starts with.
  EXPECT_EQ(form->Position(), poDesigned);
  // One unknown member discards the whole set. The known biSystemMenu is not kept alone; all three
  // default icons are there.
  EXPECT_EQ(form->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
  // A value of the wrong kind is still a broken layout.
  const std::string wrong = Write("wrong.dfm", "object Form1: TForm1\n  Position = 'x'\nend\n");
  // A string is no enumeration name at all, so even --placeholders does not let it pass.
  EXPECT_EQ(View({"--png", Png(), "--placeholders", wrong}).status, 1);
}

}  // namespace
