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

// The settings of one 3D text drawing, as a TFont3D holds them.
struct Text3DSettings {
  bool threeDimensional = true;
  TStyle3D style3D = TStyle3D::fontRaised;
  int offset = 1;
  TRepeat repetition = TRepeat::repeatOnShadow;
  TColor repetitionColor = platform::clBlack;
  int repetitionWidth = 1;
  TColor shadow = platform::clBtnShadow;
  TColor highlight = platform::clBtnHighlight;
};

// Draws text into rect on dc with the given effect settings; font's colour is the face colour.
// Every copy goes through DrawTextEx with flags | DT_NOCLIP, a hollow brush and a transparent
// background. The caller's font and rect are not changed; the dc gets back its brush, font,
// background mode and colour and text colour.
void Draw3DTextSettings(const Text3DSettings& settings, const platform::LogFont& font, HDC dc,
                        TRect rect, const std::string& text, uint32_t flags);

// Steps 1 and 2 of the three-dimensional sequence, the same wherever the copies are drawn: the
// trail (when there is one), then the style copies (a shadow outline, or a highlight and a
// shadow copy); R ends at the face's position. A painter offers SetColor(TColor), Move(dx, dy),
// Displace(d) (both ways), Shrink(n), Copy() (one text drawing at R) and Trail(w, dir) (w
// copies, each followed by a one-pixel step of dir both ways).
template <class Painter>
void DrawCopies(Painter& p, const Text3DSettings& s) {
  const int64_t off = s.offset;
  if (s.repetition != TRepeat::repeatNone) {
    const int64_t w = s.repetitionWidth;
    p.Shrink(w);
    p.SetColor(s.repetitionColor);
    if (s.repetition == TRepeat::repeatOnShadow) {
      p.Displace(off);
      p.Trail(w, -1);
    } else {
      p.Displace(-off);
      p.Trail(w, +1);
    }
  }
  if (s.style3D == TStyle3D::fontOutLineShadow) {
    p.SetColor(s.shadow);
    p.Move(-1, -1), p.Copy();
    p.Move(2, 0), p.Copy();
    p.Move(0, 2), p.Copy();
    p.Move(-2, 0), p.Copy();
    p.Move(1, -1);
    return;
  }
  const bool inset = s.style3D == TStyle3D::fontInset;
  p.SetColor(inset ? s.shadow : s.highlight);
  p.Displace(-off);
  if (s.style3D != TStyle3D::fontOnlyShadow) p.Copy();
  p.SetColor(inset ? s.highlight : s.shadow);
  p.Displace(2 * off);
  if (s.style3D != TStyle3D::fontOnlyHighlight) p.Copy();
  p.Displace(-off);
}

}  // namespace zun
