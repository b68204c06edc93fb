// Text on a device context: DrawText's layout (alignment, line and word breaks, tabs,
// accelerator prefixes, clipping, measuring) over the font engine's monochrome glyphs.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/DC.h"

namespace zun::platform {

namespace {

// One character after prefix processing.
struct Item {
  char32_t cp;
  bool underline;  // marked by a preceding '&'
};

bool IsBreak(char32_t cp) { return cp == U'\r' || cp == U'\n'; }

int64_t ItemAdvance(FontInstance& fi, char32_t cp, int64_t x, int32_t tabStop, bool expandTabs) {
  if (cp == U'\t' && expandTabs) {
    // Tab stops are measured from the start of the line.
    const int64_t into = ((x % tabStop) + tabStop) % tabStop;
    return tabStop - into;
  }
  return fi.Advance(cp);
}

std::vector<Item> PrefixItems(const std::u32string& cps, bool processPrefix) {
  std::vector<Item> out;
  out.reserve(cps.size());
  for (size_t i = 0; i < cps.size(); ++i) {
    if (processPrefix && cps[i] == U'&') {
      // "&&" shows one ampersand; '&' before anything else marks it; a final '&' vanishes.
      if (i + 1 >= cps.size()) break;
      ++i;
      out.push_back(Item{cps[i], cps[i] != U'&'});
      continue;
    }
    out.push_back(Item{cps[i], false});
  }
  return out;
}

}  // namespace

struct DeviceContext::TextLine {
  const Item* items = nullptr;
  size_t count = 0;
  int64_t width = 0;
  int32_t height = 0;
  int32_t tabStop = 1;
  bool expandTabs = false;
  bool drawUnderlines = true;  // prefix underlines
  bool drawGlyphs = true;
};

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

FontInstance& DeviceContext::RealisedFont() {
  if (!fontInstance_) fontInstance_ = RealiseFont(font_);
  return *fontInstance_;
}

TEXTMETRIC DeviceContext::GetTextMetrics() {
  TEXTMETRIC tm = RealisedFont().Metrics();
  tm.tmUnderlined = font_.Has(fsUnderline) ? 1 : 0;
  tm.tmStruckOut = font_.Has(fsStrikeOut) ? 1 : 0;
  tm.tmCharSet = font_.Charset;
  return tm;
}

TSize DeviceContext::GetTextExtent(const std::string& text) {
  FontInstance& fi = RealisedFont();
  int64_t w = 0;
  for (char32_t cp : DecodeUtf8(text)) w += fi.Advance(cp);
  return TSize{ClampCoord(w), fi.Metrics().tmHeight};
}

void DeviceContext::DrawTextLine(FontInstance& fi, const TextLine& line, int64_t x, int64_t y,
                                 const TRect& clip) {
  if (!bitmap_ || clip.IsEmpty()) return;
  const TEXTMETRIC& tm = fi.Metrics();
  const int64_t dx = x + viewportOrg_.X, dy = y + viewportOrg_.Y;
  const uint32_t ink = bitmap_->Quantise(ColorRefToPixel(textColor_));

  // Fills a device span of rows and columns, clipped.
  auto fill = [&](int64_t l, int64_t t, int64_t r, int64_t b, uint32_t v) {
    l = std::max<int64_t>(l, clip.Left);
    t = std::max<int64_t>(t, clip.Top);
    r = std::min<int64_t>(r, clip.Right);
    b = std::min<int64_t>(b, clip.Bottom);
    for (int64_t yy = t; yy < b; ++yy)
      std::fill(bitmap_->Row(int32_t(yy)) + l, bitmap_->Row(int32_t(yy)) + std::max(l, r), v);
  };

  if (bkMode_ == OPAQUE)
    fill(dx, dy, dx + line.width, dy + line.height, bitmap_->Quantise(ColorRefToPixel(bkColor_)));

  const int64_t baseline = dy + tm.tmAscent;
  const int64_t ulTop = baseline + fi.UnderlineOffset();
  const int64_t ulBottom = ulTop + fi.UnderlineThickness();
  int64_t pen = dx;
  for (size_t i = 0; i < line.count; ++i) {
    const char32_t cp = line.items[i].cp;
    const int64_t adv = ItemAdvance(fi, cp, pen - dx, line.tabStop, line.expandTabs);
    if (line.drawGlyphs && cp != U'\t') {
      const Glyph& g = fi.GlyphFor(cp);
      const int64_t gx = pen + g.left, gy = baseline - g.top;
      const int64_t x0 = std::max<int64_t>(gx, clip.Left),
                    x1 = std::min<int64_t>(gx + g.width, clip.Right);
      const int64_t y0 = std::max<int64_t>(gy, clip.Top),
                    y1 = std::min<int64_t>(gy + g.rows, clip.Bottom);
      for (int64_t yy = y0; yy < y1; ++yy) {
        const uint8_t* m = g.mask.data() + size_t(yy - gy) * size_t(g.width);
        uint32_t* row = bitmap_->Row(int32_t(yy));
        for (int64_t xx = x0; xx < x1; ++xx)
          if (m[xx - gx]) row[xx] = ink;
      }
    }
    if (line.items[i].underline && line.drawUnderlines) fill(pen, ulTop, pen + adv, ulBottom, ink);
    pen += adv;
  }
  if (font_.Has(fsUnderline)) fill(dx, ulTop, dx + line.width, ulBottom, ink);
  if (font_.Has(fsStrikeOut)) {
    const int64_t top = baseline - fi.StrikeoutOffset();
    fill(dx, top, dx + line.width, top + fi.StrikeoutThickness(), ink);
  }
}

bool DeviceContext::TextOut(int32_t x, int32_t y, const std::string& text) {
  FontInstance& fi = RealisedFont();
  std::vector<Item> items = PrefixItems(DecodeUtf8(text), false);
  TextLine line;
  line.items = items.data();
  line.count = items.size();
  line.height = fi.Metrics().tmHeight;
  for (const Item& it : items) line.width += fi.Advance(it.cp);
  DrawTextLine(fi, line, x, y, DeviceLimits());
  return true;
}

int DeviceContext::DrawText(const std::string& text, TRect& rect, uint32_t format) {
  return DrawTextEx(text, rect, format, nullptr);
}

int DeviceContext::DrawTextEx(const std::string& text, TRect& rect, uint32_t format,
                              DRAWTEXTPARAMS* params) {
  FontInstance& fi = RealisedFont();
  const TEXTMETRIC& tm = fi.Metrics();
  int32_t tabChars = 8;
  if (format & DT_TABSTOP) {
    // The tab length travels in bits 8 to 15, in place of the flags that live there.
    tabChars = int32_t((format >> 8) & 0xFF);
    format &= ~uint32_t(0xFF00);
  }
  int64_t leftMargin = 0, rightMargin = 0;
  if (params) {
    if (params->iTabLength > 0) tabChars = params->iTabLength;
    leftMargin = params->iLeftMargin;
    rightMargin = params->iRightMargin;
    params->uiLengthDrawn = uint32_t(text.size());
  }
  const bool singleLine = format & DT_SINGLELINE;
  const bool wordBreak = (format & DT_WORDBREAK) && !singleLine;
  const int32_t lineHeight =
      tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);

  TextLine proto;
  proto.height = lineHeight;
  proto.expandTabs = format & DT_EXPANDTABS;
  proto.tabStop = int32_t(std::clamp<int64_t>(int64_t(tabChars) * tm.tmAveCharWidth, 1, INT32_MAX));
  proto.drawUnderlines = !(format & DT_HIDEPREFIX);
  proto.drawGlyphs = !(format & DT_PREFIXONLY);

  const std::vector<Item> items = PrefixItems(DecodeUtf8(text), !(format & DT_NOPREFIX));
  const int64_t left = int64_t(rect.Left) + leftMargin;
  const int64_t right = int64_t(rect.Right) - rightMargin;
  const int64_t maxWidth = right - left;

  auto advanceAt = [&](size_t i, int64_t x) {
    return ItemAdvance(fi, items[i].cp, x, proto.tabStop, proto.expandTabs);
  };
  std::vector<TextLine> lines;
  auto addLine = [&](size_t from, size_t to) {
    TextLine l = proto;
    l.items = items.data() + from;
    l.count = to - from;
    for (size_t i = from; i < to; ++i) l.width += advanceAt(i, l.width);
    lines.push_back(l);
  };

  size_t pos = 0;
  const size_t n = items.size();
  while (pos < n) {
    size_t end = pos;
    if (!singleLine)
      while (end < n && !IsBreak(items[end].cp)) ++end;
    else
      end = n;
    // The paragraph is [pos, end); end sits on its line break, if any.
    if (!wordBreak) {
      addLine(pos, end);
    } else {
      size_t start = pos;
      do {
        int64_t x = 0;
        size_t i = start, breakAt = SIZE_MAX;
        bool overflow = false;
        for (; i < end; ++i) {
          const char32_t cp = items[i].cp;
          if (cp == U' ') {
            if (i > start && items[i - 1].cp != U' ') breakAt = i;
          } else if (x + advanceAt(i, x) > maxWidth) {
            overflow = true;
            break;
          }
          x += advanceAt(i, x);
        }
        if (!overflow) {
          addLine(start, end);
          break;
        }
        size_t lineEnd, next;
        if (breakAt != SIZE_MAX) {
          lineEnd = breakAt;  // blanks at a break are dropped
          next = breakAt;
          while (next < end && items[next].cp == U' ') ++next;
        } else {
          // A word longer than the line is broken where it overflows.
          lineEnd = std::max(i, start + 1);
          next = lineEnd;
        }
        addLine(start, lineEnd);
        start = next;
      } while (start < end);
    }
    pos = end;
    if (pos < n) {
      // CR, LF and CRLF each end one line.
      if (items[pos].cp == U'\r' && pos + 1 < n && items[pos + 1].cp == U'\n') ++pos;
      ++pos;
    }
  }

  const int64_t total = int64_t(lineHeight) * int64_t(lines.size());
  int64_t y = rect.Top;
  if (singleLine && !lines.empty()) {
    if (format & DT_VCENTER)
      y = int64_t(rect.Top) + (int64_t(rect.Bottom) - rect.Top - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      y = int64_t(rect.Bottom) - lineHeight;
  }
  const int64_t result = lines.empty() ? 0
                         : (singleLine && (format & (DT_VCENTER | DT_BOTTOM)))
                             ? y + lineHeight - rect.Top
                             : total;

  if (format & DT_CALCRECT) {
    int64_t widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    rect.Right = ClampCoord(left + widest + rightMargin);
    rect.Bottom = ClampCoord(int64_t(rect.Top) + total);
    return int(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
  }

  TRect clip = DeviceLimits();
  if (!(format & DT_NOCLIP)) {
    const TRect dev{ClampCoord(int64_t(rect.Left) + viewportOrg_.X),
                    ClampCoord(int64_t(rect.Top) + viewportOrg_.Y),
                    ClampCoord(int64_t(rect.Right) + viewportOrg_.X),
                    ClampCoord(int64_t(rect.Bottom) + viewportOrg_.Y)};
    clip = IntersectRect(clip, dev);
  }
  for (const TextLine& l : lines) {
    int64_t x = left;
    if (format & DT_CENTER)
      x = left + (maxWidth - l.width) / 2;
    else if (format & DT_RIGHT)
      x = right - l.width;
    DrawTextLine(fi, l, x, y, clip);
    y += lineHeight;
  }
  return int(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

namespace {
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
  if (!dc || !rect) return 0;
  return dc->DrawTextEx(Slice(text, count), *rect, format, params);
}

bool GetTextExtentPoint32(DeviceContext* dc, const char* text, int count, TSize* size) {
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
  if (!dc) return false;
  return dc->TextOut(x, y, Slice(text, count));
}

}  // namespace zun::platform
