// Buttons, check boxes, radio buttons and group boxes of StdCtrls.h.
#include <algorithm>

#include "platform/forms/StdCtrls.h"
#include "platform/forms/internal/Window.h"

namespace zun::platform {

using namespace classic;

// --- TButtonControl ---

ZUN_PUBLISHED(TButtonControl)

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetColor(clBtnFace);
  SetParentColor(true);
}

void TButtonControl::SetWordWrap(bool v) {
  wordWrap_ = v;
  Invalidate();
}

void TButtonControl::PaintWindow(DeviceContext& dc) { PaintButton(dc); }

// Sets up the context for a caption. The transparent mode keeps the text from painting a box over
// the face already drawn beneath it.
void TButtonControl::PrepareText(DeviceContext& dc) const {
  dc.SelectFont(Font()->ToLogFont());
  dc.SetTextColor(ColorToRGB(Font()->Color()));
  dc.SetBkMode(TRANSPARENT);
}

// Handles the caption's accelerator key. The focus change can run handlers that destroy this
// button, so the tree is asked again before the click. The character counts as used either way.
bool TButtonControl::DialogChar(char ch) {
  if (!IsAccel(ch, Caption()) || !CanFocus()) return false;
  SetFocus();
  if (WindowTree::Get().IsAlive(this)) Click();
  return true;
}

// Two flags describe a press: tracking_ says the left button went down here and is still held, and
// pressed_ says the face is drawn pushed. They part when the pointer is dragged off the button.
// Both are set before the base class runs.
void TButtonControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft && Enabled()) {
    // A native button takes the focus when it is pressed.
    if (CanFocus() && !Focused()) SetFocus();
    tracking_ = true;
    pressed_ = true;
    Invalidate();
  }
  TWinControl::MouseDown(button, shift, x, y);
}

// While the mouse is held, the face follows the pointer: up outside, down again on return. The
// right and bottom edges are exclusive, so at a width of 75 an x of 74 is inside and 75 is not. It
// repaints only when the state turns.
void TButtonControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (tracking_) {
    const bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
    if (inside != pressed_) {
      pressed_ = inside;
      Invalidate();
    }
  }
  TWinControl::MouseMove(shift, x, y);
}

// Ends the press wherever the pointer is, so that a release outside does not leave tracking_ set.
// The flags are cleared before the base class runs, so code it calls finds the button up. Click is
// not called here, unlike for the space bar in KeyUp.
void TButtonControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft && tracking_) {
    tracking_ = false;
    pressed_ = false;
    Invalidate();
  }
  TWinControl::MouseUp(button, shift, x, y);
}

// The base class goes first because the key is passed by reference: a handler that sets it to zero
// keeps the button from reacting. Repeated presses of a held space bar find pressed_ set and do
// nothing.
void TButtonControl::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key == VK_SPACE && !pressed_) {
    pressed_ = true;
    Invalidate();
  }
}

// Space clicks on release, and only if the press was seen here and the mouse is not holding the
// button as well. The flag is cleared before Click, and nothing touches the button afterwards,
// since a handler may destroy it.
void TButtonControl::KeyUp(uint16_t& key, TShiftState shift) {
  TWinControl::KeyUp(key, shift);
  if (key == VK_SPACE && pressed_ && !tracking_) {
    pressed_ = false;
    Invalidate();
    Click();
  }
}

namespace {

// The default frame moves between a form's buttons with the focus.
void InvalidateButtons(TWinControl* parent) {
  // Walks the whole tree below the parent, because buttons may sit in panels or group boxes at any
  // depth. Controls without a window have no children and are passed over.
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i))) {
      if (dynamic_cast<TButton*>(w)) w->Invalidate();
      InvalidateButtons(w);
    }
}

}  // namespace

// A focused button takes the default frame from the form's default button, so the other buttons
// must be drawn again too, not just this one.
void TButtonControl::DoEnter() {
  TWinControl::DoEnter();
  Invalidate();
  if (TCustomForm* form = GetParentForm(this)) InvalidateButtons(form);
}

void TButtonControl::DoExit() {
  // A press does not outlive the focus. If the focus leaves while space is held, a later release
  // finds pressed_ cleared and does not click.
  pressed_ = tracking_ = false;
  TWinControl::DoExit();
  Invalidate();
  if (TCustomForm* form = GetParentForm(this)) InvalidateButtons(form);
}

// --- TButton ---

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
  SetControlStyle({csSetCaption, csDoubleClicks, csCaptureMouse, csClickEvents});
  SetBounds(Left(), Top(), 75, 25);
}

void TButton::SetDefault(bool v) {
  default_ = v;
  Invalidate();
}

// Tells whether Enter belongs to this button now, which also decides its dark frame. With the
// focus in an edit field, the button marked Default is active. Once another button of the same
// form has the focus, that one is active instead. A focused button on a different form does not
// count.
bool TButton::IsActiveDefault() const {
  if (Focused()) return true;
  if (!default_) return false;
  TWinControl* focused = FindFocusedControl();
  return !(focused && dynamic_cast<TButton*>(focused) &&
           GetParentForm(focused) == GetParentForm(this));
}

// The click's handlers run before the form gets the result, so a handler that changes this
// button's ModalResult decides what the form receives. With mrNone the form's result is left as it
// is.
void TButton::Click() {
  TCustomForm* form = GetParentForm(this);
  TButtonControl::Click();
  if (form && modalResult_ != mrNone && WindowTree::Get().IsAlive(form))
    form->SetModalResult(modalResult_);
}

// Enter clicks the active default button and Escape the one marked Cancel, whether or not it has
// the focus. A hidden or disabled button returns false and leaves the key for others.
bool TButton::DialogKey(uint16_t key, TShiftState shift) {
  if (!Visible() || !Enabled()) return false;
  if ((key == VK_RETURN && IsActiveDefault()) || (key == VK_ESCAPE && cancel_)) {
    Click();
    return true;
  }
  return TButtonControl::DialogKey(key, shift);
}

// The default frame takes one pixel on each side, so a button of 75 by 25 has a face of 73 by 23.
// The focus rectangle is measured from the full client area, four pixels in, and therefore does
// not shift when the frame comes or goes.
void TButton::PaintButton(DeviceContext& dc) {
  TRect r = ClientRect();
  const bool pushed = Pressed();
  if (IsActiveDefault()) {
    Ring(dc, r, clWindowFrame, clWindowFrame);
    InflateRect(r, -1, -1);
  }
  TRect content = DrawButtonFace(dc, r, pushed ? TFaceState::Pushed : TFaceState::Up);
  PaintContent(dc, content, pushed);
  if (Focused()) {
    TRect focus = ClientRect();
    InflateRect(focus, -4, -4);
    DrawFocusRect(dc, focus);
  }
}

void TButton::PaintContent(DeviceContext& dc, const TRect& content, bool pushed) {
  PrepareText(dc);
  TRect text = ClientRect();
  // One pixel right and down makes the caption move with the pushed face.
  if (pushed) OffsetRect(text, 1, 1);
  (void)content;
  const uint32_t format = DT_CENTER | (WordWrap() ? DT_WORDBREAK : DT_VCENTER | DT_SINGLELINE);
  // DT_VCENTER works only for a single line, so wrapped text has to be centred by hand. In a
  // client area 45 high, a block of 26 starts (45 - 26) / 2 = 9 pixels down.
  if (WordWrap()) {
    // Centred as a block: measured first.
    TRect calc = text;
    InflateRect(calc, -4, 0);
    const int32_t h = dc.DrawText(Caption(), calc, format | DT_CALCRECT);
    text.Top += (int32_t(text.Height()) - h) / 2;
  }
  DrawControlText(dc, Caption(), text, format, Enabled(), Font()->Color());
}

// The default of TabStop is true because the TButtonControl constructor switches it on; the two
// have to be changed together.
ZUN_PUBLISHED(TButton, controlprops::Anchors(),
              BoolProp("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false),
              controlprops::Caption(), controlprops::Cursor(),
              BoolProp("Default", &TButton::Default, &TButton::SetDefault).Default(false),
              controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
              controlprops::Font(), controlprops::HelpContext(), controlprops::Hint(),
              IntProp("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0),
              controlprops::ParentFont(), controlprops::ParentShowHint(), controlprops::PopupMenu(),
              controlprops::ShowHint(), controlprops::TabOrder(),
              controlprops::TabStop().Default(true), controlprops::Visible(),
              BoolProp("WordWrap", &TButton::WordWrap, &TButton::SetWordWrap).Default(false),
              controlprops::OnClick(), controlprops::OnDragDrop(), controlprops::OnDragOver(),
              controlprops::OnEndDrag(), controlprops::OnEnter(), controlprops::OnExit(),
              controlprops::OnKeyDown(), controlprops::OnKeyPress(), controlprops::OnKeyUp(),
              controlprops::OnMouseDown(), controlprops::OnMouseMove(), controlprops::OnMouseUp(),
              controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TButton)

// --- TCustomCheckBox ---

ZUN_PUBLISHED(TCustomCheckBox)

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) {
  SetControlStyle({csSetCaption, csDoubleClicks, csCaptureMouse, csClickEvents});
  SetBounds(Left(), Top(), 97, 17);
}

void TCustomCheckBox::SetAlignment(TLeftRight v) {
  alignment_ = v;
  Invalidate();
}

// All changes of the mark by Toggle and SetChecked come through here. An unchanged state returns
// early, so it raises no second OnClick. The base class's Click is named outright, because this
// class's own Click would toggle the box again.
void TCustomCheckBox::SetState(TCheckBoxState v) {
  if (state_ == v) return;
  state_ = v;
  Invalidate();
  // The class library raises OnClick for a state set in code too, but not while loading.
  if (!Loading()) TButtonControl::Click();
}

void TCustomCheckBox::SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }

// With AllowGrayed the order is unchecked, checked, grayed, unchecked; without it, grayed is left
// out. A box that was set to grayed in code still leaves that state for unchecked, whatever
// AllowGrayed says.
void TCustomCheckBox::Toggle() {
  switch (state_) {
    case cbUnchecked:
      SetState(cbChecked);
      break;
    case cbChecked:
      SetState(allowGrayed_ ? cbGrayed : cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbUnchecked);
      break;
  }
}

void TCustomCheckBox::Click() {
  // The toggle raises OnClick through SetState.
  Toggle();
}

// The alignment names the side of the text, so taRightJustify puts the mark at the left. The mark
// is centred with the odd pixel left below: a height of 17 and a mark of 13 give a top of (17 - 13
// - 1) / 2 = 1. A control lower than the mark clamps the top to zero.
void TCustomCheckBox::MarkAndText(TRect& mark, TRect& text) const {
  const int32_t top = std::max(0, (Height() - kCheckSize - 1) / 2);
  const bool markLeft = alignment_ == TLeftRight::taRightJustify;
  const int32_t x = markLeft ? 0 : Width() - kCheckSize;
  mark = Bounds(x, top, kCheckSize, kCheckSize);
  text = markLeft ? Rect(kCheckSize + kTextGap, 0, Width(), Height())
                  : Rect(0, 0, Width() - kCheckSize - kTextGap, Height());
}

void TCustomCheckBox::PaintMark(DeviceContext& dc, int32_t x, int32_t y) {
  const TCheckMark mark = state_ == cbChecked  ? TCheckMark::Checked
                          : state_ == cbGrayed ? TCheckMark::Grayed
                                               : TCheckMark::Unchecked;
  DrawCheckBox(dc, x, y, mark, Enabled());
}

void TCustomCheckBox::PaintButton(DeviceContext& dc) {
  Fill(dc, ClientRect(), Color());
  TRect mark, text;
  MarkAndText(mark, text);
  PaintMark(dc, mark.Left, mark.Top);
  PrepareText(dc);
  const uint32_t format = (WordWrap() ? DT_WORDBREAK : DT_SINGLELINE) | DT_VCENTER;
  DrawControlText(dc, Caption(), text, format, Enabled(), Font()->Color());
  // The focus rectangle hugs the text, so the caption is measured first, and an empty one gets
  // none. The measured height is centred in the control and widened by one pixel on each side:
  // with a height of 17 and text 13 high, it runs from 1 to 16.
  if (Focused() && !Caption().empty()) {
    TRect calc = text;
    dc.DrawText(Caption(), calc, format | DT_CALCRECT);
    const int32_t h = int32_t(calc.Height());
    TRect focus =
        Rect(text.Left - 1, (Height() - h) / 2 - 1, calc.Right + 1, (Height() - h) / 2 + h + 1);
    DrawFocusRect(dc, focus);
  }
}

// Takes the class as a parameter so that the member pointers are those of the class that publishes
// the property.
#define ZUN_CHECK_PROPS(Class)                                                    \
  EnumProp("Alignment", &Class::Alignment, &Class::SetAlignment, kLeftRightNames) \
      .Default(TLeftRight::taRightJustify)

// Checked and State write the same value, as SetChecked goes through SetState. When both are set,
// the later one wins, and only State can express grayed.
ZUN_PUBLISHED(
    TCheckBox, ZUN_CHECK_PROPS(TCheckBox),
    BoolProp("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false),
    controlprops::Anchors(), controlprops::Caption(),
    BoolProp("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Default(false),
    controlprops::Color(), controlprops::Ctl3D(), controlprops::Cursor(),
    controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
    controlprops::Font(), controlprops::HelpContext(), controlprops::Hint(),
    controlprops::ParentColor(), controlprops::ParentCtl3D(), controlprops::ParentFont(),
    controlprops::ParentShowHint(), controlprops::PopupMenu(), controlprops::ShowHint(),
    EnumProp("State", &TCheckBox::State, &TCheckBox::SetState, kCheckBoxStateNames)
        .Default(cbUnchecked),
    controlprops::TabOrder(), controlprops::TabStop().Default(true), controlprops::Visible(),
    BoolProp("WordWrap", &TCheckBox::WordWrap, &TCheckBox::SetWordWrap).Default(false),
    controlprops::OnClick(), controlprops::OnDragDrop(), controlprops::OnDragOver(),
    controlprops::OnEndDrag(), controlprops::OnEnter(), controlprops::OnExit(),
    controlprops::OnKeyDown(), controlprops::OnKeyPress(), controlprops::OnKeyUp(),
    controlprops::OnMouseDown(), controlprops::OnMouseMove(), controlprops::OnMouseUp(),
    controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TCheckBox)

// --- TRadioButton ---

TRadioButton::TRadioButton(TComponent* owner) : TCustomCheckBox(owner) {
  // A new radio button is unchecked, and an unchecked one is no tab stop; SetChecked turns the
  // stop on with the mark.
  SetBounds(Left(), Top(), 113, 17);
  SetTabStop(false);
}

// Checking one button unchecks the others directly under the same parent; radio buttons under
// another parent form their own group. The calls for the others pass false and return before the
// loop, so the recursion goes one level deep. Each button that changes raises its own OnClick, and
// that of the newly checked one runs while the old one is still checked.
void TRadioButton::SetChecked(bool v) {
  if (v == Checked()) return;
  TCustomCheckBox::SetChecked(v);
  // The checked one of a group is where Tab goes.
  SetTabStop(v);
  if (!v || !Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this)
      other->SetChecked(false);
}

// Arrow keys move the focus and the mark together through the buttons of the parent, in the order
// of its controls. Down and Right go forward, Up and Left back, both wrapping round. The base
// class goes first, so a handler that clears the key stops the move.
void TRadioButton::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomCheckBox::KeyDown(key, shift);
  const bool next = key == VK_DOWN || key == VK_RIGHT;
  if (!Parent() || (!next && key != VK_UP && key != VK_LEFT)) return;
  std::vector<TRadioButton*> group;
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (auto* r = dynamic_cast<TRadioButton*>(Parent()->Controls(i))) group.push_back(r);
  const auto me = std::find(group.begin(), group.end(), this);
  if (me == group.end()) return;
  const size_t n = group.size(), at = size_t(me - group.begin());
  for (size_t step = 1; step < n; ++step) {
    // Adding n before subtracting keeps the unsigned index from going below zero. With three
    // buttons, Up from the first gives (0 + 3 - 1) % 3 = 2, the last. Since step stays below n,
    // the search ends before it returns to this button.
    TRadioButton* r = group[(next ? at + step : at + n - step) % n];
    if (!r->CanFocus()) continue;
    // The key is marked as used before the focus moves. The focus change can run handlers that
    // destroy the target, so it is checked again before it gets the mark.
    key = 0;
    r->SetFocus();
    if (WindowTree::Get().IsAlive(r)) r->SetChecked(true);
    return;
  }
}

void TRadioButton::PaintMark(DeviceContext& dc, int32_t x, int32_t y) {
  // The circle sits in the check box's square, one pixel in.
  DrawRadioButton(dc, x + 1, y + 1, Checked(), Enabled());
}

ZUN_PUBLISHED(
    TRadioButton, ZUN_CHECK_PROPS(TRadioButton), controlprops::Anchors(), controlprops::Caption(),
    BoolProp("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false),
    controlprops::Color(), controlprops::Ctl3D(), controlprops::Cursor(),
    controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
    controlprops::Font(), controlprops::HelpContext(), controlprops::Hint(),
    controlprops::ParentColor(), controlprops::ParentCtl3D(), controlprops::ParentFont(),
    controlprops::ParentShowHint(), controlprops::PopupMenu(), controlprops::ShowHint(),
    controlprops::TabOrder(), controlprops::TabStop(), controlprops::Visible(),
    BoolProp("WordWrap", &TRadioButton::WordWrap, &TRadioButton::SetWordWrap).Default(false),
    controlprops::OnClick(), controlprops::OnDblClick(), controlprops::OnDragDrop(),
    controlprops::OnDragOver(), controlprops::OnEndDrag(), controlprops::OnEnter(),
    controlprops::OnExit(), controlprops::OnKeyDown(), controlprops::OnKeyPress(),
    controlprops::OnKeyUp(), controlprops::OnMouseDown(), controlprops::OnMouseMove(),
    controlprops::OnMouseUp(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TRadioButton)

// --- TCustomGroupBox ---

ZUN_PUBLISHED(TCustomGroupBox)

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                   csDoubleClicks, csReplicatable});
  SetBounds(Left(), Top(), 185, 105);
  SetColor(clBtnFace);
  SetParentColor(true);
}

// Keeps aligned children clear of the caption and the frame. Given a rectangle of 185 by 105, text
// 13 high and Ctl3D, what remains runs from (2, 15) to (183, 103). The font is set first because
// the text height depends on it.
void TCustomGroupBox::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  Canvas()->SetFont(Font());
  const int32_t h = Canvas()->TextHeight("0");
  rect.Top += h;
  InflateRect(rect, -1, -1);
  if (Ctl3D()) InflateRect(rect, -1, -1);
}

void TCustomGroupBox::Paint() {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  DeviceContext& dc = *canvas->Handle();
  const int32_t h = canvas->TextHeight("0");
  Fill(dc, ClientRect(), Color());
  // The etched frame runs through the middle of the caption's line.
  TRect frame = Rect(0, h / 2 - 1, Width(), Height());
  DrawEdge(dc, frame, EDGE_ETCHED, BF_RECT);
  if (Caption().empty()) return;
  TRect text = Rect(8, 0, 0, h);
  // Measuring replaces the right edge. A caption 40 wide spans 8 to 48, and the next two lines
  // make that 7 to 49. The fill from 6 to 50 then wipes the frame behind the caption, so it must
  // come after the frame and before the text.
  dc.DrawText(Caption(), text, DT_SINGLELINE | DT_CALCRECT);
  text.Right += 2;  // a blank on each side of the caption
  text.Left -= 1, text.Right -= 1;
  Fill(dc, Rect(text.Left - 1, text.Top, text.Right + 1, text.Bottom), Color());
  dc.SelectFont(Font()->ToLogFont());
  DrawControlText(dc, Caption(), text, DT_SINGLELINE | DT_CENTER, Enabled(), Font()->Color());
}

ZUN_PUBLISHED(TGroupBox, controlprops::Align(), controlprops::Anchors(), controlprops::Caption(),
              controlprops::Color(), controlprops::Ctl3D(), controlprops::DragCursor(),
              controlprops::DragMode(), controlprops::Enabled(), controlprops::Font(),
              controlprops::HelpContext(), controlprops::Hint(), controlprops::ParentColor(),
              controlprops::ParentCtl3D(), controlprops::ParentFont(),
              controlprops::ParentShowHint(), controlprops::PopupMenu(), controlprops::ShowHint(),
              controlprops::TabOrder(), controlprops::TabStop(), controlprops::Visible(),
              controlprops::OnClick(), controlprops::OnDblClick(), controlprops::OnDragDrop(),
              controlprops::OnDragOver(), controlprops::OnEndDrag(), controlprops::OnEnter(),
              controlprops::OnExit(), controlprops::OnMouseDown(), controlprops::OnMouseMove(),
              controlprops::OnMouseUp(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TGroupBox)

}  // namespace zun::platform

namespace zun::platform {

// --- TCustomRadioGroup ---

ZUN_PUBLISHED(TCustomRadioGroup)

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner)
    : TCustomGroupBox(owner), items_(std::make_unique<TStringList>()) {
  // Unlike the plain group box, the style lacks csAcceptsControls: the children here are the
  // buttons the group makes from its items.
  SetControlStyle({csSetCaption, csDoubleClicks, csOpaque, csReplicatable});
  items_->SetOnChange(TNotifyEvent(this, &TCustomRadioGroup::ItemsChanged));
}

// Unhooked before the members are destroyed, so a change raised while the list goes away cannot
// call into a group that is being torn down.
TCustomRadioGroup::~TCustomRadioGroup() { items_->SetOnChange(nullptr); }

// While the group is being read, its items may not be there yet, so the index is only noted and
// Loaded applies it. Afterwards -1 clears the choice and anything outside the list is ignored.
void TCustomRadioGroup::SetItemIndex(int v) {
  if (Loading() || ComponentState().Contains(csReading)) {
    pendingIndex_ = v;
    return;
  }
  if (v < -1 || v >= items_->Count()) return;
  itemIndex_ = v;
  // Each button raises OnClick when its mark changes, also from code. The flag makes ButtonClick
  // ignore these, so setting the index in code does not raise the group's own click.
  updating_ = true;
  for (int i = 0; i < ButtonCount(); ++i) buttons_[size_t(i)]->SetChecked(i == v);
  updating_ = false;
}

void TCustomRadioGroup::SetColumns(int32_t v) {
  // Values outside 1 to 16 are ignored. ArrangeButtons divides by the column count and relies on
  // it never being zero.
  if (v < 1 || v > 16) return;
  columns_ = v;
  ArrangeButtons();
}

// The base class goes first, because SetItemIndex would merely put the value off again if
// Loading() still held. The buttons are built before the index is applied, so there is one to
// check. A pending value of -1 means none was read.
void TCustomRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  const int pending = pendingIndex_;
  pendingIndex_ = -1;
  UpdateButtons();
  if (pending >= 0) SetItemIndex(pending);
}

void TCustomRadioGroup::ItemsChanged(TObject*) {
  if (Loading()) return;
  // The choice is kept by position, not by text. If the last of three items is chosen and one is
  // removed, index 2 is out of range and becomes -1; an item inserted before the chosen one leaves
  // the mark at the same index, now on other text.
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
  UpdateButtons();
}

// Matches the number of buttons to the number of items, adding or deleting at the end only. The
// remaining buttons are reused and get their caption, enabled state and mark anew. The marks are
// set under updating_, so no click of the group comes from it.
void TCustomRadioGroup::UpdateButtons() {
  updating_ = true;
  while (ButtonCount() > items_->Count()) {
    delete buttons_.back();
    buttons_.pop_back();
  }
  while (ButtonCount() < items_->Count()) {
    auto* b = new TRadioButton(this);
    b->SetOnClick(TNotifyEvent(this, &TCustomRadioGroup::ButtonClick));
    b->SetParent(this);
    buttons_.push_back(b);
  }
  for (int i = 0; i < ButtonCount(); ++i) {
    TRadioButton* b = buttons_[size_t(i)];
    b->SetCaption(items_->Get(i));
    b->SetEnabled(Enabled());
    b->SetChecked(i == itemIndex_);
  }
  updating_ = false;
  ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
  // With 5 items in 2 columns, perColumn rounds up to 3. In a box of 185 by 107 with a line height
  // of 13, each button is (185 - 10) / 2 = 87 wide, the space is 89, the row height 29, and of the
  // 2 pixels left over 1 goes above, giving a top margin of 15. The last item, index 4, lands in
  // column 1, row 1, at (95, 44). An empty group has returned already, so perColumn is at least 1.
  if (buttons_.empty()) return;
  // The buttons fill the box below the caption, column by column, each row as high as the
  // space shared out; what is left over goes half above them.
  const int32_t fontHeight = LineHeight(Font()->ToLogFont());
  const int count = ButtonCount();
  const int perColumn = (count + columns_ - 1) / columns_;
  const int32_t buttonWidth = (Width() - 10) / columns_;
  const int32_t space = Height() - fontHeight - 5;
  const int32_t buttonHeight = space / perColumn;
  const int32_t topMargin = fontHeight + 1 + (space % perColumn) / 2;
  for (int i = 0; i < count; ++i)
    buttons_[size_t(i)]->SetBounds((i / perColumn) * buttonWidth + 8,
                                   (i % perColumn) * buttonHeight + topMargin, buttonWidth,
                                   buttonHeight);
}

// A change of choice raises OnClick from two buttons, the one checked and the one unchecked. Only
// the checked one passes the test, so the group clicks once, with itemIndex_ already holding the
// new choice.
void TCustomRadioGroup::ButtonClick(TObject* sender) {
  if (updating_) return;
  for (int i = 0; i < ButtonCount(); ++i)
    if (buttons_[size_t(i)] == sender && buttons_[size_t(i)]->Checked()) {
      itemIndex_ = i;
      Click();
      return;
    }
}

// The buttons' places derive from the group's size, so they are worked out again after the base
// class has taken the new bounds.
void TCustomRadioGroup::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  TCustomGroupBox::SetBounds(left, top, width, height);
  ArrangeButtons();
}

// The line height sets where the buttons begin and how much space they share, so a new font moves
// them.
void TCustomRadioGroup::FontChanged() {
  TCustomGroupBox::FontChanged();
  ArrangeButtons();
}

// Each button has its own enabled state, and it must follow the group's for the buttons to be
// drawn disabled with it. UpdateButtons does the same for buttons added later.
void TCustomRadioGroup::EnabledChanged() {
  TCustomGroupBox::EnabledChanged();
  for (TRadioButton* b : buttons_) b->SetEnabled(Enabled());
}

ZUN_PUBLISHED(TRadioGroup, controlprops::Align(), controlprops::Anchors(), controlprops::Caption(),
              controlprops::Color(),
              IntProp("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns).Default(1),
              controlprops::Ctl3D(), controlprops::DragCursor(), controlprops::DragMode(),
              controlprops::Enabled(), controlprops::Font(), controlprops::HelpContext(),
              controlprops::Hint(),
              IntProp("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex).Default(-1),
              StringsProp("Items", &TRadioGroup::Items, &TRadioGroup::SetItems),
              controlprops::ParentColor(), controlprops::ParentCtl3D(), controlprops::ParentFont(),
              controlprops::ParentShowHint(), controlprops::PopupMenu(), controlprops::ShowHint(),
              controlprops::TabOrder(), controlprops::TabStop(), controlprops::Visible(),
              controlprops::OnClick(), controlprops::OnDragDrop(), controlprops::OnDragOver(),
              controlprops::OnEndDrag(), controlprops::OnEnter(), controlprops::OnExit(),
              controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TRadioGroup)

}  // namespace zun::platform
