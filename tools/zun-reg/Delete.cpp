// zun-reg delete: deletes a value, all values of a key, or a key with its subkeys.
#include <iostream>
#include <string>

#include "tools/zun-reg/RegTool.h"

using namespace zun::platform;

namespace zun::tools::reg {

// Removes one value, all values of a key, or the key with its subtree, as the switches choose. The
// key is looked up before the branches, so a missing one fails with no question asked. Each branch
// asks for consent unless /f is given, and a No ends with exit status 1 and nothing deleted.
int Delete(const Args& a) {
  a.Only({"V", "VE", "VA", "F"});
  if (a.positional.size() != 1 || int(a.Has("V")) + int(a.Has("VE")) + int(a.Has("VA")) > 1)
    SyntaxError(a.op);
  const KeyArg key = ParseKey(a.op, a.positional[0], true);
  const bool force = a.Has("F");
  auto store = OpenStore();
  const RegKeyId id = RequireKey(*store, key);
  if (a.Has("V") || a.Has("VE")) {
    // With /ve there is no /v argument, so the name becomes empty, which means the default value.
    const std::string name = a.Arg("V").value_or("");
    RequireUtf8(name, "value name");
    // Looked up before the question, so that the user is not asked about a value that is not
    // there.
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

}  // namespace zun::tools::reg
