// The standard controls read from the layouts real forms hold and write them back as read:
// the class library's property names, defaults and order.
#include <string>

#include "FormsFixture.h"
#include "platform/classes/Streaming.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/StdCtrls.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

// Supplies the form helpers for tests that feed layout text to ReadComponentLayout and check the
// components it makes, the text written back, or the error raised.
class StdControlsLayout : public FormsTest {};

// One of each with the properties real layouts carry, as the class library writes them.
const char* const kControls =
    "object Form: TLogForm\r\n"
    "  Left = 0\r\n"
    "  Top = 0\r\n"
    "  ClientHeight = 300\r\n"
    "  ClientWidth = 400\r\n"
    "  Color = clBtnFace\r\n"
    "  Font.Charset = DEFAULT_CHARSET\r\n"
    "  Font.Color = clWindowText\r\n"
    "  Font.Height = -11\r\n"
    "  Font.Name = 'MS Sans Serif'\r\n"
    "  Font.Style = []\r\n"
    "  PixelsPerInch = 96\r\n"
    "  TextHeight = 13\r\n"
    "  object OkButton: TButton\r\n"
    "    Left = 312\r\n"
    "    Top = 8\r\n"
    "    Width = 75\r\n"
    "    Height = 25\r\n"
    "    Anchors = [akTop, akRight]\r\n"
    "    Caption = '&OK'\r\n"
    "    Default = True\r\n"
    "    ModalResult = 1\r\n"
    "    TabOrder = 0\r\n"
    "    OnClick = ProbeClick\r\n"
    "  end\r\n"
    "  object Help: TBitBtn\r\n"
    "    Left = 312\r\n"
    "    Top = 40\r\n"
    "    Width = 75\r\n"
    "    Height = 25\r\n"
    "    TabOrder = 1\r\n"
    "    Kind = bkCancel\r\n"
    "  end\r\n"
    "  object Check: TCheckBox\r\n"
    "    Left = 8\r\n"
    "    Top = 8\r\n"
    "    Width = 97\r\n"
    "    Height = 17\r\n"
    "    Hint = 'Tick it'\r\n"
    "    Caption = 'Tick'\r\n"
    "    Checked = True\r\n"
    "    ParentShowHint = False\r\n"
    "    ShowHint = True\r\n"
    "    State = cbChecked\r\n"
    "    TabOrder = 2\r\n"
    "  end\r\n"
    "  object Name: TEdit\r\n"
    "    Left = 8\r\n"
    "    Top = 32\r\n"
    "    Width = 121\r\n"
    "    Height = 21\r\n"
    "    Font.Charset = DEFAULT_CHARSET\r\n"
    "    Font.Color = clNavy\r\n"
    "    Font.Height = -11\r\n"
    "    Font.Name = 'MS Sans Serif'\r\n"
    "    Font.Style = []\r\n"
    "    ImeName = 'Chinese (Simplified) - US Keyboard'\r\n"
    "    MaxLength = 20\r\n"
    "    ParentFont = False\r\n"
    "    PasswordChar = '*'\r\n"
    "    TabOrder = 3\r\n"
    "    Text = 'secret'\r\n"
    "  end\r\n"
    "  object Notes: TMemo\r\n"
    "    Left = 8\r\n"
    "    Top = 60\r\n"
    "    Width = 185\r\n"
    "    Height = 89\r\n"
    "    Lines.Strings = (\r\n"
    "      'first'\r\n"
    "      'second')\r\n"
    "    ScrollBars = ssVertical\r\n"
    "    TabOrder = 4\r\n"
    "  end\r\n"
    "  object Choice: TComboBox\r\n"
    "    Left = 200\r\n"
    "    Top = 60\r\n"
    "    Width = 100\r\n"
    "    Height = 21\r\n"
    "    Style = csDropDownList\r\n"
    "    ItemHeight = 13\r\n"
    "    TabOrder = 5\r\n"
    "    Items.Strings = (\r\n"
    "      'one'\r\n"
    "      'two')\r\n"
    "  end\r\n"
    "  object Slider: TTrackBar\r\n"
    "    Left = 8\r\n"
    "    Top = 160\r\n"
    "    Width = 150\r\n"
    "    Height = 45\r\n"
    "    Max = 100\r\n"
    "    Frequency = 10\r\n"
    "    Position = 30\r\n"
    "    TabOrder = 6\r\n"
    "  end\r\n"
    "  object Status: TStatusBar\r\n"
    "    Left = 0\r\n"
    "    Top = 281\r\n"
    "    Width = 400\r\n"
    "    Height = 19\r\n"
    "    Panels = <\r\n"
    "      item\r\n"
    "        Text = 'Ready'\r\n"
    "        Width = 60\r\n"
    "      end\r\n"
    "      item\r\n"
    "        Alignment = taCenter\r\n"
    "        Bevel = pbNone\r\n"
    "        Width = 50\r\n"
    "      end>\r\n"
    "  end\r\n"
    "end\r\n";

// The text must come back byte for byte, so kControls may hold nothing but what the writer emits,
// in its order and spelling. A property at its default, or one out of order, would fail the last
// comparison even though it reads well.
TEST_F(StdControlsLayout, ReadLayoutsWriteBackAsTheyWereRead) {
  // Made directly, so what is written back comes from the layout and the form's own defaults.
  form_.reset(new TLogForm(nullptr));
  TLogForm* form = form_.get();
  // Creates the children from the class names in the text and gives them their names, which is
  // what the FindComponent calls below rely on.
  ReadComponentLayout(form, kControls);
  auto* ok = dynamic_cast<TButton*>(form->FindComponent("OkButton"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->Anchors(), (TAnchors{akTop, akRight}));
  // The layout gives just the name ProbeClick; reading has to resolve it to a method of the form
  // for the event to count as assigned.
  EXPECT_TRUE(ok->OnClick().Assigned());
  auto* help = dynamic_cast<TBitBtn*>(form->FindComponent("Help"));
  ASSERT_NE(help, nullptr);
  // The layout sets Kind = bkCancel and nothing else of this sort; caption, Cancel and ModalResult
  // all follow from it. The writer must therefore leave those three out again, or the text would
  // grow by what Kind already implies.
  EXPECT_EQ(help->Caption(), "Cancel") << "the kind's caption";
  EXPECT_TRUE(help->Cancel());
  EXPECT_EQ(help->ModalResult(), mrCancel);
  auto* status = dynamic_cast<TStatusBar*>(form->FindComponent("Status"));
  ASSERT_NE(status, nullptr);
  // Stops the test on a wrong count, because the lines below index the panels.
  ASSERT_EQ(status->Panels()->Count(), 2);
  EXPECT_EQ(status->Panels()->Items(0)->Text(), "Ready");
  // The second panel has no Text in the layout, and its Width of 50 is written back although the
  // first panel's is 60, so items keep their own values.
  EXPECT_EQ(status->Panels()->Items(1)->Bevel(), pbNone);
  EXPECT_EQ(status->Panels()->Items(1)->Width(), 50);
  auto* choice = dynamic_cast<TComboBox*>(form->FindComponent("Choice"));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->Items()->Count(), 2);
  // One comparison covers every property not checked above, such as the password character, the
  // memo's lines and the slider's position, along with the order of the controls and the line
  // ends.
  EXPECT_EQ(WriteComponentLayoutText(form), kControls);
}

// A list's ItemIndex is read while the list is still empty, so it cannot be checked on the spot:
// it has to be held until the items are in. Index 2 of three items then stands, while index 5 of
// one item falls back to -1, no selection.
TEST_F(StdControlsLayout, ItemIndexMayComeBeforeItsItemsAndAnIndexPastThemIsDropped) {
  TLogForm* form = NewForm();
  ReadComponentLayout(form,
                      "object Form: TLogForm\r\n"
                      "  object List: TListBox\r\n"
                      "    ItemIndex = 2\r\n"
                      "    Items.Strings = (\r\n"
                      "      'a'\r\n"
                      "      'b'\r\n"
                      "      'c')\r\n"
                      "  end\r\n"
                      "  object Group: TRadioGroup\r\n"
                      "    ItemIndex = 5\r\n"
                      "    Items.Strings = (\r\n"
                      "      'a')\r\n"
                      "  end\r\n"
                      "end\r\n");
  EXPECT_EQ(dynamic_cast<TListBox*>(form->FindComponent("List"))->ItemIndex(), 2);
  // Reading raises no error for the index past the end; the group just ends up with nothing
  // selected.
  EXPECT_EQ(dynamic_cast<TRadioGroup*>(form->FindComponent("Group"))->ItemIndex(), -1);
}

// An error raised by a control's setter must reach the caller as an EReadError that tells where in
// the layout it happened.
TEST_F(StdControlsLayout, ABadValueNamesItsProperty) {
  TLogForm* form = NewForm();
  try {
    ReadComponentLayout(form,
                        "object Form: TLogForm\r\n"
                        "  object Bar: TScrollBar\r\n"
                        "    PageSize = 500\r\n"
                        "  end\r\n"
                        "end\r\n");
    // Reached when the layout is accepted; without it a missing error would pass unnoticed.
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Error reading Bar.PageSize: Scrollbar property out of range on line 3");
  }
}

}  // namespace
