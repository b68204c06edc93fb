// The folders form layers, and a unit includes only its own folder and the layers below it:
// the tools' programs -> integrations -> the tools' libraries -> addin -> controls, registry ->
// decoration -> host -> forms -> help -> graphics, settings -> classes. Folders on one level do
// not include each other.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
  const char* folder;
  int level;
};

constexpr Layer kLayers[] = {
    {"platform/classes", 0},
    {"platform/graphics", 1},
    {"platform/settings", 1},
    {"platform/help", 2},
    {"platform/forms", 3},
    {"platform/host", 4},
    {"decoration", 5},
    {"controls", 6},
    {"registry", 6},
    {"addin", 7},
    // What the programs share and what an integration may build on (the layout reader).
    {"tools/common", 8},
    {"tools/zun-view/kit", 8},
    {"tools/zun-paint/kinds", 8},
    {"integrations/qt", 9},
    {"tools", 10},
};

// The layer a path below the root belongs to; null for the tests, generated files and the like.
const Layer* LayerOf(const std::string& path) {
  for (const Layer& l : kLayers)
    if (path.starts_with(std::string(l.folder) + "/")) return &l;
  return nullptr;
}

// Every `#include "..."` that points into another folder on the same level or above, as
// "file:line: includes target".
std::vector<std::string> UpwardIncludes(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> found;
  for (const Layer& from : kLayers) {
    const fs::path dir = root / from.folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string file = entry.path().lexically_relative(root).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      for (int n = 1; std::getline(in, line); ++n) {
        if (!std::regex_search(line, m, include)) continue;
        // Relative to the including file where it is there, else from the root.
        fs::path target = entry.path().parent_path() / m[1].str();
        target = fs::exists(target) ? target.lexically_normal().lexically_relative(root)
                                    : fs::path(m[1].str()).lexically_normal();
        const Layer* to = LayerOf(target.generic_string());
        if (to && to != LayerOf(file) && to->level >= from.level)
          found.push_back(file + ":" + std::to_string(n) + ": includes " + target.generic_string());
      }
    }
  }
  return found;
}

TEST(Layers, NoIncludePointsUpOrSideways) {
  for (const std::string& v : UpwardIncludes(ZUN_SOURCE_DIR)) ADD_FAILURE() << v;
}

// The check itself, on a small tree with one include of each kind.
TEST(Layers, CheckFindsUpwardAndSidewaysIncludes) {
  const fs::path root = fs::temp_directory_path() / ("zun_layers_" + std::to_string(getpid()));
  fs::remove_all(root);
  const auto write = [&](const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  };
  write("platform/forms/Application.h", "#include \"platform/help/HelpEngine.h\"\n");
  write("platform/help/HelpEngine.h", "#include \"platform/classes/WinTypes.h\"\n");
  write("platform/help/HtmlHelp.cpp",
        "#include \"platform/help/HelpEngine.h\"\n"
        "// #include \"platform/forms/Application.h\"\n"
        "  #  include \"platform/forms/Application.h\"\n"
        "#include \"../forms/Application.h\"\n");
  write("platform/graphics/Color.cpp", "#include \"platform/settings/Registry.h\"\n");
  write("decoration/Frame.cpp", "#include \"controls/Panel.h\"\n#include <controls/Panel.h>\n");
  write("controls/Panel.h", "#include \"decoration/Frame.h\"\n#include \"kinds/Local.h\"\n");
  write("tools/zun-paint/main.cpp", "#include \"kinds/Case.h\"\n");
  write("tools/zun-paint/kinds/Case.h", "#include \"addin/Dialog.h\"\n");
  std::vector<std::string> found = UpwardIncludes(root);
  std::sort(found.begin(), found.end());
  fs::remove_all(root);
  EXPECT_EQ(found, (std::vector<std::string>{
                       "decoration/Frame.cpp:1: includes controls/Panel.h",
                       "platform/graphics/Color.cpp:1: includes platform/settings/Registry.h",
                       "platform/help/HtmlHelp.cpp:3: includes platform/forms/Application.h",
                       "platform/help/HtmlHelp.cpp:4: includes platform/forms/Application.h",
                   }));
}

}  // namespace
