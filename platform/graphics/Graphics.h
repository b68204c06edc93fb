#pragma once
// The class library's graphics objects: pens, brushes and fonts that tell their users when they
// change, canvases that keep a device context in step with them, and bitmaps and pictures that
// stream as form layouts embed them.
//
// Notifications: every setter write that stores a value notifies once through OnChange (a write
// of the current value too); a write that a setter drops (a negative pen width, an empty font
// name) changes nothing and sends nothing. Assign copies everything and notifies once.
#include <cstdint>
#include <string>

#include "platform/classes/Classes.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Font.h"

namespace zun::platform {

// The base of pens, brushes, fonts and the collection's settings objects.
class TGraphicsObject : public TPersistent {
  ZUN_CLASS(TGraphicsObject, TPersistent)
 public:
  TGraphicsObject() = default;

  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }

 protected:
  // Calls OnChange with this object as sender when it is assigned.
  virtual void Changed();

 private:
  TNotifyEvent onChange_;
};

enum class TPenStyle : uint8_t {
  psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame
};
using enum TPenStyle;

enum class TPenMode : uint8_t {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
using enum TPenMode;

// The mix mode (SetROP2) of a pen mode.
int PenModeToRop2(TPenMode mode);

class TPen : public TGraphicsObject {
  ZUN_CLASS(TPen, TGraphicsObject)
 public:
  TPen() = default;

  TColor Color() const { return color_; }
  void SetColor(TColor v);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode v);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle v);
  int32_t Width() const { return width_; }
  void SetWidth(int32_t v);  // a negative width is dropped

  // The pen a device context takes, its colour resolved now.
  LogPen ToLogPen() const;

  void Assign(const TPersistent* source) override;

 private:
  TColor color_ = clBlack;
  TPenMode mode_ = pmCopy;
  TPenStyle style_ = psSolid;
  int32_t width_ = 1;
};

enum class TBrushStyle : uint8_t {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};
using enum TBrushStyle;

class TBrush : public TGraphicsObject {
  ZUN_CLASS(TBrush, TGraphicsObject)
 public:
  TBrush() = default;

  TColor Color() const { return color_; }
  // As in the class library, giving a hollow brush a colour makes it solid again.
  void SetColor(TColor v);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle v);

  // The brush a device context takes, its colour resolved now.
  LogBrush ToLogBrush() const;

  void Assign(const TPersistent* source) override;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

using enum TFontPitch;

// Names of the character sets in layouts (`Font.Charset = DEFAULT_CHARSET`).
extern const TIdentMap CharsetIdents;

class TFont : public TGraphicsObject {
  ZUN_CLASS(TFont, TGraphicsObject)
 public:
  TFont() = default;

  uint8_t Charset() const { return font_.Charset; }
  void SetCharset(uint8_t v);
  TColor Color() const { return font_.Color; }
  void SetColor(TColor v);
  int32_t Height() const { return font_.Height; }
  void SetHeight(int32_t v);
  const std::string& Name() const { return font_.Name; }
  void SetName(const std::string& v);  // an empty name is dropped
  TFontPitch Pitch() const { return font_.Pitch; }
  void SetPitch(TFontPitch v);
  // Points at 96 pixels per inch: Size = -Height * 72 / 96, rounded as MulDiv rounds.
  int32_t Size() const { return font_.Size(); }
  void SetSize(int32_t v);
  TFontStyles Style() const { return font_.Style; }  // fsBold | fsItalic | ...
  void SetStyle(TFontStyles v);

  // The logical font a device context takes (its Color unresolved; canvases resolve it).
  const LogFont& ToLogFont() const { return font_; }
  void SetLogFont(const LogFont& font);  // one notification

  void Assign(const TPersistent* source) override;

 private:
  LogFont font_{};  // "MS Sans Serif", Height -11 (8 points), clWindowText, DEFAULT_CHARSET
};

}  // namespace zun::platform
