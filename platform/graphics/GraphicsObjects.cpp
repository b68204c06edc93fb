/*
 * Implements pens, brushes and fonts as plain value holders and turns pens and brushes into the
 * logical objects a device context takes. Setters that accept a value store it first and then call
 * Changed, so a handler reading the sender sees the new state. Assign copies the fields directly
 * rather than through the setters, which gives one notification instead of one per field and
 * leaves the destination's own OnChange in place. The published property tables go through the
 * same getters and setters, so a write by property name follows the same rules and notifies too.
 */
#include "platform/graphics/Graphics.h"

namespace zun::platform {

ZUN_PUBLISHED(TGraphicsObject)

void TGraphicsObject::Changed() { onChange_(this); }

// --- TPen ---------------------------------------------------------------------------------------

int PenModeToRop2(TPenMode mode) {
  // Indexed by the ordinal of TPenMode, so the entries must stay in the order of the enum: pmXor
  // is 14 and picks R2_XORPEN.
  static constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                  R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                  R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                  R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  const auto i = size_t(mode);
  // An ordinal past the table, possible through a cast, falls back to plain copying instead of
  // reading out of bounds.
  return i < std::size(kRop2) ? kRop2[i] : R2_COPYPEN;
}

// Each Default repeats the initializer of the matching field in TPen; change the two together.
ZUN_PUBLISHED(TPen, ColorProp("Color", &TPen::Color, &TPen::SetColor).Default(clBlack),
              EnumProp("Mode", &TPen::Mode, &TPen::SetMode, kPenModeNames).Default(pmCopy),
              EnumProp("Style", &TPen::Style, &TPen::SetStyle, kPenStyleNames).Default(psSolid),
              IntProp("Width", &TPen::Width, &TPen::SetWidth).Default(1))
ZUN_REGISTER_CLASS(TPen)

void TPen::SetColor(TColor v) {
  color_ = v;
  Changed();
}
void TPen::SetMode(TPenMode v) {
  mode_ = v;
  Changed();
}
void TPen::SetStyle(TPenStyle v) {
  style_ = v;
  Changed();
}
void TPen::SetWidth(int32_t v) {
  if (v < 0) return;
  width_ = v;
  Changed();
}

// The mix mode has no place in a LogPen; it travels separately through PenModeToRop2. A colour
// resolved here is a snapshot, so a later change of a system colour needs a new call.
LogPen TPen::ToLogPen() const {
  // The pen styles are numbered as GDI numbers them (psClear is PS_NULL).
  PenStyle style = PenStyle(int(style_));
  // These two styles have drawing rules of their own, so they replace the result of the cast
  // above.
  if (style_ == psUserStyle) style = PenStyle::Solid;
  if (style_ == psAlternate) style = PenStyle::Dot;
  return LogPen{style, width_, ColorToRGB(color_)};
}

// Null or a source of another class goes to the base class with this pen's fields untouched.
void TPen::Assign(const TPersistent* source) {
  if (source && source->Is<TPen>()) {
    const auto* s = static_cast<const TPen*>(source);
    color_ = s->color_;
    mode_ = s->mode_;
    style_ = s->style_;
    width_ = s->width_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

// --- TBrush -------------------------------------------------------------------------------------

ZUN_PUBLISHED(
    TBrush, ColorProp("Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite),
    EnumProp("Style", &TBrush::Style, &TBrush::SetStyle, kBrushStyleNames).Default(bsSolid))
ZUN_REGISTER_CLASS(TBrush)

void TBrush::SetColor(TColor v) {
  color_ = v;
  // Order matters to callers: bsClear followed by a colour ends solid, while a colour followed by
  // bsClear stays hollow.
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle v) {
  style_ = v;
  Changed();
}

LogBrush TBrush::ToLogBrush() const {
  const COLORREF rgb = ColorToRGB(color_);
  switch (style_) {
    case bsSolid:
      return LogBrush{BrushKind::Solid, rgb, 0};
    case bsClear:
      return LogBrush{BrushKind::Hollow, rgb, 0};
    default:  // the hatches follow bsClear in the order GDI numbers them
      // Counts hatches from zero: bsHorizontal (2) gives 0 and bsCross (6) gives 4.
      return LogBrush{BrushKind::Hatched, rgb, int(style_) - int(bsHorizontal)};
  }
}

void TBrush::Assign(const TPersistent* source) {
  if (source && source->Is<TBrush>()) {
    const auto* s = static_cast<const TBrush*>(source);
    // Bypasses SetColor, which would turn a copied bsClear into bsSolid.
    color_ = s->color_;
    style_ = s->style_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

// --- TFont --------------------------------------------------------------------------------------

const TIdentMap CharsetIdents = {{ANSI_CHARSET, "ANSI_CHARSET"},
                                 {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
                                 {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
                                 {MAC_CHARSET, "MAC_CHARSET"},
                                 {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
                                 {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
                                 {JOHAB_CHARSET, "JOHAB_CHARSET"},
                                 {GB2312_CHARSET, "GB2312_CHARSET"},
                                 {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
                                 {GREEK_CHARSET, "GREEK_CHARSET"},
                                 {TURKISH_CHARSET, "TURKISH_CHARSET"},
                                 {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
                                 {HEBREW_CHARSET, "HEBREW_CHARSET"},
                                 {ARABIC_CHARSET, "ARABIC_CHARSET"},
                                 {BALTIC_CHARSET, "BALTIC_CHARSET"},
                                 {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
                                 {THAI_CHARSET, "THAI_CHARSET"},
                                 {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
                                 {OEM_CHARSET, "OEM_CHARSET"}};

namespace {

// The style bits are already laid out as a set of the four styles by ordinal (fsBold = 1 << 0,
// fsItalic = 1 << 1, ...), so the set streams straight from them.
TPropInfo FontStyleProp() {
  TPropInfo p;
  p.Name = "Style";
  p.Kind = TTypeKind::Set;
  // Position n names bit n, so bold with underline is 1 | 4 = 5 and reads as fsBold and
  // fsUnderline.
  p.ValueNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
  p.GetOrd = [](const TPersistent& o) { return int64_t(static_cast<const TFont&>(o).Style()); };
  // The casts are unchecked: this property may be used on a TFont only.
  p.SetOrd = [](TPersistent& o, int64_t v) {
    static_cast<TFont&>(o).SetStyle(TFontStyles(v & 0x0F));
  };
  return p;
}

}  // namespace

// Size is not stored because it has no field of its own; it is computed from Height, which is
// published as well.
ZUN_PUBLISHED(
    TFont, IntProp("Charset", &TFont::Charset, &TFont::SetCharset).Idents(CharsetIdents),
    ColorProp("Color", &TFont::Color, &TFont::SetColor),
    IntProp("Height", &TFont::Height, &TFont::SetHeight),
    StringProp("Name", &TFont::Name, &TFont::SetName),
    EnumProp("Pitch", &TFont::Pitch, &TFont::SetPitch, kFontPitchNames).Default(fpDefault),
    IntProp("Size", &TFont::Size, &TFont::SetSize).Stored(false), FontStyleProp())
ZUN_REGISTER_CLASS(TFont)

void TFont::SetCharset(uint8_t v) {
  font_.Charset = v;
  Changed();
}
void TFont::SetColor(TColor v) {
  font_.Color = v;
  Changed();
}
void TFont::SetHeight(int32_t v) {
  font_.Height = v;
  Changed();
}
void TFont::SetName(const std::string& v) {
  if (v.empty()) return;
  font_.Name = v;
  Changed();
}
void TFont::SetPitch(TFontPitch v) {
  font_.Pitch = v;
  Changed();
}
void TFont::SetSize(int32_t v) {
  // Ends up in Height: 8 points become -11 pixels, since 8 * 96 / 72 is about 10.67.
  font_.SetSize(v);
  Changed();
}
void TFont::SetStyle(TFontStyles v) {
  // Bits outside the four styles are cut off, as they would make otherwise equal LogFonts compare
  // unequal.
  font_.Style = TFontStyles(v & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
  Changed();
}
void TFont::SetLogFont(const LogFont& font) {
  // Copied before the assignment overwrites it, so that a LogFont without a name keeps the present
  // face while its other fields still apply.
  const std::string name = font_.Name;
  font_ = font;
  if (font_.Name.empty()) font_.Name = name;
  Changed();
}

void TFont::Assign(const TPersistent* source) {
  if (source && source->Is<TFont>()) {
    font_ = static_cast<const TFont*>(source)->font_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

}  // namespace zun::platform
