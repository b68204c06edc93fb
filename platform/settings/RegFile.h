#pragma once
// .reg files: import in one transaction, export in the version 5 form (UTF-16LE with BOM).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/classes/SysUtils.h"
#include "platform/settings/Registry.h"
#include "platform/settings/RegistryStore.h"

namespace zun::platform {

// An import that failed, and the line (1-based) where it did; nothing of the file was stored.
class ERegImportError : public ERegistryException {
 public:
  ERegImportError(int line, const std::string& reason)
      : ERegistryException("line " + std::to_string(line) + ": " + reason),
        line_(line),
        reason_(reason) {}
  int Line() const { return line_; }
  const std::string& Reason() const { return reason_; }

 private:
  int line_;
  std::string reason_;
};

// A file whose first line is no header of a registry script; nothing was stored.
class ERegNotAScript : public ERegImportError {
 public:
  ERegNotAScript() : ERegImportError(1, "The specified file is not a registry script.") {}
};

struct RegImportStats {
  std::size_t keys = 0;     // key lines that opened or created a key
  std::size_t values = 0;   // values stored
  std::size_t deleted = 0;  // keys and values deleted
};

// Imports the bytes of a .reg file (REGEDIT4 in ANSI, version 5 in UTF-16LE or UTF-8). Names and
// data are stored exactly or refused: an unpaired surrogate of a UTF-16 file survives in string
// data but not in a name, and text that is not UTF-8 is refused in a UTF-8 file.
RegImportStats ImportRegFile(RegistryStore& store, std::string_view bytes);

// Exports key and everything below it; fullPath is its path with the long root name.
std::string ExportRegFile(RegistryStore& store, RegKeyId key, const std::string& fullPath);
// The same file handed to write in pieces as it is made, its values read from the store a piece
// at a time: no value is held whole, nor the file.
void ExportRegFile(RegistryStore& store, RegKeyId key, const std::string& fullPath,
                   const std::function<void(std::string_view)>& write);

// Splits "ROOT\path" into the root and the rest; short names (HKCU) only when allowShort.
// Returns nullopt for an unknown root.
struct RegRootPath {
  HKEY root;
  std::string longName;  // HKEY_CURRENT_USER
  std::string path;      // without leading and trailing '\'
};
std::optional<RegRootPath> SplitRootPath(std::string_view text, bool allowShort);

}  // namespace zun::platform
