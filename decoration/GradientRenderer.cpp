// The gradient is a function of its settings: each pixel ends in the colour of the last band
// that covers it, or the first ramp colour where none does. So the bands are described here as
// shapes (rectangles, discs or lines, in drawing order), and the graphics layer composes them
// straight into the destination (ShapeComposer.h), each with the device context's own pixel
// rules, so the result is the one that drawing every band in turn would give.
#include "decoration/GradientRenderer.h"

#include <algorithm>
#include <cstring>

#include "platform/classes/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Types.h"
#include "platform/graphics/internal/ShapeComposer.h"

namespace zun {
using namespace zun::platform;

namespace {

// Round to nearest, halves to even; the band geometry depends on exactly this rule.
int R(double x) { return int(RoundHalfEven(x)); }
constexpr double third = 1.0 / 3.0;

// ---------------------------------------------------------------------------------------------
// Colours

// Every ramp entry read once, in ramp order, so that the first text that is no colour raises
// before any pixel is written; system colours resolve by the table of this moment.
std::vector<COLORREF> ReadRamp(const std::vector<std::string>& ramp) {
  std::vector<COLORREF> out;
  out.reserve(ramp.size());
  for (const std::string& text : ramp) out.push_back(ColorToRGB(StringToColor(text)));
  return out;
}

// The two colours of band i of n between c1 and c2, as pixels: `a` steps from c1 to c2 and has
// no zero channel; `b` steps the other way (only the spectral fan uses it: without withB, it is
// black). byLast divides by n - 1.
struct BandColours {
  uint32_t a, b;
};

BandColours ColoursOf(COLORREF c1, COLORREF c2, int i, int n, const MulDivBy& byLast, bool withB) {
  const int from[3] = {GetRValue(c1), GetGValue(c1), GetBValue(c1)};
  const int to[3] = {GetRValue(c2), GetGValue(c2), GetBValue(c2)};
  int a[3], b[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) a[k] = std::max(from[k] + byLast(i, to[k] - from[k]), 1);
  if (withB)
    for (int k = 0; k < 3; ++k) b[k] = from[k] + byLast(n - 1 - i, to[k] - from[k]);
  return {ColorRefToPixel(RGB(uint8_t(a[0]), uint8_t(a[1]), uint8_t(a[2]))),
          ColorRefToPixel(RGB(uint8_t(b[0]), uint8_t(b[1]), uint8_t(b[2])))};
}

// Band i of segment seg, with the geometry all styles share: a segment's step along an axis is
// the ramp's share of it, and a band reaches into its segment by its share of the step.
struct Band {
  int seg, i, S, N, W, H;
  BandColours colours;
  // What every band of the gradient shares, worked out once: the division by N, and one
  // segment's share of the width and of the height.
  const MulDivBy& byN;
  int shareW, shareH;

  // How far band i + k reaches into a step of `step` pixels.
  int Reach(int step, int k = 0) const { return byN(i + k, step); }
  // Where this segment starts when each segment advances by `fraction` of `step`.
  int Start(int step, double fraction) const { return R(step * fraction * seg); }
  // The lines j = Reach(0)..Reach(2) of this band of a fan whose segments are `step` apart,
  // less those that a later band draws again and so covers: the next band of the segment draws
  // Reach(1)..Reach(3), and the next segment's first band its own 0..Reach(2), `step` further
  // on. Neighbouring bands share about half their lines, which are thus made once.
  ShapeRange Undrawn(int step) const {
    const int from = Reach(step), to = Reach(step, 2) + 1;
    if (i + 1 < N) return {from, std::min(to, Reach(step, 1))};
    if (seg + 1 < S) return {from, std::min(to, step)};  // to <= step + Reach(2) of band 0
    return {from, to};
  }
};

void AddBand(TFStyle style, const Band& b, ShapeList& out) {
  const int W = b.W, H = b.H, seg = b.seg;
  out.SetColour(b.colours.a);
  switch (style) {
    case TFStyle::Circle:
    case TFStyle::Spectral: {
      // Lines through the centre, from the top edge to the bottom and from left to right.
      const int rowStep = b.shareH + 1, top = rowStep * seg;
      const int colStep = b.shareW + 1, left = colStep * seg;
      const bool spectral = style == TFStyle::Spectral;
      auto pen = [&](int n) { return !spectral || n % 2 != 0 ? b.colours.a : b.colours.b; };
      const ShapeRange cols = b.Undrawn(colStep), rows = b.Undrawn(rowStep);
      for (int64_t j = cols.lo; j < cols.hi; ++j)
        out.Line(left + int(j), 0, W - int(j) - left, H, pen(int(j)));
      for (int64_t k = rows.lo; k < rows.hi; ++k)
        out.Line(0, top + int(k), W, H - int(k) - top, pen(int(k)));
      break;
    }
    case TFStyle::Horizontal: {
      const int rowStep = b.shareH + 1, top = rowStep * seg;
      const int from = b.Reach(rowStep), to = b.Reach(rowStep, 2);
      out.Fill(0, top + from, W, top + to - from);
      break;
    }
    case TFStyle::Vertical: {
      const int colStep = b.shareW + 1, left = colStep * seg;
      const int from = b.Reach(colStep), to = b.Reach(colStep, 2);
      out.Fill(left + from, 0, left + to - from, H);
      break;
    }
    case TFStyle::LeftBottom: {
      // Clipped at the right and bottom edges: the colour advances from the top-left corner.
      const int rowStep = b.shareH + 1, top = rowStep * seg;
      const int colStep = b.shareW + 1, left = colStep * seg;
      const int dx = b.Reach(colStep), dy = b.Reach(rowStep);
      out.Fill(left + dx, top + dy, W - dx, H - dy);
      break;
    }
    case TFStyle::RoundMiddle: {
      // Discs shrinking towards the centre.
      const int rowStep = b.shareH + 1, top = b.Start(rowStep, 0.5) + 1;
      const int colStep = b.shareW + 1, left = b.Start(colStep, 0.5) + 1;
      const int dx = b.Reach(R(colStep * 0.5) + 1), dy = b.Reach(R(rowStep * 0.5) + 1);
      out.Ellipse(left + dx, top + dy, W - dx - left, H - dy - top);
      break;
    }
    case TFStyle::SquareMiddle: {
      // Rectangles shrinking towards the centre; no + 1 on the steps and starts.
      const int rowStep = b.shareH, top = b.Start(rowStep, 0.5);
      const int colStep = b.shareW, left = b.Start(colStep, 0.5);
      const int dx = b.Reach(R(colStep * 0.5)), dy = b.Reach(R(rowStep * 0.5));
      out.Fill(left + dx, top + dy, W - 2 * dx - 2 * left, H - 2 * dy - 2 * top);
      break;
    }
    case TFStyle::DoppelFlash: {
      // Discs anchored at the bottom-right corner and at the top-left corner.
      const int rowStep = b.shareH + 1, top = rowStep * seg + 1;
      const int colStep = b.shareW + 1, left = colStep * seg + 1;
      const int dx = b.Reach(colStep), dy = b.Reach(rowStep);
      out.Ellipse(left + dx, top + dy, W, H);
      out.Ellipse(0, 0, W - dx - left, H - dy - top);
      break;
    }
    case TFStyle::Singleflash: {
      // Discs anchored at the bottom-right corner; no + 1 on the steps and starts.
      const int rowStep = b.shareH, top = rowStep * seg;
      const int colStep = b.shareW, left = colStep * seg;
      const int dx = b.Reach(colStep), dy = b.Reach(rowStep);
      out.Ellipse(left + dx, top + dy, W, H);
      break;
    }
    case TFStyle::MiddleHBar: {
      // Bars coming in from the bottom edge (a fill of negative height) and from the top.
      const int rowStep = b.shareH + 1, top = b.Start(rowStep, 0.5) + 1;
      const int outer = R(rowStep * 0.5) + 1, inner = R(rowStep * 0.5);
      const int lower = H - b.Reach(outer), upper = H - b.Reach(outer, 2);
      out.Fill(0, lower - 1 - top, W, upper - lower);
      out.Fill(0, top + b.Reach(inner), W, b.Reach(inner, 2) - b.Reach(inner) + 1);
      break;
    }
    case TFStyle::MiddleVBar: {
      // The same with columns: from the right edge and from the left.
      const int colStep = b.shareW + 1, left = b.Start(colStep, 0.5) + 1;
      const int outer = R(colStep * 0.5) + 1, inner = R(colStep * 0.5);
      const int right = W - b.Reach(outer), nearer = W - b.Reach(outer, 2);
      out.Fill(right - 1 - left, 0, nearer - right, H);
      out.Fill(left + b.Reach(inner), 0, b.Reach(inner, 2) - b.Reach(inner) + 1, H);
      break;
    }
    case TFStyle::VerticalDoppelBar: {
      // Three ramps of bars: rightwards from the left edge, leftwards from two thirds of the
      // width, rightwards from there.
      const int colStep = b.shareW + 1, left = b.Start(colStep, third) + 1;
      const int reach = R(colStep * third) + 1, twoThirds = 2 * R(W * third);
      const int from = b.Reach(reach), to = b.Reach(reach, 1), width = to - from;
      out.Fill(left + from, 0, width, H);
      out.Fill(twoThirds - to - left, 0, width, H);
      out.Fill(twoThirds + left + from, 0, width, H);
      break;
    }
    case TFStyle::HorizontalDoppelBar: {
      const int rowStep = b.shareH + 1, top = b.Start(rowStep, third) + 1;
      const int reach = R(rowStep * third) + 1, twoThirds = 2 * R(H * third);
      const int from = b.Reach(reach), to = b.Reach(reach, 1), height = to - from;
      out.Fill(0, top + from, W, height);
      out.Fill(0, twoThirds - to - top, W, height);
      out.Fill(0, twoThirds + top + from, W, height);
      break;
    }
  }
}

}  // namespace

void PaintGradientSettings(const GradientSettings& gradient,
                           const std::vector<std::string>& inBetween, HDC dest, int W, int H,
                           TColor /*background: always covered by the first ramp colour*/,
                           bool forward) {
  const TFStyle fillStyle = gradient.fillStyle;
  const TColor beginColor = gradient.beginColor, endColor = gradient.endColor;
  // The gradient object keeps NoOfColors within 2..255; plain callers get the nearest valid
  // count, since fewer than two bands would divide by zero in the colour steps.
  const int N = std::clamp(gradient.noOfColors, 2, 255);

  std::vector<std::string> texts;
  texts.reserve(inBetween.size() + 2);
  texts.push_back(ColorToString(forward ? beginColor : endColor));
  texts.insert(texts.end(), inBetween.begin(), inBetween.end());
  texts.push_back(ColorToString(forward ? endColor : beginColor));
  const int S = int(texts.size()) - 1;

  // A picture too large for a bitmap fails as making its bitmap would, before anything else.
  if (W < 0 || H < 0 || int64_t(W) * int64_t(H) > Bitmap::kMaxPixels)
    throw EOutOfResources(SOutOfResources);
  // Read before anything is written: a bad entry leaves the destination untouched.
  const std::vector<COLORREF> ramp = ReadRamp(texts);

  if (!dest || !dest->GetBitmap() || W == 0 || H == 0) return;

  ShapeList shapes(W, H);
  // Room for every shape at once: each band is one to three rectangles or two discs, and a fan
  // draws about two lines for every pixel of its steps across the picture.
  if (fillStyle == TFStyle::Circle || fillStyle == TFStyle::Spectral) {
    shapes.lines.reserve(2 * (size_t(W) + size_t(H)) + 4 * size_t(S) * size_t(N));
  } else {
    shapes.rects.reserve(3 * size_t(S) * size_t(N));
    shapes.discs.reserve(2 * size_t(S) * size_t(N));
  }
  const MulDivBy byN(N), byLast(N - 1);
  const int shareW = R(double(W) / S), shareH = R(double(H) / S);
  for (int seg = 0; seg < S; ++seg)
    for (int i = 0; i < N; ++i) {
      const BandColours colours = ColoursOf(ramp[size_t(seg)], ramp[size_t(seg) + 1], i, N, byLast,
                                            fillStyle == TFStyle::Spectral);
      AddBand(fillStyle, Band{seg, i, S, N, W, H, colours, byN, shareW, shareH}, shapes);
    }

  // The first ramp colour covers the picture before any band.
  ComposeShapes(dest, ColorRefToPixel(ramp.front()), std::move(shapes));
}

}  // namespace zun
