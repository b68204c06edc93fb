// A look into a headless run from outside. This is how a host that loads an add-in (which has
// its own copy of the platform) can drive and see the add-in's dialog. When the platform
// starts, two variables of the environment are read:
// - ZUN_HEADLESS_CLICK=NAME[,NAME...]: each time a message loop waits for input that will not
//   come (a modal dialog shown and painted, nothing scripted), the centre of the next control
//   of that name on the newest visible top-level form is clicked. The variable is rewritten to
//   the names still to come, so the host can tell which were not clicked.
// - ZUN_HEADLESS_SNAPSHOT=FILE: once the clicks are done, the newest visible top-level window,
//   frame included, is saved to FILE as PNG and that window is closed. The file, the
//   picture's size and the window's caption are written to standard output. Once saved, the
//   variable is emptied; when the picture cannot be saved, ZUN_HEADLESS_SNAPSHOT_ERROR is set
//   to the reason. So the host can tell a saved picture from an old file of that name.
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <string>

#include "platform/forms/Forms.h"
#include "platform/forms/HeadlessDisplay.h"
#include "platform/forms/internal/Window.h"
#include "platform/graphics/Image.h"

namespace zun::platform {

namespace {

std::deque<std::string> SplitNames(const char* list) {
  std::deque<std::string> names;
  std::string name;
  for (const char* p = list ? list : "";; ++p) {
    if (*p == ',' || *p == '\0') {
      if (!name.empty()) names.push_back(std::exchange(name, {}));
      if (*p == '\0') break;
    } else {
      name += *p;
    }
  }
  return names;
}

HWND NewestVisibleWindow(THeadlessDisplay& d) {
  const std::vector<HWND> windows = d.Windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (IsWindowVisible(*it)) return *it;
  return nullptr;
}

// Clicks the centre of the named control of the form in `window`; false when there is none.
bool ClickControl(THeadlessDisplay& d, HWND window, const std::string& name) {
  auto* form = dynamic_cast<TCustomForm*>(window->control);
  auto* control = form ? dynamic_cast<TControl*>(form->FindComponent(name)) : nullptr;
  if (!control) return false;
  const TPoint centre =
      form->ScreenToClient(control->ClientToScreen({control->Width() / 2, control->Height() / 2}));
  d.Click(window, centre.X, centre.Y);
  return true;
}

const bool kExternalScriptInstalled = [] {
  const char* file = std::getenv("ZUN_HEADLESS_SNAPSHOT");
  const char* clicks = std::getenv("ZUN_HEADLESS_CLICK");
  if ((!file || !*file) && (!clicks || !*clicks)) return false;
  // Only a headless run has a picture to save without a window.
  if (RequestedDisplay() != "headless") return false;
  THeadlessDisplay* display = HeadlessDisplay();
  if (!display) return false;
  // Shared: the display calls a copy of the callback.
  display->OnWaitForInput = [path = std::string(file ? file : ""),
                             left =
                                 std::make_shared<std::deque<std::string>>(SplitNames(clicks))]() {
    std::deque<std::string>& names = *left;
    THeadlessDisplay* d = HeadlessDisplay();
    if (!d) return false;
    HWND window = NewestVisibleWindow(*d);
    if (!window) return false;
    if (!names.empty()) {
      const std::string name = names.front();
      if (!ClickControl(*d, window, name)) {
        // The name stays in the variable for the host to see; the dialog is closed as if
        // nothing more came.
        std::cerr << "no control named '" << name << "' on \"" << WindowCaption(window)
                  << "\" to click\n";
        d->CloseWindow(window);
        d->OnWaitForInput = nullptr;
        return true;
      }
      names.pop_front();
      std::string rest;
      for (const std::string& n : names) rest += (rest.empty() ? "" : ",") + n;
      ::setenv("ZUN_HEADLESS_CLICK", rest.c_str(), 1);
      return true;
    }
    if (path.empty()) {
      d->OnWaitForInput = nullptr;
      return false;
    }
    try {
      const Bitmap picture = WindowImage(window);
      SavePNG(picture, path);
      ::setenv("ZUN_HEADLESS_SNAPSHOT", "", 1);
      std::cout << "snapshot: " << path << " " << picture.Width() << "x" << picture.Height()
                << " \"" << WindowCaption(window) << "\"" << std::endl;
    } catch (const std::exception& e) {
      std::cerr << path << ": " << e.what() << "\n";
      ::setenv("ZUN_HEADLESS_SNAPSHOT_ERROR", e.what(), 1);
    }
    d->CloseWindow(window);
    d->OnWaitForInput = nullptr;  // one picture per run
    return true;
  };
  return true;
}();

}  // namespace

}  // namespace zun::platform
