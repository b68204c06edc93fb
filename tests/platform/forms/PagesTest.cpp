/*
 * Loads a dialog from layout text, then checks its alignment, painting, clicks, a page change and
 * the text written back from it. The steps build on one another: the image's position, measured
 * once the form is shown, gives the points for the pixel checks and the first click. The page
 * change that follows decides what the same point shows and which page the written text names as
 * active.
 */
#include "FormsFixture.h"
#include "platform/classes/Streaming.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

class PagesTest : public FormsTest {};

// A dialog shaped as the about box is: pages filling a tool window, a right-aligned panel
// holding a centred picture on the first page.
const char* kDialog =
    "object Form: TLogForm\r\n"
    "  Left = 204\r\n"
    "  Top = 161\r\n"
    "  ActiveControl = PageControl1\r\n"
    "  BorderStyle = bsToolWindow\r\n"
    "  ClientHeight = 215\r\n"
    "  ClientWidth = 375\r\n"
    "  object PageControl1: TPageControl\r\n"
    "    Left = 0\r\n"
    "    Top = 0\r\n"
    "    Width = 375\r\n"
    "    Height = 215\r\n"
    "    ActivePage = AboutT\r\n"
    "    Align = alClient\r\n"
    "    Font.Charset = DEFAULT_CHARSET\r\n"
    "    Font.Color = clWindowText\r\n"
    "    Font.Height = -11\r\n"
    "    Font.Name = 'MS Sans Serif'\r\n"
    "    Font.Style = [fsBold]\r\n"
    "    ParentFont = False\r\n"
    "    TabOrder = 0\r\n"
    "    object AboutT: TTabSheet\r\n"
    "      Caption = 'About'\r\n"
    "      object Back: TPanel\r\n"
    "        Left = 0\r\n"
    "        Top = 0\r\n"
    "        Width = 367\r\n"
    "        Height = 187\r\n"
    "        Align = alClient\r\n"
    "        Color = clNavy\r\n"
    "        TabOrder = 0\r\n"
    "        object Panel3: TPanel\r\n"
    "          Left = 231\r\n"
    "          Top = 1\r\n"
    "          Width = 135\r\n"
    "          Height = 185\r\n"
    "          Align = alRight\r\n"
    "          BevelInner = bvRaised\r\n"
    "          BevelOuter = bvLowered\r\n"
    "          BorderWidth = 1\r\n"
    "          Color = clBlack\r\n"
    "          TabOrder = 0\r\n"
    "          object Image2: TImage\r\n"
    "            Left = 3\r\n"
    "            Top = 3\r\n"
    "            Width = 129\r\n"
    "            Height = 179\r\n"
    "            Cursor = crHelp\r\n"
    "            Align = alClient\r\n"
    "            AutoSize = True\r\n"
    "            Center = True\r\n"
    "            OnClick = ProbeClick\r\n"
    "          end\r\n"
    "        end\r\n"
    "      end\r\n"
    "    end\r\n"
    "    object Copyright: TTabSheet\r\n"
    "      Caption = 'Copyright Information'\r\n"
    "      object Note: TLabel\r\n"
    "        Left = 0\r\n"
    "        Top = 0\r\n"
    "        Width = 367\r\n"
    "        Height = 16\r\n"
    "        Align = alTop\r\n"
    "        Alignment = taCenter\r\n"
    "        Caption = ' The Zun Component Collection'\r\n"
    "        Transparent = True\r\n"
    "      end\r\n"
    "    end\r\n"
    "  end\r\n"
    "end\r\n";

}  // namespace

TEST_F(PagesTest, AnAboutBoxShapedDialogLaysOutSwitchesPagesAndTakesClicks) {
  // The components are looked up on the form, however deeply the text nests them. The casts below
  // are unchecked, so each type must match the one its name has in kDialog.
  TComponentPtr<TComponent> root(CreateFromLayout(kDialog));
  auto* form = static_cast<TLogForm*>(root.get());
  auto* pages = static_cast<TPageControl*>(form->FindComponent("PageControl1"));
  auto* about = static_cast<TTabSheet*>(form->FindComponent("AboutT"));
  auto* copyright = static_cast<TTabSheet*>(form->FindComponent("Copyright"));
  auto* image = static_cast<TImage*>(form->FindComponent("Image2"));
  ASSERT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->Pages(0), about);
  EXPECT_EQ(about->PageControl(), pages);
  EXPECT_EQ(pages->ActivePage(), about);
  EXPECT_TRUE(about->Visible());
  EXPECT_FALSE(copyright->Visible());
  EXPECT_EQ(form->ActiveControl(), pages);
  // The page control is 375 x 215. The page leaves 4 pixels free at the left, right and bottom and
  // 24 at the top for the tabs, so 375 - 8 = 367 and 215 - 28 = 187.
  EXPECT_EQ(about->BoundsRect(), Bounds(4, 24, 367, 187));
  // Panel3 insets its client by 3 on each side: outer bevel 1, border 1, inner bevel 1. That
  // leaves 135 - 6 = 129 by 185 - 6 = 179.
  EXPECT_EQ(image->BoundsRect(), Bounds(3, 3, 129, 179));
  EXPECT_EQ(image->Cursor(), crHelp);

  // A picture smaller than the image is centred in it.
  TBitmap bmp;
  bmp.SetWidth(29);
  bmp.SetHeight(19);
  bmp.Canvas()->Brush()->SetColor(clRed);
  bmp.Canvas()->FillRect(Rect(0, 0, 29, 19));
  image->Picture()->SetGraphic(&bmp);
  // (129 - 29) / 2 = 50 and (179 - 19) / 2 = 80. AutoSize is on in the layout, yet the aligned
  // image keeps its size, or there would be no margin to centre in.
  EXPECT_EQ(image->DestRect(), Bounds(50, 80, 29, 19));

  form->Show();
  Pump();
  const TPoint origin = image->ClientToScreen({0, 0});
  const TPoint formOrigin = form->ClientOrigin();
  // The image's corner in the form's client coordinates, which the pixel checks and clicks use.
  // The picture covers 50 to 78 across and 80 to 98 down from here, so (60, 90) hits it and (5, 5)
  // misses it.
  const int32_t ix = origin.X - formOrigin.X, iy = origin.Y - formOrigin.Y;
  EXPECT_EQ(PixelAt(form, ix + 60, iy + 90), 0xFF0000u);  // the picture
  EXPECT_EQ(PixelAt(form, ix + 5, iy + 5), 0x000000u);    // Panel3's colour around it
  EXPECT_EQ(PixelAt(form, 300, 10), 0xC0C0C0u);           // beside the tabs
  Log().clear();
  display().Click(form->Handle(), ix + 60, iy + 90);
  Pump();
  EXPECT_EQ(Log().back(), "Image2 handled");
  EXPECT_EQ(PointerCursor(), crHelp);  // the picture shows the help cursor
  display().MoveTo(form->Handle(), 300, 10);
  Pump();
  EXPECT_EQ(PointerCursor(), crArrow);

  // A click on the second tab shows its page.
  int changes = 0;
  struct Counter {
    int* n;
    void Changed(TObject*) { ++*n; }
  } counter{&changes};
  // Set after loading and showing, so the count covers just the page change made by the click
  // below.
  pages->SetOnChange(TNotifyEvent(&counter, &Counter::Changed));
  const TRect tab = pages->TabRect(1);
  // Moves the display's clock on, so that this click is well apart in time from the one on the
  // image.
  display().AdvanceTime(1000);
  display().Click(form->Handle(), (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
  Pump();
  EXPECT_EQ(pages->ActivePage(), copyright);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(about->Visible());
  EXPECT_TRUE(pages->Focused());
  // Same point as the red pixel above: the image must vanish along with its page.
  EXPECT_EQ(PixelAt(form, ix + 60, iy + 90), 0xC0C0C0u);  // the other page, in clBtnFace

  // The caption must follow the header line directly, so nothing may be written between them, such
  // as the bounds that the page control gave the page.
  const std::string text = WriteComponentLayoutText(form);
  EXPECT_NE(text.find("    object AboutT: TTabSheet\r\n      Caption = 'About'\r\n"),
            std::string::npos)
      << text;
  // The layout was loaded with AboutT here; the text must name the page the click made active.
  EXPECT_NE(text.find("    ActivePage = Copyright\r\n"), std::string::npos);
}
