/*
 * Finds a text by its number with a linear scan of a constant table; were a number listed twice,
 * the first entry would win.
 */
#include "addin/StringTable.h"

#include <algorithm>
#include <iterator>

namespace zun {

namespace {

struct Entry {
  int32_t ident;
  const char* text;
};

constexpr Entry kStrings[] = {
    {SExpertName, "Project Explorer"},
};

}  // namespace

std::string LoadStr(int32_t ident) {
  const auto* it = std::find_if(std::begin(kStrings), std::end(kStrings),
                                [&](const Entry& e) { return e.ident == ident; });
  return it == std::end(kStrings) ? std::string() : std::string(it->text);
}

}  // namespace zun
