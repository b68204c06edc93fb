// gradient-card [FILE]: paints a card, a gradient inside a bevelled frame with a line of raised
// 3D text on it, into a bitmap and saves it as a PNG (default card.png).
#include <zun/zun.h>

#include <cstdio>
#include <exception>
#include <string>

using namespace zun;
using namespace zun::platform;

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "card.png";
  try {
    Bitmap card(240, 96);
    DeviceContext dc(&card);

    TGradient gradient(nullptr);
    gradient.SetFillStyle(TFStyle::Horizontal);
    gradient.SetBeginColor(clNavy);
    gradient.SetEndColor(clTeal);
    gradient.SetNoOfColors(64);
    PaintGradient(gradient, &dc, card.Width(), card.Height(), *gradient.ColorsInbetween(), clNone,
                  true);

    TFrame frame(nullptr);
    frame.SetFrameStyle(TFrameStyle::frameRaised);
    frame.SetFrameWidth(3);
    TRect inside{0, 0, card.Width(), card.Height()};
    DrawFrame(frame, &dc, inside);  // leaves inside as the room within the frame

    TFont3D effect(nullptr);
    effect.SetStyle3D(TStyle3D::fontRaised);
    effect.SetOffset(2);
    TFont font;
    font.SetName("DejaVu Sans");
    font.SetHeight(-32);
    font.SetStyle(fsBold);
    font.SetColor(clYellow);
    Draw3DText(effect, font, &dc, inside, "Zun " ZUN_VERSION,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    SavePNG(card, path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gradient-card: %s\n", e.what());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
