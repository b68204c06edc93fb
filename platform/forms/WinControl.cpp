#include <algorithm>

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/internal/Window.h"

namespace zun::platform {

namespace {

// Takes out every pointer equal to item and keeps the order of the rest; a list without it stays
// as it was.
template <class T>
void Erase(std::vector<T*>& list, const void* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

ZUN_PUBLISHED(TWinControl,
              IntProp("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0))

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Marks the control as going first, so that AlignControl does no more layout while the children
  // leave.
  Destroying();
  WindowTree& tree = WindowTree::Get();
  // The form drops its focus on this control while the parent chain and the window still exist.
  if (TCustomForm* form = GetParentForm(this); form && form != this) form->RemoveFocusOf(this);
  DestroyHandle();
  // Children go with their parent; each leaves its owner as it is freed.
  while (!controls_.empty() || !winControls_.empty()) {
    TControl* c =
        !winControls_.empty() ? static_cast<TControl*>(winControls_.back()) : controls_.back();
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      Erase(winControls_, w);
      Erase(tabList_, w);
    } else {
      Erase(controls_, c);
    }
    // The child is already off the lists, and with no parent its destructor does not call
    // RemoveControl back on this control.
    c->parent_ = nullptr;
    TComponent::Free(c);
  }
  // Leave the parent while this is still a windowed control.
  if (Parent()) Parent()->RemoveControl(this);
  (void)tree;
}

// --- children ---

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount())
    throw EListError(Format(SListIndexError, {std::to_string(index)}));
  // Windowless children come first. With three of them and two windowed ones, index 3 gives
  // winControls_[0].
  const size_t n = controls_.size();
  return size_t(index) < n ? controls_[size_t(index)] : winControls_[size_t(index) - n];
}

void TWinControl::InsertControl(TControl* control) {
  if (!control || control->parent_ == this) return;
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    w->zOrder_ = winControls_.empty() ? 0 : winControls_.back()->zOrder_ + 1;
    if (w->handle_) windowsUnsorted_ = true;
    winControls_.push_back(w);
    tabList_.push_back(w);
  } else {
    controls_.push_back(control);
  }
  control->parent_ = this;
  if (!control->Loading()) {
    control->ParentColorChanged();
    control->ParentFontChanged();
    control->ParentShowHintChanged();
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
      w->ParentCtl3DChanged();
      w->UpdateControlState();
    } else if (HandleAllocated()) {
      control->Invalidate();
    }
  } else if (auto* w = dynamic_cast<TWinControl*>(control)) {
    w->UpdateControlState();
  }
  AlignControl(control);
}

void TWinControl::RemoveControl(TControl* control) {
  if (!control || control->parent_ != this) return;
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    // Focus goes before the window does, while the form can still be reached through the parent
    // chain.
    if (TCustomForm* form = GetParentForm(this)) form->RemoveFocusOf(w);
    w->DestroyHandle();
    Erase(winControls_, w);
    Erase(tabList_, w);
  } else {
    // Done while parent_ is still set, as the area to repaint belongs to this control's window.
    if (HandleAllocated()) control->InvalidateControl(control->Visible(), false);
    Erase(controls_, control);
  }
  control->parent_ = nullptr;
  Realign();
}

// A control counts as containing itself; null is contained by nothing.
bool TWinControl::ContainsControl(const TControl* control) const {
  for (const TControl* c = control; c; c = c->parent_)
    if (c == this) return true;
  return false;
}

// The position is in this control's client coordinates. Windowed children are tried first because
// they lie above the windowless ones, and each list is walked from its top end. Right and bottom
// edges are outside: Left 10 with Width 20 is hit from 10 to 29.
TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls) const {
  auto hit = [&](const TControl* c) {
    return c->Visible() && (allowDisabled || c->Enabled()) && pos.X >= c->Left() &&
           pos.X < c->Left() + c->Width() && pos.Y >= c->Top() && pos.Y < c->Top() + c->Height();
  };
  if (allowWinControls)
    for (auto it = winControls_.rbegin(); it != winControls_.rend(); ++it)
      if (hit(*it)) return *it;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (hit(*it)) return *it;
  return nullptr;
}

void TWinControl::SetChildZOrder(TControl* control, bool toTop) {
  if (!control || control->parent_ != this) return;
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    Erase(winControls_, w);
    if (winControls_.empty())
      w->zOrder_ = 0;
    else
      w->zOrder_ = toTop ? winControls_.back()->zOrder_ + 1 : winControls_.front()->zOrder_ - 1;
    if (toTop)
      winControls_.push_back(w);
    else
      winControls_.insert(winControls_.begin(), w);
    if (w->handle_) {
      WindowTree::Get().Raise(w->handle_, toTop);
      windowsUnsorted_ = true;
    }
  } else {
    Erase(controls_, control);
    if (toTop)
      controls_.push_back(control);
    else
      controls_.insert(controls_.begin(), control);
    control->Invalidate();
  }
}

void TWinControl::NotifyChildren(void (TControl::*notice)()) {
  // A copy: a notice may rearrange the children.
  std::vector<TControl*> all(controls_.begin(), controls_.end());
  all.insert(all.end(), winControls_.begin(), winControls_.end());
  for (TControl* c : all)
    if (c->parent_ == this) (c->*notice)();
}

// Passes on the children that root owns and leaves out those with another owner.
void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) const {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Owner() == root) proc(c);
  }
}

// --- native window ---

HWND TWinControl::Handle() {
  if (!handle_) {
    if (Parent()) Parent()->HandleNeeded();
    // Tested again because making the parent's window may have made this one too.
    if (!handle_) CreateWnd();
  }
  return handle_;
}

void TWinControl::CreateWnd() {
  WindowTree& tree = WindowTree::Get();
  HWND parentWnd = nullptr;
  TRect bounds = BoundsRect();
  if (Parent()) {
    parentWnd = Parent()->handle_;
  } else if (parentWindow_ && tree.IsLive(parentWindow_)) {
    parentWnd = parentWindow_;
  } else if (IsTopLevel()) {
    const TPoint o = ClientOrigin();
    bounds = Bounds(o.X, o.Y, ClientWidth(), ClientHeight());
  } else {
    throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
  }
  handle_ = tree.Create(this, parentWnd, bounds, false);
  if (parentWnd && Parent()) {
    // Keep the windows in the parent's z-order; windows of controls that are not its children
    // (shown in it through ParentWindow) stay above them in their own order.
    TWinControl* parent = Parent();
    auto& kids = parentWnd->children;
    const auto below = [parent](HWND a, HWND b) {
      const auto place = [parent](HWND w) {
        return w->control && w->control->parent_ == parent ? w->control->zOrder_ : INT64_MAX;
      };
      return place(a) < place(b);
    };
    if (parent->windowsUnsorted_) {
      std::stable_sort(kids.begin(), kids.end(), below);
      parent->windowsUnsorted_ = false;
    } else {
      // The others are in order: the new window, made last, goes after its equals.
      const auto at = std::upper_bound(kids.begin(), kids.end() - 1, kids.back(), below);
      std::rotate(at, kids.end() - 1, kids.end());
    }
  }
}

void TWinControl::DestroyWnd() {
  if (!handle_) return;
  HWND h = handle_;
  // Cleared before the window is destroyed, so code reached from Destroy finds this control
  // without a handle.
  handle_ = nullptr;
  WindowTree::Get().Destroy(h);
}

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  // Child controls live on without their windows, and UpdateShowing makes new ones when they are
  // next shown.
  for (TWinControl* w : winControls_) w->DestroyHandle();
  DestroyWnd();
}

void TWinControl::RecreateWnd() {
  if (!handle_) return;
  // The focused control is remembered as a control because its window is about to go. Focus
  // returns to it only if it is still alive and has a new window.
  TWinControl* focused = FindFocusedControl();
  const bool hadFocus = focused && ContainsControl(focused);
  DestroyHandle();
  UpdateControlState();
  WindowTree& tree = WindowTree::Get();
  if (hadFocus && tree.IsAlive(focused) && focused->handle_) tree.focus = focused->handle_;
}

void TWinControl::SetParentWindow(HWND v) {
  if (parentWindow_ == v) return;
  parentWindow_ = v;
  // With a parent control the parent window is not used, so the present window can stay.
  if (!Parent() && handle_) {
    DestroyHandle();
    UpdateControlState();
  }
}

bool TWinControl::Showing() const { return handle_ && WindowTree::Get().ShowingWindow(handle_); }

// Stops at the first ancestor that is not showing, since UpdateShowing reaches this control when
// that ancestor appears. The topmost control must be top-level or sit in a live foreign window.
void TWinControl::UpdateControlState() {
  const TWinControl* top = this;
  while (top->Parent()) {
    top = top->Parent();
    if (!top->Showing()) return;
  }
  if (top->IsTopLevel() || (top->parentWindow_ && WindowTree::Get().IsLive(top->parentWindow_)))
    UpdateShowing();
}

void TWinControl::UpdateShowing() {
  const bool show = Visible() && !ControlState().Contains(csReadingState);
  if (show) {
    if (!handle_) Handle();
    // Children are made and shown before this window, so it appears complete; when hiding, this
    // window goes first. The loop runs over a copy because showing may change the list.
    for (TWinControl* w : std::vector<TWinControl*>(winControls_)) w->UpdateShowing();
  }
  if (handle_ && handle_->visible != show) {
    WindowTree::Get().Show(handle_, show);
    if (!show)
      for (TWinControl* w : std::vector<TWinControl*>(winControls_)) w->UpdateShowing();
  }
}

void TWinControl::VisibleChanged() {
  if (TCustomForm* form = GetParentForm(this); !Visible() && form && form != this)
    form->RemoveFocusOf(this);
  UpdateControlState();
}

// --- layout ---

void TWinControl::AdjustClientRect(TRect&) {}

// Each aligned child takes a strip off rect, in the order top, bottom, left, right, and client
// children get what remains. In a 200 x 100 area, a top child 20 high and a left child 50 wide
// leave the client child at (50,20) with size 150 x 80.
void TWinControl::AlignControls(TControl* control, TRect& rect) {
  bool any = false;
  for (int i = 0; i < ControlCount() && !any; ++i) any = Controls(i)->Align() != alNone;
  if (!any) return;
  AdjustClientRect(rect);
  std::vector<TControl*> list;

  // Tells whether c1 lies strictly nearer to the edge in question than c2. At a tie the one
  // already in the list stays ahead.
  auto insertBefore = [](TControl* c1, TControl* c2, TAlign a) {
    switch (a) {
      case alTop:
        return c1->Top() < c2->Top();
      case alBottom:
        return c1->Top() + c1->Height() > c2->Top() + c2->Height();
      case alLeft:
        return c1->Left() < c2->Left();
      case alRight:
        return c1->Left() + c1->Width() > c2->Left() + c2->Width();
      default:
        return false;
    }
  };
  auto doPosition = [&rect](TControl* c, TAlign a) {
    int32_t w = ClampCoord(rect.Width());
    // The child keeps its own width if it sits at a side, or if the remaining area has become
    // negative.
    if (w < 0 || a == alLeft || a == alRight) w = c->Width();
    int32_t h = ClampCoord(rect.Height());
    if (h < 0 || a == alTop || a == alBottom) h = c->Height();
    int32_t l = rect.Left, t = rect.Top;
    switch (a) {
      case alTop:
        rect.Top += h;
        break;
      case alBottom:
        rect.Bottom -= h;
        // The area shrinks first and its new edge is the child's top: Bottom 100 with a height of
        // 20 gives 80.
        t = rect.Bottom;
        break;
      case alLeft:
        rect.Left += w;
        break;
      case alRight:
        rect.Right -= w;
        l = rect.Right;
        break;
      default:
        break;
    }
    c->SetBounds(l, t, w, h);
  };
  auto doAlign = [&](TAlign a) {
    list.clear();
    // The control that caused the layout enters first, so at equal edges it wins the place nearer
    // to the edge.
    if (control && control->Align() == a && control->Visible()) list.push_back(control);
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (c->Align() != a || !(c->Visible() || c->Designing()) || c == control) continue;
      size_t j = 0;
      while (j < list.size() && !insertBefore(c, list[j], a)) ++j;
      list.insert(list.begin() + ptrdiff_t(j), c);
    }
    // Placement waits until the list is complete, because it changes the positions the ordering
    // compares. Client children do not shrink rect, so several of them cover the same area.
    for (TControl* c : list) doPosition(c, a);
  };
  doAlign(alTop);
  doAlign(alBottom);
  doAlign(alLeft);
  doAlign(alRight);
  doAlign(alClient);
}

void TWinControl::AlignControl(TControl* control) {
  if (IsDestroying()) return;
  // A request during a layout, a DisableAlign or loading is only noted. EnableAlign or Loaded
  // carries it out later.
  if (alignLevel_ != 0 || Loading()) {
    SetControlState(ControlState() + TControlState{csAlignmentNeeded});
    return;
  }
  DisableAlign();
  // Runs even if placing a child throws. The flag is cleared before EnableAlign, since requests
  // raised by placing the children would otherwise start the layout again.
  struct Done {
    TWinControl* self;
    ~Done() {
      self->SetControlState(self->ControlState() - TControlState{csAlignmentNeeded});
      self->EnableAlign();
    }
  } done{this};
  TRect r = GetClientRect();
  AlignControls(control, r);
}

// Each call must match a DisableAlign. Only the outermost one lays out, and only if a request came
// in meanwhile.
void TWinControl::EnableAlign() {
  if (--alignLevel_ == 0 && ControlState().Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == Left() && top == Top() && width == Width() && height == Height()) return;
  const bool resized = width != Width() || height != Height();
  const int32_t dw = width - Width(), dh = height - Height();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (handle_) {
    TRect b = BoundsRect();
    if (!Parent() && IsTopLevel()) {
      const TPoint o = ClientOrigin();
      b = Bounds(o.X, o.Y, ClientWidth(), ClientHeight());
    }
    WindowTree::Get().SetBounds(handle_, b);
  }
  RequestAlign();
  if (resized && !Loading()) {
    // Children anchored to the right or bottom edge keep their distance to it, stretching when
    // they are anchored to both edges.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (c->Align() != alNone) continue;
      const TAnchors a = c->Anchors();
      int32_t l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
      if (a.Contains(akRight)) (a.Contains(akLeft) ? w : l) += dw;
      if (a.Contains(akBottom)) (a.Contains(akTop) ? h : t) += dh;
      if (l != c->Left() || t != c->Top() || w != c->Width() || h != c->Height())
        c->SetBounds(l, t, w, h);
    }
    EnableAlign();
  }
  if (resized) {
    Realign();
    if (!Loading()) Resize();
  }
}

// --- focus and keyboard ---

int32_t TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  auto& list = Parent()->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int32_t(it - list.begin());
}

// While loading, the siblings may not exist yet, so the value is kept for Loaded.
void TWinControl::SetTabOrder(int32_t v) {
  if (Loading()) {
    loadedTabOrder_ = v;
    return;
  }
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  Erase(list, this);
  // Counted without this control: among four siblings n is 3, so -1 or 9 both put it last.
  const int32_t n = int32_t(list.size());
  if (v < 0 || v > n) v = n;
  list.insert(list.begin() + v, this);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // Tab orders read from a layout take their places now that every sibling exists.
  std::vector<TWinControl*> ordered;
  for (TWinControl* w : tabList_)
    if (w->loadedTabOrder_ >= 0) ordered.push_back(w);
  // Placed from the lowest order up, so a later insertion does not push an earlier one off its
  // place. From [A, B] with orders 1 and 0, B goes to 0 and then A to 1.
  std::stable_sort(ordered.begin(), ordered.end(), [](TWinControl* a, TWinControl* b) {
    return a->loadedTabOrder_ < b->loadedTabOrder_;
  });
  for (TWinControl* w : ordered) {
    const int32_t v = w->loadedTabOrder_;
    w->loadedTabOrder_ = -1;
    Erase(tabList_, w);
    tabList_.insert(tabList_.begin() + std::min<ptrdiff_t>(v, ptrdiff_t(tabList_.size())), w);
  }
  // A control loaded into a parent that has finished loading missed the parent's pass and takes
  // its place itself.
  if (Parent() && loadedTabOrder_ >= 0 && !Parent()->Loading()) {
    const int32_t v = loadedTabOrder_;
    loadedTabOrder_ = -1;
    SetTabOrder(v);
  }
  Realign();
}

// Every control from this one up to the form must be visible and enabled. The form's own state is
// not tested, and without a form the answer is false.
bool TWinControl::CanFocus() const {
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  for (const TControl* c = this; c && c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const { return handle_ && WindowTree::Get().focus == handle_; }

// The form decides about focus where there is one. A control in a foreign window sets it directly,
// and Handle makes the window if needed.
void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this)) {
    form->FocusControl(this);
    return;
  }
  if (!parentWindow_)
    throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
  WindowTree::Get().focus = Handle();
}

// Lists each control ahead of its own children, whether or not it can take the focus.
void TWinControl::ListTabOrder(std::vector<TWinControl*>& out) const {
  for (TWinControl* w : tabList_) {
    out.push_back(w);
    w->ListTabOrder(out);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl*> list;
  ListTabOrder(list);
  if (list.empty()) return nullptr;
  auto it = std::find(list.begin(), list.end(), current);
  // An unknown current starts so that the first step reaches an end of the list. With four
  // entries, forward goes from 3 to (3 + 1) % 4 = 0 and backward from 0 to (0 + 4 - 1) % 4 = 3.
  ptrdiff_t start =
      it == list.end() ? (goForward ? ptrdiff_t(list.size()) - 1 : 0) : it - list.begin();
  const ptrdiff_t n = ptrdiff_t(list.size());
  ptrdiff_t i = start;
  for (ptrdiff_t step = 0; step < n; ++step) {
    i = goForward ? (i + 1) % n : (i + n - 1) % n;
    TWinControl* w = list[size_t(i)];
    // Back at the start: nothing else qualified, so the result is null.
    if (w == current) break;
    if ((!checkTabStop || w->TabStop()) && (!checkParent || w->Parent() == this) && w->CanFocus())
      return w;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // Without the tab stop check the search is limited to direct children, so it moves among
  // siblings only.
  if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
    next->SetFocus();
}

void TWinControl::DoEnter() { onEnter_(this); }
void TWinControl::DoExit() { onExit_(this); }

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) { onKeyDown_(this, key, shift); }
void TWinControl::KeyUp(uint16_t& key, TShiftState shift) { onKeyUp_(this, key, shift); }
void TWinControl::KeyPress(char& ch) { onKeyPress_(this, ch); }
bool TWinControl::DialogKey(uint16_t key, TShiftState shift) {
  // Offered to the windowed children in turn: a default button takes Enter, a cancel one
  // Escape.
  for (TWinControl* c : std::vector<TWinControl*>(winControls_))
    if (c->Visible() && c->DialogKey(key, shift)) return true;
  return false;
}

// The first child that takes the character ends the search. Hidden children are passed over, but
// disabled ones are still asked and must check that themselves.
bool TWinControl::DialogChar(char ch) {
  for (int i = 0; i < ControlCount(); ++i)
    if (TControl* c = Controls(i); c->Visible() && c->DialogChar(ch)) return true;
  return false;
}

// A key goes to the form's preview, then to this control, then to the accelerators or the dialog
// keys. Each step sees the key as the one before left it.
void TWinControl::WMKeyDown(uint16_t key, TShiftState shift) {
  // A form with KeyPreview sees its controls' keys first.
  if (TCustomForm* form = GetParentForm(this); form && form != this && form->KeyPreview()) {
    form->KeyDown(key, shift);
    // The handler may have freed this control, so no member may be touched before this check.
    if (key == 0 || !WindowTree::Get().IsAlive(this)) return;
  }
  KeyDown(key, shift);
  if (key == 0 || !WindowTree::Get().IsAlive(this)) return;
  // Alt and a letter or digit: an accelerator for the form's controls.
  if (shift.Contains(ssAlt) && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) {
    // Key codes of letters and digits equal their upper-case ASCII characters, so a cast is
    // enough.
    if (TCustomForm* form = GetParentForm(this)) form->DialogChar(char(key));
    return;
  }
  if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) {
    TCustomForm* form = GetParentForm(this);
    if (form) form->DialogKey(key, shift);
  }
}

void TWinControl::WMKeyUp(uint16_t key, TShiftState shift) {
  if (TCustomForm* form = GetParentForm(this); form && form != this && form->KeyPreview()) {
    form->KeyUp(key, shift);
    if (key == 0 || !WindowTree::Get().IsAlive(this)) return;
  }
  KeyUp(key, shift);
}

void TWinControl::WMChar(char ch) {
  if (TCustomForm* form = GetParentForm(this); form && form != this && form->KeyPreview()) {
    // The character is changed in place, so KeyPress below gets what the form's handler left.
    form->KeyPress(ch);
    if (ch == 0 || !WindowTree::Get().IsAlive(this)) return;
  }
  KeyPress(ch);
}

void TWinControl::SetCtl3D(bool v) {
  if (ctl3D_ == v) return;
  ctl3D_ = v;
  parentCtl3D_ = false;
  Ctl3DChanged();
  NotifyChildren(&TControl::ParentCtl3DChanged);
}

void TWinControl::SetParentCtl3D(bool v) {
  if (parentCtl3D_ == v) return;
  parentCtl3D_ = v;
  if (Parent() && !Loading()) ParentCtl3DChanged();
}

void TWinControl::ParentCtl3DChanged() {
  if (!parentCtl3D_ || !Parent()) return;
  SetCtl3D(Parent()->ctl3D_);
  // SetCtl3D has just cleared the flag if the value changed; it is set again so that the control
  // goes on following its parent.
  parentCtl3D_ = true;
}

// --- change notices reach the children ---

void TWinControl::TextChanged() {
  if (handle_ && !handle_->parent) WindowTree::Get().Changed(handle_);
  Invalidate();
}

void TWinControl::ColorChanged() {
  Invalidate();
  NotifyChildren(&TControl::ParentColorChanged);
}

void TWinControl::FontChanged() {
  Invalidate();
  NotifyChildren(&TControl::ParentFontChanged);
}

void TWinControl::ShowHintChanged() { NotifyChildren(&TControl::ParentShowHintChanged); }

void TWinControl::EnabledChanged() {
  if (!Enabled())
    if (TCustomForm* form = GetParentForm(this); form && form != this) form->RemoveFocusOf(this);
  Invalidate();
}

void TWinControl::Notification(TComponent* component, TOperation operation) {
  TControl::Notification(component, operation);
}

// --- painting ---

void TWinControl::Invalidate() {
  // An opaque control covers all of its area, so the background is erased only for the others.
  if (handle_) WindowTree::Get().Invalidate(handle_, nullptr, !ControlStyle().Contains(csOpaque));
}

void TWinControl::Update() {
  if (handle_) WindowTree::Get().PaintWindowNow(handle_);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

// --- the windowed control with a canvas ---

ZUN_PUBLISHED(TCustomControl)

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>()) {
  canvas_->SetControl(this);
}

TCustomControl::~TCustomControl() = default;

// --- free functions ---

TCustomForm* GetParentForm(const TControl* control) {
  // Climbs to the topmost control, and gives null if that is not a form. A form yields itself,
  // which is why callers compare the result with this.
  const TControl* c = control;
  while (c && c->Parent()) c = c->Parent();
  return c ? dynamic_cast<TCustomForm*>(const_cast<TControl*>(c)) : nullptr;
}

TControl* GetCaptureControl() { return WindowTree::Get().captureControl; }

void SetCaptureControl(TControl* control) { WindowTree::Get().captureControl = control; }

TWinControl* FindFocusedControl() {
  HWND f = WindowTree::Get().focus;
  return f ? f->control : nullptr;
}

}  // namespace zun::platform
