#pragma once
// The gradient renderer: paints a chain of colours (begin, in-between lines, end) as bands of one
// of thirteen shapes into (0, 0)-(W, H) of a device context, composed off-screen and copied once.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/classes/EnumNames.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DC.h"

namespace zun {

// Streamed by value name, so order and spelling are part of the form-layout format.
enum class TFStyle : uint8_t {
  Circle,
  Horizontal,
  Vertical,
  LeftBottom,
  RoundMiddle,
  SquareMiddle,
  Spectral,
  DoppelFlash,
  Singleflash,
  MiddleHBar,
  MiddleVBar,
  VerticalDoppelBar,
  HorizontalDoppelBar,
};

inline constexpr auto kFStyleNames = platform::EnumNames<TFStyle>(
    "Circle", "Horizontal", "Vertical", "LeftBottom", "RoundMiddle", "SquareMiddle", "Spectral",
    "DoppelFlash", "Singleflash", "MiddleHBar", "MiddleVBar", "VerticalDoppelBar",
    "HorizontalDoppelBar");

// What a gradient is painted with, with a new gradient's defaults. noOfColors is the number of
// bands per segment (2 to 255).
struct GradientSettings {
  TFStyle fillStyle = TFStyle::Horizontal;
  platform::TColor beginColor = platform::clSilver;
  platform::TColor endColor = platform::clGray;
  int noOfColors = 16;
};

// Paints the gradient of these settings. The ramp starts at beginColor when forward is true,
// at endColor otherwise; the in-between lines keep their order either way and are read with
// StringToColor for every band, so a bad line raises EConvertError and dest receives nothing.
// background has no visible effect: the first ramp colour covers the picture before any band
// is drawn.
void PaintGradientSettings(const GradientSettings& gradient,
                           const std::vector<std::string>& inBetween, platform::HDC dest, int W,
                           int H, platform::TColor background, bool forward);

}  // namespace zun
