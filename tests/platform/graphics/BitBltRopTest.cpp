// BitBlt combines every source pixel, as the destination sees it, with the destination pixel
// exactly by the raster operation's truth table, whichever way it gets there.
#include <gtest/gtest.h>

#include "platform/graphics/DC.h"
#include "support/PixelCompare.h"

namespace {
using namespace zun::platform;

Bitmap Numbered(int w, int h, uint32_t seed, bool mono = false) {
  Bitmap b(w, h, mono);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = (seed + uint32_t(x) * 0x3F1B + uint32_t(y) * 0x6D5A7) * 2654435761u;
      b.SetPixelRaw(x, y, mono ? ((v >> 7) & 1 ? 0xFFFFFF : 0) : v & 0xFFFFFF);
    }
  return b;
}

TEST(BitBlt, EveryRopMatchesItsTruthTable) {
  const uint32_t rops[] = {SRCCOPY,     SRCAND,     SRCPAINT,  SRCINVERT, NOTSRCCOPY, SRCERASE,
                           NOTSRCERASE, MERGEPAINT, DSTINVERT, BLACKNESS, WHITENESS};
  const struct {
    bool srcMono, dstMono;
  } kinds[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& k : kinds) {
    for (uint32_t rop : rops) {
      Bitmap src = Numbered(9, 7, 1, k.srcMono), dst = Numbered(12, 9, 2, k.dstMono);
      // A key that occurs in the source, so colour-to-monochrome gives both bits.
      const COLORREF srcBk = PixelToColorRef(src.Pixel(3, 2));
      Bitmap want = dst;
      DeviceContext sdc(&src), ddc(&dst);
      sdc.SetBkColor(srcBk);
      ddc.SetBkColor(RGB(0x12, 0x34, 0x56));
      ddc.SetTextColor(RGB(0xAB, 0xCD, 0xEF));
      ddc.BitBlt(2, 1, 9, 7, sdc, 0, 0, rop);
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
          uint32_t s = src.Pixel(x, y);
          if (!k.srcMono && k.dstMono) s = s == ColorRefToPixel(srcBk) ? 0xFFFFFF : 0;
          if (k.srcMono && !k.dstMono) s = s ? 0x123456 : 0xABCDEF;
          const uint32_t d = want.Pixel(2 + x, 1 + y);
          want.SetPixelRaw(2 + x, 1 + y, ApplyRop3(rop, 0xFFFFFF, s, d));
        }
      EXPECT_TRUE(zun::test::SamePixels(want, dst))
          << std::hex << "rop " << rop << " srcMono " << k.srcMono << " dstMono " << k.dstMono;
    }
  }
}

}  // namespace
