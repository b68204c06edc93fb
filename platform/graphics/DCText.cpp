// Text on a device context: DrawText's drawing of what LayoutText lays out, and the other text
// calls, over the font engine's monochrome glyphs.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/DC.h"

namespace zun::platform {

// Compares only what decides the glyphs. Underline and strikeout are left out because DrawTextRun
// draws them from font_, so a font that adds just an underline keeps the instance already
// realised.
LogFont DeviceContext::SelectFont(const LogFont& font) {
  LogFont old = font_;
  const bool sameFace = font.Name == font_.Name && font.Height == font_.Height &&
                        font.Has(fsBold) == font_.Has(fsBold) &&
                        font.Has(fsItalic) == font_.Has(fsItalic) && font.Pitch == font_.Pitch &&
                        font.Charset == font_.Charset;
  font_ = font;
  if (!sameFace) fontInstance_.reset();
  return old;
}

// Realises the font on first use after SelectFont has dropped the instance. Do not hold the
// reference across a SelectFont that changes the face, since that resets fontInstance_.
FontInstance& DeviceContext::RealisedFont() {
  if (!fontInstance_) fontInstance_ = RealiseFont(font_);
  return *fontInstance_;
}

TEXTMETRIC DeviceContext::GetTextMetrics() {
  TEXTMETRIC tm = RealisedFont().Metrics();
  // The instance survives a change of underline or strikeout, so these flags must come from font_
  // and go into a copy of its metrics.
  tm.tmUnderlined = font_.Has(fsUnderline) ? 1 : 0;
  tm.tmStruckOut = font_.Has(fsStrikeOut) ? 1 : 0;
  tm.tmCharSet = font_.Charset;
  return tm;
}

// The height is that of one text row whatever the string holds, so empty text still reports
// tmHeight.
TSize DeviceContext::GetTextExtent(const std::string& text) {
  FontInstance& fi = RealisedFont();
  const std::u32string cps = DecodeUtf8(text);
  return TSize{ClampCoord(MeasureChars(fi, cps, 0, cps.size())), fi.Metrics().tmHeight};
}

// x, y and width are logical, while clip is in device coordinates. Pixels are written straight
// into the rows, so clip must already lie within DeviceLimits.
void DeviceContext::DrawTextRun(FontInstance& fi, const std::u32string& chars, size_t first,
                                size_t count, int64_t x, int64_t y, int64_t width,
                                const TRect& clip, bool spaced) {
  if (!bitmap_) return;
  const TEXTMETRIC& tm = fi.Metrics();
  const int64_t dx = x + viewportOrg_.X, dy = y + viewportOrg_.Y;
  const uint32_t ink = bitmap_->Quantise(ColorRefToPixel(textColor_));

  // Fills a device span of rows and columns, clipped to c.
  auto fill = [&](const TRect& c, int64_t l, int64_t t, int64_t r, int64_t b, uint32_t v) {
    l = std::max<int64_t>(l, c.Left);
    t = std::max<int64_t>(t, c.Top);
    r = std::min<int64_t>(r, c.Right);
    b = std::min<int64_t>(b, c.Bottom);
    // A span clipped away can end with r below l; std::max then gives std::fill an empty range
    // instead of a reversed one.
    for (int64_t yy = t; yy < b; ++yy)
      std::fill(bitmap_->Row(int32_t(yy)) + l, bitmap_->Row(int32_t(yy)) + std::max(l, r), v);
  };

  // The background goes down before any glyph, and its size comes from the caller's width and the
  // font height, not from the ink.
  if (bkMode_ == OPAQUE)
    fill(clip, dx, dy, dx + width, dy + tm.tmHeight, bitmap_->Quantise(ColorRefToPixel(bkColor_)));

  // y is the top of the text cell. With dy 10 and an ascent of 12 the baseline is row 22, and a
  // glyph whose top is 9 starts at row 13.
  const int64_t baseline = dy + tm.tmAscent;
  int64_t pen = dx;
  for (size_t i = first; i < first + count; ++i) {
    const Glyph& g = fi.GlyphFor(chars[i]);
    const int64_t gx = pen + g.left, gy = baseline - g.top;
    const int64_t x0 = std::max<int64_t>(gx, clip.Left),
                  x1 = std::min<int64_t>(gx + g.width, clip.Right);
    const int64_t y0 = std::max<int64_t>(gy, clip.Top),
                  y1 = std::min<int64_t>(gy + g.rows, clip.Bottom);
    for (int64_t yy = y0; yy < y1; ++yy) {
      // The mask holds one byte per pixel, g.width to a row. Clipping moves only x0 and y0, so
      // indexing stays relative to gx and gy: with gx -3 and x0 0, reading starts at m[3].
      const uint8_t* m = g.mask.data() + size_t(yy - gy) * size_t(g.width);
      uint32_t* row = bitmap_->Row(int32_t(yy));
      for (int64_t xx = x0; xx < x1; ++xx)
        if (m[xx - gx]) row[xx] = ink;
    }
    pen += spaced ? g.measure : g.advance;
  }
  // The font's lines are not part of the glyphs: they keep only to what can be drawn.
  const TRect limits = DeviceLimits();
  if (font_.Has(fsUnderline)) {
    const int64_t top = baseline + fi.UnderlineOffset();
    fill(limits, dx, top, dx + width, top + fi.UnderlineThickness(), ink);
  }
  if (font_.Has(fsStrikeOut)) {
    // The strikeout offset counts upwards from the baseline, the underline offset downwards.
    const int64_t top = baseline - fi.StrikeoutOffset();
    fill(limits, dx, top, dx + width, top + fi.StrikeoutThickness(), ink);
  }
}

void DeviceContext::DrawPrefixUnderline(FontInstance& fi, const TextLayout& layout,
                                        const TextLayoutLine& line, const TRect& rect) {
  if (!bitmap_ || line.prefix == std::u32string::npos) return;
  // The prefix is an index into layout.chars, so the run holding it must be found first. If no run
  // of this line holds it, nothing is drawn.
  for (size_t r = line.firstRun; r < line.firstRun + line.runCount; ++r) {
    const TextRun& run = layout.runs[r];
    if (line.prefix < run.first || line.prefix >= run.first + run.count) continue;
    // A pen line from the character's left edge to one pixel short of its right edge, one row
    // below the baseline; with clipping it is left out when its row lies outside the rectangle
    // and shortened to the rectangle's columns.
    int64_t from = run.x + MeasureChars(fi, layout.chars, run.first, line.prefix - run.first);
    // `to` is exclusive in the fill below. A character measuring 8 from column 20 gives 27, so
    // columns 20 to 26 are painted; one measuring 1 gets no line.
    int64_t to = from + fi.Measure(layout.chars[line.prefix]) - 1;
    const int64_t row = line.y + fi.Metrics().tmAscent + 1;
    if (layout.clipped) {
      if (from > rect.Right || to < rect.Left || row < rect.Top || row > rect.Bottom) return;
      from = std::max<int64_t>(from, rect.Left);
      to = std::min<int64_t>(to, rect.Right);
    }
    // The rectangle was applied in logical coordinates; the device limits come after the viewport
    // shift and keep the direct row write inside the bitmap.
    const TRect limits = DeviceLimits();
    const int64_t dy = row + viewportOrg_.Y;
    if (dy < limits.Top || dy >= limits.Bottom) return;
    const int64_t l = std::max<int64_t>(from + viewportOrg_.X, limits.Left);
    const int64_t rr = std::min<int64_t>(to + viewportOrg_.X, limits.Right);
    if (l < rr)
      std::fill(bitmap_->Row(int32_t(dy)) + l, bitmap_->Row(int32_t(dy)) + rr,
                bitmap_->Quantise(ColorRefToPixel(textColor_)));
    return;
  }
}

// Draws a single row with (x, y) as the top left of its cell, bounded only by the device.
bool DeviceContext::TextOut(int32_t x, int32_t y, const std::string& text) {
  FontInstance& fi = RealisedFont();
  const std::u32string cps = DecodeUtf8(text);
  DrawTextRun(fi, cps, 0, cps.size(), x, y, MeasureChars(fi, cps, 0, cps.size()), DeviceLimits());
  return true;
}

int DeviceContext::DrawText(const std::string& text, TRect& rect, uint32_t format) {
  return DrawTextEx(text, rect, format, nullptr);
}

TextLayout DeviceContext::LayoutText(const std::string& text, const TRect& rect, uint32_t format,
                                     const DRAWTEXTPARAMS* params) {
  // The qualification is needed: the unqualified name would find this member, which hides the free
  // function.
  return zun::platform::LayoutText(RealisedFont(), text, rect, format, params);
}

int DeviceContext::DrawTextEx(const std::string& text, TRect& rect, uint32_t format,
                              DRAWTEXTPARAMS* params) {
  return DrawLaidOut(text, rect, format, params, false);
}

// Layout and run widths are the same as for DrawTextEx; only the pen's step changes, from each
// glyph's advance to its measure.
int DeviceContext::DrawTextSpaced(const std::string& text, TRect& rect, uint32_t format) {
  return DrawLaidOut(text, rect, format, nullptr, true);
}

// Lays the text out once, then either reports the size or draws line by line. rect is written only
// for DT_CALCRECT.
int DeviceContext::DrawLaidOut(const std::string& text, TRect& rect, uint32_t format,
                               DRAWTEXTPARAMS* params, bool spaced) {
  FontInstance& fi = RealisedFont();
  const TextLayout layout = zun::platform::LayoutText(fi, text, rect, format, params);
  // Set before the DT_CALCRECT return, so callers that only measure receive it too.
  if (params) params->uiLengthDrawn = uint32_t(layout.bytesProcessed);
  const int result = int(std::clamp<int64_t>(layout.height, INT32_MIN, INT32_MAX));
  if (layout.format & DT_CALCRECT) {
    rect = layout.calcRect;
    return result;
  }

  TRect clip = DeviceLimits();
  if (layout.clipped) {
    // The sums are taken in 64 bits and clamped, since a rectangle edge near INT32_MAX plus the
    // viewport origin would overflow 32.
    const TRect dev{ClampCoord(int64_t(rect.Left) + viewportOrg_.X),
                    ClampCoord(int64_t(rect.Top) + viewportOrg_.Y),
                    ClampCoord(int64_t(rect.Right) + viewportOrg_.X),
                    ClampCoord(int64_t(rect.Bottom) + viewportOrg_.Y)};
    clip = IntersectRect(clip, dev);
  }
  // With both flags set nothing is drawn, but the height is still returned.
  const bool glyphs = !(layout.format & DT_PREFIXONLY);
  const bool prefixes = !(layout.format & DT_HIDEPREFIX);
  for (const TextLayoutLine& line : layout.lines) {
    if (glyphs)
      for (size_t r = line.firstRun; r < line.firstRun + line.runCount; ++r) {
        const TextRun& run = layout.runs[r];
        DrawTextRun(fi, layout.chars, run.first, run.count, run.x, line.y, run.width, clip, spaced);
      }
    // Drawn after the line's runs, whose opaque backgrounds would otherwise cover it.
    if (prefixes) DrawPrefixUnderline(fi, layout, line, rect);
  }
  return result;
}

namespace {
// A negative count reads up to the terminator; otherwise exactly count bytes, not characters, are
// taken, and the buffer must hold that many.
std::string Slice(const char* text, int count) {
  if (!text) return {};
  return count < 0 ? std::string(text) : std::string(text, size_t(count));
}
}  // namespace

int DrawText(DeviceContext* dc, const char* text, int count, TRect* rect, uint32_t format) {
  return DrawTextEx(dc, text, count, rect, format, nullptr);
}

int DrawTextEx(DeviceContext* dc, const char* text, int count, TRect* rect, uint32_t format,
               DRAWTEXTPARAMS* params) {
  // Null text is not an error here: Slice makes it empty and the layout still runs.
  if (!dc || !rect) return 0;
  return dc->DrawTextEx(Slice(text, count), *rect, format, params);
}

bool GetTextExtentPoint32(DeviceContext* dc, const char* text, int count, TSize* size) {
  // On failure *size is left untouched.
  if (!dc || !size) return false;
  *size = dc->GetTextExtent(Slice(text, count));
  return true;
}

bool GetTextMetrics(DeviceContext* dc, TEXTMETRIC* metrics) {
  if (!dc || !metrics) return false;
  *metrics = dc->GetTextMetrics();
  return true;
}

bool TextOut(DeviceContext* dc, int32_t x, int32_t y, const char* text, int count) {
  // This is the only way to get false, as the member returns true even without a bitmap.
  if (!dc) return false;
  return dc->TextOut(x, y, Slice(text, count));
}

}  // namespace zun::platform
