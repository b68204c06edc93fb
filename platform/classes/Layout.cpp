#include "platform/classes/Layout.h"

#include <climits>

#include "platform/classes/SysUtils.h"

namespace zun::platform {

TLayoutValue TLayoutValue::Integer(int64_t v) {
  TLayoutValue r;
  r.Int = v;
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

// Decodes one UTF-8 sequence at s[i]; false (and len 1) for a malformed one.
bool DecodeUtf8(std::string_view s, size_t i, char32_t& cp, size_t& len) {
  unsigned char c = (unsigned char)s[i];
  len = 1;
  if (c < 0x80) {
    cp = c;
    return true;
  }
  int n = (c >= 0xC2 && c <= 0xDF)   ? 1
          : (c >= 0xE0 && c <= 0xEF) ? 2
          : (c >= 0xF0 && c <= 0xF4) ? 3
                                     : 0;
  if (n == 0 || s.size() - i <= size_t(n)) return false;
  char32_t v = c & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    unsigned char d = (unsigned char)s[i + size_t(k)];
    if ((d & 0xC0) != 0x80) return false;
    v = (v << 6) | (d & 0x3F);
  }
  char32_t minimum = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
  if (v < minimum || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  cp = v;
  len = size_t(n) + 1;
  return true;
}

// Whether s is well-formed UTF-8 holding at least one non-ASCII character.
bool IsNonAsciiUtf8(std::string_view s) {
  bool nonAscii = false;
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t len;
    if (!DecodeUtf8(s, i, cp, len)) return false;
    if (cp >= 0x80) nonAscii = true;
    i += len;
  }
  return nonAscii;
}

}  // namespace

TLayoutValue TLayoutValue::String(std::string s) {
  TLayoutValue r;
  if (IsNonAsciiUtf8(s)) {
    r.Type = vaWString;
    r.WStr = Utf8ToUtf16(s);
    return r;
  }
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
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t len;
    if (!DecodeUtf8(s, i, cp, len)) cp = 0xFFFD;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
    i += len;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

bool IsBinaryLayout(std::string_view data) {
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
