/*
 * Paints the lamp by filling a disc in its colour and then setting single pixels from a table on
 * top; the disc has to come first or it would cover the arcs.
 */
#include "decoration/LedRenderer.h"

#include "platform/graphics/Types.h"

namespace zun {
using namespace zun::platform;

namespace {
struct Dot {
  int x, y;
  TColor color;
};

// The arcs and the glint, in the order they are set; later pixels win.
// clang-format off
constexpr Dot kDots[] = {
    {8, 2, clSilver}, {4, 1, clSilver}, {5, 1, clSilver}, {6, 1, clSilver}, {7, 1, clSilver},
    {3, 2, clSilver}, {2, 3, clSilver}, {1, 4, clSilver}, {1, 5, clSilver}, {1, 6, clSilver},
    {1, 7, clSilver}, {2, 8, clSilver},
    {9, 3, clGray},   {10, 4, clGray},  {10, 5, clGray},  {10, 6, clGray},  {10, 7, clGray},
    {9, 8, clGray},   {8, 9, clGray},   {4, 10, clGray},  {5, 10, clGray},  {6, 10, clGray},
    {7, 10, clGray},  {3, 9, clGray},
    {4, 3, clSilver}, {3, 4, clSilver}, {4, 4, clSilver}, {5, 4, clSilver}, {4, 5, clSilver},
};
// clang-format on
}  // namespace

void DrawLed(HDC dc, int x, int y, TColor color) {
  const COLORREF c = ColorToRGB(color);
  dc->SelectBrush(LogBrush{BrushKind::Solid, c});
  dc->SelectPen(LogPen{PenStyle::Solid, 1, c});
  // Summed in 64 bits because x + 11 can overflow an int near INT32_MAX; x = 20 gives a disc box
  // from 21 to 31.
  auto at = [](int base, int d) { return ClampCoord(int64_t(base) + d); };
  dc->Ellipse(at(x, 1), at(y, 1), at(x, 11), at(y, 11));
  for (const Dot& d : kDots) {
    const int64_t px = int64_t(x) + d.x, py = int64_t(y) + d.y;
    // Only the upper end is tested: the table's offsets are all positive, so a sum never falls
    // below INT32_MIN.
    if (px > INT32_MAX || py > INT32_MAX) continue;  // beyond any surface
    dc->SetPixel(int32_t(px), int32_t(py), ColorToRGB(d.color));
  }
}

}  // namespace zun
