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
