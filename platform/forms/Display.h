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
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Types.h"

namespace zun::platform {

// One input event for a top-level window; positions are in its client coordinates.
struct TInputEvent {
  enum class Kind : uint8_t { MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp, Char, Close };
  Kind kind = Kind::MouseMove;
  HWND window = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  TMouseButton button = mbLeft;
  uint16_t key = 0;  // virtual key for KeyDown/KeyUp, the character for Char
  TShiftState shift;
  uint32_t time = 0;  // milliseconds of the display's clock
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

class TDisplay {
 public:
  virtual ~TDisplay() = default;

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
};

// The display in use. Unless one was installed, the first use makes the one ZUN_DISPLAY names:
// headless (the default) or sdl; EInvalidOperation when that cannot start or is unknown.
TDisplay& Display();
// The backend ZUN_DISPLAY asks for; "headless" when it is unset or empty.
std::string RequestedDisplay();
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
