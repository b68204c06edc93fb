// Every handed-out reference case of the renderers must come out pixel for pixel as the
// reference platform drew it, frames with the same rectangle back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/ReferenceCases.h"

namespace {
namespace fs = std::filesystem;
using namespace zun;

// The kinds whose reference pictures are handed out.
const char* const kKinds[] = {"frame", "texture", "transparent", "led"};

struct RefCase {
  std::string kind, name;
  paint::Case c;
};

std::vector<RefCase> LoadCases() {
  std::vector<RefCase> out;
  for (const char* kind : kKinds)
    for (const paint::Case& c : test::LoadReferenceCases(kind))
      out.push_back({kind, c.Str("name"), c});
  return out;
}

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RefCase& rc, std::ostream* os) { *os << rc.kind << " case " << rc.name; }

class RendererReference : public ::testing::TestWithParam<RefCase> {};

TEST_P(RendererReference, MatchesExactly) {
  const RefCase& rc = GetParam();
  const fs::path dir = test::ReferenceDir(rc.kind);
  // The process id keeps runs in other build folders from removing this run's files.
  const fs::path out =
      fs::path(::testing::TempDir()) / ("zun_ref_" + std::to_string(::getpid()) + "_" + rc.name);
  fs::create_directories(out);
  EXPECT_TRUE(test::MatchesReference(rc.kind, rc.c, out.string())) << rc.name;
  if (rc.kind == "frame") {
    auto slurp = [](const fs::path& p) {
      std::ifstream f(p);
      std::stringstream s;
      s << f.rdbuf();
      return s.str();
    };
    const std::string want = slurp(dir / (rc.name + ".rect"));
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(slurp(out / (rc.name + ".rect")), want) << rc.name;
  }
  fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(HandedOut, RendererReference, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<RefCase>& info) {
                           // Test names allow letters, digits and '_' only.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name + "_" + std::to_string(info.index);
                         });

TEST(RendererReferenceSet, EveryKindHasCases) {
  std::map<std::string, int> perKind;
  for (const auto& rc : LoadCases()) ++perKind[rc.kind];
  for (const char* kind : kKinds) EXPECT_GT(perKind[kind], 0) << kind << " reference cases missing";
}

}  // namespace
