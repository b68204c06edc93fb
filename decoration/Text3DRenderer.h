#pragma once
// The 3D text renderer: a caption drawn as a stack of complete, transparent text copies (a
// trail in one colour, highlight and shadow copies or a shadow outline, then the face), each
// laid out in a rectangle of one size and only displaced.
#include <cstdint>
#include <string>

#include "platform/classes/EnumNames.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Types.h"

namespace zun {

using platform::HDC;
using platform::TColor;
using platform::TRect;

// Settings enumerations, streamed by value name (the spelling is part of the layout format).
enum class TStyle3D : uint8_t {
  fontRaised,
  fontInset,
  fontOnlyShadow,
  fontOnlyHighlight,
  fontOutLineShadow
};
inline constexpr auto kStyle3DNames = platform::EnumNames<TStyle3D>(
    "fontRaised", "fontInset", "fontOnlyShadow", "fontOnlyHighlight", "fontOutLineShadow");

enum class TRepeat : uint8_t { repeatOnShadow, repeatOnHighLight, repeatNone };
inline constexpr auto kRepeatNames =
    platform::EnumNames<TRepeat>("repeatOnShadow", "repeatOnHighLight", "repeatNone");

// Draws text into rect on dc with the given effect settings; font's colour is the face colour.
// Every copy goes through DrawTextEx with flags | DT_NOCLIP, a hollow brush and a transparent
// background. The caller's font and rect are not changed; the dc gets back its brush, font,
// background mode and colour and text colour.
void Draw3DTextSettings(bool threeDimensional, TStyle3D style3D, int offset, TRepeat repetition,
                        TColor repetitionColor, int repetitionWidth, TColor shadow,
                        TColor highlight, const platform::LogFont& font, HDC dc, TRect rect,
                        const std::string& text, uint32_t flags);

}  // namespace zun
