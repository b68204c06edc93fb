/*
 * Paints the parts of standard controls onto a device context and works out where a scroll bar's
 * parts lie. Most shapes come down to solid rectangles: DrawEdge picks colours for up to two
 * rings, Ring splits a ring into four strips, and Fill resolves the system colour and paints.
 * Ticks, circles, checkers and pointed thumbs are set pixel by pixel instead. The functions keep
 * no state between calls, so a caller repaints a part by calling again with the same rectangle and
 * state. ClipTo and DrawControlText change the context's settings only for a scope.
 */
#include "platform/graphics/ClassicLook.h"

#include <algorithm>
#include <functional>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"

namespace zun::platform::classic {

COLORREF Sys(TColor color) { return ColorToRGB(color); }

void Fill(DeviceContext& dc, const TRect& r, TColor color) {
  // Ring relies on this: in a rectangle one pixel wide its top strip has no width and must paint
  // nothing.
  if (r.IsEmpty()) return;
  LogBrush b;
  b.color = Sys(color);
  dc.FillRect(r, b);
}

namespace {

void Dot(DeviceContext& dc, int32_t x, int32_t y, TColor c) { dc.SetPixel(x, y, Sys(c)); }

}  // namespace

// The bottom and right strips span their full sides and come last, so they own the shared corners.
// In a 10 by 10 ring at (0, 0) the top line covers x 0 to 8 and the bottom line x 0 to 9.
void Ring(DeviceContext& dc, const TRect& r, TColor tl, TColor br, uint32_t sides) {
  if (r.IsEmpty()) return;
  if (sides & BF_TOP) Fill(dc, Rect(r.Left, r.Top, r.Right - 1, r.Top + 1), tl);
  if (sides & BF_LEFT) Fill(dc, Rect(r.Left, r.Top, r.Left + 1, r.Bottom - 1), tl);
  if (sides & BF_BOTTOM) Fill(dc, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), br);
  if (sides & BF_RIGHT) Fill(dc, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), br);
}

// Works on a copy of rect, drawing the outer ring, stepping inside it, then drawing the inner
// ring. Raised and sunken bits combine freely: EDGE_ETCHED (0x6) is a sunken outer ring around a
// raised inner one, which reads as a groove. BF_MONO wins over BF_FLAT, and both win over the
// raised or sunken colours.
void DrawEdge(DeviceContext& dc, TRect& rect, uint32_t edge, uint32_t flags) {
  TRect r = rect;
  const uint32_t sides = flags & BF_RECT;
  // Only sides that are drawn move inwards, so an edge without BF_LEFT keeps its content flush
  // with the left.
  auto shrink = [&](TRect& x) {
    if (sides & BF_LEFT) ++x.Left;
    if (sides & BF_TOP) ++x.Top;
    if (sides & BF_RIGHT) --x.Right;
    if (sides & BF_BOTTOM) --x.Bottom;
  };
  const uint32_t outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  if (outer) {
    TColor tl, br;
    if (flags & BF_MONO) {
      tl = br = clWindowFrame;
    } else if (flags & BF_FLAT) {
      tl = br = clBtnShadow;
    } else if (outer & BDR_RAISEDOUTER) {
      tl = (flags & BF_SOFT) ? clBtnHighlight : cl3DLight;
      br = cl3DDkShadow;
    } else {
      tl = clBtnShadow;
      br = clBtnHighlight;
    }
    Ring(dc, r, tl, br, sides);
    shrink(r);
  }
  if (inner) {
    TColor tl, br;
    if (flags & BF_MONO) {
      tl = br = clWindow;
    } else if (flags & BF_FLAT) {
      tl = br = clBtnFace;
    } else if (inner & BDR_RAISEDINNER) {
      tl = (flags & BF_SOFT) ? cl3DLight : clBtnHighlight;
      br = clBtnShadow;
    } else {
      tl = cl3DDkShadow;
      br = cl3DLight;
    }
    Ring(dc, r, tl, br, sides);
    shrink(r);
  }
  // Filled after both shrinks, so the middle cannot paint over the rings.
  if (flags & BF_MIDDLE) Fill(dc, r, (flags & BF_MONO) ? clWindow : clBtnFace);
  if (flags & BF_ADJUST) rect = r;
}

TRect DrawButtonFace(DeviceContext& dc, const TRect& rect, TFaceState state) {
  TRect r = rect;
  switch (state) {
    case TFaceState::Up:
      DrawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST);
      break;
    case TFaceState::Pushed:
      Ring(dc, r, clBtnShadow, clBtnShadow);
      InflateRect(r, -1, -1);
      Fill(dc, r, clBtnFace);
      break;
    case TFaceState::Down:
      // The middle is left unfilled because the checker drawn next covers it. Its phase starts at
      // the inner corner, so the pattern looks the same wherever the button stands.
      DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_SOFT | BF_ADJUST);
      DrawScrollTrack(dc, r, {r.Left, r.Top}, false);
      break;
    case TFaceState::FlatUp:
      // No ring is drawn, yet the result is still one pixel smaller on each side, matching the
      // single ring of FlatHot. Content therefore stays put when the pointer enters or leaves.
      Fill(dc, r, clBtnFace);
      InflateRect(r, -1, -1);
      break;
    case TFaceState::FlatHot:
      DrawEdge(dc, r, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE | BF_ADJUST);
      break;
  }
  return r;
}

namespace {

// The tick, seven pixels square, drawn three pixels inside the box's corner.
const char* const kTick[] = {"......#", ".....##", "....###", "#..###.",
                             "#####..", "####...", ".##...."};

// The radio circle: 'o' and 'O' the outer arc (shadow above, highlight below), 'i' and 'I'
// the inner one (dark shadow above, light below), 'w' the inside, 'k' the dot.
const char* const kRadio[] = {"    oooo    ", "  ooiiiioo  ", " ooiwwwwiIO ", " oiwwwwwwIO ",
                              "oiwwwkkwwwIO", "oiwwkkkkwwIO", "oiwwkkkkwwIO", "oiwwwkkwwwIO",
                              " oiwwwwwwIO ", " OOIwwwwIOO ", "  OOIIIIOO  ", "    OOOO    "};

}  // namespace

// The sunken edge takes two of the 13 pixels on each side, leaving 9 by 9 inside; the 7 by 7 tick
// at offset 3 then has one pixel of margin all round. A grayed mark uses the face and shadow
// colours even when enabled, so it looks the same either way.
void DrawCheckBox(DeviceContext& dc, int32_t x, int32_t y, TCheckMark mark, bool enabled) {
  TRect r = Bounds(x, y, kCheckSize, kCheckSize);
  DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const bool grayed = mark == TCheckMark::Grayed;
  Fill(dc, r, enabled && !grayed ? clWindow : clBtnFace);
  if (mark == TCheckMark::Unchecked) return;
  const TColor ink = enabled && !grayed ? clWindowText : clBtnShadow;
  for (int32_t row = 0; row < 7; ++row)
    for (int32_t col = 0; kTick[row][col]; ++col)
      if (kTick[row][col] == '#') Dot(dc, x + 3 + col, y + 3 + row, ink);
}

// Reads kRadio as a 12 by 12 map and turns each letter into a system colour. Unchecked, the dot's
// cells take the colour of the inside.
void DrawRadioButton(DeviceContext& dc, int32_t x, int32_t y, bool checked, bool enabled) {
  for (int32_t row = 0; row < kRadioSize; ++row)
    for (int32_t col = 0; col < kRadioSize; ++col) {
      TColor c;
      switch (kRadio[row][col]) {
        case 'o':
          c = clBtnShadow;
          break;
        case 'O':
          c = clBtnHighlight;
          break;
        case 'i':
          c = cl3DDkShadow;
          break;
        case 'I':
          c = cl3DLight;
          break;
        case 'w':
          c = enabled ? clWindow : clBtnFace;
          break;
        case 'k':
          if (!checked) {
            c = enabled ? clWindow : clBtnFace;
          } else {
            c = enabled ? clWindowText : clBtnShadow;
          }
          break;
        default:
          // Continues the column loop, skipping Dot: the corners outside the circle keep the
          // background, and c is never read unset.
          continue;
      }
      Dot(dc, x + col, y + row, c);
    }
}

namespace {

// Draws the triangle as n lines of 1, 3, 5... pixels, shifted by (dx, dy). In a 16 by 16 button n
// is (16 - 4) / 3 = 4 and the base is 7 pixels. A Down arrow there starts 4 pixels in and 6 down,
// its base on top and its tip on the fourth row. The lower limit of 1 keeps a single dot in tiny
// rectangles.
void Triangle(DeviceContext& dc, const TRect& r, TArrowDir dir, int32_t dx, int32_t dy, TColor c) {
  const int32_t w = int32_t(r.Width()), h = int32_t(r.Height());
  const int32_t n = std::max(1, (std::min(w, h) - 4) / 3);  // rows from tip to base
  const int32_t len = 2 * n - 1;                            // the base
  const bool across = dir == TArrowDir::Left || dir == TArrowDir::Right;
  const int32_t bw = across ? n : len, bh = across ? len : n;
  int32_t x0 = r.Left + (w - bw) / 2, y0 = r.Top + (h - bh) / 2;
  // The arrows that point to the start sit one pixel nearer to it.
  if (dir == TArrowDir::Left) --x0;
  if (dir == TArrowDir::Up) --y0;
  x0 += dx, y0 += dy;
  for (int32_t i = 0; i < n; ++i) {
    // Line i from the tip is 2i+1 pixels long.
    switch (dir) {
      case TArrowDir::Left:
        Fill(dc, Rect(x0 + i, y0 + n - 1 - i, x0 + i + 1, y0 + n + i), c);
        break;
      case TArrowDir::Right:
        Fill(dc, Rect(x0 + n - 1 - i, y0 + n - 1 - i, x0 + n - i, y0 + n + i), c);
        break;
      case TArrowDir::Up:
        Fill(dc, Rect(x0 + n - 1 - i, y0 + i, x0 + n + i, y0 + i + 1), c);
        break;
      case TArrowDir::Down:
        Fill(dc, Rect(x0 + n - 1 - i, y0 + n - 1 - i, x0 + n + i, y0 + n - i), c);
        break;
    }
  }
}

}  // namespace

void DrawArrow(DeviceContext& dc, const TRect& r, TArrowDir dir, bool enabled) {
  if (enabled) {
    Triangle(dc, r, dir, 0, 0, clBtnText);
  } else {
    // The highlight goes first so that the shadow triangle covers it where they overlap, leaving
    // only a light rim at the lower right.
    Triangle(dc, r, dir, 1, 1, clBtnHighlight);
    Triangle(dc, r, dir, 0, 0, clBtnShadow);
  }
}

void DrawScrollButton(DeviceContext& dc, const TRect& r, TArrowDir dir, bool pushed, bool enabled) {
  TRect face = r;
  if (pushed) {
    // Flat and pressed: the shadow frame, the arrow one pixel lower right.
    Ring(dc, face, clBtnShadow, clBtnShadow);
    InflateRect(face, -1, -1);
    Fill(dc, face, clBtnFace);
    // Both corners move by one, so the size, and with it the arrow's size, is unchanged and only
    // its position shifts.
    DrawArrow(dc, Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1), dir, enabled);
    return;
  }
  DrawEdge(dc, face, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  DrawArrow(dc, r, dir, enabled);
}

// A pixel is light when its distance from origin, x plus y, is odd. Stretches of track drawn
// separately, such as those on either side of a thumb, join without a seam as long as they are
// given the same origin.
void DrawScrollTrack(DeviceContext& dc, const TRect& r, TPoint origin, bool pressed) {
  if (r.IsEmpty()) return;
  if (pressed) return Fill(dc, r, cl3DDkShadow);
  Fill(dc, r, clBtnFace);
  const COLORREF light = Sys(clBtnHighlight);
  for (int32_t y = r.Top; y < r.Bottom; ++y)
    for (int32_t x = r.Left + (((r.Left - origin.X + y - origin.Y) & 1) ? 0 : 1); x < r.Right;
         x += 2)
      dc.SetPixel(x, y, light);
}

void DrawScrollThumb(DeviceContext& dc, const TRect& r) {
  TRect face = r;
  DrawEdge(dc, face, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// Example: length 132, thickness 16, min 0, max 99, page 10. The arrows leave 100 pixels, the
// thumb gets 100 * 10 / 100 = 10, and 90 remain to travel. The last position is 99 - 9 = 90, which
// puts the thumb at 16 + 90 = 106, ending at 116 where the far arrow begins.
TScrollParts ScrollPartsOf(int32_t length, int32_t thickness, int32_t min, int32_t max,
                           int32_t page, int32_t pos) {
  TScrollParts s;
  // Too short for two whole arrows: they share what there is, leaving a little track.
  constexpr int32_t kMinTrack = 4;
  // With thickness 16, a length of 20 gives arrows of 8 and a track of 4; from 37 on the arrows
  // are full size.
  s.arrow = length <= 2 * thickness + kMinTrack ? std::max(0, (length - kMinTrack) / 2) : thickness;
  int32_t pixels = length - 2 * s.arrow;
  s.trackLen = std::max(0, pixels);
  // Taken in 64 bits because max - min + 1 can exceed int32_t.
  const int64_t range = int64_t(max) - min + 1;
  int32_t thumb = thickness;
  if (page > 0 && range > 0) {
    thumb = int32_t((int64_t(pixels) * page + range / 2) / range);
    thumb = std::max(thumb, kMinThumb);
  }
  // From here on pixels is the distance the thumb can travel. When it is negative the thumb does
  // not fit, and the early return keeps the arrow and track lengths already set while thumbSize
  // stays 0.
  pixels -= thumb;
  if (pixels < 0 || range <= 0) return s;
  s.thumbSize = thumb;
  const int64_t top = int64_t(max) - std::max(page - 1, 0);
  // Everything fits on one page, so the thumb rests at the start. This also keeps span above zero
  // for the division and the bounds of clamp in order.
  if (min >= top) {
    s.thumbPos = s.arrow;
  } else {
    // A pos outside the range leaves the thumb at the nearer end instead of over an arrow.
    const int64_t p = std::clamp<int64_t>(pos, min, top);
    const int64_t span = top - min;
    s.thumbPos = s.arrow + int32_t((pixels * (p - min) + span / 2) / span);
  }
  return s;
}

void DrawTrackThumb(DeviceContext& dc, const TRect& r, TThumbPoint point) {
  if (r.IsEmpty()) return;
  if (point == TThumbPoint::None) {
    TRect face = r;
    DrawEdge(dc, face, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
    return;
  }
  // Drawn as the thumb that points down (across: a, along: b), then turned for the others.
  const bool vertical = point == TThumbPoint::Right || point == TThumbPoint::Left;
  const int32_t a = int32_t(vertical ? r.Height() : r.Width());
  const int32_t b = int32_t(vertical ? r.Width() : r.Height());
  const bool flip = point == TThumbPoint::Up || point == TThumbPoint::Left;
  // Maps the model's column i and row j to the context: flip reverses the rows, and vertical swaps
  // the axes.
  auto put = [&](int32_t i, int32_t j, TColor c) {
    if (flip) j = b - 1 - j;
    if (vertical)
      Dot(dc, r.Left + j, r.Top + i, c);
    else
      Dot(dc, r.Left + i, r.Top + j, c);
  };
  // The point narrows by one pixel on each side per row, so it needs half the width in rows. For a
  // = 11 and b = 21 the box has 16 rows and the point 5, the last with lo = hi = 5, a single dark
  // pixel.
  const int32_t half = a / 2;
  const int32_t body = b - half;  // rows of the box above the point
  for (int32_t j = 0; j < b; ++j) {
    int32_t lo, hi;  // the row's light and dark ends
    if (j < body) {
      lo = 0, hi = a - 1;
    } else {
      const int32_t k = j - body;
      lo = k + 1, hi = a - 2 - k;
    }
    for (int32_t i = lo + 1; i < hi - 1; ++i) put(i, j, clBtnFace);
    if (j == 0) {
      for (int32_t i = 0; i < a - 1; ++i) put(i, j, clBtnHighlight);
      put(a - 1, j, cl3DDkShadow);
      continue;
    }
    if (lo < hi) put(lo, j, clBtnHighlight);
    if (hi - 1 > lo) put(hi - 1, j, clBtnShadow);
    put(hi, j, cl3DDkShadow);
  }
}

// Inverting is its own undo: a second call with the same rectangle over unchanged pixels restores
// them. No pixel may therefore be flipped twice in one call, which is why the sides leave out the
// corners and a rectangle one pixel high or wide skips its second line.
void DrawFocusRect(DeviceContext& dc, const TRect& r) {
  if (r.IsEmpty()) return;
  auto flip = [&](int32_t x, int32_t y) {
    if (((x - r.Left) + (y - r.Top)) & 1) return;
    const COLORREF c = dc.GetPixel(x, y);
    if (c != DeviceContext::CLR_INVALID) dc.SetPixel(x, y, c ^ 0xFFFFFF);
  };
  for (int32_t x = r.Left; x < r.Right; ++x) {
    flip(x, r.Top);
    if (r.Bottom - 1 > r.Top) flip(x, r.Bottom - 1);
  }
  for (int32_t y = r.Top + 1; y < r.Bottom - 1; ++y) {
    flip(r.Left, y);
    if (r.Right - 1 > r.Left) flip(r.Right - 1, y);
  }
}

// The clip is held in device coordinates, so r is moved by the viewport origin first. Intersecting
// with the clip in force means nested ClipTo objects can only narrow it; they must end in reverse
// order, since each puts back the clip it found.
ClipTo::ClipTo(DeviceContext& dc, const TRect& r) : dc_(dc), old_(dc.GetClipRect()) {
  TRect dev = r;
  const TPoint o = dc.GetViewportOrg();
  OffsetRect(dev, o.X, o.Y);
  dc.SetClipRect(IntersectRect(dev, old_ ? *old_ : dc.DeviceLimits()));
}

ClipTo::~ClipTo() { dc_.SetClipRect(old_); }

int32_t LineHeight(const LogFont& font) {
  // Measuring needs a context but no real surface, so one pixel will do.
  Bitmap scratch(1, 1);
  DeviceContext dc(&scratch);
  dc.SelectFont(font);
  return dc.GetTextMetrics().tmHeight;
}

int DrawControlText(DeviceContext& dc, const std::string& text, TRect rect, uint32_t format,
                    bool enabled, TColor color) {
  // Puts the text colour and background mode back on both return paths.
  ScopedDCState keep(dc, dcsTextColor | dcsBkMode);
  // Without this the second, shadow pass could paint its background over the highlight pass
  // beneath it.
  dc.SetBkMode(TRANSPARENT);
  if (enabled) {
    dc.SetTextColor(Sys(color));
    return dc.DrawText(text, rect, format);
  }
  TRect lower = rect;
  OffsetRect(lower, 1, 1);
  dc.SetTextColor(Sys(clBtnHighlight));
  dc.DrawText(text, lower, format);
  dc.SetTextColor(Sys(clBtnShadow));
  return dc.DrawText(text, rect, format);
}

}  // namespace zun::platform::classic
