// Every prim reference case, rendered as zun-paint renders it, must match the picture a real
// GDI drew, pixel for pixel.
#include <gtest/gtest.h>

#include <string>

#include "support/ReferenceCases.h"

using namespace zun;

TEST(PrimReference, EveryCaseMatchesExactly) {
  const auto cases = test::LoadReferenceCases("prim");
  ASSERT_FALSE(cases.empty()) << "no cases in " << test::ReferenceDir("prim");
  for (const auto& c : cases) {
    const std::string name = c.Str("name");
    SCOPED_TRACE(name);
    EXPECT_TRUE(test::MatchesReference("prim", c)) << name;
  }
}
