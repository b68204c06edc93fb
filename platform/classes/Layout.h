#pragma once
// Form layouts as data: the tree that the text and the binary form both parse into and are
// written from, independent of any class. Streaming.h turns it into components and back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zun::platform {

// The binary value codes, as stored after `TPF0`.
enum class TValueType : uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
  vaDouble = 21,
};
using enum TValueType;

struct TLayoutItem;

struct TLayoutValue {
  TValueType Type = vaNull;
  int64_t Int = 0;        // integers; the raw x10000 value of vaCurrency
  long double Float = 0;  // vaExtended, vaSingle, vaDate, vaDouble
  std::string Str;        // strings (bytes; vaUTF8String as UTF-8), identifiers, binary data
  std::u16string WStr;    // vaWString
  std::vector<std::string> Set;
  std::vector<TLayoutValue> List;
  std::vector<TLayoutItem> Items;

  static TLayoutValue Integer(int64_t v);     // the smallest integer kind that holds v
  static TLayoutValue String(std::string s);  // vaString/vaLString, or vaWString for UTF-8 text
  static TLayoutValue Ident(std::string s);
  static TLayoutValue Boolean(bool b);
  bool IsInteger() const {
    return Type == vaInt8 || Type == vaInt16 || Type == vaInt32 || Type == vaInt64;
  }
  bool IsString() const {
    return Type == vaString || Type == vaLString || Type == vaWString || Type == vaUTF8String;
  }
  bool IsFloat() const {
    return Type == vaExtended || Type == vaSingle || Type == vaDate || Type == vaDouble ||
           Type == vaCurrency;
  }
  std::string AsUtf8() const;  // the text of any string kind
};

struct TLayoutProperty {
  std::string Name;  // may be a dotted path
  TLayoutValue Value;
  int64_t Pos = 0;  // line (text) or offset (binary)
};

struct TLayoutItem {              // one item of a collection
  TValueType OrderType = vaNull;  // vaNull: no `[n]`
  int64_t Order = 0;
  std::vector<TLayoutProperty> Props;
  int64_t Pos = 0;
};

enum TFilerFlag : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

struct TLayoutObject {
  uint8_t Flags = 0;
  TValueType ChildPosType = vaNull;
  int64_t ChildPos = 0;
  std::string ClassName;
  std::string Name;
  std::vector<TLayoutProperty> Props;
  std::vector<TLayoutObject> Children;
  int64_t Pos = 0;
  bool FromBinary = false;  // positions are offsets, not lines
};

// Objects, lists and collections may nest this deep; deeper input is rejected.
inline constexpr int kMaxLayoutDepth = 256;

// The text form. Parse errors are EReadError naming the line.
TLayoutObject ParseTextLayout(std::string_view text);
std::string FormatTextLayout(const TLayoutObject& root);  // the class library's style, CRLF

// The binary form: `TPF0` data, optionally inside the `FF 0A 00` resource wrapper.
TLayoutObject ParseBinaryLayout(std::string_view data);  // either; errors name the offset
std::string FormatBinaryLayout(const TLayoutObject& root, bool wrapped = true);
bool IsBinaryLayout(std::string_view data);        // first byte FF or `TPF0`
TLayoutObject ParseLayout(std::string_view data);  // text or binary by the first bytes

std::string LayoutTextToBinary(std::string_view text, bool wrapped = true);
std::string LayoutBinaryToText(std::string_view data);

// UTF-8 <-> UTF-16, replacing malformed input with U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

}  // namespace zun::platform
