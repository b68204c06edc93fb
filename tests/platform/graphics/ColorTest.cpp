/*
 * Checks colours as names, as numeric text and as resolved RGB values, then the integer and
 * floating-point rounding helpers. Most cases are tables of exact values; MulDivBy is instead
 * compared with MulDiv over edge values and a seeded random run, so the two have to agree even on
 * a zero divisor.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "platform/classes/SysUtils.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Types.h"

using namespace zun::platform;

TEST(Color, ToStringUsesFirstTableNameElseHex) {
  EXPECT_EQ(ColorToString(clBlack), "clBlack");
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  EXPECT_EQ(ColorToString(clNone), "clNone");
  EXPECT_EQ(ColorToString(0x00123456), "$00123456");
  EXPECT_EQ(ColorToString(0x80000019), "$80000019");
}

TEST(Color, FromStringNamesAndLiterals) {
  struct Row {
    const char* text;
    TColor value;
  } rows[] = {
      {"clred", clRed},
      {"CLBTNSHADOW", clBtnShadow},
      {"255", 255},
      {"  +16", 16},
      {"$FF", 0xFF},
      {"-1", 0xFFFFFFFF},
      {"$80000005", clWindow},
      {"-$10", TColor(-16)},
  };
  for (const auto& r : rows) EXPECT_EQ(StringToColor(r.text), r.value) << r.text;
}

TEST(Color, FromStringRejectsWithExactMessage) {
  // Leading blanks are accepted elsewhere, but a trailing one is refused here. The last entry is
  // 2^31, one more than a signed 32-bit decimal can hold, although hexadecimal text may use the
  // top bit.
  for (const char* bad : {"", " ", "$", "12 ", "0x10", "clNothing", "1e3", "2147483648"}) {
    try {
      StringToColor(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid integer value");
    }
  }
}

TEST(Color, SystemColoursResolveThroughTheCurrentTable) {
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(ColorToRGB(clInfoBk), RGB(0xFF, 0xFF, 0xE1));
  EXPECT_EQ(ColorToRGB(clNone), 0xFFFFFFu);
  // The table is shared by the whole process, so it has to be reset before other tests rely on the
  // default colours.
  SetSysColor(COLOR_BTNFACE, RGB(1, 2, 3));
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(1, 2, 3));
  ResetSysColors();
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xC0, 0xC0, 0xC0));
}

TEST(Rounding, MulDivByOneDivisorEqualsMulDiv) {
  // Divisors from the band counts to the largest, numerators of both signs up to where the
  // multiplication hands over to the division (a * b + c / 2 beyond 32 bits), and beyond.
  std::mt19937 rng(42);
  const int32_t divisors[] = {-7, -1, 0, 1, 2, 3, 63, 64, 254, 255, 65537, 1000003, INT32_MAX};
  for (int32_t c : divisors) {
    const MulDivBy by(c);
    // ASSERT_EQ leaves only this lambda, so the loops carry on after a mismatch.
    auto check = [&](int32_t a, int32_t b) {
      ASSERT_EQ(by(a, b), MulDiv(a, b, c)) << a << " * " << b << " / " << c;
    };
    for (int32_t a : {0, 1, -1, 2, 255, -255, 65535, 65536, INT32_MAX, INT32_MIN})
      for (int32_t b : {0, 1, -1, 3, 367, -367, 65535, 65536, -65536, INT32_MAX, INT32_MIN})
        check(a, b);
    // a * b + c / 2 on either side of 2^32.
    for (int64_t n : {int64_t(UINT32_MAX) - c / 2 - 1, int64_t(UINT32_MAX) - c / 2,
                      int64_t(UINT32_MAX) - c / 2 + 1})
      if (n >= 0 && n <= INT32_MAX) check(int32_t(n), 1), check(1, -int32_t(n));
    // The first product is 65536 short of 2^32 and the second is exactly 2^32.
    check(65536, 65535);
    check(65536, 65536);
    // Products of two small values reach 4.9e9, so they fall on both sides of 2^32.
    std::uniform_int_distribution<int32_t> small(-70000, 70000), any(INT32_MIN, INT32_MAX);
    for (int round = 0; round < 20000; ++round)
      check(small(rng), small(rng)), check(any(rng), small(rng));
  }
}

TEST(Rounding, MulDivAndHalfEven) {
  // MulDiv rounds halves away from zero, 50.5 to 51 and -50.5 to -51, while RoundHalfEven takes
  // 50.5 to 50.
  EXPECT_EQ(MulDiv(1, 101, 2), 51);
  EXPECT_EQ(MulDiv(1, -101, 2), -51);
  EXPECT_EQ(MulDiv(3, 101, 2), 152);
  EXPECT_EQ(MulDiv(5, 7, 0), -1);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(50.5), 50);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
  // Both signs, and magnitudes beside and beyond where the inline rounding hands over.
  const struct {
    double x;
    int64_t rounded;
  } cases[] = {{-2.5, -2},
               {-3.5, -4},
               {-2.4999999999999996, -2},
               {0.49999999999999994, 0},
               {1e15 + 0.5, 1000000000000000},
               {2251799813685247.5, 2251799813685248},
               {2251799813685249.0, 2251799813685249},
               {4503599627370497.0, 4503599627370497},
               {-9007199254740993.0, -9007199254740992},
               {1e18, 1000000000000000000}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.rounded) << c.x;
}
