#pragma once
// A device context with GDI's semantics, drawing into one Bitmap. Pens, brushes and fonts are
// plain values set on the context, so nothing is ever leaked on an error path. Coordinates are
// logical: the viewport origin is added to reach device pixels, and everything is clipped to
// the bitmap and to the clip rectangle (device coordinates) when one is set.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/Types.h"

namespace zun::platform {

// Raster operations (ROP3 codes as GDI numbers them).
inline constexpr uint32_t SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                          SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
                          NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226,
                          PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
                          DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;

// Mix modes for pens (SetROP2).
enum Rop2 : int {
  R2_BLACK = 1,
  R2_NOTMERGEPEN,
  R2_MASKNOTPEN,
  R2_NOTCOPYPEN,
  R2_MASKPENNOT,
  R2_NOT,
  R2_XORPEN,
  R2_NOTMASKPEN,
  R2_MASKPEN,
  R2_NOTXORPEN,
  R2_NOP,
  R2_MERGENOTPEN,
  R2_COPYPEN,
  R2_MERGEPENNOT,
  R2_MERGEPEN,
  R2_WHITE
};

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum StretchMode : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };

enum class PenStyle : int { Solid = 0, Dash, Dot, DashDot, DashDotDot, Null, InsideFrame };
struct LogPen {
  PenStyle style = PenStyle::Solid;
  int32_t width = 1;
  COLORREF color = 0x000000;
  friend bool operator==(const LogPen&, const LogPen&) = default;
};

enum class BrushKind : int { Solid = 0, Hollow = 1, Hatched = 2 };
enum HatchStyle : int {
  HS_HORIZONTAL = 0,
  HS_VERTICAL = 1,
  HS_FDIAGONAL = 2,
  HS_BDIAGONAL = 3,
  HS_CROSS = 4,
  HS_DIAGCROSS = 5
};
struct LogBrush {
  BrushKind kind = BrushKind::Solid;
  COLORREF color = 0xFFFFFF;
  int hatch = HS_HORIZONTAL;
  friend bool operator==(const LogBrush&, const LogBrush&) = default;
};

// A rectangle in logical coordinates, wide enough for any 32-bit rectangle moved by any origin.
struct LogicalRect {
  int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right and Bottom exclusive
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const LogicalRect&, const LogicalRect&) = default;
};

// True where an 8x8 hatch cell, seen from the surface origin, has a line at device (x, y).
bool HatchBit(int hatch, int32_t x, int32_t y);

class DeviceContext {
 public:
  // A context without a bitmap draws nothing (as a memory DC before SelectObject).
  DeviceContext() = default;
  explicit DeviceContext(Bitmap* target) : bitmap_(target) {}
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  Bitmap* SelectBitmap(Bitmap* target);  // returns the previous one
  Bitmap* GetBitmap() const { return bitmap_; }

  // Objects and attributes; each setter returns the previous value, as GDI does.
  LogPen SelectPen(const LogPen& pen);
  const LogPen& Pen() const { return pen_; }
  LogBrush SelectBrush(const LogBrush& brush);
  const LogBrush& Brush() const { return brush_; }
  COLORREF SetTextColor(COLORREF c);
  COLORREF GetTextColor() const { return textColor_; }
  COLORREF SetBkColor(COLORREF c);
  COLORREF GetBkColor() const { return bkColor_; }
  int SetBkMode(int mode);
  int GetBkMode() const { return bkMode_; }
  int SetROP2(int mode);
  int GetROP2() const { return rop2_; }
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const { return stretchMode_; }
  TPoint SetViewportOrg(int32_t x, int32_t y);
  TPoint GetViewportOrg() const { return viewportOrg_; }
  TPoint SetBrushOrg(int32_t x, int32_t y);
  TPoint GetBrushOrg() const { return brushOrg_; }
  // Clip rectangle in device coordinates; nullopt means the whole bitmap.
  void SetClipRect(std::optional<TRect> deviceRect);
  std::optional<TRect> GetClipRect() const { return clip_; }
  // The rectangle (device coordinates) that drawing can reach: bitmap and clip intersected.
  TRect DeviceLimits() const;
  // The same in logical coordinates (less the viewport origin), in 64 bits so that no origin
  // makes it wrap. It is derived from the current state on each call, since a bitmap may be
  // resized while a context draws into it.
  LogicalRect VisibleLogicalRect() const;
  // The part of the logical rectangle (0, 0)-(w, h) that drawing can reach, empty (all zero)
  // when none: what a picture of that size painted at the origin must compose at least.
  TRect VisiblePart(int32_t w, int32_t h) const;

  // Primitives.
  TPoint MoveTo(int32_t x, int32_t y);  // returns the previous position
  TPoint CurrentPosition() const { return position_; }
  bool LineTo(int32_t x, int32_t y);
  bool Rectangle(int32_t l, int32_t t, int32_t r, int32_t b);
  bool Ellipse(int32_t l, int32_t t, int32_t r, int32_t b);
  bool RoundRect(int32_t l, int32_t t, int32_t r, int32_t b, int32_t cw, int32_t ch);
  // FillRect with the given brush (the selected one is unchanged), as USER's FillRect.
  void FillRect(const TRect& r, const LogBrush& brush);
  bool PatBlt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop);
  COLORREF SetPixel(int32_t x, int32_t y, COLORREF c);
  COLORREF GetPixel(int32_t x, int32_t y) const;  // CLR_INVALID outside
  bool BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const DeviceContext& src, int32_t sx,
              int32_t sy, uint32_t rop);
  bool StretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, const DeviceContext& src, int32_t sx,
                  int32_t sy, int32_t sw, int32_t sh, uint32_t rop);
  // Copies src; wherever a source pixel equals key (exact RGB), writes this context's brush.
  bool ReplaceColorBlt(int32_t x, int32_t y, int32_t w, int32_t h, const DeviceContext& src,
                       int32_t sx, int32_t sy, COLORREF key);

  static constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

  // --- text (DCText.cpp) ---
  // The selected font; selecting returns the previous one, as SelectObject does.
  LogFont SelectFont(const LogFont& font);
  const LogFont& Font() const { return font_; }
  // Lays text out in rect by the DT_ flags (see LayoutText) and draws it in the text colour:
  // each run between tabs as one text-out, clipped to rect unless DT_NOCLIP, its cell filled
  // with the background colour first in OPAQUE mode, underlined and struck out across its
  // measured width when the font says so; and under each line's prefixed character a
  // one-pixel line one row below the baseline. Returns the text height (with DT_VCENTER or
  // DT_BOTTOM: from rect.Top to the bottom of the text). With DT_CALCRECT nothing is drawn and
  // rect is set to the text's bounds. Text is UTF-8.
  int DrawText(const std::string& text, TRect& rect, uint32_t format);
  int DrawTextEx(const std::string& text, TRect& rect, uint32_t format,
                 DRAWTEXTPARAMS* params = nullptr);
  // As DrawText, with each glyph where the measuring widths put it rather than after the one
  // before it: how text boxes place their characters (ExtTextOut with the widths that
  // GetTextExtent adds up), so the text stands where a caret would.
  int DrawTextSpaced(const std::string& text, TRect& rect, uint32_t format);
  // What DrawTextEx would lay out with the selected font, without drawing.
  TextLayout LayoutText(const std::string& text, const TRect& rect, uint32_t format,
                        const DRAWTEXTPARAMS* params = nullptr);
  // One line: width = sum of the measuring widths, height = the font's cell height.
  TSize GetTextExtent(const std::string& text);
  TEXTMETRIC GetTextMetrics();
  // One run with its cell's top-left corner at (x, y); control characters are drawn as glyphs.
  bool TextOut(int32_t x, int32_t y, const std::string& text);
  // The realised selected font (metrics, glyphs, the file fontconfig chose).
  FontInstance& RealisedFont();

 private:
  // The colour a brush paints at device (x, y), or nullopt where it leaves the pixel alone.
  std::optional<uint32_t> BrushPixel(const LogBrush& brush, int32_t x, int32_t y) const;
  // The same rule for a whole device row, which repeats every 8 columns: entry k stands for the
  // columns with BrushPhase(x) == k, and bit k of `paints` says whether the brush covers them.
  struct BrushRow {
    uint32_t color[8] = {};
    uint8_t paints = 0;
  };
  BrushRow BrushRowAt(const LogBrush& brush, int32_t y) const;
  // (x - brush origin) mod 8, without overflowing for far-away origins.
  int BrushPhase(int32_t x) const { return int((uint32_t(x) - uint32_t(brushOrg_.X)) & 7u); }
  // How a source pixel reads on this surface: colour->monochrome gives white where the source
  // has its background colour; monochrome->colour turns white into this surface's background
  // colour and black into its text colour.
  struct SourceConversion {
    bool srcMono = false, dstMono = false;
    uint32_t srcBk = 0, dstBk = 0, dstText = 0;
    uint32_t operator()(uint32_t s) const {
      if (!srcMono && dstMono) return (s & 0xFFFFFF) == srcBk ? 0xFFFFFF : 0x000000;
      if (srcMono && !dstMono) return s ? dstBk : dstText;
      return s & 0xFFFFFF;
    }
  };
  SourceConversion ConversionFrom(const DeviceContext& src) const;
  // The brush's pattern pixel for raster operations at device (x, y).
  uint32_t PatternPixel(int32_t x, int32_t y, uint32_t dst) const;
  // Runs a fill of a device rectangle (already ordered) with the given brush and ROP3.
  void FillDeviceRect(TRect dev, const LogBrush& brush, uint32_t rop);
  // A rectangle (device, ordered, non-empty) with corners of a cw x ch ellipse (cw or ch <= 0:
  // square corners); outline with the pen when `outline`, inside with the brush.
  void DrawRoundShape(int64_t l, int64_t t, int64_t r, int64_t b, int64_t cw, int64_t ch,
                      bool outline);
  // Ellipse and RoundRect in logical coordinates (ellipse: the corners span the whole box).
  bool CurveShape(int32_t l, int32_t t, int32_t r, int32_t b, int32_t cw, int32_t ch, bool ellipse);

  Bitmap* bitmap_ = nullptr;
  LogPen pen_{};
  LogBrush brush_{};
  COLORREF textColor_ = 0x000000;
  COLORREF bkColor_ = 0xFFFFFF;
  int bkMode_ = OPAQUE;
  int rop2_ = R2_COPYPEN;
  int stretchMode_ = BLACKONWHITE;
  TPoint viewportOrg_{};
  TPoint brushOrg_{};
  TPoint position_{};
  std::optional<TRect> clip_;

  // Text state (DCText.cpp).
  // One text-out of chars[first, first + count) with its cell's corner at logical (x, y):
  // background, glyphs and the font's lines. Glyphs and background keep to clip (device);
  // underline and strike-out only to the drawing limits.
  int DrawLaidOut(const std::string& text, TRect& rect, uint32_t format, DRAWTEXTPARAMS* params,
                  bool spaced);
  void DrawTextRun(FontInstance& fi, const std::u32string& chars, size_t first, size_t count,
                   int64_t x, int64_t y, int64_t width, const TRect& clip, bool spaced = false);
  // A line's prefix underline, as DrawTextEx places it.
  void DrawPrefixUnderline(FontInstance& fi, const TextLayout& layout, const TextLayoutLine& line,
                           const TRect& rect);
  LogFont font_{};
  std::shared_ptr<FontInstance> fontInstance_;
};

using HDC = DeviceContext*;

// The parts of a context's state that a ScopedDCState puts back.
enum DCStatePart : uint32_t {
  dcsPen = 0x001,
  dcsBrush = 0x002,
  dcsFont = 0x004,
  dcsTextColor = 0x008,
  dcsBkColor = 0x010,
  dcsBkMode = 0x020,
  dcsRop2 = 0x040,
  dcsStretchMode = 0x080,
  dcsViewportOrg = 0x100,
  dcsBrushOrg = 0x200,
  dcsClip = 0x400,
  dcsPosition = 0x800,
  dcsAll = 0xFFF
};

// Saves the chosen parts of a context's state and puts them back when it goes out of scope, on
// every way out, an exception's included. A renderer that sets a pen, brush or font for its own
// drawing gives the caller its context back as it was, so a canvas that keeps track of what it
// selected can go on trusting that.
class ScopedDCState {
 public:
  explicit ScopedDCState(DeviceContext& dc, uint32_t parts = dcsAll);
  ~ScopedDCState();
  ScopedDCState(const ScopedDCState&) = delete;
  ScopedDCState& operator=(const ScopedDCState&) = delete;

 private:
  DeviceContext& dc_;
  uint32_t parts_;
  LogPen pen_;
  LogBrush brush_;
  LogFont font_;
  COLORREF textColor_, bkColor_;
  int bkMode_, rop2_, stretchMode_;
  TPoint viewportOrg_, brushOrg_, position_;
  std::optional<TRect> clip_;
};

// Combines pattern, source and destination pixels by a ROP3 code's truth table.
uint32_t ApplyRop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d);
// Combines a pen pixel with the destination by a mix mode.
uint32_t ApplyRop2(int mode, uint32_t pen, uint32_t d);

}  // namespace zun::platform
