#pragma once
// The one switch for the vector instructions of the pixel loops. Every loop that has a vector
// path also has a plain one; which runs is decided here, from what the processor has, and a
// test may lower it for its own thread to check every path on one machine.
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// The vector paths beyond the baseline are compiled (with target attributes) and chosen at
// run time.
#define ZUN_SIMD_X86 1
#endif

namespace zun::platform::simd {

// Ordered: each level includes the ones before. Avx2 stands for AVX and AVX2 together, Avx512
// for its foundation and vector-length parts.
enum class Level : uint8_t { Scalar, Sse2, Avx2, Avx512 };

const char* Name(Level level);

// What this processor runs (Scalar while the library is still starting).
Level MachineLevel();

namespace detail {
// Read by every pixel loop, so neither takes a call: the machine's level is set while the
// library starts (Scalar before that, which every loop runs correctly), and the cap is a
// constant-initialised thread-local of the initial-exec model.
extern Level gMachine;
extern constinit thread_local Level tCap __attribute__((tls_model("initial-exec")));
}  // namespace detail

// The level in use on this thread: the machine's, lowered by a ScopedLevel.
inline Level Active() {
  const Level machine = detail::gMachine;
  return detail::tCap < machine ? detail::tCap : machine;
}
inline bool Has(Level level) { return Active() >= level; }

// Lowers the level on this thread for its lifetime (tests and benchmarks); a level above the
// machine's leaves the machine's.
class ScopedLevel {
 public:
  explicit ScopedLevel(Level cap) : previous_(detail::tCap) { detail::tCap = cap; }
  ~ScopedLevel() { detail::tCap = previous_; }
  ScopedLevel(const ScopedLevel&) = delete;
  ScopedLevel& operator=(const ScopedLevel&) = delete;

 private:
  Level previous_;
};

}  // namespace zun::platform::simd
