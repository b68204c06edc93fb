/*
 * Translates registry value data to text and back, choosing the form by value type. DataText and
 * DataFromText are the two directions, built on the string, number and hexadecimal helpers around
 * them. Strings are scanned in whole UTF-16 units rather than bytes, and numbers pass through a
 * 64-bit integer whose byte order is reversed for the big-endian type. Nothing here keeps state,
 * and DataFromText assigns its output only when the whole text was accepted.
 */
#include "platform/settings/RegValueText.h"

#include <cstdio>

#include "platform/settings/RegText.h"
#include "platform/settings/RegistryStore.h"

namespace zun::platform {

std::string RegTypeName(std::uint32_t type) {
  static const char* const names[] = {"REG_NONE",
                                      "REG_SZ",
                                      "REG_EXPAND_SZ",
                                      "REG_BINARY",
                                      "REG_DWORD",
                                      "REG_DWORD_BIG_ENDIAN",
                                      "REG_LINK",
                                      "REG_MULTI_SZ",
                                      "REG_RESOURCE_LIST",
                                      "REG_FULL_RESOURCE_DESCRIPTOR",
                                      "REG_RESOURCE_REQUIREMENTS_LIST",
                                      "REG_QWORD"};
  // The type number is the index, so the order of the names matters; 12 is the first to print as
  // REG_UNKNOWN(12).
  if (type < sizeof(names) / sizeof(names[0])) return names[type];
  return "REG_UNKNOWN(" + std::to_string(type) + ")";
}

std::optional<std::uint32_t> RegTypeFromName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c -= 32;
  // Narrower than RegTypeName's list: REG_LINK, for instance, can be printed but not given.
  // REG_DWORD_LITTLE_ENDIAN is a second name for REG_DWORD.
  struct {
    const char* name;
    std::uint32_t type;
  } const types[] = {{"REG_SZ", REG_SZ},
                     {"REG_MULTI_SZ", REG_MULTI_SZ},
                     {"REG_EXPAND_SZ", REG_EXPAND_SZ},
                     {"REG_DWORD", REG_DWORD},
                     {"REG_DWORD_LITTLE_ENDIAN", REG_DWORD},
                     {"REG_DWORD_BIG_ENDIAN", REG_DWORD_BIG_ENDIAN},
                     {"REG_QWORD", REG_QWORD},
                     {"REG_BINARY", REG_BINARY},
                     {"REG_NONE", REG_NONE}};
  for (const auto& e : types)
    if (upper == e.name) return e.type;
  return std::nullopt;
}

namespace regvalue {
namespace {

// Decimal, or hexadecimal after 0x, up to max.
bool ParseNumber(std::string_view text, std::uint64_t max, std::uint64_t& out) {
  std::size_t i = 0;
  int base = 10;
  // A bare "0x" is too short for the prefix, stays decimal and fails at the x; "0x1F" gives 31.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) base = 16, i = 2;
  return regtext::ParseDigits(text.substr(i), base, max, out);
}

std::string Reversed(std::string_view bytes) { return std::string(bytes.rbegin(), bytes.rend()); }

// The caller keeps k below size / 2, so both bytes exist.
bool IsZeroUnit(std::string_view data, std::size_t k) {
  return data[2 * k] == 0 && data[2 * k + 1] == 0;
}

}  // namespace

std::string StringData(std::string_view utf8) {
  std::string data = regtext::Utf8ToUtf16(utf8);
  data.append(2, '\0');
  return data;
}

std::string FirstString(std::string_view data) {
  std::size_t units = data.size() / 2;
  // Only aligned pairs count: 41 00 00 01 holds two zero bytes in a row but no zero character.
  for (std::size_t k = 0; k < units; ++k) {
    if (IsZeroUnit(data, k)) {
      units = k;
      break;
    }
  }
  return regtext::Utf16ToUtf8(data.substr(0, units * 2));
}

std::vector<std::string> Strings(std::string_view data) {
  std::vector<std::string> items;
  std::size_t start = 0;
  const std::size_t units = data.size() / 2;
  for (std::size_t k = 0; k < units; ++k) {
    // Each zero character closes one item, even an empty one: the units a 0 b 0 0 give "a", "b"
    // and "", the last from the list's own terminator.
    if (!IsZeroUnit(data, k)) continue;
    items.push_back(regtext::Utf16ToUtf8(data.substr(2 * start, 2 * (k - start))));
    start = k + 1;
  }
  if (start < units) items.push_back(regtext::Utf16ToUtf8(data.substr(2 * start)));
  return items;
}

bool EndsWithZeroUnit(std::string_view d) {
  return d.size() >= 2 && d[d.size() - 1] == 0 && d[d.size() - 2] == 0;
}

std::uint64_t LittleEndian(std::string_view bytes) {
  std::uint64_t v = 0;
  // Starts at the last byte, the most significant: 34 12 gives 0x1234, and no bytes give 0.
  for (std::size_t i = bytes.size(); i-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[i]);
  return v;
}

std::string LittleEndianBytes(std::uint64_t value, int size) {
  std::string out;
  // size must not pass 8, since shifting a 64-bit value by 64 or more is undefined.
  for (int i = 0; i < size; ++i) out += char((value >> (8 * i)) & 0xFF);
  return out;
}

std::string HexText(std::string_view data) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(data.size() * 2);
  // The unsigned loop variable keeps b >> 4 within 0 to 15 for bytes from 0x80 up.
  for (unsigned char b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string DataText(std::uint32_t type, std::string_view data, std::string_view separator) {
  char buf[32];
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      return FirstString(data);
    case REG_MULTI_SZ: {
      // Empty items at the end come from the list terminator and would show as stray separators;
      // empty ones in the middle stay.
      auto items = Strings(data);
      while (!items.empty() && items.back().empty()) items.pop_back();
      std::string out;
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
      }
      return out;
    }
    case REG_DWORD:
      // The break leads to the hexadecimal form below, so a three-byte REG_DWORD is still shown in
      // full. At the right size 1A 00 00 00 prints as 0x1a.
      if (data.size() != 4) break;
      std::snprintf(buf, sizeof buf, "0x%x", unsigned(LittleEndian(data)));
      return buf;
    case REG_DWORD_BIG_ENDIAN:
      if (data.size() != 4) break;
      std::snprintf(buf, sizeof buf, "0x%x", unsigned(LittleEndian(Reversed(data))));
      return buf;
    case REG_QWORD:
      if (data.size() != 8) break;
      std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(LittleEndian(data)));
      return buf;
  }
  return HexText(data);
}

TextError DataFromText(std::uint32_t type, std::string_view text, std::string_view separator,
                       std::string& data) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      // Checked before converting, because StringData would quietly store U+FFFD in place of a bad
      // byte.
      if (!regtext::IsValidUtf8(text)) return TextError::NotUtf8;
      data = StringData(text);
      return TextError::None;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
    case REG_QWORD: {
      std::uint64_t v = 0;
      const bool wide = type == REG_QWORD;
      // Empty text skips the parser, which refuses it, and leaves v at 0.
      if (!text.empty() && !ParseNumber(text, wide ? UINT64_MAX : UINT32_MAX, v))
        return TextError::Invalid;
      data = LittleEndianBytes(v, wide ? 8 : 4);
      if (type == REG_DWORD_BIG_ENDIAN) data = Reversed(data);
      return TextError::None;
    }
    case REG_MULTI_SZ: {
      if (!regtext::IsValidUtf8(text)) return TextError::NotUtf8;
      std::vector<std::string_view> items;
      std::size_t start = 0;
      // The separator must not be empty, or start would never advance. With "," the text "a,b,"
      // gives "a", "b" and "", because start may equal the size; the closing "" is then dropped. A
      // lone "," gives two empty items, loses one and is refused for the other.
      while (start <= text.size() && !text.empty()) {
        const auto at = text.find(separator, start);
        items.push_back(text.substr(start, at == text.npos ? text.npos : at - start));
        if (at == text.npos) break;
        start = at + separator.size();
      }
      // A separator at the very end closes the list; an empty item anywhere else is an error.
      if (!items.empty() && items.back().empty() && text.size() >= separator.size() &&
          text.compare(text.size() - separator.size(), separator.size(), separator) == 0)
        items.pop_back();
      std::string out;
      for (const auto& item : items) {
        if (item.empty()) return TextError::Invalid;
        out += StringData(item);
      }
      // The zero unit that ends the list; with no items it is the whole data.
      out.append(2, '\0');
      data = std::move(out);
      return TextError::None;
    }
    default: {  // REG_BINARY, REG_NONE and other types: hexadecimal digit pairs
      // Pairs stand directly together: "0AFF" gives two bytes, "0A FF" is refused at the space,
      // and empty text gives empty data.
      if (text.size() % 2) return TextError::Invalid;
      std::string out;
      for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint64_t b;
        if (!regtext::ParseDigits(text.substr(i, 2), 16, 255, b)) return TextError::Invalid;
        out += char(b);
      }
      data = std::move(out);
      return TextError::None;
    }
  }
}

}  // namespace regvalue
}  // namespace zun::platform
