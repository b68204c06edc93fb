// kind=label: a real multi label of the destination's size painted over the destination, as
// over its parent's surface (a transparent one leaves the destination showing).
//
// Keys: the text keys (font height style color) and `text` for the caption; `lcolor` (the
// label's Color), `transparent`, `wrap` (1/0, default 0), `align` (a TAlignment name, default
// taLeftJustify); the 3D keys `three style3d offset repetition repcolor repwidth hl sh` and the
// frame keys `fstyle fw foffset fhl fsh fsolid`, each defaulting to the label's own setting;
// `back` and `letters` (`none`, `solid` or `gradient`, default none) for Background and
// FontBackground, with `bsolid` or `gstyle gbegin gend gn` for back and `lsolid` or
// `lgstyle lgbegin lgend lgn` for letters.
#include "controls/ZunTMultiLabel.h"
#include "platform/graphics/DC.h"
#include "tools/zun-paint/kinds/Cases.h"
#include "tools/zun-paint/kinds/TextCase.h"

namespace zun::paint {
namespace {
using namespace zun::platform;

// Enumerations are written with their streamed names; a key that is not given keeps the
// object's own setting.
template <class Obj, class E, size_t N>
void SetEnum(Obj& obj, void (Obj::*set)(E), const TEnumNames<E, N>& names, const Case& c,
             const std::string& key) {
  if (c.Has(key)) (obj.*set)(ParseName(names, c.Str(key), key.c_str()));
}

bool Flag(const Case& c, const std::string& key) {
  const int v = c.Int(key, 0);
  if (v != 0 && v != 1) throw CaseError(key + " must be 1 or 0");
  return v == 1;
}

// The background of one role (`back` or `letters`), or none.
TBackground* MakeBackground(const Case& c, const std::string& role, const std::string& solidKey,
                            const std::string& g, TComponentPtr<TBackground>& holder) {
  const std::string kind = c.Str(role, "none");
  if (kind == "none") return nullptr;
  holder.reset(new TBackground(nullptr));
  if (kind == "solid") {
    holder->SetSolidColor(c.Color(solidKey));
    holder->SetBackgroundStyle(TBStyle::bSolidcolor);
  } else if (kind == "gradient") {
    TGradient& gradient = *holder->Gradient();
    SetEnum(gradient, &TGradient::SetFillStyle, kFStyleNames, c, g + "style");
    gradient.SetBeginColor(c.Color(g + "begin"));
    gradient.SetEndColor(c.Color(g + "end"));
    gradient.SetNoOfColors(c.Int(g + "n"));
  } else {
    throw CaseError("unknown " + role + " '" + kind + "'");
  }
  return holder.get();
}

void PaintLabelCase(const Case& c, Bitmap& dest, const std::string&) {
  TComponentPtr<TBackground> back, letters;
  TComponentPtr<TMultiLabel> label(new TMultiLabel(nullptr));
  label->SetBounds(0, 0, c.Int("w"), c.Int("h"));
  label->SetCaption(PercentDecode(c.Str("text")));
  label->Font()->SetLogFont(CaseFont(c));
  if (c.Has("lcolor")) label->SetColor(c.Color("lcolor"));
  label->SetTransparent(Flag(c, "transparent"));
  label->SetWordWrap(Flag(c, "wrap"));
  SetEnum<TCustomLabel>(*label, &TCustomLabel::SetAlignment, kAlignmentNames, c, "align");

  TFont3D& f3 = *label->Font3D();
  if (c.Has("three")) f3.SetThreeDimensional(Flag(c, "three"));
  SetEnum(f3, &TFont3D::SetStyle3D, kStyle3DNames, c, "style3d");
  if (c.Has("offset")) f3.SetOffset(c.Int("offset"));
  SetEnum(f3, &TFont3D::SetRepetition, kRepeatNames, c, "repetition");
  if (c.Has("repcolor")) f3.SetRepetitionColor(c.Color("repcolor"));
  if (c.Has("repwidth")) f3.SetRepetitionwidth(c.Int("repwidth"));
  if (c.Has("hl")) f3.SetHighlight(c.Color("hl"));
  if (c.Has("sh")) f3.SetShadow(c.Color("sh"));

  TFrame& frame = *label->Frame();
  SetEnum(frame, &TFrame::SetFrameStyle, kFrameStyleNames, c, "fstyle");
  if (c.Has("fw")) frame.SetFrameWidth(c.Int("fw"));
  if (c.Has("foffset")) frame.SetOffset(c.Int("foffset"));
  if (c.Has("fhl")) frame.SetHighlight(c.ColorOrNone("fhl"));
  if (c.Has("fsh")) frame.SetShadow(c.ColorOrNone("fsh"));
  if (c.Has("fsolid")) frame.SetSolid(c.ColorOrNone("fsolid"));

  label->SetBackground(MakeBackground(c, "back", "bsolid", "g", back));
  label->SetFontBackground(MakeBackground(c, "letters", "lsolid", "lg", letters));

  DeviceContext dc(&dest);
  label->PaintOn(dc);
}

ZUN_PAINT_KIND(label, PaintLabelCase);

}  // namespace
}  // namespace zun::paint
