// DrawText against what the platform drew and answered for the same calls with the same DejaVu
// faces (tests/reference/drawtext/<rule>/): every picture pixel for pixel, every returned height
// and DT_CALCRECT rectangle exactly. The cases are grouped by the rule they show most.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/ReferenceCases.h"

namespace zun::test {
namespace {

// The numbers of an answer file: the height, then with DT_CALCRECT the rectangle.
std::vector<long> Answer(const std::string& path) {
  std::ifstream in(path);
  return std::vector<long>(std::istream_iterator<long>(in), {});
}

class DrawTextReference : public ::testing::TestWithParam<const char*> {};

TEST_P(DrawTextReference, PicturesAndAnswersAreThePlatforms) {
  const std::string set = std::string("drawtext/") + GetParam();
  const std::string out = ::testing::TempDir() + "/drawtext-" + GetParam();
  std::filesystem::create_directories(out);
  const std::vector<paint::Case> cases = LoadReferenceCases(set);
  ASSERT_FALSE(cases.empty()) << ReferenceDir(set);
  for (const paint::Case& c : cases) {
    const std::string name = c.Str("name");
    EXPECT_TRUE(MatchesReference(set, c, out)) << name << ": " << c.Str("text");
    const std::vector<long> want = Answer(ReferenceDir(set) + "/" + name + ".txt");
    ASSERT_FALSE(want.empty()) << name;
    EXPECT_EQ(Answer(out + "/" + name + ".txt"), want) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, DrawTextReference,
                         ::testing::Values("horizontal", "vertical", "breaks", "wordbreak", "tabs",
                                           "prefix", "lines", "calcrect", "italic", "cellheight",
                                           "tabbreaks", "paragraphs"));

}  // namespace
}  // namespace zun::test
