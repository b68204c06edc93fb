#pragma once
// Panels: windowed containers that paint a bevelled frame, fill themselves with their colour
// and write their caption in the middle.
#include <cstdint>
#include <memory>

#include "platform/forms/Controls.h"
#include "platform/graphics/Graphics.h"

namespace zun::platform {

enum class TPanelBevel : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
using enum TPanelBevel;
inline constexpr auto kPanelBevelNames =
    EnumNames<TPanelBevel>("bvNone", "bvLowered", "bvRaised", "bvSpace");
enum class TBorderStyle : uint8_t { bsNone, bsSingle };
inline constexpr auto kBorderStyleNames = EnumNames<TBorderStyle>("bsNone", "bsSingle");

class TCustomPanel : public TCustomControl {
  ZUN_CLASS(TCustomPanel, TCustomControl)
 public:
  // 185 x 41, clBtnFace, a raised outer bevel of width 1, no inner bevel, no border, the
  // caption centred; opaque.
  explicit TCustomPanel(TComponent* owner);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel v);
  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel v);
  int32_t BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int32_t v);  // 1 and more; smaller values are dropped
  int32_t BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int32_t v);  // 0 and more; negative values are dropped
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  bool FullRepaint() const { return fullRepaint_; }
  void SetFullRepaint(bool v) { fullRepaint_ = v; }
  bool Locked() const { return locked_; }
  void SetLocked(bool v) { locked_ = v; }

  // Aligned children stay inside the border and the bevels.
  void AdjustClientRect(TRect& rect) override;

 protected:
  // The outer bevel, the border in the panel colour, the inner bevel, the fill, and the caption
  // in the panel's font on a line of the height of "W", centred vertically.
  void Paint() override;

 private:
  TAlignment alignment_ = taCenter;
  TPanelBevel bevelInner_ = bvNone;
  TPanelBevel bevelOuter_ = bvRaised;
  int32_t bevelWidth_ = 1;
  int32_t borderWidth_ = 0;
  TBorderStyle borderStyle_ = TBorderStyle::bsNone;
  bool fullRepaint_ = true;
  bool locked_ = false;
};

class TPanel : public TCustomPanel {
  ZUN_CLASS(TPanel, TCustomPanel)
 public:
  explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

// A windowless control that shows a picture: at its corner, centred, or stretched over it.
class TImage : public TGraphicControl {
  ZUN_CLASS(TImage, TGraphicControl)
 public:
  explicit TImage(TComponent* owner);  // 105 x 105, no picture
  ~TImage() override;

  TPicture* Picture() const { return picture_.get(); }
  void SetPicture(TPicture* v) { picture_->Assign(v); }
  // With AutoSize the control takes the picture's size whenever the picture changes.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool Center() const { return center_; }
  void SetCenter(bool v);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  // Where the picture goes in the control.
  TRect DestRect() const;
  // Whether the picture covers the control is looked at again after every change of size.
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

 protected:
  void Paint() override;

 private:
  void PictureChanged(TObject* sender);
  void UpdateOpacity();
  std::unique_ptr<TPicture> picture_;
  bool autoSize_ = false;
  bool center_ = false;
  bool stretch_ = false;
};

enum class TBevelShape : uint8_t {
  bsBox,
  bsFrame,
  bsTopLine,
  bsBottomLine,
  bsLeftLine,
  bsRightLine,
  bsSpacer
};
inline constexpr auto kBevelShapeNames = EnumNames<TBevelShape>(
    "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer");
enum class TBevelStyle : uint8_t { bsLowered, bsRaised };
inline constexpr auto kBevelStyleNames = EnumNames<TBevelStyle>("bsLowered", "bsRaised");

// A bevelled box, frame or line in the shadow and highlight colours; a spacer draws nothing.
// 50 x 50, bsBox, bsLowered.
class TBevel : public TGraphicControl {
  ZUN_CLASS(TBevel, TGraphicControl)
 public:
  explicit TBevel(TComponent* owner);
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape v);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle v);

 protected:
  void Paint() override;

 private:
  TBevelShape shape_ = TBevelShape::bsBox;
  TBevelStyle style_ = TBevelStyle::bsLowered;
};

enum class TShapeType : uint8_t {
  stRectangle,
  stSquare,
  stRoundRect,
  stRoundSquare,
  stEllipse,
  stCircle
};
using enum TShapeType;
inline constexpr auto kShapeTypeNames = EnumNames<TShapeType>(
    "stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle");

// A rectangle, square, rounded one, ellipse or circle drawn with its pen and filled with its
// brush. 65 x 65; a black pen and a white brush. The square kinds are centred in the control.
class TShape : public TGraphicControl {
  ZUN_CLASS(TShape, TGraphicControl)
 public:
  explicit TShape(TComponent* owner);
  ~TShape() override;
  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType v);
  TPen* Pen() const { return pen_.get(); }
  void SetPen(TPen* v) { pen_->Assign(v); }
  TBrush* Brush() const { return brush_.get(); }
  void SetBrush(TBrush* v) { brush_->Assign(v); }

 protected:
  void Paint() override;

 private:
  void StyleChanged(TObject* sender);
  TShapeType shape_ = stRectangle;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
};

enum class TResizeStyle : uint8_t { rsNone, rsLine, rsUpdate, rsPattern };
using enum TResizeStyle;
inline constexpr auto kResizeStyleNames =
    EnumNames<TResizeStyle>("rsNone", "rsLine", "rsUpdate", "rsPattern");

// A bar between an aligned control and the rest of its parent: dragging it resizes that
// control, never below MinSize and never leaving the rest less than MinSize. rsUpdate resizes
// as the mouse moves; rsLine and rsPattern once the button is let go (no line is drawn while
// dragging); rsNone not at all. 3 wide, alLeft, crHSplit (crVSplit when top or bottom).
class TSplitter : public TGraphicControl {
  ZUN_CLASS(TSplitter, TGraphicControl)
 public:
  explicit TSplitter(TComponent* owner);
  bool Beveled() const { return beveled_; }
  void SetBeveled(bool v);
  int32_t MinSize() const { return minSize_; }
  void SetMinSize(int32_t v) { minSize_ = v < 1 ? 1 : v; }
  TResizeStyle ResizeStyle() const { return resizeStyle_; }
  void SetResizeStyle(TResizeStyle v) { resizeStyle_ = v; }
  bool AutoSnap() const { return autoSnap_; }
  void SetAutoSnap(bool v) { autoSnap_ = v; }
  TNotifyEvent OnMoved() const { return onMoved_; }
  void SetOnMoved(TNotifyEvent e) { onMoved_ = e; }
  // The control it resizes: the one aligned as it is, just before it; null when there is none.
  TControl* Neighbour() const;
  void SetAlignAndCursor(TAlign v);

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;

 private:
  bool Vertical() const { return Align() == alLeft || Align() == alRight; }
  int32_t NewSize(int32_t x, int32_t y) const;  // of the neighbour, the mouse at (x, y)
  void Apply(int32_t size);
  bool beveled_ = false;
  int32_t minSize_ = 30;
  TResizeStyle resizeStyle_ = rsPattern;
  bool autoSnap_ = true;
  TControl* dragging_ = nullptr;
  TPoint downAt_{};
  int32_t startSize_ = 0;
  TNotifyEvent onMoved_;
};

}  // namespace zun::platform
