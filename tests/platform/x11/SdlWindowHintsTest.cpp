// What the SDL windows ask of the window manager, read back from their X properties on a
// virtual X server of the test's own (Xvfb). Without a window manager the properties stay as
// the client set them when it made the window, which is what a window manager reads.
#include <gtest/gtest.h>

#if defined(ZUN_HAVE_SDL2) && defined(ZUN_HAVE_X11)

// The platform's headers come before X11's, whose macros (KeyPress, None, Status, ...) would
// break them.
// clang-format off
#include "platform/forms/Application.h"
#include "platform/forms/Forms.h"
#include "platform/forms/SdlDisplay.h"
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// clang-format on
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zun::platform;

// SDL's X11 driver starts libraries of its own (D-Bus among them) that keep buffers to the end
// of the process; what they allocate while SDL starts is no leak of ours.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
struct NotOurs {
  NotOurs() { __lsan_disable(); }
  ~NotOurs() { __lsan_enable(); }
};
#else
struct NotOurs {
  NotOurs() {}  // user-provided, so an unused one is no warning
};
#endif

namespace {

// An Xvfb server on a display number it picks itself, for one test suite.
class VirtualServer {
 public:
  VirtualServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

class SdlWindowHints : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new VirtualServer; }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_FALSE(server_->Display().empty())
        << "Xvfb did not start (tools/install-deps.sh installs the package xvfb)";
    setenv("DISPLAY", server_->Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_IM_MODULE", "none", 1);  // no input method to look for over D-Bus
    {
      NotOurs sdlStarting;
      previous_ = SetDisplay(MakeSdlDisplay());
    }
    sdl_ = dynamic_cast<TSdlDisplay*>(&zun::platform::Display());
    ASSERT_NE(sdl_, nullptr);
  }
  void TearDown() override {
    form_.reset();
    Application().ProcessMessages();
    SetDisplay(std::move(previous_));  // quits SDL, closing its connection
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_IM_MODULE");
    unsetenv("DISPLAY");
  }

  // The names of the atoms a window property of the form's window holds.
  std::vector<std::string> AtomProperty(const char* property) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    EXPECT_TRUE(SDL_GetWindowWMInfo(sdl_->SdlWindow(form_->Handle()), &info)) << SDL_GetError();
    ::Display* x = info.info.x11.display;
    const Window w = info.info.x11.window;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    if (XGetWindowProperty(x, w, XInternAtom(x, property, False), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count; ++i) {
        char* name = XGetAtomName(x, atoms[i]);
        names.emplace_back(name);
        XFree(name);
      }
      XFree(data);
    }
    return names;
  }
  static bool Has(const std::vector<std::string>& v, const char* name) {
    return std::find(v.begin(), v.end(), name) != v.end();
  }
  void ShowForm(TFormBorderStyle border, TFormStyle style) {
    form_.reset(new TForm(nullptr));
    form_->SetBorderStyle(border);
    form_->SetFormStyle(style);
    form_->SetCaption("Hints");
    form_->SetClientWidth(120);
    form_->SetClientHeight(80);
    NotOurs windowMade;  // the window's first showing starts more of them
    form_->Show();
    Application().ProcessMessages();
  }

  static VirtualServer* server_;
  std::unique_ptr<TDisplay> previous_;
  TSdlDisplay* sdl_ = nullptr;
  TComponentPtr<TForm> form_;
};

VirtualServer* SdlWindowHints::server_ = nullptr;

TEST_F(SdlWindowHints, AStayOnTopToolWindowIsAUtilityWindowAboveTheOthers) {
  ShowForm(bsToolWindow, fsStayOnTop);
  EXPECT_TRUE(Has(AtomProperty("_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_UTILITY"));
  EXPECT_TRUE(Has(AtomProperty("_NET_WM_STATE"), "_NET_WM_STATE_ABOVE"));
}

TEST_F(SdlWindowHints, AnOrdinaryFormIsANormalWindow) {
  ShowForm(bsSingle, fsNormal);
  const auto types = AtomProperty("_NET_WM_WINDOW_TYPE");
  EXPECT_TRUE(Has(types, "_NET_WM_WINDOW_TYPE_NORMAL"));
  EXPECT_FALSE(Has(types, "_NET_WM_WINDOW_TYPE_UTILITY"));
  EXPECT_FALSE(Has(AtomProperty("_NET_WM_STATE"), "_NET_WM_STATE_ABOVE"));
}

}  // namespace

#endif
