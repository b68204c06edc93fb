// kind=panel: a multi panel of w x h painted onto the destination, as a form would show it.
// Keys that start with a capital letter are the panel's published properties, written as a
// layout writes them (`FrameOuter.FrameStyle=frameLowered`, `Caption='About'`); keys that start
// with `back.` are those of a background the panel is linked to (`back.SolidColor=clNavy`).
// Values are percent-decoded first, so `Caption='Zun%20About'` holds a blank.
#include <cctype>
#include <string>

#include "controls/ZunTMultiPanel.h"
#include "platform/classes/Streaming.h"
#include "platform/graphics/DC.h"
#include "tools/zun-paint/kinds/Cases.h"
#include "tools/zun-paint/kinds/TextCase.h"

namespace zun::paint {
namespace {
using namespace zun::platform;

void PaintPanelCase(const Case& c, Bitmap& dest, const std::string&) {
  std::string panel, back;
  for (const auto& [key, value] : c.keys) {
    const std::string line = "    " + key + " = " + PercentDecode(value) + "\r\n";
    if (std::isupper(static_cast<unsigned char>(key[0])))
      panel += line;
    else if (key.rfind("back.", 0) == 0)
      back += "    " + key.substr(5) + " = " + PercentDecode(value) + "\r\n";
  }
  const std::string size = "    Width = " + std::to_string(c.Int("w")) +
                           "\r\n    Height = " + std::to_string(c.Int("h")) + "\r\n";
  std::string layout = "object Case: TComponent\r\n  object Panel: TMultiPanel\r\n" + size +
                       (back.empty() ? "" : "    Background = Back\r\n") + panel + "  end\r\n";
  if (!back.empty()) layout += "  object Back: TBackground\r\n" + back + "  end\r\n";
  layout += "end\r\n";

  TComponentPtr<TComponent> root(new TComponent(nullptr));
  try {
    ReadComponentLayout(root.get(), layout);
  } catch (const EReadError& e) {
    throw CaseError(std::string("panel settings: ") + e.what());
  }
  auto* p = static_cast<TMultiPanel*>(root->FindComponent("Panel"));
  DeviceContext dc(&dest);
  p->PaintTo(dc, 0, 0);
}

ZUN_PAINT_KIND(panel, PaintPanelCase);

}  // namespace
}  // namespace zun::paint
