// Value data to and from text, as the reg tool and the registry classes share it.
#include <gtest/gtest.h>

#include "platform/settings/RegText.h"
#include "platform/settings/RegValueText.h"
#include "platform/settings/RegistryStore.h"

using namespace zun::platform;
using namespace std::string_literals;

namespace {

// Terminated string data: the UTF-16 bytes and then a two-byte zero. The s suffix keeps both
// zeros, which a plain literal would drop, so Sz("a") is four bytes long.
std::string Sz(const std::string& text) { return regtext::Utf8ToUtf16(text) + "\0\0"s; }

TEST(RegValueText, TextToDataAndBack) {
  struct Case {
    std::uint32_t type;
    const char* text;
    const char* separator;
    std::string data;
    const char* shown;  // as a query shows it, with separator
  };
  // The separator "\\0" is two characters, a backslash and the digit zero, not a zero byte. A
  // trailing separator adds no item, so "a\0b\0" comes back as "a\0b". 258 is 0x102, hence the
  // bytes 02 01 00 00 for REG_DWORD and the reverse for the big-endian type.
  const Case cases[] = {
      {REG_SZ, "h\xC3\xA9llo", "\\0", Sz("h\xC3\xA9llo"), "h\xC3\xA9llo"},
      {REG_EXPAND_SZ, "%HOME%", "\\0", Sz("%HOME%"), "%HOME%"},
      {REG_MULTI_SZ, "a\\0b\\0", "\\0", Sz("a") + Sz("b") + "\0\0"s, "a\\0b"},
      {REG_MULTI_SZ, "x#y", "#", Sz("x") + Sz("y") + "\0\0"s, "x#y"},
      {REG_MULTI_SZ, "", "\\0", "\0\0"s, ""},
      {REG_DWORD, "0x7fffFFFF", "\\0", "\xFF\xFF\xFF\x7F"s, "0x7fffffff"},
      {REG_DWORD, "258", "\\0", "\x02\x01\0\0"s, "0x102"},
      {REG_DWORD, "", "\\0", "\0\0\0\0"s, "0x0"},
      {REG_DWORD_BIG_ENDIAN, "258", "\\0", "\0\0\x01\x02"s, "0x102"},
      {REG_QWORD, "0xFFFFFFFFFFFFFFFF", "\\0", std::string(8, '\xFF'), "0xffffffffffffffff"},
      {REG_BINARY, "00ff7Aa0", "\\0", "\x00\xFF\x7A\xA0"s, "00FF7AA0"},
      {REG_NONE, "", "\\0", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string data;
    ASSERT_EQ(regvalue::DataFromText(c.type, c.text, c.separator, data), regvalue::TextError::None);
    EXPECT_EQ(data, c.data);
    EXPECT_EQ(regvalue::DataText(c.type, data, c.separator), c.shown);
  }
}

TEST(RegValueText, TextThatGivesNoData) {
  struct Case {
    std::uint32_t type;
    std::string text;
    regvalue::TextError error;
  };
  // 4294967296 is 2^32, one more than a REG_DWORD holds; "0x" has no digit after its prefix, and
  // "012" leaves half a byte over.
  const Case cases[] = {
      {REG_DWORD, "4294967296", regvalue::TextError::Invalid},
      {REG_DWORD, "-1", regvalue::TextError::Invalid},
      {REG_QWORD, "0x", regvalue::TextError::Invalid},
      {REG_BINARY, "012", regvalue::TextError::Invalid},
      {REG_BINARY, "0g", regvalue::TextError::Invalid},
      {REG_MULTI_SZ, "a\\0\\0b", regvalue::TextError::Invalid},  // an empty item inside
      {REG_SZ, "\xFF", regvalue::TextError::NotUtf8},
      {REG_MULTI_SZ, "a\\0\xFF", regvalue::TextError::NotUtf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Filled beforehand to show that a failed conversion leaves the caller's data untouched, even
    // when an earlier item of the list was good, as in the last case.
    std::string data = "kept";
    EXPECT_EQ(regvalue::DataFromText(c.type, c.text, "\\0", data), c.error);
    EXPECT_EQ(data, "kept");
  }
}

TEST(RegValueText, StoredDataOfAnyShapeIsShown) {
  // Numbers of the wrong size fall back to their bytes; strings end at their first zero, an odd
  // last byte is left out, and a string without terminator is shown whole.
  EXPECT_EQ(regvalue::DataText(REG_DWORD, "\x01\x02"s, "\\0"), "0102");
  // Four bytes where the type needs eight, so they are shown as hex in stored order and not as the
  // number 1.
  EXPECT_EQ(regvalue::DataText(REG_QWORD, "\x01\0\0\0"s, "\\0"), "01000000");
  EXPECT_EQ(regvalue::DataText(REG_SZ, Sz("ab") + Sz("c"), "\\0"), "ab");
  EXPECT_EQ(regvalue::DataText(REG_SZ, regtext::Utf8ToUtf16("ab") + "x", "\\0"), "ab");
  // The Sz("") in the middle is an empty item, the last one closes the list. Stored data may hold
  // such an item and shows it, though DataFromText refuses text that has one.
  EXPECT_EQ(regvalue::DataText(REG_MULTI_SZ, Sz("a") + Sz("") + Sz("b") + Sz(""), "|"), "a||b");
  EXPECT_EQ(regvalue::DataText(REG_MULTI_SZ, regtext::Utf8ToUtf16("a"), "|"), "a");
  EXPECT_EQ(regvalue::DataText(REG_SZ, "", "\\0"), "");
  EXPECT_EQ(regvalue::DataText(99, "\x0A"s, "\\0"), "0A");
  EXPECT_EQ(regvalue::FirstString("\0\0b\0"s), "");
  // A list that lacks its closing empty string still yields both items.
  EXPECT_EQ(regvalue::Strings(Sz("a") + Sz("b")), (std::vector<std::string>{"a", "b"}));
}

TEST(RegValueText, TypeNamesBothWays) {
  for (std::uint32_t t : {REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD,
                          REG_DWORD_BIG_ENDIAN, REG_MULTI_SZ, REG_QWORD})
    EXPECT_EQ(RegTypeFromName(RegTypeName(t)), t) << RegTypeName(t);
  // Names are matched whatever their letter case, and this one is a second name for REG_DWORD.
  EXPECT_EQ(RegTypeFromName("reg_dword_little_endian"), REG_DWORD);
  EXPECT_EQ(RegTypeFromName("REG_LINK"), std::nullopt);  // shown, but not given
  EXPECT_EQ(RegTypeName(12), "REG_UNKNOWN(12)");
}

TEST(RegValueText, LittleEndianNumbers) {
  EXPECT_EQ(regvalue::LittleEndianBytes(0x01020304, 4), "\x04\x03\x02\x01");
  EXPECT_EQ(regvalue::LittleEndian("\x04\x03\x02\x01"), 0x01020304u);
  EXPECT_EQ(regvalue::LittleEndian("\xFF"), 0xFFu);  // shorter data is zero-extended
  EXPECT_EQ(regvalue::LittleEndian(""), 0u);
}

}  // namespace
