// Every prim reference case, rendered as zun-paint renders it, must match the picture a real
// GDI drew, pixel for pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "support/PixelCompare.h"
#include "tools/zun-paint/kinds/Cases.h"

using namespace zun;

namespace {

std::vector<paint::Case> LoadCases(const std::string& path) {
  std::vector<paint::Case> out;
  std::ifstream in(path);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    paint::Case c;
    if (paint::ParseCaseLine(line, ++n, c)) out.push_back(c);
  }
  return out;
}

}  // namespace

TEST(PrimReference, EveryCaseMatchesExactly) {
  const std::string dir = std::string(ZUN_TEST_REFERENCE_DIR) + "/prim";
  const auto cases = LoadCases(dir + "/cases.txt");
  ASSERT_FALSE(cases.empty()) << "no cases in " << dir;
  for (const auto& c : cases) {
    const std::string name = c.Str("name");
    SCOPED_TRACE(name);
    const platform::Bitmap expected = platform::LoadPNG(dir + "/" + name + ".png");
    const platform::Bitmap actual = paint::RenderCase(c, "");
    EXPECT_TRUE(test::SamePixels(expected, actual)) << name;
  }
}
