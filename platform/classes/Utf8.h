#pragma once
// UTF-8 and UTF-16 code units, one rule for every module that converts text: a malformed UTF-8
// sequence (bad lead or continuation byte, truncated, overlong, a surrogate, past U+10FFFF) is
// one byte long and stands for U+FFFD, and so does an unpaired UTF-16 surrogate. Inline, as the
// text drawing paths decode every string they draw.
#include <cstddef>
#include <string>
#include <string_view>

namespace zun::platform::utf {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence at s[i] (i < s.size()) into cp and len; a malformed one returns false
// with cp U+FFFD and len 1.
inline bool DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp, std::size_t& len) {
  const auto c = static_cast<unsigned char>(s[i]);
  len = 1;
  if (c < 0x80) {
    cp = c;
    return true;
  }
  cp = kReplacement;
  const int n = (c >= 0xC2 && c <= 0xDF)   ? 1
                : (c >= 0xE0 && c <= 0xEF) ? 2
                : (c >= 0xF0 && c <= 0xF4) ? 3
                                           : 0;
  if (n == 0 || s.size() - i <= std::size_t(n)) return false;
  char32_t v = c & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    const auto d = static_cast<unsigned char>(s[i + std::size_t(k)]);
    if ((d & 0xC0) != 0x80) return false;
    v = (v << 6) | (d & 0x3F);
  }
  const char32_t minimum = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
  if (v < minimum || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  cp = v;
  len = std::size_t(n) + 1;
  return true;
}

// Calls f(cp) for each code point of s in turn, U+FFFD for each malformed byte.
template <class F>
void ForEachCodePoint(std::string_view s, F&& f) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    std::size_t len;
    DecodeUtf8(s, i, cp, len);
    f(cp);
    i += len;
  }
}

// Appends a scalar value as UTF-8.
inline void AppendUtf8(std::string& out, char32_t cp) {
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

// Hands a scalar value to put(char16_t) as one UTF-16 unit or a surrogate pair.
template <class Put>
void EncodeUtf16(char32_t cp, Put&& put) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    put(char16_t(0xD800 + (cp >> 10)));
    put(char16_t(0xDC00 + (cp & 0x3FF)));
  } else {
    put(char16_t(cp));
  }
}

// Decodes the code point at unit k of n units read through unit(index) and moves k past it.
template <class UnitAt>
char32_t DecodeUtf16(UnitAt&& unit, std::size_t n, std::size_t& k) {
  const char32_t u = unit(k++);
  if (u >= 0xD800 && u <= 0xDBFF && k < n && unit(k) >= 0xDC00 && unit(k) <= 0xDFFF) {
    const char32_t low = unit(k++);
    return 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
  }
  return u >= 0xD800 && u <= 0xDFFF ? kReplacement : u;
}

}  // namespace zun::platform::utf
