/*
 * Checks the binary form of component layouts against bytes written out by hand, against the text
 * form and against live objects. Most tests convert whole strings with LayoutTextToBinary and
 * LayoutBinaryToText; the later ones also work on the TLayoutObject tree between the Parse and
 * Format functions. Input that cannot be read must end in EReadError, with an offset into the
 * data, and content that a form cannot hold must end in EWriteError. Passing false as the second
 * argument leaves out the resource header in front of the TPF0 signature.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Fixture.h"
#include "platform/classes/Streaming.h"

using namespace zun::platform;
using namespace fixture;

namespace {

// Takes ints so that values such as 0xFF need no cast, and builds a std::string so that zero bytes
// survive, which they would not in a plain literal.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += char(x);
  return s;
}

// Compared character by character with the writer's output, so it must keep the writer's own form:
// CRLF, two spaces of indent, 18 decimals. The values are picked to need different encodings, such
// as 300 in two bytes and 70000 in four.
const char* kText =
    "object Form1: TFixForm\r\n"
    "  OnDestroy = FormDestroy\r\n"
    "  object W1: TFixWidget\r\n"
    "    Size = 300\r\n"
    "    Options = [foItalic]\r\n"
    "    Color = -16\r\n"
    "    Caption = 'caf'#233\r\n"
    "    Ratio = 1.500000000000000000\r\n"
    "    Settings.Width = 70000\r\n"
    "    Settings.Shade = clBtnFace\r\n"
    "    Settings.Style = fsFlat\r\n"
    "    Buddy = W1\r\n"
    "    OnClick = WidgetClick\r\n"
    "    Lines.Strings = (\r\n"
    "      'a'\r\n"
    "      'b')\r\n"
    "    Data = {0A0B}\r\n"
    "  end\r\n"
    "end\r\n";

}  // namespace

TEST(BinaryLayout, MatchesTheDocumentedBytes) {
  std::string text = "object Form1: TForm1\r\n  Left = 192\r\nend\r\n";
  // Names carry a length byte. 192 does not fit the signed single byte of type 2, so it takes type
  // 3 and two bytes, low byte first. The last two zeros end the property list and the list of
  // children.
  std::string expected = "TPF0" + Bytes({6}) + "TForm1" + Bytes({5}) + "Form1" + Bytes({4}) +
                         "Left" + Bytes({3, 0xC0, 0, 0, 0});
  EXPECT_EQ(LayoutTextToBinary(text, false), expected);
  std::string wrapped = LayoutTextToBinary(text);
  // The resource header: 0xFF and type 10, the name in capitals with a closing zero, the flags
  // 0x1030, and the size as four bytes. 27 is the length of expected; the two high bytes of the
  // size follow, so the data starts at 16.
  EXPECT_EQ(wrapped.substr(0, 14),
            Bytes({0xFF, 0x0A, 0}) + "TFORM1" + Bytes({0, 0x30, 0x10, 27, 0}));
  EXPECT_EQ(wrapped.substr(16), expected);
  EXPECT_EQ(LayoutBinaryToText(wrapped), text);
  EXPECT_EQ(LayoutBinaryToText(expected), text);
}

TEST(BinaryLayout, ValueEncodings) {
  // Integers take the smallest type that holds them: 2, 3, 4 and 19 for one, two, four and eight
  // bytes. Type 18 counts UTF-16 units, not bytes, so 'caf'#233 has length 4. In the collection, 1
  // opens an item and the two zeros close the item and the collection.
  struct Row {
    const char* value;
    std::string bytes;
  } rows[] = {
      {"-1", Bytes({2, 0xFF})},
      {"300", Bytes({3, 0x2C, 1})},
      {"70000", Bytes({4, 0x70, 0x11, 1, 0})},
      {"4294967296", Bytes({19, 0, 0, 0, 0, 1, 0, 0, 0})},
      {"1.500000000000000000", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F})},
      {"'ab'", Bytes({6, 2}) + "ab"},
      {"'caf'#233", Bytes({18, 4, 0, 0, 0, 'c', 0, 'a', 0, 'f', 0, 0xE9, 0})},
      {"clRed", Bytes({7, 5}) + "clRed"},
      {"False", Bytes({8})},
      {"True", Bytes({9})},
      {"{0A0B}", Bytes({10, 2, 0, 0, 0, 0x0A, 0x0B})},
      {"[a, b]", Bytes({11, 1, 'a', 1, 'b', 0})},
      {"nil", Bytes({13})},
      {"<\r\n    item\r\n      W = 1\r\n    end>", Bytes({14, 1, 1, 'W', 2, 1, 0, 0})},
      {"2.5s", Bytes({15, 0, 0, 0x20, 0x40})},
      {"15000c", Bytes({16, 0x98, 0x3A, 0, 0, 0, 0, 0, 0})},
      {"(\r\n    1)", Bytes({1, 2, 1, 0})},
  };
  for (const auto& r : rows) {
    std::string text = std::string("object X: TX\r\n  P = ") + r.value + "\r\nend\r\n";
    std::string bin = LayoutTextToBinary(text, false);
    // These are 11 bytes, so the value's type byte is at offset 11, a position the long string
    // check and the error messages below use as well.
    std::string head = "TPF0" + Bytes({2}) + "TX" + Bytes({1}) + "X" + Bytes({1}) + "P";
    EXPECT_EQ(bin, head + r.bytes + Bytes({0, 0})) << r.value;
    EXPECT_EQ(LayoutBinaryToText(bin), text) << r.value;
  }
  // Four lines of 64 letters and one more letter make 257, too many for the single length byte of
  // type 6. The text is split after 64 characters because the writer splits there.
  std::string longString = "object X: TX\r\n  P = \r\n    '" + std::string(64, 'a') + "' +\r\n";
  for (int i = 0; i < 3; ++i) longString += "    '" + std::string(64, 'a') + "' +\r\n";
  longString += "    'a'\r\nend\r\n";
  std::string bin = LayoutTextToBinary(longString, false);
  EXPECT_EQ(bin.substr(11, 5), Bytes({12, 1, 1, 0, 0}));  // vaLString, 257 bytes
  EXPECT_EQ(LayoutBinaryToText(bin), longString);
}

TEST(BinaryLayout, ObjectsRoundTripBothWays) {
  TComponentPtr<TComponent> fromText(CreateFromLayout(kText));
  std::string bin = WriteComponentLayoutBinary(fromText.get());
  // Writing the live object must give the same bytes as converting the text without creating any
  // object.
  EXPECT_EQ(bin, LayoutTextToBinary(kText));
  TComponentPtr<TComponent> fromBin(CreateFromLayout(bin));
  EXPECT_EQ(WriteComponentLayoutText(fromBin.get()), kText);
  auto* w = static_cast<TFixWidget*>(fromBin->FindComponent("W1"));
  EXPECT_EQ(w->Caption(), "caf\xC3\xA9");
  EXPECT_EQ(w->Buddy(), w);
  EXPECT_EQ(w->Ratio(), 1.5);
  EXPECT_EQ(w->Settings()->Width(), 70000);
  // The handler is stored only by name, so the recorded click shows that it was bound to the
  // form's method.
  w->Click();
  EXPECT_EQ(static_cast<TFixForm*>(fromBin.get())->clicks.size(), 1u);
}

TEST(BinaryLayout, EveryTruncationAndBadByteIsAReadErrorWithAnOffset) {
  std::string bin = LayoutTextToBinary(kText);
  for (size_t n = 0; n < bin.size(); ++n) {
    std::string cut = bin.substr(0, n);
    try {
      // For n = 0 a lone 0xFF, the first byte of the resource header, stands in for the empty
      // string.
      TComponentPtr<TComponent> c(CreateFromLayout(cut.empty() ? std::string("\xFF") : cut));
      ADD_FAILURE() << "accepted " << n << " bytes";
    } catch (const EReadError& e) {
      EXPECT_GE(e.Offset(), 0) << n;
    }
  }
  // Offsets count from the start of the data. A bad type byte is reported where it stands, at 11.
  // The lengths of 0x7FFFFFFF fail at 16, just after the length field. In the last row the header
  // takes 11 bytes and promises 9 more, but only 4 follow, so reading stops at 15.
  struct Row {
    std::string data;
    std::string message;
  } rows[] = {
      {"TPF1", "Invalid stream format at offset 0"},
      {"TPF0" + Bytes({2}) + "TX" + Bytes({1}) + "X" + Bytes({1}) + "P" + Bytes({99}),
       "Invalid property value at offset 11"},
      {"TPF0" + Bytes({2}) + "TX" + Bytes({1}) + "X" + Bytes({1}) + "P" +
           Bytes({10, 0xFF, 0xFF, 0xFF, 0x7F}),
       "Stream read error at offset 16"},
      {"TPF0" + Bytes({2}) + "TX" + Bytes({1}) + "X" + Bytes({1}) + "P" +
           Bytes({18, 0xFF, 0xFF, 0xFF, 0x7F}),
       "Stream read error at offset 16"},
      {Bytes({0xFF, 0x0B, 0}), "Invalid stream format at offset 0"},
      {Bytes({0xFF, 0x0A, 0, 'A', 0, 0x30, 0x10, 9, 0, 0, 0}) + "TPF0",
       "Stream read error at offset 15"},
  };
  for (const auto& r : rows) {
    try {
      ParseBinaryLayout(r.data);
      ADD_FAILURE() << r.message;
    } catch (const EReadError& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
    }
  }
  // Property errors in binary layouts name the offset of the property.
  std::string bad = "TPF0" + Bytes({8}) + "TFixForm" + Bytes({1}) + "F" + Bytes({0}) + Bytes({10}) +
                    "TFixWidget" + Bytes({1}) + "W" + Bytes({4}) + "Size" +
                    Bytes({6, 1, 'x', 0, 0, 0});
  // Offset 29 is where the property's name begins: 4 for the signature, 11 for the form's class
  // and name, 1 for its empty property list, 13 for the widget's class and name. The value itself
  // comes later, at 34.
  try {
    TComponentPtr<TComponent> c(CreateFromLayout(bad));
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Error reading W.Size: Invalid property value at offset 29");
  }
}

TEST(BinaryLayout, DeepNestingIsRejected) {
  std::string bin = "TPF0";
  // Each round opens an object with no name and no properties inside the one before. None is
  // closed, as the limit of 256 must strike first.
  for (int i = 0; i < 300; ++i) bin += Bytes({2}) + "TX" + Bytes({0, 0});
  try {
    ParseBinaryLayout(bin);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Detail(), "Layout nested deeper than 256 levels");
  }
  // As a value, every 0x01 opens a list within the last one. The reader must give up with an error
  // before 100000 levels use up the stack.
  std::string lists =
      "TPF0" + Bytes({2}) + "TX" + Bytes({0, 1}) + "P" + std::string(100000, '\x01');
  EXPECT_THROW(ParseBinaryLayout(lists), EReadError);
}

TEST(BinaryLayout, WhatTheTextFormCannotHoldIsRefusedByTheTextWriter) {
  // Found by fuzzing: an extended NaN once overran the digit buffer; and values that are no
  // numbers, and names that are no identifiers, were written as text that reads back as
  // something else or not at all.
  std::ifstream in(std::string(ZUN_TEST_DATA_DIR) + "/layout/binary-nan-extended.bin",
                   std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(data.empty());
  EXPECT_THROW(LayoutBinaryToText(data), EWriteError);
  // Wraps one property in an otherwise empty object and turns a refusal into text, so that one
  // table can hold both outcomes.
  auto textOf = [](const std::string& className, const std::string& name, const std::string& prop,
                   const std::string& value) {
    const std::string bin = "TPF0" + Bytes({uint8_t(className.size())}) + className +
                            Bytes({uint8_t(name.size())}) + name + Bytes({uint8_t(prop.size())}) +
                            prop + value + Bytes({0, 0});
    try {
      return LayoutBinaryToText(bin);
    } catch (const EWriteError& e) {
      return std::string("error: ") + e.what();
    }
  };
  const std::string kInt = Bytes({2, 7});
  auto ident = [](const std::string& s) { return Bytes({7, uint8_t(s.size())}) + s; };
  // An exponent with all bits set marks infinity or NaN in each floating type. Keywords are
  // refused in any case and also as the first part of a dotted name, but "end" is fine as a value.
  // The last row holds -2^-63, which rounds to zero at 18 decimals and is written without a minus
  // sign.
  struct Row {
    std::string className, name, prop, value;
    const char* text;
  } rows[] = {
      {"TX", "X", "P", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}),
       "error: The floating-point value INF has no text form"},
      {"TX", "X", "P", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}),
       "error: The floating-point value -INF has no text form"},
      {"TX", "X", "P", Bytes({15, 0, 0, 0xC0, 0x7F}),
       "error: The floating-point value NAN has no text form"},
      {"TX", "X", "P", Bytes({17, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}),
       "error: The floating-point value INF has no text form"},
      {"T X", "X", "P", kInt, "error: Class name 'T X' is not an identifier and has no text form"},
      {"", "X", "P", kInt, "error: Class name '' is not an identifier and has no text form"},
      {"TX", "1X", "P", kInt,
       "error: Component name '1X' is not an identifier and has no text form"},
      {"TX", "X", "P.", kInt,
       "error: Property name 'P.' is not an identifier and has no text form"},
      {"TX", "X", "End", kInt, "error: Property name 'End' would read as a keyword in text"},
      {"TX", "X", "inline.Width", kInt,
       "error: Property name 'inline.Width' would read as a keyword in text"},
      {"TX", "X", "P", ident("clRed green"),
       "error: Identifier 'clRed green' is not an identifier and has no text form"},
      {"TX", "X", "P", Bytes({11, 3}) + "a-b" + Bytes({0}),
       "error: Set element 'a-b' is not an identifier and has no text form"},
      // What is one reads back as it was written.
      {"TX", "", "Font.Name", ident("end"), "object TX\r\n  Font.Name = end\r\nend\r\n"},
      {"TX", "X", "P", Bytes({17, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F}),
       "object X: TX\r\n  P = 1.79769313486231E308d\r\nend\r\n"},
      {"TX", "X", "P", Bytes({16, 0xED, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xB6}),
       "object X: TX\r\n  P = -5260204364768739347c\r\nend\r\n"},
      {"TX", "X", "P", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xC0, 0xBF}),
       "object X: TX\r\n  P = 0.000000000000000000\r\nend\r\n"},
  };
  for (const Row& r : rows) {
    const std::string text = textOf(r.className, r.name, r.prop, r.value);
    EXPECT_EQ(text, r.text) << r.className << " " << r.prop;
    // Only accepted rows are read back; an error message is not layout text.
    if (!text.starts_with("error: ")) {
      EXPECT_EQ(FormatTextLayout(ParseTextLayout(text)), text);
    }
  }
}

TEST(BinaryLayout, ClassNamesThatLookLikeMarkersStayApart) {
  // Found by fuzzing: class names of 240 to 255 bytes were written without a prefix and then
  // read back as one, and an empty class name read back as the end of the parent's children.
  auto textOrError = [](const TLayoutObject& tree) {
    // A refusal becomes its message, so two trees can be compared even when neither has a text
    // form.
    try {
      return FormatTextLayout(tree);
    } catch (const EWriteError& e) {
      return std::string(e.what());
    }
  };
  for (const char* file :
       {"text-long-class-name.dfm", "binary-empty-prefix.bin", "binary-child-without-class.bin"}) {
    std::ifstream in(std::string(ZUN_TEST_DATA_DIR) + "/layout/" + file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(data.empty()) << file;
    TLayoutObject tree = ParseLayout(data);
    std::string bin = FormatBinaryLayout(tree, false);
    EXPECT_EQ(FormatBinaryLayout(ParseBinaryLayout(bin), false), bin) << file;
    EXPECT_EQ(textOrError(ParseBinaryLayout(bin)), textOrError(tree)) << file;
  }
  TLayoutObject obj;
  obj.ClassName = std::string(240, 'T');
  // A length byte of 240 would itself look like a prefix, so an explicit 0xF0 prefix goes first
  // and the length, also 0xF0, second. 256 no longer fits in the length byte and is refused.
  EXPECT_EQ(FormatBinaryLayout(obj, false).substr(4, 2), Bytes({0xF0, 240}));
  obj.ClassName = std::string(256, 'T');
  EXPECT_THROW(FormatBinaryLayout(obj, false), EWriteError);
}
