#pragma once
// Row loops of the raster fast paths, four pixels at a time where SSE2 is there (every x86-64),
// so that fills and copies run at memory speed rather than one store per pixel. Each has a plain
// loop as well, taken where the level (SimdLevel.h) says so.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/graphics/internal/SimdLevel.h"

namespace zun::platform::pixelops {

#if defined(ZUN_SIMD_X86)
// 32-byte stores where the processor has them.
__attribute__((target("avx"))) inline void FillAvx(uint32_t* d, size_t n, uint32_t v) {
  const __m256i vv = _mm256_set1_epi32(int32_t(v));
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), vv);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), vv);
  }
  for (; i < n; ++i) d[i] = v;
}
#endif

inline void Fill(uint32_t* d, size_t n, uint32_t v) {
  const uint8_t b = uint8_t(v);
  const simd::Level level = simd::Active();
  if (v == (uint32_t(b) * 0x01010101u) && level != simd::Level::Scalar) {
    std::memset(d, b, n * sizeof(uint32_t));  // every byte alike: memset is fastest
    return;
  }
#if defined(ZUN_SIMD_X86)
  if (n >= 64 && level >= simd::Level::Avx2) {
    FillAvx(d, n, v);
    return;
  }
#endif
  size_t i = 0;
#if defined(__SSE2__)
  if (level >= simd::Level::Sse2) {
    const __m128i vv = _mm_set1_epi32(int32_t(v));
    for (; i + 8 <= n; i += 8) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), vv);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), vv);
    }
  }
#endif
  for (; i < n; ++i) d[i] = v;
}

// n pixels from d on, where most runs are short: a plain loop beats the fill's set-up there.
inline void FillShort(uint32_t* d, size_t n, uint32_t v) {
  if (n < 16) {
    for (size_t k = 0; k < n; ++k) d[k] = v;
  } else {
    Fill(d, n, v);
  }
}

#if defined(ZUN_SIMD_X86)
// Eight pixels at a time, with one shuffle across the whole vector.
__attribute__((target("avx2"))) inline void ReverseAvx2(uint32_t* d, const uint32_t* s, size_t n) {
  const __m256i backwards = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 8 - i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                        _mm256_permutevar8x32_epi32(v, backwards));
  }
  for (; i < n; ++i) d[i] = s[n - 1 - i];
}
#endif

// d[i] = s[n - 1 - i]; the two must not overlap.
inline void Reverse(uint32_t* d, const uint32_t* s, size_t n) {
  const simd::Level level = simd::Active();
#if defined(ZUN_SIMD_X86)
  if (n >= 32 && level >= simd::Level::Avx2) return ReverseAvx2(d, s, n);
#endif
  size_t i = 0;
#if defined(__SSE2__)
  if (level >= simd::Level::Sse2)
    for (; i + 4 <= n; i += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 4 - i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_shuffle_epi32(v, 0x1B));
    }
#endif
  for (; i < n; ++i) d[i] = s[n - 1 - i];
}

// d[i] = op(d[i], s[i]), four pixels at a time with vectorOp where SSE2 runs.
template <class VectorOp, class Op>
inline void Combine(uint32_t* d, const uint32_t* s, size_t n, VectorOp vectorOp, Op op) {
  size_t i = 0;
#if defined(__SSE2__)
  if (simd::Has(simd::Level::Sse2))
    for (; i + 4 <= n; i += 4) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), vectorOp(a, b));
    }
#else
  (void)vectorOp;
#endif
  for (; i < n; ++i) d[i] = op(d[i], s[i]);
}

inline void And(uint32_t* d, const uint32_t* s, size_t n) {
  Combine(
      d, s, n, [](auto a, auto b) { return _mm_and_si128(a, b); },
      [](uint32_t a, uint32_t b) { return a & b; });
}

inline void Or(uint32_t* d, const uint32_t* s, size_t n) {
  Combine(
      d, s, n, [](auto a, auto b) { return _mm_or_si128(a, b); },
      [](uint32_t a, uint32_t b) { return a | b; });
}

// Colour -> monochrome: white where the pixel (its low 24 bits) equals bk, black elsewhere.
inline void MonoFromColour(uint32_t* d, const uint32_t* s, size_t n, uint32_t bk) {
  size_t i = 0;
#if defined(__SSE2__)
  if (simd::Has(simd::Level::Sse2)) {
    const __m128i mask = _mm_set1_epi32(0xFFFFFF), key = _mm_set1_epi32(int32_t(bk & 0xFFFFFF));
    for (; i + 4 <= n; i += 4) {
      __m128i p = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), mask);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_and_si128(_mm_cmpeq_epi32(p, key), mask));
    }
  }
#endif
  for (; i < n; ++i) d[i] = (s[i] & 0xFFFFFF) == (bk & 0xFFFFFF) ? 0xFFFFFF : 0x000000;
}

// The colour-keyed copy with a solid brush: value where the pixel (its low 24 bits) equals key,
// else the pixel itself.
inline void ReplaceKey(uint32_t* d, const uint32_t* s, size_t n, uint32_t key, uint32_t value) {
  size_t i = 0;
  key &= 0xFFFFFF;
#if defined(__SSE2__)
  if (simd::Has(simd::Level::Sse2)) {
    const __m128i mask = _mm_set1_epi32(0xFFFFFF), k = _mm_set1_epi32(int32_t(key)),
                  v = _mm_set1_epi32(int32_t(value));
    for (; i + 4 <= n; i += 4) {
      __m128i p = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), mask);
      __m128i eq = _mm_cmpeq_epi32(p, k);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_or_si128(_mm_and_si128(eq, v), _mm_andnot_si128(eq, p)));
    }
  }
#endif
  for (; i < n; ++i) {
    const uint32_t p = s[i] & 0xFFFFFF;
    d[i] = p == key ? value : p;
  }
}

}  // namespace zun::platform::pixelops
