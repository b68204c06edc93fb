// kind=prim: one device-context primitive on the destination, as the reference cases call it.
#include <string>

#include "platform/graphics/DC.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {
using namespace zun::platform;

namespace {

// Draws one primitive per case, picked by op, straight onto the destination. DrawPrim reads the
// keys that op needs, while the small functions before it turn key texts into brushes, hatch
// numbers and raster operations, raising CaseError for a name they do not know. The two mask
// operations build a monochrome bitmap first and then copy it in colour. A shape whose brush is
// none gets a hollow brush, so its inside keeps the destination's pixels.
LogBrush SolidOrHollow(const Case& c, const std::string& key) {
  if (c.Str(key) == "none") return LogBrush{BrushKind::Hollow, 0, 0};
  return LogBrush{BrushKind::Solid, c.Color(key), 0};
}

// The position in the table is the result and matches the Windows HS_ values, so the order must
// stay: HS_CROSS gives 4.
int HatchByName(const std::string& name) {
  static const char* const names[] = {"HS_HORIZONTAL", "HS_VERTICAL", "HS_FDIAGONAL",
                                      "HS_BDIAGONAL",  "HS_CROSS",    "HS_DIAGCROSS"};
  for (int i = 0; i < 6; ++i)
    if (name == names[i]) return i;
  throw CaseError("unknown hatch '" + name + "'");
}

uint32_t RopByName(const std::string& name) {
  if (name == "SRCCOPY") return SRCCOPY;
  if (name == "SRCAND") return SRCAND;
  if (name == "SRCPAINT") return SRCPAINT;
  if (name == "NOTSRCCOPY") return NOTSRCCOPY;
  throw CaseError("unknown rop '" + name + "'");
}

void DrawPrim(const Case& c, Bitmap& dest, const std::string&) {
  DeviceContext dc(&dest);
  const std::string op = c.Str("op");
  if (op == "ellipse" || op == "roundrect") {
    dc.SelectPen(LogPen{PenStyle::Solid, 1, c.Color("pen")});
    dc.SelectBrush(SolidOrHollow(c, "brush"));
    if (op == "ellipse")
      dc.Ellipse(c.Int("l"), c.Int("t"), c.Int("r"), c.Int("b"));
    else
      dc.RoundRect(c.Int("l"), c.Int("t"), c.Int("r"), c.Int("b"), c.Int("cw"), c.Int("ch"));
  } else if (op == "line") {
    const std::vector<int> pts = c.IntList("pts");
    // An odd count would make the loop below read pts[i + 1] past the end. With 1,2,5,2,5,9 the
    // pen starts at (1,2) and draws to (5,2) and then (5,9).
    if (pts.size() < 4 || pts.size() % 2) throw CaseError("'pts' needs at least two x,y pairs");
    dc.SelectPen(LogPen{PenStyle::Solid, 1, c.Color("pen")});
    dc.SetROP2(R2_COPYPEN);
    dc.MoveTo(pts[0], pts[1]);
    for (size_t i = 2; i < pts.size(); i += 2) dc.LineTo(pts[i], pts[i + 1]);
  } else if (op == "patblt") {
    dc.SelectBrush(LogBrush{BrushKind::Solid, c.Color("color"), 0});
    dc.PatBlt(c.Int("x"), c.Int("y"), c.Int("pw"), c.Int("ph"), PATCOPY);
  } else if (op == "fillrect") {
    const std::string hatch = c.Str("hatch"), mode = c.Str("bkmode");
    if (mode != "transparent" && mode != "opaque") throw CaseError("bad bkmode '" + mode + "'");
    // The mode and background colour matter for a hatched brush: opaque fills the gaps between the
    // hatch lines with bkcolor, transparent leaves them alone.
    dc.SetBkMode(mode == "opaque" ? OPAQUE : TRANSPARENT);
    dc.SetBkColor(c.Color("bkcolor"));
    const LogBrush brush = hatch == "solid"
                               ? LogBrush{BrushKind::Solid, c.Color("color"), 0}
                               : LogBrush{BrushKind::Hatched, c.Color("color"), HatchByName(hatch)};
    dc.FillRect(Rect(c.Int("l"), c.Int("t"), c.Int("r"), c.Int("b")), brush);
  } else if (op == "c2m") {
    Bitmap src = MakeSourceImage(c);
    Bitmap mono(src.Width(), src.Height(), true);
    DeviceContext sdc(&src), mdc(&mono);
    // Copying colour to monochrome turns pixels of the source's background colour white and the
    // others black, so the key must be set before the copy.
    sdc.SetBkColor(c.Color("key"));
    mdc.BitBlt(0, 0, mono.Width(), mono.Height(), sdc, 0, 0, SRCCOPY);
    // Going back to colour, black bits take the destination context's text colour and white bits
    // its background colour, so key pixels end up as bkc.
    dc.SetTextColor(c.Color("text"));
    dc.SetBkColor(c.Color("bkc"));
    dc.BitBlt(c.Int("x"), c.Int("y"), mono.Width(), mono.Height(), mdc, 0, 0, SRCCOPY);
  } else if (op == "m2c") {
    // Bit 1 where the two-colour pattern has colour index 0.
    Case pattern = c;
    // Working on a copy of the case lets cols be replaced: index 0 turns into 000000, which the
    // loop can test for whatever colours the case gave.
    pattern.keys["cols"] = "000000,FFFFFF";
    Bitmap idx = MakeSourceImage(pattern);
    Bitmap mono(idx.Width(), idx.Height(), true);
    for (int y = 0; y < idx.Height(); ++y)
      for (int x = 0; x < idx.Width(); ++x)
        mono.Row(y)[x] = idx.Row(y)[x] == 0 ? 0xFFFFFF : 0x000000;
    DeviceContext mdc(&mono);
    dc.SetTextColor(c.Color("text"));
    dc.SetBkColor(c.Color("bkc"));
    dc.BitBlt(c.Int("x"), c.Int("y"), mono.Width(), mono.Height(), mdc, 0, 0,
              RopByName(c.Str("rop")));
  } else if (op == "stretch") {
    Bitmap src = MakeSourceImage(c);
    DeviceContext sdc(&src);
    const std::string mode = c.Str("smode");
    // With default the context keeps the stretch mode it started with.
    if (mode == "COLORONCOLOR")
      dc.SetStretchBltMode(COLORONCOLOR);
    else if (mode != "default")
      throw CaseError("unknown smode '" + mode + "'");
    dc.StretchBlt(c.Int("x"), c.Int("y"), c.Int("dw"), c.Int("dh"), sdc, c.Int("srcx"),
                  c.Int("srcy"), c.Int("srcw"), c.Int("srch"), SRCCOPY);
  } else {
    throw CaseError("unknown prim op '" + op + "'");
  }
}

ZUN_PAINT_KIND(prim, DrawPrim);

}  // namespace
}  // namespace zun::paint
