#pragma once
// Texture fill (tiled, centred or stretched, with an optional colour exchange) and the
// transparent copy of a bitmap over what a surface already shows.
#include <cstdint>

#include "platform/classes/EnumNames.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DC.h"

namespace zun {

using platform::COLORREF;
using platform::HDC;
using platform::TColor;

enum class TImgStyle : uint8_t { isTile, isCenter, isStretched };
inline constexpr auto kImgStyleNames =
    platform::EnumNames<TImgStyle>("isTile", "isCenter", "isStretched");

// How a texture's image is placed and which colour of it shows through, with a new texture's
// defaults.
struct TextureSettings {
  TImgStyle imageStyle = TImgStyle::isTile;
  TColor transparentColor = platform::clNone;
  TColor transparentBackground = platform::clBtnFace;
};

// Paints image into (0, 0)-(W, H) of dc. When transparentColor is not clNone, a working copy in
// which that colour is exchanged for transparentBackground is drawn instead; the image itself
// never changes. background is used by isCenter only, which leaves it as dc's background colour
// and dc's background mode opaque.
void PaintTextureSettings(const platform::Bitmap& image, const TextureSettings& texture, HDC dc,
                          int W, int H, TColor background);

// Copies the whole bitmap onto dest with its top-left pixel at (x, y), except the pixels equal
// to key (an RGB value, taken as it is), where dest keeps its own. The bitmap is not changed.
void DrawTransparent(HDC dest, const platform::Bitmap& bitmap, int x, int y, COLORREF key);

}  // namespace zun
