#pragma once
// The standard controls in the classic look.
//   Labels:        TCustomLabel, TLabel (windowless text that can hand the focus on)
//   Buttons:       TButtonControl, TButton, TCustomCheckBox, TCheckBox, TRadioButton
//   Boxes:         TCustomGroupBox, TGroupBox, TCustomRadioGroup, TRadioGroup
//   Text:          TCustomEdit, TEdit, TCustomMemo, TMemo, TCustomStaticText, TStaticText
//   Lists:         TCustomListBox, TListBox, TCustomComboBox, TComboBox
//   Scrolling:     TScrollBar
// Editing text is not offered: edits and memos show their text and take the focus.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/ClassicLook.h"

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

// --- buttons ---

// What buttons and check boxes share: a caption with an accelerator, the focus on a click, and
// the state of being pressed while the mouse is held down over them.
class TButtonControl : public TWinControl {
  ZUN_CLASS(TButtonControl, TWinControl)
 public:
  explicit TButtonControl(TComponent* owner);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  // Alt and the caption's accelerator: focus and click.
  bool DialogChar(char ch) override;

 protected:
  // The classic painter draws on the window through the control's canvas.
  void PaintWindow(DeviceContext& dc) override;
  virtual void PaintButton(DeviceContext& dc) = 0;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void DoEnter() override;
  void DoExit() override;
  // Selects the control's font and text colour on dc.
  void PrepareText(DeviceContext& dc) const;
  bool Pressed() const { return pressed_; }

 private:
  bool pressed_ = false;  // the mouse (or the space bar) holds it down
  bool tracking_ = false;
  bool wordWrap_ = false;
};

class TButton : public TButtonControl {
  ZUN_CLASS(TButton, TButtonControl)
 public:
  explicit TButton(TComponent* owner);  // 75 x 25, a tab stop
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult v) { modalResult_ = v; }
  // Whether the button shows the black frame of the one that Enter presses: it has the focus,
  // or it is the Default one and no other button has it.
  bool IsActiveDefault() const;
  // OnClick, then the button's ModalResult goes to its form.
  void Click() override;
  // Enter presses the active default, Escape a Cancel button.
  bool DialogKey(uint16_t key, TShiftState shift) override;

 protected:
  void PaintButton(DeviceContext& dc) override;
  // The face and the caption; a TBitBtn adds its glyph between them.
  virtual void PaintContent(DeviceContext& dc, const TRect& content, bool pushed);

 private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
};

enum class TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };
using enum TCheckBoxState;
inline constexpr auto kCheckBoxStateNames =
    EnumNames<TCheckBoxState>("cbUnchecked", "cbChecked", "cbGrayed");
enum class TLeftRight : uint8_t { taLeftJustify, taRightJustify };
inline constexpr auto kLeftRightNames = EnumNames<TLeftRight>("taLeftJustify", "taRightJustify");

// A check box or a radio button: the mark, then its caption (or the caption, then the mark
// at the right edge, with Alignment = taLeftJustify).
class TCustomCheckBox : public TButtonControl {
  ZUN_CLASS(TCustomCheckBox, TButtonControl)
 public:
  explicit TCustomCheckBox(TComponent* owner);  // 97 x 17, a tab stop
  TLeftRight Alignment() const { return alignment_; }
  void SetAlignment(TLeftRight v);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool v) { allowGrayed_ = v; }
  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState v);
  bool Checked() const { return state_ == cbChecked; }
  virtual void SetChecked(bool v);
  // A click toggles: unchecked, checked, then grayed when that is allowed.
  void Click() override;

 protected:
  void PaintButton(DeviceContext& dc) override;
  virtual void PaintMark(DeviceContext& dc, int32_t x, int32_t y);
  virtual void Toggle();
  // Where the mark and the caption go.
  void MarkAndText(TRect& mark, TRect& text) const;

 private:
  TLeftRight alignment_ = TLeftRight::taRightJustify;
  bool allowGrayed_ = false;
  TCheckBoxState state_ = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
  ZUN_CLASS(TCheckBox, TCustomCheckBox)
 public:
  explicit TCheckBox(TComponent* owner) : TCustomCheckBox(owner) {}
};

// Checking a radio button unchecks the others of its parent; the arrow keys move the focus and
// the check to the parent's next or previous one.
class TRadioButton : public TCustomCheckBox {
  ZUN_CLASS(TRadioButton, TCustomCheckBox)
 public:
  explicit TRadioButton(TComponent* owner);  // 113 x 17
  void SetChecked(bool v) override;

 protected:
  void PaintMark(DeviceContext& dc, int32_t x, int32_t y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void Toggle() override { SetChecked(true); }
};

// --- group box ---

// An etched frame with the caption in its top line, holding other controls.
class TCustomGroupBox : public TCustomControl {
  ZUN_CLASS(TCustomGroupBox, TCustomControl)
 public:
  explicit TCustomGroupBox(TComponent* owner);  // 185 x 105
  // Children stay inside the frame and below the caption.
  void AdjustClientRect(TRect& rect) override;

 protected:
  void Paint() override;
};

class TGroupBox : public TCustomGroupBox {
  ZUN_CLASS(TGroupBox, TCustomGroupBox)
 public:
  explicit TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}
};

// A group box whose radio buttons it makes itself, one for each of its Items, in Columns.
class TCustomRadioGroup : public TCustomGroupBox {
  ZUN_CLASS(TCustomRadioGroup, TCustomGroupBox)
 public:
  explicit TCustomRadioGroup(TComponent* owner);
  ~TCustomRadioGroup() override;
  TStrings* Items() const { return items_.get(); }
  void SetItems(TStrings* v) { items_->Assign(v); }
  // -1 for none; an index past the items is dropped.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);
  int32_t Columns() const { return columns_; }
  void SetColumns(int32_t v);  // 1 to 16; others are dropped
  // The buttons, in the order of the items.
  int ButtonCount() const { return int(buttons_.size()); }
  TRadioButton* Buttons(int index) const { return buttons_.at(size_t(index)); }
  void Loaded() override;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

 protected:
  void FontChanged() override;
  void EnabledChanged() override;

 private:
  void ItemsChanged(TObject* sender);
  void ButtonClick(TObject* sender);
  void UpdateButtons();
  void ArrangeButtons();
  std::unique_ptr<TStringList> items_;
  std::vector<TRadioButton*> buttons_;
  int itemIndex_ = -1;
  int pendingIndex_ = -1;
  int32_t columns_ = 1;
  bool updating_ = false;
};

class TRadioGroup : public TCustomRadioGroup {
  ZUN_CLASS(TRadioGroup, TCustomRadioGroup)
 public:
  explicit TRadioGroup(TComponent* owner) : TCustomRadioGroup(owner) {}
};

// --- text ---

enum class TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
using enum TEditCharCase;
inline constexpr auto kEditCharCaseNames =
    EnumNames<TEditCharCase>("ecNormal", "ecUpperCase", "ecLowerCase");
enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
using enum TScrollStyle;
inline constexpr auto kScrollStyleNames =
    EnumNames<TScrollStyle>("ssNone", "ssHorizontal", "ssVertical", "ssBoth");

// A box that shows text in the window colour: one line, or lines for a memo. The text is shown,
// not edited.
class TCustomEdit : public TWinControl {
  ZUN_CLASS(TCustomEdit, TWinControl)
 public:
  explicit TCustomEdit(TComponent* owner);  // 121 x 21, clWindow, sunken, a tab stop
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool v) { autoSelect_ = v; }
  // With AutoSize a bordered edit is as high as its font's line and its border.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase v);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool v) { hideSelection_ = v; }
  int32_t MaxLength() const { return maxLength_; }
  void SetMaxLength(int32_t v) { maxLength_ = v < 0 ? 0 : v; }
  bool OEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool v) { oemConvert_ = v; }
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char v);
  // As layouts write it: a one-character string, empty for none.
  std::string PasswordCharText() const {
    return passwordChar_ ? std::string(1, passwordChar_) : "";
  }
  void SetPasswordCharText(const std::string& v) { SetPasswordChar(v.empty() ? '\0' : v[0]); }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }

  // The text as shown: cased, or masked by the password character.
  std::string DisplayText() const;

 protected:
  void PaintWindow(DeviceContext& dc) override;
  // The text inside the border; a memo writes its lines.
  virtual void PaintText(DeviceContext& dc, const TRect& inner);
  TRect InnerRect() const;
  void TextChanged() override;
  void FontChanged() override;
  void AdjustHeight();
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  bool autoSelect_ = true;
  bool autoSize_ = true;
  TEditCharCase charCase_ = ecNormal;
  bool hideSelection_ = true;
  int32_t maxLength_ = 0;
  bool oemConvert_ = false;
  char passwordChar_ = 0;
  bool readOnly_ = false;
  TNotifyEvent onChange_;
};

class TEdit : public TCustomEdit {
  ZUN_CLASS(TEdit, TCustomEdit)
 public:
  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};

class TCustomMemo : public TCustomEdit {
  ZUN_CLASS(TCustomMemo, TCustomEdit)
 public:
  explicit TCustomMemo(TComponent* owner);  // 185 x 89, word-wrapping
  ~TCustomMemo() override;
  TStrings* Lines() const { return lines_.get(); }
  void SetLines(TStrings* v) { lines_->Assign(v); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle v);
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool v) { wantReturns_ = v; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool v) { wantTabs_ = v; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);

 protected:
  void PaintText(DeviceContext& dc, const TRect& inner) override;

 private:
  void LinesChanged(TObject* sender);
  std::unique_ptr<TStringList> lines_;
  TAlignment alignment_ = taLeftJustify;
  TScrollStyle scrollBars_ = ssNone;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  bool wordWrap_ = true;
};

class TMemo : public TCustomMemo {
  ZUN_CLASS(TMemo, TCustomMemo)
 public:
  explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
};

enum class TStaticBorderStyle : uint8_t { sbsNone, sbsSingle, sbsSunken };
using enum TStaticBorderStyle;
inline constexpr auto kStaticBorderStyleNames =
    EnumNames<TStaticBorderStyle>("sbsNone", "sbsSingle", "sbsSunken");

// A label with a window of its own: it can have a frame and take part in the tab order.
class TCustomStaticText : public TWinControl {
  ZUN_CLASS(TCustomStaticText, TWinControl)
 public:
  explicit TCustomStaticText(TComponent* owner);  // 65 x 17, sizing itself to its text
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TStaticBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TStaticBorderStyle v);
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* v);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool v);
  bool DialogChar(char ch) override;
  void Loaded() override;

 protected:
  void PaintWindow(DeviceContext& dc) override;
  void TextChanged() override;
  void FontChanged() override;
  void ParentFontChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void AdjustBounds();
  bool inheritingFont_ = false;
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  TStaticBorderStyle borderStyle_ = sbsNone;
  TWinControl* focusControl_ = nullptr;
  bool showAccelChar_ = true;
};

class TStaticText : public TCustomStaticText {
  ZUN_CLASS(TStaticText, TCustomStaticText)
 public:
  explicit TStaticText(TComponent* owner) : TCustomStaticText(owner) {}
};

// --- lists ---

enum class TListBoxStyle : uint8_t {
  lbStandard,
  lbOwnerDrawFixed,
  lbOwnerDrawVariable,
  lbVirtual,
  lbVirtualOwnerDraw
};
using enum TListBoxStyle;
inline constexpr auto kListBoxStyleNames = EnumNames<TListBoxStyle>(
    "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw");

class TScrollBar;

// A list of lines, one of them chosen; a vertical scroll bar shows when they do not fit.
class TCustomListBox : public TWinControl {
  ZUN_CLASS(TCustomListBox, TWinControl)
 public:
  explicit TCustomListBox(TComponent* owner);  // 121 x 97, clWindow, sunken, a tab stop
  ~TCustomListBox() override;
  TStrings* Items() const { return items_.get(); }
  void SetItems(TStrings* v) { items_->Assign(v); }
  // -1 for none; an index past the items is dropped.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);
  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int v);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  int32_t Columns() const { return columns_; }
  void SetColumns(int32_t v) { columns_ = v < 0 ? 0 : v; }
  bool ExtendedSelect() const { return extendedSelect_; }
  void SetExtendedSelect(bool v) { extendedSelect_ = v; }
  bool IntegralHeight() const { return integralHeight_; }
  void SetIntegralHeight(bool v) { integralHeight_ = v; }
  int32_t ItemHeight() const;
  void SetItemHeight(int32_t v);
  bool IsItemHeightStored() const { return itemHeight_ > 0; }
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool v) { multiSelect_ = v; }
  bool Sorted() const { return items_->Sorted(); }
  void SetSorted(bool v) { items_->SetSorted(v); }
  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle v);
  int32_t TabWidth() const { return tabWidth_; }
  void SetTabWidth(int32_t v) { tabWidth_ = v < 0 ? 0 : v; }
  // The item at a client position, -1 for none.
  int ItemAtPos(TPoint pos, bool existing) const;
  TRect ItemRect(int index) const;
  void Loaded() override;

 protected:
  void PaintWindow(DeviceContext& dc) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void DoEnter() override;
  void DoExit() override;
  void FontChanged() override;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

 private:
  void ItemsChanged(TObject* sender);
  void LayoutScrollBar();
  void ScrollBarChanged(TObject* sender);
  TRect ListRect() const;  // inside the border, left of the scroll bar
  int VisibleCount() const;
  std::unique_ptr<TStringList> items_;
  TScrollBar* scrollBar_ = nullptr;  // owned by this control, shown when needed
  int itemIndex_ = -1;
  int pendingIndex_ = -1;  // ItemIndex read from a layout before its Items
  int topIndex_ = 0;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  int32_t columns_ = 0;
  bool extendedSelect_ = true;
  bool integralHeight_ = false;
  int32_t itemHeight_ = 0;  // 0: the font's height
  bool multiSelect_ = false;
  TListBoxStyle style_ = lbStandard;
  int32_t tabWidth_ = 0;
};

class TListBox : public TCustomListBox {
  ZUN_CLASS(TListBox, TCustomListBox)
 public:
  explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}
};

enum class TComboBoxStyle : uint8_t {
  csDropDown,
  csSimple,
  csDropDownList,
  csOwnerDrawFixed,
  csOwnerDrawVariable
};
using enum TComboBoxStyle;
inline constexpr auto kComboBoxStyleNames = EnumNames<TComboBoxStyle>(
    "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable");

// A text box with a drop-down button. The list does not drop down: the arrow keys, Home and
// End step through the items, and the button shows itself pressed while the mouse holds it.
class TCustomComboBox : public TWinControl {
  ZUN_CLASS(TCustomComboBox, TWinControl)
 public:
  explicit TCustomComboBox(TComponent* owner);  // 145 x 21, clWindow, a tab stop
  ~TCustomComboBox() override;
  TStrings* Items() const { return items_.get(); }
  void SetItems(TStrings* v) { items_->Assign(v); }
  int ItemIndex() const { return itemIndex_; }
  // Shows the item's text; -1 clears it in a drop-down list.
  void SetItemIndex(int v);
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle v);
  int32_t DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int32_t v) { dropDownCount_ = v < 1 ? 1 : v; }
  int32_t ItemHeight() const;
  void SetItemHeight(int32_t v) { itemHeight_ = v < 0 ? 0 : v; }
  bool IsItemHeightStored() const { return itemHeight_ > 0; }
  int32_t MaxLength() const { return maxLength_; }
  void SetMaxLength(int32_t v) { maxLength_ = v < 0 ? 0 : v; }
  bool Sorted() const { return items_->Sorted(); }
  void SetSorted(bool v) { items_->SetSorted(v); }
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase v);
  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }
  // Raised when the user chooses an item (after OnChange).
  TNotifyEvent OnSelect() const { return onSelect_; }
  void SetOnSelect(TNotifyEvent e) { onSelect_ = e; }
  // The button at the right edge, client coordinates.
  TRect ButtonRect() const;
  void Loaded() override;

 protected:
  void PaintWindow(DeviceContext& dc) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  void ItemsChanged(TObject* sender);
  void Choose(int index);
  std::unique_ptr<TStringList> items_;
  int itemIndex_ = -1;
  int pendingIndex_ = -1;
  TComboBoxStyle style_ = csDropDown;
  int32_t dropDownCount_ = 8;
  int32_t itemHeight_ = 0;
  int32_t maxLength_ = 0;
  TEditCharCase charCase_ = ecNormal;
  bool buttonDown_ = false;
  TNotifyEvent onChange_, onSelect_;
};

class TComboBox : public TCustomComboBox {
  ZUN_CLASS(TComboBox, TCustomComboBox)
 public:
  explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};

// --- scroll bar ---

enum class TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
using enum TScrollBarKind;
inline constexpr auto kScrollBarKindNames = EnumNames<TScrollBarKind>("sbHorizontal", "sbVertical");
enum class TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};
using enum TScrollCode;
using TScrollEvent = TEvent<TObject*, TScrollCode, int32_t&>;

// Arrows at both ends, a track and a thumb that can be dragged; the arrows repeat nothing, a
// click on them moves by SmallChange, a click on the track by LargeChange.
class TScrollBar : public TWinControl {
  ZUN_CLASS(TScrollBar, TWinControl)
 public:
  explicit TScrollBar(TComponent* owner);  // 121 x 16, horizontal, 0..100, a tab stop
  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind v);
  int32_t Min() const { return min_; }
  void SetMin(int32_t v) { SetParams(position_, v, max_); }
  int32_t Max() const { return max_; }
  void SetMax(int32_t v) { SetParams(position_, min_, v); }
  int32_t Position() const { return position_; }
  void SetPosition(int32_t v) { SetParams(v, min_, max_); }
  int32_t PageSize() const { return pageSize_; }
  // EInvalidOperation "Scrollbar property out of range" beyond the range.
  void SetPageSize(int32_t v);
  int32_t SmallChange() const { return smallChange_; }
  void SetSmallChange(int32_t v) { smallChange_ = v; }
  int32_t LargeChange() const { return largeChange_; }
  void SetLargeChange(int32_t v) { largeChange_ = v; }
  // EInvalidOperation "Scrollbar property out of range" when max < min; the position is
  // kept inside the range.
  void SetParams(int32_t position, int32_t min, int32_t max);
  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }
  TScrollEvent OnScroll() const { return onScroll_; }
  void SetOnScroll(TScrollEvent e) { onScroll_ = e; }
  // Where the parts lie along the bar.
  classic::TScrollParts Parts() const;

 protected:
  void PaintWindow(DeviceContext& dc) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void DoEnter() override;
  void DoExit() override;
  virtual void Change();
  virtual void Scroll(TScrollCode code, int32_t& pos);

 private:
  void ScrollTo(TScrollCode code, int32_t pos);
  int32_t Along(int32_t x, int32_t y) const { return kind_ == sbHorizontal ? x : y; }
  TScrollBarKind kind_ = sbHorizontal;
  int32_t min_ = 0, max_ = 100, position_ = 0, pageSize_ = 0;
  int32_t smallChange_ = 1, largeChange_ = 1;
  enum class Part : uint8_t { None, Start, End, PageStart, PageEnd, Thumb } pressed_ = Part::None;
  int32_t dragOffset_ = 0;  // where in the thumb it was taken
  TNotifyEvent onChange_;
  TScrollEvent onScroll_;
};

}  // namespace zun::platform
