// The frames of top-level forms in the headless display's whole-window pictures, and the
// close box that scripted clicks reach in client coordinates.
#include <string>

#include "FormsFixture.h"
#include "platform/forms/WindowFrame.h"
#include "support/PixelCompare.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

constexpr uint32_t kNavy = 0x000080, kWhite = 0xFFFFFF, kFace = 0xC0C0C0, kBlack = 0x000000,
                   kGrey = 0x808080;

class WindowFrameTest : public FormsTest {
 protected:
  // A shown 200 x 120 client area in yellow with the given border, and the whole window.
  Bitmap Framed(TFormBorderStyle style,
                TBorderIcons icons = {biSystemMenu, biMinimize, biMaximize}) {
    TLogForm* f = NewForm();
    f->SetBorderStyle(style);
    f->SetBorderIcons(icons);
    f->SetClientWidth(200);
    f->SetClientHeight(120);
    f->SetColor(clYellow);
    f->SetCaption("Frame test");
    ShowAndPump();
    return WindowImage(f->Handle());
  }
  static int Count(const Bitmap& b, const TRect& r, uint32_t colour) {
    int n = 0;
    for (int32_t y = r.Top; y < r.Bottom; ++y)
      for (int32_t x = r.Left; x < r.Right; ++x) n += b.Pixel(x, y) == colour;
    return n;
  }
};

TEST_F(WindowFrameTest, EachBorderStyleHasItsEdgesCaptionBarAndButtons) {
  struct Row {
    TFormBorderStyle style;
    TBorderIcons icons;
    int32_t border, caption;  // frame metrics of the style
    bool icon, minMax, help;
  };
  const TBorderIcons normal{biSystemMenu, biMinimize, biMaximize};
  const Row rows[] = {
      {bsSingle, normal, 3, 19, true, true, false},
      {bsSizeable, normal, 4, 19, true, true, false},
      {bsDialog, normal, 3, 19, false, false, false},
      {bsDialog, {biSystemMenu, biHelp}, 3, 19, false, false, true},
      {bsToolWindow, normal, 3, 16, false, false, false},
      {bsSingle, {}, 3, 19, false, false, false},  // no system menu: no buttons at all
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.style));
    const Bitmap w = Framed(r.style, r.icons);
    ASSERT_EQ(w.Width(), 200 + 2 * r.border);
    ASSERT_EQ(w.Height(), 120 + 2 * r.border + r.caption);
    // The raised edge: light and white at the top left, black and grey at the bottom right.
    EXPECT_EQ(w.Pixel(5, 0), kFace);
    EXPECT_EQ(w.Pixel(5, 1), kWhite);
    EXPECT_EQ(w.Pixel(5, w.Height() - 1), kBlack);
    EXPECT_EQ(w.Pixel(w.Width() - 2, 30), kGrey);
    EXPECT_EQ(w.Pixel(w.Width() - 1, 0), kBlack);  // the shadow takes the far corners
    // The bar of the active caption, and the face-coloured line between it and the client.
    const TRect bar = Rect(r.border, r.border, w.Width() - r.border, r.border + r.caption - 1);
    EXPECT_EQ(w.Pixel(bar.Left + 70, bar.Top), kNavy);
    EXPECT_EQ(w.Pixel(bar.Left + 70, bar.Bottom), kFace);
    EXPECT_GT(Count(w, Rect(bar.Left, bar.Top, bar.Left + 90, bar.Bottom), kWhite), 40)
        << "caption text";

    const TRect close = CloseBoxRect(form_->Handle());
    EXPECT_EQ(close.IsEmpty(), !r.icons.Contains(biSystemMenu));
    // Each button's top edge is a run of white in the bar's third row.
    int buttons = 0;
    for (int32_t x = bar.Right - 80; x < bar.Right; ++x)
      buttons += w.Pixel(x, bar.Top + 2) == kWhite && w.Pixel(x - 1, bar.Top + 2) != kWhite;
    const int expected = r.icons.Contains(biSystemMenu) ? 1 + (r.minMax ? 2 : 0) + r.help : 0;
    EXPECT_EQ(buttons, expected);
    // The icon at the left end of the bar brings black and white of its own.
    EXPECT_EQ(Count(w, Bounds(bar.Left + 1, bar.Top + 1, 16, 16), kBlack) > 0, r.icon);
    if (!close.IsEmpty()) {
      // The close box in window coordinates: black cross on the face, a white top edge.
      TRect box = close;
      OffsetRect(box, r.border, r.border + r.caption);
      EXPECT_EQ(box.Right, bar.Right - 2);
      EXPECT_EQ(w.Pixel(box.Left + 2, box.Top), kWhite);
      EXPECT_EQ(w.Pixel(box.Left, box.Bottom - 1), kBlack);
      EXPECT_GT(Count(w, box, kBlack), int(box.Width()) + int(box.Height()) + 10);
    }
    // The client area is the picture, untouched.
    const Bitmap& client = display().Picture(form_->Handle());
    for (int32_t y = 0; y < client.Height(); y += 7)
      for (int32_t x = 0; x < client.Width(); x += 5)
        ASSERT_EQ(w.Pixel(x + r.border, y + r.border + r.caption), client.Pixel(x, y));
  }
}

TEST_F(WindowFrameTest, ABorderlessFormIsItsPictureAndAnInactiveOneIsGrey) {
  const Bitmap none = Framed(bsNone);
  EXPECT_TRUE(none == display().Picture(form_->Handle()));
  EXPECT_TRUE(CloseBoxRect(form_->Handle()).IsEmpty());

  // A form that is not active (here: hidden again) has the inactive caption colours.
  Framed(bsSingle);
  form_->Hide();
  Pump();
  const Bitmap inactive = WindowImage(form_->Handle());
  EXPECT_EQ(inactive.Pixel(90, 5), kGrey);
  EXPECT_EQ(Count(inactive, Rect(22, 3, 90, 21), kWhite), 0);
  EXPECT_GT(Count(inactive, Rect(22, 3, 90, 21), kFace), 40) << "caption text, inactive";
}

// A client area of no width (or a negative one, which is none) still has its frame.
TEST_F(WindowFrameTest, AFormWithoutClientWidthIsItsFrameAlone) {
  for (const int32_t width : {0, -5}) {
    SCOPED_TRACE(width);
    TLogForm* f = NewForm();
    f->SetBorderStyle(bsSingle);
    f->SetClientWidth(width);
    f->SetClientHeight(40);
    ShowAndPump();
    const Bitmap framed = WindowImage(f->Handle());
    EXPECT_EQ(framed.Width(), 6);
    EXPECT_EQ(framed.Height(), 40 + 6 + 19);
    EXPECT_EQ(framed.Pixel(2, 30), kFace);  // the border beside where the client would be
  }
}

TEST_F(WindowFrameTest, AClickOnTheCloseBoxClosesTheFormAsTheWindowManagerWould) {
  Framed(bsToolWindow);
  const TRect box = CloseBoxRect(form_->Handle());
  ASSERT_FALSE(box.IsEmpty());
  EXPECT_LT(box.Bottom, 0);  // above the client area
  const int32_t cx = (box.Left + box.Right) / 2, cy = (box.Top + box.Bottom) / 2;

  // A press elsewhere that is released on the box does nothing, nor does a press on the box
  // released elsewhere; the client area hears of neither.
  display().Press(form_->Handle(), 20, 20);
  display().Release(form_->Handle(), cx, cy);
  display().Press(form_->Handle(), cx, cy);
  display().Release(form_->Handle(), cx - 40, cy);
  Pump();
  EXPECT_TRUE(form_->Visible());

  display().Click(form_->Handle(), cx, cy);
  Pump();
  EXPECT_FALSE(form_->Visible());

  // Modal: the click ends the loop as a cancel.
  display().OnWaitForInput = [&] {
    display().OnWaitForInput = nullptr;
    display().Click(form_->Handle(), cx, cy);
    return true;
  };
  EXPECT_EQ(form_->ShowModal(), mrCancel);
}

TEST_F(WindowFrameTest, TheCloseBoxOfAWindowBehindAModalOneIsDead) {
  Framed(bsSingle);
  const TRect box = CloseBoxRect(form_->Handle());
  TComponentPtr<TForm> dialog(new TForm(nullptr));
  dialog->SetBorderStyle(bsDialog);
  display().OnWaitForInput = [&] {
    display().OnWaitForInput = [&] {
      display().OnWaitForInput = nullptr;
      display().CloseWindow(dialog->Handle());
      return true;
    };
    display().Click(form_->Handle(), box.Left + 3, box.Top + 3);
    return true;
  };
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(form_->Visible());
}

}  // namespace
