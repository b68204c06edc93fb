// What every tool answers alike (-h, --help, a bad argument), and the benchmark runner behind
// `make bench`.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/RunTool.h"

namespace fs = std::filesystem;
using zun::test::RunProgram;
using zun::test::RunTool;
using zun::test::ToolResult;

namespace {

class Tools : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = zun::test::FreshTestDir("zun-tools"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Each tool, the environment variables its help must name, and an argument it refuses with
// what was wrong.
const struct ToolRow {
  const char* tool;
  std::vector<std::string> environment;
  std::vector<std::string> bad;
  const char* says;
} kTools[] = {
    {"zun-host", {"ZUN_DISPLAY", "ZUN_HELP_VIEWER", "ZUN_REGISTRY"}, {"--bogus"}, "'--bogus'"},
    {"zun-view", {"ZUN_REGISTRY"}, {"a.dfm", "b.dfm"}, "one LAYOUT only"},
    {"zun-paint", {}, {"cases.txt"}, "wants a CASES file and an OUTDIR"},
    {"zun-layout", {}, {"format"}, "format wants exactly one FILE"},
    {"zun-reg", {"ZUN_REGISTRY"}, {"frobnicate"}, "zun-reg --help"},
};

TEST_F(Tools, EveryToolAnswersHelpAndSaysWhatWasWrong) {
  for (const ToolRow& row : kTools) {
    for (const char* h : {"-h", "--help"}) {
      const ToolResult r = RunTool(row.tool, dir_, {h});
      EXPECT_EQ(r.status, 0) << row.tool << " " << h << ": " << r.err;
      EXPECT_NE(r.out.find("usage: " + std::string(row.tool)), std::string::npos)
          << row.tool << " " << h << ":\n"
          << r.out;
      EXPECT_NE(r.out.find("--version"), std::string::npos) << row.tool;
      for (const std::string& variable : row.environment)
        EXPECT_NE(r.out.find(variable), std::string::npos) << row.tool << " names no " << variable;
    }
    const ToolResult bad = RunTool(row.tool, dir_, row.bad);
    EXPECT_NE(bad.status, 0) << row.tool;
    EXPECT_NE(bad.err.find(row.says), std::string::npos) << row.tool << ":\n" << bad.err;
  }
  // zun-paint's help says what a case file holds and where the whole format is written.
  const ToolResult paint = RunTool("zun-paint", dir_, {"--help"});
  for (const char* part : {"key=value", "kind=", "doc/drawing-cases.md"})
    EXPECT_NE(paint.out.find(part), std::string::npos) << part;
  EXPECT_TRUE(fs::exists(fs::path(ZUN_SOURCE_DIR) / "doc/drawing-cases.md"));
}

TEST_F(Tools, AFileThatCannotBeReadIsNamedWithTheReason) {
  const std::string missing = (dir_ / "other.dfm").string();
  for (const char* tool : {"zun-view", "zun-layout"}) {
    const ToolResult r = tool == std::string("zun-view")
                             ? RunTool(tool, dir_, {"--png", (dir_ / "o.png").string(), missing})
                             : RunTool(tool, dir_, {"check", missing});
    EXPECT_EQ(r.status, 1) << tool;
    EXPECT_NE(r.err.find(missing + ": cannot open: No such file or directory"), std::string::npos)
        << tool << ":\n"
        << r.err;
  }
}

// A stand-in benchmark program: writes a report with one row and exits with the given status.
std::string FakeBenchmark(const fs::path& dir, const std::string& name, double ratio, int status) {
  const fs::path p = dir / name;
  std::ofstream(p) << "#!/bin/sh\n"
                      "for a; do case $a in --benchmark_out=*) out=${a#--benchmark_out=};; "
                      "esac; done\n"
                      "printf '{\"benchmarks\": [{\"name\": \"BM_"
                   << name << "\", \"ratio\": " << ratio
                   << ", \"target\": 2.0}]}' >\"$out\"\n"
                      "exit "
                   << status << "\n";
  fs::permissions(p, fs::perms::owner_all);
  return p.string();
}

TEST_F(Tools, BenchmarksReportEveryFailureAndMarkMissedTargets) {
  const std::string runner = std::string(ZUN_SOURCE_DIR) + "/tools/run-benchmarks.sh";
  const std::string failing = FakeBenchmark(dir_, "first", 1.5, 3);
  const std::string slow = FakeBenchmark(dir_, "second", 2.5, 0);
  const std::string fine = FakeBenchmark(dir_, "third", 0.5, 0);
  // A failure followed by a success still fails the run, and names the failed program.
  const ToolResult r = RunProgram(runner, dir_, {failing, slow, fine});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("first: failed with status 3"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("bench: 1 failed: first"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("MISSED  BM_second: ratio 2.5 > target 2.0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ok      BM_third"), std::string::npos) << r.out;
  // Missed targets alone are marked, not failed.
  const ToolResult passing = RunProgram(runner, dir_, {slow, fine});
  EXPECT_EQ(passing.status, 0) << passing.out << passing.err;
}

}  // namespace
