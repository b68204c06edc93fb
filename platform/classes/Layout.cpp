/*
 * Turns C++ values into tagged layout values, converts between UTF-8 and UTF-16, and routes layout
 * data to the right parser. The factory functions choose the narrowest or most fitting type code,
 * and the value's Type then decides which payload field is meaningful. Input is classified by its
 * first bytes alone, so the parsers do all further checking.
 */
#include "platform/classes/Layout.h"

#include <climits>

#include "platform/classes/SysUtils.h"
#include "platform/classes/Utf8.h"

namespace zun::platform {

TLayoutValue TLayoutValue::Integer(int64_t v) {
  TLayoutValue r;
  r.Int = v;
  // Both bounds are inclusive and tested narrowest first: 127 stays vaInt8, while 200 fails that
  // test and becomes vaInt16.
  if (v >= INT8_MIN && v <= INT8_MAX)
    r.Type = vaInt8;
  else if (v >= INT16_MIN && v <= INT16_MAX)
    r.Type = vaInt16;
  else if (v >= INT32_MIN && v <= INT32_MAX)
    r.Type = vaInt32;
  else
    r.Type = vaInt64;
  return r;
}

namespace {

// Whether s is well-formed UTF-8 holding at least one non-ASCII character.
bool IsNonAsciiUtf8(std::string_view s) {
  bool nonAscii = false;
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t len;
    if (!utf::DecodeUtf8(s, i, cp, len)) return false;
    if (cp >= 0x80) nonAscii = true;
    i += len;
  }
  return nonAscii;
}

}  // namespace

TLayoutValue TLayoutValue::String(std::string s) {
  TLayoutValue r;
  // Malformed UTF-8 fails this test, so such bytes are kept unchanged in Str instead of being
  // converted with replacement characters.
  if (IsNonAsciiUtf8(s)) {
    r.Type = vaWString;
    r.WStr = Utf8ToUtf16(s);
    return r;
  }
  // The limit counts bytes: 255 still gives vaString, 256 gives vaLString.
  r.Type = s.size() > 255 ? vaLString : vaString;
  r.Str = std::move(s);
  return r;
}

TLayoutValue TLayoutValue::Boolean(bool b) {
  TLayoutValue v;
  v.Type = b ? vaTrue : vaFalse;
  return v;
}

TLayoutValue TLayoutValue::Ident(std::string s) {
  TLayoutValue r;
  r.Type = vaIdent;
  r.Str = std::move(s);
  return r;
}

std::string TLayoutValue::AsUtf8() const { return Type == vaWString ? Utf16ToUtf8(WStr) : Str; }

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  utf::ForEachCodePoint(s,
                        [&](char32_t cp) { utf::EncodeUtf16(cp, [&](char16_t u) { out += u; }); });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();)
    utf::AppendUtf8(out, utf::DecodeUtf16([&](size_t k) { return s[k]; }, s.size(), i));
  return out;
}

bool IsBinaryLayout(std::string_view data) {
  // substr clips short input, so data under four bytes simply compares unequal.
  return (!data.empty() && (unsigned char)data[0] == 0xFF) || data.substr(0, 4) == "TPF0";
}

TLayoutObject ParseLayout(std::string_view data) {
  return IsBinaryLayout(data) ? ParseBinaryLayout(data) : ParseTextLayout(data);
}

std::string LayoutTextToBinary(std::string_view text, bool wrapped) {
  return FormatBinaryLayout(ParseTextLayout(text), wrapped);
}

std::string LayoutBinaryToText(std::string_view data) {
  return FormatTextLayout(ParseBinaryLayout(data));
}

}  // namespace zun::platform
