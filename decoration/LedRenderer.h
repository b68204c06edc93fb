#pragma once
// The lamp of the flat button: a disc with a lit and a shaded arc and a glint, in a 12 x 12 cell.
#include "platform/graphics/Color.h"
#include "platform/graphics/DC.h"

namespace zun {

using platform::HDC;
using platform::TColor;

// Draws the LED figure with the cell's top-left corner at (x, y). The dc's brush and pen are
// left in the LED colour, as the figure's disc needs them.
void DrawLed(HDC dc, int x, int y, TColor color);

}  // namespace zun
