// kind=frame: DrawFrame of the case's settings; the handed-back rectangle goes to <name>.rect.
#include <sstream>

#include "decoration/FrameRenderer.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {
using namespace zun::platform;

namespace {
// Reads the frame settings and the rectangle from the case, draws the frame on the destination,
// and reports r as it stands after the drawing. r is not const, since the extra file records what
// the call left in it.
ZUN_PAINT_KIND(frame, [](const Case& c, Bitmap& dest, const std::string& outdir) {
  DeviceContext dc(&dest);
  TRect r{c.Int("l"), c.Int("t"), c.Int("r"), c.Int("b")};
  int ringsLeft = 0;
  const FrameSettings frame{.style = ParseName(kFrameStyleNames, c.Str("style"), "frame style"),
                            .frameWidth = c.Int("fw"),
                            .offset = c.Int("offset"),
                            .highlight = c.ColorOrNone("hl"),
                            .shadow = c.ColorOrNone("sh"),
                            .solid = c.ColorOrNone("solid")};
  DrawFrameSettings(frame, ringsLeft, &dc, r);
  // With no output directory the picture is the only result, and this kind then does not read
  // name.
  if (outdir.empty()) return;
  std::ostringstream out;
  out << r.Left << ' ' << r.Top << ' ' << r.Right << ' ' << r.Bottom << '\n';
  WriteCaseFile(outdir + "/" + c.Str("name") + ".rect", out.str());
});
}  // namespace

}  // namespace zun::paint
