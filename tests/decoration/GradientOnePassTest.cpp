// The renderer composes each gradient in one pass over the surface; the band-by-band painter
// is the reference it must equal, pixel for pixel, on every style, size, band count and
// direction, and on destinations that are offset, clipped or monochrome.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GradientPerBandPainter.h"
#include "decoration/GradientRenderer.h"
#include "platform/classes/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"
#include "support/PixelCompare.h"
#include "support/SimdLevels.h"

namespace {
using namespace zun;
using namespace zun::platform;

struct Case {
  TFStyle style;
  int W, H, N;
  TColor begin, end;
  std::vector<std::string> between;
  bool forward;

  std::string Name() const {
    std::ostringstream s;
    s << platform::EnumToName(kFStyleNames, style) << " " << W << "x" << H << " N=" << N
      << " S=" << between.size() + 1 << (forward ? " forward" : " backward");
    return s.str();
  }
};

// How the destination is set up before painting: its size, what it holds, and the state of
// its context.
struct Destination {
  int w, h;
  bool mono = false;
  TPoint origin{};
  std::optional<TRect> clip{};
};

Bitmap Noise(int w, int h, bool mono) {
  Bitmap b(w, h, mono);
  uint32_t v = 987654321u;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixelRaw(x, y, (v = v * 1664525u + 1013904223u) >> 8);
  return b;
}

using Painter = std::function<void(const Case&, HDC)>;

Bitmap PaintWith(const Painter& paint, const Case& c, const Destination& d) {
  Bitmap dest = Noise(d.w, d.h, d.mono);
  DeviceContext dc(&dest);
  dc.SetViewportOrg(d.origin.X, d.origin.Y);
  dc.SetClipRect(d.clip);
  paint(c, &dc);
  return dest;
}

const Painter kOnePass = [](const Case& c, HDC dc) {
  PaintGradientSettings({c.style, c.begin, c.end, c.N}, c.between, dc, c.W, c.H, clFuchsia,
                        c.forward);
};
const Painter kPerBand = [](const Case& c, HDC dc) {
  test::PaintGradientPerBand(c.style, c.begin, c.end, c.N, c.between, dc, c.W, c.H, clFuchsia,
                             c.forward);
};

::testing::AssertionResult SameAsPerBand(const Case& c, const Destination& d) {
  ::testing::AssertionResult same =
      test::SamePixels(PaintWith(kPerBand, c, d), PaintWith(kOnePass, c, d));
  if (!same) same << "\n" << c.Name();
  return same;
}

constexpr TFStyle kStyles[] = {TFStyle::Circle,
                               TFStyle::Horizontal,
                               TFStyle::Vertical,
                               TFStyle::LeftBottom,
                               TFStyle::RoundMiddle,
                               TFStyle::SquareMiddle,
                               TFStyle::Spectral,
                               TFStyle::DoppelFlash,
                               TFStyle::Singleflash,
                               TFStyle::MiddleHBar,
                               TFStyle::MiddleVBar,
                               TFStyle::VerticalDoppelBar,
                               TFStyle::HorizontalDoppelBar};

TEST(GradientOnePass, EqualsThePerBandPainterOnTheTable) {
  // Sizes of one and two pixels, odd and even, wide and tall; band counts beyond the size; one
  // to four segments, some with equal neighbours.
  const std::pair<int, int> sizes[] = {{1, 1},  {1, 2},   {2, 1},  {2, 2},  {3, 3}, {5, 2},
                                       {2, 5},  {4, 10},  {10, 4}, {7, 7},  {8, 8}, {13, 6},
                                       {6, 13}, {37, 23}, {64, 9}, {11, 40}};
  const int counts[] = {2, 3, 4, 5, 16, 64, 255};
  const std::vector<std::vector<std::string>> betweens{
      {}, {"clRed"}, {"$00808000", "clNavy", "12345"}, {"clWhite", "clWhite"}};
  for (TFStyle style : kStyles)
    for (auto [W, H] : sizes)
      for (int N : counts)
        for (const auto& between : betweens)
          for (bool forward : {true, false}) {
            const Case c{style, W, H, N, clBlack, clWhite, between, forward};
            ASSERT_TRUE(SameAsPerBand(c, {W, H}));
          }
}

TEST(GradientOnePass, EqualsThePerBandPainterOnRandomSettings) {
  std::mt19937 rng(20261218);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const std::vector<std::string> colours{"clBtnFace", "clNone",   "clBlack", "$00102030",
                                         "clYellow",  "16777215", "clNavy",  "$00FEFDFC"};
  for (int round = 0; round < 600; ++round) {
    Case c{TFStyle(pick(0, 12)),
           pick(1, 90),
           pick(1, 90),
           pick(2, 255),
           StringToColor(colours[size_t(pick(0, 7))]),
           TColor(pick(0, 0xFFFFFF)),
           {},
           pick(0, 1) == 1};
    for (int k = pick(0, 6); k > 0; --k) c.between.push_back(colours[size_t(pick(0, 7))]);
    if (round % 3 == 0) c.N = pick(2, 6);  // few bands: wide ones, where rounding shows most
    ASSERT_TRUE(SameAsPerBand(c, {c.W, c.H})) << "round " << round;
  }
}

TEST(GradientOnePass, EqualsThePerBandPainterOnOffsetClippedAndMonochromeDestinations) {
  // The picture lands at the context's origin, inside its clip and the bitmap, and is reduced
  // to black and white on a monochrome bitmap, exactly as the copy of a work bitmap would be.
  const std::vector<Destination> dests{
      {20, 12},                                        // smaller than the picture
      {60, 50, false, {7, 5}},                         // offset inside
      {60, 50, false, {-9, -4}},                       // partly before the bitmap's origin
      {60, 50, false, {3, 2}, TRect{10, 6, 31, 29}},   // clipped
      {60, 50, false, {0, 0}, TRect{50, 40, 60, 50}},  // clip beyond the picture: untouched
      {45, 35, true, {2, 1}},                          // monochrome
  };
  for (TFStyle style : kStyles)
    for (const Destination& d : dests)
      for (int N : {3, 64}) {
        const Case c{style, 41, 29, N, clMaroon, clAqua, {"clSilver"}, true};
        ASSERT_TRUE(SameAsPerBand(c, d))
            << d.w << "x" << d.h << " origin " << d.origin.X << "," << d.origin.Y;
      }
}

TEST(GradientOnePass, EqualsThePerBandPainterAtDialogAndScreenSizes) {
  // Where the bands are a few pixels wide and discs pile up by the dozen; some destinations show
  // only part of the picture (a mirror image of a visible row may lie outside what is shown).
  struct Big {
    int W, H, N;
    std::vector<std::string> between;
    bool forward;
    Destination d;
  };
  const std::vector<Big> cases{
      {367, 187, 64, {}, true, {367, 187}},
      {368, 188, 255, {"clRed", "clLime"}, false, {368, 188}},
      {640, 480, 17, {"$00123456"}, true, {640, 480}},
      {367, 187, 64, {}, true, {400, 200, false, {5, -40}}},
      {367, 187, 64, {}, true, {367, 187, false, {0, 0}, TRect{0, 120, 367, 187}}},
      {367, 187, 64, {}, true, {367, 187, false, {0, 0}, TRect{30, 0, 367, 187}}},
      {367, 187, 64, {}, true, {367, 187, false, {0, 0}, TRect{40, 10, 327, 187}}},  // centred
  };
  for (TFStyle style : kStyles)
    for (const Big& b : cases) {
      const Case c{style, b.W, b.H, b.N, clNavy, clYellow, b.between, b.forward};
      ASSERT_TRUE(SameAsPerBand(c, b.d)) << b.d.w << "x" << b.d.h;
    }
}

TEST(GradientOnePass, EveryVectorLevelEqualsThePerBandPainter) {
  // Each processor runs one level; every level this one has is checked here, on nested rows,
  // on rows of several ranges, on rows that mirror others, and with the columns clipped.
  const std::vector<std::pair<Case, Destination>> cases{
      {{TFStyle::RoundMiddle, 367, 187, 64, clNavy, clYellow, {}, true}, {367, 187}},
      {{TFStyle::RoundMiddle, 368, 120, 255, clRed, clLime, {"clBlue"}, false}, {368, 120}},
      {{TFStyle::RoundMiddle, 33, 40, 16, clBlack, clWhite, {}, true}, {33, 40}},
      {{TFStyle::RoundMiddle, 200, 90, 64, clBlack, clWhite, {}, true},
       {200, 90, false, {0, 0}, TRect{37, 0, 163, 90}}},
      {{TFStyle::RoundMiddle, 200, 90, 64, clBlack, clWhite, {}, true},
       {200, 90, false, {0, 0}, TRect{36, 0, 163, 90}}},
      {{TFStyle::DoppelFlash, 367, 187, 64, clNavy, clYellow, {"clRed"}, true}, {367, 187}},
      {{TFStyle::Singleflash, 367, 187, 64, clNavy, clYellow, {}, false}, {367, 187}},
      {{TFStyle::Singleflash, 90, 300, 255, clNavy, clYellow, {}, true}, {90, 300, false, {-5, 3}}},
      {{TFStyle::Circle, 200, 90, 64, clNavy, clYellow, {"clRed"}, true}, {200, 90}},
      {{TFStyle::Spectral, 120, 200, 32, clNavy, clYellow, {}, false}, {120, 200, false, {3, -2}}},
      {{TFStyle::SquareMiddle, 121, 77, 64, clNavy, clYellow, {"clRed"}, true}, {121, 77}},
      {{TFStyle::Horizontal, 121, 77, 64, clNavy, clYellow, {}, true}, {121, 77, true}},
  };
  for (simd::Level level : zun::test::MachineSimdLevels()) {
    const simd::ScopedLevel scoped(level);
    for (const auto& [c, d] : cases) EXPECT_TRUE(SameAsPerBand(c, d)) << simd::Name(level);
  }
}

TEST(GradientOnePass, LineFansEqualThePerBandPainterAtScreenSizes) {
  // Large enough that the fans are composed in many bands of rows: a band edge must not show,
  // whatever the picture's offset and clip.
  const std::vector<Destination> dests{
      {1300, 700},
      {900, 1100, false, {-37, 5}, TRect{40, 100, 700, 1001}},
  };
  for (TFStyle style : {TFStyle::Circle, TFStyle::Spectral})
    for (const Destination& d : dests)
      for (auto [W, H] : {std::pair{1300, 700}, std::pair{801, 1090}}) {
        const Case c{style, W, H, 64, clNavy, clYellow, {"clRed"}, true};
        ASSERT_TRUE(SameAsPerBand(c, d)) << d.w << "x" << d.h;
      }
}

TEST(GradientOnePass, ABadEntryRaisesBeforeAnyPixelIsWritten) {
  // Also at a size where the picture would be written straight into the destination.
  for (TFStyle style : kStyles) {
    Bitmap dest = Noise(50, 40, false);
    const Bitmap before = dest;
    DeviceContext dc(&dest);
    EXPECT_THROW(PaintGradientSettings({style, clRed, clBlue, 8}, {"clLime", "clYellow", "blau"},
                                       &dc, 50, 40, clBlack, true),
                 EConvertError);
    EXPECT_TRUE(test::SamePixels(before, dest)) << platform::EnumToName(kFStyleNames, style);
  }
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
namespace {
// The process's resident memory in bytes, as the kernel counts it.
int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * int64_t(sysconf(_SC_PAGESIZE));
}
}  // namespace
#endif

TEST(GradientOnePass, LargeDiscPicturesGiveTheirScratchBack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#else
  // 32 segments of 255 bands: some 16,000 discs over 2160 rows, whose spans for every row
  // would take about 280 MB.
  const std::vector<std::string> between(31, "clRed");
  const int64_t before = ResidentBytes();
  {
    Bitmap b(3840, 2160, false);
    DeviceContext dc(&b);
    PaintGradientSettings({TFStyle::RoundMiddle, clNavy, clYellow, 255}, between, &dc, 3840, 2160,
                          clFuchsia, true);
  }
  EXPECT_LT(ResidentBytes() - before, int64_t(24) << 20);
#endif
}
