#pragma once
// The multi panel: a container whose surface shows a shared background, an optional dialog
// frame of three rings, an outer and an inner frame with a gap between them, and its caption
// as 3D text inside the inner frame. Aligned children are laid out inside the frames.
#include <cstdint>
#include <memory>

#include "decoration/ZunClasses.h"
#include "decoration/ZunTBackground.h"
#include "platform/forms/ExtCtrls.h"

namespace zun {

using platform::TAlignment;
using platform::TCustomPanel;

class TMultiPanel : public TCustomPanel {
  ZUN_CLASS(TMultiPanel, TCustomPanel)
 public:
  explicit TMultiPanel(TComponent* owner);
  ~TMultiPanel() override;

  // The settings objects are the panel's own for its whole life: the setters copy the given
  // object's settings into them (Assign), so the caller keeps what it passed in. Nothing, or
  // an object of another class, is the platform's assignment error.
  TFont3D* Font3D() const { return font3D_.get(); }
  void SetFont3D(TFont3D* v);  // then the native window is made again
  TFrame* FrameInner() const { return frameInner_.get(); }
  void SetFrameInner(TFrame* v);
  TFrame* FrameOuter() const { return frameOuter_.get(); }
  void SetFrameOuter(TFrame* v);

  // Alignment of the 3D caption; the base's own caption alignment stays centred.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  // Stored and streamed; it changes neither size nor painting.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TBackground* Background() const { return background_.Get(); }
  void SetBackground(TBackground* v);
  TAboutComponent* AboutComponent() const { return about_.Get(); }
  void SetAboutComponent(TAboutComponent* v) { about_.Set(v); }
  bool DlgFrame() const { return dlgFrame_; }
  void SetDlgFrame(bool v);
  // The gap between the outer and the inner frame; only values above 0 are kept.
  int32_t Borderwidth() const { return borderwidth_; }
  void SetBorderwidth(int32_t v);

  void Loaded() override;
  // Aligned children stay inside both frames and the gap (each frame counted by its
  // FrameWidth), then inside the base's bevel.
  void AdjustClientRect(TRect& rect) override;

 protected:
  void Notification(TComponent* component, platform::TOperation operation) override;
  void Paint() override;

 private:
  std::unique_ptr<TFont3D> font3D_;
  std::unique_ptr<TFrame> frameInner_;
  std::unique_ptr<TFrame> frameOuter_;
  TAlignment alignment_ = platform::taCenter;
  bool autoSize_ = false;
  TBackgroundLink background_;
  TAboutSlot about_;
  bool dlgFrame_ = false;
  int32_t borderwidth_ = 0;
};

}  // namespace zun
