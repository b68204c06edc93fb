// The row-wise brush fills and the colour-keyed copy against the brush rule written out pixel by
// pixel, over odd sizes, far brush origins, moved viewports, clips and monochrome surfaces.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/DC.h"
#include "support/PixelCompare.h"

using namespace zun::platform;

namespace {

// A picture of deterministic, mostly distinct colours; every `keyEvery`-th pixel is `key`.
Bitmap Noise(int w, int h, bool mono, uint32_t seed, int keyEvery = 0, uint32_t key = 0) {
  // The generator advances once for each pixel, keyed or not, and wraps modulo 2^32, so equal
  // arguments give equal pictures on every run.
  Bitmap b(w, h, mono);
  uint32_t v = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      v = v * 1664525u + 1013904223u;
      // The top four bits give 0 to 15, so keys are a share of the pixels and not evenly spaced:
      // keyEvery 3 accepts 0, 3, 6, 9, 12 and 15, six values of sixteen.
      const bool isKey = keyEvery > 0 && (v >> 28) % unsigned(keyEvery) == 0;
      b.SetPixelRaw(x, y, isKey ? key : (v >> 8));
    }
  return b;
}

// The brush rule: what a brush paints at device (x, y), nullopt where it leaves the pixel.
std::optional<uint32_t> RuleBrushPixel(const LogBrush& b, int64_t x, int64_t y, TPoint org,
                                       int bkMode, COLORREF bk) {
  switch (b.kind) {
    case BrushKind::Solid:
      return ColorRefToPixel(b.color);
    case BrushKind::Hollow:
      return std::nullopt;
    case BrushKind::Hatched:
      // The subtraction is done in 64 bits, so an origin of INT32_MIN or INT32_MAX cannot overflow
      // it. The mask also brings negative distances into 0 to 7: x = 0 with origin 3 gives -3 & 7
      // = 5.
      if (HatchBit(b.hatch, int((x - org.X) & 7), int((y - org.Y) & 7)))
        return ColorRefToPixel(b.color);
      // Between the hatch lines the background mode decides: opaque paints the background colour,
      // transparent leaves the pixel.
      if (bkMode == OPAQUE) return ColorRefToPixel(bk);
      return std::nullopt;
  }
  return std::nullopt;
}

// One state of the target context. The tests compare brush origin and clip with device
// coordinates, so the viewport moves the drawing but neither the pattern nor the clip.
struct Setting {
  TPoint brushOrg, viewport;
  std::optional<TRect> clip;
  int bkMode;
};

// Every combination of the lists below, 4 * 2 * 2 * 2 = 32 settings. They are built once and
// returned by reference, because the tests ask for them again inside nested loops.
const std::vector<Setting>& Settings() {
  static const std::vector<Setting> all = [] {
    std::vector<Setting> s;
    const TPoint origins[] = {{0, 0}, {3, 5}, {-7, -2}, {INT32_MIN, INT32_MAX}};
    const TPoint viewports[] = {{0, 0}, {-5, 3}};
    const std::optional<TRect> clips[] = {std::nullopt, TRect{2, 1, 30, 19}};
    for (TPoint o : origins)
      for (TPoint v : viewports)
        for (const auto& c : clips)
          for (int mode : {OPAQUE, TRANSPARENT}) s.push_back({o, v, c, mode});
    return s;
  }();
  return all;
}

// Solid and hollow once each, then a hatched brush for each style from HS_HORIZONTAL through
// HS_DIAGCROSS, which relies on the style constants being consecutive.
const std::vector<LogBrush>& Brushes() {
  static const std::vector<LogBrush> all = [] {
    std::vector<LogBrush> b{{BrushKind::Solid, RGB(0x12, 0xC4, 0x56), 0},
                            {BrushKind::Hollow, 0, 0}};
    for (int h = HS_HORIZONTAL; h <= HS_DIAGCROSS; ++h)
      b.push_back({BrushKind::Hatched, RGB(0xE0, 0x20, 0x90), h});
    return b;
  }();
  return all;
}

constexpr COLORREF kBk = RGB(0x30, 0x40, 0xF0), kText = RGB(0x99, 0x11, 0x22);

void Apply(DeviceContext& dc, const Setting& s) {
  dc.SetBrushOrg(s.brushOrg.X, s.brushOrg.Y);
  dc.SetViewportOrg(s.viewport.X, s.viewport.Y);
  dc.SetClipRect(s.clip);
  dc.SetBkMode(s.bkMode);
  dc.SetBkColor(kBk);
}

// Left and top are inside, right and bottom outside. Callers narrow their 64-bit coordinates to
// int32_t only after this has returned true.
bool Reachable(const Bitmap& b, const Setting& s, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return false;
  return !s.clip ||
         (x >= s.clip->Left && x < s.clip->Right && y >= s.clip->Top && y < s.clip->Bottom);
}

// Names the failing combination, since one assertion serves thousands of cases.
std::string Describe(const LogBrush& b, const Setting& s, bool mono) {
  return "brush kind " + std::to_string(int(b.kind)) + " hatch " + std::to_string(b.hatch) +
         ", origin " + std::to_string(s.brushOrg.X) + "," + std::to_string(s.brushOrg.Y) +
         ", viewport " + std::to_string(s.viewport.X) + "," + std::to_string(s.viewport.Y) +
         (s.clip ? ", clipped" : "") + (s.bkMode == OPAQUE ? ", opaque" : ", transparent") +
         (mono ? ", monochrome" : "");
}

TEST(BrushRows, PatBltMatchesThePerPixelRule) {
  // Device rectangle of PatBlt(3, 2, 29, 17) and of a negative extent, before the viewport.
  struct Blt {
    int x, y, w, h;
  } const blts[] = {{3, 2, 29, 17}, {33, 20, -31, -13}, {-4, -1, 50, 40}};
  const uint32_t rops[] = {PATCOPY, PATINVERT, 0x00A000C9 /* PATAND */, PATPAINT};
  for (bool mono : {false, true})
    for (const Setting& s : Settings())
      for (const LogBrush& brush : Brushes())
        for (const Blt& blt : blts)
          for (uint32_t rop : rops) {
            const Bitmap before = Noise(37, 23, mono, 7);
            Bitmap got = before;
            DeviceContext dc(&got);
            Apply(dc, s);
            dc.SelectBrush(brush);
            dc.PatBlt(blt.x, blt.y, blt.w, blt.h, rop);
            Bitmap want = before;
            // Widened before adding, so the expected rectangle is computed without 32-bit
            // overflow.
            int64_t l = int64_t(blt.x) + s.viewport.X, t = int64_t(blt.y) + s.viewport.Y;
            int64_t r = l + blt.w, b = t + blt.h;
            // A negative extent includes the starting pixel and runs back from it. From x = 33
            // with width -31, r is 34 and l is 3, which is 31 columns. r must be set first,
            // because l is overwritten next.
            if (blt.w < 0) r = l + 1, l = l + blt.w + 1;
            if (blt.h < 0) b = t + 1, t = t + blt.h + 1;
            // A hollow brush with PATCOPY leaves the surface alone. With the other operations it
            // acts as a pattern of zero bits, which is what value_or(0) supplies below.
            const bool skipAll = brush.kind == BrushKind::Hollow && rop == PATCOPY;
            for (int64_t y = t; y < b && !skipAll; ++y)
              for (int64_t x = l; x < r; ++x) {
                if (!Reachable(want, s, x, y)) continue;
                const auto p = RuleBrushPixel(brush, x, y, s.brushOrg, s.bkMode, kBk);
                // In the gaps of a transparent hatch the destination survives whatever the
                // operation is, so the operation must not be applied with a zero pattern there.
                if (!p && brush.kind == BrushKind::Hatched) continue;
                const uint32_t d = want.Pixel(int32_t(x), int32_t(y));
                want.SetPixelRaw(int32_t(x), int32_t(y), ApplyRop3(rop, p.value_or(0), 0, d));
              }
            ASSERT_TRUE(zun::test::SamePixels(want, got))
                << Describe(brush, s, mono) << ", rop " << std::hex << rop << std::dec
                << ", PatBlt " << blt.x << "," << blt.y << " " << blt.w << "x" << blt.h;
          }
}

TEST(BrushRows, ReplaceColorBltMatchesThePerPixelRule) {
  const COLORREF key = RGB(255, 255, 255);
  const uint32_t keyPx = 0xFFFFFF;
  struct Copy {
    int x, y, w, h, sx, sy;
  } const copies[] = {{0, 0, 37, 23, 0, 0}, {5, 3, 27, 15, -2, 4}, {-3, -1, 41, 30, 6, 2}};
  for (bool srcMono : {false, true})
    for (bool dstMono : {false, true})
      for (const Setting& s : Settings())
        for (const LogBrush& brush : Brushes())
          for (const Copy& c : copies) {
            // White is both the key and frequent in the picture, so keyed and copied pixels occur
            // side by side.
            const Bitmap src = Noise(31, 21, srcMono, 3, 3, keyPx);
            const Bitmap before = Noise(37, 23, dstMono, 11);
            Bitmap got = before;
            Bitmap srcCopy = src;
            DeviceContext sdc(&srcCopy);
            // The source has a viewport of its own, different from the target's, so mixing up the
            // two would shift the result.
            sdc.SetViewportOrg(1, -1);
            sdc.SetBkColor(RGB(0, 0, 0));
            DeviceContext dc(&got);
            Apply(dc, s);
            dc.SetTextColor(kText);
            dc.SelectBrush(brush);
            dc.ReplaceColorBlt(c.x, c.y, c.w, c.h, sdc, c.sx, c.sy, key);
            Bitmap want = before;
            const int64_t dx0 = int64_t(c.x) + s.viewport.X, dy0 = int64_t(c.y) + s.viewport.Y;
            const int64_t sx0 = c.sx + 1, sy0 = c.sy - 1;
            for (int64_t y = dy0; y < dy0 + c.h; ++y)
              for (int64_t x = dx0; x < dx0 + c.w; ++x) {
                // Steps back from the target pixel to the source pixel. For the copy with sx = -2
                // the first column gives px = -1, outside the source, and such target pixels stay
                // as they were.
                const int64_t px = x - dx0 + sx0, py = y - dy0 + sy0;
                if (!Reachable(want, s, x, y) || !src.Contains(int32_t(px), int32_t(py))) continue;
                const uint32_t sp = src.Pixel(int32_t(px), int32_t(py)) & 0xFFFFFF;
                // The key is compared with the source pixel as stored, before any conversion
                // between colour and monochrome. A keyed pixel gets the brush, or nothing where
                // the brush leaves gaps.
                if (sp == keyPx) {
                  if (auto p = RuleBrushPixel(brush, x, y, s.brushOrg, s.bkMode, kBk))
                    want.SetPixelRaw(int32_t(x), int32_t(y), *p);
                  continue;
                }
                uint32_t v = sp;
                if (srcMono && !dstMono) v = sp ? ColorRefToPixel(kBk) : ColorRefToPixel(kText);
                if (!srcMono && dstMono) v = sp == 0 ? 0xFFFFFF : 0;  // source background black
                want.SetPixelRaw(int32_t(x), int32_t(y), v);
              }
            ASSERT_TRUE(zun::test::SamePixels(want, got))
                << Describe(brush, s, dstMono) << (srcMono ? ", monochrome source" : "")
                << ", copy " << c.x << "," << c.y << " " << c.w << "x" << c.h << " from " << c.sx
                << "," << c.sy;
          }
}

TEST(BrushRows, ReplaceColorBltWithinOneSurfaceReadsTheOriginal) {
  // Copying a picture onto itself, shifted: every pixel comes from the picture as it was.
  for (const LogBrush& brush : Brushes()) {
    const Bitmap before = Noise(29, 19, false, 5, 2, 0xFFFFFF);
    Bitmap got = before;
    DeviceContext dc(&got);
    dc.SetBrushOrg(1, 6);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectBrush(brush);
    // Source and target are one surface, shifted right by 2 and down by 1. Pixel (4, 2) needs the
    // old (2, 1), which the copy itself replaces with (0, 0), so a plain forward loop would read
    // its own output.
    dc.ReplaceColorBlt(2, 1, 27, 18, dc, 0, 0, RGB(255, 255, 255));
    Bitmap want = before;
    for (int y = 1; y < 19; ++y)
      for (int x = 2; x < 29; ++x) {
        const uint32_t sp = before.Pixel(x - 2, y - 1);
        if (sp != 0xFFFFFF) {
          want.SetPixelRaw(x, y, sp);
        } else if (auto p = RuleBrushPixel(brush, x, y, {1, 6}, TRANSPARENT, 0)) {
          want.SetPixelRaw(x, y, *p);
        }
      }
    ASSERT_TRUE(zun::test::SamePixels(want, got))
        << "brush kind " << int(brush.kind) << " hatch " << brush.hatch;
  }
}

}  // namespace
