// kind=gradient: the gradient renderer over w x h of the destination.
#include "decoration/GradientRenderer.h"
#include "platform/graphics/DC.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {
namespace {

void PaintGradientCase(const Case& c, platform::Bitmap& dest, const std::string&) {
  const TFStyle style = ParseName(kFStyleNames, c.Str("style"), "style");
  // The in-between lines are given as colours; the renderer reads them as colour texts.
  std::vector<std::string> between;
  for (platform::COLORREF col : c.ColorList("between"))
    between.push_back(platform::ColorToString(col));
  platform::DeviceContext dc(&dest);
  PaintGradientSettings({style, c.Color("begin"), c.Color("end"), c.Int("n")}, between, &dc,
                        c.Int("w"), c.Int("h"), c.ColorOrNone("bg"), c.Int("forward") != 0);
}

const KindRegistrar kRegistrar("gradient", PaintGradientCase);

}  // namespace
}  // namespace zun::paint
