/*
 * Converts registry text between UTF-8, UTF-16LE bytes and Windows-1252, folds names for
 * comparison and parses digits. One family of conversions replaces what it cannot represent, while
 * the Wtf8 pair carries an unpaired surrogate as three bytes so that it survives the round trip.
 * FoldName, EqualNames and FoldIdentity share the Upper mapping, so a change there alters both the
 * folds and the digest that identifies them. The only lasting state is two function statics, the
 * locale handle and the digest, each built on first use.
 */
#include "platform/settings/RegText.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <cstdio>

#include "platform/classes/SysUtils.h"
#include "platform/classes/Utf8.h"

namespace zun::platform::regtext {
namespace {

// The low byte goes first whatever the machine's byte order: 0x20AC is appended as AC 20.
void AppendUnit(std::string& out, std::uint16_t u) {
  out += char(u & 0xFF);
  out += char(u >> 8);
}

// The C library's UTF-8 locale carries the Unicode simple case mappings and is kept up to date
// with it; C.UTF-8 is built into the C library, so it is there on every machine.
locale_t Utf8Locale() {
  // Using an explicit handle keeps folding independent of the locale the process has set. If the
  // initializer throws, the static stays unset and the next call tries again.
  static const locale_t locale = [] {
    locale_t l = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (!l) l = ::newlocale(LC_CTYPE_MASK, "C.utf8", locale_t(0));
    if (!l)
      throw ERegistryException(
          "The C.UTF-8 locale, which the registry folds names with, is missing");
    return l;
  }();
  return locale;
}

char32_t Upper(char32_t c) {
  // ASCII is settled without the locale, which is quicker and lets plain ASCII names fold even
  // where no UTF-8 locale exists.
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
  return char32_t(::towupper_l(wint_t(c), Utf8Locale()));
}

// Indexed by the byte minus 0x80: byte 0x80 gives 0x20AC, while 0x81 gives 0x0081, its own number.
constexpr char16_t kCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::string Utf8ToUtf16(std::string_view s) {
  std::string out;
  // One UTF-8 byte yields at most one two-byte unit, so twice the input is enough.
  out.reserve(s.size() * 2);
  AppendUtf16(s, out);
  return out;
}

void AppendUtf16(std::string_view s, std::string& out) {
  utf::ForEachCodePoint(
      s, [&](char32_t cp) { utf::EncodeUtf16(cp, [&](char16_t u) { AppendUnit(out, u); }); });
}

std::string Utf16ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  const std::size_t units = s.size() / 2;
  auto unit = [&](std::size_t k) {
    return std::uint16_t(static_cast<unsigned char>(s[2 * k]) |
                         (static_cast<unsigned char>(s[2 * k + 1]) << 8));
  };
  for (std::size_t k = 0; k < units;) utf::AppendUtf8(out, utf::DecodeUtf16(unit, units, k));
  return out;
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    std::size_t len;
    if (!utf::DecodeUtf8(s, i, cp, len)) return false;
    i += len;
  }
  return true;
}

namespace {

// The surrogate at s[i] written as a three-byte sequence, or 0.
char32_t SurrogateAt(std::string_view s, std::size_t i) {
  // D800 to DFFF take the form ED, A0 to BF, 80 to BF. ED A0 80 gives 0xD000 | 0x800 = 0xD800, so
  // no match can be confused with the 0 that means none. The caller keeps i below the size, or the
  // subtraction would wrap.
  if (s.size() - i < 3 || static_cast<unsigned char>(s[i]) != 0xED) return 0;
  const auto b1 = static_cast<unsigned char>(s[i + 1]), b2 = static_cast<unsigned char>(s[i + 2]);
  if (b1 < 0xA0 || b1 > 0xBF || (b2 & 0xC0) != 0x80) return 0;
  return 0xD000 | char32_t(b1 & 0x3F) << 6 | char32_t(b2 & 0x3F);
}

}  // namespace

std::string Utf16ToWtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  const std::size_t units = s.size() / 2;
  auto unit = [&](std::size_t k) {
    return char32_t(static_cast<unsigned char>(s[2 * k]) |
                    (static_cast<unsigned char>(s[2 * k + 1]) << 8));
  };
  for (std::size_t k = 0; k < units;) {
    const char32_t u = unit(k++);
    // k already stands on the unit after u. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
    // and the second k++ consumes the low half.
    if (u >= 0xD800 && u <= 0xDBFF && k < units && unit(k) >= 0xDC00 && unit(k) <= 0xDFFF) {
      utf::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(k++) - 0xDC00));
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out += char(0xE0 | (u >> 12));
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    } else {
      utf::AppendUtf8(out, u);
    }
  }
  return out;
}

bool Wtf8ToUtf16(std::string_view s, std::string& out) {
  out.clear();
  out.reserve(s.size() * 2);
  return AppendWtf8AsUtf16(s, out);
}

bool AppendWtf8AsUtf16(std::string_view s, std::string& out) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    std::size_t len;
    // Ordinary UTF-8 is tried first; the surrogate form is only the fallback for bytes the decoder
    // refuses.
    if (!utf::DecodeUtf8(s, i, cp, len)) {
      cp = SurrogateAt(s, i);
      if (!cp) return false;
      len = 3;
    }
    utf::EncodeUtf16(cp, [&](char16_t u) { AppendUnit(out, u); });
    i += len;
  }
  return true;
}

char32_t FindSurrogate(std::string_view s) {
  // Stepping by single bytes cannot match inside a character, because ED is never a continuation
  // byte.
  for (std::size_t i = 0; i < s.size(); ++i)
    if (const char32_t u = SurrogateAt(s, i)) return u;
  return 0;
}

bool HasControlCharacter(std::string_view s) {
  bool found = false;
  // The test is on code points, since bytes 80 to 9F also occur as continuation bytes of harmless
  // characters.
  utf::ForEachCodePoint(s, [&](char32_t cp) { found |= cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); });
  return found;
}

std::string AnsiToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    utf::AppendUtf8(out, b >= 0x80 && b < 0xA0 ? char32_t(kCp1252[b - 0x80]) : char32_t(b));
  }
  return out;
}

std::size_t Utf16Length(std::string_view s) {
  std::size_t n = 0;
  utf::ForEachCodePoint(s, [&](char32_t cp) { n += cp >= 0x10000 ? 2 : 1; });
  return n;
}

std::string FoldName(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    std::size_t len;
    // i advances by len after a failed decode too, so this relies on DecodeUtf8 setting len either
    // way.
    if (utf::DecodeUtf8(s, i, cp, len))
      utf::AppendUtf8(out, Upper(cp));
    else
      out += s[i];
    i += len;
  }
  return out;
}

const std::string& FoldIdentity() {
  // A digest of every pair the mapping changes: it moves whenever the C library's Unicode data
  // adds or changes a case pair.
  static const std::string identity = [] {
    std::uint64_t h = 1469598103934665603u;
    auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211u; };
    // Walks every code point, but once per process. Constants and mixing order are part of the
    // identity: changing them makes existing folds look stale.
    for (char32_t c = 0; c < 0x110000; ++c) {
      const char32_t u = Upper(c);
      if (u != c) mix(c), mix(u);
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "simple-upper:%016llx", static_cast<unsigned long long>(h));
    return std::string(buf);
  }();
  return identity;
}

bool EqualNames(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseDigits(std::string_view digits, int base, std::uint64_t max, std::uint64_t& out) {
  if (digits.empty()) return false;
  std::uint64_t v = 0;
  for (const char c : digits) {
    const int d = base == 16 ? HexDigit(c) : (c >= '0' && c <= '9') ? c - '0' : -1;
    // Checking d against max first keeps max - d below from wrapping. With base 16 and max 255,
    // "FF" passes as 15 <= 240 / 16, while "100" fails at its last digit because 16 > 15. out is
    // untouched on failure.
    if (d < 0 || std::uint64_t(d) > max) return false;
    if (v > (max - std::uint64_t(d)) / std::uint64_t(base)) return false;
    v = v * std::uint64_t(base) + std::uint64_t(d);
  }
  out = v;
  return true;
}

}  // namespace zun::platform::regtext
