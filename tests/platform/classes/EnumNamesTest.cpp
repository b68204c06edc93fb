/*
 * Checks that a constexpr table of enum names maps names to values and back, matching spelling
 * exactly and giving a plain result on failure.
 */
#include <gtest/gtest.h>

#include "platform/classes/EnumNames.h"

using namespace zun::platform;

namespace {

enum class TShade : uint8_t { shLight, shDark, shDarkest };
constexpr auto kShadeNames = EnumNames<TShade>("shLight", "shDark", "shDarkest");

TEST(EnumNames, NamesAndValuesMapBothWaysWithTheExactSpelling) {
  static_assert(kShadeNames.size() == 3 && NameToEnum(kShadeNames, "shDark") == TShade::shDark);
  for (size_t i = 0; i < kShadeNames.size(); ++i) {
    EXPECT_EQ(NameToEnum(kShadeNames, kShadeNames[i]), TShade(i));
    EXPECT_STREQ(EnumToName(kShadeNames, TShade(i)), kShadeNames[i]);
  }
  for (const char* other : {"shdark", "SHDARK", "shDark ", "", "shDarker"})
    EXPECT_EQ(NameToEnum(kShadeNames, other), std::nullopt) << other;
  // Value 3 is one past shDarkest, so the lookup yields an empty string rather than a null
  // pointer.
  EXPECT_STREQ(EnumToName(kShadeNames, TShade(3)), "");
  EXPECT_EQ(kShadeNames.Strings(), (std::vector<std::string>{"shLight", "shDark", "shDarkest"}));
}

}  // namespace
