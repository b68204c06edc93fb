#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <string_view>

#include "platform/classes/Utf8.h"

namespace zun::platform {

namespace {

constexpr size_t npos = std::u32string::npos;

bool IsBreak(char32_t cp) { return cp == U'\r' || cp == U'\n'; }

// The text after prefix processing, and which of its characters a prefix marks.
struct Prefixed {
  std::u32string chars;
  std::vector<bool> marked;
};

// Prefixes are processed over the whole text: '&' marks the character after it and "&&" shows
// one '&'; the text's last character is shown as it is, even when it is an '&'.
Prefixed ProcessPrefixes(const std::string& text, bool processPrefix) {
  Prefixed out;
  out.chars.reserve(text.size());
  out.marked.reserve(text.size());
  bool pending = false;  // an '&' waits for the next character
  for (size_t at = 0; at < text.size();) {
    char32_t cp;
    size_t len;
    utf::DecodeUtf8(text, at, cp, len);
    at += len;
    if (pending) {
      pending = false;
      out.chars.push_back(cp);
      out.marked.push_back(cp != U'&');
    } else if (processPrefix && cp == U'&' && at < text.size()) {
      pending = true;
    } else {
      out.chars.push_back(cp);
      out.marked.push_back(false);
    }
  }
  return out;
}

// Bytes of text that make its first `count` characters after prefix processing.
size_t BytesOf(const std::string& text, bool processPrefix, size_t count) {
  size_t at = 0;
  for (size_t shown = 0; shown < count && at < text.size();) {
    char32_t cp;
    size_t len;
    utf::DecodeUtf8(text, at, cp, len);
    at += len;
    if (processPrefix && cp == U'&' && at < text.size()) {
      utf::DecodeUtf8(text, at, cp, len);
      at += len;
    }
    ++shown;
  }
  return at;
}

class LineBreaker {
 public:
  LineBreaker(FontInstance& font, const Prefixed& text, uint32_t format, int64_t width,
              int64_t tabWidth)
      : font_(font),
        chars_(text.chars),
        marked_(text.marked),
        format_(format),
        width_(width),
        tabWidth_(tabWidth),
        expandTabs_(format & DT_EXPANDTABS),
        singleLine_(format & DT_SINGLELINE),
        wordBreak_((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {}

  // Lays out the line that starts at `pos` into out (runs relative to the line's left edge)
  // and returns where the next line starts.
  size_t Line(size_t pos, TextLayout& out, TextLayoutLine& line) {
    const size_t n = chars_.size();
    int64_t extent = 0;  // the line so far
    line.firstRun = out.runs.size();
    while (true) {
      if (expandTabs_ && pos < n && chars_[pos] == U'\t') {
        // A tab goes on to the next multiple of the tab width; each further one a whole width.
        extent = (extent / tabWidth_ + 1) * tabWidth_;
        for (++pos; pos < n && chars_[pos] == U'\t'; ++pos) extent += tabWidth_;
      }
      const size_t start = pos;
      pos = SegmentEnd(start);
      // A line underlines one prefixed character: the last one of the first run that has any.
      if (line.prefix == npos && segMark_ != npos && segMark_ >= start) line.prefix = segMark_;

      const int64_t room = width_ - extent;
      size_t end = pos, next = pos;
      bool broken = false;
      int64_t w = -1;
      // No room at all (a tab went past the right edge) measures without a limit.
      if (wordBreak_ && room >= 0) {
        const size_t fit = Fit(start, pos, room, w);
        if (fit < pos - start) {
          Break(start, pos, fit, end, next);
          broken = true;
          w = -1;
        }
      }
      if (w < 0) w = MeasureChars(font_, chars_, start, end - start);
      if (end > start) out.runs.push_back(TextRun{start, end - start, extent, w});
      extent += w;
      if (broken) {
        pos = next;
        break;
      }
      if (pos >= n) break;
      if (IsBreak(chars_[pos])) {
        // CR, LF, CRLF and LFCR each end one line.
        ++pos;
        if (pos < n && IsBreak(chars_[pos]) && chars_[pos] != chars_[pos - 1]) ++pos;
        break;
      }
      // Otherwise a tab: the line goes on.
    }
    line.runCount = out.runs.size() - line.firstRun;
    line.width = extent;
    if (line.prefix != npos &&
        (line.runCount == 0 || line.prefix >= out.runs.back().first + out.runs.back().count))
      line.prefix = npos;  // broken off to the next line, which finds it again
    return pos;
  }

 private:
  // Where the run that starts at `start` ends (at a tab, a line break or the end), with its last
  // prefixed character in segMark_. Word-broken lines start inside the run of the line before,
  // whose end and mark then stand, so a long paragraph is scanned once.
  size_t SegmentEnd(size_t start) {
    if (start >= segFrom_ && start < segTo_) return segTo_;
    const size_t n = chars_.size();
    size_t pos = start;
    segMark_ = npos;
    while (pos < n && !(expandTabs_ && chars_[pos] == U'\t') &&
           (singleLine_ || !IsBreak(chars_[pos]))) {
      if (marked_[pos]) segMark_ = pos;
      ++pos;
    }
    segFrom_ = start, segTo_ = pos;
    return pos;
  }

  // How many characters of [start, end) fit in room, counted from start; when all do, width is
  // theirs.
  size_t Fit(size_t start, size_t end, int64_t room, int64_t& width) const {
    int64_t w = 0;
    size_t i = start;
    for (; i < end; ++i) {
      w += font_.Measure(chars_[i]);
      if (w > room) break;
    }
    if (i == end) width = w;
    return i - start;
  }

  // Breaks the run [start, end) of which `fit` characters fit: the line keeps [start, lineEnd)
  // and the next one starts at next. Lines break after a blank or, where tabs are not expanded,
  // after a tab, unless closing punctuation follows; a word fits only with the blank after it,
  // so when that blank is the first character that does not fit, the word goes to the next line
  // too.
  void Break(size_t start, size_t end, size_t fit, size_t& lineEnd, size_t& next) const {
    const bool aligned = format_ & (DT_CENTER | DT_RIGHT);
    size_t p = start + fit;  // the first character that does not fit
    bool found = true;
    if (fit > 0) {
      // Back to the blank or tab before the word that does not fit.
      while (p > start && !BreaksAfter(--p, end)) {
      }
      found = p != start || BreaksAfter(p, end);
    }
    // With not one character fitting, the first one goes on the line all the same.
    if (found) {
      // A left-aligned line keeps the blank it breaks at; a centred or right-aligned one drops
      // it. Every line keeps the tab it breaks at. One blank after the break is swallowed.
      if (!aligned || chars_[p] != U' ') ++p;
      lineEnd = p;
      next = p < end && chars_[p] == U' ' ? p + 1 : p;
    } else {
      // A word longer than the line stays whole on it, with the tab after it; the blank after
      // it is swallowed, whatever follows.
      p = start + fit;
      while (p < end && chars_[p] != U' ' && chars_[p] != U'\t') ++p;
      if (p < end && chars_[p] == U'\t') ++p;
      lineEnd = p;
      next = p < end && chars_[p] == U' ' ? p + 1 : p;
    }
  }

  // Whether a line may break after chars_[p]: after a blank or a tab (which reaches the breaker
  // only when tabs are not expanded), but not where the next character after the blanks is one
  // that never starts a line: closing brackets, "!", "?", ",", ".", ":", ";" and "/".
  bool BreaksAfter(size_t p, size_t end) const {
    if (chars_[p] != U' ' && chars_[p] != U'\t') return false;
    size_t q = p + 1;
    while (q < end && chars_[q] == U' ') ++q;
    if (q >= end) return true;
    return std::u32string_view(U")]}!?,.:;/").find(chars_[q]) == std::u32string_view::npos;
  }

  FontInstance& font_;
  const std::u32string& chars_;
  const std::vector<bool>& marked_;
  uint32_t format_;
  int64_t width_, tabWidth_;
  bool expandTabs_, singleLine_, wordBreak_;
  size_t segFrom_ = 0, segTo_ = 0, segMark_ = npos;
};

}  // namespace

int64_t MeasureChars(FontInstance& font, const std::u32string& chars, size_t first, size_t count) {
  int64_t w = 0;
  for (size_t i = first; i < first + count; ++i) w += font.Measure(chars[i]);
  return w;
}

TextLayout LayoutText(FontInstance& font, const std::string& text, const TRect& rect,
                      uint32_t format, const DRAWTEXTPARAMS* params) {
  const TEXTMETRIC& tm = font.Metrics();
  TextLayout out;
  int64_t tabChars = 8;
  if (format & DT_TABSTOP) {
    // The tab length travels in bits 8 to 15, in place of the flags that live there.
    tabChars = (format >> 8) & 0xFF;
    format &= ~uint32_t(0xFF00);
  }
  int64_t leftMargin = 0, rightMargin = 0;
  if (params) {
    if (params->iTabLength > 0) tabChars = params->iTabLength;
    leftMargin = params->iLeftMargin;
    rightMargin = params->iRightMargin;
  }
  out.format = format;
  out.clipped = !(format & (DT_NOCLIP | DT_CALCRECT));
  out.cellHeight = tm.tmHeight;
  out.lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);

  const bool processPrefix = !(format & DT_NOPREFIX);
  Prefixed prefixed = ProcessPrefixes(text, processPrefix);
  const int64_t left = int64_t(rect.Left) + leftMargin;
  const int64_t right = int64_t(rect.Right) - rightMargin;
  const int64_t tabWidth = std::max<int64_t>(1, tabChars * tm.tmAveCharWidth);
  LineBreaker breaker(font, prefixed, format, right - left, tabWidth);

  int64_t y = rect.Top;
  size_t pos = 0;
  const size_t n = prefixed.chars.size();
  if (n > 0) {
    bool last;
    do {
      // Unless clipping is off, the line that reaches past the bottom is the last one laid out.
      last = out.clipped && y + out.lineHeight > rect.Bottom;
      TextLayoutLine line;
      pos = breaker.Line(pos, out, line);
      if (format & DT_CENTER)
        line.x = (left + right - line.width) / 2;
      else if (format & DT_RIGHT)
        line.x = right - line.width;
      else
        line.x = left;
      if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
          y = int64_t(rect.Top) + (int64_t(rect.Bottom) - rect.Top) / 2 - tm.tmHeight / 2;
        else if (format & DT_BOTTOM)
          y = int64_t(rect.Bottom) - tm.tmHeight;
      }
      line.y = y;
      for (size_t r = line.firstRun; r < line.firstRun + line.runCount; ++r)
        out.runs[r].x += line.x;
      out.widest = std::max(out.widest, line.width);
      out.lines.push_back(line);
      y += out.lineHeight;
    } while (pos < n && !last);
  }
  out.bytesProcessed = pos >= n ? text.size() : BytesOf(text, processPrefix, pos);
  out.chars = std::move(prefixed.chars);
  out.bottom = y;
  out.height = y - rect.Top;
  out.calcRect =
      TRect{rect.Left, rect.Top, ClampCoord(left + out.widest + rightMargin), ClampCoord(y)};
  return out;
}

}  // namespace zun::platform
