// Every gradient case drawn by a real GDI must come out pixel for pixel the same.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "support/PixelCompare.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {
// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.Str("name"); }
}  // namespace zun::paint

namespace {
using namespace zun;

const std::string kDir = std::string(ZUN_TEST_REFERENCE_DIR) + "/gradient";

std::vector<paint::Case> LoadCases() {
  std::vector<paint::Case> out;
  std::ifstream in(kDir + "/cases.txt");
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    paint::Case c;
    if (paint::ParseCaseLine(line, ++n, c)) out.push_back(c);
  }
  return out;
}

class GradientReference : public ::testing::TestWithParam<paint::Case> {};

TEST_P(GradientReference, MatchesExactly) {
  const paint::Case& c = GetParam();
  platform::Bitmap want = platform::LoadPNG(kDir + "/" + c.Str("name") + ".png");
  platform::Bitmap got = paint::RenderCase(c, "");
  EXPECT_TRUE(test::SamePixels(want, got)) << c.Str("name");
}

INSTANTIATE_TEST_SUITE_P(Cases, GradientReference, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<paint::Case>& info) {
                           return info.param.Str("name");
                         });

TEST(GradientReferenceSet, CaseFileIsReadable) {
  // A moved folder would otherwise leave the suite above with nothing to compare.
  EXPECT_TRUE(std::ifstream(kDir + "/cases.txt").good()) << kDir;
}

}  // namespace
