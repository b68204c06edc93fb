// zun-reg copy: copies the values (and with /s the subkeys) of one key into another.
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings/RegText.h"
#include "tools/zun-reg/RegTool.h"

using namespace zun::platform;

namespace zun::tools::reg {
namespace {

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

}  // namespace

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

}  // namespace zun::tools::reg
