/*
 * Runs zun-layout on small layouts written to a fresh folder for each test and checks its exit
 * status, its output and the files it leaves. The fixture's Write makes an input and returns its
 * path, the local RunTool passes that path to the check, format or convert command, and Slurp
 * reads back what convert wrote. Expected binary data comes from LayoutTextToBinary, so the tool
 * is held to the same conversion as the platform library. Status 1 stands for an input that could
 * not be handled and 2 for a wrong command line.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/classes/Layout.h"
#include "support/RunTool.h"

namespace fs = std::filesystem;

namespace {

using Result = zun::test::ToolResult;
using zun::test::Slurp;

Result RunTool(const fs::path& dir, std::vector<std::string> args) {
  return zun::test::RunTool("zun-layout", dir, std::move(args));
}

class ZunLayout : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = zun::test::FreshTestDir("zun-layout"); }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode writes the bytes as given, so the line ends and zero bytes a test chooses reach
  // the tool unchanged. An earlier file of that name is replaced.
  std::string Write(const std::string& name, const std::string& data) {
    std::ofstream(dir_ / name, std::ios::binary) << data;
    return (dir_ / name).string();
  }
  fs::path dir_;
};

// Already in the form the tool prints, with CRLF line ends and two spaces a level, so a trip
// through binary and back can be compared byte for byte.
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
  // Ten bytes in all: four of signature, one for the length and five for the name. The data ends
  // where the next field should start, hence offset 10 in the message.
  std::string badBin = Write("bad.bin", "TPF0\x05TNope");
  std::string missing = (dir_ / "missing.dfm").string();
  Result ok = RunTool(dir_, {"check", good, goodBin});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.err, "");
  Result r = RunTool(dir_, {"check", good, bad, badBin, missing});
  EXPECT_EQ(r.status, 1);
  // The whole text is compared, so it also proves that good.dfm adds nothing, that errors come in
  // argument order and that one bad file does not stop the rest.
  EXPECT_EQ(r.err, bad + ":3: Error reading Inner.Tag: Invalid property value\n" + badBin +
                       ": Stream read error at offset 10\n" + missing +
                       ": cannot open: No such file or directory\n");
}

TEST_F(ZunLayout, CheckStandsInForTheUsersOwnRootClass) {
  // Neither TForm1 nor a FormCreate method exists in the tool, yet the root is accepted. The
  // second layout shows that this leniency ends at the root: an unknown child class is an error on
  // its own line.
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
  // Tabs and bare line feeds become two-space indents and CRLF, while the property name keeps its
  // spelling: left stays in lower case.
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

TEST_F(ZunLayout, FormatKeepsUtf8WholeAndRefusesWhatTextCannotHold) {
  const std::string e = "\xC3\xA9";
  // The caption is 63 letters, a two-byte character and a y. The expected break comes after 64
  // characters, which are 65 bytes; a break after 64 bytes would cut the two-byte character in
  // half.
  std::string lfm =
      Write("utf8.lfm", "object A: TB\n  Caption = '" + std::string(63, 'x') + e + "y'\nend\n");
  Result r = RunTool(dir_, {"format", lfm});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "object A: TB\r\n  Caption = \r\n    '" + std::string(63, 'x') + e +
                       "' +\r\n    'y'\r\nend\r\n");
  // A binary layout may hold names that are no identifiers, and values that are no numbers.
  const struct {
    std::string bin, message;
  } rows[] = {
      {std::string("TPF0\x03T X\x01X\x01P\x02\x07\x00\x00", 16),
       "Class name 'T X' is not an identifier and has no text form"},
      {std::string("TPF0\x02TX\x01X\x01P\x0F\x00\x00\xC0\x7F\x00\x00", 18),
       "The floating-point value NAN has no text form"},
  };
  for (const auto& row : rows) {
    std::string bin = Write("odd.bin", row.bin);
    r = RunTool(dir_, {"format", bin});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, bin + ": " + row.message + "\n");
    const std::string target = (dir_ / "odd.dfm").string();
    r = RunTool(dir_, {"convert", "--to", "text", bin, target});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, bin + ": " + row.message + "\n");
    // The value is refused only after the binary was read, and even then no output file may
    // appear.
    EXPECT_FALSE(fs::exists(target));
  }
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

// The output is the file the user named: through a link, with its mode, or a pipe as it is.
TEST_F(ZunLayout, ConvertWritesThroughALinkKeepsTheModeAndFeedsAPipe) {
  std::string text = Write("a.dfm", kGood);
  std::string file = Write("private.bin", "old"), link = (dir_ / "link.bin").string();
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  // The link's target is relative and so resolves against the folder the link is in.
  fs::create_symlink("private.bin", link);
  Result r = RunTool(dir_, {"convert", "--to", "binary", text, link});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(file), zun::platform::LayoutTextToBinary(kGood));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // No file with .tmp in its name may stay behind beside the output.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

  const std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reading end must be open before the tool starts, because opening a pipe for writing waits
  // for a reader and RunTool waits for the tool. O_NONBLOCK lets this open return although there
  // is no writer yet.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  r = RunTool(dir_, {"convert", "--to", "text", link, fifo});
  EXPECT_EQ(r.status, 0) << r.err;
  // The 16 spare bytes would show any output beyond the expected text.
  std::string got(kGood.size() + 16, '\0');
  const ssize_t n = read(reader, got.data(), got.size());
  close(reader);
  // A failed read gives -1, which is raised to 0 so that the comparison fails on an empty string
  // instead of converting -1 to a huge length.
  EXPECT_EQ(got.substr(0, size_t(std::max<ssize_t>(n, 0))), kGood);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(ZunLayout, UsageErrorsExitTwoAndHelpZero) {
  EXPECT_EQ(RunTool(dir_, {}).status, 2);
  EXPECT_EQ(RunTool(dir_, {"check"}).status, 2);
  // Neither a nor b exists, yet the status is 2 and not 1: the unknown format counts as a usage
  // error.
  EXPECT_EQ(RunTool(dir_, {"convert", "--to", "pdf", "a", "b"}).status, 2);
  EXPECT_EQ(RunTool(dir_, {"frobnicate"}).status, 2);
  Result help = RunTool(dir_, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("zun-layout check FILE..."), std::string::npos);
}
