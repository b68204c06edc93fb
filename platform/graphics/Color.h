#pragma once
// TColor: 0x00BBGGRR for RGB colours, 0x80000000 + index for system colours, clNone apart.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/classes/TypInfo.h"

namespace zun::platform {

using TColor = uint32_t;
// A resolved colour in GDI's COLORREF layout (0x00BBGGRR), what pens, brushes and text take.
using COLORREF = uint32_t;

inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                        clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                        clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
                        clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000,
                        clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                        clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF,
                        clMedGray = 0xA4A0A0, clNone = 0x1FFFFFFF;

enum SysColorIndex : uint32_t {
  COLOR_SCROLLBAR = 0,
  COLOR_BACKGROUND,
  COLOR_ACTIVECAPTION,
  COLOR_INACTIVECAPTION,
  COLOR_MENU,
  COLOR_WINDOW,
  COLOR_WINDOWFRAME,
  COLOR_MENUTEXT,
  COLOR_WINDOWTEXT,
  COLOR_CAPTIONTEXT,
  COLOR_ACTIVEBORDER,
  COLOR_INACTIVEBORDER,
  COLOR_APPWORKSPACE,
  COLOR_HIGHLIGHT,
  COLOR_HIGHLIGHTTEXT,
  COLOR_BTNFACE,
  COLOR_BTNSHADOW,
  COLOR_GRAYTEXT,
  COLOR_BTNTEXT,
  COLOR_INACTIVECAPTIONTEXT,
  COLOR_BTNHIGHLIGHT,
  COLOR_3DDKSHADOW,
  COLOR_3DLIGHT,
  COLOR_INFOTEXT,
  COLOR_INFOBK,
  COLOR_UNUSED25,
  COLOR_HOTLIGHT,
  COLOR_GRADIENTACTIVECAPTION,
  COLOR_GRADIENTINACTIVECAPTION,
  COLOR_MENUHILIGHT,
  COLOR_MENUBAR,
  COLOR_COUNT
};

inline constexpr TColor SystemColor(uint32_t index) { return 0x80000000u | index; }
inline constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR),
                        clBackground = SystemColor(COLOR_BACKGROUND),
                        clActiveCaption = SystemColor(COLOR_ACTIVECAPTION),
                        clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION),
                        clMenu = SystemColor(COLOR_MENU), clWindow = SystemColor(COLOR_WINDOW),
                        clWindowFrame = SystemColor(COLOR_WINDOWFRAME),
                        clMenuText = SystemColor(COLOR_MENUTEXT),
                        clWindowText = SystemColor(COLOR_WINDOWTEXT),
                        clCaptionText = SystemColor(COLOR_CAPTIONTEXT),
                        clActiveBorder = SystemColor(COLOR_ACTIVEBORDER),
                        clInactiveBorder = SystemColor(COLOR_INACTIVEBORDER),
                        clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE),
                        clHighlight = SystemColor(COLOR_HIGHLIGHT),
                        clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT),
                        clBtnFace = SystemColor(COLOR_BTNFACE),
                        clBtnShadow = SystemColor(COLOR_BTNSHADOW),
                        clGrayText = SystemColor(COLOR_GRAYTEXT),
                        clBtnText = SystemColor(COLOR_BTNTEXT),
                        clInactiveCaptionText = SystemColor(COLOR_INACTIVECAPTIONTEXT),
                        clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT),
                        cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW),
                        cl3DLight = SystemColor(COLOR_3DLIGHT),
                        clInfoText = SystemColor(COLOR_INFOTEXT),
                        clInfoBk = SystemColor(COLOR_INFOBK),
                        clHotLight = SystemColor(COLOR_HOTLIGHT),
                        clGradientActiveCaption = SystemColor(COLOR_GRADIENTACTIVECAPTION),
                        clGradientInactiveCaption = SystemColor(COLOR_GRADIENTINACTIVECAPTION),
                        clMenuHighlight = SystemColor(COLOR_MENUHILIGHT),
                        clMenuBar = SystemColor(COLOR_MENUBAR);

// The current system-colour table, as COLORREF values. Tests and themes may change it.
COLORREF GetSysColor(uint32_t index);
void SetSysColor(uint32_t index, COLORREF value);
void ResetSysColors();  // back to the classic scheme

// System colours through the current table; anything else by its low three bytes.
COLORREF ColorToRGB(TColor color);

std::string ColorToString(TColor color);        // first table name, else "$%.8x"
TColor StringToColor(const std::string& text);  // EConvertError for bad text
std::optional<std::string> ColorToIdent(TColor color);
std::optional<TColor> IdentToColor(const std::string& ident);  // letter case ignored
// The colour names in search order, what colour properties stream their values under.
const TIdentMap& ColorIdents();

namespace published {
// A colour property: streamed under its name in the colour table, else as a signed number.
template <class G, class S>
TPropInfo ColorProp(const char* name, G get, S set) {
  TPropInfo p = Ordinal(name, TTypeKind::Color, get, set);
  p.MinValue = INT32_MIN;
  p.MaxValue = UINT32_MAX;
  return std::move(p).Idents(ColorIdents());
}
}  // namespace published

// GDI-style channel access on COLORREF values.
inline constexpr uint8_t GetRValue(COLORREF c) { return uint8_t(c); }
inline constexpr uint8_t GetGValue(COLORREF c) { return uint8_t(c >> 8); }
inline constexpr uint8_t GetBValue(COLORREF c) { return uint8_t(c >> 16); }
inline constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}

// Bitmap pixels are stored as 0x00RRGGBB; these swap between the two layouts.
inline constexpr uint32_t ColorRefToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline constexpr COLORREF PixelToColorRef(uint32_t p) { return ColorRefToPixel(p); }

}  // namespace zun::platform
