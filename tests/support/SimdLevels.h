#pragma once
// The vector levels this machine runs, lowest first, for tests that check every path.
#include <vector>

#include "platform/graphics/internal/SimdLevel.h"

namespace zun::test {

inline std::vector<platform::simd::Level> MachineSimdLevels() {
  using platform::simd::Level;
  std::vector<Level> levels;
  for (Level l : {Level::Scalar, Level::Sse2, Level::Avx2, Level::Avx512})
    if (l <= platform::simd::MachineLevel()) levels.push_back(l);
  return levels;
}

}  // namespace zun::test
