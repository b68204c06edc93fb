#include "decoration/Text3DRenderer.h"

#include <algorithm>

namespace zun {
using namespace zun::platform;

namespace {

// Trails up to this long are drawn copy by copy; longer ones skip the copies that cannot reach
// the surface, so a huge Repetitionwidth costs what its visible part costs.
constexpr int64_t kPlainTrail = 64;

class CopyPainter {
 public:
  CopyPainter(HDC dc, const LogFont& font, const TRect& rect, const std::string& text,
              uint32_t flags)
      : dc_(dc),
        work_(font),
        text_(text),
        flags_(flags | DT_NOCLIP),
        l_(rect.Left),
        t_(rect.Top),
        r_(rect.Right),
        b_(rect.Bottom) {}

  void SetColor(TColor c) { work_.Color = c; }

  // Moves R by d both ways, keeping its size.
  void Displace(int64_t d) { Move(d, d); }
  void Move(int64_t dx, int64_t dy) {
    l_ += dx, r_ += dx;
    t_ += dy, b_ += dy;
  }
  void Shrink(int64_t n) {
    l_ += n, t_ += n;
    r_ -= n, b_ -= n;
  }

  // One complete text drawing at R in the working colour, on a transparent background.
  void Copy() {
    dc_->SelectBrush(kHollow);
    dc_->SetBkMode(TRANSPARENT);
    dc_->SetBkColor(~ColorToRGB(clWhite) & 0xFFFFFF);
    dc_->SelectFont(work_);
    dc_->SetTextColor(ColorToRGB(work_.Color));
    TRect r{ClampCoord(l_), ClampCoord(t_), ClampCoord(r_), ClampCoord(b_)};
    dc_->DrawTextEx(text_, r, flags_, nullptr);
  }

  // W copies, each followed by a one-pixel step of dir (-1 or +1) both ways; R ends W steps on.
  void Trail(int64_t w, int dir) {
    int64_t first = 0, last = w - 1;
    if (w > kPlainTrail) VisibleSteps(dir, first, last);
    for (int64_t k = first; k <= last; ++k) {
      const int64_t saveL = l_, saveT = t_;
      Displace(dir * k);
      Copy();
      Move(saveL - l_, saveT - t_);
    }
    Displace(dir * w);
  }

 private:
  static constexpr LogBrush kHollow{BrushKind::Hollow, 0xFFFFFF, HS_HORIZONTAL};

  // Narrows [first, last] to the steps k whose copy, at R + dir * k, can put ink on the
  // surface. Layout depends only on R's size, so a copy's ink is one box moved with R.
  void VisibleSteps(int dir, int64_t& first, int64_t& last) {
    // Tab lengths travel in the flag bits that measuring would set, so such text is not
    // measured; asked only to measure, a copy draws nothing at all.
    if (flags_ & DT_TABSTOP) return;
    if (flags_ & DT_CALCRECT) {
      first = 0, last = -1;
      return;
    }
    dc_->SelectFont(work_);
    FontInstance& fi = dc_->RealisedFont();
    // How far any glyph's ink may reach beyond its advance cell, generously.
    int64_t reach = int64_t(fi.Metrics().tmHeight) + 8;
    int64_t glyphReach = 0;
    for (char32_t cp : DecodeUtf8(text_)) {
      const Glyph& g = fi.GlyphFor(cp);
      glyphReach = std::max<int64_t>(
          glyphReach, int64_t(std::abs(g.left)) + g.width + std::abs(g.top) + g.rows);
    }
    reach += glyphReach;

    const int64_t width = r_ - l_, height = b_ - t_;
    TRect box{0, 0, ClampCoord(width), ClampCoord(height)};
    dc_->DrawTextEx(text_, box, flags_ | DT_CALCRECT, nullptr);
    const int64_t widest = box.Width(), tall = box.Height();
    const int64_t lineHeight = fi.Metrics().tmHeight;

    // The text's box relative to R's top-left corner, by the alignment flags.
    int64_t x0 = 0, x1 = widest;
    if (flags_ & DT_CENTER)
      x0 = (width - widest) / 2 - 1, x1 = (width + widest) / 2 + 1;
    else if (flags_ & DT_RIGHT)
      x0 = width - widest, x1 = width;
    int64_t y0 = 0, y1 = tall;
    if (flags_ & DT_SINGLELINE) {
      const int64_t lh = std::max(lineHeight, tall);
      if (flags_ & DT_VCENTER)
        y0 = (height - lh) / 2, y1 = y0 + lh;
      else if (flags_ & DT_BOTTOM)
        y0 = height - lh, y1 = height;
    }
    x0 -= reach, y0 -= reach, x1 += reach, y1 += reach;

    const LogicalRect visible = dc_->VisibleLogicalRect();
    const int64_t sx0 = visible.Left, sx1 = visible.Right;
    const int64_t sy0 = visible.Top, sy1 = visible.Bottom;
    // The copy moved by u both ways touches the surface when both of its ranges overlap it.
    int64_t uLo = std::max(sx0 - l_ - x1, sy0 - t_ - y1) + 1;
    int64_t uHi = std::min(sx1 - l_ - x0, sy1 - t_ - y0) - 1;
    int64_t kLo = dir > 0 ? uLo : -uHi, kHi = dir > 0 ? uHi : -uLo;
    first = std::max(first, kLo);
    last = std::min(last, kHi);
  }

  HDC dc_;
  LogFont work_;
  const std::string& text_;
  uint32_t flags_;
  int64_t l_, t_, r_, b_;
};

}  // namespace

void Draw3DTextSettings(bool threeDimensional, TStyle3D style3D, int offset, TRepeat repetition,
                        TColor repetitionColor, int repetitionWidth, TColor shadow,
                        TColor highlight, const LogFont& font, HDC dc, TRect rect,
                        const std::string& text, uint32_t flags) {
  const LogBrush callerBrush = dc->Brush();
  const LogFont callerFont = dc->Font();
  const int callerMode = dc->GetBkMode();
  const COLORREF callerBk = dc->GetBkColor(), callerText = dc->GetTextColor();
  const TColor face = font.Color;
  CopyPainter p(dc, font, rect, text, flags);

  if (threeDimensional) {
    const int64_t off = offset;
    if (repetition != TRepeat::repeatNone) {
      const int64_t w = repetitionWidth;
      p.Shrink(w);
      p.SetColor(repetitionColor);
      if (repetition == TRepeat::repeatOnShadow) {
        p.Displace(off);
        p.Trail(w, -1);
      } else {
        p.Displace(-off);
        p.Trail(w, +1);
      }
    }

    if (style3D == TStyle3D::fontOutLineShadow) {
      p.SetColor(shadow);
      p.Move(-1, -1);
      p.Copy();
      p.Move(2, 0);
      p.Copy();
      p.Move(0, 2);
      p.Copy();
      p.Move(-2, 0);
      p.Copy();
      p.Move(1, -1);
    } else {
      TColor first = highlight, second = shadow;
      if (style3D == TStyle3D::fontInset) first = shadow, second = highlight;
      p.SetColor(first);
      p.Displace(-off);
      if (style3D != TStyle3D::fontOnlyShadow) p.Copy();
      p.SetColor(second);
      p.Displace(2 * off);
      if (style3D != TStyle3D::fontOnlyHighlight) p.Copy();
      p.Displace(-off);
    }
  }

  p.SetColor(face);
  p.Copy();

  // The working brush and font are released, and the dc is as the caller left it: a canvas
  // that keeps track of what it applied to the dc can go on trusting that.
  dc->SelectBrush(callerBrush);
  dc->SelectFont(callerFont);
  dc->SetBkMode(callerMode);
  dc->SetBkColor(callerBk);
  dc->SetTextColor(callerText);
}

}  // namespace zun
