// Every gradient case drawn by a real GDI must come out pixel for pixel the same.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "support/ReferenceCases.h"

namespace zun::paint {
// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.Str("name"); }
}  // namespace zun::paint

namespace {
using namespace zun;

const std::string kDir = test::ReferenceDir("gradient");

class GradientReference : public ::testing::TestWithParam<paint::Case> {};

TEST_P(GradientReference, MatchesExactly) {
  const paint::Case& c = GetParam();
  EXPECT_TRUE(test::MatchesReference("gradient", c)) << c.Str("name");
}

INSTANTIATE_TEST_SUITE_P(Cases, GradientReference,
                         ::testing::ValuesIn(test::LoadReferenceCases("gradient")),
                         [](const ::testing::TestParamInfo<paint::Case>& info) {
                           return info.param.Str("name");
                         });

TEST(GradientReferenceSet, CaseFileIsReadable) {
  // A moved folder would otherwise leave the suite above with nothing to compare.
  EXPECT_TRUE(std::ifstream(kDir + "/cases.txt").good()) << kDir;
}

}  // namespace
