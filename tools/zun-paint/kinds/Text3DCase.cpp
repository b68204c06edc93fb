#include "tools/zun-paint/kinds/Text3DCase.h"

#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {

TStyle3D ParseStyle3D(const std::string& name) {
  return ParseName(kStyle3DNames, name, "3D style");
}

TRepeat ParseRepeat(const std::string& name) { return ParseName(kRepeatNames, name, "repetition"); }

}  // namespace zun::paint
