#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/classes/Layout.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

struct Result {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the tool with an argument vector (no shell), capturing both streams through files.
Result RunTool(const fs::path& dir, std::vector<std::string> args) {
  std::string exe = std::string(ZUN_BIN_DIR) + "/zun-layout";
  args.insert(args.begin(), exe);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  fs::path outPath = dir / "stdout.txt", errPath = dir / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid;
  Result r;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  r.out = Slurp(outPath);
  r.err = Slurp(errPath);
  return r;
}

class ZunLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zun-layout-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& data) {
    std::ofstream(dir_ / name, std::ios::binary) << data;
    return (dir_ / name).string();
  }
  fs::path dir_;
};

const std::string kGood =
    "object Store: TDataModule\r\n"
    "  Tag = 2\r\n"
    "  object Inner: TDataModule\r\n"
    "    Tag = 3\r\n"
    "    Left = 8\r\n"
    "  end\r\n"
    "end\r\n";

}  // namespace

TEST_F(ZunLayout, CheckReportsTheFirstErrorOfEachBadFile) {
  std::string good = Write("good.dfm", kGood);
  std::string goodBin = Write("good.bin.dfm", zun::platform::LayoutTextToBinary(kGood));
  std::string bad = Write("bad.dfm",
                          "object Store: TDataModule\r\n  object Inner: TDataModule\r\n"
                          "    Tag = 'x'\r\n    Nope = 1\r\n  end\r\nend\r\n");
  std::string badBin = Write("bad.bin", "TPF0\x05TNope");
  std::string missing = (dir_ / "missing.dfm").string();
  Result ok = RunTool(dir_, {"check", good, goodBin});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.err, "");
  Result r = RunTool(dir_, {"check", good, bad, badBin, missing});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, bad + ":3: Error reading Inner.Tag: Invalid property value\n" + badBin +
                       ": Stream read error at offset 10\n" + missing + ": cannot open\n");
}

TEST_F(ZunLayout, CheckStandsInForTheUsersOwnRootClass) {
  std::string form = Write("form.dfm",
                           "object Form1: TForm1\r\n  OnCreate = FormCreate\r\n"
                           "  object Child: TDataModule\r\n  end\r\nend\r\n");
  Result r = RunTool(dir_, {"check", form});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string unknownChild = Write("child.dfm",
                                   "object Form1: TForm1\r\n  object X: TNoSuchThing\r\n"
                                   "  end\r\nend\r\n");
  r = RunTool(dir_, {"check", unknownChild});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, unknownChild + ":2: Class TNoSuchThing not found\n");
}

TEST_F(ZunLayout, FormatPrintsCanonicalText) {
  std::string loose = Write("loose.dfm",
                            "object Store: TDataModule\n\tTag = 2\n\tobject Inner: TDataModule\n"
                            "\t\tTag = 3\n\t\tleft = 8\n\tend\nend\n");
  Result r = RunTool(dir_, {"format", loose});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "object Store: TDataModule\r\n  Tag = 2\r\n  object Inner: TDataModule\r\n"
            "    Tag = 3\r\n    left = 8\r\n  end\r\nend\r\n");
  std::string broken = Write("broken.dfm", "object A: TB\r\n\r\n  X = ]\r\nend\r\n");
  r = RunTool(dir_, {"format", broken});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, broken + ":3: Invalid property value\n");
}

TEST_F(ZunLayout, ConvertBothWaysAndLeaveNothingOnFailure) {
  std::string text = Write("a.dfm", kGood);
  std::string bin = (dir_ / "a.bin").string(), back = (dir_ / "b.dfm").string();
  EXPECT_EQ(RunTool(dir_, {"convert", "--to", "binary", text, bin}).status, 0);
  EXPECT_EQ(Slurp(bin), zun::platform::LayoutTextToBinary(kGood));
  EXPECT_EQ(RunTool(dir_, {"convert", "--to", "text", bin, back}).status, 0);
  EXPECT_EQ(Slurp(back), kGood);
  std::string broken = Write("broken.dfm", "object A: TB\r\n");
  std::string target = (dir_ / "never.bin").string();
  Result r = RunTool(dir_, {"convert", "--to", "binary", broken, target});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, broken + ":2: 'end' expected\n");
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(ZunLayout, UsageErrorsExitTwoAndHelpZero) {
  EXPECT_EQ(RunTool(dir_, {}).status, 2);
  EXPECT_EQ(RunTool(dir_, {"check"}).status, 2);
  EXPECT_EQ(RunTool(dir_, {"convert", "--to", "pdf", "a", "b"}).status, 2);
  EXPECT_EQ(RunTool(dir_, {"frobnicate"}).status, 2);
  Result help = RunTool(dir_, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("zun-layout check FILE..."), std::string::npos);
}
