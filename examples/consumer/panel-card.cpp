// panel-card [FILE]: a multi panel on a gradient background, painted into a bitmap and saved
// as a PNG (default panel.png). It names only the controls' headers and links only
// Zun::controls: the decoration and platform libraries come with it.
#include <zun/controls/ZunTMultiPanel.h>
#include <zun/platform/graphics/Image.h>

#include <cstdio>
#include <exception>
#include <string>

using namespace zun;
using namespace zun::platform;

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "panel.png";
  try {
    TComponent owner(nullptr);
    auto* background = new TBackground(&owner);
    background->Gradient()->SetFillStyle(TFStyle::Vertical);
    background->Gradient()->SetBeginColor(clWhite);
    background->Gradient()->SetEndColor(clPurple);

    auto* panel = new TMultiPanel(&owner);
    panel->SetBounds(0, 0, 200, 80);
    panel->SetBackground(background);
    panel->SetCaption("Panel");

    Bitmap picture(200, 80);
    DeviceContext dc(&picture);
    panel->PaintTo(dc, 0, 0);
    SavePNG(picture, path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "panel-card: %s\n", e.what());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
