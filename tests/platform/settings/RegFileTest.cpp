#include "platform/settings/RegFile.h"
#include "platform/settings/RegText.h"
#include "platform/settings/RegistryFixture.h"

using namespace zun::platform;
using regtext::Utf8ToUtf16;

namespace {

class RegFileTest : public zun::test::RegistryTest {
 protected:
  // The base part has to run first, since the store is opened on the path that the base fixture
  // holds.
  void SetUp() override {
    RegistryTest::SetUp();
    store_ = RegistryStore::Open(dbPath_);
  }
  // Empty both for a missing key and for a missing value; tests that need to tell the two apart
  // ask FindKey.
  std::optional<RegValue> Get(const std::string& key, const std::string& name) {
    const auto id = store_->FindKey(RegistryStore::kCurrentUser, key);
    return id ? store_->GetValue(*id, name) : std::nullopt;
  }
  // String data as stored: UTF-16LE with a two-byte terminator, so "1" becomes 31 00 00 00.
  static std::string Sz(const std::string& text) {
    return Utf8ToUtf16(text) + std::string(2, '\0');
  }
  static std::string V5(const std::string& body) {
    return "\xFF\xFE" + Utf8ToUtf16("Windows Registry Editor Version 5.00\r\n" + body);
  }
  // Exports a key of the current user, or the whole root for an empty path, checks the byte order
  // mark and returns the rest as UTF-8 for easy comparison.
  std::string Export(const std::string& path = "") {
    const auto id = store_->FindKey(RegistryStore::kCurrentUser, path);
    EXPECT_TRUE(id);
    const std::string bytes =
        ExportRegFile(*store_, *id, "HKEY_CURRENT_USER" + (path.empty() ? "" : "\\" + path));
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    return regtext::Utf16ToUtf8(bytes.substr(2));
  }
  std::shared_ptr<RegistryStore> store_;
};

TEST_F(RegFileTest, ImportsEveryKindOfValue) {
  // Mixes line ends, blanks, comments and a lower-case root on purpose. The hex data of "Bin"
  // continues across an empty line and a comment line.
  const std::string body =
      "\n"
      "; a comment\n"
      "[HKEY_CURRENT_USER\\Software\\Zun]\r\n"
      "@=\"default\"\n"
      "\"Esc\" = \"q\\\"b\\\\n\\n;\" ; trailing comment\n"
      "\"Dw\"=dword:0000002A\n"
      "\"Short\"=dword:7\n"
      "\"Bin\"=hex:01,FF,\\\n"
      "\n"
      "  ; between the pieces\n"
      "  02 , 03\n"
      "\"None\"=hex(0):\n"
      "\"Exp\"=hex(2):25,00,41,00\n"
      "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
      "\"Q\"=hex(b):01,00,00,00,00,00,00,00\n"
      "\"Big\"=hex(ffffffff):aa\n"
      "\"OddEnd\"=hex(7):61,00,0d,00,00\n"
      "   [hkey_current_user\\Software\\Zun\\Sub\\]\n"
      "\"Name \\\"with\\\" \\r\\n\"=\"x\\q\"\n";
  const auto stats = ImportRegFile(*store_, V5(body));
  EXPECT_EQ(stats.keys, 2u);
  // Eleven values in the first key and one in Sub.
  EXPECT_EQ(stats.values, 12u);
  const std::string k = "Software\\Zun";
  // In "Esc" a double backslash yields one backslash, so the n after it stays a letter, while the
  // next \n is a line feed; the semicolon inside the quotes starts no comment. A dword is stored
  // low byte first, so 2A becomes 2A 00 00 00, and dword:7 is filled up to four bytes.
  struct Row {
    const char* name;
    std::uint32_t type;
    std::string data;
  } rows[] = {
      {"", REG_SZ, Sz("default")},
      {"Esc", REG_SZ, Sz("q\"b\\n\n;")},
      {"Dw", REG_DWORD, std::string("\x2A\0\0\0", 4)},
      {"Short", REG_DWORD, std::string("\x07\0\0\0", 4)},
      {"Bin", REG_BINARY, "\x01\xFF\x02\x03"},
      {"None", REG_NONE, ""},
      {"Exp", REG_EXPAND_SZ, Sz("%A")},  // the missing terminator is added
      {"Multi", REG_MULTI_SZ, Sz("a") + Sz("b") + std::string(2, '\0')},
      {"Q", REG_QWORD, std::string("\x01\0\0\0\0\0\0\0", 8)},
      {"Big", 0xFFFFFFFF, "\xAA"},
      {"OddEnd", REG_MULTI_SZ, std::string("a\0\r\0\0", 5)},  // ends in zeros: kept as is
  };
  for (const auto& r : rows) {
    const auto v = Get(k, r.name);
    ASSERT_TRUE(v) << r.name;
    EXPECT_EQ(v->Type, r.type) << r.name;
    EXPECT_EQ(v->Data, r.data) << r.name;
  }
  // The section was written with leading blanks and a closing backslash, and neither becomes part
  // of the key name. The value name goes through the same escapes as string data.
  const auto sub = Get(k + "\\Sub", "Name \"with\" \r\n");
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->Data, Sz("x\\q"));  // an unknown escape stays as written
}

TEST_F(RegFileTest, HeaderFormsAndEncodings) {
  // REGEDIT4 is ANSI: texts and the bytes of string values are Windows-1252.
  ImportRegFile(*store_,
                "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A\xE4]\r\n\"K\xF6\"=\"\x80 5\"\r\n"
                "\"H\"=hex(2):e9,00\r\n");
  // In Windows-1252 the bytes E4, F6 and 80 are ä, ö and €.
  EXPECT_EQ(Get("Aä", "Kö")->Data, Sz("€ 5"));
  // Under REGEDIT4 the bytes e9,00 are one character and its terminator, and they are widened to
  // E9 00 00 00. Version 5 below has to spell out those four bytes for the same text.
  EXPECT_EQ(Get("Aä", "H")->Data, Sz("é"));
  // Version 5 without a BOM is UTF-8; hex(2) stays UTF-16LE.
  ImportRegFile(*store_,
                "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\B]\n"
                "\"Ü\"=\"日本\"\n\"H\"=hex(2):e9,00,00,00\n");
  // Written as "Ü" and found as "ü": value names match without regard to case beyond ASCII too.
  EXPECT_EQ(Get("B", "ü")->Data, Sz("日本"));
  EXPECT_EQ(Get("B", "H")->Data, Sz("é"));
  ImportRegFile(*store_,
                "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\C]\n"
                "@=\"x\"\n");
  EXPECT_EQ(Get("C", "")->Data, Sz("x"));
  // The oldest form has no brackets and no value names: the text before the equals sign is the
  // key, and what follows becomes its default value.
  ImportRegFile(*store_, "REGEDIT\r\nHKEY_CURRENT_USER\\W31\\Open = notepad %1\r\n");
  EXPECT_EQ(Get("W31\\Open", "")->Data, Sz("notepad %1"));
  // Any other first line is no registry script, a later version's included.
  for (const char* header : {"REGEDIT 5", "REGEDIT9", "Windows Registry Editor Version 6.00",
                             "regedit4", "[HKEY_CURRENT_USER\\D]"}) {
    EXPECT_THROW(
        ImportRegFile(*store_, std::string(header) + "\n[HKEY_CURRENT_USER\\D]\n@=\"x\"\n"),
        ERegNotAScript)
        << header;
    // The same first lines again as UTF-16, since the header has to be judged after decoding
    // whatever the encoding.
    EXPECT_THROW(ImportRegFile(*store_, "\xFF\xFE" + Utf8ToUtf16(std::string(header) +
                                                                 "\n[HKEY_CURRENT_USER\\D]\n")),
                 ERegNotAScript)
        << header;
  }
  // Each script above names key D, so its absence shows that nothing after a refused header was
  // carried out.
  EXPECT_FALSE(store_->FindKey(RegistryStore::kCurrentUser, "D"));
}

// UTF-16LE bytes of raw units, unpaired surrogates included.
std::string Units(std::u16string_view units) {
  std::string out;
  for (const char16_t u : units) {
    // Low byte first: U+D800 becomes 00 D8.
    out += char(u & 0xFF);
    out += char(u >> 8);
  }
  return out;
}

TEST_F(RegFileTest, NamesAndDataAreKeptExactlyOrRefused) {
  const std::u16string head =
      u"\xFEFFWindows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\X]\r\n";
  // Two names differing in an unpaired surrogate would both become U+FFFD: refused instead.
  for (const std::u16string& bad : {std::u16string(u"\"n\xD800\"=\"first\"\r\n"),
                                    std::u16string(u"\"n\xDC01x\"=\"second\"\r\n")}) {
    try {
      ImportRegFile(*store_, Units(head + bad));
      ADD_FAILURE() << "imported";
    } catch (const ERegImportError& e) {
      EXPECT_EQ(e.Line(), 3);
      // The first 46 characters end with "U+"; what follows depends on the unit and differs
      // between the two rows.
      EXPECT_EQ(e.Reason().substr(0, 46), "the value name holds the unpaired surrogate U+");
    }
  }
  try {
    ImportRegFile(*store_, Units(u"\xFEFFREGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Y\xDBFF]\r\n"));
    ADD_FAILURE() << "imported";
  } catch (const ERegImportError& e) {
    EXPECT_EQ(e.Line(), 3);
    EXPECT_EQ(e.Reason(),
              "the key name holds the unpaired surrogate U+DBFF, which a name cannot keep");
  }
  // The key line itself was in order, yet X must not exist, because the error in the value undoes
  // the whole import.
  EXPECT_FALSE(store_->FindKey(RegistryStore::kCurrentUser, "X"));
  // Looks for the name with U+FFFD in place of the surrogate, to show that it was not quietly
  // replaced.
  EXPECT_FALSE(store_->FindKey(RegistryStore::kCurrentUser, "Y\xEF\xBF\xBD"));

  // In string data the unit survives, through an export and back.
  ImportRegFile(*store_, Units(head + u"\"n\"=\"a\xD800"
                                      u"b\xDFFF\"\r\n"));
  // The literal is split because a hexadecimal escape takes in every hex digit that follows, and b
  // is one.
  const std::string exact = Units(
                                u"a\xD800"
                                u"b\xDFFF") +
                            std::string(2, '\0');
  EXPECT_EQ(Get("X", "n")->Data, exact);
  const auto id = store_->FindKey(RegistryStore::kCurrentUser, "X");
  const std::string file = ExportRegFile(*store_, *id, "HKEY_CURRENT_USER\\X");
  // The key goes first, so the value found afterwards can come only from the exported file.
  store_->DeleteTree(RegistryStore::kCurrentUser, "X");
  ImportRegFile(*store_, file);
  EXPECT_EQ(Get("X", "n")->Data, exact);

  // A UTF-8 file holds UTF-8 or is refused, wherever the bad byte stands.
  struct Row {
    const char* body;
    const char* reason;
  } rows[] = {
      {"[HKEY_CURRENT_USER\\Z\xFF]\n", "the key name is not valid UTF-8"},
      {"[HKEY_CURRENT_USER\\Z]\n\"n\xC3\"=\"x\"\n", "the value name is not valid UTF-8"},
      {"[HKEY_CURRENT_USER\\Z]\n\"n\"=\"x\xED\xA0\x80\"\n", "the data is not valid UTF-8"},
  };
  for (const auto& r : rows) {
    try {
      ImportRegFile(*store_, std::string("Windows Registry Editor Version 5.00\n") + r.body);
      ADD_FAILURE() << r.body;
    } catch (const ERegImportError& e) {
      EXPECT_EQ(e.Reason(), r.reason);
    }
  }
  EXPECT_FALSE(store_->FindKey(RegistryStore::kCurrentUser, "Z"));
}

TEST_F(RegFileTest, DeletionsAndIgnoredLines) {
  ImportRegFile(*store_, V5("[HKEY_CURRENT_USER\\Gone\\Deep]\n\"a\"=\"1\"\n"
                            "[HKEY_CURRENT_USER\\Stay]\n\"a\"=\"1\"\n\"b\"=\"2\"\n"));
  // A value before any key is skipped, and deleting a key or value that does not exist is no
  // error. The section with a blank after the bracket opens no key.
  ImportRegFile(*store_, V5("\"before any key\"=\"x\"\n"
                            "[-HKEY_CURRENT_USER\\Gone]\n"
                            "[-HKEY_CURRENT_USER\\Never\\Was]\n"
                            "[HKEY_CURRENT_USER\\Stay]\n\"a\"=-\n\"zz\"=-\n"
                            "[ HKEY_CURRENT_USER\\Blank]\n\"c\"=\"3\"\n"
                            "garbage line\n"));
  // The deletion named the parent, and its subkey Deep went with it.
  EXPECT_FALSE(store_->FindKey(RegistryStore::kCurrentUser, "Gone"));
  EXPECT_FALSE(Get("Stay", "a"));
  EXPECT_TRUE(Get("Stay", "b"));
  EXPECT_FALSE(store_->FindKey(RegistryStore::kCurrentUser, " HKEY_CURRENT_USER"));
  // The malformed section also ended the section before it; otherwise "c" would have been added to
  // Stay.
  EXPECT_FALSE(Get("Stay", "c"));
  EXPECT_FALSE(Get("", "before any key"));
}

TEST_F(RegFileTest, AFaultyFileImportsNothingAndNamesTheLine) {
  struct Row {
    const char* body;
    int line;
    const char* reason;
  } rows[] = {
      {"[HKEY_CURRENT_USER\\X]\n\"a\"=\"1\"\n\"b\"=dword:123456789\n", 4,
       "a dword holds at most 8 hexadecimal digits"},
      {"[HKEY_CURRENT_USER\\X]\n\"a\"=\"unterminated\n", 3, "missing closing quote"},
      {"[HKEY_CURRENT_USER\\X]\n\"a\"=\"x\" junk\n", 3, "unexpected text after the data"},
      {"[HKEY_CURRENT_USER\\X]\n\"a\"=\"x\\0\"\n", 3, "'\\0' is not allowed in a string"},
      {"[HKEY_CURRENT_USER\\X]\n\"a\"=hex:01,zz\n", 3, "invalid hexadecimal byte"},
      {"[HKEY_CURRENT_USER\\X]\n\"a\"=hex:01,\\\n  02 03\n", 4, "missing ',' between bytes"},
      {"[HKEY_CURRENT_USER\\X]\n\"a\"=str:x\n", 3, "unrecognised value data"},
      {"[HKEY_CURRENT_USER\\X]\n\"a\"\"x\"\n", 3, "missing '=' after the value name"},
      {"[HKEY_CURRENT_USER\\X]\n\"a\"=hex(1g):00\n", 3, "invalid value type"},
      {"[HKEY_CURRENT_USER\\X\n", 2, "missing ']' after the key name"},
      {"[HKEY_LOCAL_MACHINE\\Software]\n", 2,
       "HKEY_LOCAL_MACHINE is not kept in the per-user registry"},
      {"[HKCU\\Software]\n", 2, "'HKCU\\Software' does not start with a root key"},
      {"[HKEY_CURRENT_USER\\a\\\\b]\n", 2, "invalid key name 'a\\\\b'"},
      {"[-HKEY_CURRENT_USER]\n", 2, "a root key cannot be deleted"},
      {"[HKEY_CURRENT_USER\\X\\a\tb]\n", 2, "invalid key name 'X\\a\tb'"},
      // Cut off inside a continued value, also after blank and comment lines.
      {"[HKEY_CURRENT_USER\\X]\n\"a\"=hex:01,02,\\\n", 3, "the file ends inside the value"},
      {"[HKEY_CURRENT_USER\\X]\n\"a\"=\"1\"\n\"d\"=hex(4):2a,00,\\\n\n  ; cut\n", 4,
       "the file ends inside the value"},
      {"[HKEY_CURRENT_USER\\X]\n\"a\"=hex:01,02,\n", 3, "a byte must follow ','"},
      {"[HKEY_CURRENT_USER\\X]\n\"d\"=dword:0000\\\n", 3, "unexpected text after the data"},
  };
  for (const auto& r : rows) {
    try {
      ImportRegFile(*store_, V5(r.body));
      ADD_FAILURE() << "imported: " << r.body;
    } catch (const ERegImportError& e) {
      EXPECT_EQ(e.Line(), r.line) << r.body;
      EXPECT_EQ(e.Reason(), r.reason) << r.body;
    }
    // Holds also for rows with a correct value before the faulty line: that value is not kept
    // either.
    EXPECT_FALSE(store_->FindKey(RegistryStore::kCurrentUser, "X")) << r.body;
  }
  // A UTF-16 file cut inside a character.
  try {
    // The whole script is 138 bytes: 2 for the mark, 76 for the header line, 44 for the key line
    // and 16 for the value line. Cutting at 137 leaves half of the last line feed.
    ImportRegFile(*store_, V5("[HKEY_CURRENT_USER\\X]\n\"a\"=\"1\"\n").substr(0, 137));
    ADD_FAILURE();
  } catch (const ERegImportError& e) {
    EXPECT_EQ(e.Line(), 3);
    EXPECT_EQ(e.Reason(), "the file ends inside a character");
  }
}

TEST_F(RegFileTest, ExportLayout) {
  // Subkey b is created before A, while the expected text lists A first. Values, by contrast, come
  // out in the order in which they were first set.
  ImportRegFile(*store_, V5("[HKEY_CURRENT_USER\\Software\\Zun\\b]\n"
                            "[HKEY_CURRENT_USER\\Software\\Zun\\A]\n\"x\"=\"1\"\n"
                            "[HKEY_CURRENT_USER\\Software\\Zun]\n"
                            "\"s\"=\"C:\\\\dir \\\"q\\\"\"\n@=\"\"\n\"d\"=dword:ff00ff00\n"));
  RegKeyId id = *store_->FindKey(RegistryStore::kCurrentUser, "Software\\Zun");
  std::string bin;
  // Sixty bytes, enough for two line breaks. The first line holds 23 bytes, 10 + 23 * 3 + 1 = 80
  // characters with the backslash; the second holds 25, and one more would make it 81.
  for (int i = 0; i < 60; ++i) bin += char(i);
  store_->SetValue(id, "bin", REG_BINARY, bin);
  store_->SetValue(id, "nul", REG_SZ, std::string("a\0\0\0b\0\0\0", 8));  // inner zero
  // Quotes are used only for text that reads back unchanged from a single line. A line feed, an
  // inner zero or a missing terminator sends a string to hex(1) instead.
  store_->SetValue(id, "nl", REG_SZ, Sz("two\nlines"));
  // Two bytes are no complete dword, so the export falls back to hex(4) and keeps the length.
  store_->SetValue(id, "short", REG_DWORD, "\x01\x02");
  store_->SetValue(id, "none", REG_NONE, "");
  store_->SetValue(id, "unterminated", REG_SZ, "abc");
  store_->SetValue(id, "m", REG_MULTI_SZ, Sz("a") + std::string(2, '\0'));
  // The exported key comes first, then its subkeys, and an empty line ends each section, even the
  // last one and the one without values.
  const std::string expected =
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Zun]\r\n"
      "\"s\"=\"C:\\\\dir \\\"q\\\"\"\r\n"
      "@=\"\"\r\n"
      "\"d\"=dword:ff00ff00\r\n"
      "\"bin\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\r\n"
      "  17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,\\\r\n"
      "  30,31,32,33,34,35,36,37,38,39,3a,3b\r\n"
      "\"nul\"=hex(1):61,00,00,00,62,00,00,00\r\n"
      "\"nl\"=hex(1):74,00,77,00,6f,00,0a,00,6c,00,69,00,6e,00,65,00,73,00,00,00\r\n"
      "\"short\"=hex(4):01,02\r\n"
      "\"none\"=hex(0):\r\n"
      "\"unterminated\"=hex(1):61,62,63\r\n"
      "\"m\"=hex(7):61,00,00,00,00,00\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Zun\\A]\r\n"
      "\"x\"=\"1\"\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Zun\\b]\r\n"
      "\r\n";
  EXPECT_EQ(Export("Software\\Zun"), expected);
}

TEST_F(RegFileTest, ExportThenImportReproducesEveryByte) {
  auto& s = *store_;
  RegKeyId a, b, c;
  s.CreateKey(RegistryStore::kCurrentUser, "Software\\Round\\Ä \"q\" ;%", a);
  // Created relative to a; the intermediate key Kid comes into being on the way.
  s.CreateKey(a, "Kid\\Grand kid", b);
  // A key without values or subkeys, which survives only if the export writes its section line.
  s.CreateKey(RegistryStore::kCurrentUser, "Software\\Round\\empty", c);
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  // Names and data full of characters that mean something in a script, next to empty data, all 256
  // byte values, an unknown type number and a name of 300 characters. The order matters, since the
  // values are compared by position below.
  const std::vector<RegValue> values = {
      {"", REG_SZ, Sz("default")},
      {"quote \" back \\ semi ; pct %s", REG_SZ, Sz("C:\\x \"y\" ;z %PATH%")},
      {"line\nbreak\r", REG_SZ, Sz("a\r\nb")},
      {"日本語", REG_EXPAND_SZ, Sz("%HOME%\\日本")},
      {"bytes", REG_BINARY, all},
      {"empty bin", REG_BINARY, ""},
      {"dw", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
      {"qw", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
      {"multi", REG_MULTI_SZ, Sz("one") + Sz("two") + std::string(2, '\0')},
      {"be", REG_DWORD_BIG_ENDIAN, std::string("\x00\x00\x01\x00", 4)},
      {"custom", 0x12345, "zz"},
      {std::string(300, 'n'), REG_NONE, std::string(1000, '\x7f')},
  };
  for (const auto& v : values) ASSERT_EQ(s.SetValue(b, v.Name, v.Type, v.Data), RegStatus::Ok);
  s.SetValue(a, "x", REG_SZ, Sz(""));
  const auto root = s.FindKey(RegistryStore::kCurrentUser, "Software\\Round");
  const std::string first = ExportRegFile(s, *root, "HKEY_CURRENT_USER\\Software\\Round");

  // A separate database, so what is read from it can have come only through the exported text.
  auto other = RegistryStore::Open(Path("other.db"));
  ImportRegFile(*other, first);
  const auto otherRoot = other->FindKey(RegistryStore::kCurrentUser, "Software\\Round");
  ASSERT_TRUE(otherRoot);
  // Exporting the copy must give the same bytes again, which covers the order of keys and values
  // as well.
  EXPECT_EQ(ExportRegFile(*other, *otherRoot, "HKEY_CURRENT_USER\\Software\\Round"), first);
  // Quotes, semicolon and percent sign in the key name have to come through unescaped and
  // unchanged.
  const auto kid = other->FindKey(*otherRoot, "Ä \"q\" ;%\\Kid\\Grand kid");
  ASSERT_TRUE(kid);
  const auto read = other->Values(*kid);
  ASSERT_EQ(read.size(), values.size());
  // Compares against the original list and not just the two exports, which would agree even if
  // both dropped the same detail.
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(read[i].Name, values[i].Name);
    EXPECT_EQ(read[i].Type, values[i].Type) << values[i].Name;
    EXPECT_EQ(read[i].Data, values[i].Data) << values[i].Name;
  }
  EXPECT_TRUE(other->FindKey(*otherRoot, "empty"));
}

}  // namespace

namespace {

// A text of n bytes whose every piece boundary of a megabyte falls somewhere awkward: escapes,
// two- three- and four-byte characters, and a surrogate pair, repeated.
std::string LongText(std::size_t n) {
  static const std::string cycle = "ab\\\\c\\\"d\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80xyz";
  std::string s;
  while (s.size() < n) s += cycle;
  return s;
}

// What the file's quoted text stands for: its escapes resolved.
std::string Unescaped(const std::string& quoted) {
  std::string out;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] == '\\' && (quoted[i + 1] == '\\' || quoted[i + 1] == '"')) ++i;
    out += quoted[i];
  }
  return out;
}

}  // namespace

TEST_F(RegFileTest, LongValuesGoInAndOutByteForByteInPieces) {
  // Several megabytes, so that import and export take the data a piece at a time.
  const std::string text = LongText(3 * 1024 * 1024 + 7);
  const std::string body = "\r\n[HKEY_CURRENT_USER\\Long]\r\n\"s\"=\"" + text + "\"\r\n\r\n";
  std::string bin;
  for (int i = 0; i < 2 * 1024 * 1024 + 3; ++i) bin += char(i * 7);
  for (const bool utf16 : {false, true}) {
    store_->DeleteTree(RegistryStore::kCurrentUser, "Long");
    const std::string file = "Windows Registry Editor Version 5.00\r\n" + body;
    ImportRegFile(*store_, utf16 ? "\xFF\xFE" + Utf8ToUtf16(file) : file);
    EXPECT_TRUE(Get("Long", "s")->Data == Sz(Unescaped(text))) << utf16;
    // Written back as it was read, in the exported form.
    EXPECT_TRUE(Export("Long") == file) << utf16;
  }
  // Long data that cannot be quoted (a line break, an unpaired surrogate near the end, an odd
  // length) goes out as hex and comes back the same; so does long binary data.
  const auto id = store_->FindKey(RegistryStore::kCurrentUser, "Long");
  const std::string sz = Sz(Unescaped(text));
  const std::string values[] = {
      sz.substr(0, 2000000) + Sz("\n").substr(0, 2) + sz,
      sz.substr(0, sz.size() - 2) + Units(u"\xDC00") + sz.substr(0, 2) + std::string(2, '\0'),
      sz.substr(0, sz.size() - 2) + "x" + std::string(2, '\0')};
  for (const std::string& v : values)
    store_->SetValue(*id, "n" + std::to_string(v.size()), REG_SZ, v);
  store_->SetValue(*id, "bin", REG_BINARY, bin);
  const std::string file = ExportRegFile(*store_, *id, "HKEY_CURRENT_USER\\Long");
  // Every full line of the binary value holds 25 bytes, across the pieces it is read in.
  const std::string text8 = regtext::Utf16ToUtf8(file.substr(2));
  std::size_t hexStrings = 0;
  for (std::size_t p = 0; (p = text8.find("=hex(1):", p)) != text8.npos; ++p) ++hexStrings;
  EXPECT_EQ(hexStrings, 3u);
  std::size_t at = text8.find("\"bin\"=hex:00,07,0e,15,");
  ASSERT_NE(at, text8.npos);
  at = text8.find("\r\n", at) + 2;
  std::size_t lines = 0;
  for (std::size_t end; (end = text8.find("\r\n", at)) != text8.npos && text8[end - 1] == '\\';
       at = end + 2, ++lines)
    EXPECT_EQ(end - at, 2 + 25 * 3 + 1) << "line " << lines;
  EXPECT_EQ(lines, (bin.size() - 23 - 1) / 25);
  store_->DeleteTree(RegistryStore::kCurrentUser, "Long");
  ImportRegFile(*store_, file);
  for (const std::string& v : values)
    EXPECT_TRUE(Get("Long", "n" + std::to_string(v.size()))->Data == v) << v.size();
  EXPECT_TRUE(Get("Long", "bin")->Data == bin);
}

TEST_F(RegFileTest, ABadByteDeepInALongValueStoresNothing) {
  const std::string text = LongText(2 * 1024 * 1024) + "\xFF" + LongText(100);
  const std::string file =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Bad]\r\n"
      "\"ok\"=\"fine\"\r\n\"s\"=\"" +
      text + "\"\r\n";
  try {
    ImportRegFile(*store_, file);
    ADD_FAILURE() << "no error";
  } catch (const ERegImportError& e) {
    EXPECT_EQ(e.Line(), 5);
    EXPECT_EQ(e.Reason(), "the data is not valid UTF-8");
  }
  EXPECT_FALSE(store_->FindKey(RegistryStore::kCurrentUser, "Bad"));
}
