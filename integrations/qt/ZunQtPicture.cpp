#include "integrations/qt/ZunQtPicture.h"

#include <algorithm>

namespace zun::qt {

namespace {

// The area clipped to the picture.
platform::TRect Clipped(const platform::Bitmap& picture, const platform::TRect& area) {
  return platform::TRect{std::max(area.Left, 0), std::max(area.Top, 0),
                         std::min(area.Right, picture.Width()),
                         std::min(area.Bottom, picture.Height())};
}

// Sets (opaque) or clears the top byte of the area's pixels.
void MarkOpaque(uint32_t* rows, int32_t stride, const platform::TRect& r, bool opaque) {
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    uint32_t* p = rows + size_t(y) * size_t(stride) + r.Left;
    uint32_t* end = p + (r.Right - r.Left);
    if (opaque)
      for (; p != end; ++p) *p |= 0xff000000u;
    else
      for (; p != end; ++p) *p &= 0x00ffffffu;
  }
}

}  // namespace

void DrawPicture(QPainter& painter, const platform::Bitmap& picture, const platform::TRect& area,
                 QPointF origin, qreal pixelSize) {
  const platform::TRect r = Clipped(picture, area);
  if (r.IsEmpty()) return;
  // The framework owns the picture and paints it only between presents; the top byte is no
  // part of a pixel's colour to it, and is restored before this returns.
  auto* rows = const_cast<uint32_t*>(picture.Data());
  const int32_t stride = picture.Width();
  MarkOpaque(rows, stride, r, true);
  {
    const QImage image(
        reinterpret_cast<const uchar*>(rows + size_t(r.Top) * size_t(stride) + r.Left),
        int(r.Width()), int(r.Height()), qsizetype(stride) * 4, QImage::Format_RGB32);
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (pixelSize == 1) {
      painter.drawImage(QPointF(origin.x() + r.Left, origin.y() + r.Top), image);
    } else {
      const QRectF target(origin.x() + r.Left * pixelSize, origin.y() + r.Top * pixelSize,
                          r.Width() * pixelSize, r.Height() * pixelSize);
      painter.drawImage(target, image);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  }
  MarkOpaque(rows, stride, r, false);
}

QImage PictureImage(const platform::Bitmap& picture) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  for (int32_t y = 0; y < picture.Height(); ++y) {
    const uint32_t* from = picture.Row(y);
    auto* to = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int32_t x = 0; x < picture.Width(); ++x) to[x] = from[x] | 0xff000000u;
  }
  return image;
}

}  // namespace zun::qt
