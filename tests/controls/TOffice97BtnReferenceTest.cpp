// The flat button's picture in each state must come out pixel for pixel as the reference
// platform drew it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/graphics/Image.h"
#include "support/PixelCompare.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace {
namespace fs = std::filesystem;
using namespace zun;

// Turns each case read from cases.txt into a parameterised test, which renders it and compares the
// result with the PNG of the same name in this directory. The list is read before the tests run.
const fs::path kDir = fs::path(ZUN_TEST_REFERENCE_DIR) / "button";

struct ButtonCase {
  paint::Case c;
};
// Names the case in test output instead of dumping its bytes.
void PrintTo(const ButtonCase& bc, std::ostream* os) { *os << bc.c.Str("name"); }

std::vector<ButtonCase> LoadButtonCases() {
  std::vector<ButtonCase> out;
  std::ifstream in(kDir / "cases.txt");
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    paint::Case c;
    // Lines that yield no case are counted too, so the number passed stays the line's place in the
    // file.
    if (paint::ParseCaseLine(line, ++no, c)) out.push_back({c});
  }
  return out;
}

class ButtonReference : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ButtonReference, MatchesExactly) {
  const paint::Case& c = GetParam().c;
  const platform::Bitmap actual = paint::RenderCase(c, "");
  const platform::Bitmap expected = platform::LoadPNG((kDir / (c.Str("name") + ".png")).string());
  EXPECT_TRUE(zun::test::SamePixels(expected, actual)) << c.Str("name");
}

INSTANTIATE_TEST_SUITE_P(States, ButtonReference, ::testing::ValuesIn(LoadButtonCases()),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) {
                           std::string name = info.param.c.Str("name");
                           // GoogleTest takes only letters, digits and underscores here, so "a-b"
                           // becomes "a_b"; a second case named "a b" would clash with it.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// A missing cases.txt reads as an empty list, which would leave nothing to compare; this makes it
// a failure.
TEST(ButtonReferenceSet, CasesArePresent) { EXPECT_FALSE(LoadButtonCases().empty()); }

}  // namespace
