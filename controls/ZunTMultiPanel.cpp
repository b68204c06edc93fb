/*
 * Publishes the panel's properties for stored layouts, holds the settings behind them and paints
 * the surface in layers. Setters copy into the panel's own settings objects or store a value, then
 * ask for a repaint; the 3D font setter recreates the window instead. Painting passes one
 * rectangle from the outside in, so each layer starts where the one before it ended. Child layout
 * works out its own inset from the same frame and border settings, so a change to either
 * calculation has to be weighed against the other.
 */
#include "controls/ZunTMultiPanel.h"

#include <algorithm>

#include "platform/forms/Controls.h"

namespace zun {

using namespace platform;

// A value equal to its Default is left out of a written layout, so the defaults for Alignment and
// AutoSize have to stay equal to what a new panel starts with, taCenter and false.
ZUN_PUBLISHED(
    TMultiPanel, controlprops::Align(),
    ObjectProp("AboutComponent", &TMultiPanel::AboutComponent, &TMultiPanel::SetAboutComponent),
    EnumProp("Alignment", &TMultiPanel::Alignment, &TMultiPanel::SetAlignment, kAlignmentNames)
        .Default(taCenter),
    ObjectProp("Font3D", &TMultiPanel::Font3D, &TMultiPanel::SetFont3D),
    BoolProp("AutoSize", &TMultiPanel::AutoSize, &TMultiPanel::SetAutoSize).Default(false),
    RefProp("Background", &TMultiPanel::Background, &TMultiPanel::SetBackground),
    BoolProp("DlgFrame", &TMultiPanel::DlgFrame, &TMultiPanel::SetDlgFrame),
    ObjectProp("FrameInner", &TMultiPanel::FrameInner, &TMultiPanel::SetFrameInner),
    ObjectProp("FrameOuter", &TMultiPanel::FrameOuter, &TMultiPanel::SetFrameOuter),
    IntProp("Borderwidth", &TMultiPanel::Borderwidth, &TMultiPanel::SetBorderwidth),
    controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
    controlprops::Caption(), controlprops::Ctl3D(), controlprops::Font(),
    BoolProp("Locked", &TCustomPanel::Locked, &TCustomPanel::SetLocked).Default(false),
    controlprops::ParentCtl3D(), controlprops::ParentFont(), controlprops::ParentShowHint(),
    controlprops::PopupMenu(), controlprops::ShowHint(), controlprops::TabOrder(),
    controlprops::TabStop(), controlprops::Visible(), controlprops::OnClick(),
    controlprops::OnDblClick(), controlprops::OnDragDrop(), controlprops::OnDragOver(),
    controlprops::OnEndDrag(), controlprops::OnEnter(), controlprops::OnExit(),
    controlprops::OnMouseDown(), controlprops::OnMouseMove(), controlprops::OnMouseUp(),
    controlprops::OnResize(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TMultiPanel)

TMultiPanel::TMultiPanel(TComponent* owner) : TCustomPanel(owner), background_(this), about_(this) {
  frameInner_ = std::make_unique<TFrame>(this);
  frameOuter_ = std::make_unique<TFrame>(this);
  SetAlignment(taCenter);
  font3D_ = std::make_unique<TFont3D>(this);
}

TMultiPanel::~TMultiPanel() {
  // Leaves the background's client list while the panel is still whole, before its settings
  // objects go.
  background_.Set(nullptr);
  frameInner_.reset();
  frameOuter_.reset();
  about_.Release();
  font3D_.reset();
}

void TMultiPanel::SetFont3D(TFont3D* v) {
  font3D_->Assign(v);
  RecreateWnd();
}

void TMultiPanel::SetFrameInner(TFrame* v) {
  frameInner_->Assign(v);
  Invalidate();
}

void TMultiPanel::SetFrameOuter(TFrame* v) {
  frameOuter_->Assign(v);
  Invalidate();
}

void TMultiPanel::SetAlignment(TAlignment v) {
  alignment_ = v;
  Invalidate();
}

void TMultiPanel::SetAutoSize(bool v) {
  autoSize_ = v;
  Invalidate();
}

void TMultiPanel::SetBackground(TBackground* v) {
  // Detaching first and attaching again keeps the panel listed once for the same background.
  background_.Set(v);
  Invalidate();
}

void TMultiPanel::SetDlgFrame(bool v) {
  dlgFrame_ = v;
  Invalidate();
}

void TMultiPanel::SetBorderwidth(int32_t v) {
  // Zero and negative values leave the old width in place: after 5, setting 0 still gives 5.
  if (v > 0) borderwidth_ = v;
  Invalidate();
}

void TMultiPanel::Loaded() { TCustomPanel::Loaded(); }

// The link is asked before IsDestroying, so it hears the notice even while the panel is being
// destroyed; only the repaint is skipped then.
void TMultiPanel::Notification(TComponent* component, TOperation operation) {
  TCustomPanel::Notification(component, operation);
  // A control on its own way out has nothing left to repaint.
  if (background_.Notification(component, operation) && !IsDestroying()) Invalidate();
}

void TMultiPanel::AdjustClientRect(TRect& rect) {
  // A stored layout may hold any widths: summed in 64 bits, not wrapped. An inset past the
  // rectangle's size leaves the children outside either way; clamped to that size, their
  // places stay within the coordinate range.
  int64_t inset = borderwidth_;
  // A frame of style frameNone adds nothing, whatever its FrameWidth. With Borderwidth 4 and
  // visible frames of 2 and 3, the inset is 9, and a 100 x 50 rectangle at the origin becomes (9,
  // 9)-(91, 41).
  if (frameOuter_->FrameStyle() != TFrameStyle::frameNone) inset += frameOuter_->FrameWidth();
  if (frameInner_->FrameStyle() != TFrameStyle::frameNone) inset += frameInner_->FrameWidth();
  inset = std::clamp<int64_t>(inset, 0, std::max<int64_t>({rect.Width(), rect.Height(), 0}));
  InflateRect(rect, int32_t(-inset), int32_t(-inset));
  TCustomPanel::AdjustClientRect(rect);
}

void TMultiPanel::Paint() {
  TRect r = Rect(0, 0, Width(), Height());
  // The base paints first, so that the background and the frames lie over what it drew.
  TCustomPanel::Paint();
  TCanvas* canvas = Canvas();
  if (TBackground* background = background_.Get()) {
    PaintBackground(*background, canvas->Handle(), Width(), Height(), true);
    // The fill drew on the context behind the canvas's back.
    canvas->Refresh();
  }
  if (dlgFrame_) {
    // Each ring is one pixel wide and moves r inwards, so the outer frame starts 3 pixels in.
    Frame3D(canvas, r, clBtnHighlight, clBlack, 1);
    Frame3D(canvas, r, clBtnFace, clBtnShadow, 1);
    Frame3D(canvas, r, clBtnFace, clBtnFace, 1);
  }
  HDC dc = canvas->Handle();
  DrawFrame(*frameOuter_, dc, r);
  // The gap is one pixel wider than Borderwidth; what the fill painted shows through it.
  if (borderwidth_ > 0) {
    // Borderwidth 4 moves r in by 5 on each side. Adding the 1 in 64 bits keeps the largest width
    // from overflowing.
    const int32_t gap = ClampCoord(-(int64_t(borderwidth_) + 1));
    InflateRect(r, gap, gap);
  }
  DrawFrame(*frameInner_, dc, r);
  canvas->SetFont(Font());
  // Indexed by the alignment's value, so the entries must keep the enum's order: left, right,
  // centre. DT_VCENTER takes effect only together with DT_SINGLELINE.
  static constexpr uint32_t kAlignFlags[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  const uint32_t flags =
      kAlignFlags[static_cast<int>(alignment_)] | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS;
  Draw3DText(*font3D_, *Font(), canvas->Handle(), r, Caption(), flags);
}

}  // namespace zun
