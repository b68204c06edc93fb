// kind=text3d: Draw3DText with a font and every 3D setting of the case, to look at 3D text.
#include "decoration/Text3DRenderer.h"
#include "tools/zun-paint/kinds/Cases.h"
#include "tools/zun-paint/kinds/Text3DCase.h"
#include "tools/zun-paint/kinds/TextCase.h"

namespace zun::paint {
using namespace zun::platform;

namespace {

ZUN_PAINT_KIND(text3d, [](const Case& c, Bitmap& dest, const std::string&) {
  DeviceContext dc(&dest);
  const TRect r{c.Int("l"), c.Int("t"), c.Int("r"), c.Int("b")};
  Draw3DTextSettings(ParseText3DSettings(c), CaseFont(c), &dc, r, PercentDecode(c.Str("text")),
                     ParseTextFlags(c.Str("flags")));
});

}  // namespace
}  // namespace zun::paint
