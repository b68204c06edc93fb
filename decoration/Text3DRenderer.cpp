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
    // Asked only to measure, a copy draws nothing at all.
    if (flags_ & DT_CALCRECT && !(flags_ & DT_TABSTOP)) {
      first = 0, last = -1;
      return;
    }
    dc_->SelectFont(work_);
    FontInstance& fi = dc_->RealisedFont();
    // The lines as DrawTextEx lays them out in R put at the origin: layout depends only on R's
    // size, so a copy's lines are these moved with R.
    const int64_t width = r_ - l_, height = b_ - t_;
    const TextLayout layout =
        dc_->LayoutText(text_, TRect{0, 0, ClampCoord(width), ClampCoord(height)}, flags_);
    if (layout.lines.empty()) {
      first = 0, last = -1;
      return;
    }
    int64_t x0 = INT64_MAX, x1 = INT64_MIN, y0 = INT64_MAX, y1 = INT64_MIN;
    for (const TextLayoutLine& line : layout.lines) {
      x0 = std::min(x0, line.x), x1 = std::max(x1, line.x + line.width);
      y0 = std::min(y0, line.y), y1 = std::max(y1, line.y + layout.cellHeight);
    }
    // How far ink may reach beyond the lines' cells, generously: a glyph beyond its advance,
    // and glyphs drawn by their hinted advances beyond the measured widths.
    int64_t reach = int64_t(fi.Metrics().tmHeight) + 8;
    int64_t glyphReach = 0, drift = 0;
    for (char32_t cp : layout.chars) {
      const Glyph& g = fi.GlyphFor(cp);
      glyphReach = std::max<int64_t>(
          glyphReach, int64_t(std::abs(g.left)) + g.width + std::abs(g.top) + g.rows);
      drift += std::abs(g.advance - g.measure);
    }
    reach += glyphReach + drift;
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

void Draw3DTextSettings(const Text3DSettings& settings, const LogFont& font, HDC dc, TRect rect,
                        const std::string& text, uint32_t flags) {
  // The working brush and font are released, and the dc is as the caller left it.
  const ScopedDCState saved(*dc, dcsBrush | dcsFont | dcsBkMode | dcsBkColor | dcsTextColor);
  CopyPainter p(dc, font, rect, text, flags);
  if (settings.threeDimensional) DrawCopies(p, settings);
  p.SetColor(font.Color);
  p.Copy();
}

}  // namespace zun
