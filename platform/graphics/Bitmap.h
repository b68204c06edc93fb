#pragma once
// A raw bitmap: the pixels behind a device context. Colour pixels are 0x00RRGGBB; a monochrome
// bitmap stores each pixel as 0x000000 (bit 0) or 0xFFFFFF (bit 1), so raster operations treat
// both alike.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zun::platform {

// Pixel memory: large surfaces are asked to be backed by huge pages, where the system offers
// them, since lines across a screen-sized surface touch a new 4 KiB page with nearly every
// pixel and would otherwise wait on the address translation as much as on the memory.
template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) {}

  T* allocate(size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { FreePixels(p, n * sizeof(T)); }
  friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }

  static void* AllocatePixels(size_t bytes);
  static void FreePixels(void* p, size_t bytes);
};

class Bitmap {
 public:
  // Largest number of pixels one bitmap may hold.
  static constexpr int64_t kMaxPixels = int64_t(1) << 28;

  Bitmap() = default;
  // A new bitmap is white. Raises EOutOfResources when it cannot be made.
  Bitmap(int32_t width, int32_t height, bool monochrome = false);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Monochrome() const { return monochrome_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  uint32_t* Row(int32_t y) { return pixels_.data() + size_t(y) * size_t(width_); }
  const uint32_t* Row(int32_t y) const { return pixels_.data() + size_t(y) * size_t(width_); }
  uint32_t* Data() { return pixels_.data(); }
  const uint32_t* Data() const { return pixels_.data(); }

  bool Contains(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  uint32_t Pixel(int32_t x, int32_t y) const { return Row(y)[x]; }  // 0x00RRGGBB
  void SetPixelRaw(int32_t x, int32_t y, uint32_t rrggbb) { Row(y)[x] = Quantise(rrggbb); }
  void Fill(uint32_t rrggbb);

  // Changes the size, keeping nothing; the new bitmap is white.
  void Resize(int32_t width, int32_t height);
  void SetMonochrome(bool mono);  // converts the pixels as GDI does: nearest of black and white

  // What a colour becomes when written into this bitmap.
  uint32_t Quantise(uint32_t rrggbb) const {
    return monochrome_ ? MonoOf(rrggbb) : (rrggbb & 0xFFFFFF);
  }
  static uint32_t MonoOf(uint32_t rrggbb);

  friend bool operator==(const Bitmap& a, const Bitmap& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ && a.monochrome_ == b.monochrome_ &&
           a.pixels_ == b.pixels_;
  }

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool monochrome_ = false;
  std::vector<uint32_t, PixelAllocator<uint32_t>> pixels_;
};

}  // namespace zun::platform
