#pragma once
// Labels: windowless text, opaque or transparent, that can hand the focus to a control when its
// accelerator is pressed.
#include <cstdint>
#include <string>

#include "platform/forms/Controls.h"

namespace zun::platform {

class TCustomLabel : public TGraphicControl {
  ZUN_CLASS(TCustomLabel, TGraphicControl)
 public:
  // 65 x 17, opaque, sizing itself to its text, showing accelerators.
  explicit TCustomLabel(TComponent* owner);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool v);
  // Transparent: the label leaves its area to the parent and only writes its text.
  bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
  void SetTransparent(bool v);
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* v);

  bool DialogChar(char ch) override;
  void Loaded() override;

 protected:
  // The colour unless transparent, then the text: word-wrapped if asked, tabs expanded, in the
  // label's font; a disabled label writes it embossed.
  void Paint() override;
  void DoDrawText(TRect& rect, uint32_t flags);
  virtual std::string GetLabelText() const { return Caption(); }
  // Sizes the label to its text (with AutoSize), keeping the right edge for right alignment.
  void AdjustBounds();
  void TextChanged() override;
  void FontChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool showAccelChar_ = true;
  TWinControl* focusControl_ = nullptr;
};

class TLabel : public TCustomLabel {
  ZUN_CLASS(TLabel, TCustomLabel)
 public:
  explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};

}  // namespace zun::platform
