/*
 * Delivers input from a queue in memory: the scripting methods append events stamped with the
 * current now_, and PollEvent hands them out in the same order. A loop that finds the queue empty
 * comes to WaitEvent, whose callback can still add events. Beside this run two lists, windows_ and
 * shown_, which gain and lose entries together. The pictures are not kept here but fetched through
 * WindowPicture and WindowImage.
 */
#include "platform/forms/HeadlessDisplay.h"

#include <algorithm>

#include "platform/classes/SysUtils.h"
#include "platform/graphics/Image.h"

namespace zun::platform {

// A second call for a known handle changes nothing, so its place in the creation order and its
// count of presents survive.
void THeadlessDisplay::WindowCreated(HWND window, const Bitmap&) {
  if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) {
    windows_.push_back(window);
    shown_.push_back({window, 0});
  }
}

void THeadlessDisplay::WindowChanged(HWND, const Bitmap&) {}

void THeadlessDisplay::WindowDestroyed(HWND window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
  shown_.erase(std::remove_if(shown_.begin(), shown_.end(),
                              [&](const Shown& s) { return s.window == window; }),
               shown_.end());
  // Input for a window that is gone goes nowhere.
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                              [&](const TInputEvent& e) { return e.window == window; }),
               queue_.end());
  // If the old place stayed, a later window with the same handle value would lose its first move
  // to that point.
  if (pointerWindow_ == window) pointerWindow_ = nullptr;
}

void THeadlessDisplay::Present(HWND window, const TRect&) {
  for (Shown& s : shown_)
    if (s.window == window) ++s.presents;
}

int THeadlessDisplay::PresentCount(HWND window) const {
  for (const Shown& s : shown_)
    if (s.window == window) return s.presents;
  return 0;
}

bool THeadlessDisplay::PollEvent(TInputEvent& event) {
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

// The callback's true is believed even if it queued nothing; after false the queue is looked at
// once more, so events it did add still count.
bool THeadlessDisplay::WaitEvent() {
  if (!queue_.empty()) return true;
  // A copy: the callback may replace or clear itself.
  if (auto fn = OnWaitForInput; fn && fn()) return true;
  return !queue_.empty();
}

void THeadlessDisplay::Queue(TInputEvent e) {
  e.time = now_;
  queue_.push_back(e);
}

// The place is noted when the move is queued, not when it is delivered. Two clicks at a new point
// thus queue five events: move, down, up, down, up. A change of shift alone queues no move.
void THeadlessDisplay::MoveTo(HWND window, int32_t x, int32_t y, TShiftState shift) {
  if (pointerWindow_ == window && pointer_ == TPoint{x, y}) return;
  pointerWindow_ = window;
  pointer_ = {x, y};
  Queue(PointerEvent(TInputEvent::Kind::MouseMove, window, x, y, shift));
}

void THeadlessDisplay::Press(HWND window, int32_t x, int32_t y, TMouseButton button,
                             TShiftState shift) {
  MoveTo(window, x, y, shift);
  Queue(PointerEvent(TInputEvent::Kind::ButtonDown, window, x, y, shift, button));
}

void THeadlessDisplay::Release(HWND window, int32_t x, int32_t y, TMouseButton button,
                               TShiftState shift) {
  MoveTo(window, x, y, shift);
  Queue(PointerEvent(TInputEvent::Kind::ButtonUp, window, x, y, shift, button));
}

void THeadlessDisplay::Click(HWND window, int32_t x, int32_t y, TMouseButton button) {
  Press(window, x, y, button);
  Release(window, x, y, button);
}

void THeadlessDisplay::KeyDown(HWND window, uint16_t key, TShiftState shift) {
  TInputEvent e;
  e.kind = TInputEvent::Kind::KeyDown;
  e.window = window;
  e.key = key;
  e.shift = shift;
  Queue(e);
}

void THeadlessDisplay::KeyUp(HWND window, uint16_t key, TShiftState shift) {
  TInputEvent e;
  e.kind = TInputEvent::Kind::KeyUp;
  e.window = window;
  e.key = key;
  e.shift = shift;
  Queue(e);
}

void THeadlessDisplay::Char(HWND window, char ch) {
  TInputEvent e;
  e.kind = TInputEvent::Kind::Char;
  e.window = window;
  // Through uint8_t first: where char is signed, the byte 0xE9 would otherwise widen to 0xFFE9
  // instead of 0x00E9.
  e.key = uint16_t(uint8_t(ch));
  Queue(e);
}

void THeadlessDisplay::CloseWindow(HWND window) {
  TInputEvent e;
  e.kind = TInputEvent::Kind::Close;
  e.window = window;
  Queue(e);
}

const Bitmap& THeadlessDisplay::Picture(HWND window) const {
  const Bitmap* b = WindowPicture(window);
  if (!b) throw EInvalidOperation("Invalid window handle");
  return *b;
}

void THeadlessDisplay::SavePNG(HWND window, const std::string& path) const {
  // Qualified, because inside the class the plain name finds this method and hides the free
  // function.
  zun::platform::SavePNG(WindowImage(window), path);
}

THeadlessDisplay* HeadlessDisplay() { return dynamic_cast<THeadlessDisplay*>(&Display()); }

}  // namespace zun::platform
