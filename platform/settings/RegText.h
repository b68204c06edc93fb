#pragma once
// Text conversions of the registry: names travel as UTF-8, string data is stored as UTF-16LE
// (as the registry keeps it, so .reg files and raw data agree byte for byte).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zun::platform::regtext {

// UTF-8 to UTF-16LE bytes; an invalid byte becomes U+FFFD.
std::string Utf8ToUtf16(std::string_view utf8);
// UTF-16LE bytes to UTF-8; an unpaired surrogate becomes U+FFFD, an odd last byte is ignored.
std::string Utf16ToUtf8(std::string_view utf16);
// Windows-1252 bytes to UTF-8.
std::string AnsiToUtf8(std::string_view ansi);
// Length in UTF-16 units, the unit the registry's name limits count in.
std::size_t Utf16Length(std::string_view utf8);
// The comparison form of a name: letters upper-cased, invalid bytes kept as they are.
// It is stored in the database, so it must never change between versions.
std::string FoldName(std::string_view utf8);
bool EqualNames(std::string_view a, std::string_view b);

// The value of a hexadecimal digit in either letter case, or -1.
int HexDigit(char c);
// Reads digits in base 10 or 16 (either letter case), with no sign or prefix, into out; false
// when there are none, one is not a digit of the base, or the value passes max.
bool ParseDigits(std::string_view digits, int base, std::uint64_t max, std::uint64_t& out);

}  // namespace zun::platform::regtext
