#pragma once
// What the operations of zun-reg share: the parsed command line, the messages reg prints, and
// opening the store and the keys named on the command line.
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/RegistryStore.h"

namespace zun::tools::reg {

using platform::RegistryStore;
using platform::RegKeyId;
using platform::RegValue;

inline constexpr const char* kEol = "\r\n";
inline constexpr const char* kSuccess = "The operation completed successfully.";
inline constexpr const char* kNotFound =
    "ERROR: The system was unable to find the specified registry key or value.";
inline constexpr const char* kAccessDenied = "ERROR: Access is denied.";
inline constexpr const char* kCanceled = "The operation was canceled by the user.";

struct Failure {
  std::string message;  // printed on standard error
  int exitCode = 1;
};

std::string Upper(std::string s);
[[noreturn]] void SyntaxError(const std::string& op);
[[noreturn]] void InvalidKeyName(const std::string& op);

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

// Asks on standard output; true for Yes. End of input answers No.
bool Confirm(const std::string& question);
// Names and data reach the store exactly as given or not at all.
void RequireUtf8(const std::string& text, const char* what);

struct KeyArg {
  std::string longPath;  // HKEY_CURRENT_USER\Software\X
  std::string path;      // below the root
};
KeyArg ParseKey(const std::string& op, const std::string& text, bool writing);
// The current user's store. Reading commands open it read-only, so that they never create one.
std::shared_ptr<RegistryStore> OpenStore(bool reading = false);
RegKeyId RequireKey(RegistryStore& store, const KeyArg& key);
std::uint32_t ParseTypeName(const std::string& op, const std::string& text);

// How values are shown: the separator between REG_MULTI_SZ items, and /z's type numbers.
struct Display {
  std::string separator = "\\0";
  bool typeNumbers = false;
};
std::string FormatData(const RegValue& v, const Display& display);
std::string ValueName(const RegValue& v);

// The operations; each returns the exit status or throws Failure.
int Query(const Args& a);
int Add(const Args& a);
int Delete(const Args& a);
int Copy(const Args& a);
int Compare(const Args& a);
int Import(const Args& a);
int Export(const Args& a);

}  // namespace zun::tools::reg
