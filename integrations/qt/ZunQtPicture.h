#pragma once
// Showing the framework's pictures on a QPainter. A colour picture holds 0x00RRGGBB pixels;
// Qt's RGB32 wants 0xffRRGGBB, and a zero top byte drawn onto a premultiplied surface stays
// there: an invalid pixel that a compositor may show as transparent. DrawPicture wraps the
// picture's own rows as an RGB32 image (no copy), sets the top byte over the drawn area only,
// draws, and clears it again, so the picture stays as the framework wrote it.
#include <QtCore/QPointF>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Types.h"

namespace zun::qt {

// Draws the part `area` of a colour picture (clipped to the picture) so that its pixel (x, y)
// lands at origin + (x, y) * pixelSize in the painter's coordinates, scaled nearest neighbour.
// The picture's memory is touched for the duration of the draw (its top byte), so it must not
// be painted by another thread meanwhile. A monochrome picture is drawn the same way.
void DrawPicture(QPainter& painter, const platform::Bitmap& picture, const platform::TRect& area,
                 QPointF origin = {}, qreal pixelSize = 1);

// A copy of a picture as an RGB32 image, for saving and for comparing with what Qt drew.
QImage PictureImage(const platform::Bitmap& picture);

}  // namespace zun::qt
