/*
 * Turns colour values into the RGB that drawing code uses, and into text and back. A colour with
 * its top bit set is an index into one mutable, process-wide table of system colours, so changing
 * that table changes what such colours resolve to from then on, while the stored colour values
 * stay the same. Text conversion tries the name table first in both directions and falls back on a
 * number, so a colour written as text reads back as the same 32 bits.
 */
#include "platform/graphics/Color.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "platform/classes/SysUtils.h"

namespace zun::platform {
namespace {

constexpr std::array<TIdentMapEntry, 51> kColorNames{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clHotLight, "clHotLight"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
}};

// Classic scheme, written as RRGGBB and kept as COLORREF.
constexpr uint32_t kClassicRRGGBB[COLOR_COUNT] = {
    0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
    0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xFFFFE1,
    // No colour has index 25; then hot light, the caption gradients' ends, menu highlight and
    // menu bar.
    0x000000, 0x000080, 0x1084D0, 0xB5B5B5, 0x000080, 0xC0C0C0};

// Swaps the red and blue bytes of each entry: index 2, written 0x000080, becomes the COLORREF
// 0x800000.
std::array<COLORREF, COLOR_COUNT> MakeClassic() {
  std::array<COLORREF, COLOR_COUNT> t{};
  for (uint32_t i = 0; i < COLOR_COUNT; ++i) t[i] = PixelToColorRef(kClassicRRGGBB[i]);
  return t;
}

// The table is built on first use, so it is ready even when another static initialiser asks for a
// colour. Callers get a reference and write through it.
std::array<COLORREF, COLOR_COUNT>& SysColors() {
  static std::array<COLORREF, COLOR_COUNT> table = MakeClassic();
  return table;
}

// The class library's integer literal: blanks, optional sign, decimal or $hex, nothing after.
std::optional<int64_t> ParseIntLiteral(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  bool hex = false;
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  }
  // Rejects empty text, as well as a lone sign or "$" with no digits after it.
  if (i >= s.size()) return std::nullopt;
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    int d;
    // The character functions need a non-negative argument, which a plain char above 0x7F may not
    // be.
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isdigit(c))
      d = c - '0';
    else if (hex && std::isxdigit(c))
      d = std::tolower(c) - 'a' + 10;
    else
      return std::nullopt;
    v = v * (hex ? 16 : 10) + d;
    // Checking after each digit keeps v within 32 bits before the next multiplication, so the
    // 64-bit product cannot wrap. The decimal limit lets 2147483648 through because it is valid
    // after a minus sign; without one it is rejected below.
    if (hex ? v > 0xFFFFFFFFull : v > 0x80000000ull) return std::nullopt;
  }
  if (hex) {
    // Hex digits give a 32-bit pattern that is read as signed: "$FFFFFFFF" yields -1.
    int64_t sv = int32_t(uint32_t(v));
    return neg ? -sv : sv;
  }
  if (!neg && v > 0x7FFFFFFFull) return std::nullopt;
  return neg ? -int64_t(v) : int64_t(v);
}

}  // namespace

// An index past the table reads as 0, which is black.
COLORREF GetSysColor(uint32_t index) { return index < COLOR_COUNT ? SysColors()[index] : 0; }
void SetSysColor(uint32_t index, COLORREF value) {
  if (index < COLOR_COUNT) SysColors()[index] = value & 0xFFFFFF;
}
void ResetSysColors() { SysColors() = MakeClassic(); }

COLORREF ColorToRGB(TColor color) {
  // Only the low byte selects the entry: clBtnFace is 0x8000000F, so index 15 is read. clNone has
  // its top bit clear and therefore comes out as 0xFFFFFF.
  if (color & 0x80000000u) return GetSysColor(color & 0xFF);
  return color & 0xFFFFFF;
}

const TIdentMap& ColorIdents() {
  static const TIdentMap names(kColorNames.begin(), kColorNames.end());
  return names;
}

std::optional<std::string> ColorToIdent(TColor color) { return IntToIdent(ColorIdents(), color); }

std::optional<TColor> IdentToColor(const std::string& ident) {
  if (auto v = IdentToInt(ColorIdents(), ident)) return TColor(*v);
  return std::nullopt;
}

std::string ColorToString(TColor color) {
  // 0x0000FF gives "clRed", while the unnamed 0x123456 gives "$00123456".
  if (auto name = ColorToIdent(color)) return *name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%.8x", color);
  return buf;
}

TColor StringToColor(const std::string& text) {
  if (auto c = IdentToColor(text)) return *c;
  auto v = ParseIntLiteral(text);
  if (!v) throw EConvertError(Format(SInvalidInteger, {text}));
  // Narrowing to 32 bits restores the pattern: "$8000000F" was parsed as a negative number and
  // becomes 0x8000000F again.
  return TColor(uint32_t(int32_t(*v)));
}

}  // namespace zun::platform
