#include "integrations/qt/ZunQtPainter.h"

#include <QImage>

#include "integrations/qt/ZunQtPicture.h"
#include "platform/graphics/DC.h"

namespace zun::qt {

using platform::Bitmap;
using platform::DeviceContext;
using platform::HDC;

namespace {

// Runs paint on a canvas of the rectangle's size and puts the result at its top-left. A
// renderer that covers its canvas is drawn as it is. Otherwise it paints twice, on white and
// on black: the pixels it left alone are the ones that differ, and they stay as the painter's
// device has them (the renderers draw solid pixels, never blending with what is there).
template <class Paint>
void Compose(QPainter& painter, const QRect& rect, bool covers, Paint&& paint) {
  if (rect.isEmpty()) return;
  const int w = rect.width(), h = rect.height();
  Bitmap onWhite(w, h);
  {
    DeviceContext dc(&onWhite);
    paint(&dc, w, h);
  }
  if (covers) {
    DrawPicture(painter, onWhite, platform::Rect(0, 0, w, h), rect.topLeft());
    return;
  }
  Bitmap onBlack(w, h);
  onBlack.Fill(0);
  {
    DeviceContext dc(&onBlack);
    paint(&dc, w, h);
  }
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y) {
    const uint32_t* a = onWhite.Row(y);
    const uint32_t* b = onBlack.Row(y);
    auto* to = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) to[x] = a[x] == b[x] ? (a[x] | 0xff000000u) : 0u;
  }
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(rect.topLeft(), image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace

void PaintGradient(QPainter& painter, const QRect& rect, const TGradient& gradient, bool forward) {
  Compose(painter, rect, true, [&](HDC dc, int w, int h) {
    zun::PaintGradient(gradient, dc, w, h, *gradient.ColorsInbetween(), platform::clBtnFace,
                       forward);
  });
}

QRect DrawFrame(QPainter& painter, const QRect& rect, TFrame& frame) {
  platform::TRect inner = platform::Rect(0, 0, rect.width(), rect.height());
  Compose(painter, rect, false, [&](HDC dc, int w, int h) {
    inner = platform::Rect(0, 0, w, h);
    zun::DrawFrame(frame, dc, inner);
  });
  if (rect.isEmpty()) return rect;
  return QRect(rect.left() + inner.Left, rect.top() + inner.Top, int(inner.Width()),
               int(inner.Height()));
}

void Draw3DText(QPainter& painter, const QRect& rect, const TFont3D& font3D,
                const platform::TFont& font, const std::string& text, uint32_t flags) {
  Compose(painter, rect, false, [&](HDC dc, int w, int h) {
    zun::Draw3DText(font3D, font, dc, platform::Rect(0, 0, w, h), text, flags);
  });
}

void PaintTexture(QPainter& painter, const QRect& rect, const TTexture& texture,
                  TColor background) {
  Compose(painter, rect, false,
          [&](HDC dc, int w, int h) { zun::PaintTexture(texture, dc, w, h, background); });
}

void PaintBrushFill(QPainter& painter, const QRect& rect, const TBrushFill& fill) {
  Compose(painter, rect, true, [&](HDC dc, int w, int h) { zun::PaintBrushFill(fill, dc, w, h); });
}

void PaintBackground(QPainter& painter, const QRect& rect, const TBackground& background,
                     bool forward) {
  // A texture may leave its transparent colour's pixels alone; every other style covers.
  const bool covers = background.BackgroundStyle() != TBStyle::bTexture;
  Compose(painter, rect, covers,
          [&](HDC dc, int w, int h) { zun::PaintBackground(background, dc, w, h, forward); });
}

}  // namespace zun::qt
