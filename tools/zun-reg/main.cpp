// zun-reg: the reg command over the per-user registry store (query, add, delete, import, export).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/classes/SysUtils.h"
#include "platform/settings/RegFile.h"
#include "platform/settings/RegText.h"
#include "platform/settings/RegistryStore.h"

using namespace zun::platform;

namespace {

constexpr const char* kEol = "\r\n";
constexpr const char* kSuccess = "The operation completed successfully.";
constexpr const char* kNotFound =
    "ERROR: The system was unable to find the specified registry key or value.";
constexpr const char* kAccessDenied = "ERROR: Access is denied.";
constexpr const char* kCanceled = "The operation was canceled by the user.";

const char* const kGeneralHelp =
    "REG Operation [Parameter List]\r\n"
    "\r\n"
    "  Operation  [ QUERY | ADD | DELETE | IMPORT | EXPORT ]\r\n"
    "\r\n"
    "Return Code: (Except for REG COMPARE)\r\n"
    "\r\n"
    "  0 - Successful\r\n"
    "  1 - Failed\r\n"
    "\r\n"
    "For help on a specific operation type:\r\n"
    "\r\n"
    "  REG Operation /?\r\n"
    "\r\n"
    "The keys live in the per-user store at $ZUN_REGISTRY, else\r\n"
    "$XDG_CONFIG_HOME/zun/registry.db, else ~/.config/zun/registry.db.\r\n";

struct OpHelp {
  const char* name;
  const char* text;
};
const OpHelp kHelp[] = {
    {"QUERY",
     "REG QUERY KeyName [/v ValueName | /ve] [/s]\r\n"
     "\r\n"
     "  KeyName    ROOTKEY\\SubKey, ROOTKEY being HKCU or HKEY_CURRENT_USER\r\n"
     "  /v         Queries the value ValueName\r\n"
     "  /ve        Queries the default value\r\n"
     "  /s         Queries all subkeys and values recursively\r\n"},
    {"ADD",
     "REG ADD KeyName [/v ValueName | /ve] [/t Type] [/s Separator] [/d Data] [/f]\r\n"
     "\r\n"
     "  /v         The value name to add\r\n"
     "  /ve        Adds the default value\r\n"
     "  /t         REG_SZ (default), REG_MULTI_SZ, REG_EXPAND_SZ, REG_DWORD, REG_QWORD,\r\n"
     "             REG_BINARY, REG_NONE\r\n"
     "  /s         The separator of REG_MULTI_SZ items (default \\0)\r\n"
     "  /d         The data\r\n"
     "  /f         Overwrites an existing value without asking\r\n"},
    {"DELETE",
     "REG DELETE KeyName [/v ValueName | /ve | /va] [/f]\r\n"
     "\r\n"
     "  /v         Deletes the value ValueName\r\n"
     "  /ve        Deletes the default value\r\n"
     "  /va        Deletes all values of the key\r\n"
     "  /f         Deletes without asking\r\n"
     "  Without /v, /ve or /va the key is deleted with all its subkeys.\r\n"},
    {"IMPORT",
     "REG IMPORT FileName\r\n"
     "\r\n"
     "  FileName   A .reg file (REGEDIT4, or version 5 in UTF-16LE or UTF-8).\r\n"
     "             A file with an error imports nothing.\r\n"},
    {"EXPORT",
     "REG EXPORT KeyName FileName [/y]\r\n"
     "\r\n"
     "  FileName   The .reg file to write (version 5, UTF-16LE)\r\n"
     "  /y         Overwrites an existing file without asking\r\n"},
};

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c -= 32;
  return s;
}

struct Failure {
  std::string message;  // printed on standard error
};

[[noreturn]] void SyntaxError(const std::string& op) {
  throw Failure{"ERROR: Invalid syntax." + std::string(kEol) + "Type \"REG " + op +
                " /?\" for usage."};
}

// The parsed command line of one operation.
struct Args {
  std::string op;
  std::vector<std::string> positional;
  std::optional<std::string> v, t, s, d;
  bool ve = false, va = false, f = false, y = false, recurse = false, help = false;
};

Args Parse(int argc, char** argv) {
  Args a;
  a.op = Upper(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // Only the known switch names are switches, so that a path such as /tmp/x.reg is not one.
    const std::string sw = arg.size() >= 2 ? Upper(arg.substr(1)) : std::string();
    const bool isSwitch = (arg[0] == '/' || arg[0] == '-') &&
                          (sw == "?" || sw == "V" || sw == "VE" || sw == "VA" || sw == "T" ||
                           sw == "D" || sw == "S" || sw == "F" || sw == "Y");
    if (!isSwitch) {
      a.positional.push_back(arg);
      continue;
    }
    auto take = [&](std::optional<std::string>& slot) {
      if (slot || i + 1 >= argc) SyntaxError(a.op);
      slot = argv[++i];
    };
    if (sw == "?")
      a.help = true;
    else if (sw == "V")
      take(a.v);
    else if (sw == "VE" && !a.ve)
      a.ve = true;
    else if (sw == "VA" && !a.va)
      a.va = true;
    else if (sw == "T" && a.op == "ADD")
      take(a.t);
    else if (sw == "D" && a.op == "ADD")
      take(a.d);
    else if (sw == "S" && a.op == "ADD")
      take(a.s);
    else if (sw == "S" && a.op == "QUERY" && !a.recurse)
      a.recurse = true;
    else if (sw == "F" && !a.f)
      a.f = true;
    else if (sw == "Y" && !a.y)
      a.y = true;
    else
      SyntaxError(a.op);
  }
  return a;
}

bool Confirm(const std::string& question) {
  std::cout << question << " (Yes/No)? " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    std::cout << kEol;
    return false;
  }
  while (!answer.empty() && (answer.back() == '\r' || answer.back() == ' ')) answer.pop_back();
  answer = Upper(answer);
  return answer == "Y" || answer == "YES";
}

struct KeyArg {
  std::string longPath;  // HKEY_CURRENT_USER\Software\X
  std::string path;      // below the root
};

KeyArg ParseKey(const std::string& op, const std::string& text, bool writing) {
  const auto rp = SplitRootPath(text, true);
  if (!rp)
    throw Failure{"ERROR: Invalid key name." + std::string(kEol) + "Type \"REG " + op +
                  " /?\" for usage."};
  // The store holds the current user's keys only.
  if (rp->root != HKEY_CURRENT_USER) throw Failure{writing ? kAccessDenied : kNotFound};
  return KeyArg{rp->path.empty() ? rp->longName : rp->longName + "\\" + rp->path, rp->path};
}

std::string Hex(const std::string& data) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::uint64_t LittleEndian(const std::string& d) {
  std::uint64_t v = 0;
  for (std::size_t i = d.size(); i-- > 0;) v = (v << 8) | static_cast<unsigned char>(d[i]);
  return v;
}

// UTF-16LE strings split at their zero characters.
std::vector<std::string> Utf16Items(const std::string& data) {
  std::vector<std::string> items;
  std::string cur;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    if (data[i] == 0 && data[i + 1] == 0) {
      items.push_back(regtext::Utf16ToUtf8(cur));
      cur.clear();
    } else {
      cur += data[i];
      cur += data[i + 1];
    }
  }
  if (!cur.empty()) items.push_back(regtext::Utf16ToUtf8(cur));
  return items;
}

std::string FormatData(const RegValue& v) {
  char buf[32];
  switch (v.Type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      const auto items = Utf16Items(v.Data);
      return items.empty() ? std::string() : items.front();
    }
    case REG_MULTI_SZ: {
      auto items = Utf16Items(v.Data);
      while (!items.empty() && items.back().empty()) items.pop_back();
      std::string out;
      for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "\\0" : "") + items[i];
      return out;
    }
    case REG_DWORD:
      if (v.Data.size() != 4) break;
      std::snprintf(buf, sizeof buf, "0x%x", unsigned(LittleEndian(v.Data)));
      return buf;
    case REG_DWORD_BIG_ENDIAN:
      if (v.Data.size() != 4) break;
      std::snprintf(buf, sizeof buf, "0x%x",
                    unsigned(LittleEndian(std::string(v.Data.rbegin(), v.Data.rend()))));
      return buf;
    case REG_QWORD:
      if (v.Data.size() != 8) break;
      std::snprintf(buf, sizeof buf, "0x%llx",
                    static_cast<unsigned long long>(LittleEndian(v.Data)));
      return buf;
  }
  return Hex(v.Data);
}

std::string ValueLine(const RegValue& v) {
  return "    " + (v.Name.empty() ? std::string("(Default)") : v.Name) + "    " +
         RegTypeName(v.Type) + "    " + FormatData(v) + kEol;
}

RegKeyId RequireKey(RegistryStore& store, const KeyArg& key) {
  const auto id = store.FindKey(RegistryStore::kCurrentUser, key.path);
  if (!id) throw Failure{kNotFound};
  return *id;
}

int Query(const Args& a) {
  if (a.positional.size() != 1 || (a.v && a.ve)) SyntaxError(a.op);
  const KeyArg key = ParseKey(a.op, a.positional[0], false);
  auto store = RegistryStore::ForCurrentUser();
  RegistryStore::Transaction snapshot(*store, false);
  const RegKeyId id = RequireKey(*store, key);
  std::string out = kEol;
  if (a.v || a.ve) {
    const std::string name = a.v ? *a.v : std::string();
    // Depth first through the key (and its subkeys with /s), printing each key that has it.
    int found = 0;
    auto visit = [&](auto&& self, RegKeyId k, const std::string& path) -> void {
      const auto v = store->GetValue(k, name);
      if (v || (a.ve && k == id)) {
        out += path + kEol;
        out += v ? ValueLine(*v) : std::string("    (Default)    REG_SZ    (value not set)") + kEol;
        out += kEol;
        ++found;
      }
      if (!a.recurse) return;
      for (const auto& sub : store->SubKeyNames(k))
        if (const auto c = store->FindKey(k, sub)) self(self, *c, path + "\\" + sub);
    };
    visit(visit, id, key.longPath);
    if (!found) throw Failure{kNotFound};
  } else if (a.recurse) {
    auto visit = [&](auto&& self, RegKeyId k, const std::string& path) -> void {
      out += path + kEol;
      for (const auto& v : store->Values(k)) out += ValueLine(v);
      out += kEol;
      for (const auto& sub : store->SubKeyNames(k))
        if (const auto c = store->FindKey(k, sub)) self(self, *c, path + "\\" + sub);
    };
    visit(visit, id, key.longPath);
  } else {
    const auto values = store->Values(id);
    if (!values.empty()) {
      out += key.longPath + kEol;
      for (const auto& v : values) out += ValueLine(v);
      out += kEol;
    }
    for (const auto& sub : store->SubKeyNames(id)) out += key.longPath + "\\" + sub + kEol;
  }
  snapshot.Commit();
  std::cout << out;
  return 0;
}

bool ParseNumber(const std::string& text, std::uint64_t max, std::uint64_t& out) {
  std::size_t i = 0;
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) base = 16, i = 2;
  return regtext::ParseDigits(std::string_view(text).substr(i), base, max, out);
}

std::string Utf16z(const std::string& text) {
  std::string d = regtext::Utf8ToUtf16(text);
  d.append(2, '\0');
  return d;
}

std::uint32_t ParseType(const Args& a) {
  if (!a.t) return REG_SZ;
  const std::string t = Upper(*a.t);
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
    if (t == e.name) return e.type;
  SyntaxError(a.op);
}

std::string EncodeData(const Args& a, std::uint32_t type) {
  const std::string d = a.d.value_or("");
  if (a.s && (type != REG_MULTI_SZ || a.s->size() != 1)) SyntaxError(a.op);
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      return Utf16z(d);
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
    case REG_QWORD: {
      std::uint64_t v = 0;
      const bool wide = type == REG_QWORD;
      if (!d.empty() && !ParseNumber(d, wide ? UINT64_MAX : UINT32_MAX, v)) SyntaxError(a.op);
      std::string out;
      for (int i = 0; i < (wide ? 8 : 4); ++i) out += char((v >> (8 * i)) & 0xFF);
      if (type == REG_DWORD_BIG_ENDIAN) out = std::string(out.rbegin(), out.rend());
      return out;
    }
    case REG_MULTI_SZ: {
      const std::string sep = a.s ? *a.s : std::string("\\0");
      std::vector<std::string> items;
      std::size_t start = 0;
      while (start <= d.size() && !d.empty()) {
        const auto at = d.find(sep, start);
        items.push_back(d.substr(start, at == d.npos ? d.npos : at - start));
        if (at == d.npos) break;
        start = at + sep.size();
      }
      // A separator at the very end closes the list; an empty item anywhere else is an error.
      if (!items.empty() && items.back().empty() && d.size() >= sep.size() &&
          d.compare(d.size() - sep.size(), sep.size(), sep) == 0)
        items.pop_back();
      std::string out;
      for (const auto& item : items) {
        if (item.empty()) SyntaxError(a.op);
        out += Utf16z(item);
      }
      out.append(2, '\0');
      return out;
    }
    default: {  // REG_BINARY, REG_NONE: hexadecimal digits
      if (d.size() % 2) SyntaxError(a.op);
      std::string out;
      for (std::size_t i = 0; i < d.size(); i += 2) {
        const std::string pair = d.substr(i, 2);
        std::uint64_t b;
        if (!ParseNumber("0x" + pair, 255, b)) SyntaxError(a.op);
        out += char(b);
      }
      return out;
    }
  }
}

int Add(const Args& a) {
  if (a.positional.size() != 1 || (a.v && a.ve) || a.va || a.y || a.recurse) SyntaxError(a.op);
  const KeyArg key = ParseKey(a.op, a.positional[0], true);
  const std::uint32_t type = ParseType(a);
  const std::string data = EncodeData(a, type);
  const std::string name = a.v.value_or("");
  if (!RegistryStore::ValidValueName(name)) SyntaxError(a.op);
  auto store = RegistryStore::ForCurrentUser();
  RegKeyId id;
  if (const auto found = store->FindKey(RegistryStore::kCurrentUser, key.path)) {
    id = *found;
    if (!a.f && store->GetValue(id, name) &&
        !Confirm("Value " + (name.empty() ? std::string("(Default)") : name) +
                 " exists, overwrite")) {
      std::cout << kCanceled << kEol;
      return 1;
    }
  } else if (store->CreateKey(RegistryStore::kCurrentUser, key.path, id) != RegStatus::Ok) {
    throw Failure{"ERROR: Invalid key name." + std::string(kEol) +
                  "Type \"REG ADD /?\" for usage."};
  }
  if (store->SetValue(id, name, type, data) != RegStatus::Ok) throw Failure{kNotFound};
  std::cout << kSuccess << kEol;
  return 0;
}

int Delete(const Args& a) {
  if (a.positional.size() != 1 || int(a.v.has_value()) + int(a.ve) + int(a.va) > 1 || a.y || a.t ||
      a.d || a.s)
    SyntaxError(a.op);
  const KeyArg key = ParseKey(a.op, a.positional[0], true);
  auto store = RegistryStore::ForCurrentUser();
  const RegKeyId id = RequireKey(*store, key);
  if (a.v || a.ve) {
    const std::string name = a.v.value_or("");
    if (!store->GetValue(id, name)) throw Failure{kNotFound};
    if (!a.f &&
        !Confirm("Delete the registry value " + (name.empty() ? std::string("(Default)") : name))) {
      std::cout << kCanceled << kEol;
      return 1;
    }
    if (store->DeleteValue(id, name) != RegStatus::Ok) throw Failure{kNotFound};
  } else if (a.va) {
    if (!a.f && !Confirm("Delete all values under the registry key " + key.longPath)) {
      std::cout << kCanceled << kEol;
      return 1;
    }
    if (store->ClearValues(id) != RegStatus::Ok) throw Failure{kNotFound};
  } else {
    if (key.path.empty()) throw Failure{kAccessDenied};  // a root stays
    if (!a.f && !Confirm("Permanently delete the registry key " + key.longPath)) {
      std::cout << kCanceled << kEol;
      return 1;
    }
    if (store->DeleteTree(RegistryStore::kCurrentUser, key.path) != RegStatus::Ok)
      throw Failure{kNotFound};
  }
  std::cout << kSuccess << kEol;
  return 0;
}

bool ReadWholeFile(const std::string& file, std::string& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {  // a folder, or a read error
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, std::size_t(n));
  }
  ::close(fd);
  return true;
}

int Import(const Args& a) {
  if (a.positional.size() != 1 || a.v || a.ve || a.va || a.f || a.y) SyntaxError(a.op);
  const std::string file = a.positional[0];
  std::string bytes;
  if (!ReadWholeFile(file, bytes))
    throw Failure{"ERROR: Error opening the file. There may be a disk or file system error."};
  auto store = RegistryStore::ForCurrentUser();
  try {
    ImportRegFile(*store, bytes);
  } catch (const ERegImportError& e) {
    throw Failure{file + ":" + std::to_string(e.Line()) + ": " + e.Reason()};
  }
  std::cout << kSuccess << kEol;
  return 0;
}

// Writes beside the target and renames over it, so an existing file is never left half written.
void WriteFileAtomically(const std::string& file, const std::string& bytes) {
  std::string tmp;
  int fd = -1;
  // A name left behind by an earlier crash is skipped, never reused.
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    tmp = file + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw Failure{"ERROR: Cannot write '" + file + "': " + std::strerror(errno)};
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      throw Failure{"ERROR: Cannot write '" + file + "': " + std::strerror(err)};
    }
    done += std::size_t(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmp.c_str(), file.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    throw Failure{"ERROR: Cannot write '" + file + "': " + std::strerror(err)};
  }
}

int Export(const Args& a) {
  if (a.positional.size() != 2 || a.v || a.ve || a.va || a.f) SyntaxError(a.op);
  const KeyArg key = ParseKey(a.op, a.positional[0], false);
  const std::string file = a.positional[1];
  auto store = RegistryStore::ForCurrentUser();
  const RegKeyId id = RequireKey(*store, key);
  const std::string bytes = ExportRegFile(*store, id, key.longPath);
  struct stat st;
  if (!a.y && ::stat(file.c_str(), &st) == 0 &&
      !Confirm("File " + file + " already exists. Overwrite")) {
    std::cout << kCanceled << kEol;
    return 1;
  }
  WriteFileAtomically(file, bytes);
  std::cout << kSuccess << kEol;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "ERROR: Invalid syntax." << kEol << "Type \"REG /?\" for usage." << kEol;
    return 1;
  }
  const std::string first = argv[1];
  if (first == "/?" || first == "-?" || first == "--help" || first == "-h") {
    std::cout << kGeneralHelp;
    return 0;
  }
  try {
    const Args a = Parse(argc, argv);
    const OpHelp* help = nullptr;
    for (const auto& h : kHelp)
      if (a.op == h.name) help = &h;
    if (!help) {
      std::cerr << "ERROR: Invalid syntax." << kEol << "Type \"REG /?\" for usage." << kEol;
      return 1;
    }
    if (a.help) {
      std::cout << help->text;
      return 0;
    }
    if (a.op == "QUERY") return Query(a);
    if (a.op == "ADD") return Add(a);
    if (a.op == "DELETE") return Delete(a);
    if (a.op == "IMPORT") return Import(a);
    return Export(a);
  } catch (const Failure& f) {
    std::cerr << f.message << kEol;
  } catch (const std::exception& e) {
    std::cerr << "ERROR: " << e.what() << kEol;
  }
  return 1;
}
