#pragma once
// The drawing cases of a reference set (tests/reference/<set>/cases.txt) and their check:
// rendered as zun-paint renders them, each must match the set's <name>.png pixel for pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "support/PixelCompare.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace zun::test {

inline std::string ReferenceDir(const std::string& set) {
  return std::string(ZUN_TEST_REFERENCE_DIR) + "/" + set;
}

// The set's cases in file order; none when its cases.txt is missing. A bad line raises
// paint::CaseError.
inline std::vector<paint::Case> LoadReferenceCases(const std::string& set) {
  std::vector<paint::Case> out;
  std::ifstream in(ReferenceDir(set) + "/cases.txt");
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    paint::Case c;
    if (paint::ParseCaseLine(line, ++n, c)) out.push_back(c);
  }
  return out;
}

// Renders c, putting extra files into outdir when it is not empty, and compares the picture
// with the set's picture of the case's name.
inline ::testing::AssertionResult MatchesReference(const std::string& set, const paint::Case& c,
                                                   const std::string& outdir = "") {
  const platform::Bitmap expected =
      platform::LoadPNG(ReferenceDir(set) + "/" + c.Str("name") + ".png");
  const platform::Bitmap actual = paint::RenderCase(c, outdir);
  return SamePixels(expected, actual);
}

}  // namespace zun::test
