#pragma once
// Keys shared by the kinds that draw 3D text (text3d, and bgtext through a background).
#include <string>

#include "decoration/Text3DRenderer.h"

namespace zun::paint {

// style3d: a TStyle3D name; raises CaseError for an unknown one.
TStyle3D ParseStyle3D(const std::string& name);
// repetition: a TRepeat name; raises CaseError for an unknown one.
TRepeat ParseRepeat(const std::string& name);

}  // namespace zun::paint
