// kind=text: one DrawText call on the destination, so text layout can be looked at.
#include <sstream>

#include "platform/graphics/DC.h"
#include "tools/zun-paint/kinds/Cases.h"
#include "tools/zun-paint/kinds/TextCase.h"

namespace zun::paint {
using namespace zun::platform;

// Draws one text from a case and, when there is an output directory, records the height DrawText
// returned. The three functions ahead of DrawTextCase decode the text, the flags and the font
// keys, and other text kinds call them too. Malformed input raises CaseError, so a bad key ends
// the case. Decoding goes byte by byte: %41 becomes 4 * 16 + 1 = 65, the letter A.
std::string PercentDecode(const std::string& v) {
  std::string out;
  out.reserve(v.size());
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '%') {
      out.push_back(v[i]);
      continue;
    }
    // Two characters must follow the percent sign: %20 passes with i = 0 and size 3, while a%2
    // fails with i = 1, as 3 >= 3.
    if (i + 2 >= v.size()) throw CaseError("bad percent escape in '" + v + "'");
    const int hi = hex(v[i + 1]), lo = hex(v[i + 2]);
    if (hi < 0 || lo < 0) throw CaseError("bad percent escape in '" + v + "'");
    out.push_back(char(hi * 16 + lo));
    i += 2;
  }
  return out;
}

uint32_t ParseTextFlags(const std::string& v) {
  static const std::pair<const char*, uint32_t> names[] = {
      {"DT_TOP", DT_TOP},
      {"DT_LEFT", DT_LEFT},
      {"DT_CENTER", DT_CENTER},
      {"DT_RIGHT", DT_RIGHT},
      {"DT_VCENTER", DT_VCENTER},
      {"DT_BOTTOM", DT_BOTTOM},
      {"DT_WORDBREAK", DT_WORDBREAK},
      {"DT_SINGLELINE", DT_SINGLELINE},
      {"DT_EXPANDTABS", DT_EXPANDTABS},
      {"DT_TABSTOP", DT_TABSTOP},
      {"DT_NOCLIP", DT_NOCLIP},
      {"DT_EXTERNALLEADING", DT_EXTERNALLEADING},
      {"DT_CALCRECT", DT_CALCRECT},
      {"DT_NOPREFIX", DT_NOPREFIX},
      {"DT_HIDEPREFIX", DT_HIDEPREFIX},
      {"DT_PREFIXONLY", DT_PREFIXONLY},
  };
  uint32_t flags = 0;
  if (v.empty() || v == "0") return 0;
  std::stringstream ss(v);
  std::string name;
  while (std::getline(ss, name, '|')) {
    // A separate found flag is needed because DT_TOP and DT_LEFT are 0 and leave flags unchanged.
    // An empty name, as between two bars in a row, matches nothing and raises.
    bool found = false;
    for (const auto& [n, value] : names) {
      if (name == n) {
        flags |= value;
        found = true;
        break;
      }
    }
    if (!found) throw CaseError("unknown flag '" + name + "'");
  }
  return flags;
}

LogFont CaseFont(const Case& c) {
  LogFont f;
  f.Name = c.Str("font");
  // Blanks separate the tokens of a case line, so Courier_New stands for Courier New.
  for (char& ch : f.Name)
    if (ch == '_') ch = ' ';
  f.Height = c.Int("height");
  f.Style = 0;
  // A missing style means a plain font; the letters may come in any order, and bi sets bold and
  // italic.
  for (char ch : c.Str("style", "")) {
    switch (ch) {
      case 'b':
        f.Style |= fsBold;
        break;
      case 'i':
        f.Style |= fsItalic;
        break;
      case 'u':
        f.Style |= fsUnderline;
        break;
      case 's':
        f.Style |= fsStrikeOut;
        break;
      default:
        throw CaseError(std::string("unknown style letter '") + ch + "'");
    }
  }
  f.Color = c.Color("color");
  return f;
}

namespace {

void DrawTextCase(const Case& c, Bitmap& dest, const std::string& outdir) {
  DeviceContext dc(&dest);
  LogFont f = CaseFont(c);
  dc.SelectFont(f);
  dc.SetTextColor(f.Color);
  const std::string mode = c.Str("bkmode");
  if (mode == "transparent")
    dc.SetBkMode(TRANSPARENT);
  else if (mode == "opaque")
    dc.SetBkMode(OPAQUE);
  else
    throw CaseError("bad bkmode '" + mode + "'");
  dc.SetBkColor(c.Color("bkcolor"));
  TRect r{c.Int("l"), c.Int("t"), c.Int("r"), c.Int("b")};
  const uint32_t flags = ParseTextFlags(c.Str("flags"));
  const int height = dc.DrawText(PercentDecode(c.Str("text")), r, flags);
  if (outdir.empty()) return;
  std::ostringstream out;
  out << height << "\n";
  // With DT_CALCRECT the call measures instead of drawing and adjusts r, so the rectangle is
  // recorded only then.
  if (flags & DT_CALCRECT)
    out << r.Left << " " << r.Top << " " << r.Right << " " << r.Bottom << "\n";
  WriteCaseFile(outdir + "/" + c.Str("name") + ".txt", out.str());
}

ZUN_PAINT_KIND(text, DrawTextCase);

}  // namespace
}  // namespace zun::paint
