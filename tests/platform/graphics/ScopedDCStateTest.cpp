/*
 * Checks that a ScopedDCState puts a DeviceContext back as it found it. SetUp gives the context a
 * known state and keeps a snapshot taken by Read; a test then opens a scope with a saver, changes
 * the context through Scribble and compares a fresh snapshot once the scope has closed. The first
 * snapshot must be taken before the saver exists and the second after it is gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/graphics/DC.h"

using namespace zun::platform;

namespace {

// Everything a context holds, so that one comparison says what a saver put back.
struct State {
  LogPen pen;
  LogBrush brush;
  LogFont font;
  COLORREF text, bk;
  int bkMode, rop2, stretch;
  TPoint viewport, brushOrg, position;
  std::optional<TRect> clip;
  friend bool operator==(const State&, const State&) = default;
};

State Read(const DeviceContext& dc) {
  // The values go to State's fields by position, so this order must follow the declaration order
  // there.
  return {dc.Pen(),
          dc.Brush(),
          dc.Font(),
          dc.GetTextColor(),
          dc.GetBkColor(),
          dc.GetBkMode(),
          dc.GetROP2(),
          dc.GetStretchBltMode(),
          dc.GetViewportOrg(),
          dc.GetBrushOrg(),
          dc.CurrentPosition(),
          dc.GetClipRect()};
}

void Scribble(DeviceContext& dc) {
  dc.SelectPen(LogPen{PenStyle::Dot, 3, 0x0000FF});
  dc.SelectBrush(LogBrush{BrushKind::Hatched, 0x00FF00, HS_CROSS});
  LogFont f;
  f.Name = "DejaVu Sans";
  f.Height = -20;
  dc.SelectFont(f);
  dc.SetTextColor(0x123456);
  dc.SetBkColor(0x654321);
  dc.SetBkMode(TRANSPARENT);
  dc.SetROP2(R2_XORPEN);
  dc.SetStretchBltMode(COLORONCOLOR);
  dc.SetViewportOrg(7, -4);
  dc.SetBrushOrg(3, 5);
  dc.MoveTo(9, 9);
  dc.SetClipRect(Rect(1, 1, 4, 4));
}

class ScopedDCStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dc_.SelectPen(LogPen{PenStyle::Solid, 1, 0x808080});
    dc_.SetClipRect(Rect(0, 0, 8, 8));
    dc_.MoveTo(2, 3);
    before_ = Read(dc_);
  }
  // dc_ takes the address of bmp_, so bmp_ is declared first and destroyed after it.
  Bitmap bmp_{10, 10};
  DeviceContext dc_{&bmp_};
  State before_;
};

TEST_F(ScopedDCStateTest, PutsEverythingBackOnEveryWayOut) {
  {
    ScopedDCState saved(dc_);
    Scribble(dc_);
  }
  EXPECT_EQ(Read(dc_), before_);
  try {
    ScopedDCState saved(dc_);
    Scribble(dc_);
    throw std::runtime_error("painting failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Read(dc_), before_);
}

TEST_F(ScopedDCStateTest, PutsBackOnlyTheChosenParts) {
  DeviceContext changed(&bmp_);
  Scribble(changed);
  const State after = Read(changed);
  {
    ScopedDCState saved(dc_, dcsPen | dcsClip);
    Scribble(dc_);
  }
  // Expected: pen and clip as SetUp left them, the other ten fields as Scribble leaves them.
  State want = after;
  want.pen = before_.pen;
  want.clip = before_.clip;
  EXPECT_EQ(Read(dc_), want);
}

}  // namespace
