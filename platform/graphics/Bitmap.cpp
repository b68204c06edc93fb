#include "platform/graphics/Bitmap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/classes/SysUtils.h"

namespace zun::platform {

namespace {
// Huge pages are 2 MiB; smaller surfaces, and what is left over, stay on ordinary pages.
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kHugeFrom = 2 * kHugePage;
}  // namespace

template <class T>
void* PixelAllocator<T>::AllocatePixels(size_t bytes) {
  if (bytes < kHugeFrom) return ::operator new(bytes);
  // Aligned and advised before the first touch, so that the pages are huge from the start.
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (!p) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
  madvise(p, rounded, MADV_HUGEPAGE);  // only advice: where it is refused, ordinary pages serve
#endif
  return p;
}

template <class T>
void PixelAllocator<T>::FreePixels(void* p, size_t bytes) {
  if (bytes < kHugeFrom)
    ::operator delete(p);
  else
    std::free(p);
}

template struct PixelAllocator<uint32_t>;

Bitmap::Bitmap(int32_t width, int32_t height, bool monochrome) : monochrome_(monochrome) {
  Resize(width, height);
}

void Bitmap::Resize(int32_t width, int32_t height) {
  if (width < 0 || height < 0 || int64_t(width) * int64_t(height) > kMaxPixels)
    throw EOutOfResources(SOutOfResources);
  std::vector<uint32_t, PixelAllocator<uint32_t>> fresh;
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
