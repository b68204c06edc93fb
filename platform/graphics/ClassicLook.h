#pragma once
// The classic look of the standard controls, one function per part: edges as DrawEdge draws
// them, button faces, check boxes, radio circles, arrows, scroll bar parts, track bar thumbs,
// the focus rectangle and embossed (disabled) text. Every colour is a system colour, resolved
// when the part is drawn, so a changed colour table shows at the next paint.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics/DC.h"
#include "platform/graphics/Types.h"

namespace zun::platform {

// Edge rings, as DrawEdge takes them: the outer and the inner ring, raised or sunken.
inline constexpr uint32_t BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4,
                          BDR_SUNKENINNER = 0x8, BDR_OUTER = 0x3, BDR_INNER = 0xC;
inline constexpr uint32_t EDGE_RAISED = 0x5, EDGE_SUNKEN = 0xA, EDGE_ETCHED = 0x6, EDGE_BUMP = 0x9;
// Which sides, and how: BF_MIDDLE fills the inside with the face colour, BF_SOFT makes a
// raised outer ring light on the top and left, BF_ADJUST moves the rectangle inside the rings,
// BF_FLAT draws each ring in the shadow and face colours, BF_MONO in the frame colour.
inline constexpr uint32_t BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8,
                          BF_RECT = 0xF, BF_MIDDLE = 0x800, BF_SOFT = 0x1000, BF_ADJUST = 0x2000,
                          BF_FLAT = 0x4000, BF_MONO = 0x8000;

namespace classic {

// The metrics the parts are drawn with.
inline constexpr int32_t kCheckSize = 13;   // a check box's square
inline constexpr int32_t kRadioSize = 12;   // a radio button's circle
inline constexpr int32_t kScrollSize = 16;  // a scroll bar's thickness and arrow buttons
inline constexpr int32_t kMinThumb = 6;     // the smallest scroll thumb
inline constexpr int32_t kTextGap = 4;      // between a check box or radio and its text

// A solid colour from the system table.
COLORREF Sys(TColor color);
void Fill(DeviceContext& dc, const TRect& r, TColor color);

// One ring of an edge: the top and left lines in tl stop one pixel short of the far corners,
// which the bottom and right lines in br take.
void Ring(DeviceContext& dc, const TRect& r, TColor tl, TColor br, uint32_t sides = BF_RECT);
// The rings of an edge of the given kind; with BF_ADJUST rect moves inside them.
void DrawEdge(DeviceContext& dc, TRect& rect, uint32_t edge, uint32_t flags);

// A push button's face: raised (soft) over the face colour; pushed in, a shadow ring (inside
// the black frame that a pushed button has as the focused one); down, sunken over a checker;
// flat, no ring or a thin raised one while hot. Returns the area for its content.
enum class TFaceState : uint8_t { Up, Pushed, Down, FlatUp, FlatHot };
TRect DrawButtonFace(DeviceContext& dc, const TRect& rect, TFaceState state);

// A check box's square at (x, y): sunken, white inside (the face colour when disabled), with
// the tick, or a grey tick for the grayed state.
enum class TCheckMark : uint8_t { Unchecked, Checked, Grayed };
void DrawCheckBox(DeviceContext& dc, int32_t x, int32_t y, TCheckMark mark, bool enabled);
// A radio button's sunken circle at (x, y), with its dot when checked.
void DrawRadioButton(DeviceContext& dc, int32_t x, int32_t y, bool checked, bool enabled);

// A filled triangle centred in r, pointing the given way; disabled, embossed in the shadow
// colour over a highlight one pixel lower right.
enum class TArrowDir : uint8_t { Left, Up, Right, Down };
void DrawArrow(DeviceContext& dc, const TRect& r, TArrowDir dir, bool enabled);
// A scroll bar's (or an up-down's) arrow button.
void DrawScrollButton(DeviceContext& dc, const TRect& r, TArrowDir dir, bool pushed, bool enabled);
// A scroll bar's track: the face and highlight colours in a checker whose phase follows
// origin (the bar's corner), or dark when pressed.
void DrawScrollTrack(DeviceContext& dc, const TRect& r, TPoint origin, bool pressed);
// A scroll bar's thumb: a raised box in the face colour.
void DrawScrollThumb(DeviceContext& dc, const TRect& r);

// Where a scroll bar's parts lie along it: the arrows' length, the thumb's start (from the
// bar's start) and length; no thumb (length 0) when the bar is too short or the range empty.
struct TScrollParts {
  int32_t arrow = 0;
  int32_t thumbPos = 0;
  int32_t thumbSize = 0;
  int32_t trackLen = 0;
};
TScrollParts ScrollPartsOf(int32_t length, int32_t thickness, int32_t min, int32_t max,
                           int32_t page, int32_t pos);

// A track bar's thumb in r: a box, or a box with a point towards the ticks.
enum class TThumbPoint : uint8_t { None, Down, Up, Right, Left };
void DrawTrackThumb(DeviceContext& dc, const TRect& r, TThumbPoint point);

// The dotted focus rectangle, inverting every other pixel of its frame.
void DrawFocusRect(DeviceContext& dc, const TRect& r);

// Narrows a context's clip to r (logical coordinates) while it lives.
class ClipTo {
 public:
  ClipTo(DeviceContext& dc, const TRect& r);
  ~ClipTo();
  ClipTo(const ClipTo&) = delete;
  ClipTo& operator=(const ClipTo&) = delete;

 private:
  DeviceContext& dc_;
  std::optional<TRect> old_;
};

inline bool PtInRect(const TRect& r, TPoint p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// The height of one line of text in font: what list items and edits are sized by.
int32_t LineHeight(const LogFont& font);

// Text as a control writes it: in colour, or embossed when disabled (highlight one pixel
// lower right, then the shadow colour). Returns what DrawText returns.
int DrawControlText(DeviceContext& dc, const std::string& text, TRect rect, uint32_t format,
                    bool enabled, TColor color);

}  // namespace classic
}  // namespace zun::platform
