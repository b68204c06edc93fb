// zun-reg: the reg command over the per-user registry store (query, add, delete, copy, compare,
// import, export). Here: the help texts, the command line and the dispatch; each operation is in
// its own file.
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/RegFile.h"
#include "platform/settings/RegText.h"
#include "platform/settings/RegValueText.h"
#include "platform/settings/RegistryStore.h"
#include "tools/common/ToolSupport.h"
#include "tools/zun-reg/RegTool.h"

using namespace zun::platform;

namespace zun::tools::reg {
namespace {

// Parses the command line, answers help requests and hands the rest to an operation. Run first
// deals with the words that need no parsing (help, unsupported operations), then Parse turns argv
// into Args, checked against the table in AllSwitches, and Run picks the help text or the
// operation by name. The helpers between them, such as Confirm, ParseKey and OpenStore, serve the
// operations. Errors travel as thrown Failure objects up to Run, which prints them on standard
// error and returns their exit code.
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

// One operation's upper-case name, as Parse leaves it in Args::op, and the text its /? prints.
struct OpHelp {
  const char* name;
  const char* text;
};
// Doubles as the list of known operations: Run refuses a name that is not here. A new operation
// needs an entry here, one in AllSwitches and a line in Run's dispatch.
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

// Changes ASCII letters only, whatever the locale; bytes of longer UTF-8 sequences lie outside A
// to Z and pass unchanged. The distance is 32: Q (81) becomes q (113).
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c += 32;
  return s;
}

// Where reg points to its help, this tool points to its own.
std::string UsageHint(const std::string& op) {
  return "Type \"zun-reg " + Lower(op) + " /?\" for usage.";
}
// For errors where no known operation was named, so there is no operation help to point to.
constexpr const char* kGeneralUsageHint = "Type \"zun-reg --help\" for usage.";

// The switches each operation takes, and whether a switch takes an argument. A word that looks
// like a switch of another operation is refused; any other word is a parameter, so that a path
// such as /tmp/x.reg is not taken for a switch.
struct SwitchSpec {
  const char* name;
  // Belongs to the operation, not to the letter: /s takes a separator in ADD and nothing in QUERY.
  bool takesArg;
};
struct OpSwitches {
  const char* op;
  std::vector<SwitchSpec> switches;
};
const std::vector<OpSwitches>& AllSwitches() {
  // Built on the first call and kept until the program ends, so Parse may hold pointers into it.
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
  // These are in no operation's list, yet must be recognised, or Parse would take them for
  // parameters.
  if (sw == "?" || sw == "REG:32" || sw == "REG:64") return true;
  for (const auto& o : AllSwitches())
    for (const auto& s : o.switches)
      if (sw == s.name) return true;
  return false;
}

}  // namespace

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c -= 32;
  return s;
}

// Throws and does not return, so callers need no return of their own. Failure's default exit code
// of 1 applies.
[[noreturn]] void SyntaxError(const std::string& op) {
  throw Failure{"ERROR: Invalid syntax." + std::string(kEol) + UsageHint(op)};
}

[[noreturn]] void InvalidKeyName(const std::string& op) {
  throw Failure{"ERROR: Invalid key name." + std::string(kEol) + UsageHint(op)};
}

namespace {

// Needs argv[1], which Run has checked. The words after it are sorted from left to right into
// parameters and switches. An unknown operation name is not reported as such here, since Run looks
// the name up afterwards.
Args Parse(int argc, char** argv) {
  Args a;
  a.op = Upper(argv[1]);
  const OpSwitches* allowed = nullptr;
  for (const auto& o : AllSwitches())
    if (a.op == o.op) allowed = &o;
  auto switchName = [](const std::string& arg) {
    // An empty result means that the word is not a switch; a lone / or - is therefore a parameter.
    return arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') ? Upper(arg.substr(1))
                                                               : std::string();
  };
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string sw = switchName(arg);
    // /tmp/x.reg becomes TMP/X.REG, which no operation has as a switch, so the word is kept as a
    // parameter in its original spelling.
    if (sw.empty() || !AnyOpHasSwitch(sw)) {
      a.positional.push_back(arg);
      continue;
    }
    if (sw == "?") {
      // Parsing goes on, so a syntax error elsewhere in the line wins over the help text.
      a.help = true;
      continue;
    }
    const SwitchSpec* known = nullptr;
    if (allowed)
      for (const auto& s : allowed->switches)
        if (sw == s.name) known = &s;
    // The word is a switch of some operation but not of this one, as in copy with /ve.
    if (!known && sw != "REG:32" && sw != "REG:64") SyntaxError(a.op);
    // Names are in upper case by now, so /s and /S count as the same switch given twice.
    if (a.Has(sw)) SyntaxError(a.op);
    std::optional<std::string> value;
    if (known && known->takesArg) {
      // With /f, the name of query's /v may be left out: a search of value names.
      const bool optional = a.op == "QUERY" && sw == "V";
      // A required argument is the next word whatever it looks like: add KEY /d /f takes /f as the
      // data. Query's /v looks ahead instead: in query KEY /v /f run, the next word is a switch,
      // so /v stays without a name. At the end of the line a missing required argument is an
      // error.
      if (i + 1 < argc && !(optional && AnyOpHasSwitch(switchName(argv[i + 1]))))
        value = argv[++i];
      else if (!optional)
        SyntaxError(a.op);
    }
    // Stored even without a value: Has is then true while Arg gives nullopt, which is how Query
    // tells a bare /v.
    a.switches[sw] = value;
  }
  if (a.Has("REG:32") && a.Has("REG:64")) SyntaxError(a.op);
  return a;
}

}  // namespace

bool Confirm(const std::string& question) {
  // Flushed, as the question has no line end and must be visible before the wait for input.
  std::cout << question << " (Yes/No)? " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    // Input has ended, so no typed Enter closes the question's line.
    std::cout << kEol;
    return false;
  }
  while (!answer.empty() && (answer.back() == '\r' || answer.back() == ' ')) answer.pop_back();
  answer = Upper(answer);
  // Anything else is No, without a second question. Trailing spaces and carriage returns were
  // dropped, but a leading space turns y into a No.
  return answer == "Y" || answer == "YES";
}

void RequireUtf8(const std::string& text, const char* what) {
  if (!regtext::IsValidUtf8(text))
    throw Failure{std::string("ERROR: The ") + what + " is not valid UTF-8."};
}

// Checks the encoding before splitting the text, then refuses any root but the current user's. The
// writing flag changes only the message of that refusal, which then starts with the access denied
// text.
KeyArg ParseKey(const std::string& op, const std::string& text, bool writing) {
  RequireUtf8(text, "key name");
  const auto rp = SplitRootPath(text, true);
  if (!rp) throw Failure{"ERROR: Invalid key name." + std::string(kEol) + UsageHint(op)};
  // The store holds the current user's keys only.
  if (rp->root != HKEY_CURRENT_USER)
    throw Failure{std::string(writing ? kAccessDenied : "ERROR:") + " This registry keeps only " +
                  "HKEY_CURRENT_USER (HKCU), not " + rp->longName + "."};
  // HKCU\Software\Zun gives the long path HKEY_CURRENT_USER\Software\Zun and the path
  // Software\Zun. A bare root has an empty path, and its long path gets no trailing backslash.
  return KeyArg{rp->path.empty() ? rp->longName : rp->longName + "\\" + rp->path, rp->path};
}

// Names the store keeps apart only because of an older case mapping are reported, so that the
// user can resolve them.
std::shared_ptr<RegistryStore> OpenStore(bool reading) {
  auto store = reading ? RegistryStore::OpenForReading(RegistryStore::CurrentUserPath())
                       : RegistryStore::ForCurrentUser();
  // The warnings appear once per run, however often a store is opened, and go to standard error,
  // apart from the results.
  static bool warned = false;
  if (!warned)
    for (const auto& c : store->FoldCollisions()) std::cerr << "WARNING: " << c << "." << kEol;
  warned = true;
  return store;
}

RegKeyId RequireKey(RegistryStore& store, const KeyArg& key) {
  // A missing key becomes a throw, so callers can use the id without a test of their own.
  const auto id = store.FindKey(RegistryStore::kCurrentUser, key.path);
  if (!id) throw Failure{kNotFound};
  return *id;
}

std::uint32_t ParseTypeName(const std::string& op, const std::string& text) {
  if (const auto type = RegTypeFromName(text)) return *type;
  SyntaxError(op);
}

std::string FormatData(const RegValue& v, const Display& display) {
  return regvalue::DataText(v.Type, v.Data, display.separator);
}

// For display: look-ups need the stored name, which is empty for the default value.
std::string ValueName(const RegValue& v) {
  return v.Name.empty() ? std::string("(Default)") : v.Name;
}

namespace {

int Run(int argc, char** argv) {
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
  // From here on letter case does not matter: query, Query and QUERY are one operation.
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
    // Tested before the help flag, so an unknown name followed by /? is an error too.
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
    // EXPORT is the one name in kHelp left at this point; a name added there without its own line
    // above would end up here.
    return Export(a);
  } catch (const Failure& f) {
    // Failure does not derive from std::exception, so it needs its own handler.
    std::cerr << f.message << kEol;
    return f.exitCode;
  } catch (const std::exception& e) {
    // No exit code comes with these, so control falls through to the final return of 1.
    std::cerr << "ERROR: " << e.what() << kEol;
  }
  return 1;
}

}  // namespace
}  // namespace zun::tools::reg

int main(int argc, char** argv) { return zun::tools::reg::Run(argc, argv); }
