// zun-reg export: writes a key and everything below it to a .reg file.
#include <sys/stat.h>

#include <cstring>
#include <iostream>
#include <string>

#include "platform/settings/RegFile.h"
#include "tools/common/ToolSupport.h"
#include "tools/zun-reg/RegTool.h"

using namespace zun::platform;

namespace zun::tools::reg {
namespace {

[[noreturn]] void CannotWrite(const std::string& file, int err) {
  throw Failure{"ERROR: Cannot write '" + file + "': " + std::strerror(err)};
}

}  // namespace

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

}  // namespace zun::tools::reg
