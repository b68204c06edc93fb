#include "platform/forms/WindowFrame.h"

#include <algorithm>
#include <cstring>

#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/DC.h"

namespace zun::platform {

namespace {

// Caption button glyphs, '#' drawn in the button text colour.
const char* const kClose[] = {"##....##", ".##..##.", "..####..", "...##...",
                              "..####..", ".##..##.", "##....##"};
const char* const kCloseSmall[] = {"##..##", ".####.", "..##..", ".####.", "##..##"};
const char* const kMinimize[] = {"......", "......", "......", "......",
                                 "......", "......", "######", "######"};
const char* const kMaximize[] = {"#########", "#########", "#.......#", "#.......#", "#.......#",
                                 "#.......#", "#.......#", "#.......#", "#########"};
const char* const kHelp[] = {"..####..", ".##..##.", ".....##.", "....##..", "...##...",
                             "...##...", "........", "...##...", "...##..."};
// The window's icon in the caption bar: a small window of its own. 'k' black, 'n' the
// caption colour, 'w' white, 'g' the face colour.
const char* const kIcon[] = {
    "................", ".kkkkkkkkkkkkkk.", ".knnnnnnnnnnnnk.", ".knnnnnnnnnnnnk.",
    ".kkkkkkkkkkkkkk.", ".kwwwwwwwwwwwwk.", ".kwggggwwwwwwwk.", ".kwwwwwwwwwwwwk.",
    ".kwggggggwwwwwk.", ".kwwwwwwwwwwwwk.", ".kwgggggwwwwwwk.", ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.", ".kkkkkkkkkkkkkk.", "................", "................"};

struct Mark {
  const char* const* rows;
  int32_t height;
  int32_t Width() const { return int32_t(std::strlen(rows[0])); }
};

template <size_t N>
Mark G(const char* const (&rows)[N]) {
  return {rows, int32_t(N)};
}

uint32_t Sys(TColor c) { return ColorRefToPixel(ColorToRGB(c)); }

class Painter {
 public:
  explicit Painter(Bitmap& bmp) : bmp_(bmp) {}

  void Put(int32_t x, int32_t y, uint32_t c) {
    if (bmp_.Contains(x, y)) bmp_.SetPixelRaw(x, y, c);
  }
  void Fill(const TRect& r, uint32_t c) {
    for (int32_t y = r.Top; y < r.Bottom; ++y)
      for (int32_t x = r.Left; x < r.Right; ++x) Put(x, y, c);
  }
  void Mask(const Mark& g, int32_t x0, int32_t y0, uint32_t c) {
    for (int32_t y = 0; y < g.height; ++y)
      for (int32_t x = 0; g.rows[y][x]; ++x)
        if (g.rows[y][x] == '#') Put(x0 + x, y0 + y, c);
  }

 private:
  Bitmap& bmp_;
};

// A caption button: a raised push button in the face colour with its glyph centred, or the
// glyph embossed in the shadow colour when the button is disabled.
void Button(Painter& p, DeviceContext& dc, const TRect& r, const Mark& g, bool enabled) {
  if (r.IsEmpty()) return;
  classic::DrawButtonFace(dc, r, classic::TFaceState::Up);
  const int32_t x = r.Left + (int32_t(r.Width()) - g.Width()) / 2;
  const int32_t y = r.Top + (int32_t(r.Height()) - g.height) / 2;
  if (enabled) {
    p.Mask(g, x, y, Sys(clBtnText));
  } else {
    p.Mask(g, x + 1, y + 1, Sys(clBtnHighlight));
    p.Mask(g, x, y, Sys(clBtnShadow));
  }
}

}  // namespace

TFrameLayout FrameLayoutOf(const TCustomForm& form, TSize client) {
  TFrameLayout f;
  const TFormBorderStyle style = form.BorderStyle();
  f.border = form.FrameWidth();
  const int32_t caption = form.CaptionHeight(), menu = form.MenuHeight();
  f.client = Bounds(f.border, f.border + caption + menu, client.cx, client.cy);
  f.window = {client.cx + 2 * f.border, client.cy + 2 * f.border + caption + menu};
  if (menu > 0)
    f.menuBar = Rect(f.border, f.border + caption, f.window.cx - f.border, f.client.Top);
  if (caption <= 0) return f;
  f.smallCaption = style == bsToolWindow || style == bsSizeToolWin;
  // The bar leaves one line in the face colour between itself and the client area.
  f.captionBar = Rect(f.border, f.border, f.window.cx - f.border, f.border + caption - 1);
  const TBorderIcons icons = form.BorderIcons();
  if (!icons.Contains(biSystemMenu)) return f;

  const int32_t barHeight = int32_t(f.captionBar.Height());
  const int32_t bh = barHeight - 4, bw = bh + 2;
  const int32_t top = f.captionBar.Top + 2;
  int32_t right = f.captionBar.Right - 2;
  f.close = Rect(right - bw, top, right, top + bh);
  right = f.close.Left - 2;
  const bool framed = style == bsSingle || style == bsSizeable;
  if (framed && (icons.Contains(biMinimize) || icons.Contains(biMaximize))) {
    // Both boxes come together; the one not asked for is shown disabled.
    f.maximize = Rect(right - bw, top, right, top + bh);
    f.minimize = Rect(f.maximize.Left - bw, top, f.maximize.Left, top + bh);
    f.maximizeEnabled = icons.Contains(biMaximize);
    f.minimizeEnabled = icons.Contains(biMinimize);
  } else if (icons.Contains(biHelp) && !f.smallCaption) {
    f.help = Rect(right - bw, top, right, top + bh);
  }
  if (framed) {
    const int32_t iconTop = f.captionBar.Top + (barHeight - 16) / 2;
    f.icon = Bounds(f.captionBar.Left + 1, iconTop, 16, 16);
  }
  return f;
}

Bitmap DrawWindowFrame(const TCustomForm& form, const Bitmap& client) {
  const TFrameLayout f = FrameLayoutOf(form, {client.Width(), client.Height()});
  Bitmap out(f.window.cx, f.window.cy);
  Painter p(out);
  DeviceContext frameDc(&out);
  const TRect whole = Rect(0, 0, f.window.cx, f.window.cy);
  const bool active = form.Active();
  if (f.border > 0) {
    // The raised edge, then the rest of the border in the face or the border colour.
    const bool sizing = form.BorderStyle() == bsSizeable || form.BorderStyle() == bsSizeToolWin;
    p.Fill(whole, sizing ? Sys(active ? clActiveBorder : clInactiveBorder) : Sys(clBtnFace));
    TRect edge = whole;
    classic::DrawEdge(frameDc, edge, EDGE_RAISED, BF_RECT);
  }
  if (!f.captionBar.IsEmpty()) {
    // The line between the bar and the client area.
    p.Fill(Rect(f.border, f.captionBar.Bottom, f.window.cx - f.border, f.client.Top),
           Sys(clBtnFace));
    const TColor barColor = active ? clActiveCaption : clInactiveCaption;
    p.Fill(f.captionBar, Sys(barColor));
    if (!f.icon.IsEmpty()) {
      const Mark icon = G(kIcon);
      for (int32_t y = 0; y < icon.height; ++y)
        for (int32_t x = 0; x < icon.Width(); ++x) {
          uint32_t colour;
          switch (icon.rows[y][x]) {
            case 'k':
              colour = 0x000000;
              break;
            case 'n':
              colour = 0x000080;
              break;
            case 'w':
              colour = 0xFFFFFF;
              break;
            case 'g':
              colour = Sys(clBtnFace);
              break;
            default:
              continue;  // the bar shows through
          }
          p.Put(f.icon.Left + x, f.icon.Top + y, colour);
        }
    }
    const bool small = f.smallCaption;
    Button(p, frameDc, f.close, small ? G(kCloseSmall) : G(kClose), true);
    Button(p, frameDc, f.maximize, G(kMaximize), f.maximizeEnabled);
    Button(p, frameDc, f.minimize, G(kMinimize), f.minimizeEnabled);
    Button(p, frameDc, f.help, G(kHelp), true);

    // The caption, bold in the caption text colour, clipped before the first button.
    int32_t textRight = f.captionBar.Right - 2;
    for (const TRect* b : {&f.close, &f.maximize, &f.minimize, &f.help})
      if (!b->IsEmpty()) textRight = std::min(textRight, b->Left - 2);
    const int32_t textLeft = f.icon.IsEmpty() ? f.captionBar.Left + 2 : f.icon.Right + 2;
    if (textRight > textLeft && !form.Caption().empty()) {
      DeviceContext dc(&out);
      LogFont font;
      font.Name = "MS Sans Serif";
      font.Height = -11;
      font.Style = fsBold;
      dc.SelectFont(font);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(ColorToRGB(active ? clCaptionText : clInactiveCaptionText));
      TRect r = Rect(textLeft, f.captionBar.Top, textRight, f.captionBar.Bottom);
      dc.DrawText(form.Caption(), r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  if (!f.menuBar.IsEmpty() && form.Menu()) {
    DeviceContext dc(&out);
    DrawMenuBar(dc, *form.Menu(), f.menuBar);
  }
  // A client area of no width has no pixels to copy (and no rows to point at).
  if (client.Width() > 0)
    for (int32_t y = 0; y < client.Height(); ++y)
      std::memcpy(out.Row(f.client.Top + y) + f.client.Left, client.Row(y),
                  size_t(client.Width()) * sizeof(uint32_t));
  return out;
}

}  // namespace zun::platform
