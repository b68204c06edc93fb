// kind=frame: DrawFrame of the case's settings; the handed-back rectangle goes to <name>.rect.
#include <fstream>

#include "decoration/FrameRenderer.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {
using namespace zun::platform;

namespace {
const KindRegistrar frameKind("frame", [](const Case& c, Bitmap& dest, const std::string& outdir) {
  DeviceContext dc(&dest);
  TRect r{c.Int("l"), c.Int("t"), c.Int("r"), c.Int("b")};
  int ringsLeft = 0;
  DrawFrameSettings(ParseName(kFrameStyleNames, c.Str("style"), "frame style"), c.Int("fw"),
                    c.Int("offset"), c.ColorOrNone("hl"), c.ColorOrNone("sh"),
                    c.ColorOrNone("solid"), ringsLeft, &dc, r);
  if (outdir.empty()) return;
  const std::string path = outdir + "/" + c.Str("name") + ".rect";
  std::ofstream out(path);
  out << r.Left << ' ' << r.Top << ' ' << r.Right << ' ' << r.Bottom << '\n';
  if (!out) throw CaseError(path + ": cannot write");
});
}  // namespace

}  // namespace zun::paint
