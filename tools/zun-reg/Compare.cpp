// zun-reg compare: compares the values (and with /s the subkeys) of two keys.
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/settings/RegText.h"
#include "platform/settings/RegValueText.h"
#include "tools/zun-reg/RegTool.h"

using namespace zun::platform;

namespace zun::tools::reg {

// Walks two keys side by side in one snapshot and reports where they differ. Values and subkeys
// are paired by folded name, first from the left key's side, then whatever is left over on the
// right. The line lambda records each result and buffers those the output switches let through;
// the compare lambda feeds it and, with /s, calls itself on paired subkeys. The text is printed
// after the snapshot is committed.
int Compare(const Args& a) {
  a.Only({"V", "VE", "S", "OA", "OD", "OS", "ON"});
  const int outputs = int(a.Has("OA")) + int(a.Has("OD")) + int(a.Has("OS")) + int(a.Has("ON"));
  if (a.positional.size() != 2 || (a.Has("V") && a.Has("VE")) || outputs > 1) SyntaxError(a.op);
  // No switch and /od show differences alone, /oa shows both kinds, /os matches alone, /on
  // neither.
  const bool showDiff = !a.Has("OS") && !a.Has("ON");
  const bool showSame = a.Has("OA") || a.Has("OS");
  const KeyArg left = ParseKey(a.op, a.positional[0], false);
  const KeyArg right = ParseKey(a.op, a.positional[1], false);
  std::optional<std::string> only;  // the one value compared
  if (a.Has("V")) only = *a.Arg("V");
  // An empty string names the default value, while an unset only means that all values are
  // compared.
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
    // Recorded before the display filter, as the verdict and exit status must not depend on what
    // is shown.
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
      // A value missing on both sides leaves both lists empty and counts as no difference.
      if (auto v = store->GetValue(lk, *only)) lv.push_back(std::move(*v));
      if (auto v = store->GetValue(rk, *only)) rv.push_back(std::move(*v));
    } else {
      lv = store->Values(lk);
      rv = store->Values(rk);
    }
    // The map points into rv, which must stay unchanged while the map is in use.
    std::map<std::string, const RegValue*> rightByFold;
    for (const auto& v : rv) rightByFold[regtext::FoldName(v.Name)] = &v;
    for (const auto& v : lv) {
      const auto it = rightByFold.find(regtext::FoldName(v.Name));
      if (it == rightByFold.end()) {
        line('<', lp, &v);
      } else if (it->second->Type != v.Type || it->second->Data != v.Data) {
        // A value whose type or data differs takes two lines: < with the left content, > with the
        // right.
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
        // A subkey found on one side stands for its whole subtree: one line, no descent.
        line('<', lp + "\\" + s.Name, nullptr);
      } else {
        // Without /s a subkey counts as equal by name alone; its contents are not read.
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

}  // namespace zun::tools::reg
