#pragma once
// Keys shared by the kinds that draw 3D text (text3d, and bgtext through a background).
#include <string>

#include "decoration/Text3DRenderer.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {

// style3d: a TStyle3D name; raises CaseError for an unknown one.
TStyle3D ParseStyle3D(const std::string& name);
// repetition: a TRepeat name; raises CaseError for an unknown one.
TRepeat ParseRepeat(const std::string& name);
// The effect keys as they stand (three: 1 or 0, style3d, offset, repetition, repcolor, repwidth,
// hl, sh); raises CaseError for a bad one.
Text3DSettings ParseText3DSettings(const Case& c);

}  // namespace zun::paint
