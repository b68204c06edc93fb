#pragma once
// Buttons with pictures: TBitBtn (a push button with a glyph and a kind that sets its caption
// and result) and TSpeedButton (a windowless button that can stay down, alone or in a group).
// Both are drawn by the class library itself, from the classic look's faces.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/StdCtrls.h"
#include "platform/graphics/Graphics.h"

namespace zun::platform {

enum class TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using enum TButtonLayout;
inline constexpr auto kButtonLayoutNames =
    EnumNames<TButtonLayout>("blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom");
enum class TBitBtnKind : uint8_t {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};
using enum TBitBtnKind;
inline constexpr auto kBitBtnKindNames =
    EnumNames<TBitBtnKind>("bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose",
                           "bkAbort", "bkRetry", "bkIgnore", "bkAll");

// A glyph and a caption laid out on a button face, shared by both buttons.
struct TGlyphLayout {
  TRect glyph;  // empty without a glyph
  TRect text;
};
// Places them in client, as the class library does: the glyph beside (or above, below) the
// caption, Spacing apart, the pair centred unless Margin (>= 0) fixes the glyph's distance
// from its edge.
TGlyphLayout LayoutGlyph(const TRect& client, TSize glyph, TSize text, TButtonLayout layout,
                         int32_t margin, int32_t spacing);
// Draws one of the glyph's NumGlyphs images (0 up, 1 disabled, 2 clicked, 3 down) at (x, y),
// its bottom-left pixel's colour left out; a disabled button without its own image shows the
// glyph's dark pixels embossed.
void DrawGlyph(DeviceContext& dc, const TBitmap& glyph, int numGlyphs, int index, int32_t x,
               int32_t y, bool enabled);

class TBitBtn : public TButton {
  ZUN_CLASS(TBitBtn, TButton)
 public:
  explicit TBitBtn(TComponent* owner);  // 75 x 25
  ~TBitBtn() override;
  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(TBitmap* v) { glyph_->Assign(v); }
  // A kind sets the caption, the modal result and Default or Cancel, as the class library's
  // kinds do; bkClose closes the form, bkHelp asks for the form's help.
  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind v);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout v);
  int32_t Margin() const { return margin_; }
  void SetMargin(int32_t v);
  int32_t NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int32_t v);  // 1 to 4
  int32_t Spacing() const { return spacing_; }
  void SetSpacing(int32_t v);
  void Click() override;
  // The caption a kind gives (empty for bkCustom), and its result.
  static std::string KindCaption(TBitBtnKind kind);
  static TModalResult KindResult(TBitBtnKind kind);
  // A layout holds these only where they differ from what the kind gives.
  bool IsCaptionStored() const { return kind_ == bkCustom || Caption() != KindCaption(kind_); }
  bool IsModalResultStored() const { return ModalResult() != KindResult(kind_); }
  bool IsDefaultStored() const { return Default() != (kind_ == bkOK || kind_ == bkYes); }
  bool IsCancelStored() const { return Cancel() != (kind_ == bkCancel || kind_ == bkNo); }

 protected:
  void PaintContent(DeviceContext& dc, const TRect& content, bool pushed) override;

 private:
  void GlyphChanged(TObject* sender);
  std::unique_ptr<TBitmap> glyph_;
  TBitBtnKind kind_ = bkCustom;
  TButtonLayout layout_ = blGlyphLeft;
  int32_t margin_ = -1;
  int32_t numGlyphs_ = 1;
  int32_t spacing_ = 4;
};

// A windowless button. With a GroupIndex it stays down when clicked and lets the others of its
// parent with the same GroupIndex up; AllowAllUp lets a click raise it again.
class TSpeedButton : public TGraphicControl {
  ZUN_CLASS(TSpeedButton, TGraphicControl)
 public:
  explicit TSpeedButton(TComponent* owner);  // 23 x 22
  ~TSpeedButton() override;
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool v);
  int32_t GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int32_t v);
  // Only a button with a GroupIndex can be down.
  bool Down() const { return down_; }
  void SetDown(bool v);
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(TBitmap* v) { glyph_->Assign(v); }
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout v);
  int32_t Margin() const { return margin_; }
  void SetMargin(int32_t v);
  int32_t NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int32_t v);
  int32_t Spacing() const { return spacing_; }
  void SetSpacing(int32_t v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  void Click() override;
  void CMMouseEnter(TControl* control) override;
  void CMMouseLeave(TControl* control) override;
  void Loaded() override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;

 private:
  void GlyphChanged(TObject* sender);
  void UpdateExclusive();
  std::unique_ptr<TBitmap> glyph_;
  bool allowAllUp_ = false;
  int32_t groupIndex_ = 0;
  bool down_ = false;
  bool flat_ = false;
  TButtonLayout layout_ = blGlyphLeft;
  int32_t margin_ = -1;
  int32_t numGlyphs_ = 1;
  int32_t spacing_ = 4;
  bool transparent_ = true;
  bool pressed_ = false;   // the mouse holds it down over it
  bool tracking_ = false;  // the mouse went down on it
  bool hot_ = false;       // the mouse is over it
};

}  // namespace zun::platform
