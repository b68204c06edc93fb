#pragma once
// Keys shared by the text-drawing kinds (text, and the 3D and background text built on it).
#include <cstdint>
#include <string>

#include "platform/graphics/Font.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace zun::paint {

// `%XX` escapes to bytes; raises CaseError for a malformed escape.
std::string PercentDecode(const std::string& value);
// DT_ names joined by '|'; raises CaseError for an unknown name.
uint32_t ParseTextFlags(const std::string& value);
// The font keys: font (`_` for a blank), height, style (letters b i u s), color.
platform::LogFont CaseFont(const Case& c);

}  // namespace zun::paint
