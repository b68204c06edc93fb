#pragma once
// A fresh folder (and registry) per test, in which zun-view runs as a user runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunTool.h"

namespace zun::test {

class ViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshTestDir("zun-view");
    setenv("ZUN_REGISTRY", (dir_ / "registry.db").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ZUN_REGISTRY");
    std::filesystem::remove_all(dir_);
  }
  // Writes a file below the folder (making its folders), and gives its path.
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  ToolResult View(std::vector<std::string> args) {
    return RunTool("zun-view", dir_, std::move(args));
  }
  static size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  }
  std::filesystem::path dir_;
};

}  // namespace zun::test
