// A one-shot look at a headless run from outside: with ZUN_HEADLESS_SNAPSHOT=FILE in the
// environment when the platform starts, the first time a message loop waits for input that
// will not come (a modal dialog shown and painted, nothing scripted), the picture of the
// newest visible top-level window is saved to FILE as PNG and that window is closed. This is
// how a host that loads an add-in (which has its own copy of the platform) can see the
// add-in's dialog. The file, the picture's size and the window's caption are written to
// standard output.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/forms/HeadlessDisplay.h"

namespace zun::platform {

namespace {

const bool kSnapshotInstalled = [] {
  const char* file = std::getenv("ZUN_HEADLESS_SNAPSHOT");
  // Only a headless run has a picture to save without a window.
  if (!file || !*file || RequestedDisplay() != "headless") return false;
  THeadlessDisplay* display = HeadlessDisplay();
  if (!display) return false;
  display->OnWaitForInput = [path = std::string(file)]() {
    THeadlessDisplay* d = HeadlessDisplay();
    if (!d) return false;
    const std::vector<HWND> windows = d->Windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (!IsWindowVisible(*it)) continue;
      try {
        d->SavePNG(*it, path);
        const Bitmap& picture = d->Picture(*it);
        std::cout << "snapshot: " << path << " " << picture.Width() << "x" << picture.Height()
                  << " \"" << WindowCaption(*it) << "\"" << std::endl;
      } catch (const std::exception& e) {
        std::cerr << path << ": " << e.what() << "\n";
      }
      d->CloseWindow(*it);
      d->OnWaitForInput = nullptr;  // one picture per run
      return true;
    }
    return false;
  };
  return true;
}();

}  // namespace

}  // namespace zun::platform
