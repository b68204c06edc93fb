// Feeds arbitrary bytes to the .reg importer. Bad input must end in the registry's own
// exception; whatever imports must export, import elsewhere and export again unchanged.
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/classes/SysUtils.h"
#include "platform/settings/RegFile.h"

using namespace zun::platform;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

RegistryStore& Store(int which) {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/zun-reg-fuzz-XXXXXX";
    static const char* const removeAtExit = strdup(mkdtemp(tmpl));
    std::atexit([] { std::filesystem::remove_all(removeAtExit); });
    return std::string(removeAtExit);
  }();
  static auto first = RegistryStore::Open(dir + "/first.db");
  static auto second = RegistryStore::Open(dir + "/second.db");
  return which == 0 ? *first : *second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RegistryStore& a = Store(0);
  RegistryStore& b = Store(1);
  // Nothing is ever committed: each input starts from empty stores.
  RegistryStore::Transaction ta(a, true);
  try {
    ImportRegFile(a, std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const ERegImportError&) {
    return 0;
  }
  const std::string exported = ExportRegFile(a, RegistryStore::kCurrentUser, "HKEY_CURRENT_USER");
  RegistryStore::Transaction tb(b, true);
  ImportRegFile(b, exported);
  Check(ExportRegFile(b, RegistryStore::kCurrentUser, "HKEY_CURRENT_USER") == exported);
  return 0;
}
