// zun-reg: the reg command over the per-user registry store (query, add, delete, copy, compare,
// import, export).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/classes/SysUtils.h"
#include "platform/classes/Utf8.h"
#include "platform/settings/RegFile.h"
#include "platform/settings/RegText.h"
#include "platform/settings/RegistryStore.h"
#include "tools/common/ToolSupport.h"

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
    "  Operation  [ QUERY | ADD | DELETE | COPY | COMPARE | IMPORT | EXPORT ]\r\n"
    "\r\n"
    "  SAVE, RESTORE, LOAD, UNLOAD and FLAGS are not supported by this registry.\r\n"
    "  Every operation accepts /reg:32 or /reg:64; there is one view.\r\n"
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

// --help, as the tools of the system around it answer: what reg's own help (/?) says, briefly.
const char* const kToolHelp =
    "usage: zun-reg OPERATION [PARAMETERS]\n"
    "Speaks the reg command over the per-user registry store, which keeps\n"
    "HKEY_CURRENT_USER (HKCU) only.\n"
    "  query KEY [/v NAME | /ve] [/s] [/f TEXT [/k] [/v] [/d] [/c] [/e]] [/t TYPE]\n"
    "  add KEY [/v NAME | /ve] [/t TYPE] [/s SEPARATOR] [/d DATA] [/f]\n"
    "  delete KEY [/v NAME | /ve | /va] [/f]\n"
    "  copy KEY1 KEY2 [/s] [/f]\n"
    "  compare KEY1 KEY2 [/v NAME | /ve] [/s] [/oa | /od | /os | /on]\n"
    "  import FILE.reg\n"
    "  export KEY FILE.reg [/y]\n"
    "For example: zun-reg query 'HKCU\\Software\\Zun' /s\n"
    "zun-reg OPERATION /? prints the operation's own help, zun-reg /? reg's overview; their\n"
    "lines end as reg's do (CR LF). query, export and compare only read: they never create\n"
    "a store. Exit status: 0 on success, 1 on failure; compare gives 0 when identical, 2 when\n"
    "different.\n\n";

struct OpHelp {
  const char* name;
  const char* text;
};
const OpHelp kHelp[] = {
    {"QUERY",
     "REG QUERY KeyName [/v [ValueName] | /ve] [/s] [/se Separator] [/f Data] [/k] [/d] [/c]\r\n"
     "          [/e] [/t Type] [/z] [/reg:32 | /reg:64]\r\n"
     "\r\n"
     "  KeyName    ROOTKEY\\SubKey, ROOTKEY being HKCU or HKEY_CURRENT_USER\r\n"
     "  /v         Queries the value ValueName; with /f and no name, searches value names only\r\n"
     "  /ve        Queries the default value\r\n"
     "  /s         Queries all subkeys and values recursively\r\n"
     "  /se        The separator shown between REG_MULTI_SZ items (one character, default \\0)\r\n"
     "  /f         Searches for Data, a text with the wildcards * and ?\r\n"
     "  /k         Searches key names only\r\n"
     "  /d         Searches data only\r\n"
     "  /c         Searches with letter case counting\r\n"
     "  /e         Returns exact matches only\r\n"
     "  /t         Searches values of this type only (REG_SZ, REG_MULTI_SZ, REG_EXPAND_SZ,\r\n"
     "             REG_DWORD, REG_QWORD, REG_BINARY, REG_NONE)\r\n"
     "  /z         Shows the number of each value's type\r\n"
     "\r\n"
     "  A search ends with \"End of search: N match(es) found.\" and fails when N is 0.\r\n"},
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
    {"COPY",
     "REG COPY KeyName1 KeyName2 [/s] [/f] [/reg:32 | /reg:64]\r\n"
     "\r\n"
     "  Copies the values of KeyName1 into KeyName2, which is made when missing.\r\n"
     "  /s         Copies all subkeys and their values too\r\n"
     "  /f         Overwrites existing values without asking\r\n"},
    {"COMPARE",
     "REG COMPARE KeyName1 KeyName2 [/v ValueName | /ve] [/s] [/oa | /od | /os | /on]\r\n"
     "            [/reg:32 | /reg:64]\r\n"
     "\r\n"
     "  /v         Compares the value ValueName\r\n"
     "  /ve        Compares the default value\r\n"
     "  /s         Compares all subkeys and values\r\n"
     "  /oa        Shows all differences and matches\r\n"
     "  /od        Shows only differences (the default)\r\n"
     "  /os        Shows only matches\r\n"
     "  /on        Shows nothing\r\n"
     "\r\n"
     "Return Code:\r\n"
     "\r\n"
     "  0 - Successful, the result compared is identical\r\n"
     "  1 - Failed\r\n"
     "  2 - Successful, the result compared is different\r\n"},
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
  int exitCode = 1;
};

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c += 32;
  return s;
}

// Where reg points to its help, this tool points to its own.
std::string UsageHint(const std::string& op) {
  return "Type \"zun-reg " + Lower(op) + " /?\" for usage.";
}
constexpr const char* kGeneralUsageHint = "Type \"zun-reg --help\" for usage.";

[[noreturn]] void SyntaxError(const std::string& op) {
  throw Failure{"ERROR: Invalid syntax." + std::string(kEol) + UsageHint(op)};
}

// The switches each operation takes, and whether a switch takes an argument. A word that looks
// like a switch of another operation is refused; any other word is a parameter, so that a path
// such as /tmp/x.reg is not taken for a switch.
struct SwitchSpec {
  const char* name;
  bool takesArg;
};
struct OpSwitches {
  const char* op;
  std::vector<SwitchSpec> switches;
};
const std::vector<OpSwitches>& AllSwitches() {
  static const std::vector<OpSwitches> all = {
      {"QUERY",
       {{"V", true},
        {"VE", false},
        {"S", false},
        {"SE", true},
        {"F", true},
        {"K", false},
        {"D", false},
        {"C", false},
        {"E", false},
        {"T", true},
        {"Z", false}}},
      {"ADD", {{"V", true}, {"VE", false}, {"T", true}, {"S", true}, {"D", true}, {"F", false}}},
      {"DELETE", {{"V", true}, {"VE", false}, {"VA", false}, {"F", false}}},
      {"COPY", {{"S", false}, {"F", false}}},
      {"COMPARE",
       {{"V", true},
        {"VE", false},
        {"S", false},
        {"OA", false},
        {"OD", false},
        {"OS", false},
        {"ON", false}}},
      {"IMPORT", {}},
      {"EXPORT", {{"Y", false}}},
  };
  return all;
}

bool AnyOpHasSwitch(const std::string& sw) {
  if (sw == "?" || sw == "REG:32" || sw == "REG:64") return true;
  for (const auto& o : AllSwitches())
    for (const auto& s : o.switches)
      if (sw == s.name) return true;
  return false;
}

// The parsed command line of one operation: switches by upper-case name, with their argument.
struct Args {
  std::string op;
  std::vector<std::string> positional;
  std::map<std::string, std::optional<std::string>> switches;
  bool help = false;

  bool Has(const std::string& sw) const { return switches.count(sw) != 0; }
  std::optional<std::string> Arg(const std::string& sw) const {
    const auto it = switches.find(sw);
    return it == switches.end() ? std::nullopt : it->second;
  }
  // Refuses every switch given that is not in allowed.
  void Only(std::initializer_list<const char*> allowed) const {
    for (const auto& [name, arg] : switches) {
      bool ok = name == "REG:32" || name == "REG:64";
      for (const char* a : allowed) ok |= name == a;
      if (!ok) SyntaxError(op);
    }
  }
};

Args Parse(int argc, char** argv) {
  Args a;
  a.op = Upper(argv[1]);
  const OpSwitches* allowed = nullptr;
  for (const auto& o : AllSwitches())
    if (a.op == o.op) allowed = &o;
  auto switchName = [](const std::string& arg) {
    return arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') ? Upper(arg.substr(1))
                                                               : std::string();
  };
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string sw = switchName(arg);
    if (sw.empty() || !AnyOpHasSwitch(sw)) {
      a.positional.push_back(arg);
      continue;
    }
    if (sw == "?") {
      a.help = true;
      continue;
    }
    const SwitchSpec* known = nullptr;
    if (allowed)
      for (const auto& s : allowed->switches)
        if (sw == s.name) known = &s;
    if (!known && sw != "REG:32" && sw != "REG:64") SyntaxError(a.op);
    if (a.Has(sw)) SyntaxError(a.op);
    std::optional<std::string> value;
    if (known && known->takesArg) {
      // With /f, the name of query's /v may be left out: a search of value names.
      const bool optional = a.op == "QUERY" && sw == "V";
      if (i + 1 < argc && !(optional && AnyOpHasSwitch(switchName(argv[i + 1]))))
        value = argv[++i];
      else if (!optional)
        SyntaxError(a.op);
    }
    a.switches[sw] = value;
  }
  if (a.Has("REG:32") && a.Has("REG:64")) SyntaxError(a.op);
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

// Names and data reach the store exactly as given or not at all.
void RequireUtf8(const std::string& text, const char* what) {
  if (!regtext::IsValidUtf8(text))
    throw Failure{std::string("ERROR: The ") + what + " is not valid UTF-8."};
}

struct KeyArg {
  std::string longPath;  // HKEY_CURRENT_USER\Software\X
  std::string path;      // below the root
};

KeyArg ParseKey(const std::string& op, const std::string& text, bool writing) {
  RequireUtf8(text, "key name");
  const auto rp = SplitRootPath(text, true);
  if (!rp) throw Failure{"ERROR: Invalid key name." + std::string(kEol) + UsageHint(op)};
  // The store holds the current user's keys only.
  if (rp->root != HKEY_CURRENT_USER)
    throw Failure{std::string(writing ? kAccessDenied : "ERROR:") + " This registry keeps only " +
                  "HKEY_CURRENT_USER (HKCU), not " + rp->longName + "."};
  return KeyArg{rp->path.empty() ? rp->longName : rp->longName + "\\" + rp->path, rp->path};
}

// The current user's store; names it keeps apart only because of an older case mapping are
// reported, so that the user can resolve them.
// Reading commands open it read-only, so that they never create a store.
std::shared_ptr<RegistryStore> OpenStore(bool reading = false) {
  auto store = reading ? RegistryStore::OpenForReading(RegistryStore::CurrentUserPath())
                       : RegistryStore::ForCurrentUser();
  static bool warned = false;
  if (!warned)
    for (const auto& c : store->FoldCollisions()) std::cerr << "WARNING: " << c << "." << kEol;
  warned = true;
  return store;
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

// How values are shown: the separator between REG_MULTI_SZ items, and /z's type numbers.
struct Display {
  std::string separator = "\\0";
  bool typeNumbers = false;
};

std::string FormatData(const RegValue& v, const Display& display) {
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
      for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? display.separator : std::string()) + items[i];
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

std::string TypeText(std::uint32_t type, const Display& display) {
  return RegTypeName(type) + (display.typeNumbers ? " (" + std::to_string(type) + ")" : "");
}

std::string ValueName(const RegValue& v) {
  return v.Name.empty() ? std::string("(Default)") : v.Name;
}

std::string ValueLine(const RegValue& v, const Display& display) {
  return "    " + ValueName(v) + "    " + TypeText(v.Type, display) + "    " +
         FormatData(v, display) + kEol;
}

RegKeyId RequireKey(RegistryStore& store, const KeyArg& key) {
  const auto id = store.FindKey(RegistryStore::kCurrentUser, key.path);
  if (!id) throw Failure{kNotFound};
  return *id;
}

std::uint32_t ParseTypeName(const std::string& op, const std::string& text) {
  const std::string t = Upper(text);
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
  SyntaxError(op);
}

// Code points of UTF-8 text, folded to one letter case unless the case counts.
std::u32string Letters(const std::string& text, bool caseCounts) {
  const std::string s = caseCounts ? text : regtext::FoldName(text);
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    std::size_t len;
    utf::DecodeUtf8(s, i, cp, len);
    out += cp;
    i += len;
  }
  return out;
}

// '*' stands for any run of characters, '?' for one.
bool Wildcard(const std::u32string& text, const std::u32string& pattern) {
  std::size_t t = 0, p = 0, star = std::u32string::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == text[t])) {
      ++t, ++p;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      resume = t;
    } else if (star != std::u32string::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

// What a query with /f or /t looks for.
struct Search {
  std::u32string pattern;
  bool caseCounts = false;
  bool keys = true, names = true, data = true;
  std::optional<std::uint32_t> type;

  bool Matches(const std::string& text) const {
    return Wildcard(Letters(text, caseCounts), pattern);
  }
  bool ValueMatches(const RegValue& v, const Display& display) const {
    if (type && v.Type != *type) return false;
    return (names && Matches(v.Name)) || (data && Matches(FormatData(v, display)));
  }
};

int Query(const Args& a) {
  a.Only({"V", "VE", "S", "SE", "F", "K", "D", "C", "E", "T", "Z"});
  const bool searching = a.Has("F") || a.Has("T");
  const auto v = a.Arg("V");
  // Without /f: /v needs its name, and the search switches mean nothing.
  if (a.positional.size() != 1 || (a.Has("V") && a.Has("VE")) ||
      (a.Has("V") && !v && !a.Has("F")) ||
      (!a.Has("F") && (a.Has("K") || a.Has("D") || a.Has("C") || a.Has("E"))) ||
      (searching && (v || a.Has("VE"))))
    SyntaxError(a.op);
  Display display;
  display.typeNumbers = a.Has("Z");
  if (const auto se = a.Arg("SE")) {
    RequireUtf8(*se, "separator");
    if (regtext::Utf16Length(*se) != 1) SyntaxError(a.op);
    display.separator = *se;
  }
  const KeyArg key = ParseKey(a.op, a.positional[0], false);
  if (v) RequireUtf8(*v, "value name");
  const bool recurse = a.Has("S");
  auto store = OpenStore(true);
  RegistryStore::Transaction snapshot(*store, false);
  const RegKeyId id = RequireKey(*store, key);
  std::string out = kEol;
  int status = 0;
  if (searching) {
    Search search;
    const std::string find = a.Arg("F").value_or("*");
    RequireUtf8(find, "data");
    search.caseCounts = a.Has("C");
    search.pattern = Letters(a.Has("E") ? find : "*" + find + "*", search.caseCounts);
    if (a.Has("K") || a.Has("D") || a.Has("V")) {
      search.keys = a.Has("K");
      search.data = a.Has("D");
      search.names = a.Has("V");
    }
    if (const auto t = a.Arg("T")) {
      search.type = ParseTypeName(a.op, *t);
      search.keys = false;  // a type belongs to values
    }
    int matches = 0;
    // A key's matching values follow its path; a key that matches by name alone shows its path.
    auto visit = [&](auto&& self, RegKeyId k, const std::string& path, bool nameMatched,
                     bool values) -> void {
      std::vector<RegValue> found;
      if (values && (search.names || search.data))
        for (auto& val : store->Values(k))
          if (search.ValueMatches(val, display)) found.push_back(std::move(val));
      if (nameMatched || !found.empty()) out += path + kEol;
      for (const auto& val : found) out += ValueLine(val, display);
      if (!found.empty()) out += kEol;
      matches += int(found.size()) + (nameMatched ? 1 : 0);
      for (const auto& sub : store->SubKeys(k)) {
        const bool subMatched = search.keys && search.Matches(sub.Name);
        if (recurse)
          self(self, sub.Id, path + "\\" + sub.Name, subMatched, true);
        else if (subMatched)
          self(self, sub.Id, path + "\\" + sub.Name, true, false);
      }
    };
    // Below the top key only: its subkeys are searched without /s, but not their contents.
    visit(visit, id, key.longPath, false, true);
    if (out.size() < 4 || out.compare(out.size() - 4, 4, "\r\n\r\n") != 0) out += kEol;
    out += "End of search: " + std::to_string(matches) + " match(es) found." + kEol;
    if (matches == 0) status = 1;
  } else if (v || a.Has("VE")) {
    const std::string name = v.value_or("");
    // Depth first through the key (and its subkeys with /s), printing each key that has it.
    int found = 0;
    auto visit = [&](auto&& self, RegKeyId k, const std::string& path) -> void {
      const auto val = store->GetValue(k, name);
      if (val || (a.Has("VE") && k == id)) {
        out += path + kEol;
        out += val ? ValueLine(*val, display)
                   : "    (Default)    " + TypeText(REG_SZ, display) + "    (value not set)" + kEol;
        out += kEol;
        ++found;
      }
      if (!recurse) return;
      for (const auto& sub : store->SubKeys(k)) self(self, sub.Id, path + "\\" + sub.Name);
    };
    visit(visit, id, key.longPath);
    if (!found) throw Failure{kNotFound};
  } else if (recurse) {
    auto visit = [&](auto&& self, RegKeyId k, const std::string& path) -> void {
      out += path + kEol;
      for (const auto& val : store->Values(k)) out += ValueLine(val, display);
      out += kEol;
      for (const auto& sub : store->SubKeys(k)) self(self, sub.Id, path + "\\" + sub.Name);
    };
    visit(visit, id, key.longPath);
  } else {
    const auto values = store->Values(id);
    if (!values.empty()) {
      out += key.longPath + kEol;
      for (const auto& val : values) out += ValueLine(val, display);
      out += kEol;
    }
    for (const auto& sub : store->SubKeys(id)) out += key.longPath + "\\" + sub.Name + kEol;
  }
  snapshot.Commit();
  std::cout << out;
  return status;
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

std::string EncodeData(const Args& a, std::uint32_t type) {
  const std::string d = a.Arg("D").value_or("");
  const auto sep = a.Arg("S");
  if (sep && (type != REG_MULTI_SZ || sep->size() != 1)) SyntaxError(a.op);
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      RequireUtf8(d, "data");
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
      RequireUtf8(d, "data");
      const std::string separator = sep ? *sep : std::string("\\0");
      std::vector<std::string> items;
      std::size_t start = 0;
      while (start <= d.size() && !d.empty()) {
        const auto at = d.find(separator, start);
        items.push_back(d.substr(start, at == d.npos ? d.npos : at - start));
        if (at == d.npos) break;
        start = at + separator.size();
      }
      // A separator at the very end closes the list; an empty item anywhere else is an error.
      if (!items.empty() && items.back().empty() && d.size() >= separator.size() &&
          d.compare(d.size() - separator.size(), separator.size(), separator) == 0)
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

[[noreturn]] void InvalidKeyName(const std::string& op) {
  throw Failure{"ERROR: Invalid key name." + std::string(kEol) + UsageHint(op)};
}

int Add(const Args& a) {
  a.Only({"V", "VE", "T", "S", "D", "F"});
  if (a.positional.size() != 1 || (a.Has("V") && a.Has("VE"))) SyntaxError(a.op);
  const KeyArg key = ParseKey(a.op, a.positional[0], true);
  const std::uint32_t type = a.Has("T") ? ParseTypeName(a.op, *a.Arg("T")) : REG_SZ;
  const std::string name = a.Arg("V").value_or("");
  RequireUtf8(name, "value name");
  const std::string data = EncodeData(a, type);
  if (!RegistryStore::ValidValueName(name)) SyntaxError(a.op);
  auto store = OpenStore();
  RegKeyId id;
  if (const auto found = store->FindKey(RegistryStore::kCurrentUser, key.path)) {
    id = *found;
    if (!a.Has("F") && store->GetValue(id, name) &&
        !Confirm("Value " + (name.empty() ? std::string("(Default)") : name) +
                 " exists, overwrite")) {
      std::cout << kCanceled << kEol;
      return 1;
    }
  } else if (store->CreateKey(RegistryStore::kCurrentUser, key.path, id) != RegStatus::Ok) {
    InvalidKeyName(a.op);
  }
  if (store->SetValue(id, name, type, data) != RegStatus::Ok) throw Failure{kNotFound};
  std::cout << kSuccess << kEol;
  return 0;
}

int Delete(const Args& a) {
  a.Only({"V", "VE", "VA", "F"});
  if (a.positional.size() != 1 || int(a.Has("V")) + int(a.Has("VE")) + int(a.Has("VA")) > 1)
    SyntaxError(a.op);
  const KeyArg key = ParseKey(a.op, a.positional[0], true);
  const bool force = a.Has("F");
  auto store = OpenStore();
  const RegKeyId id = RequireKey(*store, key);
  if (a.Has("V") || a.Has("VE")) {
    const std::string name = a.Arg("V").value_or("");
    RequireUtf8(name, "value name");
    if (!store->GetValue(id, name)) throw Failure{kNotFound};
    if (!force &&
        !Confirm("Delete the registry value " + (name.empty() ? std::string("(Default)") : name))) {
      std::cout << kCanceled << kEol;
      return 1;
    }
    if (store->DeleteValue(id, name) != RegStatus::Ok) throw Failure{kNotFound};
  } else if (a.Has("VA")) {
    if (!force && !Confirm("Delete all values under the registry key " + key.longPath)) {
      std::cout << kCanceled << kEol;
      return 1;
    }
    if (store->ClearValues(id) != RegStatus::Ok) throw Failure{kNotFound};
  } else {
    if (key.path.empty()) throw Failure{kAccessDenied};  // a root stays
    if (!force && !Confirm("Permanently delete the registry key " + key.longPath)) {
      std::cout << kCanceled << kEol;
      return 1;
    }
    if (store->DeleteTree(RegistryStore::kCurrentUser, key.path) != RegStatus::Ok)
      throw Failure{kNotFound};
  }
  std::cout << kSuccess << kEol;
  return 0;
}

// A key's values and (when asked) its subkeys, read in one snapshot.
// (A vector of the struct itself, not of pairs holding it: a pair needs its parts complete.)
struct TreeCopy {
  std::string name;  // as a subkey of its parent
  std::vector<RegValue> values;
  std::vector<TreeCopy> subkeys;
};

TreeCopy ReadTree(RegistryStore& store, RegKeyId id, bool recurse, std::string name = "") {
  TreeCopy t;
  t.name = std::move(name);
  t.values = store.Values(id);
  if (recurse)
    for (const auto& sub : store.SubKeys(id))
      t.subkeys.push_back(ReadTree(store, sub.Id, true, sub.Name));
  return t;
}

int Copy(const Args& a) {
  a.Only({"S", "F"});
  if (a.positional.size() != 2) SyntaxError(a.op);
  const KeyArg from = ParseKey(a.op, a.positional[0], false);
  const KeyArg to = ParseKey(a.op, a.positional[1], true);
  auto store = OpenStore();
  TreeCopy tree;
  {
    // Read whole before anything is written, so that a copy into its own subtree ends.
    RegistryStore::Transaction snapshot(*store, false);
    tree = ReadTree(*store, RequireKey(*store, from), a.Has("S"));
    snapshot.Commit();
  }
  // The questions come before the write lock is taken; a value the user keeps is left out.
  std::set<std::pair<std::string, std::string>> skip;  // (key path below the target, fold)
  if (!a.Has("F")) {
    auto ask = [&](auto&& self, const TreeCopy& t, const std::string& below) -> bool {
      const auto id = store->FindKey(RegistryStore::kCurrentUser,
                                     below.empty() ? to.path : to.path + "\\" + below);
      if (id)
        for (const auto& v : t.values)
          if (store->GetValue(*id, v.Name)) {
            if (!std::cin) return false;
            if (!Confirm("Value " + ValueName(v) + " exists, overwrite"))
              skip.emplace(below, regtext::FoldName(v.Name));
          }
      for (const auto& sub : t.subkeys)
        if (!self(self, sub, below.empty() ? sub.name : below + "\\" + sub.name)) return false;
      return true;
    };
    if (!ask(ask, tree, "") || !std::cin) {
      std::cout << kCanceled << kEol;
      return 1;
    }
  }
  RegistryStore::Transaction tx(*store, true);
  auto write = [&](auto&& self, const TreeCopy& t, const std::string& below) -> void {
    RegKeyId id;
    if (store->CreateKey(RegistryStore::kCurrentUser,
                         below.empty() ? to.path : to.path + "\\" + below, id) != RegStatus::Ok)
      InvalidKeyName(a.op);
    for (const auto& v : t.values)
      if (!skip.count({below, regtext::FoldName(v.Name)}) &&
          store->SetValue(id, v.Name, v.Type, v.Data) != RegStatus::Ok)
        throw Failure{kNotFound};
    for (const auto& sub : t.subkeys)
      self(self, sub, below.empty() ? sub.name : below + "\\" + sub.name);
  };
  write(write, tree, "");
  tx.Commit();
  std::cout << kSuccess << kEol;
  return 0;
}

int Compare(const Args& a) {
  a.Only({"V", "VE", "S", "OA", "OD", "OS", "ON"});
  const int outputs = int(a.Has("OA")) + int(a.Has("OD")) + int(a.Has("OS")) + int(a.Has("ON"));
  if (a.positional.size() != 2 || (a.Has("V") && a.Has("VE")) || outputs > 1) SyntaxError(a.op);
  const bool showDiff = !a.Has("OS") && !a.Has("ON");
  const bool showSame = a.Has("OA") || a.Has("OS");
  const KeyArg left = ParseKey(a.op, a.positional[0], false);
  const KeyArg right = ParseKey(a.op, a.positional[1], false);
  std::optional<std::string> only;  // the one value compared
  if (a.Has("V")) only = *a.Arg("V");
  if (a.Has("VE")) only = std::string();
  if (only) RequireUtf8(*only, "value name");
  const Display display;
  auto store = OpenStore(true);
  RegistryStore::Transaction snapshot(*store, false);
  const RegKeyId l = RequireKey(*store, left), r = RequireKey(*store, right);
  std::string out;
  bool different = false;
  auto line = [&](char mark, const std::string& path, const RegValue* v) {
    const bool diff = mark != '=';
    different |= diff;
    if (diff ? !showDiff : !showSame) return;
    out += std::string(1, mark) + " " + path;
    if (v)
      out +=
          "    " + ValueName(*v) + "    " + RegTypeName(v->Type) + "    " + FormatData(*v, display);
    out += kEol;
  };
  auto compare = [&](auto&& self, RegKeyId lk, const std::string& lp, RegKeyId rk,
                     const std::string& rp) -> void {
    std::vector<RegValue> lv, rv;
    if (only) {
      if (auto v = store->GetValue(lk, *only)) lv.push_back(std::move(*v));
      if (auto v = store->GetValue(rk, *only)) rv.push_back(std::move(*v));
    } else {
      lv = store->Values(lk);
      rv = store->Values(rk);
    }
    std::map<std::string, const RegValue*> rightByFold;
    for (const auto& v : rv) rightByFold[regtext::FoldName(v.Name)] = &v;
    for (const auto& v : lv) {
      const auto it = rightByFold.find(regtext::FoldName(v.Name));
      if (it == rightByFold.end()) {
        line('<', lp, &v);
      } else if (it->second->Type != v.Type || it->second->Data != v.Data) {
        line('<', lp, &v);
        line('>', rp, it->second);
      } else {
        line('=', lp, &v);
      }
    }
    std::set<std::string> leftFolds;
    for (const auto& v : lv) leftFolds.insert(regtext::FoldName(v.Name));
    for (const auto& v : rv)
      if (!leftFolds.count(regtext::FoldName(v.Name))) line('>', rp, &v);
    if (only && !a.Has("S")) return;
    const auto ls = store->SubKeys(lk), rs = store->SubKeys(rk);
    std::map<std::string, const RegSubKey*> rightKeys;
    for (const auto& s : rs) rightKeys[regtext::FoldName(s.Name)] = &s;
    std::set<std::string> leftKeys;
    for (const auto& s : ls) {
      leftKeys.insert(regtext::FoldName(s.Name));
      const auto it = rightKeys.find(regtext::FoldName(s.Name));
      if (it == rightKeys.end()) {
        line('<', lp + "\\" + s.Name, nullptr);
      } else {
        if (!a.Has("S")) line('=', lp + "\\" + s.Name, nullptr);
        if (a.Has("S"))
          self(self, s.Id, lp + "\\" + s.Name, it->second->Id, rp + "\\" + it->second->Name);
      }
    }
    for (const auto& s : rs)
      if (!leftKeys.count(regtext::FoldName(s.Name))) line('>', rp + "\\" + s.Name, nullptr);
  };
  compare(compare, l, left.longPath, r, right.longPath);
  snapshot.Commit();
  if (!out.empty()) out += kEol;
  out += std::string("Result Compared: ") + (different ? "Different" : "Identical") + kEol;
  out += std::string(kSuccess) + kEol;
  std::cout << out;
  return different ? 2 : 0;
}

// 0, or the system's error number.
int ReadWholeFile(const std::string& file, std::string& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {  // a folder, or a read error
      const int err = errno;
      ::close(fd);
      return err;
    }
    if (n == 0) break;
    bytes.append(buf, std::size_t(n));
  }
  ::close(fd);
  return 0;
}

int Import(const Args& a) {
  a.Only({});
  if (a.positional.size() != 1) SyntaxError(a.op);
  const std::string file = a.positional[0];
  std::string bytes;
  if (const int err = ReadWholeFile(file, bytes))
    throw Failure{"ERROR: Error opening the file. There may be a disk or file system error. " +
                  file + ": " + std::strerror(err)};
  auto store = OpenStore();
  try {
    ImportRegFile(*store, bytes);
  } catch (const ERegNotAScript& e) {
    throw Failure{"ERROR: " + e.Reason()};
  } catch (const ERegImportError& e) {
    throw Failure{file + ":" + std::to_string(e.Line()) + ": " + e.Reason()};
  }
  std::cout << kSuccess << kEol;
  return 0;
}

[[noreturn]] void CannotWrite(const std::string& file, int err) {
  throw Failure{"ERROR: Cannot write '" + file + "': " + std::strerror(err)};
}

int Export(const Args& a) {
  a.Only({"Y"});
  if (a.positional.size() != 2) SyntaxError(a.op);
  const KeyArg key = ParseKey(a.op, a.positional[0], false);
  const std::string file = a.positional[1];
  auto store = OpenStore(true);
  // Written over, the store would be lost with every key in it.
  if (zun::tools::SameFile(file, store->Path()))
    throw Failure{"ERROR: Cannot write '" + file + "': it is the registry store itself"};
  const RegKeyId id = RequireKey(*store, key);
  struct stat st;
  if (!a.Has("Y") && ::stat(file.c_str(), &st) == 0 &&
      !Confirm("File " + file + " already exists. Overwrite")) {
    std::cout << kCanceled << kEol;
    return 1;
  }
  try {
    // Written as it is exported: neither the file nor a value is held whole.
    zun::tools::ReplaceFileWith(file, [&](const zun::tools::WritePiece& write) {
      ExportRegFile(*store, id, key.longPath, write);
    });
  } catch (const zun::tools::WriteError& e) {
    CannotWrite(file, e.error);
  }
  std::cout << kSuccess << kEol;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto rc = zun::tools::CommonOptions(argc, argv)) return *rc;
  if (argc < 2) {
    std::cerr << "ERROR: Invalid syntax." << kEol << kGeneralUsageHint << kEol;
    return 1;
  }
  const std::string first = argv[1];
  if (first == "--help" || first == "-h") {
    std::cout << kToolHelp << zun::tools::HelpEnding(zun::tools::kEnvRegistry);
    return 0;
  }
  if (first == "/?" || first == "-?") {
    std::cout << kGeneralHelp;
    return 0;
  }
  const std::string op = Upper(first);
  // Operations on hive files and key flags, which a store without hives cannot carry out.
  for (const char* unsupported : {"SAVE", "RESTORE", "LOAD", "UNLOAD", "FLAGS"}) {
    if (op == unsupported) {
      std::cerr << "ERROR: REG " << op << " is not supported by this registry." << kEol;
      return 1;
    }
  }
  try {
    const Args a = Parse(argc, argv);
    const OpHelp* help = nullptr;
    for (const auto& h : kHelp)
      if (a.op == h.name) help = &h;
    if (!help) {
      std::cerr << "ERROR: Invalid syntax." << kEol << kGeneralUsageHint << kEol;
      return 1;
    }
    if (a.help) {
      std::cout << help->text;
      return 0;
    }
    if (a.op == "QUERY") return Query(a);
    if (a.op == "ADD") return Add(a);
    if (a.op == "DELETE") return Delete(a);
    if (a.op == "COPY") return Copy(a);
    if (a.op == "COMPARE") return Compare(a);
    if (a.op == "IMPORT") return Import(a);
    return Export(a);
  } catch (const Failure& f) {
    std::cerr << f.message << kEol;
    return f.exitCode;
  } catch (const std::exception& e) {
    std::cerr << "ERROR: " << e.what() << kEol;
  }
  return 1;
}
