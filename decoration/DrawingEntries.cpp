// The drawing entries that take a decoration object, over the renderers' plain settings.
#include "decoration/ZunClasses.h"

namespace zun {

void PaintGradient(const TGradient& gradient, platform::HDC dc, int W, int H,
                   const TStrings& inBetween, TColor background, bool forward) {
  // The colours in between come from the caller's list, not from the gradient's own, and are
  // handed over as a plain vector.
  PaintGradientSettings(gradient.Settings(), inBetween.ToVector(), dc, W, H, background, forward);
}

void PaintTexture(const TTexture& texture, platform::HDC dc, int W, int H, TColor background) {
  PaintTextureSettings(texture.Image()->Image(), texture.Settings(), dc, W, H, background);
}

void DrawFrame(TFrame& frame, platform::HDC dc, TRect& rect) {
  // The frame is not const because the renderer writes its ring counter. It also shrinks rect to
  // the inside: frameRaised with width 2 turns (0, 0, 100, 25) into (2, 2, 98, 23).
  DrawFrameSettings(frame.Settings(), frame.ringsLeft_, dc, rect);
}

void Draw3DText(const TFont3D& font3D, const platform::TFont& font, platform::HDC dc, TRect rect,
                const std::string& text, uint32_t flags) {
  Draw3DTextSettings(font3D.Settings(), font.ToLogFont(), dc, rect, text, flags);
}

}  // namespace zun
