/*
 * Drives a TCanvas over in-memory bitmaps and checks what reaches the DeviceContext beneath it.
 * Pictures are judged pixel by pixel, either against the same primitive drawn straight on a second
 * context or against colours worked out from the coordinates. The pen, brush and font are changed
 * through the canvas and reach the context with the next operation or when the handle is taken, so
 * the tests look at the context only after one of those. Other tests cover clipping, the pen
 * position, the change events and use without a context.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"

using namespace zun::platform;

namespace {

// Where two pictures first differ, with a character map of the rows around it.
::testing::AssertionResult SamePixels(const Bitmap& want, const Bitmap& got) {
  // Sizes are compared first because the loops below read both pictures with the bounds of want.
  if (want.Width() != got.Width() || want.Height() != got.Height())
    return ::testing::AssertionFailure() << "sizes differ";
  for (int32_t y = 0; y < want.Height(); ++y)
    for (int32_t x = 0; x < want.Width(); ++x) {
      if (want.Pixel(x, y) == got.Pixel(x, y)) continue;
      char buf[80];
      std::snprintf(buf, sizeof buf, "pixel (%d, %d) is %06X, want %06X\n", x, y, got.Pixel(x, y),
                    want.Pixel(x, y));
      std::string map = buf;
      // Two rows either side of the first difference, cut off at the picture's edges: a difference
      // in row 1 of a 20-row picture prints rows 0 to 3.
      for (int32_t r = std::max(0, y - 2); r <= std::min(want.Height() - 1, y + 2); ++r) {
        for (int32_t c = 0; c < want.Width(); ++c)
          map += want.Pixel(c, r) == got.Pixel(c, r) ? '.' : 'X';
        map += '\n';
      }
      return ::testing::AssertionFailure() << map;
    }
  return ::testing::AssertionSuccess();
}

bool AllWhite(const Bitmap& b) {
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != 0xFFFFFF) return false;
  return true;
}

LogFont Face(int32_t height) {
  LogFont f;
  f.Name = "DejaVu Sans";
  f.Height = height;
  return f;
}

struct Counter : TObject {
  // Both handlers append to one list, so a comparison checks the order of the events as well as
  // their number.
  std::vector<std::string> events;
  void Changing(TObject*) { events.push_back("changing"); }
  void Changed(TObject*) { events.push_back("changed"); }
};

}  // namespace

// Each operation, drawn through a canvas whose objects were set, against the same primitive
// drawn straight on a context holding the equivalent pen, brush, font and background.
TEST(Canvas, OperationsReachTheContextWithTheCurrentPenBrushAndFont) {
  struct Op {
    const char* name;
    std::function<void(TCanvas&)> onCanvas;
    std::function<void(DeviceContext&)> onContext;
  };
  // The context side takes COLORREF values, which hold red in the low byte: clMaroon on the canvas
  // answers to 0x000080 on the context.
  const std::vector<Op> ops = {
      {"FillRect", [](TCanvas& c) { c.FillRect(Rect(3, 2, 30, 17)); },
       [](DeviceContext& d) { d.FillRect(Rect(3, 2, 30, 17), d.Brush()); }},
      {"Rectangle", [](TCanvas& c) { c.Rectangle(2, 2, 30, 18); },
       [](DeviceContext& d) { d.Rectangle(2, 2, 30, 18); }},
      {"Ellipse", [](TCanvas& c) { c.Ellipse(Rect(1, 1, 33, 19)); },
       [](DeviceContext& d) { d.Ellipse(1, 1, 33, 19); }},
      {"RoundRect", [](TCanvas& c) { c.RoundRect(2, 1, 35, 19, 9, 7); },
       [](DeviceContext& d) { d.RoundRect(2, 1, 35, 19, 9, 7); }},
      {"MoveTo LineTo",
       [](TCanvas& c) {
         c.MoveTo(1, 1);
         c.LineTo(30, 15);
       },
       [](DeviceContext& d) {
         d.MoveTo(1, 1);
         d.LineTo(30, 15);
       }},
      {"Pixels", [](TCanvas& c) { c.SetPixel(5, 6, clMaroon); },
       [](DeviceContext& d) { d.SetPixel(5, 6, 0x000080); }},
      {"TextOut", [](TCanvas& c) { c.TextOut(2, 1, "Wag"); },
       [](DeviceContext& d) { d.TextOut(2, 1, "Wag"); }},
  };
  for (const Op& op : ops) {
    // Fresh bitmaps and contexts for each operation, so no ink or selected object carries over
    // from the one before.
    Bitmap viaCanvas(40, 20), direct(40, 20);
    DeviceContext canvasDc(&viaCanvas);
    TCanvas canvas(&canvasDc);
    canvas.Pen()->SetColor(clRed);
    canvas.Brush()->SetColor(clBtnShadow);  // a system colour, resolved when applied
    canvas.Brush()->SetStyle(bsDiagCross);
    canvas.Font()->SetName("DejaVu Sans");
    canvas.Font()->SetHeight(-14);
    canvas.Font()->SetColor(clNavy);
    op.onCanvas(canvas);

    DeviceContext d(&direct);
    d.SelectPen(LogPen{PenStyle::Solid, 1, RGB(255, 0, 0)});
    d.SelectBrush(LogBrush{BrushKind::Hatched, RGB(0x80, 0x80, 0x80), HS_DIAGCROSS});
    // A hatched brush on the canvas goes with a transparent background, so the direct context
    // needs the same mode for the gaps between hatch lines, and around text, to match.
    d.SetBkMode(TRANSPARENT);
    d.SelectFont(Face(-14));
    d.SetTextColor(RGB(0, 0, 0x80));
    op.onContext(d);

    // Two blank pictures would also be equal, so the reference must have drawn something first.
    EXPECT_FALSE(AllWhite(direct)) << op.name;
    EXPECT_TRUE(SamePixels(direct, viaCanvas)) << op.name;
  }
}

TEST(Canvas, AppliesAChangedObjectBeforeTheNextOperation) {
  Bitmap b(12, 4);
  DeviceContext dc(&b);
  TCanvas canvas(&dc);
  canvas.MoveTo(0, 1);
  canvas.LineTo(6, 1);
  canvas.Pen()->SetColor(clLime);
  // Continues from x = 6, where the first line ended. Pixel 5 keeps the black of the old pen and
  // pixel 6 has the lime of the new one, so the change touches only what is drawn after it.
  canvas.LineTo(12, 1);
  EXPECT_EQ(b.Pixel(5, 1), 0x000000u);
  EXPECT_EQ(b.Pixel(6, 1), 0x00FF00u);

  // What the context holds once the handle is taken: every object, colours resolved then.
  canvas.Pen()->SetMode(pmXor);
  canvas.Pen()->SetStyle(psClear);
  canvas.Font()->SetColor(clHighlight);
  canvas.Brush()->SetColor(clYellow);
  HDC h = canvas.Handle();
  EXPECT_EQ(h, &dc);
  EXPECT_EQ(canvas.State(), csAllValid);
  EXPECT_EQ(h->GetROP2(), R2_XORPEN);
  EXPECT_EQ(h->Pen().style, PenStyle::Null);
  // With the default system colours clHighlight resolves to the same value as navy.
  EXPECT_EQ(h->GetTextColor(), RGB(0, 0, 0x80));
  EXPECT_EQ(h->Font(), canvas.Font()->ToLogFont());
  EXPECT_EQ(h->Brush(), (LogBrush{BrushKind::Solid, RGB(255, 255, 0), 0}));
  EXPECT_EQ(h->GetBkMode(), OPAQUE);
  // A solid brush also supplies the opaque background colour, which text cells are filled with.
  EXPECT_EQ(h->GetBkColor(), RGB(255, 255, 0));

  canvas.Brush()->SetStyle(bsClear);
  // Changing the brush drops its valid flag at once; the context gets the new brush only when the
  // handle is taken again below.
  EXPECT_FALSE(canvas.State().Contains(csBrushValid));
  h = canvas.Handle();
  EXPECT_EQ(h->Brush().kind, BrushKind::Hollow);
  EXPECT_EQ(h->GetBkMode(), TRANSPARENT);

  // A system colour is resolved when the object is applied, not when it was set.
  canvas.Brush()->SetColor(clBtnFace);
  SetSysColor(COLOR_BTNFACE, RGB(10, 20, 30));
  canvas.FillRect(Rect(0, 0, 12, 4));
  ResetSysColors();
  // RGB(10, 20, 30) is the COLORREF 0x1E140A, while pixels hold red in the high byte, so the pixel
  // expected is 0x0A141E.
  EXPECT_EQ(b.Pixel(0, 0), ColorRefToPixel(RGB(10, 20, 30)));
}

TEST(Canvas, TextMeasuresWithTheFontAndTextOutMovesThePen) {
  Bitmap b(100, 30);
  DeviceContext dc(&b);
  TCanvas canvas(&dc);
  canvas.Font()->SetName("DejaVu Sans");
  canvas.Font()->SetHeight(-12);
  // Measuring needs a font but no bitmap, so this context has none.
  DeviceContext probe;
  probe.SelectFont(Face(-12));
  const TSize want = probe.GetTextExtent("Hello");
  EXPECT_EQ(canvas.TextExtent("Hello"), want);
  EXPECT_EQ(canvas.TextWidth("Hello"), want.cx);
  EXPECT_EQ(canvas.TextHeight("Hello"), want.cy);
  canvas.Font()->SetHeight(-24);
  EXPECT_GT(canvas.TextWidth("Hello"), want.cx);

  canvas.TextOut(7, 3, "Hi");
  // The pen ends at the right end of the text and on the y it was given: 7 plus the width of "Hi",
  // and 3.
  EXPECT_EQ(canvas.PenPos(), (TPoint{7 + canvas.TextWidth("Hi"), 3}));
}

TEST(Canvas, TextRectClipsToItsRectangleAndFillsItUnlessTheBrushIsHollow) {
  for (bool hollow : {false, true}) {
    Bitmap b(60, 24), full(60, 24);
    DeviceContext dc(&b);
    // Narrower than the bitmap, so that putting the clip back can be told from merely removing it.
    dc.SetClipRect(Rect(0, 0, 50, 24));
    TCanvas canvas(&dc);
    canvas.Font()->SetName("DejaVu Sans");
    canvas.Font()->SetHeight(-16);
    canvas.Brush()->SetColor(clAqua);
    if (hollow) canvas.Brush()->SetStyle(bsClear);
    const TRect r = Rect(10, 4, 30, 20);
    // The text starts at (4, 2), left of and above the rectangle, and runs past its right edge, so
    // it is cut on several sides.
    canvas.TextRect(r, 4, 2, "WWWWWW");
    EXPECT_EQ(dc.GetClipRect(), Rect(0, 0, 50, 24)) << "clip put back";

    // The same text unclipped, for what the rectangle lets through.
    DeviceContext fd(&full);
    fd.SelectFont(Face(-16));
    fd.SetBkMode(TRANSPARENT);
    fd.TextOut(4, 2, "WWWWWW");
    int ink = 0;
    for (int32_t y = 0; y < 24; ++y)
      for (int32_t x = 0; x < 60; ++x) {
        // Right and Bottom are exclusive: columns 10 to 29 and rows 4 to 19 are inside.
        const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        const uint32_t background = inside && !hollow ? 0x00FFFF : 0xFFFFFF;
        const uint32_t want = inside && full.Pixel(x, y) == 0 ? 0x000000 : background;
        // Counts the text pixels that should show; with none, the comparison would pass without
        // having tested the clipping of text.
        ink += inside && full.Pixel(x, y) == 0;
        ASSERT_EQ(b.Pixel(x, y), want) << "hollow " << hollow << " at " << x << "," << y;
      }
    EXPECT_GT(ink, 0);
  }
}

TEST(Canvas, DrawsThroughTheViewportAndClipOfAControlSurface) {
  Bitmap surface(30, 20);
  DeviceContext dc(&surface);
  dc.SetViewportOrg(10, 5);
  dc.SetClipRect(Rect(10, 5, 20, 12));  // the control's rectangle, device coordinates
  TCanvas canvas(&dc);
  // The canvas reports the clip in logical coordinates, that is less the viewport origin: (10-10,
  // 5-5, 20-10, 12-5).
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 10, 7));
  canvas.Brush()->SetColor(clRed);
  // Far larger than the control: in device coordinates this is (5, 0) to (110, 105), and the clip
  // cuts it down to (10, 5) to (20, 12).
  canvas.FillRect(Rect(-5, -5, 100, 100));
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 30; ++x) {
      const bool inside = x >= 10 && x < 20 && y >= 5 && y < 12;
      ASSERT_EQ(surface.Pixel(x, y), inside ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
    }
  EXPECT_EQ(canvas.Pixel(0, 0), clRed);
  // Logical (10, 0) is device (20, 5), one column past the exclusive right edge of the clip.
  EXPECT_EQ(canvas.Pixel(10, 0), TColor(DeviceContext::CLR_INVALID));  // clipped away
}

TEST(Canvas, WithoutAContextDrawingFailsWithThePlatformMessage) {
  TCanvas canvas;
  EXPECT_FALSE(canvas.HandleAllocated());
  try {
    canvas.FillRect(Rect(0, 0, 2, 2));
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Canvas does not allow drawing");
  }
  EXPECT_THROW(canvas.Handle(), EInvalidOperation);
  EXPECT_THROW(canvas.TextWidth("x"), EInvalidOperation);

  // The pen position survives a change of context.
  Bitmap a(5, 5), b(5, 5);
  DeviceContext da(&a), db(&b);
  canvas.SetHandle(&da);
  canvas.MoveTo(3, 4);
  canvas.SetHandle(&db);
  // The new context takes over the position as soon as it is attached, without a drawing call.
  EXPECT_EQ(db.CurrentPosition(), (TPoint{3, 4}));
  canvas.SetHandle(nullptr);
  EXPECT_FALSE(canvas.HandleAllocated());
  // With no context left the canvas answers from its own copy of the position.
  EXPECT_EQ(canvas.PenPos(), (TPoint{3, 4}));
}

TEST(Canvas, AnnouncesEachDrawingOperationButNotMeasuring) {
  Bitmap b(10, 10);
  DeviceContext dc(&b);
  TCanvas canvas(&dc);
  Counter c;
  canvas.SetOnChanging(TNotifyEvent(&c, &Counter::Changing));
  canvas.SetOnChange(TNotifyEvent(&c, &Counter::Changed));
  canvas.MoveTo(1, 1);
  canvas.TextWidth("abc");
  canvas.Pixel(1, 1);
  // Moving, measuring and reading a pixel have run by now, and none of them may raise an event.
  EXPECT_TRUE(c.events.empty());
  canvas.LineTo(5, 5);
  canvas.FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(c.events, (std::vector<std::string>{"changing", "changed", "changing", "changed"}));
  c.events.clear();
  canvas.Handle();  // whoever takes the handle may draw
  // No "changed" follows, as the canvas itself has drawn nothing.
  EXPECT_EQ(c.events, (std::vector<std::string>{"changing"}));
}

TEST(Canvas, CopyRectScalesByTheCopyMode) {
  Bitmap src(4, 2), dst(8, 4);
  // Both rows are red in columns 0 and 1 and blue in columns 2 and 3.
  for (int32_t x = 0; x < 4; ++x) src.Row(0)[x] = src.Row(1)[x] = x < 2 ? 0xFF0000 : 0x0000FF;
  DeviceContext sd(&src), dd(&dst);
  TCanvas from(&sd), to(&dd);
  to.CopyRect(Rect(0, 0, 8, 4), &from, Rect(0, 0, 4, 2));
  // At twice the size, source column 1 covers columns 2 and 3 and source column 2 covers 4 and 5,
  // so the colours meet between 3 and 4.
  EXPECT_EQ(dst.Pixel(3, 3), 0xFF0000u);
  EXPECT_EQ(dst.Pixel(4, 0), 0x0000FFu);

  to.SetCopyMode(cmNotSrcCopy);
  to.CopyRect(Rect(0, 0, 4, 2), &from, Rect(0, 0, 4, 2));
  // The mode inverts the source: red FF0000 becomes 00FFFF and blue 0000FF becomes FFFF00.
  EXPECT_EQ(dst.Pixel(0, 0), 0x00FFFFu);
  EXPECT_EQ(dst.Pixel(3, 1), 0xFFFF00u);
  EXPECT_EQ(dst.Pixel(3, 2), 0xFF0000u);  // outside the second copy
  EXPECT_EQ(dst.Pixel(7, 2), 0x0000FFu);
}
