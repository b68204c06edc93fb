#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/RunTool.h"

namespace fs = std::filesystem;

namespace {

using zun::test::Slurp;

const char* const kCase =
    "name=t1 kind=text w=60 h=20 bg=C0C0C0 font=DejaVu_Sans height=-12 style= color=000000 "
    "bkmode=transparent bkcolor=FFFFFF l=0 t=2 r=60 b=18 flags=DT_SINGLELINE text=Ready.\n";

class ZunPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = zun::test::FreshTestDir("zun-paint");
    fs::create_directories(dir_ / "out");
    std::ofstream(dir_ / "cases.txt") << kCase;
  }
  void TearDown() override { fs::remove_all(dir_); }
  zun::test::ToolResult Paint() {
    return zun::test::RunTool("zun-paint", dir_,
                              {(dir_ / "cases.txt").string(), (dir_ / "out").string()});
  }
  fs::path dir_;
};

}  // namespace

// The picture and the text case's height file are the files the user named, written whole: a
// link is written through, and an old file is replaced.
TEST_F(ZunPaint, WritesThePictureAndTheExtraFileThroughLinks) {
  std::ofstream(dir_ / "kept.png") << "old picture";
  fs::create_symlink(dir_ / "kept.png", dir_ / "out" / "t1.png");
  std::ofstream(dir_ / "out" / "t1.txt") << "old height, longer than the new one\n";
  const auto r = Paint();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "out" / "t1.png"));
  EXPECT_EQ(Slurp(dir_ / "kept.png").substr(1, 3), "PNG");
  const std::string height = Slurp(dir_ / "out" / "t1.txt");
  EXPECT_FALSE(height.empty());
  EXPECT_EQ(height.find("old"), std::string::npos);
  EXPECT_EQ(height.back(), '\n');
}

// A write that fails, even only when the file is closed (a full disk), fails the case with the
// system's reason instead of passing for a written file.
TEST_F(ZunPaint, AFileThatCannotBeWrittenFailsItsCase) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  for (const char* file : {"t1.png", "t1.txt"}) {
    SCOPED_TRACE(file);
    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "out");
    fs::create_symlink("/dev/full", dir_ / "out" / file);
    const auto r = Paint();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.err.find((dir_ / "out" / file).string() + ": cannot write: No space left on device"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("0 rendered, 1 failed"), std::string::npos) << r.out;
  }
}

// A case's name names its files in the output folder only, and one case's files only; sizes no
// picture can have are said as such. Each such case fails with its line, and nothing is written
// for it.
TEST_F(ZunPaint, CasesThatCannotBeWrittenAsNamedOrSizedFailWithTheirLine) {
  const std::string text = std::string(kCase).substr(std::string(kCase).find(" kind="));
  auto named = [&](const std::string& name) { return "name=" + name + text; };
  auto sized = [&](const std::string& w) {
    std::string line = named("sized");
    return line.replace(line.find("w=60"), 4, "w=" + w);
  };
  struct Row {
    std::string line, error;
  } rows[] = {
      {named("../escape"), "the case name '../escape' is not a plain file name"},
      {named(std::string("cut\0off", 7)), "the case name 'cut\\0off' is not a plain file name"},
      {named(".."), "the case name '..' is not a plain file name"},
      {named("t1"), "the case name 't1' is taken by line 1"},
      {sized("-1"), "'w' and 'h' must not be negative: -1x20"},
      {sized("16385000"), "16385000x20 is more than the 268435456 pixels a picture can hold"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.error);
    fs::remove_all(dir_ / "out");
    std::ofstream(dir_ / "cases.txt", std::ios::binary) << kCase << row.line << "\n";
    const auto r = Paint();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, (dir_ / "cases.txt").string() + ":2: " + row.error + "\n");
    EXPECT_NE(r.out.find("1 rendered, 1 failed"), std::string::npos) << r.out;
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) files += e.is_regular_file();
    EXPECT_EQ(files, 5u) << "cases, the two outputs of the run, t1.png and t1.txt";
  }
  EXPECT_FALSE(fs::exists(dir_ / "escape.png"));
}

TEST_F(ZunPaint, AFolderIsNoCasesFile) {
  const auto r = zun::test::RunTool("zun-paint", dir_, {(dir_ / "out").string(), "o"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, (dir_ / "out").string() + ": cannot read: Is a directory\n");
}

// The cases file is never one of the files a case writes.
TEST_F(ZunPaint, ACaseNeverWritesOverTheCasesFile) {
  const fs::path cases = dir_ / "out" / "t1.txt";  // where the text case writes its height
  std::ofstream(cases) << kCase;
  const auto r = zun::test::RunTool("zun-paint", dir_, {cases.string(), (dir_ / "out").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, cases.string() + ":1: " + cases.string() + ": would replace the cases file\n");
  EXPECT_EQ(Slurp(cases), kCase);
}
