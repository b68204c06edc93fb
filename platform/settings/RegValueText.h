#pragma once
// Registry value data to and from text: what a query shows, what the command line's data gives,
// and the pieces .reg files and the registry classes build their values from. String data is
// UTF-16LE with a zero terminator, numbers little-endian, as the registry keeps them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zun::platform {

// The type's name as the reg tool prints it (REG_SZ, REG_DWORD, ...).
std::string RegTypeName(std::uint32_t type);
// The type a name given on the command line stands for (either letter case), or nullopt.
std::optional<std::uint32_t> RegTypeFromName(std::string_view name);

namespace regvalue {

// UTF-8 text as string data, its terminator added; an invalid byte becomes U+FFFD.
std::string StringData(std::string_view utf8);
// The text of string data up to its first zero character (all of it when there is none).
std::string FirstString(std::string_view data);
// The texts of string data split at its zero characters; a last text without terminator counts.
std::vector<std::string> Strings(std::string_view data);
// Whether data already ends in a zero character (its last two bytes, also at an odd length).
bool EndsWithZeroUnit(std::string_view data);

// Bytes read as a little-endian number (at most eight), and a number as size such bytes.
std::uint64_t LittleEndian(std::string_view bytes);
std::string LittleEndianBytes(std::uint64_t value, int size);

// The bytes as upper-case hexadecimal digits, two a byte, nothing between them.
std::string HexText(std::string_view data);

// The data as a query shows it: the first string, the strings of REG_MULTI_SZ with separator
// between them, numbers as 0x..., and anything else (or a number of the wrong size) as HexText.
std::string DataText(std::uint32_t type, std::string_view data, std::string_view separator);

// Data given as text: strings as they are (REG_MULTI_SZ's split at separator, empty ones
// refused except one closing the list), numbers in decimal or 0x hexadecimal (empty is 0), and
// anything else as hexadecimal digit pairs.
enum class TextError { None, Invalid, NotUtf8 };
TextError DataFromText(std::uint32_t type, std::string_view text, std::string_view separator,
                       std::string& data);

}  // namespace regvalue
}  // namespace zun::platform
