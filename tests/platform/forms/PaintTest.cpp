#include <filesystem>

#include "FormsFixture.h"
#include "platform/graphics/Image.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

class PaintTest : public FormsTest {};

const uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x008000, kBlue = 0x0000FF,
               kYellow = 0xFFFF00;

}  // namespace

TEST_F(PaintTest, TheNextPassPaintsExactlyTheMarkedControls) {
  TLogForm* form = NewForm();
  TProbe* a = Make<TProbe>(form, form, "A", Bounds(10, 10, 20, 20), clRed);
  TProbe* b = Make<TProbe>(form, form, "B", Bounds(40, 10, 20, 20), clGreen);
  TProbe* c = Make<TProbe>(form, form, "C", Bounds(70, 10, 20, 20), clBlue);
  form->Show();
  Pump();
  EXPECT_EQ(Log(), (std::vector<std::string>{"Form paint", "A paint", "B paint", "C paint"}));
  Log().clear();

  a->Invalidate();
  c->Invalidate();
  EXPECT_TRUE(Log().empty());  // marking paints nothing
  Pump();
  // The form paints the marked areas (under them), then only the marked children.
  EXPECT_EQ(Log(), (std::vector<std::string>{"Form paint", "A paint", "C paint"}));
  EXPECT_EQ(PixelAt(form, 15, 15), kRed);
  EXPECT_EQ(PixelAt(form, 45, 15), kGreen);  // B kept its pixels
  EXPECT_EQ(PixelAt(form, 75, 15), kBlue);
  Log().clear();
  Pump();
  EXPECT_TRUE(Log().empty());  // nothing left to paint
  (void)b;
}

TEST_F(PaintTest, WindowlessChildrenPaintAfterTheParentThroughTheirOriginAndClip) {
  TLogForm* form = NewForm();
  TProbe* a = Make<TProbe>(form, form, "A", Bounds(10, 20, 30, 10), clRed);
  a->paintRect = Rect(-50, -50, 5, 5);  // reaches far outside its own rectangle
  TProbe* b = Make<TProbe>(form, form, "B", Bounds(20, 25, 30, 20), clBlue);  // above A
  form->Show();
  Pump();
  EXPECT_EQ(Log(), (std::vector<std::string>{"Form paint", "A paint", "B paint"}));
  const Bitmap& pic = display().Picture(form->Handle());
  EXPECT_EQ(pic.Pixel(10, 20), kRed);    // A's (0, 0)
  EXPECT_EQ(pic.Pixel(14, 24), kRed);    // A's (4, 4)
  EXPECT_EQ(pic.Pixel(15, 24), kWhite);  // A's (5, 4): outside what it painted
  EXPECT_EQ(pic.Pixel(9, 20), kWhite);   // left of A: clipped away
  EXPECT_EQ(pic.Pixel(10, 19), kWhite);  // above A: clipped away
  EXPECT_EQ(pic.Pixel(20, 25), kBlue);   // B covers A
  (void)b;
}

TEST_F(PaintTest, NestedWindowsAreClippedOutOfTheirParentsAndSavedAsPng) {
  TLogForm* form = NewForm();
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(20, 20, 100, 60), clYellow);
  TProbe* inner = Make<TProbe>(form, panel, "Inner", Bounds(5, 5, 10, 10), clRed);
  TProbe* under = Make<TProbe>(form, form, "Under", Bounds(0, 0, 30, 30), clBlue);
  form->Show();
  Pump();
  // The form, its windowless children, then the windowed child with its own.
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"Form paint", "Under paint", "Panel paint", "Inner paint"}));
  EXPECT_EQ(PixelAt(form, 25, 25), kRed);     // the panel's child at (5, 5)
  EXPECT_EQ(PixelAt(form, 22, 22), kYellow);  // the window covers the form's child
  EXPECT_EQ(PixelAt(form, 19, 19), kBlue);
  Log().clear();

  // Repainting what lies under the panel leaves the panel's pixels alone.
  under->Invalidate();
  Pump();
  EXPECT_EQ(Log(), (std::vector<std::string>{"Form paint", "Under paint"}));
  EXPECT_EQ(PixelAt(form, 22, 22), kYellow);

  const std::string path =
      (std::filesystem::temp_directory_path() / ("forms_" + std::to_string(getpid()) + ".png"))
          .string();
  display().SavePNG(form->Handle(), path);
  Bitmap back = LoadPNG(path);
  std::filesystem::remove(path);
  EXPECT_EQ(back.Width(), 200);
  EXPECT_EQ(back.Height(), 120);
  EXPECT_EQ(back.Pixel(25, 25), kRed);
  (void)inner;
}

TEST_F(PaintTest, UpdatePaintsAtOnceAndMovingUncoversTheParent) {
  TLogForm* form = NewForm();
  TProbe* a = Make<TProbe>(form, form, "A", Bounds(10, 10, 20, 20), clRed);
  ShowAndPump();
  a->SetColor(clGreen);  // marks it
  a->Update();
  EXPECT_EQ(Log(), (std::vector<std::string>{"Form paint", "A paint"}));
  EXPECT_EQ(PixelAt(form, 15, 15), kGreen);
  Log().clear();
  a->SetLeft(100);
  Pump();
  EXPECT_EQ(PixelAt(form, 15, 15), kWhite);  // where it was, the form shows again
  EXPECT_EQ(PixelAt(form, 105, 15), kGreen);
}

TEST_F(PaintTest, PaintToDrawsAControlWithoutAWindow) {
  TLogForm* form = NewForm();
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(0, 0, 40, 30), clYellow);
  Make<TProbe>(form, panel, "Inner", Bounds(5, 5, 10, 10), clRed);
  Bitmap out(50, 50);
  DeviceContext dc(&out);
  panel->PaintTo(dc, 3, 4);
  EXPECT_FALSE(panel->HandleAllocated());
  EXPECT_EQ(out.Pixel(3, 4), kYellow);
  EXPECT_EQ(out.Pixel(8, 9), kRed);
  EXPECT_EQ(out.Pixel(43, 4), kWhite);
}

TEST_F(PaintTest, ACanvasOutsideAPaintDrawsOnTheWindowThatShowsTheControl) {
  TLogForm* form = NewForm();
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(20, 20, 100, 60), clYellow);
  TProbe* a = Make<TProbe>(form, panel, "A", Bounds(10, 10, 20, 20), clRed);
  ShowAndPump();
  const int presents = display().PresentCount(form->Handle());
  a->Canvas()->Brush()->SetColor(clBlue);
  a->Canvas()->FillRect(Rect(-5, -5, 5, 5));  // at once, from A's corner, clipped to A
  EXPECT_EQ(PixelAt(form, 30, 30), kBlue);
  EXPECT_EQ(PixelAt(form, 34, 34), kBlue);
  EXPECT_EQ(PixelAt(form, 35, 35), kRed);
  EXPECT_EQ(PixelAt(form, 29, 29), kYellow);
  Pump();  // shown at the next pass, and the context is let go
  EXPECT_EQ(display().PresentCount(form->Handle()), presents + 1);
  EXPECT_FALSE(a->Canvas()->HandleAllocated());
  EXPECT_TRUE(Log().empty());

  TProbe* loose = Make<TProbe>(form, nullptr, "Loose", Bounds(0, 0, 5, 5), clRed);
  try {
    loose->Canvas()->FillRect(Rect(0, 0, 1, 1));
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Control 'Loose' has no parent window");
  }
}

TEST_F(PaintTest, AHeadlessRunDrivesNestedControlsAndSavesThePicture) {
  // A form with a panel holding a windowless button-like probe; a click recolours it.
  TLogForm* form = NewForm();
  TBox* panel = Make<TBox>(form, form, "Panel", Bounds(0, 0, 200, 120), clYellow);
  panel->inset = 4;
  TProbe* button = Make<TProbe>(form, panel, "Button", Bounds(0, 0, 50, 30), clRed);
  button->SetAlign(alBottom);
  struct Recolour {
    TProbe* p;
    void Click(TObject*) { p->SetColor(clGreen); }
  } recolour{button};
  button->SetOnClick(TNotifyEvent(&recolour, &Recolour::Click));
  display().OnWaitForInput = [&] {
    display().OnWaitForInput = nullptr;
    display().Click(form->Handle(), 100, 100);
    return true;
  };
  EXPECT_EQ(button->BoundsRect(), Bounds(4, 86, 192, 30));
  EXPECT_EQ(form->ShowModal(), mrCancel);  // ends when the script has run out
  const std::string path =
      (std::filesystem::temp_directory_path() / ("run_" + std::to_string(getpid()) + ".png"))
          .string();
  display().SavePNG(form->Handle(), path);
  Bitmap pic = LoadPNG(path);
  std::filesystem::remove(path);
  EXPECT_EQ(pic.Pixel(2, 2), kYellow);
  EXPECT_EQ(pic.Pixel(100, 100), kGreen);
  EXPECT_EQ(pic.Pixel(100, 117), kYellow);
}
