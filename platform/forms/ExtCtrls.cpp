/*
 * Draws bevelled panels and picture controls, and keeps their layout, repainting and opacity in
 * step with their properties. AdjustClientRect and Paint work out the same insets separately from
 * the bevel and border fields, so a change to one must be matched in the other. An image's setters
 * and its picture's change event meet in PictureChanged, which settles the size before it works
 * out opacity and asks for a repaint.
 */
#include "platform/forms/ExtCtrls.h"

namespace zun::platform {

ZUN_PUBLISHED(TCustomPanel)

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  // This replaces the inherited style set instead of adding to it. csOpaque holds because Paint
  // covers the client area with frames and fill.
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                   csDoubleClicks, csReplicatable});
  SetBounds(Left(), Top(), 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment v) {
  alignment_ = v;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel v) {
  bevelInner_ = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel v) {
  bevelOuter_ = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int32_t v) {
  if (v < 1) return;
  bevelWidth_ = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int32_t v) {
  if (v < 0) return;
  borderWidth_ = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle v) {
  if (borderStyle_ == v) return;
  borderStyle_ = v;
  RecreateWnd();
}

void TCustomPanel::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  // Border 2 and bevel width 1 with both bevels on give an inset of 2 + 1 + 1 = 4, which turns a
  // 185 x 41 area into 177 x 33.
  int32_t inset = borderWidth_;
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  InflateRect(rect, -inset, -inset);
}

void TCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = GetClientRect();
  // Frame3D shrinks r by the width it draws, so the order of the calls nests the frames inward.
  // Only bvLowered puts the shadow colour first; bvSpace is drawn like bvRaised.
  auto bevel = [&](TPanelBevel b) {
    const bool lowered = b == bvLowered;
    Frame3D(canvas, r, lowered ? clBtnShadow : clBtnHighlight,
            lowered ? clBtnHighlight : clBtnShadow, bevelWidth_);
  };
  if (bevelOuter_ != bvNone) bevel(bevelOuter_);
  Frame3D(canvas, r, Color(), Color(), borderWidth_);
  if (bevelInner_ != bvNone) bevel(bevelInner_);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(r);
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  const int32_t h = canvas->TextHeight("W");
  // Bottom is derived from the new Top, so Top must be set first. With r from 1 to 40 and a text
  // height of 13, Top becomes 14 and Bottom 27.
  r.Top = (r.Bottom + r.Top - h) / 2;
  r.Bottom = r.Top + h;
  // alignment_ indexes this table by its numeric value, so the entries have to follow the order of
  // TAlignment.
  static const uint32_t kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  canvas->Handle()->DrawText(Caption(), r,
                             DT_EXPANDTABS | DT_VCENTER | kAlign[static_cast<int>(alignment_)]);
}

// The defaults repeat the field initialisers of TCustomPanel; change both together, or a panel
// loaded without the property ends up with the other value.
ZUN_PUBLISHED(
    TPanel, controlprops::Align(),
    EnumProp("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, kAlignmentNames)
        .Default(taCenter),
    EnumProp("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner,
             kPanelBevelNames)
        .Default(bvNone),
    EnumProp("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter,
             kPanelBevelNames)
        .Default(bvRaised),
    IntProp("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1),
    IntProp("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0),
    EnumProp("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle,
             kBorderStyleNames)
        .Default(TBorderStyle::bsNone),
    controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
    BoolProp("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint)
        .Default(true),
    controlprops::Caption(), controlprops::Color(), controlprops::Ctl3D(), controlprops::Font(),
    BoolProp("Locked", &TCustomPanel::Locked, &TCustomPanel::SetLocked).Default(false),
    controlprops::ParentColor(), controlprops::ParentCtl3D(), controlprops::ParentFont(),
    controlprops::ParentShowHint(), controlprops::PopupMenu(), controlprops::ShowHint(),
    controlprops::TabOrder(), controlprops::TabStop(), controlprops::Visible(),
    controlprops::OnClick(), controlprops::OnDblClick(), controlprops::OnDragDrop(),
    controlprops::OnDragOver(), controlprops::OnEndDrag(), controlprops::OnEnter(),
    controlprops::OnExit(), controlprops::OnMouseDown(), controlprops::OnMouseMove(),
    controlprops::OnMouseUp(), controlprops::OnResize(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TPanel)

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  picture_->SetOnChange(TNotifyEvent(this, &TImage::PictureChanged));
  SetBounds(Left(), Top(), 105, 105);
}

// Detached first, so the picture's own teardown can't call back into a control that is being
// destroyed.
TImage::~TImage() { picture_->SetOnChange(nullptr); }

void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  PictureChanged(this);
}

void TImage::SetCenter(bool v) {
  if (center_ == v) return;
  center_ = v;
  PictureChanged(this);
}

void TImage::SetStretch(bool v) {
  if (stretch_ == v) return;
  stretch_ = v;
  PictureChanged(this);
}

// Stretch wins over Center. A 25 x 15 picture centred in 105 x 105 lands at (40, 45); one 205 wide
// starts at -50, so both sides are cut equally.
TRect TImage::DestRect() const {
  if (stretch_) return ClientRect();
  const int32_t w = picture_->Width(), h = picture_->Height();
  if (center_) return Bounds((Width() - w) / 2, (Height() - h) / 2, w, h);
  return Rect(0, 0, w, h);
}

void TImage::PictureChanged(TObject*) {
  const int32_t w = picture_->Width(), h = picture_->Height();
  // An empty picture leaves the size alone, so the control doesn't collapse to nothing. Resizing
  // comes first because UpdateOpacity compares the picture with the current size.
  if (autoSize_ && w > 0 && h > 0) SetBounds(Left(), Top(), w, h);
  UpdateOpacity();
  Invalidate();
}

void TImage::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  TGraphicControl::SetBounds(left, top, width, height);
  // An aligned image may grow past its picture; its parent then shows around it.
  UpdateOpacity();
}

void TImage::UpdateOpacity() {
  // A bitmap that covers the whole control paints all of it.
  const int32_t w = picture_->Width(), h = picture_->Height();
  TControlStyle style = ControlStyle();
  // The cast yields null when there is no graphic or it is of another kind, and the control then
  // counts as not opaque.
  if (dynamic_cast<TBitmap*>(picture_->Graphic()) && w >= Width() && h >= Height())
    style.Include(csOpaque);
  else
    style.Exclude(csOpaque);
  SetControlStyle(style);
}

void TImage::Paint() {
  TCanvas* canvas = Canvas();
  if (Designing()) {
    canvas->Pen()->SetStyle(psDash);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(0, 0, Width(), Height());
  }
  // Drawn after the design-time outline, so the picture covers it. Without Stretch the target has
  // the picture's own size, so StretchDraw doesn't scale.
  if (TGraphic* g = picture_->Graphic(); g && !g->Empty()) canvas->StretchDraw(DestRect(), g);
}

ZUN_PUBLISHED(TImage, controlprops::Align(),
              BoolProp("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false),
              BoolProp("Center", &TImage::Center, &TImage::SetCenter).Default(false),
              controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
              controlprops::ParentShowHint(),
              ObjectProp("Picture", &TImage::Picture, &TImage::SetPicture),
              controlprops::PopupMenu(), controlprops::ShowHint(),
              BoolProp("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false),
              controlprops::Visible(), controlprops::OnClick(), controlprops::OnDblClick(),
              controlprops::OnDragDrop(), controlprops::OnDragOver(), controlprops::OnEndDrag(),
              controlprops::OnMouseDown(), controlprops::OnMouseMove(), controlprops::OnMouseUp(),
              controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TImage)

}  // namespace zun::platform
