/*
 * Implements a windowless text label that can size itself to its caption and pass the focus to
 * another control. Setters and change hooks store state, then repaint, remeasure or do both.
 * Painting and measuring both go through DoDrawText, so they agree on font, prefix handling and
 * wrapping. At the end, TLabel's published property table is registered.
 */
#include "platform/forms/StdCtrls.h"

#include "platform/forms/Forms.h"
#include "platform/forms/internal/Window.h"

namespace zun::platform {

ZUN_PUBLISHED(TCustomLabel)

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  SetControlStyle(ControlStyle() + TControlStyle{csOpaque, csReplicatable});
  SetBounds(Left(), Top(), 65, 17);
}

// The setters store and repaint without comparing with the value held.
void TCustomLabel::SetAlignment(TAlignment v) {
  alignment_ = v;
  Invalidate();
}

// Turning this off leaves the label at its current size, because AdjustBounds then returns at
// once.
void TCustomLabel::SetAutoSize(bool v) {
  if (autoSize_ == v) return;
  autoSize_ = v;
  AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool v) {
  wordWrap_ = v;
  AdjustBounds();
  // Without AutoSize the bounds stay put, yet the lines still break differently, so a repaint is
  // needed.
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool v) {
  showAccelChar_ = v;
  Invalidate();
}

// There is no separate field: the flag is the absence of csOpaque in the control style, which
// Paint reads back through Transparent().
void TCustomLabel::SetTransparent(bool v) {
  TControlStyle style = ControlStyle();
  if (v)
    style.Exclude(csOpaque);
  else
    style.Include(csOpaque);
  SetControlStyle(style);
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* v) {
  focusControl_ = v;
  // Asks to be told when the target goes away, so that Notification can drop the pointer before
  // DialogChar uses it again.
  if (v) v->FreeNotification(this);
  Invalidate();
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  // AdjustBounds does nothing during loading, so the size is brought up to date here.
  AdjustBounds();
}

void TCustomLabel::TextChanged() {
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustBounds();
}

void TCustomLabel::DoDrawText(TRect& rect, uint32_t flags) {
  std::string text = GetLabelText();
  // An empty line still has a height.
  if ((flags & DT_CALCRECT) && (text.empty() || (showAccelChar_ && text == "&"))) text += ' ';
  // Without this flag DrawText takes an ampersand as an accelerator mark instead of showing it.
  if (!showAccelChar_) flags |= DT_NOPREFIX;
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  // Embossing draws the highlight one pixel down and right, then the shadow over it at the
  // original place. The rectangle is moved back in between, so a measuring call ends unshifted.
  if (!Enabled()) {
    OffsetRect(rect, 1, 1);
    canvas->Font()->SetColor(clBtnHighlight);
    canvas->Handle()->DrawText(text, rect, flags);
    OffsetRect(rect, -1, -1);
    canvas->Font()->SetColor(clBtnShadow);
    canvas->Handle()->DrawText(text, rect, flags);
  } else {
    canvas->Handle()->DrawText(text, rect, flags);
  }
}

void TCustomLabel::Paint() {
  // Indexed by the numeric value of alignment_, so the order must follow TAlignment.
  static const uint32_t kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  TCanvas* canvas = Canvas();
  if (!Transparent()) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(ClientRect());
  }
  canvas->Brush()->SetStyle(bsClear);
  TRect r = ClientRect();
  DoDrawText(r,
             DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0) | kAlign[static_cast<int>(alignment_)]);
}

void TCustomLabel::AdjustBounds() {
  if (!autoSize_ || Loading() || ComponentState().Contains(csReading)) return;
  // Measured on a context of its own: the label need not be on a window for this.
  Bitmap scratch(1, 1);
  DeviceContext dc(&scratch);
  // The current client width goes in as the limit for word wrapping; the measured size comes back
  // in r.
  TRect r = ClientRect();
  PaintWithCanvas(*static_cast<TControlCanvas*>(Canvas()), dc, [&] {
    DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0));
  });
  int32_t x = Left();
  // With Left 10, Width 65 and a measured width of 40, x becomes 35 and the right edge stays at
  // 75.
  if (alignment_ == taRightJustify) x += Width() - r.Right;
  SetBounds(x, Top(), r.Right, r.Bottom);
}

bool TCustomLabel::DialogChar(char ch) {
  // True is returned only once the focus has been handed on.
  if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(ch, Caption()) &&
      focusControl_->CanFocus()) {
    focusControl_->SetFocus();
    return true;
  }
  return false;
}

// The defaults repeat the initial values set by the class and its constructor; change both
// together.
ZUN_PUBLISHED(
    TLabel, controlprops::Align(),
    EnumProp("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment, kAlignmentNames)
        .Default(taLeftJustify),
    BoolProp("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize).Default(true),
    controlprops::Caption(), controlprops::Color(), controlprops::DragCursor(),
    controlprops::DragMode(), controlprops::Enabled(),
    RefProp("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl),
    controlprops::Font(), controlprops::ParentColor(), controlprops::ParentFont(),
    controlprops::ParentShowHint(), controlprops::PopupMenu(),
    BoolProp("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar)
        .Default(true),
    controlprops::ShowHint(),
    BoolProp("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent)
        .Default(false),
    controlprops::Visible(),
    BoolProp("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false),
    controlprops::OnClick(), controlprops::OnDblClick(), controlprops::OnDragDrop(),
    controlprops::OnDragOver(), controlprops::OnEndDrag(), controlprops::OnMouseDown(),
    controlprops::OnMouseMove(), controlprops::OnMouseUp(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TLabel)

}  // namespace zun::platform
