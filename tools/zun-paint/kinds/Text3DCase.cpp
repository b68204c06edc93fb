#include "tools/zun-paint/kinds/Text3DCase.h"

#include <array>

#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {

TStyle3D ParseStyle3D(const std::string& name) {
  static const std::array<const char*, 5> names = {"fontRaised", "fontInset", "fontOnlyShadow",
                                                   "fontOnlyHighlight", "fontOutLineShadow"};
  return TStyle3D(NameIndex(names, name, "3D style"));
}

TRepeat ParseRepeat(const std::string& name) {
  static const std::array<const char*, 3> names = {"repeatOnShadow", "repeatOnHighLight",
                                                   "repeatNone"};
  return TRepeat(NameIndex(names, name, "repetition"));
}

}  // namespace zun::paint
