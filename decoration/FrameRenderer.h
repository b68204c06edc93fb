#pragma once
// The frame renderer: one-pixel rings drawn from the outside in, the rectangle handed back
// shrunk by the width the frame took.
#include <cstdint>

#include "platform/classes/EnumNames.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Types.h"

namespace zun {

using platform::HDC;
using platform::TColor;
using platform::TRect;

enum class TFrameStyle : uint8_t {
  frameSolid,
  frameRaised,
  frameLowered,
  frameNone,
  frameFramedUp,
  frameFramedDown,
  framePanelUp,
  framePanelDown,
  frameLightBordered
};
inline constexpr auto kFrameStyleNames = platform::EnumNames<TFrameStyle>(
    "frameSolid", "frameRaised", "frameLowered", "frameNone", "frameFramedUp", "frameFramedDown",
    "framePanelUp", "framePanelDown", "frameLightBordered");

// What a frame is drawn with, with a new frame's defaults. clNone as a ring colour leaves that
// half of the ring undrawn.
struct FrameSettings {
  TFrameStyle style = TFrameStyle::frameRaised;
  int frameWidth = 1;
  int offset = 0;
  TColor highlight = platform::clBtnHighlight;
  TColor shadow = platform::clBtnShadow;
  TColor solid = platform::clBlack;
};

// Pixels the style takes from each side of a rectangle.
int FrameTotalWidth(TFrameStyle style, int frameWidth, int offset);

// Draws a frame of the given settings along the inside of rect on dc and moves rect's edges
// inwards by the frame's total width. ringsLeft is the frame's working ring counter; it is 0
// again on return. The dc's selected pen is put back; the mix mode stays R2_COPYPEN.
void DrawFrameSettings(const FrameSettings& frame, int& ringsLeft, HDC dc, TRect& rect);

}  // namespace zun
