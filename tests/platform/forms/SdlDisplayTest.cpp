// The SDL window backend under SDL's dummy video driver, so no display server is needed.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "FormsFixture.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Menus.h"
#include "platform/forms/SdlDisplay.h"
#include "platform/forms/internal/Window.h"
#include "support/EnvScope.h"

#ifdef ZUN_HAVE_SDL2
#include <SDL.h>
#endif

using namespace zun::platform;
using namespace formsfixture;
using zun::test::EnvScope;

namespace {

// Turns the outcome of MakeSdlDisplay into a string: the text of its EInvalidOperation, or "(no
// error)" when it returns, so a row that unexpectedly succeeds fails with a readable difference.
// Another exception type is not caught and fails the test by itself.
std::string ErrorOfMaking() {
  try {
    MakeSdlDisplay();
  } catch (const EInvalidOperation& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(SdlDisplayErrors, AskingWithoutADisplayOrWithABrokenDriverSaysWhy) {
  struct Row {
    const char* display;
    const char* driver;
    const char* message;
  };
  // Both rows lack a display. The second names a driver and so gets past the display check, which
  // leaves SDL itself to fail.
  const Row rows[] = {
      {nullptr, nullptr,
       "Cannot use the SDL display: no display is present (neither DISPLAY nor WAYLAND_DISPLAY "
       "is set)"},
#ifdef ZUN_HAVE_SDL2
      // SDL's own reason is handed on.
      {nullptr, "nosuchdriver", "Cannot use the SDL display: nosuchdriver not available"},
#endif
  };
  for (const Row& r : rows) {
    EnvScope env;
    env.Set("DISPLAY", r.display);
    // Cleared in both rows because either variable counts as a display; one inherited from a
    // desktop session would change the first row's outcome.
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("SDL_VIDEODRIVER", r.driver);
    EXPECT_EQ(ErrorOfMaking(), r.message);
  }
}

#ifdef ZUN_HAVE_SDL2

namespace {

// Puts an SDL display in the global display slot for the length of a test. A test builds a form,
// pushes hand-made events into SDL's queue, and calls ProcessMessages to have them handled; the
// controls write what they receive to the shared Log(), which the test compares.
class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before MakeSdlDisplay, since SDL picks its video driver from this variable when
    // video starts.
    env_.Set("SDL_VIDEODRIVER", "dummy");
    // The log outlives a test, so entries from an earlier one would upset the exact comparisons.
    Log().clear();
    previous_ = SetDisplay(MakeSdlDisplay());
    // A view without ownership, needed because SdlWindow and Shown are reached through
    // TSdlDisplay. It stays good as long as the display object lives, in the slot or held by a
    // test.
    sdl_ = dynamic_cast<TSdlDisplay*>(&Display());
    ASSERT_NE(sdl_, nullptr);
  }
  void TearDown() override {
    // The order matters: the form goes while the display that made its window is still installed,
    // then what its end left in the queue is handled, and then the display is replaced.
    form_.reset();
    Application().ProcessMessages();
    SetDisplay(std::move(previous_));  // quits SDL
  }

  // A 200 x 120 white form with a red windowless probe and a blue windowed box.
  TLogForm* NewForm() {
    form_.reset(new TLogForm(nullptr));
    form_->SetName("Form");
    // Without a border the form's bounds are its client area, so the window is 200 x 120 and event
    // and pixel positions need no offset.
    form_->SetBorderStyle(bsNone);
    form_->SetBounds(0, 0, 200, 120);
    form_->SetColor(clWhite);
    Make<TProbe>(form_.get(), form_.get(), "A", Bounds(10, 10, 30, 20), clRed);
    // Points into the newest form, so it must not be used after form_ is reset until NewForm has
    // run again.
    box_ = Make<TBox>(form_.get(), form_.get(), "B", Bounds(100, 40, 50, 30), clBlue);
    return form_.get();
  }
  // SDL events name their window by SDL's own id, not by the form's handle, so the display is
  // asked for the SDL window first.
  uint32_t WindowId() { return SDL_GetWindowID(sdl_->SdlWindow(form_->Handle())); }
  // Queues a button event; no control sees it before the next ProcessMessages. x and y are window
  // positions, so with a menu bar the caller adds the bar's height.
  void PushButton(uint32_t type, uint8_t button, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.windowID = WindowId();
    ev.button.button = button;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.x = x;
    ev.button.y = y;
    // SDL_PushEvent gives 1 when the event was queued, 0 when it was filtered out and a negative
    // value on error, so exactly 1 is asked for.
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
  void PushWindowEvent(uint8_t what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = WindowId();
    ev.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }

  // Declared first and so destroyed last, after the form and the display members.
  EnvScope env_;
  std::unique_ptr<TDisplay> previous_;
  TSdlDisplay* sdl_ = nullptr;
  TComponentPtr<TLogForm> form_;
  TBox* box_ = nullptr;
};

}  // namespace

TEST_F(SdlDisplayTest, TheWindowShowsThePixelsTheHeadlessDisplayWouldKeep) {
  // The same form under the headless display first.
  std::unique_ptr<TDisplay> sdl = SetDisplay(std::make_unique<THeadlessDisplay>());
  NewForm()->Show();
  Application().ProcessMessages();
  const Bitmap headless = HeadlessDisplay()->Picture(form_->Handle());
  // The form's window belongs to the headless display, so it goes before the displays are swapped;
  // the picture was taken into a local and is kept.
  form_.reset();
  SetDisplay(std::move(sdl));

  NewForm()->Show();
  Application().ProcessMessages();
  SDL_Window* window = sdl_->SdlWindow(form_->Handle());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 120);
  const Bitmap shown = sdl_->Shown(form_->Handle());
  // (15,15) lies in A, which covers 10..39 by 10..29, and (120,50) in B, which covers 100..149 by
  // 40..69.
  EXPECT_EQ(shown.Pixel(15, 15), 0xFF0000u);
  EXPECT_EQ(shown.Pixel(120, 50), 0x0000FFu);
  EXPECT_TRUE(shown == headless);

  // A repaint of one control reaches the window; so do a new size and caption.
  box_->SetColor(clLime);
  form_->SetCaption("Resized");
  form_->SetBounds(0, 0, 160, 90);
  Application().ProcessMessages();
  const Bitmap after = sdl_->Shown(form_->Handle());
  EXPECT_EQ(after.Width(), 160);
  EXPECT_EQ(after.Pixel(120, 50), 0x00FF00u);
  EXPECT_TRUE(after == *WindowPicture(form_->Handle()));
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Resized");

  form_->Hide();
  Application().ProcessMessages();
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
}

TEST_F(SdlDisplayTest, PushedMouseEventsReachTheControlUnderThePointer) {
  NewForm()->Show();
  Application().ProcessMessages();
  Log().clear();
  // B starts at (100,40), so the window position (110,45) is logged as 10,5 in B's own
  // coordinates.
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, 45);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 45);
  PushButton(SDL_MOUSEBUTTONDOWN, 4, 110, 45);  // a button the framework has not
  PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
  Application().ProcessMessages();
  // The click is logged before the up, and the fourth button adds no entry. The leave event
  // carries no position and still ends the hover for both B and the form.
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"B enter", "Form enter from B", "B down left 10,5", "B click",
                                      "B up left 10,5", "B leave", "Form leave from B"}));
}

TEST_F(SdlDisplayTest, KeysAndTextGoToTheFocusedControl) {
  TLogForm* form = NewForm();
  std::vector<std::string> keys;
  struct Keys {
    std::vector<std::string>* out;
    void Down(TObject*, uint16_t& k, TShiftState s) {
      // Records virtual key codes: SDLK_q arrives as 81, the code of the capital letter, and
      // SDLK_LEFT as 37.
      out->push_back(std::to_string(k) + (s.Contains(ssShift) ? " shift" : ""));
    }
    void Press(TObject*, char& c) { out->push_back(std::string(1, c)); }
  } sink{&keys};
  box_->SetTabStop(true);
  box_->SetOnKeyDown(TKeyEvent(&sink, &Keys::Down));
  box_->SetOnKeyPress(TKeyPressEvent(&sink, &Keys::Press));
  form->Show();
  Application().ProcessMessages();
  // Keys go to the focused control, so without the focus the sink would stay empty.
  ASSERT_TRUE(box_->Focused());

  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.windowID = WindowId();
  ev.key.keysym.sym = SDLK_q;
  ev.key.keysym.mod = KMOD_LSHIFT;
  SDL_PushEvent(&ev);
  // SDL_PushEvent copies the event, so the same variable can be changed and pushed again.
  ev.key.keysym.sym = SDLK_LEFT;
  ev.key.keysym.mod = KMOD_NONE;
  SDL_PushEvent(&ev);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = WindowId();
  // UTF-8 of one, two and three bytes. The second is U+00E9 and arrives as the single char E9; the
  // euro sign, U+20AC, does not fit one char and gives no key press.
  std::strcpy(text.text.text, "Q\xC3\xA9\xE2\x82\xAC");  // Q, e-acute, and a euro sign
  SDL_PushEvent(&text);
  Application().ProcessMessages();
  EXPECT_EQ(keys, (std::vector<std::string>{"81 shift", "37", "Q", "\xE9"}));
}

namespace {

// Runs on SDL's timer thread, so it touches no form and just pushes an event, which SDL allows
// from another thread. The window id comes packed in the pointer; returning 0 stops the timer
// after one call.
uint32_t PushClose(uint32_t, void* id) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.windowID = uint32_t(reinterpret_cast<uintptr_t>(id));
  ev.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&ev);
  return 0;
}

}  // namespace

TEST_F(SdlDisplayTest, ACloseFromTheWindowEndsAModalLoopThatWaits) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
  TLogForm* form = NewForm();
  // Comes while the loop sleeps in SDL, once the dialog has been painted.
  const SDL_TimerID timer =
      SDL_AddTimer(100, PushClose, reinterpret_cast<void*>(uintptr_t(WindowId())));
  ASSERT_NE(timer, 0) << SDL_GetError();
  // Returns once the close event has woken the loop; a close from the window counts as cancelling.
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_FALSE(form->Visible());
  EXPECT_NE(std::find(Log().begin(), Log().end(), "B paint"), Log().end());
  SDL_QuitSubSystem(SDL_INIT_TIMER);
}

TEST_F(SdlDisplayTest, WaitingWithNoWindowShownEndsAtOnce) {
  NewForm();  // made, not shown
  // Makes the window without showing it. With nothing on screen no input could come, so WaitEvent
  // gives false instead of blocking.
  form_->HandleNeeded();
  EXPECT_FALSE(Display().WaitEvent());
}

#endif

TEST_F(SdlDisplayTest, AFormsMenuBarShowsAboveItsClientAreaAndTheMouseKeepsClientPlaces) {
  NewForm();
  auto* menu = new TMainMenu(form_.get());
  auto* file = new TMenuItem(form_.get());
  file->SetCaption("&File");
  menu->Items()->Add(file);
  form_->SetMenu(menu);
  form_->Show();
  Application().ProcessMessages();
  const Bitmap shown = sdl_->Shown(form_->Handle());
  ASSERT_EQ(shown.Width(), 200);
  ASSERT_EQ(shown.Height(), form_->ClientHeight() + kMenuBarHeight);
  // The bar as the frame of a headless picture has it, then the client picture.
  Bitmap bar(200, kMenuBarHeight);
  DeviceContext dc(&bar);
  DrawMenuBar(dc, *menu, Rect(0, 0, 200, kMenuBarHeight));
  // Comparisons add 0 or 1, so differ counts unlike pixels. dark guards against two blank bars,
  // which would match as well.
  int differ = 0, dark = 0;
  for (int32_t y = 0; y < kMenuBarHeight; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      differ += shown.Pixel(x, y) != bar.Pixel(x, y);
      dark += shown.Pixel(x, y) == 0x000000u;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(dark, 10) << "the item's caption";
  EXPECT_EQ(shown.Pixel(15, kMenuBarHeight + 15), 0xFF0000u);
  Log().clear();
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, kMenuBarHeight + 45);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, kMenuBarHeight + 45);
  Application().ProcessMessages();
  ASSERT_GE(Log().size(), 3u);
  // Entries 0 and 1 are the enter events of B and the form. The bar's height is taken off the
  // window's y, and 45 less B's top of 40 gives 5.
  EXPECT_EQ(Log()[2], "B down left 10,5");

  // Without the menu the window is the client picture again.
  form_->SetMenu(nullptr);
  Application().ProcessMessages();
  EXPECT_TRUE(sdl_->Shown(form_->Handle()) == *WindowPicture(form_->Handle()));
}
