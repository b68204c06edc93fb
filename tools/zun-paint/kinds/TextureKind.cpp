// kind=texture (PaintTexture of a generated image) and kind=transparent (DrawTransparent).
#include "decoration/TextureRenderer.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {
using namespace zun::platform;

namespace {
// Registers two kinds that both generate a source image from the case and draw it on the
// destination: one paints it in an image style over tw x th, the other draws it at (x, y) with a
// key colour.
const KindRegistrar textureKind("texture", [](const Case& c, Bitmap& dest, const std::string&) {
  const Bitmap image = MakeSourceImage(c);
  DeviceContext dc(&dest);
  // The mode has to be set before painting; without smode the context keeps its own.
  if (c.Has("smode")) {
    if (c.Str("smode") != "COLORONCOLOR") throw CaseError("unknown smode '" + c.Str("smode") + "'");
    dc.SetStretchBltMode(COLORONCOLOR);
  }
  PaintTextureSettings(image,
                       {ParseName(kImgStyleNames, c.Str("istyle"), "image style"),
                        c.ColorOrNone("tcolor"), c.Color("tback")},
                       &dc, c.Int("tw"), c.Int("th"), c.Color("solid"));
});

const KindRegistrar transparentKind("transparent", [](const Case& c, Bitmap& dest,
                                                      const std::string&) {
  const Bitmap image = MakeSourceImage(c);
  DeviceContext dc(&dest);
  DrawTransparent(&dc, image, c.Int("x"), c.Int("y"), c.Color("key"));
});
}  // namespace

}  // namespace zun::paint
