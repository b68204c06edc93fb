#pragma once
// The class library's graphics objects: pens, brushes and fonts that tell their users when they
// change, canvases that keep a device context in step with them, and bitmaps and pictures that
// stream as form layouts embed them.
//
// Notifications: every write to a pen, brush or font setter that stores a value notifies once
// through OnChange (a write of the current value too); a write that a setter drops (a negative
// pen width, an empty font name) changes nothing and sends nothing. Assign copies everything and
// notifies once. Bitmaps notify when their picture or size actually changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Types.h"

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

// psUserStyle, without a user's pattern to draw, draws solid; psAlternate (every other pixel)
// draws as psDot.
enum class TPenStyle : uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
  psUserStyle,
  psAlternate
};
using enum TPenStyle;
inline constexpr auto kPenStyleNames =
    EnumNames<TPenStyle>("psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
                         "psInsideFrame", "psUserStyle", "psAlternate");

enum class TPenMode : uint8_t {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
using enum TPenMode;
inline constexpr auto kPenModeNames =
    EnumNames<TPenMode>("pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                        "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge",
                        "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor");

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
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
using enum TBrushStyle;
inline constexpr auto kBrushStyleNames =
    EnumNames<TBrushStyle>("bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                           "bsBDiagonal", "bsCross", "bsDiagCross");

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

inline constexpr const char* SNoCanvasHandle = "Canvas does not allow drawing";
inline constexpr const char* SUnknownExtension = "Unknown picture file extension (.%s)";

// Raster operations of Draw, StretchDraw and CopyRect.
using TCopyMode = uint32_t;
inline constexpr TCopyMode cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT,
                           cmMergeCopy = MERGECOPY, cmMergePaint = MERGEPAINT,
                           cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
                           cmPatCopy = PATCOPY, cmPatInvert = PATINVERT, cmPatPaint = PATPAINT,
                           cmSrcAnd = SRCAND, cmSrcCopy = SRCCOPY, cmSrcErase = SRCERASE,
                           cmSrcInvert = SRCINVERT, cmSrcPaint = SRCPAINT, cmWhiteness = WHITENESS;

// What of the canvas's objects the context currently holds.
enum class TCanvasStateFlag { csHandleValid, csFontValid, csPenValid, csBrushValid };
using enum TCanvasStateFlag;
using TCanvasState = TSet<TCanvasStateFlag>;
inline constexpr TCanvasState csAllValid{csHandleValid, csFontValid, csPenValid, csBrushValid};

class TGraphic;

// Drawing with a pen, a brush and a font on a device context. The objects are applied to the
// context lazily, when an operation needs them (and all of them when Handle is taken), so
// changing them between operations costs nothing. The pen applies colour, style, width and mix
// mode; the font its face and text colour; the brush itself and, as the class library does,
// the background: a solid brush makes the background opaque in its colour, any other one makes
// it transparent. The context is the caller's (SetHandle) or the canvas's own (AdoptHandle, or
// one that CreateHandle supplies when first needed).
class TCanvas : public TPersistent {
  ZUN_CLASS(TCanvas, TPersistent)
 public:
  TCanvas();
  explicit TCanvas(DeviceContext* dc);  // not owned
  ~TCanvas() override;

  // The context with pen, brush and font applied, for drawing on it directly. EInvalidOperation
  // "Canvas does not allow drawing" when there is none.
  HDC Handle();
  // Replaces the context (not owned; nullptr detaches). The pen position carries over.
  void SetHandle(HDC dc);
  void AdoptHandle(std::unique_ptr<DeviceContext> dc);  // owned from now on
  bool HandleAllocated() const { return dc_ != nullptr; }
  TCanvasState State() const { return state_; }

  TPen* Pen() const { return pen_.get(); }
  void SetPen(TPen* v) { pen_->Assign(v); }
  TBrush* Brush() const { return brush_.get(); }
  void SetBrush(TBrush* v) { brush_->Assign(v); }
  TFont* Font() const { return font_.get(); }
  void SetFont(TFont* v) { font_->Assign(v); }
  TCopyMode CopyMode() const { return copyMode_; }
  void SetCopyMode(TCopyMode v) { copyMode_ = v; }

  TPoint PenPos();
  void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }
  // The part of the surface drawing can reach, in the canvas's coordinates.
  TRect ClipRect();

  void FillRect(const TRect& r);  // the brush only
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
  void MoveTo(int32_t x, int32_t y);
  void LineTo(int32_t x, int32_t y);
  // Pixels[x, y]: a colour as TColor (0x00BBGGRR), or 0xFFFFFFFF outside the surface.
  TColor Pixel(int32_t x, int32_t y);
  void SetPixel(int32_t x, int32_t y, TColor c);

  // One line with its cell's top-left corner at (x, y); the pen moves to the end of the text.
  void TextOut(int32_t x, int32_t y, const std::string& text);
  // As TextOut, clipped to r; unless the brush is hollow, r is filled with the background first.
  void TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text);
  TSize TextExtent(const std::string& text);
  int32_t TextWidth(const std::string& text) { return TextExtent(text).cx; }
  int32_t TextHeight(const std::string& text) { return TextExtent(text).cy; }

  // A graphic at its own size with its top-left corner at (x, y); a monochrome picture takes
  // the brush colour for white and the font colour for black. Nothing for none or an empty one.
  void Draw(int32_t x, int32_t y, TGraphic* graphic);
  // A graphic scaled into r.
  void StretchDraw(const TRect& r, TGraphic* graphic);
  // Copies (scaling when the sizes differ) source of another canvas into dest, by CopyMode.
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);

  // Forgets what the context holds, so the next operation applies every object afresh.
  void Refresh();

  // Around every drawing operation: OnChanging before, OnChange after.
  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }
  TNotifyEvent OnChanging() const { return onChanging_; }
  void SetOnChanging(TNotifyEvent e) { onChanging_ = e; }

  // Makes sure the context holds what an operation needs. Graphics drawing themselves use it.
  DeviceContext& RequiredState(TCanvasState needed);

 protected:
  // Called when a context is needed and there is none; may SetHandle or AdoptHandle one.
  virtual void CreateHandle() {}
  virtual void Changing();
  virtual void Changed();

 private:
  void ObjectChanged(TObject* sender);
  void Detach();

  DeviceContext* dc_ = nullptr;
  std::unique_ptr<DeviceContext> ownedDc_;
  TCanvasState state_;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  std::unique_ptr<TFont> font_;
  TCopyMode copyMode_ = cmSrcCopy;
  TPoint penPos_{};  // kept while there is no context
  TNotifyEvent onChange_;
  TNotifyEvent onChanging_;
};

// A picture that can draw itself, load and save itself, and stream as binary `Data`.
class TGraphic : public TPersistent {
  ZUN_CLASS(TGraphic, TPersistent)
 public:
  TGraphic() = default;

  virtual bool Empty() const = 0;
  virtual int32_t Width() const = 0;
  virtual void SetWidth(int32_t v) = 0;
  virtual int32_t Height() const = 0;
  virtual void SetHeight(int32_t v) = 0;
  virtual void LoadFromFile(const std::string& path) = 0;
  virtual void SaveToFile(const std::string& path) const = 0;

  // The streamed `Data` (written when the picture is not empty).
  virtual std::string WriteData() const = 0;
  virtual void ReadData(std::string_view data) = 0;

  bool Modified() const { return modified_; }
  void SetModified(bool v) { modified_ = v; }
  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }

 protected:
  friend class TCanvas;
  virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
  // Marks the picture modified and calls OnChange with it as sender.
  virtual void Changed(TObject* sender);
  bool HasData() const { return !Empty(); }

 private:
  bool modified_ = false;
  TNotifyEvent onChange_;
};

enum class TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };
using enum TPixelFormat;

// A colour or monochrome bitmap with its own canvas. `Data` is a 32-bit little-endian byte
// count followed by a whole BMP file; a bitmap read from a file or from `Data` writes those
// very bytes back until its pixels may have changed (its canvas was drawn on or its Handle
// taken, it was resized, converted or written through ScanLine), and then encodes afresh at
// its pixel format (24 bits for pfDevice, 24 where the colours no longer fit a palette).
class TBitmap : public TGraphic {
  ZUN_CLASS(TBitmap, TGraphic)
 public:
  TBitmap();
  TBitmap(int32_t width, int32_t height);  // white
  ~TBitmap() override;

  bool Empty() const override { return pixels_.Empty(); }
  int32_t Width() const override { return pixels_.Width(); }
  void SetWidth(int32_t v) override { SetSize(v, Height()); }
  int32_t Height() const override { return pixels_.Height(); }
  void SetHeight(int32_t v) override { SetSize(Width(), v); }
  // Keeps the pixels that still fit, the rest starts white. EOutOfResources "Out of system
  // resources" for a negative or too large size, leaving the bitmap as it was.
  void SetSize(int32_t width, int32_t height);
  bool Monochrome() const { return pixels_.Monochrome(); }
  void SetMonochrome(bool v);  // converts the pixels to the nearer of black and white
  TPixelFormat PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(TPixelFormat v);  // pf1bit is monochrome

  TCanvas* Canvas();
  const ::zun::platform::Bitmap& Image() const { return pixels_; }
  // A row of 0x00RRGGBB pixels for writing; the caller keeps within Width.
  uint32_t* ScanLine(int32_t row);

  // Copies another bitmap's picture (nothing: becomes empty); the two stay independent.
  void Assign(const TPersistent* source) override;

  // By content: PNG or BMP (EInvalidGraphic for anything else).
  void LoadFromFile(const std::string& path) override;
  // PNG when the name ends in .png (any letter case), else BMP.
  void SaveToFile(const std::string& path) const override;
  void LoadFromBytes(const std::vector<uint8_t>& bytes);  // a PNG or BMP file's bytes
  std::vector<uint8_t> SaveToBMP() const;  // the BMP file (empty for an empty bitmap)

  std::string WriteData() const override;
  // EReadError "Stream read error" when the count promises more than there is.
  void ReadData(std::string_view data) override;

 protected:
  void Draw(TCanvas* canvas, const TRect& rect) override;

 private:
  class TBitmapCanvas;
  void Changing(TObject* sender);  // the pixels are about to change
  DeviceContext& SourceContext();
  void LoadBMP(std::vector<uint8_t> bytes);

  ::zun::platform::Bitmap pixels_;
  TPixelFormat pixelFormat_ = pfDevice;
  std::vector<uint8_t> saved_;  // the BMP file as read, while the pixels are unchanged
  std::unique_ptr<TCanvas> canvas_;
  std::unique_ptr<DeviceContext> sourceDc_;
};

// Holds one graphic (or none). Its `Data` is the graphic's class name as a length-prefixed
// string followed by that graphic's `Data`; a class that is not a registered picture format
// reads as no graphic.
class TPicture : public TPersistent {
  ZUN_CLASS(TPicture, TPersistent)
 public:
  TPicture();
  ~TPicture() override;

  TGraphic* Graphic() const { return graphic_.get(); }
  // Holds a copy of v (a new graphic of v's class); nothing clears it.
  void SetGraphic(const TGraphic* v);
  // The graphic as a bitmap; a picture holding none or another kind gets an empty bitmap.
  TBitmap* Bitmap();
  int32_t Width() const { return graphic_ ? graphic_->Width() : 0; }
  int32_t Height() const { return graphic_ ? graphic_->Height() : 0; }

  // The graphic class is chosen by the file's extension among the registered formats
  // (EInvalidGraphic "Unknown picture file extension (.%s)" otherwise).
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;  // nothing to save without a graphic

  // From a picture, a graphic or nothing.
  void Assign(const TPersistent* source) override;

  std::string WriteData() const;
  void ReadData(std::string_view data);
  bool HasData() const { return graphic_ != nullptr; }

  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }

  // Picture formats: a file extension (without the dot, any letter case) and the graphic class.
  static void RegisterFileFormat(const std::string& extension, const std::string& description,
                                 const TClassInfo& graphicClass);
  static const TClassInfo* FormatOfExtension(std::string_view extension);
  static const TClassInfo* FormatOfClassName(std::string_view className);

 protected:
  // To a graphic: that graphic copies this picture's graphic.
  void AssignTo(TPersistent* dest) const override;

 private:
  void Changed(TObject* sender);
  void Hold(std::unique_ptr<TGraphic> graphic);

  std::unique_ptr<TGraphic> graphic_;
  TNotifyEvent onChange_;
};

}  // namespace zun::platform
