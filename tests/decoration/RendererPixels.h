#pragma once
// Pictures for the renderer tests written as character maps, one character per pixel, and
// their comparison with what a renderer drew.
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "support/PixelCompare.h"

namespace zun::test {

// Each character names a 0x00RRGGBB pixel; all rows have the same length.
inline platform::Bitmap FromMap(const std::vector<std::string>& rows,
                                const std::map<char, uint32_t>& colours) {
  platform::Bitmap b(int32_t(rows.empty() ? 0 : rows[0].size()), int32_t(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) b.Row(int32_t(y))[x] = colours.at(rows[y][x]);
  return b;
}

// Actual first, as the tests read; the comparison labels them.
inline ::testing::AssertionResult Drew(const platform::Bitmap& actual,
                                       const platform::Bitmap& expected) {
  return SamePixels(expected, actual);
}

}  // namespace zun::test
