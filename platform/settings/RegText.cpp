#include "platform/settings/RegText.h"

#include <cstdint>

#include "platform/classes/Utf8.h"

namespace zun::platform::regtext {
namespace {

void AppendUnit(std::string& out, std::uint16_t u) {
  out += char(u & 0xFF);
  out += char(u >> 8);
}

// Simple upper-case mapping of the scripts that names are realistically written in.
char32_t Upper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    const bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (evenUpper && (c & 1)) return c - 1;
    if (oddUpper && !(c & 1)) return c - 1;
    return c;
  }
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 0x20;
  if (c == 0x3C2) return 0x3A3;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (c >= 0x460 && c <= 0x481 && (c & 1)) return c - 1;
  if (c >= 0x48A && c <= 0x4BF && (c & 1)) return c - 1;
  if (c >= 0x1E00 && c <= 0x1EFF && (c < 0x1E96 || c > 0x1E9F) && (c & 1)) return c - 1;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
  return c;
}

constexpr char16_t kCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::string Utf8ToUtf16(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  utf::ForEachCodePoint(
      s, [&](char32_t cp) { utf::EncodeUtf16(cp, [&](char16_t u) { AppendUnit(out, u); }); });
  return out;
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
    if (utf::DecodeUtf8(s, i, cp, len))
      utf::AppendUtf8(out, Upper(cp));
    else
      out += s[i];
    i += len;
  }
  return out;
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
    if (d < 0 || std::uint64_t(d) > max) return false;
    if (v > (max - std::uint64_t(d)) / std::uint64_t(base)) return false;
    v = v * std::uint64_t(base) + std::uint64_t(d);
  }
  out = v;
  return true;
}

}  // namespace zun::platform::regtext
