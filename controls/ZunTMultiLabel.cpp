#include "controls/ZunTMultiLabel.h"

namespace zun {
using namespace zun::platform;

ZUN_PUBLISHED(
    TMultiLabel,
    ObjectProp("AboutComponent", &TMultiLabel::AboutComponent, &TMultiLabel::SetAboutComponent),
    controlprops::Align(),
    EnumProp("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment, kAlignmentNames)
        .Default(taLeftJustify),
    controlprops::Caption(), controlprops::Color().Default(clWindow), controlprops::Enabled(),
    RefProp("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl),
    RefProp("FontBackground", &TMultiLabel::FontBackground, &TMultiLabel::SetFontBackground),
    controlprops::Font(), ObjectProp("Font3D", &TMultiLabel::Font3D, &TMultiLabel::SetFont3D),
    ObjectProp("Frame", &TMultiLabel::Frame, &TMultiLabel::SetFrame),
    RefProp("Background", &TMultiLabel::Background, &TMultiLabel::SetBackground),
    BoolProp("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent)
        .Default(false),
    controlprops::ShowHint(), controlprops::Visible(),
    BoolProp("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false),
    controlprops::OnClick(), controlprops::OnDblClick(), controlprops::OnMouseDown(),
    controlprops::OnMouseMove(), controlprops::OnMouseUp(), controlprops::OnDragDrop(),
    controlprops::OnEndDrag(), controlprops::OnStartDrag(), controlprops::OnDragOver(),
    controlprops::DragCursor(), controlprops::DragMode(), controlprops::ParentColor(),
    // Always written: a new label has a font of its own, so a ParentFont True left out as the
    // base's default would read back as False, with the label's bold font instead.
    BoolProp("ParentFont", &TControl::ParentFont, &TControl::SetParentFont),
    controlprops::ParentShowHint("ParentShowhint"), controlprops::PopupMenu("Popupmenu"),
    BoolProp("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar)
        .Default(true))
ZUN_REGISTER_CLASS(TMultiLabel)

TMultiLabel::TMultiLabel(TComponent* owner)
    : TCustomLabel(owner), about_(this), fontBackground_(this), background_(this) {
  // The label's size is the designer's, never its text's.
  SetAutoSize(false);
  font3D_ = std::make_unique<TFont3D>(this);
  // A font of its own: this also makes ParentFont False.
  Font()->SetStyle(fsBold);
  Font()->SetSize(12);
  frame_ = std::make_unique<TFrame>(this);
  frame_->SetFrameStyle(TFrameStyle::frameNone);
}

TMultiLabel::~TMultiLabel() {
  fontBackground_.Set(nullptr);
  background_.Set(nullptr);
  font3D_.reset();
  frame_.reset();
  about_.Release();
}

void TMultiLabel::SetFont3D(TFont3D* v) {
  if (v == font3D_.get()) return;
  font3D_->Assign(v);
  Invalidate();
}

void TMultiLabel::SetFrame(TFrame* v) {
  if (v == frame_.get()) return;
  frame_->Assign(v);
  Invalidate();
}

void TMultiLabel::SetFontBackground(TBackground* v) {
  fontBackground_.Set(v);
  Invalidate();
}

void TMultiLabel::SetBackground(TBackground* v) {
  background_.Set(v);
  Invalidate();
}

void TMultiLabel::Notification(TComponent* component, TOperation operation) {
  TCustomLabel::Notification(component, operation);
  // Both links hear the notice: the same background may serve in both roles.
  const bool background = background_.Notification(component, operation);
  const bool fontBackground = fontBackground_.Notification(component, operation);
  if ((background || fontBackground) && !IsDestroying()) Invalidate();
}

void TMultiLabel::Paint() {
  TCanvas& canvas = *Canvas();
  TRect r = ClientRect();
  if (!Transparent()) {
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(r);
    if (TBackground* b = Background())
      PaintBackground(*b, canvas.Handle(), Width(), Height(), true);
  }
  canvas.Brush()->SetStyle(bsClear);

  // Top-aligned and multi-line; prefixes are always processed, whatever ShowAccelChar says.
  static constexpr uint32_t kAlignFlags[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  const uint32_t flags =
      DT_EXPANDTABS | (WordWrap() ? DT_WORDBREAK : 0u) | kAlignFlags[static_cast<int>(Alignment())];
  const int32_t inset = frame_->TotalWidth();
  InflateRect(r, -inset, -inset);
  if (TBackground* fb = FontBackground()) {
    // A frame wider than half the label leaves no room for letters; the background-filled
    // text would fail to make its pictures on every paint.
    if (r.Right > r.Left && r.Bottom > r.Top)
      DrawBackgroundText(*fb, *font3D_, *Font(), canvas, r, Caption(), flags);
  } else
    Draw3DText(*font3D_, *Font(), canvas.Handle(), r, Caption(), flags);

  // The frame goes last, over the fill and the caption.
  r = ClientRect();
  DrawFrame(*frame_, canvas.Handle(), r);
}

}  // namespace zun
