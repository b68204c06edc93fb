#include "FormsFixture.h"
#include "platform/forms/ExtCtrls.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

class ImageOpacity : public FormsTest {};

// An image sized to its picture and then aligned to fill a larger parent must leave the parent
// to paint around the picture, instead of showing an unpainted area.
TEST_F(ImageOpacity, AnAlignedImageLargerThanItsPictureShowsItsParentAround) {
  TLogForm* form = NewForm();
  auto* panel = Make<TPanel>(form, form, "Panel", Rect(10, 10, 110, 90), clBlack);
  panel->SetBevelOuter(bvNone);
  auto* image = new TImage(form);
  TBitmap bmp(20, 10);
  bmp.Canvas()->Brush()->SetColor(clRed);
  bmp.Canvas()->FillRect(Rect(0, 0, 20, 10));
  image->SetAutoSize(true);
  image->SetCenter(true);
  image->Picture()->SetGraphic(&bmp);
  EXPECT_TRUE(image->ControlStyle().Contains(csOpaque));  // the picture covers it
  image->SetParent(panel);
  image->SetAlign(alClient);
  EXPECT_EQ(image->Width(), 100);
  EXPECT_FALSE(image->ControlStyle().Contains(csOpaque));
  ShowAndPump();
  EXPECT_EQ(PixelAt(form, 15, 15), 0x000000u);  // the panel around the picture
  EXPECT_EQ(PixelAt(form, 60, 50), 0xFF0000u);  // the centred picture
}

}  // namespace
