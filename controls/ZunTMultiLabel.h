#pragma once
// A label decorated with the decoration engine: a background fill behind it, its caption in 3D
// (or with letters cut out of a second background) and a frame drawn last over its edges. It
// has no window; it paints on its parent's surface and replaces the base label's painting.
#include <memory>

#include "decoration/ZunClasses.h"
#include "decoration/ZunTBackground.h"
#include "platform/forms/StdCtrls.h"

namespace zun {

using platform::TCustomLabel;
using platform::TWinControl;

class TMultiLabel : public TCustomLabel {
  ZUN_CLASS(TMultiLabel, TCustomLabel)
 public:
  // 65 x 17, not sizing itself, a bold 12-point font, no frame, no backgrounds.
  explicit TMultiLabel(TComponent* owner);
  ~TMultiLabel() override;

  TAboutComponent* AboutComponent() const { return about_.Get(); }
  void SetAboutComponent(TAboutComponent* v) { about_.Set(v); }

  // Replacing a settings object copies the given object's settings into the label's own one
  // (its Assign), so the label keeps owning exactly the objects it made; nothing or an object
  // of another class is the platform's assignment error. The object already held: nothing.
  TFont3D* Font3D() const { return font3D_.get(); }
  void SetFont3D(TFont3D* v);
  TFrame* Frame() const { return frame_.get(); }
  void SetFrame(TFrame* v);

  // When set, its picture fills the caption's letters.
  TBackground* FontBackground() const { return fontBackground_.Get(); }
  void SetFontBackground(TBackground* v);
  // The fill painted behind an opaque label.
  TBackground* Background() const { return background_.Get(); }
  void SetBackground(TBackground* v);

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void Paint() override;

 private:
  TAboutSlot about_;
  std::unique_ptr<TFont3D> font3D_;
  TBackgroundLink fontBackground_;
  TBackgroundLink background_;
  std::unique_ptr<TFrame> frame_;
};

}  // namespace zun
