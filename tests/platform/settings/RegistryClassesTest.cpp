/*
 * Checks the registry classes TRegistry and TRegIniFile directly, without the command-line tool.
 * Put writes raw bytes through RegistryStore and Exists looks a key up there, so the tests can set
 * up data the classes would not write and see side effects the classes do not report. The tests
 * then read through the classes, and RegError turns an expected exception into its message. Inner
 * blocks end the life of one object before another one reads what it left in the store.
 */
#include "platform/classes/SysUtils.h"
#include "platform/settings/RegText.h"
#include "platform/settings/Registry.h"
#include "platform/settings/RegistryFixture.h"

using namespace zun::platform;

namespace {

// Adds direct access to the store below HKEY_CURRENT_USER, so that results do not depend on the
// classes under test.
class RegistryClassesTest : public zun::test::RegistryTest {
 protected:
  // Writes raw data below HKEY_CURRENT_USER, creating the key.
  void Put(const std::string& key, const std::string& name, std::uint32_t type,
           const std::string& data) {
    auto store = RegistryStore::ForCurrentUser();
    RegKeyId id;
    // A fatal failure here ends Put, not the test that called it.
    ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, key, id), RegStatus::Ok);
    ASSERT_EQ(store->SetValue(id, name, type, data), RegStatus::Ok);
  }
  bool Exists(const std::string& key) {
    return RegistryStore::ForCurrentUser()->FindKey(RegistryStore::kCurrentUser, key).has_value();
  }
  // Gives string data its stored form: little-endian UTF-16 and a two-byte zero at the end. For a
  // that is 61 00 00 00, four bytes.
  static std::string Sz(const std::string& text) {
    return regtext::Utf8ToUtf16(text) + std::string(2, '\0');
  }
};

// Returns the message of a registry exception, or a fixed text if fn finishes normally, so one
// comparison covers both outcomes. Other exceptions pass through and fail the test.
std::string RegError(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ERegistryException& e) {
    return e.Message();
  }
  return "<no error>";
}

// Constructing the ini object creates its area, but reading from a missing section returns the
// default and leaves no key behind.
TEST_F(RegistryClassesTest, IniFileCreatesTheAreaButNeverTheSection) {
  {
    TRegIniFile ini("\\Software\\Company\\Product");
    EXPECT_EQ(ini.ReadString("ENTRY1", "Missing", "dflt"), "dflt");
  }
  EXPECT_TRUE(Exists("Software\\Company\\Product"));
  EXPECT_FALSE(Exists("Software\\Company\\Product\\ENTRY1"));
  Put("Software\\Company\\Product\\ENTRY1", "Help", REG_SZ, Sz("/usr/share/doc/zun.html"));
  // With or without the leading backslash it is the same key; letter case does not matter.
  for (const char* area : {"\\Software\\Company\\Product", "Software\\Company\\Product",
                           "\\SOFTWARE\\company\\PRODUCT"}) {
    TRegIniFile ini(area);
    EXPECT_EQ(ini.ReadString("ENTRY1", "Help", "dflt"), "/usr/share/doc/zun.html") << area;
    EXPECT_EQ(ini.ReadString("entry1", "HELP", "dflt"), "/usr/share/doc/zun.html") << area;
    EXPECT_EQ(ini.ReadString("Other", "Help", "dflt"), "dflt") << area;
    // A section with a leading backslash starts at the root.
    EXPECT_EQ(ini.ReadString("\\Software\\Company\\Product\\ENTRY1", "Help", "d"),
              "/usr/share/doc/zun.html");
    // The backslash makes the section start at the root, where no ENTRY1 exists, so the one inside
    // the area is not found.
    EXPECT_EQ(ini.ReadString("\\ENTRY1", "Help", "d"), "d");
  }
  EXPECT_FALSE(Exists("Software\\Company\\Product\\Other"));
}

// Feeds ReadString well-formed, damaged and wrongly typed data. Missing values and empty data read
// as an empty text, whereas data of another type raises an error.
TEST_F(RegistryClassesTest, ReadStringTable) {
  const std::string key = "Software\\T";
  Put(key, "plain", REG_SZ, Sz("Hello"));
  Put(key, "expand", REG_EXPAND_SZ, Sz("%HOME%\\bin"));
  // The zero at the end is missing, and the whole text must still be read.
  Put(key, "unterminated", REG_SZ, regtext::Utf8ToUtf16("abc"));
  // Reading stops at the first zero character, so what follows ab is ignored.
  Put(key, "inner zero", REG_SZ, regtext::Utf8ToUtf16("ab") + std::string(2, '\0') + "c\0");
  Put(key, "empty", REG_SZ, "");
  // With no bytes to interpret, the type does not matter and the result is an empty text.
  Put(key, "empty dword", REG_DWORD, "");
  Put(key, "ERROR", REG_SZ, Sz("error"));
  // The length is given because the zeros would otherwise end the literal after its first byte.
  Put(key, "dword", REG_DWORD, std::string("\x2a\0\0\0", 4));
  Put(key, "binary", REG_BINARY, "ab");
  Put(key, "multi", REG_MULTI_SZ, Sz("a") + Sz(""));
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\" + key, false));
  struct Row {
    const char* name;
    const char* result;
  } rows[] = {
      {"plain", "Hello"}, {"expand", "%HOME%\\bin"}, {"unterminated", "abc"}, {"inner zero", "ab"},
      {"empty", ""},      {"empty dword", ""},       {"error", "error"},      {"not there", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(reg.ReadString(r.name), r.result) << r.name;
  for (const char* name : {"dword", "binary", "multi"})
    EXPECT_EQ(RegError([&] { reg.ReadString(name); }),
              std::string("Invalid data type for '") + name + "'");
  TRegIniFile ini(key);
  // The default stands in for a missing value, not for one of the wrong type. The empty section
  // means the area itself.
  EXPECT_EQ(RegError([&] { ini.ReadString("", "dword", "d"); }), "Invalid data type for 'dword'");
  EXPECT_EQ(ini.ReadString("", "plain", "d"), "Hello");
}

// TRegistry stores integers and booleans as binary numbers, while TRegIniFile writes them as text
// and converts them back. An integer written by the first therefore cannot be read by the second.
TEST_F(RegistryClassesTest, IntegersAndTheirErrors) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Ints", true));
  reg.WriteInteger("n", -5);
  reg.WriteString("s", "12");
  reg.WriteBool("b", true);
  EXPECT_EQ(reg.ReadInteger("n"), -5);
  EXPECT_TRUE(reg.ReadBool("b"));
  EXPECT_EQ(reg.GetDataType("n"), TRegDataType::rdInteger);
  EXPECT_EQ(reg.GetDataSize("n"), 4);
  EXPECT_EQ(reg.GetDataSize("nothing"), -1);
  EXPECT_EQ(RegError([&] { reg.ReadInteger("nothing"); }), "Failed to get data for 'nothing'");
  EXPECT_EQ(RegError([&] { reg.ReadInteger("s"); }), "Failed to get data for 's'");  // 6 bytes
  reg.WriteString("t", "1");
  // Size is judged before type. The text 1 takes four bytes with its zero, which fits an integer,
  // so the type is what fails; 12 takes six bytes and fails earlier with the other message.
  EXPECT_EQ(RegError([&] { reg.ReadInteger("t"); }), "Invalid data type for 't'");

  TRegIniFile ini("Software\\Ints");
  ini.WriteInteger("Sec", "count", 42);
  ini.WriteBool("Sec", "flag", true);
  EXPECT_EQ(ini.ReadString("Sec", "count", ""), "42");  // written as text
  EXPECT_EQ(ini.ReadString("Sec", "flag", ""), "1");
  EXPECT_EQ(ini.ReadInteger("Sec", "count", 7), 42);
  EXPECT_EQ(ini.ReadInteger("Sec", "missing", 7), 7);
  EXPECT_TRUE(ini.ReadBool("Sec", "flag", false));
  EXPECT_EQ(RegError([&] { ini.ReadInteger("", "n", 0); }), "Invalid data type for 'n'");
  // Leading blanks are skipped and $ marks hexadecimal, so $1F is 31.
  EXPECT_EQ(StrToIntDef(" $1F", 0), 31);
  EXPECT_EQ(StrToIntDef("-2147483648", 0), INT32_MIN);
  // One more than the largest 32-bit integer: the default is returned instead of a wrapped number.
  EXPECT_EQ(StrToIntDef("2147483648", 9), 9);
  EXPECT_EQ(StrToIntDef("12x", 9), 9);
}

// A leading backslash starts at the root key; any other path starts at the key now open. The test
// moves the current key step by step, so later lines depend on where earlier ones left it.
TEST_F(RegistryClassesTest, KeysOpenRelativeOrFromTheRoot) {
  TRegistry reg;
  EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.OpenKey("Software\\A", false));
  ASSERT_TRUE(reg.OpenKey("Software\\A", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\A");
  // Opened relative to Software\A, and the trailing backslash is dropped from the current path.
  ASSERT_TRUE(reg.OpenKey("B\\", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\A\\B");
  EXPECT_TRUE(Exists("Software\\A\\B"));
  EXPECT_TRUE(reg.KeyExists("\\Software\\A"));
  EXPECT_FALSE(reg.KeyExists("Software\\A"));  // relative to Software\A\B
  ASSERT_TRUE(reg.OpenKey("\\Software", false));
  reg.CreateKey("zeta");
  // CreateKey does not change the current key, so Alpha ends up beside zeta and not inside it.
  reg.CreateKey("Alpha");
  EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"A", "Alpha", "zeta"}));
  EXPECT_TRUE(reg.HasSubKeys());
  // A doubled backslash would mean a key with an empty name, which is refused.
  EXPECT_EQ(RegError([&] { reg.CreateKey("bad\\\\name"); }), "Failed to create key bad\\\\name");
  for (const char* v : {"second", "first", "Third"}) reg.WriteString(v, v);
  // Value names keep the order of writing, whereas the key names above came back sorted.
  EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"second", "first", "Third"}));
  EXPECT_TRUE(reg.ValueExists("THIRD"));
  EXPECT_TRUE(reg.DeleteValue("third"));
  EXPECT_FALSE(reg.DeleteValue("third"));
  // Deleting a key takes its subkeys with it. A second attempt returns false and does not throw.
  EXPECT_TRUE(reg.DeleteKey("A"));
  EXPECT_FALSE(Exists("Software\\A\\B"));
  EXPECT_FALSE(reg.DeleteKey("A"));
  reg.CloseKey();
  EXPECT_FALSE(reg.HasCurrentKey());
  EXPECT_EQ(RegError([&] { reg.WriteString("x", "y"); }), "Failed to set data for 'x'");
  // Without an open key, reading gives an empty text while writing throws.
  EXPECT_EQ(reg.ReadString("x"), "");
  reg.SetRootKey(HKEY_LOCAL_MACHINE);  // not kept in a per-user store
  EXPECT_FALSE(reg.OpenKey("Software", true));
}

// A missing right shows in two ways: WriteString throws, while the methods that return a bool
// return false. The value must stay unchanged after each attempt.
TEST_F(RegistryClassesTest, AccessRightsAreEnforced) {
  {
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("Software\\RO", true));
    writer.WriteString("v", "kept");
  }
  TRegistry reader(KEY_READ);
  ASSERT_TRUE(reader.OpenKey("Software\\RO", false));
  EXPECT_EQ(reader.ReadString("v"), "kept");
  EXPECT_EQ(RegError([&] { reader.WriteString("v", "changed"); }), "Failed to set data for 'v'");
  EXPECT_FALSE(reader.DeleteValue("v"));
  EXPECT_FALSE(reader.DeleteKey("\\Software\\RO"));
  EXPECT_FALSE(reader.OpenKey("Sub", true));
  TRegistry all;
  // The object itself has full access, but a key opened this way refuses writes.
  ASSERT_TRUE(all.OpenKeyReadOnly("Software\\RO"));
  EXPECT_EQ(RegError([&] { all.WriteString("v", "x"); }), "Failed to set data for 'v'");
  EXPECT_EQ(all.ReadString("v"), "kept");
}

TEST_F(RegistryClassesTest, AreaThatCannotBeMadeFallsBackToTheRoot) {
  Put("Top", "v", REG_SZ, Sz("from the root"));
  // The constructor does not throw when the area cannot be created. It leaves no key open, and
  // sections are then looked up from the root.
  TRegIniFile ini(std::string(300, 'x'));  // a name beyond the limit
  EXPECT_FALSE(ini.HasCurrentKey());
  EXPECT_EQ(ini.ReadString("Top", "v", "d"), "from the root");
}

TEST_F(RegistryClassesTest, LiteralTextRoundTrips) {
  // The texts carry characters with a meaning in SQL, scripts, format strings or paths. The emoji
  // lies outside the basic plane and needs two UTF-16 units.
  const std::vector<std::string> texts = {
      "quote ' and \" double", "semi;colon",      "100% %PATH% %s %n",      "back\\slash\\\\",
      "new\nline\r\nCRLF",     "ümlaut 日本語 😀", "'); DROP TABLE vals; --"};
  // Section names may hold anything but a backslash, which separates keys, and control
  // characters, which no .reg file could name; value names hold anything.
  auto section = [](const std::string& t) {
    std::string s = t;
    for (char& c : s)
      if (c == '\\')
        c = '/';
      else if (c == '\r' || c == '\n')
        c = ' ';
    return s;
  };
  {
    TRegIniFile ini("Software\\Literal");
    for (const auto& t : texts) ini.WriteString(section(t), t, t);
  }
  TRegIniFile ini("Software\\Literal");
  for (const auto& t : texts) EXPECT_EQ(ini.ReadString(section(t), t, "<missing>"), t);
  // The changed section names must stay distinct, or two texts would share a key and the count
  // would be too low.
  EXPECT_EQ(ini.ReadSections().size(), texts.size());
  ini.EraseSection(section(texts[0]));
  EXPECT_EQ(ini.ReadString(section(texts[0]), texts[0], "<missing>"), "<missing>");
}

TEST_F(RegistryClassesTest, KeyNamesRefuseControlCharactersAndTextMustBeUtf8) {
  TRegistry reg;
  // 7F is the delete character, C2 85 encodes the control character U+0085, and FF is not UTF-8 at
  // all.
  for (const char* name :
       {"new\nline", "cr\rhere", "tab\there", "del\x7F", "c1\xC2\x85", "bad\xFF"}) {
    EXPECT_FALSE(reg.OpenKey(std::string("\\Software\\") + name, true)) << name;
    try {
      reg.CreateKey(std::string("\\Software\\") + name);
      // Reached only if CreateKey did not throw. OpenKey reports the same names by returning
      // false.
      ADD_FAILURE() << name;
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), std::string("Failed to create key \\Software\\") + name);
    }
  }
  ASSERT_TRUE(reg.OpenKey("\\Software\\Fine", true));
  reg.WriteString("line\r\nbreak", "kept");
  EXPECT_EQ(reg.ReadString("line\r\nbreak"), "kept");
  // Text that is not UTF-8 would be stored changed; it is refused and nothing is written.
  for (const std::string bad : {"\xFF", "a\xC3", "\xED\xA0\x80"}) {
    EXPECT_THROW(reg.WriteString(bad, "x"), ERegistryException);
    try {
      reg.WriteString("v", bad);
      ADD_FAILURE();
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), "Failed to set data for 'v'");
    }
  }
  // The one accepted value is all that remains, so neither the bad names nor the value v was
  // created.
  EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"line\r\nbreak"});
}

}  // namespace
