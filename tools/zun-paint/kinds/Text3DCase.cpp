/*
 * Converts the 3D text keys of a case into renderer settings, with no fallback, so a missing key
 * raises CaseError.
 */
#include "tools/zun-paint/kinds/Text3DCase.h"

#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {

TStyle3D ParseStyle3D(const std::string& name) {
  return ParseName(kStyle3DNames, name, "3D style");
}

TRepeat ParseRepeat(const std::string& name) { return ParseName(kRepeatNames, name, "repetition"); }

Text3DSettings ParseText3DSettings(const Case& c) {
  const int three = c.Int("three");
  // Checked strictly, so a slip such as `three=3` fails the case instead of counting as on.
  if (three != 0 && three != 1) throw CaseError("three must be 1 or 0");
  Text3DSettings s;
  s.threeDimensional = three == 1;
  s.style3D = ParseStyle3D(c.Str("style3d"));
  s.offset = c.Int("offset");
  s.repetition = ParseRepeat(c.Str("repetition"));
  s.repetitionColor = c.Color("repcolor");
  s.repetitionWidth = c.Int("repwidth");
  s.shadow = c.Color("sh");
  s.highlight = c.Color("hl");
  return s;
}

}  // namespace zun::paint
