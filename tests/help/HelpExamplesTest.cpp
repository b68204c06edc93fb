// The C++ example of every component's help page, compiled as a user's program includes the
// collection (<zun/zun.h> of the staged headers, nothing of the tree) and run.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "HelpExamples.h"

TEST(HelpExamples, EveryComponentPageHasAnExampleThatCompilesAndRuns) {
  std::set<std::string> pages;
  for (const auto& example : zun::help_examples::kExamples) {
    SCOPED_TRACE(example.page);
    pages.insert(example.page);
    EXPECT_NO_THROW(example.run());
  }
  const std::set<std::string> components = {
      "TBackground", "TMultiPanel", "TMultiLabel", "TOffice97Btn", "TRegEntry",
      "TFont3D",     "TFrame",      "TGradient",   "TTexture",     "TBrushFill"};
  EXPECT_EQ(pages, components);
}
