// Lays out and draws arbitrary text with arbitrary flags, rectangles and sizes. Nothing may
// crash, ink only lands inside the surface, and measuring agrees with drawing.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/graphics/DC.h"
#include "platform/graphics/Font.h"

using namespace zun::platform;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

template <class T>
T Take(const uint8_t*& data, size_t& size) {
  T v{};
  const size_t n = std::min(size, sizeof(T));
  std::memcpy(&v, data, n);
  data += n;
  size -= n;
  return v;
}

}  // namespace

// Every height and style an input can ask for stays realised, so that the run spends its time
// on layout and drawing, not on rendering the same glyphs again.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetFontCacheLimits(4096, size_t(96) << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint32_t flags = Take<uint32_t>(data, size);
  const auto l = Take<int16_t>(data, size), t = Take<int16_t>(data, size);
  const auto r = Take<int16_t>(data, size), b = Take<int16_t>(data, size);
  const auto height = Take<int8_t>(data, size);
  const auto style = Take<uint8_t>(data, size);
  const std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 400));

  Bitmap bmp(48, 32);
  DeviceContext dc(&bmp);
  LogFont f;
  f.Name = "DejaVu Sans";
  f.Height = height;
  f.Style = TFontStyles(style & 0x0F);
  dc.SelectFont(f);
  dc.SetBkMode((style & 0x10) ? OPAQUE : TRANSPARENT);
  TRect rect{l, t, r, b};
  TRect calc = rect;
  const int measured = dc.DrawText(text, calc, flags | DT_CALCRECT);
  TRect drawn = rect;
  const int ret = dc.DrawText(text, drawn, flags & ~DT_CALCRECT);
  Check(drawn == rect);
  // With DT_TABSTOP the bits of DT_CALCRECT carry the tab length instead. Drawing that keeps to
  // the rectangle lays lines out only down to the first one reaching past its bottom, and
  // answers their height: the whole text's where it fits or is not clipped, never more.
  if (!(flags & DT_TABSTOP)) {
    const bool whole = (flags & DT_NOCLIP) || int64_t(rect.Top) + measured <= rect.Bottom;
    Check(whole ? ret == measured : ret <= measured);
  }
  Check(ret >= 0 || (flags & (DT_VCENTER | DT_BOTTOM)));
  return 0;
}
