#pragma once
// Logical fonts and the font engine behind text drawing. A LogFont names a face the way the
// class library does; fontconfig picks the file, FreeType renders monochrome hinted glyphs (no
// smoothing, so colour keys and masks built from text stay exact). Resolved fonts and their
// glyphs live in one bounded cache shared by every device context.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/EnumNames.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Types.h"

namespace zun::platform {

inline constexpr int kScreenPixelsPerInch = 96;

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;  // a set of TFontStyle bits

enum class TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
inline constexpr auto kFontPitchNames = EnumNames<TFontPitch>("fpDefault", "fpVariable", "fpFixed");

// Character sets with GDI's numbers.
inline constexpr uint8_t ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2,
                         MAC_CHARSET = 77, SHIFTJIS_CHARSET = 128, HANGEUL_CHARSET = 129,
                         JOHAB_CHARSET = 130, GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136,
                         GREEK_CHARSET = 161, TURKISH_CHARSET = 162, VIETNAMESE_CHARSET = 163,
                         HEBREW_CHARSET = 177, ARABIC_CHARSET = 178, BALTIC_CHARSET = 186,
                         RUSSIAN_CHARSET = 204, THAI_CHARSET = 222, EASTEUROPE_CHARSET = 238,
                         OEM_CHARSET = 255;

// Height follows the class library's sign rule: negative = character (em) height in pixels,
// positive = cell height (ascent + descent), 0 = the default size. Color is carried for the
// font objects built on top; a device context draws in its own text colour.
struct LogFont {
  std::string Name = "MS Sans Serif";
  int32_t Height = -11;
  TFontStyles Style = 0;
  TFontPitch Pitch = TFontPitch::fpDefault;
  uint8_t Charset = DEFAULT_CHARSET;
  TColor Color = clWindowText;

  // Size in points at 96 pixels per inch (negative for a positive Height, as the library has it).
  int32_t Size() const;
  void SetSize(int32_t points);
  bool Has(TFontStyle s) const { return (Style & s) != 0; }

  friend bool operator==(const LogFont&, const LogFont&) = default;
};

int32_t HeightFromPoints(int32_t points, int32_t pixelsPerInch = kScreenPixelsPerInch);
int32_t PointsFromHeight(int32_t height, int32_t pixelsPerInch = kScreenPixelsPerInch);

// GDI's text metrics of a realised font, in pixels.
struct TEXTMETRIC {
  int32_t tmHeight = 0;  // ascent + descent: the cell height of one line
  int32_t tmAscent = 0;
  int32_t tmDescent = 0;
  int32_t tmInternalLeading = 0;
  int32_t tmExternalLeading = 0;
  int32_t tmAveCharWidth = 0;
  int32_t tmMaxCharWidth = 0;
  int32_t tmWeight = 400;
  int32_t tmOverhang = 0;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = DEFAULT_CHARSET;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// One rendered glyph: a 0/1 mask with its offset from the pen position on the baseline.
struct Glyph {
  int32_t left = 0;  // first mask column, relative to the pen
  int32_t top = 0;   // rows of the mask above the baseline
  int32_t width = 0;
  int32_t rows = 0;
  int32_t advance = 0;        // where the next glyph of a run is drawn
  int32_t measure = 0;        // the glyph's width when text is measured and laid out
  std::vector<uint8_t> mask;  // rows x width, 1 = ink
};

// What fontconfig chose for a logical font, for diagnostics and for the cache key.
struct FontMatch {
  std::string file;
  int index = 0;
  std::string family;
  std::string style;
  bool syntheticBold = false;    // asked for bold, got a regular face
  bool syntheticItalic = false;  // asked for italic, got an upright face
};

// A logical font realised at one pixel size: metrics and a glyph cache. Obtain through
// RealiseFont; it stays valid while held, even after the cache lets go of it.
class FontInstance {
 public:
  ~FontInstance();
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  const FontMatch& Match() const { return match_; }
  const TEXTMETRIC& Metrics() const { return metrics_; }
  int32_t PixelSize() const { return ppem_; }
  // Rows below the baseline row where the underline starts (negative: above), and its thickness.
  int32_t UnderlineOffset() const { return underlineOffset_; }
  int32_t UnderlineThickness() const { return underlineThickness_; }
  // Rows above the baseline where the strikeout's top lies, and its thickness.
  int32_t StrikeoutOffset() const { return strikeoutOffset_; }
  int32_t StrikeoutThickness() const { return strikeoutThickness_; }

  // Advance of one code point in pixels as glyphs are drawn one after the other, and its width
  // as text is measured (renders and caches the glyph on first use).
  int32_t Advance(char32_t cp) { return GlyphFor(cp).advance; }
  int32_t Measure(char32_t cp) { return GlyphFor(cp).measure; }
  // The reference is valid until the next GlyphFor call on any instance.
  const Glyph& GlyphFor(char32_t cp);
  // Renders with FreeType afresh, bypassing the cache (same loading, hinting and synthesis).
  // Benchmarks measure the cache against it.
  Glyph RenderFresh(char32_t cp) const;

 private:
  friend class FontCache;
  struct Impl;
  FontInstance(const FontMatch& match, int32_t height, TFontStyles style);
  const Glyph& Store(char32_t cp, Glyph g);
  void DropGlyphs();
  size_t GlyphCount() const;

  FontMatch match_;
  TEXTMETRIC metrics_{};
  int32_t ppem_ = 0;
  int32_t underlineOffset_ = 1, underlineThickness_ = 1;
  int32_t strikeoutOffset_ = 3, strikeoutThickness_ = 1;
  std::unique_ptr<Impl> impl_;
  std::vector<std::unique_ptr<Glyph>> latin_;  // code points below 256, the common case
};

// Finds (or realises and caches) the instance for a logical font. Raises EOutOfResources when
// no font at all can be found on the system.
std::shared_ptr<FontInstance> RealiseFont(const LogFont& font);
// The fontconfig choice for a logical font, without rendering anything.
FontMatch MatchFont(const LogFont& font);

// Cache introspection and limits, for diagnostics, tests and benchmarks.
struct FontCacheStats {
  size_t instances = 0;
  size_t glyphs = 0;
  size_t glyphBytes = 0;
  size_t renders = 0;  // glyphs rendered by FreeType since start
};
FontCacheStats GetFontCacheStats();
void ClearFontCache();
void SetFontCacheLimits(size_t maxInstances, size_t maxGlyphBytes);

// DrawText format flags, with GDI's values.
inline constexpr uint32_t DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2,
                          DT_VCENTER = 0x4, DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10,
                          DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_TABSTOP = 0x80,
                          DT_NOCLIP = 0x100, DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400,
                          DT_NOPREFIX = 0x800, DT_INTERNAL = 0x1000, DT_EDITCONTROL = 0x2000,
                          DT_PATH_ELLIPSIS = 0x4000, DT_END_ELLIPSIS = 0x8000,
                          DT_MODIFYSTRING = 0x10000, DT_RTLREADING = 0x20000,
                          DT_WORD_ELLIPSIS = 0x40000, DT_NOFULLWIDTHCHARBREAK = 0x80000,
                          DT_HIDEPREFIX = 0x100000, DT_PREFIXONLY = 0x200000;

// DrawTextEx's extra parameters. iTabLength counts average character widths.
struct DRAWTEXTPARAMS {
  uint32_t cbSize = sizeof(DRAWTEXTPARAMS);
  int32_t iTabLength = 8;
  int32_t iLeftMargin = 0;
  int32_t iRightMargin = 0;
  uint32_t uiLengthDrawn = 0;  // out: bytes of the text that were processed
};

class DeviceContext;
// GDI-shaped entry points over DeviceContext. count is in bytes; -1 means up to the first NUL.
int DrawText(DeviceContext* dc, const char* text, int count, TRect* rect, uint32_t format);
int DrawTextEx(DeviceContext* dc, const char* text, int count, TRect* rect, uint32_t format,
               DRAWTEXTPARAMS* params);
bool GetTextExtentPoint32(DeviceContext* dc, const char* text, int count, TSize* size);
bool GetTextMetrics(DeviceContext* dc, TEXTMETRIC* metrics);
bool TextOut(DeviceContext* dc, int32_t x, int32_t y, const char* text, int count);

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace zun::platform
