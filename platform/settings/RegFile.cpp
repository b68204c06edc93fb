#include "platform/settings/RegFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/settings/RegText.h"
#include "platform/settings/RegValueText.h"

namespace zun::platform {
namespace {

struct RootName {
  const char* longName;
  const char* shortName;
  HKEY key;
};
// SplitRootPath returns the long name from here, whatever case or short form the input had.
constexpr RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", "HKU", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", "HKCC", HKEY_CURRENT_CONFIG},
};

// Folds ASCII letters alone and does not depend on the locale; other bytes must match exactly.
bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

using regtext::HexDigit;
using regvalue::EndsWithZeroUnit;

// The text is a view into the string that was split, which must outlive the line unchanged.
// Numbers start at 1 and serve error messages.
struct Line {
  std::string_view text;
  int number;
};

// Splits at CR, LF and CRLF.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back({text.substr(start, i - start), number++});
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  // A break at the very end adds no empty line.
  if (start < text.size()) lines.push_back({text.substr(start), number});
  return lines;
}

class Importer {
 public:
  // utf16: the text came from UTF-16 and may hold unpaired surrogates (see Utf16ToWtf8).
  Importer(RegistryStore& store, std::vector<Line> lines, bool ansiData, bool utf16)
      : store_(store), lines_(std::move(lines)), ansiData_(ansiData), utf16_(utf16) {}

  RegImportStats Run(std::size_t first, bool win31) {
    // Errors leave by exception before Commit is reached, so the changes are committed together or
    // not at all.
    RegistryStore::Transaction tx(store_, true);
    // HexList also moves index_ when a value spans lines, and the loop then goes on after the last
    // line it consumed.
    for (index_ = first; index_ < lines_.size(); ++index_) {
      std::string_view s = lines_[index_].text;
      while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
      if (s.empty()) continue;
      // In this format every non-blank line is read as a key. In the other formats, lines with a
      // different start, such as ';' comments, are passed over.
      if (win31) {
        Win31Line(s);
      } else if (s.front() == '[') {
        KeyLine(s);
      } else if (s.front() == '@' || s.front() == '"') {
        ValueLine(s);
      }
    }
    tx.Commit();
    return stats_;
  }

 private:
  // Reports the line that index_ points at, so code that moves index_ also decides which line is
  // blamed.
  [[noreturn]] void Error(const std::string& reason) const {
    throw ERegImportError(lines_[index_].number, reason);
  }

  // Names are kept exactly or not at all.
  void CheckName(std::string_view name, const char* what) const {
    if (regtext::IsValidUtf8(name)) return;
    // Just selects the more precise message; an invalid name throws either way.
    if (const char32_t u = regtext::FindSurrogate(name)) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "U+%04X", unsigned(u));
      Error(std::string("the ") + what + " holds the unpaired surrogate " + buf +
            ", which a name cannot keep");
    }
    Error(std::string("the ") + what + " is not valid UTF-8");
  }

  // String data as UTF-16LE, unit for unit what the file holds.
  std::string StringData(std::string_view text) const {
    std::string data;
    if (utf16_) {
      // Text from a UTF-16 file may carry an unpaired surrogate into the data, which the strict
      // UTF-8 check below would refuse.
      if (!regtext::Wtf8ToUtf16(text, data)) Error("the data is not valid UTF-16");
    } else {
      if (!regtext::IsValidUtf8(text)) Error("the data is not valid UTF-8");
      data = regtext::Utf8ToUtf16(text);
    }
    // The terminator is part of the stored data: "ab" becomes 61 00 62 00 00 00, and an empty text
    // becomes two zero bytes.
    data.append(2, '\0');
    return data;
  }

  // The key below HKEY_CURRENT_USER that a full path names; errors for other roots.
  std::string KeyPath(std::string_view full) const {
    CheckName(full, "key name");
    // Passing false means that short names such as HKCU are not accepted in a file.
    const auto rp = SplitRootPath(full, false);
    if (!rp) Error("'" + std::string(full) + "' does not start with a root key");
    if (rp->root != HKEY_CURRENT_USER)
      Error(rp->longName + " is not kept in the per-user registry");
    return rp->path;
  }

  RegKeyId OpenPath(const std::string& path) {
    RegKeyId id;
    if (store_.CreateKey(RegistryStore::kCurrentUser, path, id) != RegStatus::Ok)
      Error("invalid key name '" + path + "'");
    return id;
  }

  void KeyLine(std::string_view s) {
    // Reset before anything can return. After a deletion, or a bracket followed by a blank, the
    // value lines below have no key; they are still checked but not stored.
    current_.reset();
    if (s.size() > 1 && IsBlank(s[1])) return;  // not a key line at all
    // The last ']' closes the name, so a key name may itself contain brackets:
    // "[HKEY_CURRENT_USER\a]b]" names the key a]b.
    const auto close = s.rfind(']');
    if (close == std::string_view::npos) Error("missing ']' after the key name");
    std::string_view name = s.substr(1, close - 1);
    if (!name.empty() && name.front() == '-') {
      const std::string path = KeyPath(name.substr(1));
      if (path.empty()) Error("a root key cannot be deleted");
      const auto st = store_.DeleteTree(RegistryStore::kCurrentUser, path);
      // A status other than these two passes without an error and is not counted.
      if (st == RegStatus::InvalidName) Error("invalid key name '" + path + "'");
      if (st == RegStatus::Ok) ++stats_.deleted;
      return;
    }
    current_ = OpenPath(KeyPath(name));
    // Counts key lines, so a key that is named twice counts twice.
    ++stats_.keys;
  }

  // Reads a quoted text starting after its opening quote and hands piece its text in order:
  // runs as written and resolved escapes. pos ends after the closing quote. Pieces end only
  // before or after an ASCII byte, so they never split a character.
  template <class Piece>
  void QuotedPieces(std::string_view s, std::size_t& pos, Piece&& piece) const {
    while (true) {
      const std::size_t start = pos;
      while (pos < s.size() && s[pos] != '"' && s[pos] != '\\') ++pos;
      if (pos > start) piece(s.substr(start, pos - start));
      if (pos >= s.size()) Error("missing closing quote");
      if (s[pos++] == '"') return;
      if (pos >= s.size()) Error("missing closing quote");
      switch (s[pos]) {
        case '\\':
          piece("\\");
          break;
        case '"':
          piece("\"");
          break;
        case 'n':
          piece("\n");
          break;
        case 'r':
          piece("\r");
          break;
        case '0':
          Error("'\\0' is not allowed in a string");
        default:  // unknown escapes stay as written: the character starts the next run
          piece("\\");
          continue;
      }
      ++pos;
    }
  }

  std::string QuotedText(std::string_view s, std::size_t& pos) const {
    std::string out;
    QuotedPieces(s, pos, [&](std::string_view piece) { out += piece; });
    return out;
  }

  // The quoted text at pos (after its opening quote) as string data, UTF-16LE, handed to put in
  // pieces of about kPiece bytes, without the terminator. Errors as StringData.
  template <class Put>
  void QuotedStringData(std::string_view s, std::size_t pos, Put&& put) const {
    std::string units;
    QuotedPieces(s, pos, [&](std::string_view text) {
      // Long runs are converted a piece at a time, cut where a character starts.
      while (!text.empty()) {
        std::size_t n = std::min(text.size(), kPiece / 2);
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
          --n;
        if (n == 0) n = text.size();
        const std::string_view part = text.substr(0, n);
        if (utf16_) {
          if (!regtext::AppendWtf8AsUtf16(part, units)) Error("the data is not valid UTF-16");
        } else {
          if (!regtext::IsValidUtf8(part)) Error("the data is not valid UTF-8");
          regtext::AppendUtf16(part, units);
        }
        text.remove_prefix(n);
        if (units.size() >= kPiece) {
          put(std::string_view(units));
          units.clear();
        }
      }
    });
    if (!units.empty()) put(std::string_view(units));
  }

  // Quoted string data: held whole when it is small; else measured first and then converted
  // straight into the store, so that a long text is never held as data, too.
  void QuotedValue(std::string_view s, std::size_t start, const std::string& name) {
    std::size_t end = start;
    QuotedPieces(s, end, [](std::string_view) {});
    ExpectEnd(s, end);
    if (end - start < kPiece) {
      std::string data;
      QuotedStringData(s, start, [&](std::string_view piece) { data += piece; });
      data.append(2, '\0');
      if (!current_) return;  // a value before any key is not stored
      if (store_.SetValue(*current_, name, REG_SZ, data) != RegStatus::Ok)
        Error("cannot store the value");
    } else {
      std::uint64_t size = 2;
      QuotedStringData(s, start, [&](std::string_view piece) { size += piece.size(); });
      if (!current_) return;
      const auto fill = [&](const RegistryStore::PutPiece& put) {
        QuotedStringData(s, start, put);
        put(std::string_view("\0\0", 2));
      };
      if (store_.SetValueInPieces(*current_, name, REG_SZ, size, fill) != RegStatus::Ok)
        Error("cannot store the value");
    }
    ++stats_.values;
  }

  // Blanks may follow the data, and so may a comment that starts with ';'.
  void ExpectEnd(std::string_view s, std::size_t pos) const {
    while (pos < s.size() && IsBlank(s[pos])) ++pos;
    if (pos < s.size() && s[pos] != ';') Error("unexpected text after the data");
  }

  void ValueLine(std::string_view s) {
    std::string name;
    std::size_t pos = 1;
    if (s.front() == '"') name = QuotedText(s, pos);
    while (pos < s.size() && IsBlank(s[pos])) ++pos;
    if (pos >= s.size() || s[pos] != '=') Error("missing '=' after the value name");
    ++pos;
    while (pos < s.size() && IsBlank(s[pos])) ++pos;
    CheckName(name, "value name");
    if (!RegistryStore::ValidValueName(name)) Error("invalid value name");

    std::uint32_t type;
    std::string data;
    const std::string_view rest = s.substr(pos);
    if (!rest.empty() && rest.front() == '-') {
      ExpectEnd(s, pos + 1);
      if (current_) {
        const auto st = store_.DeleteValue(*current_, name);
        if (st == RegStatus::Ok) ++stats_.deleted;
      }
      return;
    }
    if (!rest.empty() && rest.front() == '"') {
      QuotedValue(s, pos + 1, name);
      return;
    } else if (rest.size() >= 6 && AsciiEqualNoCase(rest.substr(0, 6), "dword:")) {
      pos += 6;
      std::uint32_t v = 0;
      int digits = 0;
      while (pos < s.size() && HexDigit(s[pos]) >= 0) {
        if (++digits > 8) Error("a dword holds at most 8 hexadecimal digits");
        v = (v << 4) | std::uint32_t(HexDigit(s[pos++]));
      }
      if (digits == 0) Error("missing dword digits");
      ExpectEnd(s, pos);
      type = REG_DWORD;
      data = regvalue::LittleEndianBytes(v, 4);
    } else if (rest.size() >= 3 && AsciiEqualNoCase(rest.substr(0, 3), "hex")) {
      pos += 3;
      type = REG_BINARY;
      if (pos < s.size() && s[pos] == '(') {
        ++pos;
        std::uint64_t t = 0;
        int digits = 0;
        while (pos < s.size() && HexDigit(s[pos]) >= 0) {
          t = (t << 4) | std::uint64_t(HexDigit(s[pos++]));
          if (++digits > 8) Error("invalid value type");
        }
        if (digits == 0 || pos >= s.size() || s[pos] != ')') Error("invalid value type");
        ++pos;
        type = std::uint32_t(t);
      }
      if (pos >= s.size() || s[pos] != ':') Error("missing ':' after the value type");
      data = HexList(s, pos + 1);
      if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
        if (ansiData_) data = regtext::Utf8ToUtf16(regtext::AnsiToUtf8(data));
        if (!EndsWithZeroUnit(data)) data.append(2, '\0');
      }
    } else {
      Error("unrecognised value data");
    }
    if (!current_) return;  // a value before any key is not stored
    if (store_.SetValue(*current_, name, type, data) != RegStatus::Ok)
      Error("cannot store the value");
    ++stats_.values;
  }

  // Bytes written as hex pairs separated by commas, continued after a trailing '\'.
  std::string HexList(std::string_view s, std::size_t pos) {
    std::string out;
    // Kept across a continuation, so "01,\" may go on with "02" on the next line, whereas "01\"
    // followed by "02" is an error.
    bool needByte = false;  // after a comma
    const std::size_t first = index_;
    while (true) {
      while (pos < s.size() && IsBlank(s[pos])) ++pos;
      if (pos >= s.size() || s[pos] == ';') {
        if (needByte) Error("a byte must follow ','");
        return out;
      }
      if (s[pos] == '\\') {
        ExpectEnd(s, pos + 1);
        // Blank lines and comment lines between the pieces are skipped.
        while (true) {
          if (index_ + 1 >= lines_.size()) {
            index_ = first;  // a file cut off: the value it holds is incomplete
            Error("the file ends inside the value");
          }
          // index_ moves together with s, so that errors name the line on which the piece stands.
          ++index_;
          s = lines_[index_].text;
          pos = 0;
          while (pos < s.size() && IsBlank(s[pos])) ++pos;
          if (pos < s.size() && s[pos] != ';') break;
        }
        continue;
      }
      // In "123" the first two digits make a byte and the 3 ends up here, since no comma came
      // before it.
      if (!out.empty() && !needByte) Error("missing ',' between bytes");
      const int hi = HexDigit(s[pos]);
      if (hi < 0) Error("invalid hexadecimal byte");
      ++pos;
      int value = hi;
      // One digit is enough: "5" is 05, while "1f" is 1 * 16 + 15 = 31.
      if (pos < s.size() && HexDigit(s[pos]) >= 0) value = value * 16 + HexDigit(s[pos++]);
      out += char(value);
      needByte = false;
      while (pos < s.size() && IsBlank(s[pos])) ++pos;
      if (pos < s.size() && s[pos] == ',') {
        ++pos;
        needByte = true;
      }
    }
  }

  // REGEDIT (Windows 3.1): "HKEY_CLASSES_ROOT\path = text" sets the key's default value.
  void Win31Line(std::string_view s) {
    // The first " = " splits the line, and further ones belong to the text. Quotes and backslashes
    // in the text are stored as they stand.
    const auto eq = s.find(" = ");
    std::string_view key = eq == s.npos ? s : s.substr(0, eq);
    const RegKeyId id = OpenPath(KeyPath(key));
    // A line without a text still creates its key.
    if (eq == s.npos) return;
    const std::string data = StringData(s.substr(eq + 3));
    if (store_.SetValue(id, "", REG_SZ, data) != RegStatus::Ok) Error("cannot store the value");
    ++stats_.values;
  }

  static constexpr std::size_t kPiece = std::size_t(1) << 20;

  RegistryStore& store_;
  std::vector<Line> lines_;
  bool ansiData_;
  bool utf16_;
  std::size_t index_ = 0;
  std::optional<RegKeyId> current_;
  RegImportStats stats_;
};

// Writes the escapes that QuotedText undoes. A raw line break in a name would make SplitLines cut
// the value line in two.
std::string EscapeName(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The exported file, UTF-16LE after its byte order mark, handed on in pieces of about kPiece
// bytes as it is made: a value's data is read and written a piece at a time.
class RegWriter {
 public:
  static constexpr std::size_t kPiece = std::size_t(1) << 20;

  explicit RegWriter(const std::function<void(std::string_view)>& write)
      : write_(write), out_("\xFF\xFE") {}
  void Text(std::string_view utf8) {
    regtext::AppendUtf16(utf8, out_);
    Spill();
  }
  void Units(std::string_view utf16) {
    out_.append(utf16);
    Spill();
  }
  void Flush() {
    if (!out_.empty()) write_(out_);
    out_.clear();
  }

 private:
  void Spill() {
    if (out_.size() >= kPiece) Flush();
  }
  const std::function<void(std::string_view)>& write_;
  std::string out_;
};

std::uint16_t UnitAt(std::string_view utf16, std::size_t k) {
  return std::uint16_t(static_cast<unsigned char>(utf16[2 * k]) |
                       static_cast<unsigned char>(utf16[2 * k + 1]) << 8);
}

// Calls piece with the value's data up to end, a piece of at most kPiece bytes (an even
// number) at a time.
template <class Piece>
void ReadPieces(RegistryStore& store, const RegValueHeader& v, std::uint64_t end, Piece&& piece) {
  store.ReadValuePieces(v, 0, end, RegWriter::kPiece, piece);
}

// Whether REG_SZ data is written as "..." and reproduced exactly on import: it ends in one zero
// character and holds no other, its characters are whole (no odd byte, no unpaired surrogate)
// and no line break is among them.
bool Quotable(RegistryStore& store, const RegValueHeader& v) {
  if (v.Size < 2 || v.Size % 2 != 0) return false;
  std::string last;
  store.ReadValuePieces(v, v.Size - 2, v.Size, 2, [&](std::string_view p) { last = p; });
  if (last[0] != 0 || last[1] != 0) return false;
  bool ok = true, highPending = false;
  ReadPieces(store, v, v.Size - 2, [&](std::string_view piece) {
    for (std::size_t k = 0; ok && k < piece.size() / 2; ++k) {
      const std::uint16_t u = UnitAt(piece, k);
      const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
      if (u == 0 || u == '\r' || u == '\n' || (low && !highPending) || (highPending && !low))
        ok = false;
      highPending = high;
    }
  });
  return ok && !highPending;
}

void ExportValue(RegistryStore& store, const RegValueHeader& v, RegWriter& out) {
  const std::string name =
      v.Name.empty() ? "@=" : std::string("\"").append(EscapeName(v.Name)).append("\"=");
  out.Text(name);
  if (v.Type == REG_SZ && Quotable(store, v)) {
    // The characters as they are, a backslash before each backslash and quote.
    out.Text("\"");
    ReadPieces(store, v, v.Size - 2, [&](std::string_view piece) {
      std::size_t from = 0;
      for (std::size_t k = 0; k < piece.size() / 2; ++k) {
        const std::uint16_t u = UnitAt(piece, k);
        if (u != '\\' && u != '"') continue;
        out.Units(piece.substr(from, 2 * k - from));
        out.Text("\\");
        from = 2 * k;
      }
      out.Units(piece.substr(from));
    });
    out.Text("\"\r\n");
    return;
  }
  char buf[32];
  if (v.Type == REG_DWORD && v.Size == 4) {
    std::string data;
    store.ReadValuePieces(v, 0, 4, 4, [&](std::string_view p) { data = p; });
    std::snprintf(buf, sizeof buf, "dword:%08x", unsigned(regvalue::LittleEndian(data)));
    out.Text(std::string(buf) + "\r\n");
    return;
  }
  std::string prefix;
  if (v.Type == REG_BINARY) {
    prefix = "hex:";
  } else {
    std::snprintf(buf, sizeof buf, "hex(%x):", v.Type);
    prefix = buf;
  }
  out.Text(prefix);
  // Lines end after the byte that reaches column 77; the name counts on the first.
  std::size_t count = regtext::Utf16Length(name) + prefix.size();
  std::uint64_t i = 0;
  std::string text;
  ReadPieces(store, v, v.Size, [&](std::string_view piece) {
    text.clear();
    for (const char c : piece) {
      std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(c));
      text += buf;
      if (++i == v.Size) break;
      text += ',';
      count += 3;
      if (count >= 77) {
        text += "\\\r\n  ";
        count = 2;
      }
    }
    out.Text(text);
  });
  out.Text("\r\n");
}

void ExportKey(RegistryStore& store, RegKeyId key, const std::string& path, RegWriter& out) {
  out.Text("\r\n[" + path + "]\r\n");
  for (const auto& v : store.ValueHeaders(key)) ExportValue(store, v, out);
  for (const auto& sub : store.SubKeys(key)) ExportKey(store, sub.Id, path + "\\" + sub.Name, out);
}

}  // namespace

std::optional<RegRootPath> SplitRootPath(std::string_view text, bool allowShort) {
  const auto slash = text.find('\\');
  const std::string_view root = text.substr(0, slash);
  // Without a backslash, slash + 1 would wrap to 0 and give the root name as the path. Trailing
  // backslashes are dropped next: "hkcu\Software\", with short names allowed, yields
  // HKEY_CURRENT_USER and "Software".
  std::string_view rest = slash == text.npos ? std::string_view() : text.substr(slash + 1);
  while (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
  for (const auto& r : kRoots) {
    if (AsciiEqualNoCase(root, r.longName) || (allowShort && AsciiEqualNoCase(root, r.shortName)))
      return RegRootPath{r.key, r.longName, std::string(rest)};
  }
  return std::nullopt;
}

RegImportStats ImportRegFile(RegistryStore& store, std::string_view bytes) {
  // The text is the bytes themselves unless it has to be converted: files may be large.
  std::string converted;
  std::string_view text;
  bool eightBit = true, utf16 = false;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    converted = regtext::Utf16ToWtf8(bytes.substr(2));
    text = converted;
    eightBit = false;
    utf16 = true;
  } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    text = bytes.substr(3);
    eightBit = false;
  } else {
    text = bytes;
  }
  auto lines = SplitLines(text);
  std::string_view header = lines.empty() ? std::string_view() : lines[0].text;
  while (!header.empty() && IsBlank(header.back())) header.remove_suffix(1);
  bool ansi = false, win31 = false;
  if (header == "Windows Registry Editor Version 5.00") {
    // Version 5 without a BOM is read as UTF-8.
  } else if (header == "REGEDIT4") {
    ansi = eightBit;
  } else if (header == "REGEDIT") {
    win31 = true;
    ansi = eightBit;
  } else {
    throw ERegNotAScript();
  }
  if (utf16 && bytes.size() % 2 != 0)
    throw ERegImportError(lines.back().number, "the file ends inside a character");
  const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  if (ansi && !std::all_of(text.begin(), text.end(), isAscii)) {
    // Names and quoted texts are converted with the whole file; the hex bytes of its string
    // values are ANSI too and are converted when they are stored.
    converted = regtext::AnsiToUtf8(text);
    text = converted;
    lines = SplitLines(text);
  }
  Importer importer(store, std::move(lines), ansi, utf16);
  return importer.Run(1, win31);
}

void ExportRegFile(RegistryStore& store, RegKeyId key, const std::string& fullPath,
                   const std::function<void(std::string_view)>& write) {
  RegWriter out(write);
  out.Text("Windows Registry Editor Version 5.00\r\n");
  {
    RegistryStore::Transaction snapshot(store, false);
    ExportKey(store, key, fullPath, out);
    snapshot.Commit();
  }
  out.Text("\r\n");
  out.Flush();
}

std::string ExportRegFile(RegistryStore& store, RegKeyId key, const std::string& fullPath) {
  std::string file;
  ExportRegFile(store, key, fullPath, [&](std::string_view piece) { file += piece; });
  return file;
}

}  // namespace zun::platform
