#pragma once
// The boundary between the window tree and whatever shows it. The framework keeps every window,
// its pending repaints and the picture of each top-level window itself; a display backend only
// shows those pictures and brings input. The headless backend (the default) keeps the pictures
// in memory and takes scripted input; a windowing backend opens real windows.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/classes/WinTypes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Types.h"

namespace zun::platform {

class TMenuItem;
class TMainMenu;

// One input event for a top-level window; positions are in its client coordinates. Resize
// (x, y: the new client width and height) and Move (x, y: the window's new top-left corner on
// the screen, frame included) are what a window manager did to the window; the form follows.
// MenuItem is a choice in a menu bar the display shows for the form's main menu.
struct TInputEvent {
  enum class Kind : uint8_t {
    MouseMove,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    Char,
    Close,
    Resize,
    Move,
    MenuItem
  };
  Kind kind = Kind::MouseMove;
  HWND window = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  TMouseButton button = mbLeft;
  uint16_t key = 0;  // virtual key for KeyDown/KeyUp, the character for Char
  TShiftState shift;
  uint32_t time = 0;          // milliseconds of the display's clock
  TMenuItem* item = nullptr;  // MenuItem: the item chosen
};

// A pointer event (MouseMove, ButtonDown or ButtonUp) as every backend queues it; the backend
// stamps the time.
inline TInputEvent PointerEvent(TInputEvent::Kind kind, HWND window, int32_t x, int32_t y,
                                TShiftState shift, TMouseButton button = mbLeft) {
  TInputEvent e;
  e.kind = kind;
  e.window = window;
  e.x = x;
  e.y = y;
  e.button = button;
  e.shift = shift;
  return e;
}

// What a backend needs to know of a top-level window to show it, told before each
// WindowCreated and WindowChanged. A backend keeps to this and the picture, so that one made
// by another copy of the platform (a host's, for an add-in) can show this copy's windows.
struct TWindowState {
  std::string caption;
  TRect screen;     // the client area on the screen
  TPoint origin{};  // the window's top-left corner, frame included (a form's Left and Top)
  bool visible = false;
  bool form = false;  // a form: the rest holds
  TFormBorderStyle borderStyle = bsSizeable;
  TFormStyle formStyle = fsNormal;
  bool modal = false;
  // The form's main menu, which a display may show as its own menu bar above the client area.
  const TMainMenu* menu = nullptr;
};

class TDisplay {
 public:
  virtual ~TDisplay() = default;

  // The state of a top-level window, before each WindowCreated and WindowChanged.
  virtual void WindowState(HWND /*window*/, const TWindowState& /*state*/) {}
  // The pointer over a top-level window of ours now shows this cursor.
  virtual void CursorChanged(HWND /*window*/, TCursor /*cursor*/) {}
  // Shows a message box (MB_ flags) over owner, when this display has boxes of its own, and
  // answers which button (ID*) closed it; false leaves the box to the message presenter alone.
  virtual bool MessageBox(HWND /*owner*/, const std::string& /*text*/,
                          const std::string& /*caption*/, uint32_t /*flags*/, int& /*answer*/) {
    return false;
  }

  // A top-level window came into being, changed (size, position, caption, visibility) or went.
  // The picture is the window's client area; it lives until WindowDestroyed.
  virtual void WindowCreated(HWND window, const Bitmap& picture) = 0;
  virtual void WindowChanged(HWND window, const Bitmap& picture) = 0;
  virtual void WindowDestroyed(HWND window) = 0;
  // Part of a window's picture was painted.
  virtual void Present(HWND window, const TRect& area) = 0;

  // The next pending input event, without waiting; false when there is none.
  virtual bool PollEvent(TInputEvent& event) = 0;
  // Waits until input is pending; false when none can come any more (a script that has run
  // out), which ends message loops that wait for it.
  virtual bool WaitEvent() = 0;
  // The clock that input events are stamped with, in milliseconds.
  virtual uint32_t Now() const = 0;
  // The size of the screen that windows are placed on.
  virtual TSize ScreenSize() const = 0;
  // A repaint is pending where none was: a backend whose program runs a loop of its own (not
  // the framework's) has it painted soon, by Application().ProcessMessages().
  virtual void PaintRequested() {}
  // How this display's windows get their messages handled when the program runs a loop of its
  // own: pump runs Application().ProcessMessages() of the tree that installed the display
  // (which may be another copy of the platform than the display's).
  virtual void SetMessagePump(void (* /*pump*/)()) {}
};

// The display in use. Unless one was installed, the first use makes the one ZUN_DISPLAY names:
// headless (the default), sdl, or one registered under that name; EInvalidOperation when that
// cannot start or is unknown.
TDisplay& Display();
// The backend ZUN_DISPLAY asks for; "headless" when it is unset or empty.
std::string RequestedDisplay();

// A backend this library does not know at link time (a toolkit's, linked into a program) is
// registered under a name; ZUN_DISPLAY=name then makes it. A factory throws EInvalidOperation
// with the reason when it cannot start. Another copy of the platform in the process (an
// add-in's) finds the program's backends too, when the program exports
// zun_platform_make_display (tools do, with -Wl,--export-dynamic-symbol).
using TDisplayFactory = std::unique_ptr<TDisplay> (*)();
void RegisterDisplay(const std::string& name, TDisplayFactory factory);
// Whether a backend of that name can be made here: headless, sdl when built, or registered.
bool DisplayAvailable(const std::string& name);
// The backend a program with windows picks when ZUN_DISPLAY is unset: with a display present
// (DISPLAY or WAYLAND_DISPLAY), qt when it is available, else sdl when built; else headless.
std::string PreferredWindowDisplay();
// A new backend of that name (see Display for the errors), not installed.
std::unique_ptr<TDisplay> MakeDisplay(const std::string& name);
// Installs a backend; the previous one is returned. Windows that exist stay with the tree and
// are announced to the new backend.
std::unique_ptr<TDisplay> SetDisplay(std::unique_ptr<TDisplay> display);

// What the window tree tells about its top-level windows, for backends and tests.
const Bitmap* WindowPicture(HWND window);  // null for no such top-level window
TWinControl* FindControl(HWND window);     // the control that owns a window of ours
bool IsWindow(HWND window);
std::string WindowCaption(HWND window);
bool IsWindowVisible(HWND window);
TRect WindowScreenRect(HWND window);  // client area on the screen
// The window as a screen shows it: a form's frame in the classic look drawn around its client
// picture (the picture alone for a form without a border); EInvalidOperation for no such
// top-level window.
Bitmap WindowImage(HWND window);
// The close box of a top-level form's caption bar, in the window's client coordinates (so
// above the client area); empty when it has none. A left click in it closes the form.
TRect CloseBoxRect(HWND window);
// The cursor the pointer shows: that of the control under it, or of the nearest parent that
// has one; crArrow when none has.
TCursor PointerCursor();

// Double clicks: a second press of the same button within this time and distance.
inline constexpr uint32_t kDoubleClickTime = 500;
inline constexpr int32_t kDoubleClickDistance = 4;

}  // namespace zun::platform
