#include "decoration/TextureRenderer.h"

#include <algorithm>

namespace zun {
using namespace zun::platform;

namespace {

// A context that only ever serves as the source of raster copies; the bitmap is not written.
DeviceContext SourceContext(const Bitmap& bitmap) {
  return DeviceContext(const_cast<Bitmap*>(&bitmap));
}

// Index range [first, last] of tiles of the given size, starting at 0 and at most count, that
// can touch the logical span [lo, hi). Tiles beyond the surface would draw nothing.
bool TileRange(int64_t size, int64_t count, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
  if (hi <= 0 || hi <= lo) return false;
  first = lo <= 0 ? 0 : lo / size;
  last = std::min(count, (hi - 1) / size);
  return first <= last;
}

void Tile(HDC dc, const DeviceContext& src, int32_t iw, int32_t ih, int W, int H) {
  const int64_t cols = W / iw, rows = H / ih;
  if (cols < 0 || rows < 0) return;
  const LogicalRect visible = dc->VisibleLogicalRect();
  int64_t cx0, cx1, ry0, ry1;
  if (!TileRange(iw, cols, visible.Left, visible.Right, cx0, cx1) ||
      !TileRange(ih, rows, visible.Top, visible.Bottom, ry0, ry1))
    return;
  for (int64_t cx = cx0; cx <= cx1; ++cx)
    for (int64_t ry = ry0; ry <= ry1; ++ry)
      dc->BitBlt(ClampCoord(cx * iw), ClampCoord(ry * ih), iw, ih, src, 0, 0, SRCCOPY);
}

}  // namespace

void PaintTextureSettings(const Bitmap& image, const TextureSettings& texture, HDC dc, int W, int H,
                          TColor background) {
  if (image.Empty()) return;
  const TImgStyle style = texture.imageStyle;
  const TColor transparentColor = texture.transparentColor;
  const TColor transparentBackground = texture.transparentBackground;
  const int32_t iw = image.Width(), ih = image.Height();

  // The working copy exists only for this call; the brush goes where the key colour was.
  Bitmap work;
  DeviceContext workDC;
  const DeviceContext imageDC = SourceContext(image);
  const DeviceContext* src = &imageDC;
  if (transparentColor != clNone) {
    work = Bitmap(iw, ih);
    workDC.SelectBitmap(&work);
    workDC.SelectBrush(LogBrush{BrushKind::Solid, ColorToRGB(transparentBackground)});
    workDC.ReplaceColorBlt(0, 0, iw, ih, imageDC, 0, 0, ColorToRGB(transparentColor));
    src = &workDC;
  }

  switch (style) {
    case TImgStyle::isTile:
      Tile(dc, *src, iw, ih, W, H);
      break;
    case TImgStyle::isStretched:
      dc->StretchBlt(0, 0, W, H, *src, 0, 0, iw, ih, SRCCOPY);
      break;
    case TImgStyle::isCenter: {
      dc->SetBkColor(ColorToRGB(background));
      dc->SetBkMode(OPAQUE);
      const int x = W > iw ? (W - iw) / 2 : 0;
      const int y = H > ih ? (H - ih) / 2 : 0;
      dc->BitBlt(x, y, iw, ih, *src, 0, 0, SRCCOPY);
      break;
    }
  }
}

void DrawTransparent(HDC dest, const Bitmap& bitmap, int x, int y, COLORREF key) {
  // 1. Work is a copy, so the caller's bitmap is never touched; the other three surfaces match
  //    the destination (Back its format, the masks one bit deep).
  Bitmap work = bitmap;
  const int32_t w = work.Width(), h = work.Height();
  const bool destMono = dest->GetBitmap() && dest->GetBitmap()->Monochrome();
  Bitmap back(w, h, destMono), maskT(w, h, true), maskO(w, h, true);
  DeviceContext workDC(&work), backDC(&back), maskTDC(&maskT), maskODC(&maskO);

  // 2. MaskT: 1 where Work has the key colour.
  {
    const ScopedDCState keepBk(workDC, dcsBkColor);
    workDC.SetBkColor(key);
    maskTDC.BitBlt(0, 0, w, h, workDC, 0, 0, SRCCOPY);
  }
  // 3. MaskO: 1 where the picture is opaque.
  maskODC.BitBlt(0, 0, w, h, maskTDC, 0, 0, NOTSRCCOPY);
  // 4.-5. Back: the destination where the key was, black elsewhere.
  backDC.BitBlt(0, 0, w, h, *dest, x, y, SRCCOPY);
  backDC.BitBlt(0, 0, w, h, maskTDC, 0, 0, SRCAND);
  // 6. Work: the picture where it is opaque, black where the key was.
  workDC.BitBlt(0, 0, w, h, maskODC, 0, 0, SRCAND);
  // 7.-8. The composite goes back in one copy.
  backDC.BitBlt(0, 0, w, h, workDC, 0, 0, SRCPAINT);
  dest->BitBlt(x, y, w, h, backDC, 0, 0, SRCCOPY);
}

}  // namespace zun
