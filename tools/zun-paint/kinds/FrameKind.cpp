// kind=frame: DrawFrame of the case's settings; the handed-back rectangle goes to <name>.rect.
#include <array>
#include <fstream>

#include "decoration/FrameRenderer.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {
using namespace zun::platform;

namespace {
TFrameStyle ParseFrameStyle(const std::string& name) {
  static const std::array<const char*, 9> names = {
      "frameSolid",      "frameRaised",  "frameLowered",   "frameNone",         "frameFramedUp",
      "frameFramedDown", "framePanelUp", "framePanelDown", "frameLightBordered"};
  for (size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return TFrameStyle(i);
  throw CaseError("unknown frame style '" + name + "'");
}

const KindRegistrar frameKind("frame", [](const Case& c, Bitmap& dest, const std::string& outdir) {
  DeviceContext dc(&dest);
  TRect r{c.Int("l"), c.Int("t"), c.Int("r"), c.Int("b")};
  int ringsLeft = 0;
  DrawFrameSettings(ParseFrameStyle(c.Str("style")), c.Int("fw"), c.Int("offset"),
                    c.ColorOrNone("hl"), c.ColorOrNone("sh"), c.ColorOrNone("solid"), ringsLeft,
                    &dc, r);
  if (outdir.empty()) return;
  const std::string path = outdir + "/" + c.Str("name") + ".rect";
  std::ofstream out(path);
  out << r.Left << ' ' << r.Top << ' ' << r.Right << ' ' << r.Bottom << '\n';
  if (!out) throw CaseError(path + ": cannot write");
});
}  // namespace

}  // namespace zun::paint
