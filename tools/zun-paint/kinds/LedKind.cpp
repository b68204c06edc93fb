// kind=led: the LED figure with its cell's top-left corner at (x, y).
#include "decoration/LedRenderer.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {
using namespace zun::platform;

namespace {
ZUN_PAINT_KIND(led, [](const Case& c, Bitmap& dest, const std::string&) {
  DeviceContext dc(&dest);
  DrawLed(&dc, c.Int("x"), c.Int("y"), c.Color("color"));
});
}  // namespace

}  // namespace zun::paint
