#pragma once
// DrawText's layout, apart from its drawing: which characters make each line, where every line
// and every tab-separated run of it goes, and what the call answers. DrawTextEx draws what this
// gives, and a renderer that needs to know where text lands asks it, so the breaking and
// alignment rules live here alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/Types.h"

namespace zun::platform {

// Characters that one text-out draws: a line, or the part of it between two tabs.
struct TextRun {
  size_t first = 0, count = 0;  // into TextLayout::chars
  int64_t x = 0;                // logical left edge
  int64_t width = 0;            // measured width
};

struct TextLayoutLine {
  int64_t x = 0, y = 0;  // logical top-left corner of the line's cell
  int64_t width = 0;     // measured, tabs expanded
  size_t firstRun = 0, runCount = 0;
  // The character whose accelerator prefix the line underlines, or npos.
  size_t prefix = std::u32string::npos;
};

struct TextLayout {
  std::u32string chars;  // the text after prefix processing ("&&" is one '&', '&' is gone)
  std::vector<TextRun> runs;
  std::vector<TextLayoutLine> lines;
  uint32_t format = 0;        // the flags as they act (DT_TABSTOP's tab length taken out)
  int32_t lineHeight = 0;     // the step from one line to the next
  int32_t cellHeight = 0;     // the font's cell height, which the lines' cells have
  int64_t widest = 0;         // the widest line
  int64_t bottom = 0;         // where a next line would start
  int64_t height = 0;         // what DrawText answers: bottom - rect.Top
  TRect calcRect;             // the rectangle DT_CALCRECT hands back
  size_t bytesProcessed = 0;  // of the UTF-8 text, up to the end of the last line laid out
  bool clipped = false;       // drawing keeps to the rectangle (neither DT_NOCLIP nor DT_CALCRECT)
};

// Lays text (UTF-8) out in rect with font by the DT_ flags, as DrawTextEx does: lines break at
// CR, LF, CRLF and LFCR unless DT_SINGLELINE; with DT_WORDBREAK at blanks and unexpanded tabs
// but never before closing punctuation, a word longer than the line staying whole; tabs expand to
// multiples of eight (or the given number of) average character widths with DT_EXPANDTABS; unless
// clipping is off, the line that reaches past the bottom of rect is the last one. Lines are
// measured with the font's measuring widths.
TextLayout LayoutText(FontInstance& font, const std::string& text, const TRect& rect,
                      uint32_t format, const DRAWTEXTPARAMS* params = nullptr);

// Measured width of chars[first, first + count).
int64_t MeasureChars(FontInstance& font, const std::u32string& chars, size_t first, size_t count);

}  // namespace zun::platform
