// first-form [FILE]: a form built in code: a panel on a gradient background, a label and an LED
// button whose click changes the label. Given FILE it clicks the button and saves the form as a
// PNG with no display; without, it runs in a window (ZUN_DISPLAY=sdl) until closed.
#include <zun/zun.h>

using namespace zun;
using namespace zun::platform;

struct FirstForm : TForm {
  TMultiLabel* label = new TMultiLabel(this);
  TOffice97Btn* button = new TOffice97Btn(this);
  FirstForm() : TForm(nullptr) {
    SetCaption("First form");
    SetClientWidth(220);
    SetClientHeight(110);
    auto* back = new TBackground(this);
    back->Gradient()->SetFillStyle(TFStyle::Horizontal);
    auto* panel = new TMultiPanel(this);
    panel->SetParent(this);
    panel->SetAlign(alClient);
    panel->SetBackground(back);
    label->SetParent(panel);
    label->SetBounds(10, 10, 200, 30);
    label->SetCaption("Not clicked yet");
    button->SetParent(panel);
    button->SetBounds(60, 60, 100, 30);
    button->SetCaption("Click me");
    button->SetOnClick({this, &FirstForm::ButtonClick});
  }
  void ButtonClick(TObject*) { label->SetCaption("Clicked"); }
};

int main(int argc, char** argv) try {
  if (argc > 1) SetDisplay(std::make_unique<THeadlessDisplay>());
  FirstForm form;
  if (argc == 1) return form.ShowModal(), 0;
  // Show() makes the window, and the message processing delivers the click and paints: a form
  // saved before both is a frame around a blank client area.
  form.Show();
  HeadlessDisplay()->Click(form.Handle(), 110, 75);
  Application().ProcessMessages();
  HeadlessDisplay()->SavePNG(form.Handle(), argv[1]);
} catch (const std::exception& e) {
  std::fprintf(stderr, "first-form: %s\n", e.what());
  return 1;
}
