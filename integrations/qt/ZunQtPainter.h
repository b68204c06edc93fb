#pragma once
// The collection's decorations painted into any rectangle of a QPainter, for a Qt widget's own
// paintEvent:
//
//   void Swatch::paintEvent(QPaintEvent*) {
//     QPainter p(this);
//     zun::qt::PaintGradient(p, rect().adjusted(8, 8, -8, -8), *gradient_);
//     QRect inner = zun::qt::DrawFrame(p, rect(), *frame_);
//     zun::qt::Draw3DText(p, inner, *font3D_, font_, "Zun", DT_CENTER | DT_VCENTER |
//     DT_SINGLELINE);
//   }
//
// Each entry gives the pixels the collection's renderer gives on a canvas of the rectangle's
// size, placed at the rectangle's top-left in the painter's coordinates; what the renderer
// leaves untouched (between a frame's rings, around the letters) keeps what the painter's
// device showed. The painter's clip holds. A translation moves the picture whole pixels as
// any; a transform that scales or rotates scales or rotates the finished picture (nearest
// neighbour, no smoothing), as it would any image: the decoration is not drawn again at the
// new size, so a frame's lines grow thicker with the scale and edges show their pixels.
// A bad colour text in a gradient raises EConvertError and nothing is painted.
#include <QPainter>
#include <QRect>
#include <string>

#include "decoration/ZunClasses.h"
#include "decoration/ZunTBackground.h"

namespace zun::qt {

// The gradient over the rectangle, with its own colours in between (as TMultiPanel paints it).
void PaintGradient(QPainter& painter, const QRect& rect, const TGradient& gradient,
                   bool forward = true);
// The frame along the inside of the rectangle; returns what is inside its rings.
QRect DrawFrame(QPainter& painter, const QRect& rect, TFrame& frame);
// Text with font3D's effect laid out in the rectangle by the DrawText flags; font's colour is
// the face colour.
void Draw3DText(QPainter& painter, const QRect& rect, const TFont3D& font3D,
                const platform::TFont& font, const std::string& text, uint32_t flags);
// The texture's image placed in the rectangle by its ImageStyle; background shows where the
// centred placement leaves room.
void PaintTexture(QPainter& painter, const QRect& rect, const TTexture& texture,
                  TColor background = platform::clBtnFace);
// The brush's pattern over the rectangle, white between a hatch's lines.
void PaintBrushFill(QPainter& painter, const QRect& rect, const TBrushFill& fill);
// The background's fill over the rectangle.
void PaintBackground(QPainter& painter, const QRect& rect, const TBackground& background,
                     bool forward = true);

}  // namespace zun::qt
