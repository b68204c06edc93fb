/*
 * Implements the fills, block copies and state handling of a drawing context. FillRect and PatBlt
 * reduce to one device-space fill, and BitBlt intersects its rectangle with the destination limits
 * and the source bitmap before touching a row. Both take shortcuts for common operations and
 * otherwise evaluate the raster operation's truth table pixel by pixel. Logical coordinates are
 * widened to 64 bits before an origin is added, and pixel access relies on the clipping done
 * first. Hatches are anchored to the brush origin in device pixels, so moving the viewport does
 * not move them.
 */
#include "platform/graphics/DC.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/graphics/internal/PixelOps.h"

namespace zun::platform {

// Builds the result as an OR of minterms, handling all 24 colour bits at once. SRCCOPY has table
// 0xCC, whose set bits 2, 3, 6 and 7 are exactly those with k&2, so the terms add up to s.
uint32_t ApplyRop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
  const uint32_t table = (rop >> 16) & 0xFF;
  uint32_t out = 0;
  // Bit k of the table is the result for pattern = k&4, source = k&2, destination = k&1.
  for (uint32_t k = 0; k < 8; ++k) {
    if (!(table & (1u << k))) continue;
    out |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
  }
  // The complements set the unused top byte, so it is cleared here.
  return out & 0xFFFFFF;
}

// R2_COPYPEN is 13, so its table is 12 (binary 1100): P&D together with P&~D, which is just the
// pen. R2_XORPEN is 7, giving 6: the two terms where pen and destination differ.
uint32_t ApplyRop2(int mode, uint32_t pen, uint32_t d) {
  // R2 codes are 1 + a 4-bit truth table over (pen, destination).
  const uint32_t table = uint32_t(mode - 1) & 0xF;
  uint32_t out = 0;
  // Bit order: bit 3 = P&D, bit 2 = P&~D, bit 1 = ~P&D, bit 0 = ~P&~D.
  if (table & 8) out |= pen & d;
  if (table & 4) out |= pen & ~d;
  if (table & 2) out |= ~pen & d;
  if (table & 1) out |= ~pen & ~d;
  return out & 0xFFFFFF;
}

bool HatchBit(int hatch, int32_t x, int32_t y) {
  // Masking also works for negative coordinates: -1 & 7 is 7, so the pattern continues unbroken
  // across zero.
  const int32_t cx = x & 7, cy = y & 7;
  switch (hatch) {
    case HS_HORIZONTAL:
      return cy == 3;
    case HS_VERTICAL:
      return cx == 4;
    case HS_FDIAGONAL:
      return cx == cy;
    case HS_BDIAGONAL:
      // The sum runs from 0 to 14, so this holds only where cx + cy is exactly 7, the rising
      // diagonal of the cell.
      return ((cx + cy) & 7) == 7;
    case HS_CROSS:
      return cy == 3 || cx == 4;
    case HS_DIAGCROSS:
      return cx == cy || ((cx + cy) & 7) == 7;
    default:
      return false;
  }
}

// The context only borrows the bitmap, so the caller must keep it alive while it is selected. Null
// is accepted and makes the drawing limits empty.
Bitmap* DeviceContext::SelectBitmap(Bitmap* target) {
  Bitmap* old = bitmap_;
  bitmap_ = target;
  return old;
}

LogPen DeviceContext::SelectPen(const LogPen& pen) { return std::exchange(pen_, pen); }
LogBrush DeviceContext::SelectBrush(const LogBrush& brush) { return std::exchange(brush_, brush); }
// The top byte is dropped so that later comparisons with 24-bit pixels can match.
COLORREF DeviceContext::SetTextColor(COLORREF c) { return std::exchange(textColor_, c & 0xFFFFFF); }
COLORREF DeviceContext::SetBkColor(COLORREF c) { return std::exchange(bkColor_, c & 0xFFFFFF); }
int DeviceContext::SetBkMode(int mode) {
  // An unknown mode leaves the state alone and returns 0, which is no valid mode, so callers can
  // tell refusal from a previous value. The next two setters follow the same rule.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(bkMode_, mode);
}
int DeviceContext::SetROP2(int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(rop2_, mode);
}
int DeviceContext::SetStretchBltMode(int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(stretchMode_, mode);
}
TPoint DeviceContext::SetViewportOrg(int32_t x, int32_t y) {
  return std::exchange(viewportOrg_, TPoint{x, y});
}
TPoint DeviceContext::SetBrushOrg(int32_t x, int32_t y) {
  return std::exchange(brushOrg_, TPoint{x, y});
}
// The rectangle is stored as given; it is cut to the bitmap only when DeviceLimits is asked, so it
// may reach outside.
void DeviceContext::SetClipRect(std::optional<TRect> deviceRect) { clip_ = deviceRect; }

TRect DeviceContext::DeviceLimits() const {
  // The empty rectangle makes every bounds test fail, which is what keeps the pixel methods from
  // using a null bitmap.
  if (!bitmap_) return TRect{};
  TRect all{0, 0, bitmap_->Width(), bitmap_->Height()};
  return clip_ ? IntersectRect(all, *clip_) : all;
}

LogicalRect DeviceContext::VisibleLogicalRect() const {
  const TRect lim = DeviceLimits();
  const int64_t x = viewportOrg_.X, y = viewportOrg_.Y;
  // With a viewport origin of X = 10 and a bitmap 100 wide, unclipped, the visible logical columns
  // run from -10 up to 90.
  return LogicalRect{lim.Left - x, lim.Top - y, lim.Right - x, lim.Bottom - y};
}

TRect DeviceContext::VisiblePart(int32_t w, int32_t h) const {
  const LogicalRect v = VisibleLogicalRect();
  const int64_t l = std::max<int64_t>(v.Left, 0), t = std::max<int64_t>(v.Top, 0);
  const int64_t r = std::min<int64_t>(v.Right, w), b = std::min<int64_t>(v.Bottom, h);
  if (l >= r || t >= b) return TRect{};
  // Narrowing loses nothing, since the values now lie between 0 and w or h.
  return TRect{int32_t(l), int32_t(t), int32_t(r), int32_t(b)};
}

TPoint DeviceContext::MoveTo(int32_t x, int32_t y) {
  return std::exchange(position_, TPoint{x, y});
}

std::optional<uint32_t> DeviceContext::BrushPixel(const LogBrush& brush, int32_t x,
                                                  int32_t y) const {
  switch (brush.kind) {
    case BrushKind::Solid:
      return ColorRefToPixel(brush.color);
    case BrushKind::Hollow:
      return std::nullopt;
    case BrushKind::Hatched: {
      // Modulo arithmetic keeps the cell position right (and defined) for any origin.
      const uint32_t cx = uint32_t(x) - uint32_t(brushOrg_.X);
      const uint32_t cy = uint32_t(y) - uint32_t(brushOrg_.Y);
      if (HatchBit(brush.hatch, int32_t(cx & 7u), int32_t(cy & 7u)))
        return ColorRefToPixel(brush.color);
      // Between hatch lines, OPAQUE mode paints the background colour; otherwise the pixel is
      // reported as untouched.
      if (bkMode_ == OPAQUE) return ColorRefToPixel(bkColor_);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Must agree with BrushPixel for each column: fills use this row form, while BitBlt asks pixel by
// pixel. A vertical hatch in transparent mode gives paints = 0x10, as only column 4 has a line; in
// OPAQUE mode it gives 0xFF.
DeviceContext::BrushRow DeviceContext::BrushRowAt(const LogBrush& brush, int32_t y) const {
  BrushRow row;
  switch (brush.kind) {
    case BrushKind::Solid:
      std::fill(std::begin(row.color), std::end(row.color), ColorRefToPixel(brush.color));
      row.paints = 0xFF;
      break;
    // paints stays 0, so no column is covered.
    case BrushKind::Hollow:
      break;
    case BrushKind::Hatched: {
      const int32_t cy = int32_t((uint32_t(y) - uint32_t(brushOrg_.Y)) & 7u);
      const uint32_t fg = ColorRefToPixel(brush.color), bk = ColorRefToPixel(bkColor_);
      for (int k = 0; k < 8; ++k) {
        if (HatchBit(brush.hatch, k, cy)) {
          row.color[k] = fg;
        } else if (bkMode_ == OPAQUE) {
          row.color[k] = bk;
        } else {
          continue;
        }
        row.paints |= uint8_t(1u << k);
      }
      break;
    }
  }
  return row;
}

void DeviceContext::FillDeviceRect(TRect dev, const LogBrush& brush, uint32_t rop) {
  if (!bitmap_) return;
  dev = IntersectRect(dev, DeviceLimits());
  if (dev.IsEmpty()) return;
  // Only plain copying is skipped for a hollow brush. Other operations go on with pattern 0,
  // because some, such as DSTINVERT, do not depend on the pattern.
  if (brush.kind == BrushKind::Hollow && rop == PATCOPY) return;
  const int32_t w = int32_t(dev.Width());
  // With a solid brush these three give one value for the whole area, whatever the destination
  // holds, so it is computed and quantised once.
  if (brush.kind == BrushKind::Solid && (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS)) {
    uint32_t v = rop == BLACKNESS ? 0 : rop == WHITENESS ? 0xFFFFFF : ColorRefToPixel(brush.color);
    v = bitmap_->Quantise(v);
    // After clipping, a width equal to the bitmap's means the rectangle starts at column 0. The
    // single run relies on rows following each other in memory without gaps.
    if (w == bitmap_->Width()) {  // whole rows: one run over the block
      pixelops::Fill(bitmap_->Row(dev.Top), size_t(w) * size_t(dev.Height()), v);
      return;
    }
    for (int32_t y = dev.Top; y < dev.Bottom; ++y)
      pixelops::Fill(bitmap_->Row(y) + dev.Left, size_t(w), v);
    return;
  }
  const bool hatched = brush.kind == BrushKind::Hatched;
  // The phase of the first column is the starting point for both loops below, which step through
  // the eight entries of a BrushRow.
  const int phase0 = BrushPhase(dev.Left);
  for (int32_t y = dev.Top; y < dev.Bottom; ++y) {
    uint32_t* row = bitmap_->Row(y);
    const BrushRow br = BrushRowAt(brush, y);
    if (rop == PATCOPY) {
      // Copy mode writes the brush's own colour, so each covered phase is one strided run.
      for (int k = 0; k < 8; ++k) {
        if (!(br.paints & (1u << k))) continue;
        const uint32_t v = bitmap_->Quantise(br.color[k]);
        // The offset finds the first column with phase k at or after the left edge. With Left = 10
        // and brush origin 0, phase0 is 2; for k = 1 the offset is (1 - 2) & 7 = 7, so the run
        // starts at column 17.
        for (int32_t x = dev.Left + ((k - phase0) & 7); x < dev.Right; x += 8) row[x] = v;
      }
      continue;
    }
    for (int32_t x = dev.Left, k = phase0; x < dev.Right; ++x, k = (k + 1) & 7) {
      const bool covers = br.paints & (1u << k);
      // A hatch's gaps in transparent mode leave the destination alone.
      if (!covers && hatched) continue;
      // A pattern fill has no source, so 0 is passed for it. The old row[x] is read before being
      // overwritten.
      row[x] = bitmap_->Quantise(ApplyRop3(rop, covers ? br.color[k] : 0, 0, row[x]));
    }
  }
}

void DeviceContext::FillRect(const TRect& r, const LogBrush& brush) {
  // The sums are made in 64 bits and then clamped, so an edge near the 32-bit limit cannot wrap
  // round to the other side of the surface.
  TRect dev{ClampCoord(int64_t(r.Left) + viewportOrg_.X),
            ClampCoord(int64_t(r.Top) + viewportOrg_.Y),
            ClampCoord(int64_t(r.Right) + viewportOrg_.X),
            ClampCoord(int64_t(r.Bottom) + viewportOrg_.Y)};
  if (dev.IsEmpty()) return;  // USER's FillRect does not reorder a crossed rectangle
  FillDeviceRect(dev, brush, PATCOPY);
}

bool DeviceContext::PatBlt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) {
  if (w == 0 || h == 0) return true;
  int64_t l = int64_t(x) + viewportOrg_.X, t = int64_t(y) + viewportOrg_.Y;
  int64_t r = l + w, b = t + h;
  // A negative extent covers x + w + 1 .. x, as GDI normalises it.
  if (w < 0) {
    // For x = 10 and w = -3 (origin 0) this gives r = 11 and l = 8, covering columns 8, 9 and 10.
    // The right edge must be set first, while l still holds the starting column.
    r = l + 1;
    l = l + w + 1;
  }
  if (h < 0) {
    b = t + 1;
    t = t + h + 1;
  }
  FillDeviceRect(TRect{ClampCoord(l), ClampCoord(t), ClampCoord(r), ClampCoord(b)}, brush_, rop);
  return true;
}

COLORREF DeviceContext::SetPixel(int32_t x, int32_t y, COLORREF c) {
  int64_t dx = int64_t(x) + viewportOrg_.X, dy = int64_t(y) + viewportOrg_.Y;
  TRect lim = DeviceLimits();
  // Also catches a context without a bitmap, as its limits are empty. The dereference below
  // depends on this test.
  if (dx < lim.Left || dy < lim.Top || dx >= lim.Right || dy >= lim.Bottom) return CLR_INVALID;
  uint32_t v = bitmap_->Quantise(ColorRefToPixel(c));
  bitmap_->Row(int32_t(dy))[dx] = v;
  // Returns the colour actually stored, which can differ from the one asked for after quantising.
  return PixelToColorRef(v);
}

COLORREF DeviceContext::GetPixel(int32_t x, int32_t y) const {
  int64_t dx = int64_t(x) + viewportOrg_.X, dy = int64_t(y) + viewportOrg_.Y;
  TRect lim = DeviceLimits();
  if (dx < lim.Left || dy < lim.Top || dx >= lim.Right || dy >= lim.Bottom) return CLR_INVALID;
  return PixelToColorRef(bitmap_->Pixel(int32_t(dx), int32_t(dy)));
}

bool DeviceContext::BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const DeviceContext& src,
                           int32_t sx, int32_t sy, uint32_t rop) {
  // With nothing to draw, a zero extent or an absent destination counts as success, while a
  // negative extent is a failure: unlike PatBlt, this does not mirror it.
  if (!bitmap_ || w <= 0 || h <= 0) return w >= 0 && h >= 0;
  const Bitmap* sb = src.bitmap_;
  if (!sb) return false;
  // Device rectangles of both sides, then the part that lies inside both.
  int64_t dx0 = int64_t(x) + viewportOrg_.X, dy0 = int64_t(y) + viewportOrg_.Y;
  int64_t sx0 = int64_t(sx) + src.viewportOrg_.X, sy0 = int64_t(sy) + src.viewportOrg_.Y;
  TRect lim = DeviceLimits();
  // dx0 - sx0 is the destination column that source column 0 lands on. With dx0 = 10 and sx0 = -5
  // that is 15, so the first five columns, which have no source pixels, are left untouched. The
  // source's clip rectangle plays no part; only its bitmap's size does.
  int64_t x0 = std::max<int64_t>({dx0, lim.Left, dx0 - sx0});
  int64_t y0 = std::max<int64_t>({dy0, lim.Top, dy0 - sy0});
  int64_t x1 = std::min<int64_t>({dx0 + w, lim.Right, dx0 - sx0 + sb->Width()});
  int64_t y1 = std::min<int64_t>({dy0 + h, lim.Bottom, dy0 - sy0 + sb->Height()});
  if (x0 >= x1 || y0 >= y1) return true;
  // Adding these offsets to a destination coordinate gives the matching source coordinate.
  const int64_t offX = sx0 - dx0, offY = sy0 - dy0;
  const size_t n = size_t(x1 - x0);
  const bool sameBitmap = sb == bitmap_;
  const bool srcMono = sb->Monochrome(), dstMono = bitmap_->Monochrome();
  const SourceConversion conv = ConversionFrom(src);
  // Within one bitmap a source row lying above its destination row must be read before it is
  // overwritten, so such copies run bottom-up; a row copy that overlaps itself goes through a
  // buffer.
  // Whole rows on both sides are one block of memory: one move copies them all, overlapping
  // or not.
  if (srcMono == dstMono && rop == SRCCOPY && int64_t(n) == bitmap_->Width() &&
      int64_t(n) == sb->Width()) {
    // A run as wide as both bitmaps must start at column 0 in each, so the two row pointers mark
    // the starts of the blocks.
    std::memmove(bitmap_->Row(int32_t(y0)), sb->Row(int32_t(y0 + offY)),
                 n * size_t(y1 - y0) * sizeof(uint32_t));
    return true;
  }
  // Moving an image down one row gives offY = -1: the last row is written first, and each source
  // row is read before its own turn to be overwritten.
  const bool bottomUp = sameBitmap && offY < 0;
  std::vector<uint32_t> tmp;
  for (int64_t i = 0; i < y1 - y0; ++i) {
    const int64_t yy = bottomUp ? y1 - 1 - i : y0 + i;
    const uint32_t* srow = sb->Row(int32_t(yy + offY)) + (x0 + offX);
    uint32_t* drow = bitmap_->Row(int32_t(yy)) + x0;
    // The per-pixel loops run left to right, so copying a row onto itself shifted right would read
    // pixels already written. The buffer keeps the original row.
    if (sameBitmap && offY == 0) {
      tmp.assign(srow, srow + n);
      srow = tmp.data();
    }
    // Between two surfaces of the same kind the conversion does nothing but mask off the top byte,
    // so whole rows can be combined directly.
    if (srcMono == dstMono && (rop == SRCCOPY || rop == SRCAND || rop == SRCPAINT)) {
      if (rop == SRCCOPY)
        std::memmove(drow, srow, n * sizeof(uint32_t));
      else if (rop == SRCAND)
        pixelops::And(drow, srow, n);
      else
        pixelops::Or(drow, srow, n);
      continue;
    }
    if (!srcMono && dstMono && rop == SRCCOPY) {
      pixelops::MonoFromColour(drow, srow, n, conv.srcBk);
      continue;
    }
    // The other source-only operations (the masks of transparent copies) skip the table walk.
    auto each = [&](auto combine) {
      for (size_t k = 0; k < n; ++k) drow[k] = bitmap_->Quantise(combine(conv(srow[k]), drow[k]));
    };
    // Each continue here moves the row loop on to the next row. Only the default case reaches the
    // general loop below, which also handles operations involving the brush.
    switch (rop) {
      case SRCCOPY:
        each([](uint32_t s, uint32_t) { return s; });
        continue;
      case SRCAND:
        each([](uint32_t s, uint32_t d) { return s & d; });
        continue;
      case SRCPAINT:
        each([](uint32_t s, uint32_t d) { return s | d; });
        continue;
      case SRCINVERT:
        each([](uint32_t s, uint32_t d) { return (s ^ d) & 0xFFFFFF; });
        continue;
      case NOTSRCCOPY:
        each([](uint32_t s, uint32_t) { return ~s & 0xFFFFFF; });
        continue;
      default:
        break;
    }
    for (size_t k = 0; k < n; ++k) {
      const int64_t xx = x0 + int64_t(k);
      // The pattern is looked up at device coordinates, with the current destination pixel passed
      // along before the next line replaces it.
      const uint32_t p = PatternPixel(int32_t(xx), int32_t(yy), drow[k]);
      drow[k] = bitmap_->Quantise(ApplyRop3(rop, p, conv(srow[k]), drow[k]));
    }
  }
  return true;
}

// Colours are changed to pixel layout once here, so the conversion can compare and return stored
// pixels without swapping bytes each time. The result is a snapshot: later colour changes on
// either context do not reach it.
DeviceContext::SourceConversion DeviceContext::ConversionFrom(const DeviceContext& src) const {
  SourceConversion c;
  c.srcMono = src.bitmap_ && src.bitmap_->Monochrome();
  c.dstMono = bitmap_ && bitmap_->Monochrome();
  c.srcBk = ColorRefToPixel(src.bkColor_);
  c.dstBk = ColorRefToPixel(bkColor_);
  c.dstText = ColorRefToPixel(textColor_);
  return c;
}

uint32_t DeviceContext::PatternPixel(int32_t x, int32_t y, uint32_t dst) const {
  // A hatch's gaps in transparent mode let the destination through.
  return BrushPixel(brush_, x, y).value_or(brush_.kind == BrushKind::Hatched ? dst : 0);
}

// The font is copied only when its restoration was asked for; the other values are read regardless
// of parts. The context is held by reference and must outlive this object. The selected bitmap is
// not among the saved state.
ScopedDCState::ScopedDCState(DeviceContext& dc, uint32_t parts)
    : dc_(dc),
      parts_(parts),
      pen_(dc.Pen()),
      brush_(dc.Brush()),
      font_(parts & dcsFont ? dc.Font() : LogFont{}),
      textColor_(dc.GetTextColor()),
      bkColor_(dc.GetBkColor()),
      bkMode_(dc.GetBkMode()),
      rop2_(dc.GetROP2()),
      stretchMode_(dc.GetStretchBltMode()),
      viewportOrg_(dc.GetViewportOrg()),
      brushOrg_(dc.GetBrushOrg()),
      position_(dc.CurrentPosition()),
      clip_(dc.GetClipRect()) {}

// Goes through the ordinary setters, one for each chosen part, so changes to parts left out of the
// mask survive the scope. The order does not matter, because each setter touches only its own
// value; the position, for one, is kept in logical coordinates and is not shifted by restoring the
// viewport origin.
ScopedDCState::~ScopedDCState() {
  if (parts_ & dcsPen) dc_.SelectPen(pen_);
  if (parts_ & dcsBrush) dc_.SelectBrush(brush_);
  if (parts_ & dcsFont) dc_.SelectFont(font_);
  if (parts_ & dcsTextColor) dc_.SetTextColor(textColor_);
  if (parts_ & dcsBkColor) dc_.SetBkColor(bkColor_);
  if (parts_ & dcsBkMode) dc_.SetBkMode(bkMode_);
  if (parts_ & dcsRop2) dc_.SetROP2(rop2_);
  if (parts_ & dcsStretchMode) dc_.SetStretchBltMode(stretchMode_);
  if (parts_ & dcsViewportOrg) dc_.SetViewportOrg(viewportOrg_.X, viewportOrg_.Y);
  if (parts_ & dcsBrushOrg) dc_.SetBrushOrg(brushOrg_.X, brushOrg_.Y);
  if (parts_ & dcsClip) dc_.SetClipRect(clip_);
  if (parts_ & dcsPosition) dc_.MoveTo(position_.X, position_.Y);
}

}  // namespace zun::platform
