// Progress bars, track bars, up-down buttons and status bars of ComCtrls.h.
#include <algorithm>

#include "platform/forms/ComCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/internal/Window.h"
#include "platform/graphics/ClassicLook.h"

namespace zun::platform {

using namespace classic;

// --- TProgressBar ---

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
  SetControlStyle({csOpaque});
  SetBounds(Left(), Top(), 150, 16);
  SetColor(clBtnFace);
}

// Raising Min above Max drags Max along, so min_ <= max_ holds for the clamp in SetPosition. With
// the range 0 to 100, a Min of 150 makes Max 150 too, and outside loading the position becomes
// 150.
void TProgressBar::SetMin(int32_t v) {
  min_ = v;
  if (max_ < min_) max_ = min_;
  SetPosition(position_);
  Invalidate();
}

void TProgressBar::SetMax(int32_t v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  SetPosition(position_);
  Invalidate();
}

void TProgressBar::SetPosition(int32_t v) {
  // While a layout is read the range may come after the position.
  position_ = Loading() ? v : std::clamp(v, min_, max_);
  Invalidate();
}

void TProgressBar::SetSmooth(bool v) {
  smooth_ = v;
  Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation v) {
  orientation_ = v;
  Invalidate();
}

// Each step narrows r: BF_ADJUST makes DrawEdge shrink it to the inside of the edge, and
// InflateRect takes off one more pixel, so the blocks are measured on what is left.
void TProgressBar::PaintWindow(DeviceContext& dc) {
  TRect r = ClientRect();
  DrawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  Fill(dc, r, Color());
  InflateRect(r, -1, -1);  // the blocks keep a line off the edge
  // An empty range has to leave here, since the fill below divides by max_ - min_.
  if (r.IsEmpty() || max_ <= min_) return;
  const bool horz = orientation_ == pbHorizontal;
  const int32_t len = int32_t(horz ? r.Width() : r.Height());
  const int32_t across = int32_t(horz ? r.Height() : r.Width());
  // SetPosition stores the value unclamped while loading, so it is brought into the range again
  // before use.
  const int32_t pos = std::clamp(position_, min_, max_);
  // The filled length in pixels, rounded to the nearest: with a len of 146 and position 50 in 0 to
  // 100 it is 73.
  const int32_t filled = MulDiv(pos - min_, len, max_ - min_);
  // The last block is drawn whole and can pass the end of the bar. With a len of 146 and blocks of
  // 8 every 10 pixels, the one at 140 would end at 148, so the clip cuts it.
  ClipTo clip(dc, r);
  // from and to count from the bar's start, which is the left side when horizontal and the bottom
  // when vertical, so a vertical bar grows upward.
  auto block = [&](int32_t from, int32_t to) {
    Fill(dc,
         horz ? Rect(r.Left + from, r.Top, r.Left + to, r.Bottom)
              : Rect(r.Left, r.Bottom - to, r.Right, r.Bottom - from),
         clHighlight);
  };
  if (smooth_) return block(0, filled);
  // Blocks two thirds as long as the bar is thick, two pixels apart; the last one is whole.
  const int32_t size = std::max(1, MulDiv(across, 2, 3));
  constexpr int32_t kGap = 2;
  // A block is drawn once the fill passes its start. With blocks of 8, gaps of 2 and 73 filled,
  // blocks start at 0, 10 and so on to 70, and the last covers 70 to 78.
  for (int32_t at = 0; at < filled; at += size + kGap) block(at, at + size);
}

ZUN_PUBLISHED(TProgressBar, controlprops::Align(), controlprops::Anchors(),
              controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
              controlprops::Hint(),
              IntProp("Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0),
              IntProp("Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100),
              EnumProp("Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation,
                       kProgressBarOrientationNames)
                  .Default(pbHorizontal),
              controlprops::ParentShowHint(), controlprops::PopupMenu(),
              IntProp("Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0),
              BoolProp("Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth).Default(false),
              IntProp("Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10),
              controlprops::ShowHint(), controlprops::TabOrder(), controlprops::TabStop(),
              controlprops::Visible(), controlprops::OnDragDrop(), controlprops::OnDragOver(),
              controlprops::OnEndDrag(), controlprops::OnEnter(), controlprops::OnExit(),
              controlprops::OnMouseDown(), controlprops::OnMouseMove(), controlprops::OnMouseUp(),
              controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TProgressBar)

// --- TTrackBar ---

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
  // With the mouse captured, a drag of the thumb goes on getting MouseMove after the pointer
  // leaves the bar.
  SetControlStyle({csCaptureMouse, csClickEvents, csOpaque});
  SetBounds(Left(), Top(), 150, 45);
  SetTabStop(true);
  SetColor(clBtnFace);
}

// Keeps min_ <= max_ by moving Max when needed. SetPosition does the repaint, and it fires
// OnChange if the new range forces the position to move.
void TTrackBar::SetMin(int32_t v) {
  min_ = v;
  if (max_ < min_) max_ = min_;
  SetPosition(position_);
}

void TTrackBar::SetMax(int32_t v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  SetPosition(position_);
}

// The new value is stored before OnChange runs, so the handler reads it through Position. The
// event comes last and only for a real change. While loading, the value is kept unclamped and no
// event is fired.
void TTrackBar::SetPosition(int32_t v) {
  if (!Loading()) v = std::clamp(v, min_, max_);
  const bool changed = v != position_;
  position_ = v;
  Invalidate();
  if (changed && !Loading()) onChange_(this);
}

void TTrackBar::SetFrequency(int32_t v) {
  frequency_ = v;
  Invalidate();
}

void TTrackBar::SetSelStart(int32_t v) {
  selStart_ = v;
  Invalidate();
}

void TTrackBar::SetSelEnd(int32_t v) {
  selEnd_ = v;
  Invalidate();
}

void TTrackBar::SetThumbLength(int32_t v) {
  // At least 4, so that the quarter of it used in ChannelRect is never 0 and the channel keeps
  // some thickness.
  thumbLength_ = std::max(v, 4);
  Invalidate();
}

void TTrackBar::SetSliderVisible(bool v) {
  sliderVisible_ = v;
  Invalidate();
}

void TTrackBar::SetOrientation(TTrackBarOrientation v) {
  // Without this return, setting the same orientation again would swap width and height back. A
  // real change turns a bar of 150 x 45 into one of 45 x 150.
  if (orientation_ == v) return;
  orientation_ = v;
  // The bar turns round, as the class library's does outside loading.
  if (!Loading() && !ComponentState().Contains(csReading))
    SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TTrackBar::SetTickMarks(TTickMark v) {
  tickMarks_ = v;
  Invalidate();
}

void TTrackBar::SetTickStyle(TTickStyle v) {
  tickStyle_ = v;
  Invalidate();
}

namespace {
// Ticks stand this far beside the thumb, and the ones at the ends are one pixel longer.
constexpr int32_t kTickGap = 2, kTickLength = 3;
}  // namespace

// Works in two directions, along the bar and across it, and swaps them for a vertical bar. A
// ThumbLength of 20 gives a quarter of 5, an edge of 8, a thickness of 15 and an offset across of
// 3, so a horizontal bar 150 wide has its channel at (8, 3, 142, 18).
TRect TTrackBar::ChannelRect() const {
  const bool horz = orientation_ == trHorizontal;
  const int32_t quarter = thumbLength_ / 4;
  const int32_t edge = quarter + 3;
  // The channel is wide enough to show a selection, centred on the thumb.
  const int32_t thick = quarter * 3;
  int32_t across = (thumbLength_ - thick + 2) / 2;
  // Ticks before the thumb push the channel away from the edge, by 8 pixels for tmTopLeft and 6
  // for tmBoth. ThumbRect adds the same amounts; change both together or the thumb leaves its
  // channel.
  if (tickMarks_ == tmTopLeft) across += kTickGap + kTickLength + 1 + 2;
  if (tickMarks_ == tmBoth) across += kTickGap + kTickLength + 1;
  const int32_t len = horz ? Width() : Height();
  // In a bar too short for both margins, max gives a channel of length 0 instead of an inverted
  // one, and Travel is then 0.
  return horz ? Rect(edge, across, std::max(edge, len - edge), across + thick)
              : Rect(across, edge, across + thick, std::max(edge, len - edge));
}

// How many pixels the thumb's leading edge can move, from Min to Max. ThumbRect, ValueAt and the
// ticks all scale by it, which keeps them in step.
int32_t TTrackBar::Travel() const {
  const TRect c = ChannelRect();
  const int32_t len = int32_t(orientation_ == trHorizontal ? c.Width() : c.Height());
  return std::max(0, len - ThumbWidth());
}

// Turns the position into pixels: with a Travel of 120 and a range of 0 to 10, position 3 puts the
// thumb 36 pixels from the channel's start. The product is taken in 64 bits because a wide range
// would overflow 32, and an empty range leaves the thumb at the start.
TRect TTrackBar::ThumbRect() const {
  const TRect c = ChannelRect();
  const bool horz = orientation_ == trHorizontal;
  const int32_t range = max_ - min_;
  const int32_t pos = std::clamp(position_, min_, max_);
  const int32_t along =
      (horz ? c.Left : c.Top) + (range > 0 ? int32_t(int64_t(Travel()) * (pos - min_) / range) : 0);
  int32_t across = 2;
  if (tickMarks_ == tmTopLeft) across += kTickGap + kTickLength + 1 + 2;
  if (tickMarks_ == tmBoth) across += kTickGap + kTickLength + 1;
  // A thumb that points right is a pixel longer than one that points down.
  const int32_t length = thumbLength_ + (horz || tickMarks_ == tmBoth ? 0 : 1);
  return horz ? Bounds(along, across, ThumbWidth(), length)
              : Bounds(across, along, length, ThumbWidth());
}

// The reverse of ThumbRect. along is the distance of the thumb's leading edge from the channel's
// start, not the pointer's place. Adding half the travel rounds to the nearest value: with a
// Travel of 120 and a range of 0 to 10, 41 gives 3 and 42 gives 4, halfway between their places at
// 36 and 48.
int32_t TTrackBar::ValueAt(int32_t along) const {
  const int32_t travel = Travel(), range = max_ - min_;
  // Covers a bar with no room to move and an empty range, and keeps the division below from
  // dividing by 0.
  if (travel <= 0 || range <= 0) return min_;
  const int32_t at = std::clamp(along, 0, travel);
  return min_ + int32_t((int64_t(at) * range + travel / 2) / travel);
}

// Painted from back to front: background, channel, selection, ticks, thumb, focus rectangle. The
// thumb has to follow the channel and the selection because it covers part of them.
void TTrackBar::PaintWindow(DeviceContext& dc) {
  Fill(dc, ClientRect(), Color());
  const bool horz = orientation_ == trHorizontal;
  TRect channel = ChannelRect();
  TRect inside = channel;
  DrawEdge(dc, inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  Fill(dc, inside, clWindow);
  const TRect thumb = ThumbRect();
  const int32_t range = max_ - min_;
  // The middle of the thumb when it stands at Min. where() adds the same scaled distance as
  // ThumbRect, so ticks and selection ends line up with the thumb's middle at that value.
  const int32_t start = (horz ? channel.Left : channel.Top) + ThumbWidth() / 2;
  auto where = [&](int32_t v) {
    return start + (range > 0 ? int32_t(int64_t(Travel()) * (v - min_) / range) : 0);
  };
  // Drawn only when SelEnd is above SelStart. Both ends are clamped to the range, and the + 1
  // takes in the pixel of the end value, since a rectangle's far side is not filled.
  if (selEnd_ > selStart_ && range > 0) {
    const int32_t a = where(std::clamp(selStart_, min_, max_));
    const int32_t b = where(std::clamp(selEnd_, min_, max_));
    Fill(dc,
         horz ? Rect(a, inside.Top, b + 1, inside.Bottom)
              : Rect(inside.Left, a, inside.Right, b + 1),
         clHighlight);
  }
  if (tickStyle_ != tsNone) {
    // before puts the tick above the thumb, or to its left in a vertical bar; otherwise it goes
    // below or to the right. Ticks before the thumb grow away from it, so the longer end ticks
    // reach outward.
    auto tick = [&](int32_t v, bool end, bool before) {
      const int32_t len = kTickLength + (end ? 1 : 0);
      const int32_t at = where(v);
      if (horz) {
        const int32_t y = before ? thumb.Top - kTickGap - len : thumb.Bottom + kTickGap;
        Fill(dc, Rect(at, y, at + 1, y + len), clBtnText);
      } else {
        // Measured from thumbLength_ rather than thumb.Right, because a vertical thumb with ticks
        // on one side is a pixel longer than that and the ticks do not move with it.
        const int32_t x =
            before ? thumb.Left - kTickGap - len : thumb.Left + thumbLength_ + kTickGap;
        Fill(dc, Rect(x, at, x + len, at + 1), clBtnText);
      }
    };
    auto row = [&](bool before) {
      // The two end ticks are drawn for each style but tsNone; those between need tsAuto.
      tick(min_, true, before);
      // A Frequency of 0 or less would never reach max_, so it draws no inner ticks. With 0 to 10
      // and a Frequency of 3 they stand at 3, 6 and 9. The counter has 64 bits so that it cannot
      // wrap when max_ is near the 32-bit limit.
      if (tickStyle_ == tsAuto && frequency_ > 0)
        for (int64_t v = int64_t(min_) + frequency_; v < max_; v += frequency_)
          tick(int32_t(v), false, before);
      tick(max_, true, before);
    };
    if (tickMarks_ != tmTopLeft) row(false);
    if (tickMarks_ != tmBottomRight) row(true);
  }
  if (sliderVisible_) {
    // Stays None for tmBoth, where the thumb has ticks on both sides and points to neither.
    TThumbPoint point = TThumbPoint::None;
    if (tickMarks_ == tmBottomRight) point = horz ? TThumbPoint::Down : TThumbPoint::Right;
    if (tickMarks_ == tmTopLeft) point = horz ? TThumbPoint::Up : TThumbPoint::Left;
    DrawTrackThumb(dc, thumb, point);
  }
  if (Focused()) DrawFocusRect(dc, ClientRect());
}

void TTrackBar::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TWinControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled()) return;
  if (CanFocus() && !Focused()) SetFocus();
  // On the thumb a press starts a drag; before or after it the position moves by one PageSize and
  // no drag begins.
  const TRect thumb = ThumbRect();
  const bool horz = orientation_ == trHorizontal;
  const int32_t at = horz ? x : y;
  if (PtInRect(thumb, {x, y})) {
    dragging_ = true;
    // Remembers where on the thumb it was taken, so that it does not jump under the pointer at the
    // first move.
    dragOffset_ = at - (horz ? thumb.Left : thumb.Top);
  } else if (at < (horz ? thumb.Left : thumb.Top)) {
    SetPosition(position_ - pageSize_);
  } else {
    SetPosition(position_ + pageSize_);
  }
}

void TTrackBar::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TWinControl::MouseMove(shift, x, y);
  if (!dragging_) return;
  const TRect c = ChannelRect();
  const bool horz = orientation_ == trHorizontal;
  // Worked out from the pointer each time, not added to the last position, so rounding does not
  // build up. A thumb at 44 taken at 47 has an offset of 3; with the pointer at 59 and the channel
  // starting at 8, ValueAt gets 48.
  SetPosition(ValueAt((horz ? x : y) - dragOffset_ - (horz ? c.Left : c.Top)));
}

void TTrackBar::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TWinControl::MouseUp(button, shift, x, y);
  if (button == mbLeft) dragging_ = false;
}

void TTrackBar::KeyDown(uint16_t& key, TShiftState shift) {
  // The base call comes first and takes key by reference, so the switch sees whatever it leaves
  // there. Steps past an end are left to the clamp in SetPosition.
  TWinControl::KeyDown(key, shift);
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      SetPosition(position_ - lineSize_);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      SetPosition(position_ + lineSize_);
      break;
    case VK_PRIOR:
      SetPosition(position_ - pageSize_);
      break;
    case VK_NEXT:
      SetPosition(position_ + pageSize_);
      break;
    case VK_HOME:
      SetPosition(min_);
      break;
    case VK_END:
      SetPosition(max_);
      break;
    default:
      break;
  }
}

void TTrackBar::DoEnter() {
  TWinControl::DoEnter();
  // The focus rectangle is painted only while focused, so gaining focus needs a repaint.
  Invalidate();
}

void TTrackBar::DoExit() {
  // Leaving the control ends a drag; otherwise, if the button's release never arrived here, later
  // mouse moves would still pull the thumb.
  dragging_ = false;
  TWinControl::DoExit();
  Invalidate();
}

// The defaults for TabStop and others must agree with what a new bar starts with: the constructor
// sets TabStop to true, and so does the entry here.
ZUN_PUBLISHED(
    TTrackBar, controlprops::Align(), controlprops::Anchors(), controlprops::Ctl3D(),
    controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
    controlprops::Hint(),
    IntProp("LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize).Default(1),
    IntProp("Max", &TTrackBar::Max, &TTrackBar::SetMax).Default(10),
    IntProp("Min", &TTrackBar::Min, &TTrackBar::SetMin).Default(0),
    EnumProp("Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation,
             kTrackBarOrientationNames)
        .Default(trHorizontal),
    controlprops::ParentCtl3D(), controlprops::ParentShowHint(),
    IntProp("PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize).Default(2),
    controlprops::PopupMenu(),
    IntProp("Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency).Default(1),
    IntProp("Position", &TTrackBar::Position, &TTrackBar::SetPosition).Default(0),
    BoolProp("SliderVisible", &TTrackBar::SliderVisible, &TTrackBar::SetSliderVisible)
        .Default(true),
    IntProp("SelEnd", &TTrackBar::SelEnd, &TTrackBar::SetSelEnd).Default(0),
    IntProp("SelStart", &TTrackBar::SelStart, &TTrackBar::SetSelStart).Default(0),
    controlprops::ShowHint(), controlprops::TabOrder(), controlprops::TabStop().Default(true),
    IntProp("ThumbLength", &TTrackBar::ThumbLength, &TTrackBar::SetThumbLength).Default(20),
    EnumProp("TickMarks", &TTrackBar::TickMarks, &TTrackBar::SetTickMarks, kTickMarkNames)
        .Default(tmBottomRight),
    EnumProp("TickStyle", &TTrackBar::TickStyle, &TTrackBar::SetTickStyle, kTickStyleNames)
        .Default(tsAuto),
    controlprops::Visible(), EventProp("OnChange", &TTrackBar::OnChange, &TTrackBar::SetOnChange),
    controlprops::OnDragDrop(), controlprops::OnDragOver(), controlprops::OnEndDrag(),
    controlprops::OnEnter(), controlprops::OnExit(), controlprops::OnKeyDown(),
    controlprops::OnKeyPress(), controlprops::OnKeyUp(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TTrackBar)

// --- TUpDown ---

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
  SetControlStyle({csCaptureMouse, csOpaque});
  SetBounds(Left(), Top(), kScrollSize, kScrollSize + kScrollSize / 2);
  SetColor(clBtnFace);
}

// Unlike the bars above, this leaves Max alone: Min may stay above Max, which turns the counting
// direction round in Step.
void TUpDown::SetMin(int32_t v) {
  min_ = v;
  SetPosition(position_);
}

void TUpDown::SetMax(int32_t v) {
  max_ = v;
  SetPosition(position_);
}

void TUpDown::SetPosition(int32_t v) {
  // std::clamp needs its lower bound first, so the two ends are sorted in case Min is above Max.
  if (!Loading()) v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  position_ = v;
  // While loading, neither the clamp nor the associate's text is applied; Loaded does both at the
  // end.
  if (!Loading()) UpdateAssociate();
}

void TUpDown::SetThousands(bool v) {
  thousands_ = v;
  UpdateAssociate();
}

void TUpDown::SetOrientation(TUDOrientation v) {
  orientation_ = v;
  Invalidate();
}

// The associate is not owned. FreeNotification asks to be told when it goes, and Notification then
// clears the pointer. Clearing Associate leaves the old control's text as it is.
void TUpDown::SetAssociate(TWinControl* v) {
  if (v == this) v = nullptr;
  associate_ = v;
  if (v) v->FreeNotification(this);
  if (!Loading()) UpdateAssociate();
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // Without this, UpdateAssociate would write through a pointer to a destroyed control.
  if (operation == opRemove && component == associate_) associate_ = nullptr;
}

void TUpDown::Loaded() {
  TWinControl::Loaded();
  // Goes after the base call, which ends the loading state; only then does SetPosition clamp the
  // stored value against the final range and write the associate's text.
  SetPosition(position_);
}

void TUpDown::UpdateAssociate() {
  if (!associate_) return;
  // Digits without the sign, so that the sign does not count when grouping. The 64-bit negation
  // also handles the lowest 32-bit value, whose opposite does not fit in 32 bits.
  const std::string digits =
      std::to_string(position_ < 0 ? -int64_t(position_) : int64_t(position_));
  // With Thousands a separator between each group of three digits, counted from the right.
  std::string text = position_ < 0 ? "-" : "";
  // A separator goes in where the digits still to come are a multiple of three: -1234567 has 6
  // left at i = 1 and 3 left at i = 4, giving -1,234,567. The test i > 0 keeps 123456 from
  // starting with a comma.
  for (size_t i = 0; i < digits.size(); ++i) {
    if (thousands_ && i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  associate_->SetText(text);
}

// One press of a button: OnChanging may refuse it, then the position moves and the associate's
// text follows, and OnClick comes last, when both are up to date.
void TUpDown::Step(TUDBtnType button) {
  bool allow = true;
  onChanging_(this, allow);
  // The OnChanging handler may have destroyed this control, so no member is read before this
  // check. The range is read after it, in case the handler changed that.
  if (!allow || !WindowTree::Get().IsAlive(this)) return;
  const int32_t lo = std::min(min_, max_), hi = std::max(min_, max_);
  // Min may be above Max: then the next button counts down.
  const int32_t dir = (button == btNext) == (max_ >= min_) ? 1 : -1;
  // Added in 64 bits so that a large Increment cannot overflow. With Min 100, Max 0 and an
  // Increment of 1, btNext takes 50 to 49.
  int64_t v = int64_t(position_) + int64_t(dir) * increment_;
  // Wrapping goes to the opposite end and drops the excess: in 0 to 100, 95 plus 10 gives 0 with
  // Wrap and 100 without. The result is in range, so the next test does not move it again.
  if (v > hi) v = wrap_ ? lo : hi;
  if (v < lo) v = wrap_ ? hi : lo;
  SetPosition(int32_t(v));
  onClick_(this, button);
}

// The previous button is the left half, or the lower half when vertical, so that up counts toward
// Max. Both rectangles split at the same halved size, so an odd pixel goes to the second half: a
// height of 25 splits at 12.
TRect TUpDown::PrevRect() const {
  if (orientation_ == udHorizontal) return Rect(0, 0, Width() / 2, Height());
  return Rect(0, Height() / 2, Width(), Height());
}

TRect TUpDown::NextRect() const {
  if (orientation_ == udHorizontal) return Rect(Width() / 2, 0, Width(), Height());
  return Rect(0, 0, Width(), Height() / 2);
}

void TUpDown::PaintWindow(DeviceContext& dc) {
  const bool horz = orientation_ == udHorizontal;
  // pressed_ is -1 while the previous button is held, 1 for the next one and 0 for neither.
  DrawScrollButton(dc, PrevRect(), horz ? TArrowDir::Left : TArrowDir::Down, pressed_ < 0,
                   Enabled());
  DrawScrollButton(dc, NextRect(), horz ? TArrowDir::Right : TArrowDir::Up, pressed_ > 0,
                   Enabled());
}

void TUpDown::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TWinControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled()) return;
  // A point outside NextRect counts as the previous button, so PrevRect needs no test of its own.
  const bool next = PtInRect(NextRect(), {x, y});
  pressed_ = next ? 1 : -1;
  Invalidate();
  // Comes last because Step runs event handlers; the pressed look is already set and a repaint
  // asked for by then. A press makes one step, however long it is held.
  Step(next ? btNext : btPrev);
}

void TUpDown::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TWinControl::MouseUp(button, shift, x, y);
  if (button == mbLeft && pressed_) {
    pressed_ = 0;
    Invalidate();
  }
}

ZUN_PUBLISHED(
    TUpDown, controlprops::Anchors(),
    RefProp("Associate", &TUpDown::Associate, &TUpDown::SetAssociate),
    EnumProp("AlignButton", &TUpDown::AlignButton, &TUpDown::SetAlignButton, kUDAlignButtonNames)
        .Default(udRight),
    BoolProp("ArrowKeys", &TUpDown::ArrowKeys, &TUpDown::SetArrowKeys).Default(true),
    controlprops::Enabled(), controlprops::Hint(),
    IntProp("Min", &TUpDown::Min, &TUpDown::SetMin).Default(0),
    IntProp("Max", &TUpDown::Max, &TUpDown::SetMax).Default(100),
    IntProp("Increment", &TUpDown::Increment, &TUpDown::SetIncrement).Default(1),
    EnumProp("Orientation", &TUpDown::Orientation, &TUpDown::SetOrientation, kUDOrientationNames)
        .Default(udVertical),
    controlprops::ParentShowHint(), controlprops::PopupMenu(),
    IntProp("Position", &TUpDown::Position, &TUpDown::SetPosition).Default(0),
    controlprops::ShowHint(), controlprops::TabOrder(), controlprops::TabStop(),
    BoolProp("Thousands", &TUpDown::Thousands, &TUpDown::SetThousands).Default(true),
    controlprops::Visible(), BoolProp("Wrap", &TUpDown::Wrap, &TUpDown::SetWrap).Default(false),
    EventProp("OnChanging", &TUpDown::OnChanging, &TUpDown::SetOnChanging),
    EventProp("OnClick", &TUpDown::OnClick, &TUpDown::SetOnClick), controlprops::OnEnter(),
    controlprops::OnExit(), controlprops::OnMouseDown(), controlprops::OnMouseMove(),
    controlprops::OnMouseUp())
ZUN_REGISTER_CLASS(TUpDown)

// --- TStatusPanel, TStatusPanels ---

void TStatusPanel::SetAlignment(TAlignment v) {
  alignment_ = v;
  // The item reports to its collection, whose change event makes the status bar repaint through
  // PanelsChanged.
  Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel v) {
  bevel_ = v;
  Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle v) {
  style_ = v;
  Changed(false);
}

void TStatusPanel::SetText(const std::string& v) {
  text_ = v;
  Changed(false);
}

void TStatusPanel::SetWidth(int32_t v) {
  width_ = v;
  // Passes true, unlike the setters above, because a new width moves the panels after this one as
  // well.
  Changed(true);
}

void TStatusPanel::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TStatusPanel*>(source);
  // A source of another type, or a null one, fails the cast and goes to the base class.
  if (!other) return TCollectionItem::Assign(source);
  // The fields are written directly rather than through the setters, so the bar hears of one
  // change instead of five.
  alignment_ = other->alignment_;
  bevel_ = other->bevel_;
  style_ = other->style_;
  text_ = other->text_;
  width_ = other->width_;
  Changed(true);
}

ZUN_PUBLISHED(
    TStatusPanel,
    EnumProp("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment, kAlignmentNames)
        .Default(taLeftJustify),
    EnumProp("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel, kStatusPanelBevelNames)
        .Default(pbLowered),
    EnumProp("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle, kStatusPanelStyleNames)
        .Default(psText),
    StringProp("Text", &TStatusPanel::Text, &TStatusPanel::SetText),
    // Written whatever it holds, as the class library does.
    IntProp("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth))

ZUN_PUBLISHED(TStatusPanels)

TStatusPanels::TStatusPanels(TPersistent* owner)
    : TCollection(
          []() -> std::unique_ptr<TCollectionItem> { return std::make_unique<TStatusPanel>(); },
          owner) {}

// --- TStatusBar ---

TStatusBar::TStatusBar(TComponent* owner)
    : TWinControl(owner), panels_(std::make_unique<TStatusPanels>(this)) {
  SetControlStyle({csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
  SetColor(clBtnFace);
  // The width can start at 0 because alBottom stretches the bar across its parent.
  SetBounds(Left(), Top(), 0, 19);
  SetAlign(alBottom);
  panels_->SetOnChange(TNotifyEvent(this, &TStatusBar::PanelsChanged));
}

// Unhooks the handler before panels_ is destroyed, so that a change reported during that cannot
// reach a bar already being torn down.
TStatusBar::~TStatusBar() { panels_->SetOnChange(nullptr); }

void TStatusBar::PanelsChanged(TObject*) { Invalidate(); }

void TStatusBar::SetSimplePanel(bool v) {
  simplePanel_ = v;
  Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& v) {
  simpleText_ = v;
  Invalidate();
}

void TStatusBar::SetSizeGrip(bool v) {
  sizeGrip_ = v;
  Invalidate();
}

// The grip shows only where the form's border can be resized; a bar without a parent form has
// none.
bool TStatusBar::ShowsSizeGrip() const {
  if (!sizeGrip_) return false;
  const TCustomForm* form = GetParentForm(this);
  return form && (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin);
}

namespace {
constexpr int32_t kPanelTop = 2, kPanelGap = 2;
}

// With widths 50 and 100 in a bar 300 wide, panel 0 spans 0 to 50 and panel 1 spans 52 to 300. A
// simple panel takes the whole width whatever the index, and an index out of range gives an empty
// rectangle.
TRect TStatusBar::PanelRect(int index) const {
  const int32_t right = Width();
  if (simplePanel_) return Rect(0, kPanelTop, right, Height());
  // Each panel ends where the widths so far add up to, and starts a gap after the one before;
  // the last panel takes what is left.
  int32_t edge = 0, left = 0;
  for (int i = 0; i < panels_->Count(); ++i) {
    edge += panels_->Items(i)->Width();
    const int32_t r = i == panels_->Count() - 1 ? std::max(edge, right) : edge;
    // A panel narrower than the gap would end before it starts: after a first width of 50, a
    // second of 1 that is not the last ends at 51 but starts at 52, so max makes it empty.
    if (i == index) return Rect(left, kPanelTop, std::max(left, r), Height());
    left = r + kPanelGap;
  }
  return Rect(0, 0, 0, 0);
}

void TStatusBar::PaintWindow(DeviceContext& dc) {
  Fill(dc, ClientRect(), Color());
  dc.SelectFont(Font()->ToLogFont());
  auto panel = [&](TRect r, TStatusPanelBevel bevel, const std::string& text, TAlignment align) {
    if (bevel == pbLowered) DrawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (bevel == pbRaised) DrawEdge(dc, r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    // Takes off the pixel that a bevel would have used, so text lines up in panels with and
    // without one.
    if (bevel == pbNone) InflateRect(r, -1, -1);
    // Indexed by the value of TAlignment, so the order here has to follow that enum: left, right,
    // centre.
    static const uint32_t kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    // Text starts a margin inside the bevel and may run up to a pixel from its far side.
    TRect t = Rect(r.Left + 3, r.Top, r.Right - 1, r.Bottom);
    // The clip does the cutting that DT_NOCLIP turns off in the text call, which keeps long text
    // out of the next panel.
    ClipTo clip(dc, r);
    DrawControlText(
        dc, text, t,
        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | kAlign[static_cast<int>(align)],
        Enabled(), Font()->Color());
  };
  if (simplePanel_) {
    panel(PanelRect(0), pbLowered, simpleText_, taLeftJustify);
  } else {
    for (int i = 0; i < panels_->Count(); ++i) {
      const TStatusPanel* p = panels_->Items(i);
      // A panel whose style is not psText gets its bevel but no text.
      panel(PanelRect(i), p->Bevel(), p->Style() == psText ? p->Text() : std::string(),
            p->Alignment());
    }
  }
  if (ShowsSizeGrip()) {
    // Three diagonal ridges in the bottom-right corner, each a highlight line over two shadow
    // lines.
    const int32_t w = Width(), h = Height();
    // Drawn after the panels and cleared first, so that the last panel's text and bevel do not
    // show through the ridges.
    Fill(dc, Rect(w - 14, h - 14, w, h), Color());
    for (int32_t k = 0; k < 3; ++k)
      for (int32_t i = 0; i < 12; ++i) {
        // The ridges start 2, 6 and 10 pixels from the corner; each is three lines wide, which
        // leaves one pixel between them.
        const int32_t d = 4 * k + 2;  // distance of the ridge from the corner
        for (int32_t j = 0; j < 3; ++j) {
          // i climbs from the bottom row while x moves right, giving a diagonal. For d + j = 2 the
          // pixels are (w - 3, h - 1), (w - 2, h - 2) and (w - 1, h - 3); the next i would pass
          // the right side and is skipped.
          const int32_t x = w - 1 - (d + j) + i, y = h - 1 - i;
          if (x >= w || x < w - 14 || i > d + j) continue;
          dc.SetPixel(x, y, Sys(j == 0 ? clBtnHighlight : clBtnShadow));
        }
      }
  }
}

// The defaults of Align and Color repeat what the constructor sets, so a change to one needs the
// same change in the other.
ZUN_PUBLISHED(
    TStatusBar, controlprops::Align().Default(alBottom), controlprops::Anchors(),
    controlprops::Color().Default(clBtnFace), controlprops::DragCursor(), controlprops::DragMode(),
    controlprops::Enabled(), controlprops::Font(), controlprops::Hint(),
    CollectionProp("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels),
    controlprops::ParentColor().Default(false), controlprops::ParentFont(),
    controlprops::ParentShowHint(), controlprops::PopupMenu(), controlprops::ShowHint(),
    BoolProp("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false),
    StringProp("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText),
    BoolProp("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip).Default(true),
    BoolProp("UseSystemFont", &TStatusBar::UseSystemFont, &TStatusBar::SetUseSystemFont)
        .Default(true),
    controlprops::Visible(), controlprops::OnClick(), controlprops::OnDblClick(),
    controlprops::OnDragDrop(), controlprops::OnDragOver(), controlprops::OnEndDrag(),
    controlprops::OnMouseDown(), controlprops::OnMouseMove(), controlprops::OnMouseUp(),
    controlprops::OnResize(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TStatusBar)

}  // namespace zun::platform
