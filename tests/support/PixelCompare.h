#pragma once
// Exact picture comparison for tests: on a mismatch the message shows the region around the
// differing pixels as ASCII maps of the expected and the actual picture, side by side, one
// letter per distinct colour, plus a legend, so the fault can be read straight off the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "platform/graphics/Bitmap.h"

namespace zun::test {

inline ::testing::AssertionResult SamePixels(const platform::Bitmap& expected,
                                             const platform::Bitmap& actual, int maxMapSide = 64) {
  if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
    return ::testing::AssertionFailure()
           << "size differs: expected " << expected.Width() << "x" << expected.Height()
           << ", actual " << actual.Width() << "x" << actual.Height();
  }
  int x0 = expected.Width(), y0 = expected.Height(), x1 = -1, y1 = -1;
  long count = 0;
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      if ((expected.Pixel(x, y) & 0xFFFFFF) != (actual.Pixel(x, y) & 0xFFFFFF)) {
        ++count;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (count == 0) return ::testing::AssertionSuccess();
  // One pixel of context around the differences, limited in size.
  x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
  x1 = std::min({expected.Width() - 1, x1 + 1, x0 + maxMapSide - 1});
  y1 = std::min({expected.Height() - 1, y1 + 1, y0 + maxMapSide - 1});
  std::map<uint32_t, char> legend;
  const std::string letters = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  auto letter = [&](uint32_t px) {
    px &= 0xFFFFFF;
    auto it = legend.find(px);
    if (it != legend.end()) return it->second;
    const char ch = legend.size() < letters.size() ? letters[legend.size()] : '?';
    legend.emplace(px, ch);
    return ch;
  };
  std::ostringstream out;
  out << count << " pixel(s) differ; region x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1
      << " (expected | actual | X = differs)\n";
  for (int y = y0; y <= y1; ++y) {
    std::string e, a, d;
    for (int x = x0; x <= x1; ++x) {
      e += letter(expected.Pixel(x, y));
      a += letter(actual.Pixel(x, y));
      d += (expected.Pixel(x, y) & 0xFFFFFF) == (actual.Pixel(x, y) & 0xFFFFFF) ? '.' : 'X';
    }
    char row[16];
    std::snprintf(row, sizeof row, "%4d ", y);
    out << row << e << " | " << a << " | " << d << "\n";
  }
  out << "legend:";
  for (const auto& [px, ch] : legend) {
    char item[16];
    std::snprintf(item, sizeof item, " %c=%06X", ch, unsigned(px));
    out << item;
  }
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace zun::test
