// Every class and drawing-case kind a library registers is linked and registered by the
// library's registration call. This binary's code names nothing else of the libraries, so a
// class that the call misses (written so the call's generator does not see it) is missing
// here, as it would be from a program that reads it only from a layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "addin/zunregunit.h"
#include "controls/Registration.h"
#include "decoration/Registration.h"
#include "examples/gallery/GalleryForm.h"
#include "platform/classes/TypInfo.h"
#include "platform/forms/Registration.h"
#include "registry/Registration.h"
#include "tools/zun-paint/kinds/Cases.h"
#include "tools/zun-view/kit/LayoutView.h"

namespace fs = std::filesystem;

namespace {

struct Registered {
  std::string name;
  std::string where;  // file:line
};

// The names given to macro in the .cpp files below folder, outside comments and definitions.
std::vector<Registered> RegisteredIn(const std::string& folder, const std::string& macro) {
  const std::regex use(macro + R"(\s*\(\s*(\w+))");
  std::vector<Registered> found;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZUN_SOURCE_DIR) / folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    for (int n = 1; std::getline(in, line); ++n) {
      line = line.substr(0, line.find("//"));
      if (line.find("#define") != std::string::npos || !std::regex_search(line, m, use)) continue;
      found.push_back(
          {m[1].str(), entry.path().lexically_relative(ZUN_SOURCE_DIR).generic_string() + ":" +
                           std::to_string(n)});
    }
  }
  return found;
}

struct Library {
  const char* folder;
  const char* call;
  std::function<void()> registerAll;
};

const Library kLibraries[] = {
    {"platform", "zun::platform::RegisterPlatformClasses", zun::platform::RegisterPlatformClasses},
    {"decoration", "zun::RegisterDecorationClasses", zun::RegisterDecorationClasses},
    {"controls", "zun::RegisterControlClasses", zun::RegisterControlClasses},
    {"registry", "zun::RegisterRegistryClasses", zun::RegisterRegistryClasses},
    {"addin", "zun::RegisterAddinClasses", zun::RegisterAddinClasses},
    {"examples/gallery", "zun::examples::RegisterGalleryClasses",
     zun::examples::RegisterGalleryClasses},
    {"tools/zun-view/kit", "zun::view::RegisterViewKitClasses", zun::view::RegisterViewKitClasses},
};

TEST(RegistrationCalls, RegisterEveryClassTheirLibraryRegisters) {
  for (const Library& lib : kLibraries) {
    // Twice: a class registered again, by the call or by its unit's initialiser, is no error.
    ASSERT_NO_THROW(lib.registerAll()) << lib.call;
    ASSERT_NO_THROW(lib.registerAll()) << lib.call;
    const auto classes = RegisteredIn(lib.folder, "ZUN_REGISTER_CLASS");
    EXPECT_FALSE(classes.empty()) << lib.folder;
    for (const Registered& c : classes)
      EXPECT_NE(zun::platform::GetClass(c.name), nullptr)
          << c.where << ": " << c.name << " is not registered by " << lib.call
          << "; start its line with ZUN_REGISTER_CLASS(" << c.name << ")";
  }
}

TEST(RegistrationCalls, RegisterKindsRegistersEveryKind) {
  zun::paint::RegisterKinds();
  const auto kinds = RegisteredIn("tools/zun-paint/kinds", "ZUN_PAINT_KIND");
  EXPECT_FALSE(kinds.empty());
  for (const Registered& k : kinds)
    EXPECT_NE(zun::paint::FindKind(k.name), nullptr)
        << k.where << ": kind " << k.name << " is not registered by zun::paint::RegisterKinds";
}

}  // namespace
