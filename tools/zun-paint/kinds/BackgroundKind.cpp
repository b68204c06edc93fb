// kind=brush (the background's brush-pattern fill) and kind=bgtext (DrawBackgroundText), both
// through a real background component.
#include "decoration/ZunTBackground.h"
#include "platform/graphics/Graphics.h"
#include "tools/zun-paint/kinds/Cases.h"
#include "tools/zun-paint/kinds/Text3DCase.h"
#include "tools/zun-paint/kinds/TextCase.h"

namespace zun::paint {
using namespace zun::platform;

namespace {

// Reads a switch that must be exactly 0 or 1. An absent key gives the fallback, while a value such
// as 2 throws a CaseError instead of counting as true.
int Flag(const Case& c, const std::string& key, int fallback) {
  const int v = c.Int(key, fallback);
  if (v != 0 && v != 1) throw CaseError(key + " must be 1 or 0");
  return v;
}

// Paints only a brush fill. The mode chooses whether the fill is drawn as UseCurrent or
// SolidColor, and an unknown mode throws before a component is made. All the other keys are
// required too, since they are read without a fallback.
ZUN_PAINT_KIND(brush, [](const Case& c, Bitmap& dest, const std::string&) {
  const std::string& mode = c.Str("mode");
  TBStyle style;
  if (mode == "UseCurrent")
    style = TBStyle::bBrushFillUseCurrent;
  else if (mode == "SolidColor")
    style = TBStyle::bBrushFillSolidColor;
  else
    throw CaseError("unknown mode '" + mode + "'");
  TComponentPtr<TBackground> bg(new TBackground(nullptr));
  bg->BrushFill()->SetBrushStyle(ParseName(kBrushStyleNames, c.Str("bstyle"), "brush style"));
  bg->BrushFill()->SetBrushColor(c.Color("bcolor"));
  bg->SetSolidColor(c.Color("solid"));
  bg->SetBackgroundStyle(style);
  DeviceContext dc(&dest);
  // The same w and h gave the destination its size in MakeDestination, so the fill is asked to
  // cover the whole picture.
  PaintBackground(*bg, &dc, c.Int("w"), c.Int("h"), true);
});

// The background keys a case needs only for the style it paints; the rest keep the defaults.
void LoadBackground(const Case& c, TBackground& bg) {
  // In this kind bstyle names the background style and bbrush the brush pattern, whereas for
  // kind=brush the pattern itself is in bstyle.
  bg.SetBackgroundStyle(ParseName(kBStyleNames, c.Str("bstyle"), "background style"));
  if (c.Has("solid")) bg.SetSolidColor(c.Color("solid"));
  TGradient& g = *bg.Gradient();
  if (c.Has("gstyle")) {
    g.SetFillStyle(ParseName(kFStyleNames, c.Str("gstyle"), "gradient style"));
  }
  if (c.Has("gbegin")) g.SetBeginColor(c.Color("gbegin"));
  if (c.Has("gend")) g.SetEndColor(c.Color("gend"));
  if (c.Has("gn")) g.SetNoOfColors(c.Int("gn"));
  // The component keeps its in-between colours as text, so each parsed colour is turned back into
  // a string. SetVector gets them in the order of the key; a key with an empty value passes an
  // empty list.
  if (c.Has("gbetween")) {
    std::vector<std::string> lines;
    for (COLORREF col : c.ColorList("gbetween")) lines.push_back(ColorToString(col));
    g.ColorsInbetween()->SetVector(lines);
  }
  // The face always shows the background as painted forward.
  if (Flag(c, "gforward", 1) != 1)
    throw CaseError("gforward must be 1: the face is painted forward");
  if (c.Has("bbrush"))
    bg.BrushFill()->SetBrushStyle(ParseName(kBrushStyleNames, c.Str("bbrush"), "brush style"));
  if (c.Has("bcolor")) bg.BrushFill()->SetBrushColor(c.Color("bcolor"));
  TTexture& t = *bg.Texture();
  if (c.Has("istyle")) t.SetImageStyle(ParseName(kImgStyleNames, c.Str("istyle"), "image style"));
  // The value none is accepted here and becomes clNone; other values must be six hex digits.
  if (c.Has("tcolor")) t.SetTransparentColor(c.ColorOrNone("tcolor"));
  if (c.Has("tback")) t.SetTransparentBackground(c.Color("tback"));
  // The presence of pat decides whether there is a texture image at all; MakeSourceImage then
  // requires iw and ih as well. The picture is created with the image's own size, so each row copy
  // fits its scan line exactly.
  if (c.Has("pat")) {
    const Bitmap image = MakeSourceImage(c);
    TBitmap picture(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y)
      std::copy(image.Row(y), image.Row(y) + image.Width(), picture.ScanLine(y));
    t.SetImage(&picture);
  }
}

// Builds the background, the 3D settings and the font from the case, then draws the text over the
// destination. Apart from three, which defaults to 1, the 3D keys read here have no fallback, so a
// case that leaves one out fails with the name of the missing key.
ZUN_PAINT_KIND(bgtext, [](const Case& c, Bitmap& dest, const std::string&) {
  TComponentPtr<TBackground> bg(new TBackground(nullptr));
  LoadBackground(c, *bg);
  TFont3D f3(nullptr);
  f3.SetThreeDimensional(Flag(c, "three", 1) == 1);
  f3.SetStyle3D(ParseStyle3D(c.Str("style3d")));
  f3.SetOffset(c.Int("offset"));
  f3.SetRepetition(ParseRepeat(c.Str("repetition")));
  f3.SetRepetitionColor(c.Color("repcolor"));
  f3.SetRepetitionwidth(c.Int("repwidth"));
  f3.SetHighlight(c.Color("hl"));
  f3.SetShadow(c.Color("sh"));
  TFont font;
  font.SetLogFont(CaseFont(c));
  DeviceContext dc(&dest);
  TCanvas canvas(&dc);
  // The rectangle is given by its edges, not by a width and height. The text is percent-encoded
  // because a case line is split at white space: a%20b stands for a b.
  DrawBackgroundText(*bg, f3, font, canvas, TRect{c.Int("l"), c.Int("t"), c.Int("r"), c.Int("b")},
                     PercentDecode(c.Str("text")), ParseTextFlags(c.Str("flags")));
});

}  // namespace
}  // namespace zun::paint
