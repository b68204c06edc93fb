/*
 * Draws on a device context with a pen, a brush and a font that are selected into it only when an
 * operation needs them. Each call names the parts it uses, and RequiredState selects those whose
 * flag is absent from state_. A change to one of the objects clears its flag, so the next call
 * that needs it selects it again. The context comes from SetHandle, AdoptHandle or, on demand,
 * CreateHandle; drawing without one raises EInvalidOperation. Drawing calls run between Changing
 * and Changed, which notify the handlers.
 */
#include <optional>

#include "platform/graphics/Graphics.h"

namespace zun::platform {

ZUN_PUBLISHED(TCanvas, ObjectProp("Brush", &TCanvas::Brush, &TCanvas::SetBrush),
              IntProp("CopyMode", &TCanvas::CopyMode, &TCanvas::SetCopyMode).Default(cmSrcCopy),
              ObjectProp("Font", &TCanvas::Font, &TCanvas::SetFont),
              ObjectProp("Pen", &TCanvas::Pen, &TCanvas::SetPen))

TCanvas::TCanvas()
    : pen_(std::make_unique<TPen>()),
      brush_(std::make_unique<TBrush>()),
      font_(std::make_unique<TFont>()) {
  // One handler serves all three objects and tells them apart by sender. It is bound to this
  // canvas, so the canvas must stay at its address.
  const TNotifyEvent changed(this, &TCanvas::ObjectChanged);
  pen_->SetOnChange(changed);
  brush_->SetOnChange(changed);
  font_->SetOnChange(changed);
}

TCanvas::TCanvas(DeviceContext* dc) : TCanvas() { SetHandle(dc); }

TCanvas::~TCanvas() = default;

// A changed object is applied again before the next operation that uses it.
void TCanvas::ObjectChanged(TObject* sender) {
  if (sender == pen_.get())
    state_.Exclude(csPenValid);
  else if (sender == brush_.get())
    state_.Exclude(csBrushValid);
  else if (sender == font_.get())
    state_.Exclude(csFontValid);
}

// Saves the position before letting go, so that the next context continues from it. With the flags
// cleared, nothing counts as selected any more.
void TCanvas::Detach() {
  if (dc_) penPos_ = dc_->CurrentPosition();
  dc_ = nullptr;
  state_ = {};
}

void TCanvas::SetHandle(HDC dc) {
  if (dc == dc_) return;
  // Detach reads the position from the old context, so it must run before the reset that may
  // destroy that context.
  Detach();
  ownedDc_.reset();
  if (!dc) return;
  dc_ = dc;
  dc_->MoveTo(penPos_.X, penPos_.Y);
  state_ = {csHandleValid};
}

void TCanvas::AdoptHandle(std::unique_ptr<DeviceContext> dc) {
  if (dc && dc.get() == dc_) return;
  // SetHandle drops whatever was owned before, so ownership of the new context is stored only
  // afterwards.
  SetHandle(dc.get());
  ownedDc_ = std::move(dc);
}

HDC TCanvas::Handle() {
  // The caller may draw on the raw context, so the change is announced here, with everything
  // selected first. No Changed follows.
  Changing();
  return &RequiredState(csAllValid);
}

DeviceContext& TCanvas::RequiredState(TCanvasState needed) {
  if (!dc_) {
    CreateHandle();
    if (!dc_) throw EInvalidOperation(SNoCanvasHandle);
  }
  // Worked out after CreateHandle, which may alter state_. After a change of pen, FillRect finds
  // nothing missing and the stale pen stays selected until a call such as LineTo asks for it.
  const TCanvasState missing = needed - state_;
  if (missing.Empty()) return *dc_;
  if (missing.Contains(csFontValid)) {
    dc_->SelectFont(font_->ToLogFont());
    // System colours are resolved at this moment; a later change of the colour table shows only
    // when the font is selected again.
    dc_->SetTextColor(ColorToRGB(font_->Color()));
    state_.Include(csFontValid);
  }
  if (missing.Contains(csPenValid)) {
    dc_->SelectPen(pen_->ToLogPen());
    dc_->SetROP2(PenModeToRop2(pen_->Mode()));
    state_.Include(csPenValid);
  }
  if (missing.Contains(csBrushValid)) {
    const LogBrush b = brush_->ToLogBrush();
    dc_->SelectBrush(b);
    // The brush also decides how text backgrounds look. A solid one lends its colour as an opaque
    // background; otherwise the background is the inverse, so 0x0000FF gives 0xFFFF00, in
    // transparent mode.
    if (brush_->Style() == bsSolid) {
      dc_->SetBkColor(b.color);
      dc_->SetBkMode(OPAQUE);
    } else {
      // The class library's choice: a hatch or hollow brush leaves text and hatch gaps clear.
      dc_->SetBkColor(~b.color & 0xFFFFFF);
      dc_->SetBkMode(TRANSPARENT);
    }
    state_.Include(csBrushValid);
  }
  return *dc_;
}

// Keeps the context but forgets what is selected in it, so each part is selected again at its next
// use.
void TCanvas::Refresh() { state_ = dc_ ? TCanvasState{csHandleValid} : TCanvasState{}; }

void TCanvas::Changing() { onChanging_(this); }
void TCanvas::Changed() { onChange_(this); }

TPoint TCanvas::PenPos() {
  // Unlike RequiredState, this does not raise when no context can be had; the saved position
  // answers instead.
  if (!dc_) CreateHandle();
  return dc_ ? dc_->CurrentPosition() : penPos_;
}

TRect TCanvas::ClipRect() {
  DeviceContext& dc = RequiredState({csHandleValid});
  const LogicalRect r = dc.VisibleLogicalRect();
  return TRect{ClampCoord(r.Left), ClampCoord(r.Top), ClampCoord(r.Right), ClampCoord(r.Bottom)};
}

void TCanvas::FillRect(const TRect& r) {
  Changing();
  DeviceContext& dc = RequiredState({csHandleValid, csBrushValid});
  dc.FillRect(r, dc.Brush());
  Changed();
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Changing();
  RequiredState({csHandleValid, csBrushValid, csPenValid}).Rectangle(x1, y1, x2, y2);
  Changed();
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Changing();
  RequiredState({csHandleValid, csBrushValid, csPenValid}).Ellipse(x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
  Changing();
  RequiredState({csHandleValid, csBrushValid, csPenValid}).RoundRect(x1, y1, x2, y2, x3, y3);
  Changed();
}

// Nothing is painted, so no notification is sent and no object has to be selected.
void TCanvas::MoveTo(int32_t x, int32_t y) { RequiredState({csHandleValid}).MoveTo(x, y); }

void TCanvas::LineTo(int32_t x, int32_t y) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid}).LineTo(x, y);
  Changed();
}

TColor TCanvas::Pixel(int32_t x, int32_t y) {
  // A point outside the bitmap or its clip yields CLR_INVALID, passed on unchanged.
  return RequiredState({csHandleValid}).GetPixel(x, y);
}

void TCanvas::SetPixel(int32_t x, int32_t y, TColor c) {
  Changing();
  RequiredState({csHandleValid, csPenValid}).SetPixel(x, y, ColorToRGB(c));
  Changed();
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
  Changing();
  DeviceContext& dc = RequiredState({csHandleValid, csFontValid, csBrushValid});
  dc.TextOut(x, y, text);
  // Leaves the position at the end of the text: 30 pixels of text at x = 10 end at 40.
  dc.MoveTo(x + dc.GetTextExtent(text).cx, y);
  Changed();
}

void TCanvas::TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text) {
  Changing();
  DeviceContext& dc = RequiredState({csHandleValid, csFontValid, csBrushValid});
  // The opaque fill takes the background colour, which the brush set.
  if (brush_->Style() != bsClear) dc.FillRect(r, LogBrush{BrushKind::Solid, dc.GetBkColor(), 0});
  // The clip is kept in device coordinates while r is logical, so r is moved by the viewport
  // origin first.
  TRect dev = r;
  const TPoint org = dc.GetViewportOrg();
  OffsetRect(dev, org.X, org.Y);
  {
    const ScopedDCState keepClip(dc, dcsClip);
    const std::optional<TRect> clip = dc.GetClipRect();
    // Intersecting keeps the text inside a clip that was already set; the earlier clip returns at
    // the end of this block.
    dc.SetClipRect(clip ? IntersectRect(*clip, dev) : dev);
    dc.TextOut(x, y, text);
  }
  Changed();
}

TSize TCanvas::TextExtent(const std::string& text) {
  return RequiredState({csHandleValid, csFontValid}).GetTextExtent(text);
}

void TCanvas::Draw(int32_t x, int32_t y, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  Changing();
  DeviceContext& dc = RequiredState({csHandleValid});
  // Set straight on the context, since a monochrome picture takes its two colours from these.
  dc.SetBkColor(ColorToRGB(brush_->Color()));
  dc.SetTextColor(ColorToRGB(font_->Color()));
  graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (!graphic) return;
  Changing();
  RequiredState(csAllValid);
  graphic->Draw(this, r);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  Changing();
  DeviceContext& dc = RequiredState({csHandleValid, csFontValid, csBrushValid});
  // The source needs its brush too: selecting it sets the background colour that a copy from
  // colour to monochrome compares against.
  DeviceContext& src = canvas->RequiredState({csHandleValid, csBrushValid});
  dc.StretchBlt(dest.Left, dest.Top, ClampCoord(dest.Width()), ClampCoord(dest.Height()), src,
                source.Left, source.Top, ClampCoord(source.Width()), ClampCoord(source.Height()),
                copyMode_);
  Changed();
}

}  // namespace zun::platform
