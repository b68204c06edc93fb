/*
 * Sizes, places and draws a button's picture and caption, for a button built on TButton and for a
 * light one built on TGraphicControl. Both paint along one path: the glyph and the caption are
 * measured, LayoutGlyph turns the sizes into two rectangles, DrawGlyph copies one image out of the
 * glyph's strip, and the caption is drawn last. Setters store a value and call Invalidate, so the
 * next paint works everything out afresh. Speed buttons with the same nonzero group index under
 * one parent also share their down state, which UpdateExclusive keeps in step. While a layout
 * loads, several of these rules are relaxed.
 */
#include "platform/forms/Buttons.h"

#include <algorithm>

#include "platform/forms/Application.h"
#include "platform/forms/internal/Window.h"
#include "platform/graphics/ClassicLook.h"

namespace zun::platform {

using namespace classic;

// With a 75 by 25 client, a 16 by 16 glyph, a 30 by 13 text, spacing 4 and margin -1, the block is
// 50 wide and starts at 12. Glyph left puts the glyph at x 12 and the text at 32; glyph right puts
// the glyph at 47 and the text at 13. Across the block each part is centred by itself, at y 4 and
// 6.
TGlyphLayout LayoutGlyph(const TRect& client, TSize glyph, TSize text, TButtonLayout layout,
                         int32_t margin, int32_t spacing) {
  TGlyphLayout out;
  const bool hasGlyph = glyph.cx > 0 && glyph.cy > 0;
  const bool hasText = text.cx > 0;
  // A gap beside a missing part would push the remaining one off centre.
  if (!hasGlyph || !hasText) spacing = 0;
  const int32_t cw = int32_t(client.Width()), ch = int32_t(client.Height());
  const bool across = layout == blGlyphLeft || layout == blGlyphRight;
  // The glyph and the text side by side (or one above the other), as one block.
  const int32_t total = across ? glyph.cx + spacing + text.cx : glyph.cy + spacing + text.cy;
  const int32_t room = across ? cw : ch;
  // A negative margin centres the block. Otherwise the margin is the distance from the edge on the
  // glyph's side, so for glyph right and glyph bottom it counts from the far edge. A block larger
  // than the room gets a negative start and sticks out at both ends.
  const int32_t start = margin < 0 ? (room - total) / 2 : margin;
  int32_t gx, gy, tx, ty;
  if (across) {
    gy = (ch - glyph.cy) / 2;
    ty = (ch - text.cy) / 2;
    if (layout == blGlyphLeft) {
      gx = start;
      tx = gx + glyph.cx + spacing;
    } else {
      gx = cw - start - glyph.cx;
      tx = gx - spacing - text.cx;
    }
  } else {
    gx = (cw - glyph.cx) / 2;
    tx = (cw - text.cx) / 2;
    if (layout == blGlyphTop) {
      gy = start;
      ty = gy + glyph.cy + spacing;
    } else {
      gy = ch - start - glyph.cy;
      ty = gy - spacing - text.cy;
    }
  }
  // Without a glyph this rectangle is not set, and the painters test it with IsEmpty before they
  // draw.
  if (hasGlyph) out.glyph = Bounds(client.Left + gx, client.Top + gy, glyph.cx, glyph.cy);
  out.text = Bounds(client.Left + tx, client.Top + ty, text.cx, text.cy);
  return out;
}

// The bitmap holds numGlyphs images of equal width side by side: in a strip 64 wide with 4 images,
// index 2 starts at column 32. An index past the strip's count falls back to the first image,
// which is shaded here if the button is disabled.
void DrawGlyph(DeviceContext& dc, const TBitmap& glyph, int numGlyphs, int index, int32_t x,
               int32_t y, bool enabled) {
  const Bitmap& img = glyph.Image();
  if (img.Empty()) return;
  // GlyphSize uses the same clamp, so the width laid out and the width drawn agree.
  numGlyphs = std::clamp(numGlyphs, 1, 4);
  const int32_t w = img.Width() / numGlyphs, h = img.Height();
  if (w <= 0) return;
  const bool own = index < numGlyphs;
  const int32_t x0 = (own ? index : 0) * w;
  // The bottom left pixel of the first image gives the transparent colour for the whole strip. The
  // mask leaves the top byte out of the comparison.
  const uint32_t key = img.Pixel(0, h - 1) & 0xFFFFFF;
  auto pixel = [&](int32_t i, int32_t j) { return img.Pixel(x0 + i, j) & 0xFFFFFF; };
  if (enabled || own) {
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i)
        if (pixel(i, j) != key) dc.SetPixel(x + i, y + j, PixelToColorRef(pixel(i, j)));
    return;
  }
  // Disabled, drawn from the up image: its darker pixels in the shadow colour over a highlight
  // copy one pixel lower right.
  auto dark = [&](uint32_t p) {
    // The weights add up to 100, so the limit is a brightness of 192 out of 255. Grey 0x808080
    // gives 12800, under 19200, and is drawn; grey 0xC0C0C0 gives exactly 19200 and is left out.
    const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r * 30 + g * 59 + b * 11 < 100 * 192;
  };
  // The shadow pass comes second so that it wins where both passes hit the same pixel. The
  // highlight can reach one pixel past the image on the right and at the bottom.
  for (int pass = 0; pass < 2; ++pass)
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i) {
        const uint32_t p = pixel(i, j);
        if (p == key || !dark(p)) continue;
        if (pass == 0)
          dc.SetPixel(x + i + 1, y + j + 1, Sys(clBtnHighlight));
        else
          dc.SetPixel(x + i, y + j, Sys(clBtnShadow));
      }
}

namespace {

TSize GlyphSize(const TBitmap& glyph, int numGlyphs) {
  if (glyph.Empty()) return {0, 0};
  return {glyph.Width() / std::clamp(numGlyphs, 1, 4), glyph.Height()};
}

// Measures with the font selected in dc at the time, so the caption's font has to be selected
// before the call. DT_CALCRECT sizes the rectangle without drawing.
TSize CaptionSize(DeviceContext& dc, const std::string& caption) {
  if (caption.empty()) return {0, 0};
  TRect r = Rect(0, 0, 0, 0);
  dc.DrawText(caption, r, DT_SINGLELINE | DT_CALCRECT);
  return {int32_t(r.Width()), int32_t(r.Height())};
}

}  // namespace

// --- TBitBtn ---

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), glyph_(std::make_unique<TBitmap>()) {
  glyph_->SetOnChange(TNotifyEvent(this, &TBitBtn::GlyphChanged));
}

// glyph_ is destroyed only after this body, so the handler is removed first to keep a late notice
// from reaching a button that is partly gone.
TBitBtn::~TBitBtn() { glyph_->SetOnChange(nullptr); }

void TBitBtn::GlyphChanged(TObject*) { Invalidate(); }

// The kind's value is the index, unchecked, so the order and length of this table and of the one
// in KindResult must follow the enum.
std::string TBitBtn::KindCaption(TBitBtnKind kind) {
  static const char* const kCaptions[] = {"",       "OK",    "Cancel", "&Help",   "&Yes", "&No",
                                          "&Close", "Abort", "&Retry", "&Ignore", "&All"};
  return kCaptions[static_cast<int>(kind)];
}

// Help and Close have mrNone because Click carries them out itself.
TModalResult TBitBtn::KindResult(TBitBtnKind kind) {
  static const TModalResult kResults[] = {mrNone, mrOk,    mrCancel, mrNone,   mrYes, mrNo,
                                          mrNone, mrAbort, mrRetry,  mrIgnore, mrAll};
  return kResults[static_cast<int>(kind)];
}

void TBitBtn::SetKind(TBitBtnKind v) {
  if (kind_ == v) return;
  kind_ = v;
  // Turning to bkCustom leaves the caption and the result as the former kind set them.
  if (v == bkCustom) return;
  // A layout writes the caption and the result before the kind, and only where they differ
  // from the kind's: what it has set stays.
  const bool loading = Loading() || ComponentState().Contains(csReading);
  // A caption "Save" read before the kind bkOK stays "Save"; the same change at run time replaces
  // it with "OK".
  if (!loading || Caption().empty()) SetCaption(KindCaption(v));
  if (!loading || ModalResult() == mrNone) SetModalResult(KindResult(v));
  if (v == bkOK || v == bkYes) SetDefault(true);
  if (v == bkCancel || v == bkNo) SetCancel(true);
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout v) {
  layout_ = v;
  Invalidate();
}

void TBitBtn::SetMargin(int32_t v) {
  // LayoutGlyph treats all negative margins alike, so -1 stands for them all.
  margin_ = std::max(v, -1);
  Invalidate();
}

void TBitBtn::SetNumGlyphs(int32_t v) {
  // A count out of range is ignored, and the old one stays.
  if (v < 1 || v > 4) return;
  numGlyphs_ = v;
  Invalidate();
}

void TBitBtn::SetSpacing(int32_t v) {
  spacing_ = v;
  Invalidate();
}

// Close and Help act here and return before TButton::Click. A Close button without a parent form
// goes on to TButton::Click like the other kinds.
void TBitBtn::Click() {
  TCustomForm* form = GetParentForm(this);
  if (kind_ == bkClose && form) {
    form->Close();
    return;
  }
  if (kind_ == bkHelp) {
    // The button's own context wins over the form's; if both are 0, no help is requested.
    const int32_t context = HelpContext() ? HelpContext() : (form ? form->HelpContext() : 0);
    if (context) Application().HelpContext(context);
    return;
  }
  TButton::Click();
}

void TBitBtn::PaintContent(DeviceContext& dc, const TRect& content, bool pushed) {
  PrepareText(dc);
  TRect client = ClientRect();
  // Shifting the rectangle before the layout moves the glyph and the caption together.
  if (pushed) OffsetRect(client, 1, 1);
  (void)content;
  const TGlyphLayout l = LayoutGlyph(client, GlyphSize(*glyph_, numGlyphs_),
                                     CaptionSize(dc, Caption()), layout_, margin_, spacing_);
  if (!l.glyph.IsEmpty())
    DrawGlyph(dc, *glyph_, numGlyphs_, Enabled() ? (pushed ? 2 : 0) : 1, l.glyph.Left, l.glyph.Top,
              Enabled());
  DrawControlText(dc, Caption(), l.text, DT_SINGLELINE | DT_NOCLIP, Enabled(), Font()->Color());
}

ZUN_PUBLISHED(
    TBitBtn, controlprops::Anchors(),
    BoolProp("Cancel", &TBitBtn::Cancel, &TBitBtn::SetCancel).Stored(&TBitBtn::IsCancelStored),
    controlprops::Caption().Stored(&TBitBtn::IsCaptionStored),
    BoolProp("Default", &TBitBtn::Default, &TBitBtn::SetDefault).Stored(&TBitBtn::IsDefaultStored),
    controlprops::Enabled(), controlprops::Font(),
    ObjectProp("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph),
    EnumProp("Kind", &TBitBtn::Kind, &TBitBtn::SetKind, kBitBtnKindNames).Default(bkCustom),
    EnumProp("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout, kButtonLayoutNames)
        .Default(blGlyphLeft),
    IntProp("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1),
    IntProp("ModalResult", &TBitBtn::ModalResult, &TBitBtn::SetModalResult)
        .Stored(&TBitBtn::IsModalResultStored),
    IntProp("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1),
    controlprops::ParentFont(), controlprops::ParentShowHint(), controlprops::PopupMenu(),
    controlprops::ShowHint(),
    IntProp("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4),
    controlprops::TabOrder(), controlprops::TabStop().Default(true), controlprops::Visible(),
    controlprops::HelpContext(), controlprops::Hint(), controlprops::OnClick(),
    controlprops::OnEnter(), controlprops::OnExit(), controlprops::OnKeyDown(),
    controlprops::OnKeyPress(), controlprops::OnKeyUp(), controlprops::OnMouseDown(),
    controlprops::OnMouseMove(), controlprops::OnMouseUp())
ZUN_REGISTER_CLASS(TBitBtn)

// --- TSpeedButton ---

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner), glyph_(std::make_unique<TBitmap>()) {
  // Mouse capture keeps moves and the release coming here once the pointer has left the button;
  // MouseMove and MouseUp rely on that to follow and end a press.
  SetControlStyle({csCaptureMouse, csDoubleClicks, csClickEvents});
  SetBounds(Left(), Top(), 23, 22);
  glyph_->SetOnChange(TNotifyEvent(this, &TSpeedButton::GlyphChanged));
}

TSpeedButton::~TSpeedButton() { glyph_->SetOnChange(nullptr); }

void TSpeedButton::GlyphChanged(TObject*) { Invalidate(); }

void TSpeedButton::SetAllowAllUp(bool v) {
  allowAllUp_ = v;
  UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(int32_t v) {
  groupIndex_ = v;
  // Written directly, since SetDown would refuse to raise a button while allowAllUp_ is false.
  if (v == 0) down_ = false;
  UpdateExclusive();
  Invalidate();
}

// With A and B in one group and A down, B.SetDown(true) sets B and then raises A through
// UpdateExclusive, while A.SetDown(false) changes nothing unless all may be up.
void TSpeedButton::SetDown(bool v) {
  // A button outside a group cannot stay down. While loading the value is kept, as the group index
  // may still be to come, and Loaded settles it.
  if (groupIndex_ == 0 && !Loading()) v = false;
  if (v == down_) return;
  // The last one of a group stays down unless all may be up.
  if (down_ && !v && !allowAllUp_ && !Loading()) return;
  down_ = v;
  Invalidate();
  // down_ must already be set here, because UpdateExclusive raises the others only if this button
  // is down.
  if (v) UpdateExclusive();
}

void TSpeedButton::Loaded() {
  TGraphicControl::Loaded();
  if (groupIndex_ == 0) down_ = false;
}

// Does nothing without a group or a parent, or while loading. The siblings' fields are written
// directly, as SetDown would keep the last down button down and would call back into this method.
void TSpeedButton::UpdateExclusive() {
  if (groupIndex_ == 0 || !Parent() || Loading()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
    if (!other || other == this || other->groupIndex_ != groupIndex_) continue;
    if (down_ && other->down_) {
      other->down_ = false;
      other->Invalidate();
    }
    // Copied even when this button is up, so the group takes the setting of the button that called
    // last.
    other->allowAllUp_ = allowAllUp_;
  }
}

void TSpeedButton::SetFlat(bool v) {
  flat_ = v;
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout v) {
  layout_ = v;
  Invalidate();
}

void TSpeedButton::SetMargin(int32_t v) {
  margin_ = std::max(v, -1);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(int32_t v) {
  if (v < 1 || v > 4) return;
  numGlyphs_ = v;
  Invalidate();
}

void TSpeedButton::SetSpacing(int32_t v) {
  spacing_ = v;
  Invalidate();
}

void TSpeedButton::SetTransparent(bool v) {
  transparent_ = v;
  Invalidate();
}

void TSpeedButton::Click() {
  // The state changes before the inherited Click, so what that calls sees the new one. Unless all
  // may be up, clicking a button that is already down leaves it down.
  if (groupIndex_ != 0) SetDown(allowAllUp_ ? !down_ : true);
  TGraphicControl::Click();
}

// Its own notice (no control named) lights a flat button; the parent hears of it as well.
void TSpeedButton::CMMouseEnter(TControl* control) {
  if (!control) {
    // Kept for buttons that are not flat or not enabled too, so the frame is right if either
    // changes under the pointer.
    hot_ = true;
    if (flat_ && Enabled()) Invalidate();
  }
  TGraphicControl::CMMouseEnter(control);
}

void TSpeedButton::CMMouseLeave(TControl* control) {
  if (!control) {
    hot_ = false;
    if (flat_ && Enabled()) Invalidate();
  }
  TGraphicControl::CMMouseLeave(control);
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft && Enabled()) {
    // tracking_ lasts from the press to the release, while pressed_ says whether the button looks
    // pushed at the moment and follows the pointer in between.
    tracking_ = pressed_ = true;
    Invalidate();
  }
  TGraphicControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (tracking_) {
    // Positions count from the button's corner, so at width 23 the columns 0 to 22 are inside.
    // Only crossing the edge causes a repaint.
    const bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
    if (inside != pressed_) {
      pressed_ = inside;
      Invalidate();
    }
  }
  TGraphicControl::MouseMove(shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft && tracking_) {
    tracking_ = pressed_ = false;
    Invalidate();
  }
  TGraphicControl::MouseUp(button, shift, x, y);
}

// The background and frame come first, chosen by state, then the glyph and caption on top.
void TSpeedButton::Paint() {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  DeviceContext& dc = *canvas->Handle();
  const TRect r = ClientRect();
  const bool enabled = Enabled();
  TRect content = r;
  if (flat_) {
    // Flat: only the frame when the mouse is over it, or sunken while down.
    if (!transparent_ || down_ || pressed_) Fill(dc, r, Color());
    TRect e = r;
    if (pressed_ || down_) {
      DrawEdge(dc, e, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
      // BF_ADJUST has shrunk e to the inside of the frame, so the pattern does not cover the edge.
      if (down_ && !pressed_) DrawScrollTrack(dc, e, {0, 0}, false);
    } else if (hot_ && enabled) {
      DrawEdge(dc, e, BDR_RAISEDINNER, BF_RECT);
    }
  } else if (pressed_) {
    TRect e = r;
    DrawEdge(dc, e, EDGE_SUNKEN, BF_RECT | BF_SOFT | BF_MIDDLE);
  } else if (down_) {
    DrawButtonFace(dc, r, TFaceState::Down);
  } else {
    DrawButtonFace(dc, r, TFaceState::Up);
  }
  // Keeps two pixels free for the frame: a 23 by 22 button leaves 19 by 18 at (2, 2), or at (3, 3)
  // while pressed or down.
  InflateRect(content, -2, -2);
  if (pressed_ || down_) OffsetRect(content, 1, 1);
  dc.SelectFont(Font()->ToLogFont());
  const TGlyphLayout l = LayoutGlyph(content, GlyphSize(*glyph_, numGlyphs_),
                                     CaptionSize(dc, Caption()), layout_, margin_, spacing_);
  // Disabled comes before down, and down before pressed. With a strip of two images, a down button
  // asks for image 3 and DrawGlyph gives it the first.
  const int image = !enabled ? 1 : down_ ? 3 : pressed_ ? 2 : 0;
  if (!l.glyph.IsEmpty())
    DrawGlyph(dc, *glyph_, numGlyphs_, image, l.glyph.Left, l.glyph.Top, enabled);
  DrawControlText(dc, Caption(), l.text, DT_SINGLELINE | DT_NOCLIP, enabled, Font()->Color());
}

// GroupIndex stands before Down: outside loading SetDown turns true into false while the group is
// 0, so code that sets these in list order needs the group first.
ZUN_PUBLISHED(
    TSpeedButton, controlprops::Anchors(),
    BoolProp("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false),
    IntProp("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0),
    BoolProp("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false),
    controlprops::Caption(), controlprops::Enabled(),
    BoolProp("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false),
    controlprops::Font(), ObjectProp("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph),
    EnumProp("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout, kButtonLayoutNames)
        .Default(blGlyphLeft),
    IntProp("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1),
    IntProp("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1),
    controlprops::ParentFont(), controlprops::ParentShowHint(), controlprops::PopupMenu(),
    controlprops::ShowHint(),
    IntProp("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4),
    BoolProp("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent)
        .Default(true),
    controlprops::Visible(), controlprops::Hint(), controlprops::OnClick(),
    controlprops::OnDblClick(), controlprops::OnMouseDown(), controlprops::OnMouseMove(),
    controlprops::OnMouseUp())
ZUN_REGISTER_CLASS(TSpeedButton)

}  // namespace zun::platform
