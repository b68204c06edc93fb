#include "platform/forms/Forms.h"

#include <algorithm>

#include "platform/forms/Application.h"
#include "platform/forms/Display.h"
#include "platform/forms/Menus.h"
#include "platform/forms/internal/Window.h"

namespace zun::platform {

namespace {

const char* const kCannotFocus = "Cannot focus a disabled or invisible window";

}  // namespace

ZUN_PUBLISHED(TCustomForm)

TCustomForm::TCustomForm(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>()) {
  canvas_->SetControl(this);
  SetVisible(false);
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  SetColor(clBtnFace);
  SetParentFont(false);
  SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm() {
  if (!destroyNotified_) {
    destroyNotified_ = true;
    DoDestroy();
  }
  // The menu may outlive the form (its items go after it): it tells the form nothing more.
  if (menu_) menu_->SetShownBy(nullptr);
  // The window goes before the children, so no child window outlives its top-level window.
  DestroyHandle();
}

void TCustomForm::BeforeDestruction() {
  // OnDestroy runs while the handlers' object (usually this form's class) is whole.
  if (!destroyNotified_) {
    destroyNotified_ = true;
    DoDestroy();
  }
  TWinControl::BeforeDestruction();
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  DoCreate();
}

void TCustomForm::DoCreate() { onCreate_(this); }
void TCustomForm::DoDestroy() { onDestroy_(this); }
void TCustomForm::DoShow() { onShow_(this); }
void TCustomForm::DoHide() { onHide_(this); }
void TCustomForm::DoClose(TCloseAction& action) { onClose_(this, action); }
void TCustomForm::Activate() { onActivate_(this); }
void TCustomForm::Deactivate() { onDeactivate_(this); }

// --- border and client area ---

int32_t TCustomForm::FrameWidth() const {
  switch (borderStyle_) {
    case bsNone:
      return 0;
    case bsSizeable:
    case bsSizeToolWin:
      return 4;
    default:
      return 3;
  }
}

int32_t TCustomForm::CaptionHeight() const {
  switch (borderStyle_) {
    case bsNone:
      return 0;
    case bsToolWindow:
    case bsSizeToolWin:
      return 16;
    default:
      return 19;
  }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  if (borderStyle_ == v) return;
  borderStyle_ = v;
  // The window keeps its outer size; the client area changes with the border.
  Realign();
  if (HandleAllocated()) RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
  borderIcons_ = v;
  // The frame is the window's; a display that shows it hears of the change.
  if (HandleAllocated()) WindowTree::Get().Changed(Handle());
}

void TCustomForm::SetFormStyle(TFormStyle v) {
  formStyle_ = v;
  if (HandleAllocated()) WindowTree::Get().Changed(Handle());
}

int32_t TCustomForm::MenuHeight() const { return menu_ ? kMenuBarHeight : 0; }

void TCustomForm::SetMenu(TMainMenu* v) {
  if (menu_ == v) return;
  const int32_t client = ClientHeight();
  if (menu_) {
    menu_->SetShownBy(nullptr);
    menu_->RemoveFreeNotification(this);
  }
  menu_ = v;
  if (menu_) {
    menu_->FreeNotification(this);
    menu_->SetShownBy([this] {
      if (HandleAllocated()) WindowTree::Get().Changed(Handle());
    });
  }
  SetClientHeight(client);
  if (HandleAllocated()) RecreateWnd();
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == menu_) {
    // The window keeps its size; the client area takes the bar's place.
    menu_ = nullptr;
    Realign();
    if (HandleAllocated() && !(ComponentState().Contains(csDestroying))) RecreateWnd();
  }
}

TRect TCustomForm::GetClientRect() const {
  const int32_t f = FrameWidth();
  return Rect(0, 0, std::max(0, Width() - 2 * f),
              std::max(0, Height() - 2 * f - CaptionHeight() - MenuHeight()));
}

void TCustomForm::SetClientWidth(int32_t v) {
  SetBounds(Left(), Top(), ClampCoord(int64_t(v) + 2 * FrameWidth()), Height());
}

void TCustomForm::SetClientHeight(int32_t v) {
  SetBounds(Left(), Top(), Width(),
            ClampCoord(int64_t(v) + 2 * FrameWidth() + CaptionHeight() + MenuHeight()));
}

TPoint TCustomForm::ClientOrigin() const {
  if (Parent()) return TWinControl::ClientOrigin();
  return {ClampCoord(int64_t(Left()) + FrameWidth()),
          ClampCoord(int64_t(Top()) + FrameWidth() + CaptionHeight() + MenuHeight())};
}

// --- showing, activation and focus ---

void TCustomForm::VisibleChanged() {
  if (Visible()) {
    if (!Parent()) {
      const TCustomForm* over = nullptr;
      bool center = position_ == poScreenCenter || position_ == poDesktopCenter ||
                    position_ == poWorkAreaCenter;
      if (position_ == poOwnerFormCenter) over = dynamic_cast<const TCustomForm*>(Owner());
      if (position_ == poOwnerFormCenter || position_ == poMainFormCenter) {
        if (!over) over = Application().MainForm();
        if (over == this || (over && !over->Visible())) over = nullptr;
        center = true;
      }
      if (center) {
        TRect area = Bounds(0, 0, Display().ScreenSize().cx, Display().ScreenSize().cy);
        if (over) area = over->BoundsRect();
        SetBounds(area.Left + (int32_t(area.Width()) - Width()) / 2,
                  area.Top + (int32_t(area.Height()) - Height()) / 2, Width(), Height());
      }
    }
    DoShow();
    TWinControl::VisibleChanged();
    if (Visible() && Showing()) SetActive(true);
  } else {
    if (HandleAllocated()) DoHide();
    SetActive(false);
    TWinControl::VisibleChanged();
  }
}

void TCustomForm::SetActive(bool v) {
  if (active_ == v) return;
  active_ = v;
  WindowTree& tree = WindowTree::Get();
  if (v) {
    Activate();
    // Focus goes to the remembered control, else the first tab stop, else the form's own window.
    if (activeControl_ && activeControl_->CanFocus()) {
      tree.focus = activeControl_->Handle();
    } else if (TWinControl* first = FindNextControl(nullptr, true, true, false)) {
      FocusControl(first);
    } else if (HandleAllocated()) {
      tree.focus = Handle();
    }
  } else {
    if (tree.focus && tree.TopOf(tree.focus) == (HandleAllocated() ? Handle() : nullptr))
      tree.focus = nullptr;
    Deactivate();
  }
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == activeControl_) return;
  if (!control) {
    activeControl_ = nullptr;
    return;
  }
  if (Loading()) {
    activeControl_ = control;  // focused when the form is shown
    return;
  }
  if (control == this || GetParentForm(control) != this || !control->CanFocus())
    throw EInvalidOperation(kCannotFocus);
  FocusControl(control);
}

void TCustomForm::FocusControl(TWinControl* control) {
  if (!control->CanFocus()) throw EInvalidOperation(kCannotFocus);
  WindowTree& tree = WindowTree::Get();
  TWinControl* old = activeControl_;
  // Updated before the exit and enter events, so their handlers see the new control. While the
  // form is hidden the choice is just remembered, and SetActive applies it later.
  activeControl_ = control;
  if (Showing()) tree.focus = control->Handle();
  if (old != control) {
    // A handler may destroy either control, hence the check before each call.
    if (old && tree.IsAlive(old)) old->DoExit();
    if (tree.IsAlive(control)) control->DoEnter();
  }
}

void TCustomForm::RemoveFocusOf(TWinControl* control) {
  WindowTree& tree = WindowTree::Get();
  if (activeControl_ && control->ContainsControl(activeControl_)) activeControl_ = nullptr;
  // Focus falls back to the form's window, or to nothing when the form itself is going or has no
  // window.
  if (tree.focus && control->ContainsControl(tree.focus->control))
    tree.focus = HandleAllocated() && control != this ? Handle() : nullptr;
}

bool TCustomForm::DialogKey(uint16_t key, TShiftState shift) {
  if (key == VK_TAB) {
    SelectNext(activeControl_, !shift.Contains(ssShift), true);
    return true;
  }
  return TWinControl::DialogKey(key, shift);
}

// --- closing ---

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  onCloseQuery_(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // ShowModal's loop sees the result and runs CloseModal, which does the asking; querying here too
  // would ask twice.
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application().MainForm() == this)
    Application().Terminate();
  else if (action == caHide || action == caMinimize)
    Hide();
  else
    Release();
}

void TCustomForm::CloseModal() {
  try {
    // A refused query and a handler's caNone both end as mrNone, which keeps the modal loop going.
    // With caHide the result stands and ShowModal does the hiding.
    TCloseAction action = caNone;
    if (CloseQuery()) {
      action = caHide;
      DoClose(action);
    }
    if (action == caNone)
      modalResult_ = mrNone;
    else if (action == caFree)
      Release();
  } catch (const std::exception& e) {
    modalResult_ = mrNone;
    Application().HandleException(this, e);
  }
}

// The form may still be running its own code here, as in CloseModal under ShowModal, so it is
// handed to the application instead of deleted on the spot.
void TCustomForm::Release() { Application().ReleaseForm(this); }

TModalResult TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || modal_)
    throw EInvalidOperation("Cannot make a visible window modal");
  WindowTree& tree = WindowTree::Get();
  SetCaptureControl(nullptr);
  modal_ = true;
  // The other top-level windows take no input while this one is modal.
  std::vector<HWND> disabled;
  // Windows already disabled are skipped, so a nested modal form re-enables just what it disabled.
  // If A disables M and then opens B, B disables A, and M stays disabled when B ends.
  for (HWND w : tree.topLevel)
    if (w->control != this && !w->modalDisabled) {
      w->modalDisabled = true;
      disabled.push_back(w);
    }
  // The destructor runs on every way out, exceptions included. Windows and the form may have been
  // destroyed meanwhile, so both are checked before being touched.
  struct Restore {
    TCustomForm* form;
    std::vector<HWND>& disabled;
    ~Restore() {
      WindowTree& t = WindowTree::Get();
      for (HWND w : disabled)
        if (t.IsLive(w)) w->modalDisabled = false;
      if (t.IsAlive(form)) form->modal_ = false;
    }
  } restore{this, disabled};

  Show();
  // Reset after Show, so a result set while showing is discarded.
  modalResult_ = mrNone;
  TApplication& app = Application();
  int forced = 0;
  while (true) {
    const bool done = app.ModalLoop([&] {
      // Must come first: the other lines use members of a form that a handler may have destroyed.
      // True ends the loop, and CloseModal can turn a result back into mrNone to keep it running.
      if (!tree.IsAlive(this)) return true;
      if (app.Terminated()) modalResult_ = mrCancel;
      if (modalResult_ != mrNone) CloseModal();
      return modalResult_ != mrNone;
    });
    if (!tree.IsAlive(this)) return mrCancel;
    if (done) break;
    // No input can come any more: end as if the user closed the window.
    modalResult_ = mrCancel;
    CloseModal();
    // If the close is refused, forced becomes 1 and the loop gets another turn; a second refusal
    // makes it 2 and ends the loop with mrCancel.
    if (modalResult_ != mrNone || ++forced > 1) {
      if (modalResult_ == mrNone) modalResult_ = mrCancel;
      break;
    }
  }
  // Copied first, since handlers run by Hide could change modalResult_.
  const TModalResult result = modalResult_;
  Hide();
  return result;
}

// --- painting and streaming ---

void TCustomForm::PaintWindow(DeviceContext& dc) {
  PaintWithCanvas(*canvas_, dc, [this] { Paint(); });
}

void TCustomForm::Paint() { onPaint_(this); }

void TCustomForm::GetChildren(const TGetChildProc& proc, TComponent* root) const {
  TWinControl::GetChildren(proc, root);
  // The base class passes on the child controls; the root adds components without a parent, such
  // as non-visual ones. The HasParent test keeps controls from being passed twice.
  if (root == this)
    for (int i = 0; i < ComponentCount(); ++i)
      if (TComponent* c = Components(i); !c->HasParent()) proc(c);
}

namespace {

int32_t MeasuredTextHeight(const TCustomForm& form) {
  DeviceContext dc;
  dc.SelectFont(form.Font()->ToLogFont());
  return dc.GetTextExtent("0").cy;
}

}  // namespace

ZUN_PUBLISHED(
    TForm, IntProp("Width", &TControl::Width, &TControl::SetWidth).Stored(false),
    IntProp("Height", &TControl::Height, &TControl::SetHeight).Stored(false),
    RefProp("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl),
    SetProp("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
            {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"})
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize}.Bits()),
    EnumProp("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle,
             kFormBorderStyleNames)
        .Default(bsSizeable),
    controlprops::Caption(),
    IntProp("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight),
    IntProp("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth),
    controlprops::Color(), controlprops::Ctl3D(), controlprops::Enabled(),
    controlprops::ParentFont().Default(false), controlprops::Font(),
    EnumProp("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, kFormStyleNames)
        .Default(fsNormal),
    StringProp("HelpFile", &TCustomForm::HelpFile, &TCustomForm::SetHelpFile),
    BoolProp("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false),
    RefProp("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu), controlprops::PopupMenu(),
    EnumProp("Position", &TCustomForm::Position, &TCustomForm::SetPosition, kPositionNames)
        .Default(poDesigned),
    controlprops::ShowHint(), controlprops::Visible().Default(false),
    EventProp("OnActivate", &TCustomForm::OnActivate, &TCustomForm::SetOnActivate),
    controlprops::OnClick(), EventProp("OnClose", &TCustomForm::OnClose, &TCustomForm::SetOnClose),
    EventProp("OnCloseQuery", &TCustomForm::OnCloseQuery, &TCustomForm::SetOnCloseQuery),
    EventProp("OnCreate", &TCustomForm::OnCreate, &TCustomForm::SetOnCreate),
    controlprops::OnDblClick(),
    EventProp("OnDestroy", &TCustomForm::OnDestroy, &TCustomForm::SetOnDestroy),
    EventProp("OnDeactivate", &TCustomForm::OnDeactivate, &TCustomForm::SetOnDeactivate),
    EventProp("OnHide", &TCustomForm::OnHide, &TCustomForm::SetOnHide), controlprops::OnKeyDown(),
    controlprops::OnKeyPress(), controlprops::OnKeyUp(), controlprops::OnMouseDown(),
    controlprops::OnMouseMove(), controlprops::OnMouseUp(),
    EventProp("OnPaint", &TCustomForm::OnPaint, &TCustomForm::SetOnPaint), controlprops::OnResize(),
    EventProp("OnShow", &TCustomForm::OnShow, &TCustomForm::SetOnShow),
    IntProp("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch).Defined(),
    IntProp("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight).Defined())
ZUN_REGISTER_CLASS(TForm)

int32_t TCustomForm::TextHeight() const { return MeasuredTextHeight(*this); }

// --- scrolling containers: frames and scroll boxes ---

ZUN_PUBLISHED(TScrollingWinControl)

TScrollingWinControl::TScrollingWinControl(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
}

void TScrollingWinControl::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(GetClientRect());
}

TCustomFrame::TCustomFrame(TComponent* owner) : TScrollingWinControl(owner) {
  SetBounds(0, 0, 320, 240);
}

ZUN_PUBLISHED(TCustomFrame, controlprops::Align(),
              BoolProp("AutoScroll", &TScrollingWinControl::AutoScroll,
                       &TScrollingWinControl::SetAutoScroll)
                  .Default(true),
              controlprops::Color(), controlprops::Ctl3D(), controlprops::DragCursor(),
              controlprops::DragMode(), controlprops::Enabled(), controlprops::Font(),
              controlprops::ParentColor(), controlprops::ParentCtl3D(), controlprops::ParentFont(),
              controlprops::ParentShowHint(), controlprops::PopupMenu(), controlprops::ShowHint(),
              controlprops::TabOrder(), controlprops::TabStop(), controlprops::Visible(),
              controlprops::OnClick(), controlprops::OnDblClick(), controlprops::OnDragDrop(),
              controlprops::OnDragOver(), controlprops::OnEndDrag(), controlprops::OnEnter(),
              controlprops::OnExit(), controlprops::OnMouseDown(), controlprops::OnMouseMove(),
              controlprops::OnMouseUp(), controlprops::OnResize(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TCustomFrame)

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {
  SetBounds(0, 0, 185, 41);
}

void TScrollBox::SetBorderStyle(TBorderStyle v) {
  if (borderStyle_ == v) return;
  borderStyle_ = v;
  Realign();
  Invalidate();
}

int32_t TScrollBox::BorderWidth() const {
  if (borderStyle_ == TBorderStyle::bsNone) return 0;
  return Ctl3D() ? 2 : 1;
}

void TScrollBox::Ctl3DChanged() {
  Realign();
  Invalidate();
}

void TScrollBox::AdjustClientRect(TRect& rect) {
  TScrollingWinControl::AdjustClientRect(rect);
  InflateRect(rect, -BorderWidth(), -BorderWidth());
}

void TScrollBox::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = GetClientRect();
  // The sunken client edge: shadow over highlight outside, dark shadow over light inside.
  if (BorderWidth() == 2) {
    Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
    Frame3D(canvas, r, cl3DDkShadow, cl3DLight, 1);
  } else if (BorderWidth() == 1) {
    Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
  }
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(r);
}

ZUN_PUBLISHED(TScrollBox, controlprops::Align(),
              BoolProp("AutoScroll", &TScrollingWinControl::AutoScroll,
                       &TScrollingWinControl::SetAutoScroll)
                  .Default(true),
              EnumProp("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle,
                       kBorderStyleNames)
                  .Default(TBorderStyle::bsSingle),
              controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
              controlprops::Color(), controlprops::Ctl3D(), controlprops::Font(),
              controlprops::ParentColor(), controlprops::ParentCtl3D(), controlprops::ParentFont(),
              controlprops::ParentShowHint(), controlprops::PopupMenu(), controlprops::ShowHint(),
              controlprops::TabOrder(), controlprops::TabStop(), controlprops::Visible(),
              controlprops::OnClick(), controlprops::OnDblClick(), controlprops::OnDragDrop(),
              controlprops::OnDragOver(), controlprops::OnEndDrag(), controlprops::OnEnter(),
              controlprops::OnExit(), controlprops::OnMouseDown(), controlprops::OnMouseMove(),
              controlprops::OnMouseUp(), controlprops::OnResize(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TScrollBox)

}  // namespace zun::platform
