#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <new>

#include "platform/classes/SysUtils.h"

namespace zun::platform {

Bitmap::Bitmap(int32_t width, int32_t height, bool monochrome) : monochrome_(monochrome) {
  Resize(width, height);
}

void Bitmap::Resize(int32_t width, int32_t height) {
  if (width < 0 || height < 0 || int64_t(width) * int64_t(height) > kMaxPixels)
    throw EOutOfResources(SOutOfResources);
  std::vector<uint32_t> fresh;
  try {
    fresh.assign(size_t(width) * size_t(height), 0xFFFFFF);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources(SOutOfResources);
  }
  pixels_.swap(fresh);
  width_ = width;
  height_ = height;
}

void Bitmap::Fill(uint32_t rrggbb) { std::fill(pixels_.begin(), pixels_.end(), Quantise(rrggbb)); }

uint32_t Bitmap::MonoOf(uint32_t rrggbb) {
  uint32_t r = (rrggbb >> 16) & 0xFF, g = (rrggbb >> 8) & 0xFF, b = rrggbb & 0xFF;
  // Nearer to white than to black by summed intensity.
  return (r + g + b) * 2 >= 3 * 255 ? 0xFFFFFF : 0x000000;
}

void Bitmap::SetMonochrome(bool mono) {
  if (mono == monochrome_) return;
  monochrome_ = mono;
  if (mono)
    for (auto& p : pixels_) p = MonoOf(p);
}

}  // namespace zun::platform
