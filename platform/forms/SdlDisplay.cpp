/*
 * Shows top-level windows through SDL and turns SDL's events into the platform's own.
 * WindowCreated makes a hidden SDL window and its renderer, and Sync then brings title, position,
 * size, texture, menu bar and visibility into line with the platform's window, as it does again on
 * each WindowChanged. Painted areas go through Present and Upload into a texture and only mark the
 * window dirty; Flush puts dirty windows on the screen when PollEvent runs dry, before WaitEvent
 * sleeps and before Shown reads back. Input runs from SDL through Translate into queue_, from
 * which PollEvent hands out one event at a time.
 */
#include "platform/forms/SdlDisplay.h"

#include <cstdlib>
#include <string>

#include "platform/classes/SysUtils.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"

#ifdef ZUN_HAVE_SDL2
#include <SDL.h>
#endif

namespace zun::platform {

namespace {

const char kCannot[] = "Cannot use the SDL display: ";

// A variable that is set but empty counts as absent, so an empty DISPLAY does not pass for a
// display.
bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

#ifdef ZUN_HAVE_SDL2

namespace {

// Maps SDL key codes to Windows virtual key codes. SDL names letters by their lower-case
// character, so SDLK_c becomes 'C' (0x43), and F5 becomes 0x70 + 4 = 0x74. Zero means the key has
// no mapping here, and Translate then drops the press and the release alike.
uint16_t VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return uint16_t('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return uint16_t('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return uint16_t(0x70 + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE:
      return 0x08;
    case SDLK_TAB:
      return 0x09;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 0x0D;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return 0x11;
    case SDLK_LALT:
    case SDLK_RALT:
      return 0x12;
    case SDLK_PAUSE:
      return 0x13;
    case SDLK_CAPSLOCK:
      return 0x14;
    case SDLK_ESCAPE:
      return 0x1B;
    case SDLK_SPACE:
      return 0x20;
    case SDLK_PAGEUP:
      return 0x21;
    case SDLK_PAGEDOWN:
      return 0x22;
    case SDLK_END:
      return 0x23;
    case SDLK_HOME:
      return 0x24;
    case SDLK_LEFT:
      return 0x25;
    case SDLK_UP:
      return 0x26;
    case SDLK_RIGHT:
      return 0x27;
    case SDLK_DOWN:
      return 0x28;
    case SDLK_INSERT:
      return 0x2D;
    case SDLK_DELETE:
      return 0x2E;
    default:
      return 0;
  }
}

// Each KMOD mask covers the left and the right key, so either one sets the flag.
TShiftState ModShift(uint16_t mod) {
  TShiftState s;
  if (mod & KMOD_SHIFT) s.Include(ssShift);
  if (mod & KMOD_CTRL) s.Include(ssCtrl);
  if (mod & KMOD_ALT) s.Include(ssAlt);
  return s;
}

TShiftState HeldButtons(uint32_t state) {
  TShiftState s;
  if (state & SDL_BUTTON_LMASK) s.Include(ssLeft);
  if (state & SDL_BUTTON_RMASK) s.Include(ssRight);
  if (state & SDL_BUTTON_MMASK) s.Include(ssMiddle);
  return s;
}

// Returns false and leaves out untouched for a button other than these three; the caller must not
// read it then.
bool ButtonOf(uint8_t sdl, TMouseButton& out) {
  switch (sdl) {
    case SDL_BUTTON_LEFT:
      out = mbLeft;
      return true;
    case SDL_BUTTON_RIGHT:
      out = mbRight;
      return true;
    case SDL_BUTTON_MIDDLE:
      out = mbMiddle;
      return true;
    default:
      return false;
  }
}

// Null when the handle belongs to no control or to a control that is not a form; the callers then
// use no hints and no menu.
const TCustomForm* FormOf(HWND window) {
  return dynamic_cast<const TCustomForm*>(FindControl(window));
}

// What the form asks of the window manager: a tool window is a utility window (small caption,
// no task bar entry), a form without a border gets none, a stay-on-top form stays above.
uint32_t WindowHints(HWND window) {
  uint32_t flags = 0;
  if (const TCustomForm* form = FormOf(window)) {
    switch (form->BorderStyle()) {
      case bsToolWindow:
      case bsSizeToolWin:
        flags |= SDL_WINDOW_UTILITY;
        break;
      case bsNone:
        flags |= SDL_WINDOW_BORDERLESS;
        break;
      default:
        break;
    }
    if (form->StaysOnTop()) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  }
  return flags;
}

// Reads SDL's error text at once, so it must be called before any other SDL call can replace that
// text. Where something has to be released first, the code copies the text itself instead of
// calling this.
[[noreturn]] void Fail(const char* what) {
  throw EInvalidOperation(std::string(kCannot) + what + ": " + SDL_GetError());
}

}  // namespace

TSdlDisplay::TSdlDisplay() {
  // Ctrl+C should end the program as it does without a window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Pixels are shown one to one; nothing may smooth them.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Forms are no games: a window that shows them leaves the screen saver alone.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // Copied before SDL_Quit, which may clear SDL's error text. The destructor does not run for a
    // constructor that throws, so SDL has to be shut down here.
    const std::string reason = SDL_GetError();
    SDL_Quit();
    throw EInvalidOperation(kCannot + reason);
  }
}

TSdlDisplay::~TSdlDisplay() {
  // Textures belong to a renderer and a renderer to its window, so they are released in that
  // order, and all of them before the video subsystem ends.
  for (auto& [hwnd, s] : windows_) {
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    SDL_DestroyWindow(s.window);
  }
  windows_.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // SDL_Quit frees what SDL keeps for itself once nothing else of it is in use.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

TSdlDisplay::Shown_* TSdlDisplay::Find(HWND window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

SDL_Window* TSdlDisplay::SdlWindow(HWND window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.window;
}

int32_t TSdlDisplay::BarOf(HWND window) {
  const Shown_* s = Find(window);
  return s ? s->bar : 0;
}

// SDL's events name a window by SDL's own id, so the map is searched by value. Null means the
// window is no longer kept, and Translate drops the event.
HWND TSdlDisplay::FromId(uint32_t id) const {
  for (const auto& [hwnd, s] : windows_)
    if (SDL_GetWindowID(s.window) == id) return hwnd;
  return nullptr;
}

// Creating a window that is already kept does nothing. The SDL window starts hidden so that Sync
// can place, size and fill it before it appears. SDL needs a size of at least one pixel, hence the
// lower bound for an empty picture.
void TSdlDisplay::WindowCreated(HWND window, const Bitmap& picture) {
  if (Find(window)) return;
  const int w = std::max(1, picture.Width()), h = std::max(1, picture.Height());
  Shown_ s;
  s.window =
      SDL_CreateWindow(WindowCaption(window).c_str(), SDL_WINDOWPOS_UNDEFINED,
                       SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_HIDDEN | WindowHints(window));
  if (!s.window) Fail("cannot create a window");
  s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  // Without a GPU, the software renderer draws into the window's own surface.
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) {
    // The reason is saved before the window is destroyed, since that call could replace it.
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(s.window);
    throw EInvalidOperation(std::string(kCannot) + "cannot create a renderer: " + reason);
  }
  // The entry goes into the map before Sync runs, and Sync works on the kept copy, so the texture
  // and sizes it sets are not lost with the local one.
  Shown_& kept = windows_[window] = s;
  Sync(window, kept, picture);
}

void TSdlDisplay::WindowChanged(HWND window, const Bitmap& picture) {
  if (Shown_* s = Find(window)) Sync(window, *s, picture);
}

// Makes the SDL window match the platform's window. The pixels are copied here only when the size
// or the bar changes; otherwise new painting arrives through Present.
void TSdlDisplay::Sync(HWND window, Shown_& s, const Bitmap& picture) {
  SDL_SetWindowTitle(s.window, WindowCaption(window).c_str());
  // The form style may change while the window lives; the border style makes a new window.
  const bool onTop = (WindowHints(window) & SDL_WINDOW_ALWAYS_ON_TOP) != 0;
  if (onTop != ((SDL_GetWindowFlags(s.window) & SDL_WINDOW_ALWAYS_ON_TOP) != 0))
    SDL_SetWindowAlwaysOnTop(s.window, onTop ? SDL_TRUE : SDL_FALSE);
  const TRect r = WindowScreenRect(window);
  const TCustomForm* form = FormOf(window);
  const TMainMenu* menu = form ? form->Menu() : nullptr;
  const int32_t bar = menu ? kMenuBarHeight : 0;
  SDL_SetWindowPosition(s.window, r.Left, r.Top);
  // The texture holds the bar and the client picture together. A client picture of 200 by 100
  // under a bar of 20 needs a texture of 200 by 120. A change in the bar alone also rebuilds it,
  // because every client row then lies at another height.
  if (picture.Width() != s.width || picture.Height() + bar != s.height || bar != s.bar) {
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.texture = nullptr;
    s.width = picture.Width();
    s.height = picture.Height() + bar;
    s.bar = bar;
    SDL_SetWindowSize(s.window, std::max(1, s.width), std::max(1, s.height));
    if (!picture.Empty()) {
      s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    s.width, s.height);
      if (!s.texture) Fail("cannot create a texture");
      SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeNearest);
      SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);
    }
    // The new texture has no content yet, so the whole picture is copied. Upload clips the area to
    // the client part, which leaves the bar's rows to the code below.
    Upload(s, picture, Rect(0, 0, s.width, s.height));
  }
  if (menu && s.texture && s.width > 0) {
    // The bar is drawn again on every change of the window: its items may have changed.
    Bitmap strip(s.width, bar);
    DeviceContext dc(&strip);
    DrawMenuBar(dc, *menu, Rect(0, 0, s.width, bar));
    const SDL_Rect sr{0, 0, s.width, bar};
    SDL_UpdateTexture(s.texture, &sr, strip.Row(0), int(strip.Width() * 4));
    s.dirty = true;
  }
  // Visibility comes last, when position, size and texture are already right. A window that
  // appears is marked dirty because Flush clears the mark of a hidden window without drawing it.
  const bool visible = IsWindowVisible(window);
  const bool shown = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_SHOWN) != 0;
  if (visible && !shown) {
    SDL_ShowWindow(s.window);
    s.dirty = true;
  } else if (!visible && shown) {
    SDL_HideWindow(s.window);
  }
}

// Takes the area in client coordinates and moves it down by the bar. With a bar of 20, the area
// from (10, 5) to (30, 15) fills 20 by 10 pixels at (10, 25) of the texture. The source pointer
// starts at the area's first pixel, but the pitch stays that of the full picture row, four bytes a
// pixel.
void TSdlDisplay::Upload(Shown_& s, const Bitmap& picture, const TRect& area) {
  s.dirty = true;
  if (!s.texture) return;
  const TRect r = IntersectRect(area, Rect(0, 0, s.width, s.height - s.bar));
  if (r.IsEmpty()) return;
  const SDL_Rect sr{r.Left, r.Top + s.bar, int(r.Width()), int(r.Height())};
  SDL_UpdateTexture(s.texture, &sr, picture.Row(r.Top) + r.Left, int(picture.Width() * 4));
}

// Besides freeing the SDL objects, this removes the window's queued events, so the loop is not
// handed a handle that is gone. The pointer's window is forgotten too; otherwise a later window
// with the same handle value could have its first move taken for a repeat.
void TSdlDisplay::WindowDestroyed(HWND window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  Shown_& s = it->second;
  if (s.texture) SDL_DestroyTexture(s.texture);
  SDL_DestroyRenderer(s.renderer);
  SDL_DestroyWindow(s.window);
  windows_.erase(it);
  std::erase_if(queue_, [&](const TInputEvent& e) { return e.window == window; });
  if (pointerWindow_ == window) pointerWindow_ = nullptr;
}

void TSdlDisplay::Present(HWND window, const TRect& area) {
  Shown_* s = Find(window);
  const Bitmap* picture = WindowPicture(window);
  if (s && picture) Upload(*s, *picture, area);
}

// Painted areas reach the screen once the loop has nothing else to do, one frame per window.
void TSdlDisplay::Flush() {
  for (auto& [hwnd, s] : windows_) {
    if (!s.dirty) continue;
    // Cleared before the visibility test: a hidden window needs no frame, and showing it sets the
    // mark again.
    s.dirty = false;
    if (!(SDL_GetWindowFlags(s.window) & SDL_WINDOW_SHOWN)) continue;
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    if (s.texture) SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
    SDL_RenderPresent(s.renderer);
  }
}

// Returns the picture with the menu bar on top, so it is higher than the client picture by the
// bar. Flush runs first so that areas painted but not yet shown are included.
Bitmap TSdlDisplay::Shown(HWND window) {
  Shown_* s = Find(window);
  if (!s) throw EInvalidOperation("Invalid window handle");
  Flush();
  Bitmap out(s->width, s->height);
  if (out.Empty()) return out;
  if (SDL_RenderReadPixels(s->renderer, nullptr, SDL_PIXELFORMAT_RGB888, out.Data(),
                           int(s->width * 4)) != 0)
    Fail("cannot read the window back");
  // The fourth byte of a pixel carries no colour in this format and may hold anything, so it is
  // cleared to make pixels comparable: 0xFF123456 becomes 0x123456.
  for (int64_t i = 0; i < int64_t(s->width) * s->height; ++i) out.Data()[i] &= 0xFFFFFF;
  return out;
}

void TSdlDisplay::Queue(TInputEvent e, uint32_t time) {
  e.time = time;
  queue_.push_back(e);
}

// Queues a move only when the window or the point differs from the last one. A press at the point
// the pointer already has therefore adds no second move.
void TSdlDisplay::MoveTo(HWND window, int32_t x, int32_t y, TShiftState shift, uint32_t time) {
  if (pointerWindow_ == window && pointer_ == TPoint{x, y}) return;
  pointerWindow_ = window;
  pointer_ = {x, y};
  Queue(PointerEvent(TInputEvent::Kind::MouseMove, window, x, y, shift), time);
}

// Turns one SDL event into zero, one or several queued events. A press at a new point gives a move
// and then the press; a key without a mapping gives nothing. Mouse positions lose the bar's
// height, so a point on the menu bar has a negative y.
void TSdlDisplay::Translate(const SDL_Event& ev) {
  using K = TInputEvent::Kind;
  switch (ev.type) {
    case SDL_MOUSEMOTION: {
      if (HWND w = FromId(ev.motion.windowID))
        MoveTo(w, ev.motion.x, ev.motion.y - BarOf(w),
               ModShift(uint16_t(SDL_GetModState())) + HeldButtons(ev.motion.state),
               ev.motion.timestamp);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      HWND w = FromId(ev.button.windowID);
      TMouseButton b;
      if (!w || !ButtonOf(ev.button.button, b)) break;
      const TShiftState shift = ModShift(uint16_t(SDL_GetModState()));
      // As a scripted press: the pointer gets there first. Positions are the client's.
      const int32_t y = ev.button.y - BarOf(w);
      MoveTo(w, ev.button.x, y, shift, ev.button.timestamp);
      Queue(PointerEvent(ev.type == SDL_MOUSEBUTTONDOWN ? K::ButtonDown : K::ButtonUp, w,
                         ev.button.x, y, shift, b),
            ev.button.timestamp);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      HWND w = FromId(ev.key.windowID);
      const uint16_t vk = VirtualKey(ev.key.keysym.sym);
      if (!w || !vk) break;
      TInputEvent e;
      e.kind = ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
      e.window = w;
      e.key = vk;
      // The modifiers come from the event itself, so they are those held when the key went down or
      // up, not those held now.
      e.shift = ModShift(ev.key.keysym.mod);
      Queue(e, ev.key.timestamp);
      // Characters come only as text input: the framework takes Tab, Enter and Escape as
      // dialog keys on the key press, and a character for them would reach a second control.
      break;
    }
    case SDL_TEXTINPUT: {
      HWND w = FromId(ev.text.windowID);
      if (!w) break;
      // Characters are single bytes of Latin-1: ASCII, and two-byte UTF-8 up to U+00FF.
      const auto* p = reinterpret_cast<const unsigned char*>(ev.text.text);
      while (*p) {
        unsigned ch = 0;
        if (*p < 0x80) {
          ch = *p++;
        } else if ((*p & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
          // The two bytes C3 A9 give (3 << 6) | 0x29 = 0xE9. C4 80 gives 0x100, which is past
          // Latin-1 and is dropped below.
          ch = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
          p += 2;
        } else {
          // A longer sequence is skipped with all its continuation bytes, so none of them is read
          // as a character. The terminating zero is no continuation byte and stops the inner loop.
          ++p;
          while ((*p & 0xC0) == 0x80) ++p;
          continue;
        }
        if (ch > 0xFF) continue;
        TInputEvent c;
        c.kind = K::Char;
        c.window = w;
        c.key = uint16_t(ch);
        Queue(c, ev.text.timestamp);
      }
      break;
    }
    case SDL_WINDOWEVENT: {
      HWND w = FromId(ev.window.windowID);
      if (!w) break;
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE: {
          TInputEvent e;
          e.kind = K::Close;
          e.window = w;
          Queue(e, ev.window.timestamp);
          break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          // The picture is whole in the texture; the window only needs it shown again.
          if (Shown_* s = Find(w)) s->dirty = true;
          break;
        case SDL_WINDOWEVENT_LEAVE:
          // Out of the window with no button held: over none of its controls any more. With a
          // button held the capture keeps following the pointer through motion events.
          if (SDL_GetMouseState(nullptr, nullptr) == 0)
            MoveTo(w, -1, -1, ModShift(uint16_t(SDL_GetModState())), ev.window.timestamp);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

// SDL is asked only while the queue is empty, and reading goes on past events that translate to
// nothing. Flush waits until no input is left, so many paints between two idle moments cost one
// frame.
bool TSdlDisplay::PollEvent(TInputEvent& event) {
  SDL_Event ev;
  while (queue_.empty() && SDL_PollEvent(&ev)) Translate(ev);
  if (queue_.empty()) {
    Flush();
    return false;
  }
  event = queue_.front();
  queue_.pop_front();
  return true;
}

// Returns true with the event still queued; PollEvent takes it out. Flush runs on every round
// because an event such as an exposure queues nothing and only marks a window dirty, which would
// otherwise stay undrawn during the sleep.
bool TSdlDisplay::WaitEvent() {
  while (queue_.empty()) {
    Flush();
    bool anyShown = false;
    for (const auto& [hwnd, s] : windows_)
      anyShown = anyShown || (SDL_GetWindowFlags(s.window) & SDL_WINDOW_SHOWN) != 0;
    if (!anyShown) return false;
    SDL_Event ev;
    if (!SDL_WaitEvent(&ev)) Fail("cannot wait for events");
    Translate(ev);
  }
  return true;
}

// Milliseconds on the same clock as the timestamps of SDL's events, so the two can be compared.
uint32_t TSdlDisplay::Now() const { return SDL_GetTicks(); }

// Measures the first display only, and falls back to 1024 by 768 when SDL gives no usable size.
TSize TSdlDisplay::ScreenSize() const {
  SDL_Rect r;
  if (SDL_GetDisplayBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return {1024, 768};
  return {r.w, r.h};
}

std::unique_ptr<TDisplay> MakeSdlDisplay() {
  // A driver named outright (dummy, offscreen) may need no display at all.
  if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY") && !HasEnv("SDL_VIDEODRIVER"))
    throw EInvalidOperation(std::string(kCannot) +
                            "no display is present (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  return std::make_unique<TSdlDisplay>();
}

#else

std::unique_ptr<TDisplay> MakeSdlDisplay() {
  (void)HasEnv;
  throw EInvalidOperation(std::string(kCannot) + "this build has no SDL2 support");
}

#endif

// The new display is made before SetDisplay is called, so a failure leaves the current one
// installed.
void UseSdlDisplay() { SetDisplay(MakeSdlDisplay()); }

}  // namespace zun::platform
