#pragma once
// Qt under its offscreen platform for the tests (unless QT_QPA_PLATFORM names another), and
// Qt pictures as platform bitmaps for the pixel comparisons.
#include <stdlib.h>

#include <QImage>

#include "platform/graphics/Bitmap.h"

namespace zun::test {

// Set before the first QApplication is made.
inline const bool kQtOffscreen = [] { return setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0; }();

// For a tool a test starts: the leak checker of a sanitizer build leaves Qt's own leaks out.
inline const char* kToolLeakOptions =
    "suppressions=" ZUN_SOURCE_DIR "/tests/integrations/qt/lsan.supp";

// The picture's pixels as 0x00RRGGBB; opaque tells whether every one of them was opaque.
inline platform::Bitmap FromQt(const QImage& image, bool* opaque = nullptr) {
  const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
  platform::Bitmap out(rgb.width(), rgb.height());
  bool allOpaque = true;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      allOpaque = allOpaque && (row[x] >> 24) == 0xFF;
      out.Row(y)[x] = row[x] & 0xFFFFFF;
    }
  }
  if (opaque) *opaque = allOpaque;
  return out;
}

}  // namespace zun::test
