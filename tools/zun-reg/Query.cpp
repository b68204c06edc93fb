// zun-reg query: shows keys and values, and searches them.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/classes/Utf8.h"
#include "platform/settings/RegText.h"
#include "platform/settings/RegValueText.h"
#include "tools/zun-reg/RegTool.h"

using namespace zun::platform;

namespace zun::tools::reg {
namespace {

// Prints keys and values of the store, or searches them. Query checks the switches, opens the
// store for reading and takes one of four paths inside a single snapshot: a search (/f or /t), one
// named value (/v or /ve), a full recursive listing (/s), or a plain listing of one key. The paths
// fill one string, which goes to standard output after the commit, so a query that throws prints
// no partial result. Search holds the filter, which Wildcard applies to code points.
std::string TypeText(std::uint32_t type, const Display& display) {
  return RegTypeName(type) + (display.typeNumbers ? " (" + std::to_string(type) + ")" : "");
}

std::string ValueLine(const RegValue& v, const Display& display) {
  return "    " + ValueName(v) + "    " + TypeText(v.Type, display) + "    " +
         FormatData(v, display) + kEol;
}

// Code points of UTF-8 text, folded to one letter case unless the case counts.
std::u32string Letters(const std::string& text, bool caseCounts) {
  // Comparing code points rather than bytes lets ? match a letter such as é, which takes two bytes
  // in UTF-8.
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
      // On a mismatch the latest star takes one more character and the pattern restarts just after
      // it. With text abcbd and pattern *bd, the b at index 1 matches but c is not d, so the star
      // grows to cover abc, and then bd matches.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  // What is left of the pattern may be stars alone, as each can stand for nothing; so an empty
  // text matches * but not ?.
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
    // The raw name is searched, so the default value counts as an empty text, not as (Default).
    // Data is searched in the form in which it is shown.
    return (names && Matches(v.Name)) || (data && Matches(FormatData(v, display)));
  }
};

}  // namespace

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
    // The pattern is folded like the texts it meets. Without /e the added stars find the text
    // anywhere: run becomes *run*, which matches Prerun.
    search.pattern = Letters(a.Has("E") ? find : "*" + find + "*", search.caseCounts);
    // Naming any of the three limits the search to those named: /k with /d leaves out value names.
    if (a.Has("K") || a.Has("D") || a.Has("V")) {
      search.keys = a.Has("K");
      search.data = a.Has("D");
      search.names = a.Has("V");
    }
    // Must follow the block above, which may set keys again.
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
      // A value counts once even if both its name and its data match; the key's own name adds one.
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
    // Output that ends in a path line, or holds no match, still needs its blank line; output that
    // ends in values already has it.
    if (out.size() < 4 || out.compare(out.size() - 4, 4, "\r\n\r\n") != 0) out += kEol;
    out += "End of search: " + std::to_string(matches) + " match(es) found." + kEol;
    if (matches == 0) status = 1;
  } else if (v || a.Has("VE")) {
    const std::string name = v.value_or("");
    // Depth first through the key (and its subkeys with /s), printing each key that has it.
    int found = 0;
    auto visit = [&](auto&& self, RegKeyId k, const std::string& path) -> void {
      const auto val = store->GetValue(k, name);
      // With /ve the top key is shown and counted even if its default value is not set; a subkey
      // without one is passed over.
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
    // A key without values is not listed by its own path, unlike with /s; its subkeys still
    // follow.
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

}  // namespace zun::tools::reg
