// The row loops against the same work written out pixel by pixel, at every length around the
// vector widths, where the wide loop hands over to the narrow one and to single pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics/internal/PixelOps.h"

using namespace zun::platform;

TEST(PixelOps, ReverseReadsTheSourceBackwardsAtEveryLength) {
  for (size_t n = 0; n <= 80; ++n) {
    std::vector<uint32_t> src(n), dst(n + 2, 0xDEADBEEF);
    for (size_t i = 0; i < n; ++i) src[i] = uint32_t(i * 2654435761u);
    pixelops::Reverse(dst.data() + 1, src.data(), n);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(dst[1 + i], src[n - 1 - i]) << n << " " << i;
    EXPECT_EQ(dst.front(), 0xDEADBEEF) << n;  // nothing beside the row changes
    EXPECT_EQ(dst.back(), 0xDEADBEEF) << n;
  }
}
