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

}  // namespace zun::platform
