// Feeds arbitrary bytes to both picture decoders. Bad input must end in the platform's own
// exceptions; whatever decodes must survive being written and read back unchanged.
#include <cstdint>
#include <vector>

#include "platform/classes/SysUtils.h"
#include "platform/graphics/Image.h"

using namespace zun::platform;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void RoundTrip(const Bitmap& b) {
  // A monochrome picture is written with 1 bit whatever the depth asked for.
  for (int bpp : {24, 32}) Check(DecodeBMP(EncodeBMP(b, bpp)) == b);
  if (!b.Empty() && int64_t(b.Width()) * b.Height() <= 4096) {
    Bitmap png = DecodePNG(EncodePNG(b));
    for (int32_t y = 0; y < b.Height(); ++y)
      for (int32_t x = 0; x < b.Width(); ++x) Check(png.Pixel(x, y) == b.Pixel(x, y));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  for (auto decode : {DecodeBMP, DecodePNG}) {
    try {
      RoundTrip(decode(bytes));
    } catch (const EInvalidGraphic&) {
    } catch (const EOutOfResources&) {
    }
  }
  return 0;
}
