/*
 * Reads a form from layout text, checks the controls it yields, and writes it out again. The
 * reader creates objects by their registered class names, so TLogForm, TBox and TProbe must stay
 * registered by the fixture. The form comes from the text rather than from NewForm, and the test's
 * own pointer frees it. Alignment, inherited colours and tab order are checked on the finished
 * tree, because they depend on more than one object's lines.
 */
#include "FormsFixture.h"
#include "platform/classes/Streaming.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

class LayoutTest : public FormsTest {};

// Some values only come right once the whole text is read. Side's bounds do not fit its alRight
// alignment, and Panel asks for TabOrder 1 before Other, which has 0, exists. Title has no Color
// line and Panel no Font lines, so those must come from their parents.
const char* kLayout =
    "object Form: TLogForm\r\n"
    "  Left = 204\r\n"
    "  Top = 161\r\n"
    "  BorderStyle = bsToolWindow\r\n"
    "  ClientHeight = 215\r\n"
    "  ClientWidth = 375\r\n"
    "  Color = clBtnFace\r\n"
    "  Font.Charset = DEFAULT_CHARSET\r\n"
    "  Font.Color = clWindowText\r\n"
    "  Font.Height = -11\r\n"
    "  Font.Name = 'MS Sans Serif'\r\n"
    "  Font.Style = []\r\n"
    "  PixelsPerInch = 96\r\n"
    "  TextHeight = 13\r\n"
    "  object Panel: TBox\r\n"
    "    Left = 0\r\n"
    "    Top = 0\r\n"
    "    Width = 367\r\n"
    "    Height = 187\r\n"
    "    Color = clNavy\r\n"
    "    TabOrder = 1\r\n"
    "    object Title: TProbe\r\n"
    "      Left = 31\r\n"
    "      Top = 4\r\n"
    "      Width = 166\r\n"
    "      Height = 53\r\n"
    "      Caption = 'Zun Component Collection '\r\n"
    "      Font.Charset = DEFAULT_CHARSET\r\n"
    "      Font.Color = clOlive\r\n"
    "      Font.Height = -16\r\n"
    "      Font.Name = 'MS Sans Serif'\r\n"
    "      Font.Style = [fsBold]\r\n"
    "      ParentFont = False\r\n"
    "      OnClick = ProbeClick\r\n"
    "    end\r\n"
    "    object Side: TBox\r\n"
    "      Left = 229\r\n"
    "      Top = 3\r\n"
    "      Width = 135\r\n"
    "      Height = 181\r\n"
    "      Align = alRight\r\n"
    "      Color = clBlack\r\n"
    "      TabOrder = 0\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object Other: TBox\r\n"
    "    Left = 0\r\n"
    "    Top = 190\r\n"
    "    Width = 20\r\n"
    "    Height = 20\r\n"
    "    TabOrder = 0\r\n"
    "  end\r\n"
    "end\r\n";

}  // namespace

TEST_F(LayoutTest, ALayoutNestsControlsInTheirParentsAndWritesBackTheSame) {
  TComponentPtr<TComponent> root(CreateFromLayout(kLayout));
  auto* form = dynamic_cast<TLogForm*>(root.get());
  // Fails here if the text produced no object or one of another class, before form is
  // dereferenced.
  ASSERT_NE(form, nullptr);
  auto* panel = static_cast<TBox*>(form->FindComponent("Panel"));
  auto* title = static_cast<TProbe*>(form->FindComponent("Title"));
  auto* side = static_cast<TBox*>(form->FindComponent("Side"));
  auto* other = static_cast<TBox*>(form->FindComponent("Other"));
  // Owned by the root, parented by the nesting.
  EXPECT_EQ(title->Owner(), form);
  EXPECT_EQ(panel->Parent(), form);
  EXPECT_EQ(title->Parent(), panel);
  EXPECT_EQ(side->Parent(), panel);
  EXPECT_EQ(form->ClientWidth(), 375);
  EXPECT_EQ(form->ClientHeight(), 215);
  // Panel is 367 by 187, so alRight puts Side at 367 - 135 = 232 with the full height. The
  // layout's 229, 3 and 181 are replaced, and only the width of 135 is kept.
  EXPECT_EQ(side->BoundsRect(), Bounds(232, 0, 135, 187));  // aligned once read
  // Fonts: the panel takes the form's, the title keeps its own.
  EXPECT_TRUE(panel->ParentFont());
  EXPECT_EQ(panel->Font()->Name(), "MS Sans Serif");
  EXPECT_FALSE(title->ParentFont());
  EXPECT_EQ(title->Font()->Color(), clOlive);
  EXPECT_EQ(title->Color(), clNavy);  // ParentColor from the panel
  EXPECT_EQ(side->TabOrder(), 0);
  // Panel was read first, yet keeps its 1 after Other has joined with 0.
  EXPECT_EQ(panel->TabOrder(), 1);
  EXPECT_EQ(other->TabOrder(), 0);
  // Calls the control directly with no window shown, so these two lines are all the log holds. The
  // second proves that the name ProbeClick was bound to the form's method.
  title->Click();
  EXPECT_EQ(Log(), (std::vector<std::string>{"Title click", "Title handled"}));

  const std::string text = WriteComponentLayoutText(form);
  // Title does not follow its parent's font, so its font lines and ParentFont = False must all be
  // written, and the handler appears by name.
  EXPECT_NE(text.find("    object Title: TProbe\r\n"
                      "      Left = 31\r\n"
                      "      Top = 4\r\n"
                      "      Width = 166\r\n"
                      "      Height = 53\r\n"
                      "      Caption = 'Zun Component Collection '\r\n"
                      "      Font.Charset = DEFAULT_CHARSET\r\n"
                      "      Font.Color = clOlive\r\n"
                      "      Font.Height = -16\r\n"
                      "      Font.Name = 'MS Sans Serif'\r\n"
                      "      Font.Style = [fsBold]\r\n"
                      "      ParentFont = False\r\n"
                      "      OnClick = ProbeClick\r\n"
                      "    end\r\n"),
            std::string::npos)
      << text;
  // Colour and font taken from the parent are not written; windowless children come first.
  EXPECT_EQ(text.find("Color = clNavy\r\n      Font"), std::string::npos);
  EXPECT_NE(text.find("  object Panel: TBox\r\n"), std::string::npos);
  EXPECT_LT(text.find("object Title"), text.find("object Side"));
  EXPECT_NE(text.find("  PixelsPerInch = 96\r\n  TextHeight = 13\r\n"), std::string::npos);
  TComponentPtr<TComponent> again(CreateFromLayout(text));
  // The second text is compared with the first, not with kLayout, because alignment has already
  // changed Side's bounds from those in kLayout.
  EXPECT_EQ(WriteComponentLayoutText(again.get()), text);
}
