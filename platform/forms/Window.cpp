/*
 * Keeps the tree of windows behind the controls and ties it to a display backend, which is made by
 * name on first use. Top-level windows own a picture and are announced to the display as a state
 * plus that picture, while child windows have none and only mark areas for painting. Input comes
 * back through Dispatch, which picks a control by capture, focus or hit test, calls its message
 * methods, and after mouse events works out the hovered control and cursor again. Handles are raw
 * pointers owned by the tree: Destroy, Invalidate, Dispatch and the query functions check them
 * against the live list, whereas SetBounds, Show and Raise expect a live one.
 */
#include "platform/forms/internal/Window.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/forms/Application.h"
#include "platform/forms/Forms.h"
#include "platform/forms/HeadlessDisplay.h"
#include "platform/forms/Menus.h"
#include "platform/forms/SdlDisplay.h"
#include "platform/forms/WindowFrame.h"

namespace zun::platform {

WindowTree& WindowTree::Get() {
  // The application object makes sure this is made before it, so it outlives it.
  static WindowTree tree;
  return tree;
}

std::string RequestedDisplay() {
  const char* v = std::getenv("ZUN_DISPLAY");
  // An empty variable counts as unset.
  return v && *v ? v : "headless";
}

namespace {

std::map<std::string, TDisplayFactory>& Factories() {
  // Built on the first call, so a registration made while other statics are still being
  // initialised finds the map ready.
  static std::map<std::string, TDisplayFactory> factories;
  return factories;
}

using ForeignMaker = bool (*)(const char*, TDisplay**);

}  // namespace

}  // namespace zun::platform

// Another copy of the platform in this process (an add-in's) reaches the backends the program
// registered through this symbol: true when one of that name is registered; with made, it is
// also made (or the factory's exception goes to the caller).
extern "C" __attribute__((visibility("default"))) bool zun_platform_make_display(
    const char* name, zun::platform::TDisplay** made) {
  auto& f = zun::platform::Factories();
  const auto it = f.find(name);
  if (it == f.end()) return false;
  // Ownership crosses as a raw pointer, and MakeDisplay in the calling copy wraps it again.
  if (made) *made = it->second().release();
  return true;
}

namespace zun::platform {

namespace {

// The program's copy of the lookup, when it exports one and it is not this copy's own.
ForeignMaker ForeignDisplays() {
  // The search can find this copy's own function, which would only look in the same map a second
  // time.
  auto* found = reinterpret_cast<ForeignMaker>(dlsym(RTLD_DEFAULT, "zun_platform_make_display"));
  return found == &zun_platform_make_display ? nullptr : found;
}

bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

void RegisterDisplay(const std::string& name, TDisplayFactory factory) {
  // A later registration under the same name replaces the earlier one. MakeDisplay tests
  // "headless" and "sdl" before this map, so entries under those names are not used there.
  Factories()[name] = factory;
}

bool DisplayAvailable(const std::string& name) {
  if (name == "headless") return true;
#ifdef ZUN_HAVE_SDL2
  if (name == "sdl") return true;
#endif
  if (Factories().count(name)) return true;
  ForeignMaker foreign = ForeignDisplays();
  // The null second argument only asks whether the name is registered, and no display is made.
  return foreign && foreign(name.c_str(), nullptr);
}

std::string PreferredWindowDisplay() {
  // Neither an X11 nor a Wayland session is named in the environment, so no window backend is
  // considered.
  if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) return "headless";
  if (DisplayAvailable("qt")) return "qt";
  return DisplayAvailable("sdl") ? "sdl" : "headless";
}

// Tries the built-in names, then this copy's factories, then the program's copy, so a local
// registration wins over a foreign one of the same name.
std::unique_ptr<TDisplay> MakeDisplay(const std::string& name) {
  if (name == "headless") return std::make_unique<THeadlessDisplay>();
  if (name == "sdl") return MakeSdlDisplay();
  if (auto it = Factories().find(name); it != Factories().end()) return it->second();
  if (ForeignMaker foreign = ForeignDisplays()) {
    TDisplay* made = nullptr;
    // A true answer that left the pointer null is treated as not found and ends in the exception
    // below.
    if (foreign(name.c_str(), &made) && made) return std::unique_ptr<TDisplay>(made);
  }
  std::string known = "headless or sdl";
  for (const auto& [n, f] : Factories()) known += " or " + n;
  throw EInvalidOperation("Unknown display '" + name + "' in ZUN_DISPLAY (use " + known + ")");
}

namespace {

void PumpMessages() { Application().ProcessMessages(); }

}  // namespace

TDisplay& Display() {
  WindowTree& t = WindowTree::Get();
  // Asked for outright, a backend that cannot start is an error, never a quiet fallback.
  if (!t.display) {
    // If this throws, the display member stays null and the next call tries again.
    t.display = MakeDisplay(RequestedDisplay());
    t.display->SetMessagePump(&PumpMessages);
  }
  return *t.display;
}

// Hands back the display that was in use, or null if none had been made yet. A null argument
// installs a headless one, so the tree has a display afterwards in either case.
std::unique_ptr<TDisplay> SetDisplay(std::unique_ptr<TDisplay> display) {
  WindowTree& t = WindowTree::Get();
  if (!display) display = std::make_unique<THeadlessDisplay>();
  std::swap(display, t.display);
  t.display->SetMessagePump(&PumpMessages);
  // Makes the next AnnounceCursor send the cursor to the new display even if its shape and window
  // are unchanged.
  t.cursorWindow = nullptr;
  // The new display has not heard of the existing windows, so each top-level one is presented as
  // newly created.
  for (HWND w : t.topLevel) t.Announce(w, true);
  return display;
}

TWindowState WindowTree::StateOf(HWND w) const {
  TWindowState s;
  s.caption = w->control->Caption();
  s.screen = WindowScreenRect(w);
  s.visible = ShowingWindow(w);
  // This is the control's own position, whereas screen above is computed from the window's bounds.
  s.origin = {w->control->Left(), w->control->Top()};
  if (const auto* form = dynamic_cast<const TCustomForm*>(w->control)) {
    s.form = true;
    s.borderStyle = form->BorderStyle();
    s.formStyle = form->FormStyle();
    s.modal = form->Modal();
    s.menu = form->Menu();
  }
  return s;
}

// For top-level windows only, since a child's picture is null. The state goes first, as in Create,
// so the display has it when the picture arrives.
void WindowTree::Announce(HWND w, bool created) {
  TDisplay& d = Display();
  d.WindowState(w, StateOf(w));
  if (created)
    d.WindowCreated(w, *w->picture);
  else
    d.WindowChanged(w, *w->picture);
}

// --- the tree ---

HWND WindowTree::Create(TWinControl* control, HWND parent, const TRect& bounds, bool visible) {
  TDisplay& display = Display();  // may fail to start; the tree is still untouched then
  // Everything that can fail comes before the window joins the tree, which then never holds
  // a window whose creation failed.
  auto w = std::make_unique<HWND__>();
  w->control = control;
  w->parent = parent;
  w->bounds = bounds;
  w->visible = visible;
  // A new window starts with its whole area due for painting, background included.
  w->update.Union(Rect(0, 0, int32_t(bounds.Width()), int32_t(bounds.Height())));
  w->erase = true;
  if (!parent)
    w->picture = std::make_unique<Bitmap>(int32_t(bounds.Width()), int32_t(bounds.Height()));
  // With room reserved, adding the pointers below cannot throw, so a window cannot end up in one
  // list and be missing from the other.
  live.reserve(live.size() + 1);
  if (parent) {
    parent->children.reserve(parent->children.size() + 1);
    live.push_back(w.get());
    parent->children.push_back(w.get());
  } else {
    topLevel.reserve(topLevel.size() + 1);
    live.push_back(w.get());
    topLevel.push_back(w.get());
    try {
      // The window has to be in the live list by now, because StateOf uses WindowScreenRect, which
      // gives an empty rectangle for a window that is not live.
      display.WindowState(w.get(), StateOf(w.get()));
      display.WindowCreated(w.get(), *w->picture);
    } catch (...) {
      topLevel.pop_back();
      live.pop_back();
      throw;
    }
  }
  // From here the tree holds the window by raw pointer, and Destroy is what deletes it.
  return w.release();
}

// Compares addresses without following the handle, so a handle whose window is already deleted may
// be passed.
bool WindowTree::IsLive(HWND w) const {
  return w && std::find(live.begin(), live.end(), w) != live.end();
}

void WindowTree::Destroy(HWND w) {
  if (!IsLive(w)) return;
  FreeDeviceContexts();
  // Children that are still there go first (their controls lose their windows).
  while (!w->children.empty()) {
    HWND c = w->children.back();
    // The handle is cleared only if it still names this window, so a control that has since been
    // given another one keeps it.
    if (c->control && c->control->handle_ == c) c->control->handle_ = nullptr;
    // Also takes c out of w->children, which is what lets the loop end.
    Destroy(c);
  }
  // Every handle the tree remembers is dropped before the delete below, or it would dangle.
  if (focus == w) focus = nullptr;
  if (pointerWindow == w) pointerWindow = nullptr;
  if (lastPressWindow == w) lastPressWindow = nullptr;
  if (closeBoxPressed == w) closeBoxPressed = nullptr;
  if (cursorWindow == w) cursorWindow = nullptr;
  if (w->parent) {
    auto& kids = w->parent->children;
    kids.erase(std::remove(kids.begin(), kids.end(), w), kids.end());
    // The parent has to repaint the area the window covered. Its bounds are already in the
    // parent's coordinates.
    if (w->visible) Invalidate(w->parent, &w->bounds, true);
  } else {
    topLevel.erase(std::remove(topLevel.begin(), topLevel.end(), w), topLevel.end());
    // The display is told while the window is still allocated and live, so the handle it receives
    // is still valid.
    Display().WindowDestroyed(w);
  }
  live.erase(std::remove(live.begin(), live.end(), w), live.end());
  delete w;
}

namespace {

// Replaces whatever was pending with the full area, for hidden children too. It sets the regions
// directly, so it makes no PaintRequested call itself.
void InvalidateSubtree(HWND w) {
  w->update.Clear();
  w->update.Union(Rect(0, 0, int32_t(w->bounds.Width()), int32_t(w->bounds.Height())));
  w->erase = true;
  for (HWND c : w->children) InvalidateSubtree(c);
}

}  // namespace

void WindowTree::SetBounds(HWND w, const TRect& bounds) {
  if (w->bounds == bounds) return;
  FreeDeviceContexts();
  const TRect old = w->bounds;
  // A top-level window that only moves keeps its picture: going from (10,10,110,60) to
  // (20,10,120,60) leaves it 100 by 50, so it is announced but not repainted.
  const bool resized = old.Width() != bounds.Width() || old.Height() != bounds.Height();
  w->bounds = bounds;
  if (w->parent) {
    // The parent repaints the area being left, hence the copy of the old bounds. A child has no
    // picture to carry along, so even a plain move repaints it and its children.
    if (w->visible) Invalidate(w->parent, &old, true);
    InvalidateSubtree(w);
  } else {
    if (resized) {
      w->picture->Resize(int32_t(bounds.Width()), int32_t(bounds.Height()));
      w->painted.Clear();
      InvalidateSubtree(w);
    }
    // Comes after the resize so that the display is handed a picture of the new size.
    Announce(w, false);
  }
}

void WindowTree::Show(HWND w, bool visible) {
  if (w->visible == visible) return;
  FreeDeviceContexts();
  w->visible = visible;
  if (w->parent) {
    if (visible)
      InvalidateSubtree(w);
    else
      Invalidate(w->parent, &w->bounds, true);
  } else {
    // Hiding a top-level window uncovers nothing within the tree, so only showing one asks for a
    // repaint.
    if (visible) InvalidateSubtree(w);
    Announce(w, false);
  }
}

// Children are kept from bottom to top, the last being the topmost. VisibleRegion and WindowAt
// rely on this order. Top-level windows are left where they are.
void WindowTree::Raise(HWND w, bool toTop) {
  if (!w->parent) return;
  FreeDeviceContexts();
  auto& kids = w->parent->children;
  kids.erase(std::remove(kids.begin(), kids.end(), w), kids.end());
  if (toTop)
    kids.push_back(w);
  else
    kids.insert(kids.begin(), w);
  if (w->visible) Invalidate(w->parent, &w->bounds, true);
  InvalidateSubtree(w);
}

void WindowTree::Changed(HWND w) {
  if (!w->parent) Announce(w, false);
}

void WindowTree::Invalidate(HWND w, const TRect* rect, bool erase) {
  if (!IsLive(w)) return;
  const TRect client = Rect(0, 0, int32_t(w->bounds.Width()), int32_t(w->bounds.Height()));
  // A null rectangle means the whole client area. Others are clipped to it: in a 100 by 50 window,
  // (80,40,120,60) becomes (80,40,100,50), and one wholly outside is dropped.
  const TRect r = rect ? IntersectRect(*rect, client) : client;
  if (r.IsEmpty()) return;
  const bool wasPending = !w->update.Empty();
  w->update.Union(r);
  // Once asked for, erasing stays on even if later calls do not ask for it.
  w->erase = w->erase || erase;
  // Only the first pending area sends a request, and later ones join it. The member is used
  // instead of Display(), so invalidating never starts a backend.
  if (!wasPending && display) display->PaintRequested();
}

HWND WindowTree::TopOf(HWND w) const {
  while (w && w->parent) w = w->parent;
  return w;
}

// Stops at the top-level window without adding its bounds, which are screen coordinates. A child
// at (10,20) inside a child at (5,5) gives (15,25).
TPoint WindowTree::OriginInTop(HWND w) const {
  TPoint p{};
  for (; w && w->parent; w = w->parent) {
    p.X += w->bounds.Left;
    p.Y += w->bounds.Top;
  }
  return p;
}

bool WindowTree::ShowingWindow(HWND w) const {
  for (; w; w = w->parent)
    if (!w->visible) return false;
  return true;
}

// The result is in the top-level window's client coordinates. It starts as the window's full
// rectangle and loses, at each level up, what lies outside the parent and what higher siblings
// cover. The window's own visible flag is not looked at.
TRegion WindowTree::VisibleRegion(HWND w, bool clipChildren) const {
  const TPoint o = OriginInTop(w);
  TRegion rgn(Bounds(o.X, o.Y, int32_t(w->bounds.Width()), int32_t(w->bounds.Height())));
  for (HWND n = w; n->parent; n = n->parent) {
    HWND p = n->parent;
    const TPoint po = OriginInTop(p);
    // For example, a window at (10,10) of 50 by 50 in a top-level parent of 100 by 40 keeps only
    // rows 10 to 39.
    rgn.Intersect(Bounds(po.X, po.Y, int32_t(p->bounds.Width()), int32_t(p->bounds.Height())));
    // Siblings above n cover it.
    auto it = std::find(p->children.begin(), p->children.end(), n);
    for (++it; it != p->children.end(); ++it)
      if ((*it)->visible) {
        TRect r = (*it)->bounds;
        OffsetRect(r, po.X, po.Y);
        rgn.Subtract(r);
      }
  }
  // Leaving the visible children out keeps a parent's painting from running over them.
  if (clipChildren)
    for (HWND c : w->children)
      if (c->visible) {
        TRect r = c->bounds;
        OffsetRect(r, o.X, o.Y);
        rgn.Subtract(r);
      }
  return rgn;
}

// --- input ---

namespace {

// The deepest showing, enabled window of top under a point in top's client coordinates.
HWND WindowAt(HWND top, TPoint p, TPoint& local) {
  HWND w = top;
  local = p;
  while (true) {
    HWND hit = nullptr;
    // Goes from the topmost child down, so the first hit is the one seen at that point.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
      HWND c = *it;
      // A hidden or disabled child lets the point through to a lower sibling or to the parent.
      if (!c->visible || !c->control->Enabled()) continue;
      if (local.X >= c->bounds.Left && local.X < c->bounds.Right && local.Y >= c->bounds.Top &&
          local.Y < c->bounds.Bottom) {
        hit = c;
        break;
      }
    }
    if (!hit) return w;
    local.X -= hit->bounds.Left;
    local.Y -= hit->bounds.Top;
    w = hit;
  }
}

// The point is in the client coordinates of top, and localOut is relative to the control returned.
// allowDisabled matters only for ControlAtPos, as WindowAt passes over disabled child windows
// either way.
TControl* ControlAtWindowPoint(HWND top, TPoint p, bool allowDisabled, TPoint* localOut) {
  if (!top || !top->visible || top->modalDisabled || !top->control->Enabled()) return nullptr;
  if (p.X < 0 || p.Y < 0 || p.X >= top->bounds.Width() || p.Y >= top->bounds.Height())
    return nullptr;
  TPoint local;
  HWND w = WindowAt(top, p, local);
  TControl* c = w->control->ControlAtPos(local, allowDisabled);
  if (c) {
    local.X -= c->Left();
    local.Y -= c->Top();
  } else {
    c = w->control;
  }
  if (localOut) *localOut = local;
  return c;
}

TShiftState ButtonShift(TMouseButton b) {
  switch (b) {
    case mbLeft:
      return {ssLeft};
    case mbRight:
      return {ssRight};
    default:
      return {ssMiddle};
  }
}

}  // namespace

// The close box of a frame acts as a window manager's does: a left press on it and the release
// on it close the form. Answers whether the frame took the event.
bool WindowTree::HitCloseBox(HWND top, TPoint p) {
  // The rectangle is in client coordinates and lies above the client area, so its Y values are
  // negative. Without a close box it is empty and contains no point.
  const TRect box = CloseBoxRect(top);
  const bool inside = p.X >= box.Left && p.X < box.Right && p.Y >= box.Top && p.Y < box.Bottom;
  if (!inside) {
    closeBoxPressed = nullptr;
    return false;
  }
  if (top->modalDisabled) return true;
  auto* form = dynamic_cast<TCustomForm*>(top->control);
  if (!form) return false;
  if (closeBoxPressed != top) {
    closeBoxPressed = top;  // a press; a release without one does nothing
    return true;
  }
  closeBoxPressed = nullptr;
  form->Close();
  return true;
}

TControl* FindDragTarget(TPoint screenPos, bool allowDisabled) {
  WindowTree& t = WindowTree::Get();
  for (auto it = t.topLevel.rbegin(); it != t.topLevel.rend(); ++it) {
    HWND top = *it;
    if (!top->visible) continue;
    const TPoint p{screenPos.X - top->bounds.Left, screenPos.Y - top->bounds.Top};
    if (p.X < 0 || p.Y < 0 || p.X >= top->bounds.Width() || p.Y >= top->bounds.Height()) continue;
    // The first visible window under the point decides, even if the answer is null, and windows
    // behind it are not tried.
    return ControlAtWindowPoint(top, p, allowDisabled, nullptr);
  }
  return nullptr;
}

void WindowTree::Dispatch(const TInputEvent& e) {
  HWND top = e.window;
  // Events can arrive for a window that has since been destroyed, and those are dropped.
  if (!IsLive(top) || top->parent) return;
  using K = TInputEvent::Kind;
  switch (e.kind) {
    case K::MouseMove:
    case K::ButtonDown:
    case K::ButtonUp: {
      pointerWindow = top;
      pointerPos = {e.x, e.y};
      // The close box is skipped while a control has the capture, so a drag ending over it still
      // sends its release to that control.
      if (e.button == mbLeft && e.kind != K::MouseMove && !captureControl &&
          HitCloseBox(top, {e.x, e.y}))
        break;
      const TPoint screen{top->bounds.Left + e.x, top->bounds.Top + e.y};
      TControl* target = nullptr;
      TPoint local{};
      if (captureControl && IsAlive(captureControl)) {
        target = captureControl;
        // A captured control can receive coordinates outside itself, even negative ones.
        local = target->ScreenToClient(screen);
      } else {
        target = ControlAtWindowPoint(top, {e.x, e.y}, false, &local);
      }
      if (target) {
        TShiftState shift = e.shift;
        if (e.kind == K::ButtonDown) {
          TWinControl* host = target->WindowedHost();
          HWND hostWnd = host ? host->handle_ : nullptr;
          // A double click needs the same host window and button, within the time and distance
          // limits. A press right after a double click is never one itself, so four quick presses
          // give single, double, single, double.
          const bool dbl = !lastPressWasDouble && lastPressWindow == hostWnd &&
                           lastPressButton == e.button &&
                           e.time - lastPressTime <= kDoubleClickTime &&
                           std::abs(e.x - lastPressPos.X) <= kDoubleClickDistance / 2 &&
                           std::abs(e.y - lastPressPos.Y) <= kDoubleClickDistance / 2;
          // Stored before the handler runs: if it destroys the window, Destroy clears
          // lastPressWindow, and storing afterwards would put the dead handle back.
          lastPressWasDouble = dbl;
          lastPressWindow = hostWnd;
          lastPressButton = e.button;
          lastPressTime = e.time;
          lastPressPos = {e.x, e.y};
          target->WMButtonDown(e.button, shift + ButtonShift(e.button), local.X, local.Y, dbl);
        } else if (e.kind == K::ButtonUp) {
          // The handler may free the target, which is why it is checked again before the context
          // menu is asked for.
          target->WMButtonUp(e.button, shift, local.X, local.Y);
          // A right release asks for the context menu of the control or of a parent.
          if (e.button == mbRight)
            for (TControl* c = IsAlive(target) ? target : nullptr; c; c = c->Parent())
              if (c->DoContextPopup(screen)) break;
        } else {
          target->WMMouseMove(shift, local.X, local.Y);
        }
      }
      // The handlers may have moved, hidden or destroyed what was under the pointer.
      UpdateMouseControl();
      break;
    }
    case K::KeyDown:
    case K::KeyUp:
    case K::Char: {
      if (top->modalDisabled || !top->control->Enabled()) break;
      // Focus held in another top-level window does not count, and the key then goes to this
      // window's own control.
      TWinControl* target = focus && TopOf(focus) == top ? focus->control : top->control;
      if (e.kind == K::KeyDown)
        target->WMKeyDown(e.key, e.shift);
      else if (e.kind == K::KeyUp)
        target->WMKeyUp(e.key, e.shift);
      else
        target->WMChar(char(e.key));
      break;
    }
    case K::Close:
      if (top->modalDisabled) break;
      if (auto* form = dynamic_cast<TCustomForm*>(top->control)) form->Close();
      break;
    case K::Resize: {
      // The window keeps its frame; the client area takes the size the window manager gave.
      TWinControl* c = top->control;
      // The event gives a client size but SetBounds takes the outer one, so the difference is
      // applied: with a client width of 200, an outer width of 206 and e.x of 250, the control
      // becomes 256 wide.
      const int32_t dw = e.x - int32_t(top->bounds.Width());
      const int32_t dh = e.y - int32_t(top->bounds.Height());
      if (e.x > 0 && e.y > 0 && (dw || dh))
        c->SetBounds(c->Left(), c->Top(), c->Width() + dw, c->Height() + dh);
      break;
    }
    case K::MenuItem: {
      // Only an item of the form's menu as it is now: the bar may show one that has gone.
      auto* form = dynamic_cast<TCustomForm*>(top->control);
      if (top->modalDisabled || !form || !form->Menu() || !e.item) break;
      std::vector<TMenuItem*> items{form->Menu()->Items()};
      while (!items.empty()) {
        TMenuItem* i = items.back();
        items.pop_back();
        // The item from the event is only compared by address until it is found in the menu, so
        // one that has been deleted is not followed.
        if (i == e.item) {
          i->Click();
          break;
        }
        for (int n = 0; n < i->Count(); ++n) items.push_back(i->Items(n));
      }
      break;
    }
    case K::Move: {
      TWinControl* c = top->control;
      // A report of the position the control already has causes no SetBounds.
      if (e.x != c->Left() || e.y != c->Top()) c->SetBounds(e.x, e.y, c->Width(), c->Height());
      break;
    }
  }
}

void WindowTree::UpdateMouseControl() {
  TControl* now = nullptr;
  if (pointerWindow && IsLive(pointerWindow))
    now = ControlAtWindowPoint(pointerWindow, pointerPos, true, nullptr);
  if (now && now->Designing()) now = nullptr;
  if (mouseControl != now) {
    TControl* capture = captureControl;
    TControl* old = mouseControl;
    // Set before the handlers run, as they may come back here or free a control. The test below
    // then skips the enter call if the hovered control is no longer this one.
    mouseControl = now;
    // While the mouse is captured only the capturing control hears of it.
    if (old && IsAlive(old) && (!capture || old == capture)) old->CMMouseLeave(nullptr);
    if (now && IsAlive(now) && mouseControl == now && (!capture || now == capture))
      now->CMMouseEnter(nullptr);
  }
  // Runs even when the hovered control is the same, because its cursor may have changed.
  AnnounceCursor();
}

void WindowTree::AnnounceCursor() {
  HWND w = pointerWindow && IsLive(pointerWindow) ? pointerWindow : nullptr;
  const TCursor cursor = PointerCursor();
  // The display hears only of a change in window or shape, so plain mouse moves send nothing.
  if (!w || (w == cursorWindow && cursor == shownCursor)) return;
  cursorWindow = w;
  shownCursor = cursor;
  Display().CursorChanged(w, cursor);
}

// Drops the raw pointers to a control that is going away. IsLive-style checks on windows do not
// cover these.
void WindowTree::ForgetControl(TControl* c) {
  liveControls.erase(c);
  if (captureControl == c) captureControl = nullptr;
  if (mouseControl == c) mouseControl = nullptr;
}

// --- queries ---

TCursor PointerCursor() {
  WindowTree& t = WindowTree::Get();
  // A control with the default cursor takes its nearest ancestor's. With none set, or no control
  // hovered, the arrow is used.
  for (TControl* c = t.mouseControl; c; c = c->Parent())
    if (c->Cursor() != crDefault) return c->Cursor();
  return crArrow;
}

// The picture still belongs to the window, so the pointer must not be kept past its destruction.
const Bitmap* WindowPicture(HWND window) {
  WindowTree& t = WindowTree::Get();
  if (!t.IsLive(window) || window->parent) return nullptr;
  return window->picture.get();
}

TWinControl* FindControl(HWND window) {
  WindowTree& t = WindowTree::Get();
  return t.IsLive(window) ? window->control : nullptr;
}

bool IsWindow(HWND window) { return WindowTree::Get().IsLive(window); }

std::string WindowCaption(HWND window) {
  return IsWindow(window) ? window->control->Caption() : std::string();
}

bool IsWindowVisible(HWND window) {
  return IsWindow(window) && WindowTree::Get().ShowingWindow(window);
}

namespace {

const TCustomForm* FramedForm(HWND window) {
  if (!WindowTree::Get().IsLive(window) || window->parent) return nullptr;
  return dynamic_cast<const TCustomForm*>(window->control);
}

}  // namespace

// Returns a separate bitmap, with the frame drawn around it for forms. Child windows and dead
// handles have no picture and throw.
Bitmap WindowImage(HWND window) {
  const Bitmap* picture = WindowPicture(window);
  if (!picture) throw EInvalidOperation("Invalid window handle");
  const TCustomForm* form = FramedForm(window);
  return form ? DrawWindowFrame(*form, *picture) : *picture;
}

TRect CloseBoxRect(HWND window) {
  const TCustomForm* form = FramedForm(window);
  if (!form) return {};
  const TFrameLayout f =
      FrameLayoutOf(*form, {int32_t(window->bounds.Width()), int32_t(window->bounds.Height())});
  if (f.close.IsEmpty()) return {};
  TRect r = f.close;
  // Moves the box from frame to client coordinates. With a border of 3, a caption height of 19, no
  // menu and a client width of 200, the box (185,5,201,19) becomes (182,-17,198,-3).
  OffsetRect(r, -f.client.Left, -f.client.Top);
  return r;
}

TRect WindowScreenRect(HWND window) {
  WindowTree& t = WindowTree::Get();
  if (!t.IsLive(window)) return {};
  const TPoint o = t.OriginInTop(window);
  HWND top = t.TopOf(window);
  // A child at (15,25) within a top-level window at (100,50) lands at (115,75). For the top-level
  // window itself the offset is zero.
  return Bounds(top->bounds.Left + o.X, top->bounds.Top + o.Y, int32_t(window->bounds.Width()),
                int32_t(window->bounds.Height()));
}

}  // namespace zun::platform
