/*
 * Drives the registry command-line tool through RunReg, which takes an argument list and optional
 * answer text, and compares exit codes, output and error text, often byte for byte. A test usually
 * seeds keys through Add, runs the commands under study, then queries the store again to see what
 * really changed. Commands find their store through the ZUN_REGISTRY variable, so a test that sets
 * it sends its later commands to another database. Output from the registry operations is expected
 * with CRLF line ends, while --help is expected with LF alone.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/settings/RegText.h"
#include "platform/settings/Registry.h"
#include "platform/settings/RegistryFixture.h"

using namespace zun::platform;
using zun::test::ReadFileBytes;
using zun::test::RunReg;
using zun::test::WriteFileBytes;

namespace {

// Printed on standard output as the last line of a command that changes, exports or compares
// something. Expected texts append it after a prompt or a result.
const std::string kOk = "The operation completed successfully.\r\n";
// One message serves for a missing key and a missing value alike, and it is expected on the error
// stream.
const std::string kNotFound =
    "ERROR: The system was unable to find the specified registry key or value.\r\n";

class RegToolTest : public zun::test::RegistryTest {
 protected:
  // Appends /f so that adding over an existing value does not stop at the overwrite prompt. The
  // ASSERT macros return only from this helper: a failed Add marks the test as failed, but the
  // calling test still runs on.
  void Add(const std::vector<std::string>& args) {
    std::vector<std::string> all{"add"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("/f");
    const auto r = RunReg(all);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.out, kOk);
  }
};

// Values are expected in the order they were added, but subkeys are not: Empty is created after
// subkey and listed before it. Tools that parse this output depend on the four-space columns and
// the blank line between values and subkeys.
TEST_F(RegToolTest, QueryLayout) {
  Add({"HKCU\\Software\\X", "/v", "Test1", "/d", "Hello, World"});
  // Numbers may be given in hex or decimal; query prints them in lower-case hex either way.
  Add({"HKEY_CURRENT_USER\\Software\\X", "/v", "Test2", "/t", "REG_DWORD", "/d", "0x123"});
  // The root, the path and a trailing backslash may be spelled differently and still reach the
  // same key, so the listing below shows one key under the spelling it was created with. Binary
  // data goes in as lower-case digits and comes out in upper case.
  Add({"hkcu\\software\\x\\", "/v", "Bin", "/t", "REG_BINARY", "/d", "fe340ead"});
  // Switches also work with a dash and in other letter cases. The C++ literal holds a backslash
  // followed by a zero, the two characters that separate strings in multi-string data, so this
  // stores the strings a and b.
  Add({"HKCU\\Software\\X", "-v", "Multi", "-T", "reg_multi_sz", "/d", "a\\0b"});
  // Here /s names the separator for the input only: c#d is stored as two strings and printed with
  // the default separator as c\0d. For query the same switch means recursion.
  Add({"HKCU\\Software\\X", "/v", "Sep", "/t", "REG_MULTI_SZ", "/s", "#", "/d", "c#d"});
  // The largest unsigned 64-bit number, 2^64 - 1. Parsing it through a signed type would overflow;
  // it has to come back as sixteen f digits.
  Add({"HKCU\\Software\\X", "/v", "Q", "/t", "REG_QWORD", "/d", "18446744073709551615"});
  Add({"HKCU\\Software\\X", "/v", "E", "/t", "REG_EXPAND_SZ", "/d", "%HOME%"});
  Add({"HKCU\\Software\\X", "/v", "N", "/t", "REG_NONE", "/d", "00ff"});
  Add({"HKCU\\Software\\X\\subkey", "/v", "In", "/d", "side"});
  Add({"HKCU\\Software\\X\\Empty"});  // sets the default value to ""
  auto r = RunReg({"query", "HKCU\\Software\\X"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "\r\n"
            "HKEY_CURRENT_USER\\Software\\X\r\n"
            "    Test1    REG_SZ    Hello, World\r\n"
            "    Test2    REG_DWORD    0x123\r\n"
            "    Bin    REG_BINARY    FE340EAD\r\n"
            "    Multi    REG_MULTI_SZ    a\\0b\r\n"
            "    Sep    REG_MULTI_SZ    c\\0d\r\n"
            "    Q    REG_QWORD    0xffffffffffffffff\r\n"
            "    E    REG_EXPAND_SZ    %HOME%\r\n"
            "    N    REG_NONE    00FF\r\n"
            "\r\n"
            "HKEY_CURRENT_USER\\Software\\X\\Empty\r\n"
            "HKEY_CURRENT_USER\\Software\\X\\subkey\r\n");
  // With /s each key's block ends in a blank line, even when no subkey follows.
  r = RunReg({"QUERY", "HKCU\\Software\\X\\subkey", "/s"});
  EXPECT_EQ(r.out,
            "\r\nHKEY_CURRENT_USER\\Software\\X\\subkey\r\n    In    REG_SZ    side\r\n\r\n");
  // A recursive query prints the line of a key without values too, so Software appears directly
  // before Software\X.
  r = RunReg({"query", "HKCU\\Software", "/s"});
  EXPECT_NE(r.out.find("\r\nHKEY_CURRENT_USER\\Software\r\n\r\nHKEY_CURRENT_USER\\Software\\X\r\n"),
            std::string::npos);
  // An empty string still leaves the four spaces after the type, so the line ends in blanks that
  // must not be trimmed.
  EXPECT_NE(
      r.out.find("HKEY_CURRENT_USER\\Software\\X\\Empty\r\n    (Default)    REG_SZ    \r\n\r\n"),
      std::string::npos);
  // The name is matched without regard to letter case, and the output shows the stored spelling,
  // Test2.
  r = RunReg({"query", "HKCU\\Software\\X", "/v", "test2"});
  EXPECT_EQ(r.out, "\r\nHKEY_CURRENT_USER\\Software\\X\r\n    Test2    REG_DWORD    0x123\r\n\r\n");
  // A default value that was never set is reported as a success with a placeholder, unlike a named
  // value that is missing, which fails with exit code 1.
  r = RunReg({"query", "HKCU\\Software\\X", "/ve"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(
      r.out,
      "\r\nHKEY_CURRENT_USER\\Software\\X\r\n    (Default)    REG_SZ    (value not set)\r\n\r\n");
  // Only the key line is missing when a key has no values of its own.
  r = RunReg({"query", "HKCU\\Software"});
  EXPECT_EQ(r.out, "\r\nHKEY_CURRENT_USER\\Software\\X\r\n");
}

// Every row must exit with 1, write exactly the given error text and leave standard output empty.
// The value added first is queried at the end to show that no refused command touched it.
TEST_F(RegToolTest, FailuresAndTheirExitCodes) {
  Add({"HKCU\\Software\\X", "/v", "a", "/d", "1"});
  // The refused data sits just past a limit: -1 is below the DWORD range and 4294967296 is 2^32,
  // one above its maximum of 4294967295. The data a\0\0b has an empty string in the middle, which
  // would end a multi-string list early, and abc has three hex digits, so its last byte is only
  // half given. A foreign root such as HKLM gets a different message for reading than for writing.
  struct Row {
    std::vector<std::string> args;
    std::string err;
  } rows[] = {
      {{"query", "HKCU\\Software\\Nope"}, kNotFound},
      {{"query", "HKCU\\Software\\X", "/v", "b"}, kNotFound},
      {{"query", "HKLM\\Software"},
       "ERROR: This registry keeps only HKEY_CURRENT_USER (HKCU), not HKEY_LOCAL_MACHINE.\r\n"},
      {{"delete", "HKCU\\Software\\X", "/v", "b", "/f"}, kNotFound},
      {{"export", "HKCU\\Nope", Path("x.reg")}, kNotFound},
      {{"add", "HKCU\\Software\\X", "/v", "n", "/t", "REG_DWORD", "/d", "-1"},
       "ERROR: Invalid syntax.\r\nType \"zun-reg add /?\" for usage.\r\n"},
      {{"add", "HKCU\\Software\\X", "/v", "n", "/t", "REG_DWORD", "/d", "4294967296"},
       "ERROR: Invalid syntax.\r\nType \"zun-reg add /?\" for usage.\r\n"},
      {{"add", "HKCU\\Software\\X", "/v", "n", "/t", "REG_MULTI_SZ", "/d", "a\\0\\0b"},
       "ERROR: Invalid syntax.\r\nType \"zun-reg add /?\" for usage.\r\n"},
      {{"add", "HKCU\\Software\\X", "/v", "n", "/t", "REG_BINARY", "/d", "abc"},
       "ERROR: Invalid syntax.\r\nType \"zun-reg add /?\" for usage.\r\n"},
      {{"add", "HKCU\\Software\\X", "/v", "n", "/ve"},
       "ERROR: Invalid syntax.\r\nType \"zun-reg add /?\" for usage.\r\n"},
      {{"add", "HKCU\\Software\\X", "/t", "REG_WHATEVER"},
       "ERROR: Invalid syntax.\r\nType \"zun-reg add /?\" for usage.\r\n"},
      {{"delete", "HKCU\\Software\\X", "/v"},
       "ERROR: Invalid syntax.\r\nType \"zun-reg delete /?\" for usage.\r\n"},
      {{"query", "HKXX\\Software"},
       "ERROR: Invalid key name.\r\nType \"zun-reg query /?\" for usage.\r\n"},
      {{"add", "HKLM\\Software\\X", "/f"},
       "ERROR: Access is denied. This registry keeps only HKEY_CURRENT_USER (HKCU), not "
       "HKEY_LOCAL_MACHINE.\r\n"},
      {{"delete", "HKCU", "/f"}, "ERROR: Access is denied.\r\n"},
      {{"frobnicate"}, "ERROR: Invalid syntax.\r\nType \"zun-reg --help\" for usage.\r\n"},
      {{}, "ERROR: Invalid syntax.\r\nType \"zun-reg --help\" for usage.\r\n"},
      {{"import", Path("missing.reg")},
       "ERROR: Error opening the file. There may be a disk or file system error. " +
           Path("missing.reg") + ": No such file or directory\r\n"},
      {{"import", dir_},
       "ERROR: Error opening the file. There may be a disk or file system error. " + dir_ +
           ": Is a directory\r\n"},
  };
  for (const auto& r : rows) {
    const auto res = RunReg(r.args);
    // One row has no arguments at all, so args[0] may be read only after the empty check.
    EXPECT_EQ(res.exitCode, 1) << (r.args.empty() ? "" : r.args[0]);
    EXPECT_EQ(res.err, r.err) << (r.args.empty() ? "" : r.args[0]) << " " << r.args.size();
    EXPECT_EQ(res.out, "");
  }
  const auto overview = RunReg({"/?"});
  EXPECT_EQ(overview.exitCode, 0);
  EXPECT_NE(overview.out.find("REG Operation [Parameter List]"), std::string::npos);
  // --help answers as the tools around it do: LF line ends, --version, the store's variable.
  for (const char* op : {"--help", "-h"}) {
    const auto res = RunReg({op});
    EXPECT_EQ(res.exitCode, 0);
    // Calling rfind with position 0 tests only the start of the text, so this requires the output
    // to begin with the usage line.
    EXPECT_EQ(res.out.rfind("usage: zun-reg OPERATION", 0), 0u) << res.out;
    EXPECT_EQ(res.out.find('\r'), std::string::npos);
    EXPECT_NE(res.out.find("--version"), std::string::npos);
    EXPECT_NE(res.out.find("ZUN_REGISTRY"), std::string::npos);
  }
  const auto help = RunReg({"add", "/?"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("REG ADD KeyName", 0), 0u);
  // The value survived every failed attempt.
  EXPECT_EQ(RunReg({"query", "HKCU\\Software\\X", "/v", "a"}).exitCode, 0);
}

TEST_F(RegToolTest, PromptsUnlessForced) {
  Add({"HKCU\\Software\\P", "/v", "a", "/d", "old"});
  // The second argument of RunReg is the text that answers the prompt. A refused add exits with 1
  // and prints the cancel message on the same line as the question.
  auto r = RunReg({"add", "HKCU\\Software\\P", "/v", "a", "/d", "new"}, "n\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out,
            "Value a exists, overwrite (Yes/No)? The operation was canceled by the user.\r\n");
  r = RunReg({"add", "HKCU\\Software\\P", "/v", "a", "/d", "new"});  // no answer at all
  EXPECT_EQ(r.exitCode, 1);
  {
    // Looks at the store through the class instead of the tool, after both the refusal and the
    // missing answer. The inner scope ends the object's life before the next command writes.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\P", false));
    EXPECT_EQ(reg.ReadString("a"), "old");
  }
  r = RunReg({"add", "HKCU\\Software\\P", "/v", "a", "/d", "new"}, "yes\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "Value a exists, overwrite (Yes/No)? " + kOk);
  // Deleting a whole key asks as well; the query that follows shows that the key outlived the
  // refusal.
  r = RunReg({"delete", "HKCU\\Software\\P"}, "No\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(RunReg({"query", "HKCU\\Software\\P"}).exitCode, 0);
  // With /va only the values go. The prompt spells out the root in full although the command used
  // the short form.
  r = RunReg({"delete", "HKCU\\Software\\P", "/va"}, "y\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "Delete all values under the registry key HKEY_CURRENT_USER\\Software\\P "
            "(Yes/No)? " +
                kOk);
  EXPECT_EQ(RunReg({"query", "HKCU\\Software\\P", "/v", "a"}).exitCode, 1);
  // The key itself is still there after its values are gone, so it takes a separate delete before
  // query reports it as not found.
  EXPECT_EQ(RunReg({"delete", "HKCU\\Software\\P", "/f"}).out, kOk);
  EXPECT_EQ(RunReg({"query", "HKCU\\Software\\P"}).err, kNotFound);
}

TEST_F(RegToolTest, ImportExportRoundTripAndErrorsNameTheLine) {
  const std::string source = Path("in.reg");
  // Written by hand as people do: UTF-8, comments, continuation lines, mixed letter case.
  WriteFileBytes(source,
                 "Windows Registry Editor Version 5.00\n\n"
                 "; settings of the collection\n"
                 "[HKEY_CURRENT_USER\\Software\\Zun\\ComponentCollections\\VPlinketh07]\n"
                 "\"Help\"=\"/usr/share/doc/zun/Zun.html\"\n"
                 "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,\\\n"
                 "  14,15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a\n"
                 "\"Pfad\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00\n"
                 "\"Zähler\"=dword:00000010\n");
  auto r = RunReg({"import", source});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kOk);
  {
    // Each subkey is read as an ini section. The hex(2) bytes are UTF-16 little-endian: 25,00 is
    // %, 48,00 is H and so on to a closing 00,00, giving %HOME%, which comes back unexpanded. The
    // lower-case pfad finds the value stored as Pfad.
    TRegIniFile ini("\\Software\\Zun\\ComponentCollections");
    EXPECT_EQ(ini.ReadString("VPlinketh07", "Help", "ERROR"), "/usr/share/doc/zun/Zun.html");
    EXPECT_EQ(ini.ReadString("VPlinketh07", "pfad", "ERROR"), "%HOME%");
  }
  const std::string first = Path("first.reg"), second = Path("second.reg");
  r = RunReg({"export", "HKCU\\Software\\Zun", first});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string exported = ReadFileBytes(first);
  // The export starts with the byte order mark of little-endian UTF-16, which has to be cut off
  // before the text is converted.
  ASSERT_EQ(exported.substr(0, 2), "\xFF\xFE");
  // Long hex data wraps after byte 15: the 11 characters of the name and type, 22 bytes at three
  // characters each and the backslash make a line of 78. The next line is indented by two spaces.
  EXPECT_NE(regtext::Utf16ToUtf8(exported.substr(2))
                .find("\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,"
                      "15,\\\r\n"
                      "  16,17,"),
            std::string::npos);
  // An existing file is replaced only when asked to.
  r = RunReg({"export", "HKCU\\Software\\Zun", first}, "n\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(ReadFileBytes(first), exported);

  // Points the commands that follow at a fresh database, so everything in the second export can
  // only have come from the first file. Equal bytes then prove that nothing was lost or reordered.
  // The setting holds for the rest of the test, so the faulty imports below run against this store
  // too.
  setenv("ZUN_REGISTRY", Path("second.db").c_str(), 1);
  ASSERT_EQ(RunReg({"import", first}).exitCode, 0);
  ASSERT_EQ(RunReg({"export", "HKCU\\Software\\Zun", second, "/y"}).exitCode, 0);
  EXPECT_EQ(ReadFileBytes(second), exported);

  // A faulty file changes nothing and names its line.
  const std::string bad = Path("bad.reg");
  WriteFileBytes(bad,
                 "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Zun\\New]\r\n\"a\"=\"1\"\r\n"
                 "[-HKEY_CURRENT_USER\\Software\\Zun\\ComponentCollections]\r\n"
                 "\"b\"=dword:xyz\r\n");
  r = RunReg({"import", bad});
  EXPECT_EQ(r.exitCode, 1);
  // A parse error has the form path:line: message, without the ERROR: prefix of the other
  // failures.
  EXPECT_EQ(r.err, bad + ":6: missing dword digits\r\n");
  // A header of neither form: no script at all, however much it looks like one.
  WriteFileBytes(bad,
                 "REGEDIT 5\r\n\r\n[HKEY_CURRENT_USER\\Software\\Zun\\New]\r\n\"a\"=\"1\"\r\n");
  r = RunReg({"import", bad});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "ERROR: The specified file is not a registry script.\r\n");
  EXPECT_EQ(r.out, "");
  // One export checks both refused imports: New must not exist and the collections must still be
  // there for the bytes to match.
  ASSERT_EQ(RunReg({"export", "HKCU\\Software\\Zun", second, "/y"}).exitCode, 0);
  EXPECT_EQ(ReadFileBytes(second), exported);
}

// First line of a usage error. The rows below append the second line, which names the operation
// whose help to read.
const std::string kSyntax = "ERROR: Invalid syntax.\r\n";

// The seeded data lets hel match a value name, string data and a key name, in different letter
// cases and at different depths, so each switch that narrows the search changes the result.
TEST_F(RegToolTest, QuerySearchesKeysNamesAndData) {
  Add({"HKCU\\Software\\S", "/v", "Help", "/d", "Hello World"});
  Add({"HKCU\\Software\\S", "/v", "Count", "/t", "REG_DWORD", "/d", "42"});
  Add({"HKCU\\Software\\S", "/v", "List", "/t", "REG_MULTI_SZ", "/d", "a\\0b"});
  Add({"HKCU\\Software\\S\\Helper", "/v", "x", "/d", "hello"});
  Add({"HKCU\\Software\\S\\Other\\Deep", "/v", "HELP", "/t", "REG_EXPAND_SZ", "/d", "%x%"});
  const std::string top = "HKEY_CURRENT_USER\\Software\\S";
  // A value counts once even if both its name and its data match: for hel with /s the four matches
  // are Help, the key Helper, its value x and the deep HELP. With /c, hello no longer matches
  // Hello World. With /e, help does not match as a mere part of a name, and the question mark
  // stands for one character. A type filter alone already makes a search, and a|b is found because
  // data is searched with the separator from /se. The last row is a plain lookup, so it has no
  // closing count.
  struct Row {
    std::vector<std::string> extra;
    std::string out;
  } rows[] = {
      // Key names, value names and data, letter case ignored; subkeys named but not entered.
      {{"/f", "hel"},
       "\r\n" + top + "\r\n    Help    REG_SZ    Hello World\r\n\r\n" + top +
           "\\Helper\r\n\r\nEnd of search: 2 match(es) found.\r\n"},
      {{"/f", "hel", "/s"},
       "\r\n" + top + "\r\n    Help    REG_SZ    Hello World\r\n\r\n" + top +
           "\\Helper\r\n    x    REG_SZ    hello\r\n\r\n" + top +
           "\\Other\\Deep\r\n    HELP    REG_EXPAND_SZ    %x%\r\n\r\n"
           "End of search: 4 match(es) found.\r\n"},
      {{"/f", "hel", "/s", "/k"},
       "\r\n" + top + "\\Helper\r\n\r\nEnd of search: 1 match(es) found.\r\n"},
      {{"/f", "hello", "/s", "/d", "/c"},
       "\r\n" + top +
           "\\Helper\r\n    x    REG_SZ    hello\r\n\r\nEnd of search: 1 match(es) found.\r\n"},
      {{"/f", "help", "/s", "/v", "/e"},
       "\r\n" + top + "\r\n    Help    REG_SZ    Hello World\r\n\r\n" + top +
           "\\Other\\Deep\r\n    HELP    REG_EXPAND_SZ    %x%\r\n\r\nEnd of search: 2 match(es) "
           "found.\r\n"},
      {{"/f", "H?lp", "/e", "/s", "/t", "REG_EXPAND_SZ", "/z"},
       "\r\n" + top +
           "\\Other\\Deep\r\n    HELP    REG_EXPAND_SZ (2)    %x%\r\n\r\n"
           "End of search: 1 match(es) found.\r\n"},
      {{"/t", "reg_dword"},
       "\r\n" + top +
           "\r\n    Count    REG_DWORD    0x2a\r\n\r\nEnd of search: 1 match(es) found.\r\n"},
      {{"/f", "a|b", "/d", "/se", "|"},
       "\r\n" + top +
           "\r\n    List    REG_MULTI_SZ    a|b\r\n\r\nEnd of search: 1 match(es) found.\r\n"},
      {{"/v", "List", "/se", "#", "/reg:64"},
       "\r\n" + top + "\r\n    List    REG_MULTI_SZ    a#b\r\n\r\n"},
  };
  for (const auto& r : rows) {
    std::vector<std::string> args{"query", "HKCU\\Software\\S"};
    args.insert(args.end(), r.extra.begin(), r.extra.end());
    const auto res = RunReg(args);
    EXPECT_EQ(res.exitCode, 0) << r.extra[0] << r.extra.size() << res.err;
    EXPECT_EQ(res.out, r.out) << r.extra[0] << r.extra.size();
  }
  // A search without a match exits with 1 but still prints its count on standard output, after two
  // line ends with no key block between them.
  const auto none = RunReg({"query", "HKCU\\Software\\S", "/f", "nowhere", "/s"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "\r\n\r\nEnd of search: 0 match(es) found.\r\n");
}

TEST_F(RegToolTest, SwitchesThatMeanNothingAreRefused) {
  Add({"HKCU\\Software\\X", "/v", "a", "/d", "1"});
  const std::string file = Path("x.reg");
  // A script with nothing but a valid header, so the import row can fail only because of its
  // switch.
  WriteFileBytes(file, "REGEDIT4\r\n");
  // Some switches are refused for their company or their argument: /k needs a search, /v without a
  // name is allowed only in one, /se takes a single character, and the two /reg views exclude each
  // other. In the text rows, FF never occurs in UTF-8, C3 lacks its following byte, and ED A0 80
  // encodes a surrogate, which UTF-8 forbids.
  struct Row {
    std::vector<std::string> args;
    std::string err;
  } rows[] = {
      {{"query", "HKCU\\Software\\X", "/va"}, kSyntax + "Type \"zun-reg query /?\" for usage.\r\n"},
      {{"query", "HKCU\\Software\\X", "/y"}, kSyntax + "Type \"zun-reg query /?\" for usage.\r\n"},
      {{"query", "HKCU\\Software\\X", "/k"}, kSyntax + "Type \"zun-reg query /?\" for usage.\r\n"},
      {{"query", "HKCU\\Software\\X", "/v"}, kSyntax + "Type \"zun-reg query /?\" for usage.\r\n"},
      {{"query", "HKCU\\Software\\X", "/se", "ab"},
       kSyntax + "Type \"zun-reg query /?\" for usage.\r\n"},
      {{"query", "HKCU\\Software\\X", "/reg:32", "/reg:64"},
       kSyntax + "Type \"zun-reg query /?\" for usage.\r\n"},
      {{"add", "HKCU\\Software\\X", "/y", "/f"},
       kSyntax + "Type \"zun-reg add /?\" for usage.\r\n"},
      {{"add", "HKCU\\Software\\X", "/va", "/f"},
       kSyntax + "Type \"zun-reg add /?\" for usage.\r\n"},
      {{"delete", "HKCU\\Software\\X", "/y", "/f"},
       kSyntax + "Type \"zun-reg delete /?\" for usage.\r\n"},
      {{"import", file, "/f"}, kSyntax + "Type \"zun-reg import /?\" for usage.\r\n"},
      {{"export", "HKCU\\Software\\X", file, "/f"},
       kSyntax + "Type \"zun-reg export /?\" for usage.\r\n"},
      {{"copy", "HKCU\\Software\\X", "HKCU\\Software\\Y", "/y"},
       kSyntax + "Type \"zun-reg copy /?\" for usage.\r\n"},
      {{"compare", "HKCU\\Software\\X", "HKCU\\Software\\Y", "/oa", "/os"},
       kSyntax + "Type \"zun-reg compare /?\" for usage.\r\n"},
      {{"save", "HKCU\\Software\\X", Path("x.hiv")},
       "ERROR: REG SAVE is not supported by this registry.\r\n"},
      {{"restore", "HKCU\\Software\\X", Path("x.hiv")},
       "ERROR: REG RESTORE is not supported by this registry.\r\n"},
      {{"load", "HKCU\\Software\\X", Path("x.hiv")},
       "ERROR: REG LOAD is not supported by this registry.\r\n"},
      {{"unload", "HKCU\\Software\\X"}, "ERROR: REG UNLOAD is not supported by this registry.\r\n"},
      {{"Flags", "HKCU\\Software\\X", "QUERY"},
       "ERROR: REG FLAGS is not supported by this registry.\r\n"},
      // Text that is not UTF-8 would be stored changed.
      {{"add", "HKCU\\Software\\X\xFF", "/f"}, "ERROR: The key name is not valid UTF-8.\r\n"},
      {{"add", "HKCU\\Software\\X", "/v", "n\xC3", "/f"},
       "ERROR: The value name is not valid UTF-8.\r\n"},
      {{"add", "HKCU\\Software\\X", "/v", "n", "/d", "\xED\xA0\x80", "/f"},
       "ERROR: The data is not valid UTF-8.\r\n"},
      {{"add", "HKCU\\Software\\X\\line\nbreak", "/f"},
       "ERROR: Invalid key name.\r\nType \"zun-reg add /?\" for usage.\r\n"},
  };
  for (const auto& r : rows) {
    const auto res = RunReg(r.args);
    EXPECT_EQ(res.exitCode, 1) << r.args[0] << " " << r.args.back();
    EXPECT_EQ(res.err, r.err) << r.args[0] << " " << r.args.back();
  }
  // Both views are accepted in any letter case by all five operations. The order matters: import
  // reads the file just exported, and the delete removes b again so that the final listing holds
  // only a.
  for (const char* view : {"/reg:32", "/REG:64"}) {
    EXPECT_EQ(RunReg({"add", "HKCU\\Software\\X", "/v", "b", "/d", "2", "/f", view}).exitCode, 0);
    EXPECT_EQ(RunReg({"query", "HKCU\\Software\\X", "/v", "b", view}).exitCode, 0);
    EXPECT_EQ(RunReg({"export", "HKCU\\Software\\X", file, "/y", view}).exitCode, 0);
    EXPECT_EQ(RunReg({"import", file, view}).exitCode, 0);
    EXPECT_EQ(RunReg({"delete", "HKCU\\Software\\X", "/v", "b", "/f", view}).exitCode, 0);
  }
  // Nothing of the refused commands reached the store.
  const auto q = RunReg({"query", "HKCU\\Software\\X", "/s"});
  EXPECT_EQ(q.out, "\r\nHKEY_CURRENT_USER\\Software\\X\r\n    a    REG_SZ    1\r\n\r\n");
}

TEST_F(RegToolTest, CopyAndCompare) {
  Add({"HKCU\\Software\\A", "/v", "s", "/d", "one"});
  Add({"HKCU\\Software\\A\\Sub", "/v", "n", "/t", "REG_DWORD", "/d", "7"});
  // Into its own subtree: read whole first, so it ends.
  auto r = RunReg({"copy", "HKCU\\Software\\A", "HKCU\\Software\\A\\Sub\\Back", "/s", "/f"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kOk);
  // The copy holds Back and Back\Sub but no further Back inside, because the source was read
  // before the target existed.
  r = RunReg({"query", "HKCU\\Software\\A\\Sub\\Back", "/s"});
  EXPECT_EQ(r.out,
            "\r\nHKEY_CURRENT_USER\\Software\\A\\Sub\\Back\r\n    s    REG_SZ    one\r\n\r\n"
            "HKEY_CURRENT_USER\\Software\\A\\Sub\\Back\\Sub\r\n    n    REG_DWORD    0x7\r\n\r\n");
  // Without /s only the values; an existing value is kept unless the user agrees.
  Add({"HKCU\\Software\\B", "/v", "s", "/d", "mine"});
  // Declining the overwrite skips that value and the copy still succeeds, whereas declining in add
  // exits with 1.
  r = RunReg({"copy", "HKCU\\Software\\A", "HKCU\\Software\\B"}, "no\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "Value s exists, overwrite (Yes/No)? " + kOk);
  // The recursive query also shows that Sub was not copied, since /s was not given.
  EXPECT_EQ(RunReg({"query", "HKCU\\Software\\B", "/s"}).out,
            "\r\nHKEY_CURRENT_USER\\Software\\B\r\n    s    REG_SZ    mine\r\n\r\n");
  EXPECT_EQ(RunReg({"copy", "HKCU\\Software\\Nope", "HKCU\\Software\\B", "/f"}).err, kNotFound);

  // Begins with a line end so that a blank line separates the verdict from the compared entries.
  // The /on row prints no entries and leaves that line end out.
  const std::string result = "\r\nResult Compared: ";
  // Exit code 0 means identical and 2 different, which leaves 1 for real failures such as a
  // missing key. A changed value gives a pair of lines, < for the first key and > for the second;
  // = marks an equal one. A subkey found on one side only is reported even without /s.
  struct Row {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  } rows[] = {
      {{"HKCU\\Software\\B"},
       2,
       "< HKEY_CURRENT_USER\\Software\\A    s    REG_SZ    one\r\n"
       "> HKEY_CURRENT_USER\\Software\\B    s    REG_SZ    mine\r\n"
       "< HKEY_CURRENT_USER\\Software\\A\\Sub\r\n" +
           result + "Different\r\n"},
      {{"HKCU\\Software\\A\\Sub\\Back", "/v", "S", "/oa"},
       0,
       "= HKEY_CURRENT_USER\\Software\\A    s    REG_SZ    one\r\n" + result + "Identical\r\n"},
      // The copy's own subtree is the one difference once subkeys count.
      {{"HKCU\\Software\\A\\Sub\\Back", "/s"},
       2,
       "< HKEY_CURRENT_USER\\Software\\A\\Sub\\Back\r\n" + result + "Different\r\n"},
      {{"HKCU\\Software\\B", "/on"}, 2, "Result Compared: Different\r\n"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> args{"compare", "HKCU\\Software\\A"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    r = RunReg(args);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.args.back();
    // The success line follows the verdict even when the keys differ, because the comparison
    // itself worked.
    EXPECT_EQ(r.out, row.out + kOk) << row.args.back();
  }
  EXPECT_EQ(RunReg({"compare", "HKCU\\Software\\A", "HKCU\\Nope"}).exitCode, 1);
}

TEST_F(RegToolTest, ExportOverAFileKeepsItsModeAndWritesThroughALink) {
  Add({"HKCU\\Software\\E", "/v", "a", "/d", "1"});
  const std::string file = Path("private.reg"), link = Path("link.reg");
  WriteFileBytes(file, "old");
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  // The link target is relative, so it is resolved from the directory of the link and names the
  // private file above.
  std::filesystem::create_symlink("private.reg", link);
  auto r = RunReg({"export", "HKCU\\Software\\E", link, "/y"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Replacing the path given on the command line would turn the link into a regular file; the
  // export has to go to the file behind it.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions, which must still be readable and
  // writable for the owner alone.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFileBytes(file).substr(0, 2), "\xFF\xFE");
  // A dangling link makes the file it names.
  const std::string dangling = Path("dangling.reg");
  std::filesystem::create_symlink("made.reg", dangling);
  ASSERT_EQ(RunReg({"export", "HKCU\\Software\\E", dangling, "/y"}).exitCode, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(ReadFileBytes(Path("made.reg")), ReadFileBytes(file));
  // No temporary file may stay behind in the directory after either export.
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(RegToolTest, ExportNeverWritesOverTheStore) {
  Add({"HKCU\\Software\\E", "/v", "a", "/d", "1"});
  const std::string link = Path("store-link.reg");
  std::filesystem::create_symlink(dbPath_, link);
  const std::string before = ReadFileBytes(dbPath_);
  // Tries the store's own path and a link to it, since comparing path names alone would miss the
  // second. The message repeats the path as the user gave it, and /y does not override the
  // refusal.
  for (const std::string& file : {dbPath_, link}) {
    const auto r = RunReg({"export", "HKCU\\Software\\E", file, "/y"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ERROR: Cannot write '" + file + "': it is the registry store itself\r\n");
  }
  EXPECT_EQ(ReadFileBytes(dbPath_), before);
  EXPECT_EQ(RunReg({"query", "HKCU\\Software\\E", "/v", "a"}).exitCode, 0);
}

// A short-lived zun-reg leaves the database file complete on its own: no WAL beside it.
TEST_F(RegToolTest, TheStoreFileAloneHoldsWhatWasWritten) {
  Add({"HKCU\\Software\\W", "/v", "a", "/d", "kept"});
  // SQLite keeps committed changes in the -wal file until a checkpoint moves them into the
  // database. If one were left here, copying the main file alone could lose the value.
  EXPECT_FALSE(std::filesystem::exists(dbPath_ + "-wal"));
  const std::string copy = Path("copy.db");
  std::filesystem::copy_file(dbPath_, copy);
  // The query reads the copy, which was made without any side files, so finding the value shows
  // that the main file was complete.
  setenv("ZUN_REGISTRY", copy.c_str(), 1);
  const auto r = RunReg({"query", "HKCU\\Software\\W", "/v", "a"});
  EXPECT_EQ(r.out, "\r\nHKEY_CURRENT_USER\\Software\\W\r\n    a    REG_SZ    kept\r\n\r\n");
}

}  // namespace

namespace {

// Reading commands on a machine with no store yet answer as for an empty one and leave
// nothing behind; on a store that is there they leave it as it was.
TEST_F(RegToolTest, ReadingCommandsCreateNoStore) {
  // These rows have to run before the Add below, which creates the store. Querying the bare root
  // succeeds on an empty registry, while naming a key under it fails as not found.
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } rows[] = {
      {{"query", "HKCU\\Software\\Zun"}, 1},
      {{"query", "HKCU"}, 0},
      {{"export", "HKCU\\Software", Path("out.reg"), "/y"}, 1},
      {{"compare", "HKCU\\Software\\A", "HKCU\\Software\\B"}, 1},
  };
  for (const auto& r : rows) {
    const auto res = RunReg(r.args);
    EXPECT_EQ(res.exitCode, r.exitCode) << r.args[0] << ": " << res.err;
    EXPECT_FALSE(std::filesystem::exists(dbPath_)) << r.args[0] << " made a store";
  }
  EXPECT_EQ(RunReg({"query", "HKCU\\Software\\Zun"}).err, kNotFound);

  Add({"HKCU\\Software\\Zun", "/v", "a", "/d", "1"});
  // Snapshot of the store from before the query; the bytes must be the same afterwards, so reading
  // may not even touch a header field.
  const std::string before = ReadFileBytes(dbPath_);
  const auto q = RunReg({"query", "HKCU\\Software\\Zun"});
  EXPECT_EQ(q.exitCode, 0) << q.err;
  EXPECT_NE(q.out.find("a    REG_SZ    1"), std::string::npos) << q.out;
  EXPECT_EQ(ReadFileBytes(dbPath_), before);
  // SQLite's write-ahead log and its shared-memory index. A reader can create them too, so their
  // absence is checked apart from the main file.
  for (const char* side : {"-wal", "-shm"})
    EXPECT_FALSE(std::filesystem::exists(dbPath_ + side)) << side << " left behind";
}

}  // namespace
