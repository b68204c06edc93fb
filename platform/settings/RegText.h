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
// The same, appended to out.
void AppendUtf16(std::string_view utf8, std::string& out);
// UTF-16LE bytes to UTF-8; an unpaired surrogate becomes U+FFFD, an odd last byte is ignored.
std::string Utf16ToUtf8(std::string_view utf16);
bool IsValidUtf8(std::string_view s);

// UTF-16LE bytes to UTF-8 that keeps an unpaired surrogate as its own three-byte sequence
// (ED A0 80 to ED BF BF), so that text read from a UTF-16 file converts back unit for unit.
std::string Utf16ToWtf8(std::string_view utf16);
// The reverse; false for a byte that is neither UTF-8 nor such a surrogate sequence.
bool Wtf8ToUtf16(std::string_view wtf8, std::string& utf16);
// The same, appended to out (which holds part of it on false).
bool AppendWtf8AsUtf16(std::string_view wtf8, std::string& out);
// The first unpaired surrogate in text made by Utf16ToWtf8, or 0.
char32_t FindSurrogate(std::string_view wtf8);
// Whether a key name holds a control character (U+0000 to U+001F, U+007F to U+009F).
bool HasControlCharacter(std::string_view utf8);
// Windows-1252 bytes to UTF-8.
std::string AnsiToUtf8(std::string_view ansi);
// Length in UTF-16 units, the unit the registry's name limits count in.
std::size_t Utf16Length(std::string_view utf8);
// The comparison form of a name: each letter mapped by the Unicode simple uppercase mapping (as
// the C library's UTF-8 locale has it), invalid bytes kept as they are. It is stored in the
// database; a store folded under another mapping is folded again when it is opened.
std::string FoldName(std::string_view utf8);
// Identifies the mapping FoldName uses, so that a store knows when its folds are stale.
const std::string& FoldIdentity();
bool EqualNames(std::string_view a, std::string_view b);

// The value of a hexadecimal digit in either letter case, or -1.
int HexDigit(char c);
// Reads digits in base 10 or 16 (either letter case), with no sign or prefix, into out; false
// when there are none, one is not a digit of the base, or the value passes max.
bool ParseDigits(std::string_view digits, int base, std::uint64_t max, std::uint64_t& out);

}  // namespace zun::platform::regtext
