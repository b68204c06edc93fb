#pragma once
// The Qt display: each top-level window of the framework's tree is a Qt window that shows the
// window's picture, and the windows' input reaches the message loop as the same events the
// headless script makes. The window manager draws the frame; the border style picks its kind
// (none, tool window, dialog) and whether it can be resized, and a resize or move it makes is
// sent back to the form. The framework's message loops run Qt's event loop as they wait, so
// the program's other Qt windows keep painting while a form is modal.
//
// A program linked with this library calls RegisterQtDisplay() once; ZUN_DISPLAY=qt then makes
// it, in the program and in an add-in it loads (see RegisterDisplay). It uses the program's
// QApplication, or makes one when there is none (EnsureApplication). Characters are the
// framework's single bytes: text input up to U+00FF arrives, anything above is dropped. At a
// device pixel ratio above 1 Qt scales the picture, nearest neighbour, so a whole ratio gives
// whole pixels.
#include <QElapsedTimer>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/forms/Display.h"

class QApplication;
class QMenuBar;

namespace zun::qt {

class TQtWindow;

class TQtDisplay : public platform::TDisplay {
 public:
  // EInvalidOperation when Qt cannot start: no display and no platform named in
  // QT_QPA_PLATFORM.
  TQtDisplay();
  ~TQtDisplay() override;
  TQtDisplay(const TQtDisplay&) = delete;
  TQtDisplay& operator=(const TQtDisplay&) = delete;

  void WindowState(platform::HWND window, const platform::TWindowState& state) override;
  void WindowCreated(platform::HWND window, const platform::Bitmap& picture) override;
  void WindowChanged(platform::HWND window, const platform::Bitmap& picture) override;
  void WindowDestroyed(platform::HWND window) override;
  void Present(platform::HWND window, const platform::TRect& area) override;
  void CursorChanged(platform::HWND window, platform::TCursor cursor) override;
  // Input and repaints that come while Qt's loop runs without the framework's (a Qt program's
  // exec()) are handled from a queued call of the pump.
  void PaintRequested() override { SchedulePump(); }
  void SetMessagePump(void (*pump)()) override { pump_ = pump; }
  // A QMessageBox, modal, over the owner's window when it is one of ours.
  bool MessageBox(platform::HWND owner, const std::string& text, const std::string& caption,
                  uint32_t flags, int& answer) override;
  bool PollEvent(platform::TInputEvent& event) override;
  // Runs Qt's loop until something happens; false when no Qt window is shown, as then no input
  // can come.
  bool WaitEvent() override;
  uint32_t Now() const override;
  platform::TSize ScreenSize() const override;

  // The Qt window that shows a top-level window; null for none.
  QWidget* Window(platform::HWND window) const;
  // The menu bar that shows a form's main menu above its client area; null for none.
  QMenuBar* MenuBar(platform::HWND window) const;
  // Called with each message box once it is shown (tests answer it from here).
  std::function<void(QWidget* box)> OnMessageBox;

 private:
  friend class TQtWindow;
  struct Shown {
    std::unique_ptr<TQtWindow> widget;
    platform::TWindowState state;
    bool hasState = false;
    int geometryPending = 0;  // resizes and moves of the window manager not yet handled
  };
  Shown* Find(platform::HWND window);
  void Sync(platform::HWND window, Shown& s, const platform::Bitmap& picture);
  void Queue(platform::TInputEvent e);
  void QueueGeometry(platform::HWND window, platform::TInputEvent e);
  void SchedulePump();

  QElapsedTimer clock_;
  std::map<platform::HWND, Shown> windows_;
  std::deque<platform::TInputEvent> queue_;
  platform::TWindowState pendingState_;
  platform::HWND pendingFor_ = nullptr;
  void (*pump_)() = nullptr;
  bool pumpPosted_ = false;
  int looping_ = 0;                  // the framework's loop is in PollEvent or WaitEvent
  std::unique_ptr<QObject> pumper_;  // the queued pump goes with the display
};

// The program's QApplication, made (for the rest of the process) when there is none;
// EInvalidOperation as for TQtDisplay.
QApplication& EnsureApplication();

// Makes ZUN_DISPLAY=qt known to the platform (and to add-ins the program loads).
void RegisterQtDisplay();

}  // namespace zun::qt
