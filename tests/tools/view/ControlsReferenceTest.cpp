// The standard controls as zun-view draws them, each case's layout against the picture the
// platform's own controls drew of it (tests/reference/controls): identical, pixel for pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "support/PixelCompare.h"
#include "support/RunTool.h"

namespace fs = std::filesystem;
using namespace zun::platform;

namespace {

const fs::path kSet = fs::path(ZUN_TEST_REFERENCE_DIR) / "controls";

// The case names, in the order cases.tsv lists them (after its header).
std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::ifstream in(kSet / "cases.tsv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line))
    if (!line.empty()) names.push_back(line.substr(0, line.find('\t')));
  return names;
}

class ControlsReference : public ::testing::TestWithParam<std::string> {};

TEST_P(ControlsReference, DrawsAsTheClassicControls) {
  const fs::path dir = zun::test::FreshTestDir("controls-ref");
  setenv("ZUN_REGISTRY", (dir / "registry.db").c_str(), 1);
  const std::string png = (dir / "out.png").string();
  const zun::test::ToolResult r = zun::test::RunTool(
      "zun-view", dir, {"--png", png, (kSet / "cases" / (GetParam() + ".dfm")).string()});
  unsetenv("ZUN_REGISTRY");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(zun::test::SamePixels(LoadPNG((kSet / "ref" / (GetParam() + ".png")).string()),
                                    LoadPNG(png)));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlsReference, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) { return info.param; });

TEST(ControlsReferenceSet, IsThere) {
  // A lost cases.tsv would leave the suite above empty and passing.
  EXPECT_FALSE(CaseNames().empty());
}

}  // namespace
