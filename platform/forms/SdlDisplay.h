#pragma once
// The windowing display: each top-level window of the tree is a real SDL2 window that shows
// the window's picture pixel for pixel, and the windows' input is handed to the message loop
// as the same events the headless script makes. Chosen with ZUN_DISPLAY=sdl or UseSdlDisplay();
// it needs a display (DISPLAY or WAYLAND_DISPLAY), unless SDL_VIDEODRIVER names a driver that
// does without one (dummy, offscreen).
#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "platform/forms/Display.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace zun::platform {

class TSdlDisplay : public TDisplay {
 public:
  // Starts SDL's video; EInvalidOperation with SDL's reason when it cannot.
  TSdlDisplay();
  ~TSdlDisplay() override;
  TSdlDisplay(const TSdlDisplay&) = delete;
  TSdlDisplay& operator=(const TSdlDisplay&) = delete;

  void WindowCreated(HWND window, const Bitmap& picture) override;
  void WindowChanged(HWND window, const Bitmap& picture) override;
  void WindowDestroyed(HWND window) override;
  void Present(HWND window, const TRect& area) override;
  bool PollEvent(TInputEvent& event) override;
  // Sleeps in SDL until an event comes; false when no window is shown, as then none can.
  bool WaitEvent() override;
  uint32_t Now() const override;
  TSize ScreenSize() const override;

  // The SDL window that shows a top-level window; null for none.
  SDL_Window* SdlWindow(HWND window) const;
  // What the window shows now, read back from its renderer; EInvalidOperation for no window.
  // A form with a menu shows its menu bar above the client picture (the window manager draws
  // the rest of the frame).
  Bitmap Shown(HWND window);

 private:
  struct Shown_ {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int32_t width = 0, height = 0;  // of the texture
    int32_t bar = 0;                // the form's menu bar, above its client picture
    bool dirty = false;
  };
  Shown_* Find(HWND window);
  HWND FromId(uint32_t id) const;
  int32_t BarOf(HWND window);  // the height of the menu bar the window shows
  void Sync(HWND window, Shown_& s, const Bitmap& picture);
  void Upload(Shown_& s, const Bitmap& picture, const TRect& area);
  void Flush();
  void Translate(const SDL_Event& ev);
  void MoveTo(HWND window, int32_t x, int32_t y, TShiftState shift, uint32_t time);
  void Queue(TInputEvent e, uint32_t time);

  std::map<HWND, Shown_> windows_;
  std::deque<TInputEvent> queue_;
  HWND pointerWindow_ = nullptr;
  TPoint pointer_{-1, -1};
};

// A new SDL display; EInvalidOperation when no display is present, SDL cannot start, or this
// build has no SDL2.
std::unique_ptr<TDisplay> MakeSdlDisplay();
// Installs an SDL display in place of the current one (see MakeSdlDisplay for the errors).
void UseSdlDisplay();

}  // namespace zun::platform
