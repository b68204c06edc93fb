#pragma once
// The headless display: top-level windows live as pictures in memory, and input comes from a
// script. Tests and tools drive real controls with it through the real message loop:
//
//   THeadlessDisplay& d = *HeadlessDisplay();
//   d.Click(form->Handle(), 40, 12);      // pointer moves there, left press and release
//   Application().ProcessMessages();      // delivered, then pending paints are painted
//   d.SavePNG(form->Handle(), "form.png");
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Display.h"

namespace zun::platform {

class THeadlessDisplay : public TDisplay {
 public:
  void WindowCreated(HWND window, const Bitmap& picture) override;
  void WindowChanged(HWND window, const Bitmap& picture) override;
  void WindowDestroyed(HWND window) override;
  void Present(HWND window, const TRect& area) override;
  bool PollEvent(TInputEvent& event) override;
  // With nothing queued, OnWaitForInput may script more; otherwise no input can come.
  bool WaitEvent() override;
  uint32_t Now() const override { return now_; }
  TSize ScreenSize() const override { return screen_; }
  void SetScreenSize(TSize size) { screen_ = size; }

  // --- the script; positions are in the window's client coordinates ---
  // Moves the pointer (a move event only when it changes place).
  void MoveTo(HWND window, int32_t x, int32_t y, TShiftState shift = {});
  // The pointer moves there first, then the button goes down or up.
  void Press(HWND window, int32_t x, int32_t y, TMouseButton button = mbLeft,
             TShiftState shift = {});
  void Release(HWND window, int32_t x, int32_t y, TMouseButton button = mbLeft,
               TShiftState shift = {});
  void Click(HWND window, int32_t x, int32_t y, TMouseButton button = mbLeft);
  void KeyDown(HWND window, uint16_t key, TShiftState shift = {});
  void KeyUp(HWND window, uint16_t key, TShiftState shift = {});
  void Char(HWND window, char ch);
  // What the window manager sends for the close box of the window's caption. A scripted click
  // at CloseBoxRect(window) closes a form the same way.
  void CloseWindow(HWND window);
  // Moves the clock on, so that the next press is no double click.
  void AdvanceTime(uint32_t ms) { now_ += ms; }
  size_t PendingEvents() const { return queue_.size(); }
  void ClearEvents() { queue_.clear(); }
  // Called when a message loop would wait with no input queued; it may script more input (or
  // look at the pictures) and answers whether it did.
  std::function<bool()> OnWaitForInput;

  // --- what the windows show ---
  // The picture of a top-level window's client area; EInvalidOperation for no such window.
  const Bitmap& Picture(HWND window) const;
  // The whole window, frame included (WindowImage), as PNG.
  void SavePNG(HWND window, const std::string& path) const;
  // Top-level windows that exist, in creation order.
  std::vector<HWND> Windows() const { return windows_; }
  // How often a window's picture was presented since it was made.
  int PresentCount(HWND window) const;

 private:
  void Queue(TInputEvent e);
  struct Shown {
    HWND window;
    int presents;
  };
  std::deque<TInputEvent> queue_;
  std::vector<HWND> windows_;
  std::vector<Shown> shown_;
  HWND pointerWindow_ = nullptr;
  TPoint pointer_{-1, -1};
  uint32_t now_ = 1000;
  TSize screen_{1024, 768};
};

// The installed display when it is the headless one, else null.
THeadlessDisplay* HeadlessDisplay();

}  // namespace zun::platform
