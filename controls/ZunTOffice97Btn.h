#pragma once
// The flat button: a rounded face filled by an optional background, a thin bevel, an outline, a
// lamp at its left end that follows the pointer, and a 3D caption. It has no window; what lies
// outside its rounded shape (and every white pixel of its face) shows the parent's surface.
#include <cstdint>
#include <memory>

#include "decoration/ZunClasses.h"
#include "decoration/ZunTBackground.h"
#include "platform/forms/Controls.h"

namespace zun {

using platform::TCaption;
using platform::TMouseButton;
using platform::TShiftState;

class TOffice97Btn : public platform::TGraphicControl {
  ZUN_CLASS(TOffice97Btn, platform::TGraphicControl)
 public:
  // 100 x 25, no background, the normal state.
  explicit TOffice97Btn(TComponent* owner);
  ~TOffice97Btn() override;

  const TCaption& Caption() const { return Text(); }
  // Asks for a repaint even when the text stays the same.
  void SetCaption(const TCaption& v);
  TColor BorderColor() const { return borderColor_; }
  void SetBorderColor(TColor v);
  TColor LedNormal() const { return ledNormal_; }
  void SetLedNormal(TColor v);
  // The pressed and the hot colour show from the next paint on; setting them does not repaint.
  TColor LedIn() const { return ledIn_; }
  void SetLedIn(TColor v) { ledIn_ = v; }
  TColor LedOut() const { return ledOut_; }
  void SetLedOut(TColor v) { ledOut_ = v; }
  int32_t RoundSize() const { return roundSize_; }
  // Only a different value repaints.
  void SetRoundSize(int32_t v);
  // The button keeps its own settings object: the setter copies v's settings into it, so v
  // stays its caller's; no object is the assignment error.
  TFont3D* Font3D() const { return font3D_.get(); }
  void SetFont3D(TFont3D* v);
  TBackground* Background() const { return background_.Get(); }
  // Leaves the old background's clients, joins the new one's, repaints.
  void SetBackground(TBackground* v);
  TAboutComponent* AboutComponent() const { return about_.Get(); }
  void SetAboutComponent(TAboutComponent* v) { about_.Set(v); }

  // The interaction state, with how far the lamp and the caption are moved while pressed.
  bool MouseInside() const { return mouseInside_; }
  bool Pressed() const { return pressed_; }
  uint16_t PressOffset() const { return pressOffset_; }

  // Each paints the button at once, over what its place shows now; not handed to the parent.
  void CMMouseEnter(platform::TControl* control) override;
  void CMMouseLeave(platform::TControl* control) override;
  void Loaded() override;

 protected:
  void Notification(TComponent* component, platform::TOperation operation) override;
  void Paint() override;
  // Any mouse button presses the button and paints it at once, then the base's event follows.
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;

 private:
  void PaintNow();

  int32_t roundSize_ = 20;
  TColor borderColor_ = platform::clGray;
  TBackgroundLink background_{this};
  TAboutSlot about_{this};
  TColor ledIn_ = platform::clAqua;
  TColor ledOut_ = platform::clTeal;
  TColor ledNormal_ = platform::clNavy;
  std::unique_ptr<TFont3D> font3D_;
  bool mouseInside_ = false;
  bool pressed_ = false;
  uint16_t pressOffset_ = 0;
};

// The button's picture in the given interaction state, painted over what dc shows at
// (0, 0)-(Width, Height): its face, bevel, outline, lamp and caption are composed off-screen
// from a snapshot of dc and copied back in one piece. The button's paint is this call on its
// canvas with its own state.
void PaintOffice97Btn(const TOffice97Btn& button, platform::HDC dc, bool mouseInside, bool pressed,
                      uint16_t pressOffset);

}  // namespace zun
