#pragma once
// The add-in's string resources, looked up by number as the host's string tables are.
#include <cstdint>
#include <string>

namespace zun {

inline constexpr int32_t SExpertName = 2;

// The string of that number, or an empty string when the table has none.
std::string LoadStr(int32_t ident);

}  // namespace zun
