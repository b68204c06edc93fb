/*
 * Picks the widest vector level the CPU supports once, during static initialization, and keeps it
 * beside a per-thread cap.
 */
#include "platform/graphics/internal/SimdLevel.h"

namespace zun::platform::simd {

namespace {
Level Detect() {
#if defined(ZUN_SIMD_X86)
  // A CPU with avx512f but no avx512vl falls through to the AVX2 test.
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx2"))
    return Level::Avx512;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx")) return Level::Avx2;
#endif
#if defined(__SSE2__)
  return Level::Sse2;
#else
  return Level::Scalar;
#endif
}
}  // namespace

namespace detail {
Level gMachine = Detect();
// constinit rules out dynamic initialization, so accesses need no first-use check in each thread.
constinit thread_local Level tCap __attribute__((tls_model("initial-exec"))) = Level::Avx512;
}  // namespace detail

Level MachineLevel() { return detail::gMachine; }

const char* Name(Level level) {
  switch (level) {
    case Level::Scalar:
      return "scalar";
    case Level::Sse2:
      return "SSE2";
    case Level::Avx2:
      return "AVX2";
    case Level::Avx512:
      return "AVX-512";
  }
  return "?";
}

}  // namespace zun::platform::simd
