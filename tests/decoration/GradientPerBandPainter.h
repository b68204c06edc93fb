#pragma once
// The gradient painter as the steps describe it, kept as the reference the one-pass renderer
// is held to: every band is drawn in turn with the device context's own fills, ellipses and
// lines onto a work bitmap, later bands over earlier ones, and the work bitmap is copied to
// the destination once at the end.
#include <algorithm>
#include <string>
#include <vector>

#include "decoration/GradientRenderer.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Types.h"

namespace zun::test {
using namespace zun::platform;

namespace detail {

// Round to nearest, halves to even; the band geometry depends on exactly this rule.
inline int R(double x) { return int(RoundHalfEven(x)); }
inline int MD(int a, int b, int c) { return MulDiv(a, b, c); }
constexpr double third = 1.0 / 3.0;

// One channel of a band colour: c1 stepped k of n - 1 steps towards c2.
inline int Channel(int c1, int c2, int k, int n) { return c1 + MD(k, c2 - c1, n - 1); }

struct Band {
  int seg, i, S, N, W, H;
  COLORREF A, B;
};

class Painter {
 public:
  explicit Painter(DeviceContext& dc) : dc_(dc) {}

  void Draw(TFStyle style, const Band& b) {
    const int seg = b.seg, i = b.i, S = b.S, N = b.N, W = b.W, H = b.H;
    switch (style) {
      case TFStyle::Circle:
      case TFStyle::Spectral: {
        const int Hs = R(double(H) / S) + 1, oY = Hs * seg;
        const int Ws = R(double(W) / S) + 1, oX = Ws * seg;
        const int a = MD(i, Ws, N), bb = MD(i + 2, Ws, N);
        const int c = MD(i, Hs, N), d = MD(i + 2, Hs, N);
        const bool spectral = style == TFStyle::Spectral;
        for (int j = a; j <= bb; ++j) {
          if (spectral) Pen(j % 2 != 0 ? b.A : b.B);
          Line(oX + j, 0, W - j - oX, H);
        }
        for (int k = c; k <= d; ++k) {
          if (spectral) Pen(k % 2 != 0 ? b.A : b.B);
          Line(0, oY + k, W, H - k - oY);
        }
        break;
      }
      case TFStyle::Horizontal: {
        const int Hs = R(double(H) / S) + 1, oY = Hs * seg;
        const int c = MD(i, Hs, N), d = MD(i + 2, Hs, N);
        Fill(0, oY + c, W, oY + d - c);
        break;
      }
      case TFStyle::Vertical: {
        const int Ws = R(double(W) / S) + 1, oX = Ws * seg;
        const int a = MD(i, Ws, N), bb = MD(i + 2, Ws, N);
        Fill(oX + a, 0, oX + bb - a, H);
        break;
      }
      case TFStyle::LeftBottom: {
        const int Hs = R(double(H) / S) + 1, oY = Hs * seg;
        const int Ws = R(double(W) / S) + 1, oX = Ws * seg;
        const int a = MD(i, Ws, N), c = MD(i, Hs, N);
        Fill(oX + a, oY + c, W - a, H - c);
        break;
      }
      case TFStyle::RoundMiddle: {
        const int Hs = R(double(H) / S) + 1, oY = R(Hs * 0.5 * seg) + 1;
        const int Ws = R(double(W) / S) + 1, oX = R(Ws * 0.5 * seg) + 1;
        const int a = MD(i, R(Ws * 0.5) + 1, N), c = MD(i, R(Hs * 0.5) + 1, N);
        dc_.Ellipse(oX + a, oY + c, W - a - oX, H - c - oY);
        break;
      }
      case TFStyle::SquareMiddle: {
        const int Hs = R(double(H) / S), oY = R(Hs * 0.5 * seg);
        const int Ws = R(double(W) / S), oX = R(Ws * 0.5 * seg);
        const int a = MD(i, R(Ws * 0.5), N), c = MD(i, R(Hs * 0.5), N);
        Fill(oX + a, oY + c, W - 2 * a - 2 * oX, H - 2 * c - 2 * oY);
        break;
      }
      case TFStyle::DoppelFlash: {
        const int Hs = R(double(H) / S) + 1, oY = Hs * seg + 1;
        const int Ws = R(double(W) / S) + 1, oX = Ws * seg + 1;
        const int a = MD(i, Ws, N), c = MD(i, Hs, N);
        dc_.Ellipse(oX + a, oY + c, W, H);
        dc_.Ellipse(0, 0, W - a - oX, H - c - oY);
        break;
      }
      case TFStyle::Singleflash: {
        const int Hs = R(double(H) / S), oY = Hs * seg;
        const int Ws = R(double(W) / S), oX = Ws * seg;
        const int a = MD(i, Ws, N), c = MD(i, Hs, N);
        dc_.Ellipse(oX + a, oY + c, W, H);
        break;
      }
      case TFStyle::MiddleHBar: {
        const int Hs = R(double(H) / S) + 1, oY = R(Hs * 0.5 * seg) + 1;
        const int u1 = R(Hs * 0.5) + 1, u0 = R(Hs * 0.5);
        const int p = H - MD(i, u1, N), q = H - MD(i + 2, u1, N);
        const int c = MD(i, u0, N), d = MD(i + 2, u0, N);
        Fill(0, p - 1 - oY, W, q - p);
        Fill(0, oY + c, W, d - c + 1);
        break;
      }
      case TFStyle::MiddleVBar: {
        const int Ws = R(double(W) / S) + 1, oX = R(Ws * 0.5 * seg) + 1;
        const int u1 = R(Ws * 0.5) + 1, u0 = R(Ws * 0.5);
        const int p = W - MD(i, u1, N), q = W - MD(i + 2, u1, N);
        const int c = MD(i, u0, N), d = MD(i + 2, u0, N);
        Fill(p - 1 - oX, 0, q - p, H);
        Fill(oX + c, 0, d - c + 1, H);
        break;
      }
      case TFStyle::VerticalDoppelBar: {
        const int Ws = R(double(W) / S) + 1, oX = R(Ws * third * seg) + 1;
        const int u = R(Ws * third) + 1, T = R(W * third);
        const int c = MD(i, u, N), d = MD(i + 1, u, N);
        Fill(oX + c, 0, d - c, H);
        Fill(2 * T - d - oX, 0, d - c, H);
        Fill(2 * T + oX + c, 0, d - c, H);
        break;
      }
      case TFStyle::HorizontalDoppelBar: {
        const int Hs = R(double(H) / S) + 1, oY = R(Hs * third * seg) + 1;
        const int u = R(Hs * third) + 1, T = R(H * third);
        const int c = MD(i, u, N), d = MD(i + 1, u, N);
        Fill(0, oY + c, W, d - c);
        Fill(0, 2 * T - d - oY, W, d - c);
        Fill(0, 2 * T + oY + c, W, d - c);
        break;
      }
    }
  }

 private:
  void Fill(int x, int y, int w, int h) { dc_.PatBlt(x, y, w, h, PATCOPY); }
  void Line(int x1, int y1, int x2, int y2) {
    dc_.MoveTo(x1, y1);
    dc_.LineTo(x2, y2);
  }
  void Pen(COLORREF c) { dc_.SelectPen(LogPen{PenStyle::Solid, 1, c}); }

  DeviceContext& dc_;
};

inline COLORREF ResolveEntry(const std::string& text) { return ColorToRGB(StringToColor(text)); }

}  // namespace detail

inline void PaintGradientPerBand(TFStyle fillStyle, TColor beginColor, TColor endColor,
                                 int noOfColors, const std::vector<std::string>& inBetween,
                                 HDC dest, int W, int H, TColor /*background*/, bool forward) {
  // The gradient object keeps NoOfColors within 2..255; plain callers get the nearest valid
  // count, since fewer than two bands would divide by zero in the colour steps.
  const int N = std::clamp(noOfColors, 2, 255);

  std::vector<std::string> ramp;
  ramp.reserve(inBetween.size() + 2);
  ramp.push_back(ColorToString(forward ? beginColor : endColor));
  ramp.insert(ramp.end(), inBetween.begin(), inBetween.end());
  ramp.push_back(ColorToString(forward ? endColor : beginColor));
  const int S = int(ramp.size()) - 1;

  // Composed off-screen so that dest never shows a half-drawn picture, and untouched when a
  // ramp entry turns out to be no colour.
  Bitmap work(W, H);
  DeviceContext dc(&work);
  const COLORREF first = detail::ResolveEntry(ramp.front());
  dc.SelectPen(LogPen{PenStyle::Solid, 1, first});
  dc.SelectBrush(LogBrush{BrushKind::Solid, first, HS_HORIZONTAL});
  dc.PatBlt(0, 0, W, H, PATCOPY);
  dc.SetROP2(R2_COPYPEN);

  detail::Painter painter(dc);
  const bool drawable = !work.Empty();
  for (int seg = 0; seg < S; ++seg) {
    for (int i = 0; i < N; ++i) {
      // Converted anew for every band: the entries are texts, not colours.
      const COLORREF c1 = detail::ResolveEntry(ramp[size_t(seg)]);
      const COLORREF c2 = detail::ResolveEntry(ramp[size_t(seg) + 1]);
      int a[3], b[3];
      const int from[3] = {GetRValue(c1), GetGValue(c1), GetBValue(c1)};
      const int to[3] = {GetRValue(c2), GetGValue(c2), GetBValue(c2)};
      for (int k = 0; k < 3; ++k) {
        a[k] = detail::Channel(from[k], to[k], i, N);
        if (a[k] == 0) a[k] = 1;  // the band colour is never pure black in any channel
        b[k] = detail::Channel(from[k], to[k], N - 1 - i, N);
      }
      const COLORREF A = RGB(uint8_t(a[0]), uint8_t(a[1]), uint8_t(a[2]));
      const COLORREF B = RGB(uint8_t(b[0]), uint8_t(b[1]), uint8_t(b[2]));
      dc.SelectPen(LogPen{PenStyle::Solid, 1, A});
      dc.SelectBrush(LogBrush{BrushKind::Solid, A, HS_HORIZONTAL});
      // An empty picture has nothing to draw, but its entries are still read.
      if (drawable) painter.Draw(fillStyle, detail::Band{seg, i, S, N, W, H, A, B});
    }
  }

  if (dest) dest->BitBlt(0, 0, W, H, dc, 0, 0, SRCCOPY);
}

}  // namespace zun::test
