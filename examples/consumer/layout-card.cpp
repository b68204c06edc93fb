// layout-card [FILE]: reads a form layout of a multi panel on a gradient background, classes
// the program's code never names, paints the panel and saves it as a PNG (default
// layout.png). Zun::zun keeps every class of the collection for layouts to create; built
// against Zun::controls alone (layout-card-controls), the program calls the controls'
// registration call, which links and registers them and the classes beneath.
#include <zun/zun.h>

#include <cstdio>
#include <exception>
#include <string>

using namespace zun;
using namespace zun::platform;

const char* const kLayout =
    "object Card: TComponent\n"
    "  object Back: TBackground\n"
    "    Gradient.FillStyle = Circle\n"
    "    Gradient.BeginColor = clYellow\n"
    "    Gradient.EndColor = clMaroon\n"
    "  end\n"
    "  object Panel: TMultiPanel\n"
    "    Width = 160\n"
    "    Height = 80\n"
    "    Background = Back\n"
    "    Caption = 'From a layout'\n"
    "  end\n"
    "end\n";

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "layout.png";
  try {
#ifdef LAYOUT_CARD_REGISTERS_CLASSES
    RegisterControlClasses();
#endif
    TComponent card(nullptr);
    ReadComponentLayout(&card, kLayout);
    auto* panel = static_cast<TWinControl*>(card.FindComponent("Panel"));
    Bitmap picture(panel->Width(), panel->Height());
    DeviceContext dc(&picture);
    panel->PaintTo(dc, 0, 0);
    SavePNG(picture, path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "layout-card: %s\n", e.what());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
