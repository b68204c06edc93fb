/*
 * Gives a control its common behaviour: place in the tree, bounds, appearance, mouse events and
 * painting. Setters store a value and then call a change hook, which by default asks for a repaint
 * through InvalidateControl; bounds, alignment and visibility also make the parent align again.
 * Colour, font and hint display can follow the parent, which during loading is put off until
 * Loaded. Mouse messages enter through the WM methods, which turn them into clicks and events.
 * TControlCanvas opens drawing contexts on the top-level window's picture and lists them for
 * FreeDeviceContexts. The controlprops builders describe properties for concrete controls to
 * publish.
 */
#include <algorithm>

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/internal/Window.h"

namespace zun::platform {

// Built on the first call, so it does not depend on the order of static initialization.
const TIdentMap& CursorIdents() {
  static const TIdentMap map = {{crDefault, "crDefault"},
                                {crNone, "crNone"},
                                {crArrow, "crArrow"},
                                {crCross, "crCross"},
                                {crIBeam, "crIBeam"},
                                {crSize, "crSize"},
                                {crSizeNESW, "crSizeNESW"},
                                {crSizeNS, "crSizeNS"},
                                {crSizeNWSE, "crSizeNWSE"},
                                {crSizeWE, "crSizeWE"},
                                {crUpArrow, "crUpArrow"},
                                {crHourGlass, "crHourGlass"},
                                {crDrag, "crDrag"},
                                {crNoDrop, "crNoDrop"},
                                {crHSplit, "crHSplit"},
                                {crVSplit, "crVSplit"},
                                {crMultiDrag, "crMultiDrag"},
                                {crSQLWait, "crSQLWait"},
                                {crNo, "crNo"},
                                {crAppStart, "crAppStart"},
                                {crHelp, "crHelp"},
                                {crHandPoint, "crHandPoint"},
                                {crSizeAll, "crSizeAll"}};
  return map;
}

// TControl publishes only the bounds, the cursor and the hint; the rest is republished by the
// concrete controls.
ZUN_PUBLISHED(TControl, IntProp("Left", &TControl::Left, &TControl::SetLeft),
              IntProp("Top", &TControl::Top, &TControl::SetTop),
              IntProp("Width", &TControl::Width, &TControl::SetWidth),
              IntProp("Height", &TControl::Height, &TControl::SetHeight),
              IntProp("Cursor", &TControl::Cursor, &TControl::SetCursor)
                  .Default(crDefault)
                  .Idents(CursorIdents()),
              StringProp("Hint", &TControl::Hint, &TControl::SetHint))

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
  font_->SetOnChange(TNotifyEvent(this, &TControl::FontChangedHandler));
  WindowTree::Get().liveControls.insert(this);
}

TControl::~TControl() {
  WindowTree::Get().ForgetControl(this);
  // A windowed control has left its parent in its own destructor already.
  if (parent_) parent_->RemoveControl(this);
  // The font is destroyed only after this body, so its notice is unhooked before the rest of the
  // control goes.
  font_->SetOnChange(nullptr);
}

// --- tree and geometry ---

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  // Checked before anything changes, so a refused call leaves the old parent in place. The walk
  // starts at the new parent itself, which also catches a control made its own parent.
  for (TControl* p = parent; p; p = p->parent_)
    if (p == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

// Null, or a parent that is not a windowed control, is ignored; it does not detach the control.
void TControl::SetParentComponent(TComponent* parent) {
  if (auto* w = dynamic_cast<TWinControl*>(parent)) SetParent(w);
}

TWinControl* TControl::WindowedHost() const { return parent_; }

// Open contexts go first because their origin and clip come from the old bounds. The old area is
// invalidated before the fields change and the new one after, since InvalidateControl reads the
// current bounds. The old area counts as not opaque, as the control no longer covers it. A mere
// move also reaches Resize.
void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  FreeDeviceContexts();
  InvalidateControl(visible_, false);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  RequestAlign();
  if (!Loading()) Resize();
}

// Adds up the offsets along the parent chain: a control at (10, 5) in a parent whose origin is
// (100, 50) gets (110, 55). The sum is made in 64 bits so that it cannot overflow before
// ClampCoord.
TPoint TControl::ClientOrigin() const {
  if (!parent_) return {left_, top_};
  TPoint p = parent_->ClientOrigin();
  return {ClampCoord(int64_t(p.X) + left_), ClampCoord(int64_t(p.Y) + top_)};
}

TPoint TControl::ClientToScreen(TPoint p) const {
  const TPoint o = ClientOrigin();
  return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  const TPoint o = ClientOrigin();
  return {p.X - o.X, p.Y - o.Y};
}

void TControl::SetAlign(TAlign v) {
  if (align_ == v) return;
  align_ = v;
  RequestAlign();
}

void TControl::RequestAlign() {
  if (parent_) parent_->AlignControl(this);
}

void TControl::Resize() { onResize_(this); }

// --- state ---

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  VisibleChanged();
  RequestAlign();
}

void TControl::BringToFront() {
  if (parent_) parent_->SetChildZOrder(this, true);
}

void TControl::SendToBack() {
  if (parent_) parent_->SetChildZOrder(this, false);
}

// The first argument is true even for a control just hidden, because the area it leaves must be
// repainted. It counts as opaque only if it is now visible.
void TControl::VisibleChanged() {
  InvalidateControl(true, visible_ && controlStyle_.Contains(csOpaque));
}

bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  EnabledChanged();
}

void TControl::EnabledChanged() { Invalidate(); }

// --- text, colour, font ---

void TControl::SetText(const std::string& v) {
  if (text_ == v) return;
  text_ = v;
  TextChanged();
}

void TControl::TextChanged() { Invalidate(); }

// The comparison needs the old name, so it is made before the rename: Button1 with the caption
// Button1, renamed to Ok, shows Ok, while a caption of Cancel stays. During loading the caption is
// left alone.
void TControl::SetName(const std::string& name) {
  // A control whose caption is its name keeps following it (csSetCaption).
  const bool follow = controlStyle_.Contains(csSetCaption) && !Loading() && Name() == text_ &&
                      !(Owner() && dynamic_cast<TControl*>(Owner()) && Owner()->Loading());
  TComponent::SetName(name);
  if (follow) SetText(name);
}

// A new colour ends ParentColor, but setting the same colour again leaves that flag as it was.
void TControl::SetColor(TColor v) {
  if (color_ != v) {
    color_ = v;
    parentColor_ = false;
    ColorChanged();
  }
}

void TControl::ColorChanged() { Invalidate(); }

void TControl::SetParentColor(bool v) {
  if (parentColor_ == v) return;
  parentColor_ = v;
  if (parent_ && !Loading()) ParentColorChanged();
}

// SetColor clears ParentColor when the colour differs, so the flag is set again afterwards.
void TControl::ParentColorChanged() {
  if (!parentColor_ || !parent_) return;
  SetColor(parent_->color_);
  parentColor_ = true;
}

void TControl::SetFont(TFont* v) { font_->Assign(v); }

void TControl::FontChangedHandler(TObject*) {
  parentFont_ = false;
  FontChanged();
}

void TControl::FontChanged() { Invalidate(); }

// During loading only the flag is stored, and Loaded applies the parent's font later.
void TControl::SetParentFont(bool v) {
  if (parentFont_ == v) return;
  parentFont_ = v;
  if (parent_ && !Loading()) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  font_->Assign(parent_->font_.get());  // its change notice clears ParentFont ...
  parentFont_ = true;                   // ... which still holds
}

void TControl::SetShowHint(bool v) {
  // A layout holds ShowHint only for a control that has its own, even one equal to the value
  // it starts with; without ParentShowHint in the layout, this is what says so.
  if (showHint_ == v && !Loading()) return;
  showHint_ = v;
  parentShowHint_ = false;
  ShowHintChanged();
}

void TControl::SetParentShowHint(bool v) {
  if (parentShowHint_ == v) return;
  parentShowHint_ = v;
  if (parent_ && !Loading()) ParentShowHintChanged();
}

void TControl::ParentShowHintChanged() {
  if (!parentShowHint_ || !parent_) return;
  SetShowHint(parent_->showHint_);
  parentShowHint_ = true;
}

void TControl::SetCursor(TCursor v) {
  if (cursor_ == v) return;
  cursor_ = v;
  CursorChanged();
}

// FreeNotification makes the menu report its own destruction, and Notification then drops the
// pointer; without it DoContextPopup could use a dead menu.
void TControl::SetPopupMenu(TPopupMenu* v) {
  popupMenu_ = v;
  if (v) v->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

void TControl::Loaded() {
  TComponent::Loaded();
  // What the layout left to the parent comes from it now that both are read.
  if (parent_) {
    ParentColorChanged();
    ParentFontChanged();
    ParentShowHintChanged();
  }
}

// --- painting ---

void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
  // A parent without a window yet has nothing to repaint. The last argument below is true only if
  // neither this control nor its parent is opaque.
  if (!isVisible || !parent_ || !parent_->HandleAllocated()) return;
  const TRect r = BoundsRect();
  WindowTree::Get().Invalidate(parent_->handle_, &r,
                               !(isOpaque || parent_->ControlStyle().Contains(csOpaque)));
}

void TControl::Invalidate() { InvalidateControl(visible_, controlStyle_.Contains(csOpaque)); }

void TControl::Update() {
  if (parent_) parent_->Update();
}

// --- mouse ---

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool v) {
  // Releases the capture only if this control holds it, so another control's capture is left
  // alone.
  if (v)
    SetCaptureControl(this);
  else if (MouseCapture())
    SetCaptureControl(nullptr);
}

// With csClickEvents, an ordinary left press sets csClicked, which WMButtonUp turns into Click; a
// double press calls DblClick and does not set it. A double click thus gives Click on the first
// release, DblClick on the second press and no click on the second release. Without csDoubleClicks
// it gives two clicks.
void TControl::WMButtonDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y,
                            bool dbl) {
  // Without csDoubleClicks the second press of a double click is an ordinary press.
  if (dbl && !controlStyle_.Contains(csDoubleClicks)) dbl = false;
  WindowTree& tree = WindowTree::Get();
  if (button == mbLeft) {
    if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (dbl) {
      if (controlStyle_.Contains(csClickEvents)) DblClick();
      // The handler may have destroyed this control, in which case no member may be touched any
      // more.
      if (!tree.IsAlive(this)) return;
      shift.Include(ssDouble);
    } else if (controlStyle_.Contains(csClickEvents)) {
      controlState_.Include(csClicked);
    }
  } else if (dbl) {
    shift.Include(ssDouble);
  }
  if (!controlStyle_.Contains(csNoStdEvents)) MouseDown(button, shift, x, y);
}

void TControl::WMButtonUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft) {
    if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (controlState_.Contains(csClicked)) {
      // Cleared whether or not the release is inside, so one press gives at most one click. The
      // right and bottom edges are outside: in a client area 75 wide, x runs from 0 to 74.
      controlState_.Exclude(csClicked);
      const TRect r = GetClientRect();
      // The click comes before the release is delivered.
      if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) {
        Click();
        if (!WindowTree::Get().IsAlive(this)) return;
      }
    }
  }
  if (!controlStyle_.Contains(csNoStdEvents)) MouseUp(button, shift, x, y);
}

void TControl::WMMouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (!controlStyle_.Contains(csNoStdEvents)) MouseMove(shift, x, y);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  onMouseDown_(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  onMouseUp_(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  onMouseMove_(this, shift, x, y);
}

void TControl::Click() { onClick_(this); }

void TControl::DblClick() { onDblClick_(this); }

// Passes itself on rather than the argument it got, so a parent learns which of its direct
// children was entered.
void TControl::CMMouseEnter(TControl*) {
  if (parent_) parent_->CMMouseEnter(this);
}

void TControl::CMMouseLeave(TControl*) {
  if (parent_) parent_->CMMouseLeave(this);
}

bool TControl::DialogChar(char) { return false; }

// Looks for the first single '&' and compares the letter after it, ignoring ASCII case. In "Save
// && E&xit" the doubled sign is skipped and 'x' matches; in "&A&B" only 'a' does. A '&' at the
// very end marks nothing, and an empty caption gives false.
bool IsAccel(char ch, const std::string& caption) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;  // "&&" is a plain ampersand
      continue;
    }
    return lower(caption[i + 1]) == lower(ch);
  }
  return false;
}

// Draws width nested frames and shrinks rect to what is left inside. Right and Bottom are lowered
// by one while drawing so that they name the last pixels, then raised again: (0, 0, 10, 10) with
// width 2 starts as (0, 0, 9, 9), is (2, 2, 7, 7) after two rounds and ends as (2, 2, 8, 8). A
// width of 0 or less draws nothing and keeps rect.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int32_t width) {
  canvas->Pen()->SetWidth(1);
  --rect.Bottom;
  --rect.Right;
  for (; width > 0; --width) {
    canvas->Pen()->SetColor(topColor);
    canvas->MoveTo(rect.Left, rect.Bottom);
    canvas->LineTo(rect.Left, rect.Top);
    canvas->LineTo(rect.Right, rect.Top);
    canvas->Pen()->SetColor(bottomColor);
    canvas->LineTo(rect.Right, rect.Bottom);
    canvas->LineTo(rect.Left - 1, rect.Bottom);
    InflateRect(rect, -1, -1);
  }
  ++rect.Bottom;
  ++rect.Right;
}

// The result says whether a menu was used. The popup component is set first, so an OnPopup handler
// runs with it already in place.
bool TControl::DoContextPopup(TPoint screenPos) {
  if (!popupMenu_ || !popupMenu_->AutoPopup()) return false;
  popupMenu_->SetPopupComponent(this);
  popupMenu_->Popup(screenPos.X, screenPos.Y);
  return true;
}

// --- the windowless control ---

ZUN_PUBLISHED(TGraphicControl)

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), canvas_(std::make_unique<TControlCanvas>()) {
  canvas_->SetControl(this);
}

TGraphicControl::~TGraphicControl() = default;

// --- control canvases ---

ZUN_PUBLISHED(TControlCanvas)

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* control) {
  if (control_ == control) return;
  // The open context was laid out for the old control, so it is closed before the switch.
  FreeHandle();
  control_ = control;
}

// Does nothing unless CreateHandle opened the context, so a handle set from elsewhere stays. It
// must take this canvas off the list, because FreeDeviceContexts loops until the list is empty.
void TControlCanvas::FreeHandle() {
  if (!ownHandle_) return;
  ownHandle_ = false;
  keeper_.reset();
  auto& list = WindowTree::Get().canvasesWithContext;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  SetHandle(nullptr);
}

// Opens a context on the top-level window's picture, moved to the control's origin and limited to
// what can be seen of it. Without a control it returns with no context made; without a host window
// it throws.
void TControlCanvas::CreateHandle() {
  if (!control_) return;
  WindowTree& tree = WindowTree::Get();
  TWinControl* host = control_->WindowedHost();
  if (!host)
    throw EInvalidOperation(Format("Control '%s' has no parent window", {control_->Name()}));
  HWND w = host->Handle();
  HWND top = tree.TopOf(w);
  // The host's child windows lie above its client area and above its windowless controls
  // alike, and so do the host's siblings and its parents' siblings above them.
  TRegion region = tree.VisibleRegion(w, true);
  TPoint origin = tree.OriginInTop(w);
  // A windowless control shares its host's window, so its own offset and size come in here: host
  // origin (20, 30) and a 40 x 10 control at (5, 5) give origin (25, 35) and at most a 40 x 10
  // area there.
  if (host != control_) {
    origin.X += control_->Left();
    origin.Y += control_->Top();
    region.Intersect(Bounds(origin.X, origin.Y, control_->Width(), control_->Height()));
  }
  auto dc = std::make_unique<DeviceContext>(top->picture.get());
  dc->SetViewportOrg(origin.X, origin.Y);
  const TRect clip = IntersectRect(region.Bounds(), dc->DeviceLimits());
  dc->SetClipRect(clip);
  region.Intersect(clip);
  // The context is given a single clip rectangle, so when the visible region is not exactly that
  // rectangle, as with a child window over one corner, the keeper gets both the clip and the
  // region. The region is moved from here and must not be used below.
  if (!clip.IsEmpty() && !(region.IsRect() && region.Rects().front() == clip))
    keeper_ = std::make_unique<TOutsideRegionKeeper>(top->picture.get(), clip, std::move(region));
  // Whatever is drawn here shows at the next pass of the message loop.
  top->painted.Union(clip);
  AdoptHandle(std::move(dc));
  ownHandle_ = true;
  // Listed only with ownHandle_ set, since FreeHandle would otherwise return without removing the
  // canvas and the loop in FreeDeviceContexts would not end.
  tree.canvasesWithContext.push_back(this);
}

void FreeDeviceContexts() {
  auto& list = WindowTree::Get().canvasesWithContext;
  while (!list.empty()) list.back()->FreeHandle();
}

// --- popup menus ---

ZUN_PUBLISHED(
    TPopupMenu,
    BoolProp("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true),
    EventProp("OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::SetOnPopup))
ZUN_REGISTER_CLASS(TPopupMenu)

void TPopupMenu::Popup(int32_t x, int32_t y) {
  // The point is stored first, so it is already current when an OnPopup handler runs.
  popupPoint_ = {x, y};
  onPopup_(this);
}

// --- published property builders ---

namespace controlprops {

using namespace published;

// Here and below, a value equal to the default need not be written to a layout, so the default
// must match what a new control starts with.
TPropInfo Align(const char* n) {
  return EnumProp(n, &TControl::Align, &TControl::SetAlign, kAlignNames).Default(alNone);
}
TPropInfo Anchors(const char* n) {
  return SetProp(n, &TControl::Anchors, &TControl::SetAnchors, kAnchorKindNames.Strings())
      .Default(int64_t(TAnchors{akLeft, akTop}.Bits()));
}
TPropInfo Caption(const char* n) {
  return StringProp(n, &TControl::Caption, &TControl::SetCaption);
}
// Whether it is stored is asked of the control instead of compared with a fixed default, as the
// colour may come from the parent.
TPropInfo Color(const char* n) {
  return ColorProp(n, &TControl::Color, &TControl::SetColor).Stored(&TControl::IsColorStored);
}
TPropInfo Cursor(const char* n) {
  return IntProp(n, &TControl::Cursor, &TControl::SetCursor)
      .Default(crDefault)
      .Idents(CursorIdents());
}
TPropInfo DragCursor(const char* n) {
  return IntProp(n, &TControl::DragCursor, &TControl::SetDragCursor)
      .Default(crDrag)
      .Idents(CursorIdents());
}
TPropInfo DragMode(const char* n) {
  return EnumProp(n, &TControl::DragMode, &TControl::SetDragMode, kDragModeNames).Default(dmManual);
}
TPropInfo Enabled(const char* n) {
  return BoolProp(n, &TControl::Enabled, &TControl::SetEnabled).Default(true);
}
TPropInfo Font(const char* n) {
  return ObjectProp(n, &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
}
TPropInfo Hint(const char* n) { return StringProp(n, &TControl::Hint, &TControl::SetHint); }
TPropInfo ParentColor(const char* n) {
  return BoolProp(n, &TControl::ParentColor, &TControl::SetParentColor).Default(true);
}
TPropInfo ParentFont(const char* n) {
  return BoolProp(n, &TControl::ParentFont, &TControl::SetParentFont).Default(true);
}
TPropInfo ParentShowHint(const char* n) {
  return BoolProp(n, &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
}
// Goes through SetPopupMenu, so a menu read from a layout is also watched for destruction.
TPropInfo PopupMenu(const char* n) {
  return RefProp(n, &TControl::PopupMenu, &TControl::SetPopupMenu);
}
TPropInfo ShowHint(const char* n) {
  return BoolProp(n, &TControl::ShowHint, &TControl::SetShowHint)
      .Stored(&TControl::IsShowHintStored);
}
TPropInfo Visible(const char* n) {
  return BoolProp(n, &TControl::Visible, &TControl::SetVisible).Default(true);
}
TPropInfo HelpContext(const char* n) {
  return IntProp(n, &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
}
// Uses members of TWinControl, so only windowed controls can publish it.
TPropInfo Ctl3D(const char* n) {
  return BoolProp(n, &TWinControl::Ctl3D, &TWinControl::SetCtl3D)
      .Stored(&TWinControl::IsCtl3DStored);
}
TPropInfo ParentCtl3D(const char* n) {
  return BoolProp(n, &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
}
TPropInfo ImeMode(const char* n) {
  return EnumProp(n, &TWinControl::ImeMode, &TWinControl::SetImeMode, kImeModeNames)
      .Default(imDontCare);
}
TPropInfo ImeName(const char* n) {
  return StringProp(n, &TWinControl::ImeName, &TWinControl::SetImeName);
}
TPropInfo TabOrder(const char* n) {
  return IntProp(n, &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
}
// A control that turns TabStop on in its constructor has to override this default, as TPageControl
// does.
TPropInfo TabStop(const char* n) {
  return BoolProp(n, &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
}
TPropInfo OnClick(const char* n) { return EventProp(n, &TControl::OnClick, &TControl::SetOnClick); }
TPropInfo OnDblClick(const char* n) {
  return EventProp(n, &TControl::OnDblClick, &TControl::SetOnDblClick);
}
TPropInfo OnDragDrop(const char* n) {
  return EventProp(n, &TControl::OnDragDrop, &TControl::SetOnDragDrop);
}
TPropInfo OnDragOver(const char* n) {
  return EventProp(n, &TControl::OnDragOver, &TControl::SetOnDragOver);
}
TPropInfo OnEndDrag(const char* n) {
  return EventProp(n, &TControl::OnEndDrag, &TControl::SetOnEndDrag);
}
TPropInfo OnStartDrag(const char* n) {
  return EventProp(n, &TControl::OnStartDrag, &TControl::SetOnStartDrag);
}
TPropInfo OnEnter(const char* n) {
  return EventProp(n, &TWinControl::OnEnter, &TWinControl::SetOnEnter);
}
TPropInfo OnExit(const char* n) {
  return EventProp(n, &TWinControl::OnExit, &TWinControl::SetOnExit);
}
TPropInfo OnKeyDown(const char* n) {
  return EventProp(n, &TWinControl::OnKeyDown, &TWinControl::SetOnKeyDown);
}
TPropInfo OnKeyPress(const char* n) {
  return EventProp(n, &TWinControl::OnKeyPress, &TWinControl::SetOnKeyPress);
}
TPropInfo OnKeyUp(const char* n) {
  return EventProp(n, &TWinControl::OnKeyUp, &TWinControl::SetOnKeyUp);
}
TPropInfo OnMouseDown(const char* n) {
  return EventProp(n, &TControl::OnMouseDown, &TControl::SetOnMouseDown);
}
TPropInfo OnMouseMove(const char* n) {
  return EventProp(n, &TControl::OnMouseMove, &TControl::SetOnMouseMove);
}
TPropInfo OnMouseUp(const char* n) {
  return EventProp(n, &TControl::OnMouseUp, &TControl::SetOnMouseUp);
}
TPropInfo OnResize(const char* n) {
  return EventProp(n, &TControl::OnResize, &TControl::SetOnResize);
}

}  // namespace controlprops

}  // namespace zun::platform
