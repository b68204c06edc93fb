// kind=button: the flat button's picture in one interaction state, painted over the destination as
// over the button's own canvas; `caption` (percent-encoded) gives it a caption, none by default.
#include "controls/ZunTOffice97Btn.h"
#include "platform/graphics/DC.h"
#include "tools/zun-paint/kinds/Cases.h"
#include "tools/zun-paint/kinds/TextCase.h"

namespace zun::paint {
namespace {
using namespace zun::platform;

// The case gives the bevel colours resolved; the button draws them as system colours.
class SysColorsFor {
 public:
  SysColorsFor(COLORREF highlight, COLORREF shadow)
      : highlight_(GetSysColor(COLOR_BTNHIGHLIGHT)), shadow_(GetSysColor(COLOR_BTNSHADOW)) {
    SetSysColor(COLOR_BTNHIGHLIGHT, highlight);
    SetSysColor(COLOR_BTNSHADOW, shadow);
  }
  SysColorsFor(const SysColorsFor&) = delete;
  SysColorsFor& operator=(const SysColorsFor&) = delete;
  ~SysColorsFor() {
    SetSysColor(COLOR_BTNHIGHLIGHT, highlight_);
    SetSysColor(COLOR_BTNSHADOW, shadow_);
  }

 private:
  COLORREF highlight_, shadow_;
};

void PaintButtonCase(const Case& c, Bitmap& dest, const std::string&) {
  const SysColorsFor colors(c.Color("hl"), c.Color("sh"));
  TComponentPtr<TOffice97Btn> button(new TOffice97Btn(nullptr));
  button->SetBounds(0, 0, c.Int("w"), c.Int("h"));
  button->SetCaption(c.Has("caption") ? PercentDecode(c.Str("caption")) : "");
  button->SetRoundSize(c.Int("rs"));
  button->SetBorderColor(c.Color("border"));
  button->SetLedNormal(c.Color("lednormal"));
  button->SetLedIn(c.Color("ledin"));
  button->SetLedOut(c.Color("ledout"));

  TComponentPtr<TBackground> background;
  const std::string& fill = c.Str("bgfill");
  if (fill == "gradient") {
    background.reset(new TBackground(nullptr));
    TGradient& g = *background->Gradient();
    g.SetFillStyle(ParseName(kFStyleNames, c.Str("gstyle"), "gstyle"));
    g.SetBeginColor(c.Color("gbegin"));
    g.SetEndColor(c.Color("gend"));
    g.SetNoOfColors(c.Int("gn"));
    for (COLORREF col : c.ColorList("gbetween")) g.ColorsInbetween()->Add(ColorToString(col));
    background->SetBackgroundStyle(TBStyle::bGradient);
    button->SetBackground(background.get());
  } else if (fill != "none") {
    throw CaseError("unknown bgfill '" + fill + "'");
  }

  DeviceContext dc(&dest);
  PaintOffice97Btn(*button, &dc, c.Int("inside") != 0, c.Int("pressed") != 0,
                   uint16_t(c.Int("off")));
  // The button goes first, leaving its background's clients as it would on a form.
  button.reset();
}

ZUN_PAINT_KIND(button, PaintButtonCase);

}  // namespace
}  // namespace zun::paint
