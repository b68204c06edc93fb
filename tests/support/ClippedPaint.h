#pragma once
// A paint that composes only what its target shows must give, inside the clip, the very pixels
// of the paint of the whole picture, and leave everything outside the clip as it was.
#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"
#include "support/PixelCompare.h"

namespace zun::test {

// A surface of distinct pixels, so that any pixel painted or left wrongly shows.
inline platform::Bitmap NoiseSurface(int w, int h) {
  platform::Bitmap b(w, h);
  uint32_t v = 123456789u;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixelRaw(x, y, (v = v * 1664525u + 1013904223u) >> 8);
  return b;
}

// Paints on a w x h surface with the viewport at origin, once unclipped and once through clip
// (device coordinates), and compares.
inline ::testing::AssertionResult ClippedPaintMatches(
    const std::function<void(platform::HDC)>& paint, int w, int h, platform::TPoint origin,
    const platform::TRect& clip) {
  using namespace zun::platform;
  const Bitmap before = NoiseSurface(w, h);
  Bitmap full = before, clipped = before;
  DeviceContext fdc(&full), cdc(&clipped);
  fdc.SetViewportOrg(origin.X, origin.Y);
  cdc.SetViewportOrg(origin.X, origin.Y);
  cdc.SetClipRect(clip);
  paint(&fdc);
  paint(&cdc);
  Bitmap want = before;
  for (int y = std::max(0, clip.Top); y < std::min(h, clip.Bottom); ++y)
    for (int x = std::max(0, clip.Left); x < std::min(w, clip.Right); ++x)
      want.SetPixelRaw(x, y, full.Pixel(x, y));
  ::testing::AssertionResult same = SamePixels(want, clipped);
  if (!same)
    same << "\nclip " << clip.Left << "," << clip.Top << "-" << clip.Right << "," << clip.Bottom
         << " origin " << origin.X << "," << origin.Y;
  return same;
}

}  // namespace zun::test
