// Text whose letters show a background: the 3D copies are drawn into a copy of the canvas
// region, the face is cut out of a freshly painted background, and the region is copied back.
#include <algorithm>

#include "decoration/TextureRenderer.h"
#include "decoration/ZunTBackground.h"

namespace zun {
using namespace zun::platform;

namespace {

// The letter colour of the mask: a near-white that the mask's white surroundings never have.
constexpr TColor kLetterKey = 0xFFFFFB;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Draws the trail and style copies on the working picture, each clipped to its own rectangle
// (unless the caller's flags say otherwise), and moves R as the 3D sequence does.
class CopyPainter {
 public:
  CopyPainter(DeviceContext& dc, int W, int H, const std::string& text, uint32_t flags,
              const TRect& rect)
      : dc_(dc),
        W_(W),
        H_(H),
        text_(text),
        flags_(flags),
        l_(rect.Left),
        t_(rect.Top),
        r_(rect.Right),
        b_(rect.Bottom) {}

  void SetColor(TColor c) { dc_.SetTextColor(ColorToRGB(c)); }
  void Move(int64_t dx, int64_t dy) { l_ += dx, r_ += dx, t_ += dy, b_ += dy; }
  void Displace(int64_t d) { Move(d, d); }
  void Shrink(int64_t n) { l_ += n, t_ += n, r_ -= n, b_ -= n; }

  void Copy() {
    TRect r{ClampCoord(l_), ClampCoord(t_), ClampCoord(r_), ClampCoord(b_)};
    dc_.DrawTextEx(text_, r, flags_, nullptr);
  }

  // w copies, each followed by a one-pixel step of dir both ways. A clipped copy draws only
  // inside its rectangle, so the copies whose rectangle misses the picture are skipped.
  void Trail(int64_t w, int dir) {
    int64_t first = 0, last = w - 1;
    if (!(flags_ & DT_NOCLIP)) {
      // Steps k with the rectangle moved by dir * k overlapping (0, 0)-(W, H) on both axes.
      auto range = [&](int64_t lo, int64_t hi, int64_t size, int64_t& kLo, int64_t& kHi) {
        // lo + u < size and hi + u > 0  <=>  -hi < u < size - lo
        const int64_t uLo = -hi + 1, uHi = size - lo - 1;
        kLo = dir > 0 ? uLo : -uHi;
        kHi = dir > 0 ? uHi : -uLo;
      };
      int64_t xLo, xHi, yLo, yHi;
      range(l_, r_, W_, xLo, xHi);
      range(t_, b_, H_, yLo, yHi);
      first = std::max({first, xLo, yLo});
      last = std::min({last, xHi, yHi});
      if (r_ <= l_ || b_ <= t_) last = first - 1;  // an empty rectangle clips everything away
    }
    for (int64_t k = first; k <= last; ++k) {
      Displace(dir * k);
      Copy();
      Displace(-dir * k);
    }
    Displace(dir * w);
  }

  int64_t Left() const { return l_; }
  int64_t Top() const { return t_; }

 private:
  DeviceContext& dc_;
  int64_t W_, H_;
  const std::string& text_;
  uint32_t flags_;
  int64_t l_, t_, r_, b_;
};

}  // namespace

void DrawBackgroundText(const TBackground& background, const TFont3D& font3D, const TFont& font,
                        TCanvas& canvas, TRect rect, const std::string& text, uint32_t flags) {
  const int64_t w64 = rect.Width(), h64 = rect.Height();
  if (w64 < 0 || h64 < 0 || w64 > INT32_MAX || h64 > INT32_MAX)
    throw EOutOfResources(SOutOfResources);
  const int W = int(w64), H = int(h64);

  // P: the canvas region the caption may cover; everything is drawn here and copied back.
  Bitmap work(W, H);
  if (work.Empty()) return;
  Bitmap picture(W, H);  // A: the background, then the cut-out face
  Bitmap mask(W, H);     // B: the letters in the key colour on white
  HDC target = canvas.Handle();
  DeviceContext pdc(&work);
  pdc.BitBlt(0, 0, W, H, *target, 0, 0, SRCCOPY);
  pdc.SelectFont(font.ToLogFont());
  pdc.SelectBrush(LogBrush{BrushKind::Hollow, kWhite, HS_HORIZONTAL});
  pdc.SetBkMode(TRANSPARENT);

  CopyPainter copies(pdc, W, H, text, flags, rect);
  if (font3D.ThreeDimensional()) DrawCopies(copies, font3D.Settings());

  DeviceContext adc(&picture);
  PaintBackground(background, &adc, W, H, true);

  DeviceContext bdc(&mask);
  LogFont keyFont = font.ToLogFont();
  keyFont.Color = kLetterKey;
  bdc.SelectFont(keyFont);
  bdc.SetTextColor(ColorToRGB(kLetterKey));
  bdc.SelectBrush(LogBrush{BrushKind::Solid, kWhite, HS_HORIZONTAL});
  bdc.SetBkMode(OPAQUE);
  bdc.SetBkColor(kWhite);
  // The face: F's corner with the caller's full size.
  TRect face{ClampCoord(copies.Left()), ClampCoord(copies.Top()), ClampCoord(copies.Left() + W),
             ClampCoord(copies.Top() + H)};
  bdc.DrawTextEx(text, face, flags, nullptr);

  // Inside the letters A keeps the background, everywhere else it turns white ...
  DrawTransparent(&adc, mask, 0, 0, ColorToRGB(kLetterKey));
  // ... and white is what stays out of P. (Keying on a pixel of A instead would turn the whole
  // region white whenever a letter covers that pixel.)
  DrawTransparent(&pdc, picture, 0, 0, kWhite);

  target->BitBlt(0, 0, W, H, pdc, 0, 0, SRCCOPY);
}

}  // namespace zun
