/*
 * Implements five controls that frame, decorate or divide a form: panel, image, bevel, shape and
 * splitter. Property setters store their value and then ask for a repaint, a new layout or a new
 * window, and Paint later draws from the stored state. The image and the shape own their picture,
 * pen and brush and listen to them, so editing one of those objects also leads to a repaint. The
 * splitter instead carries state from mouse press to release and resizes the aligned control
 * beside it. A list after each class publishes its properties and registers the concrete ones.
 */
#include "platform/forms/ExtCtrls.h"

#include <algorithm>

namespace zun::platform {

ZUN_PUBLISHED(TCustomPanel)

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  // Replaces the whole style set, so a flag the base constructor set stays only if it is listed
  // here. csOpaque is a promise that Paint covers the entire client area, which the frames and the
  // final FillRect do together.
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                   csDoubleClicks, csReplicatable});
  SetBounds(Left(), Top(), 185, 41);
  SetColor(clBtnFace);
}

// Only the caption moves, so a repaint is enough; the bevel and border setters also realign
// because AdjustClientRect depends on their values.
void TCustomPanel::SetAlignment(TAlignment v) {
  alignment_ = v;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel v) {
  bevelInner_ = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel v) {
  bevelOuter_ = v;
  Realign();
  Invalidate();
}

// A width below 1 is ignored and the old one stays. To have no bevel, set the bevel itself to
// bvNone, which also frees its share of the inset.
void TCustomPanel::SetBevelWidth(int32_t v) {
  if (v < 1) return;
  bevelWidth_ = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int32_t v) {
  if (v < 0) return;
  borderWidth_ = v;
  Realign();
  Invalidate();
}

// Paint never looks at the border style; the change takes effect by recreating the window. The
// equality test spares that cost when nothing changes.
void TCustomPanel::SetBorderStyle(TBorderStyle v) {
  if (borderStyle_ == v) return;
  borderStyle_ = v;
  RecreateWnd();
}

// Keeps aligned children off the frames that Paint draws, so both must count the same widths. With
// a border of 2, a bevel width of 1 and both bevels on, the inset is 2 + 1 + 1 = 4, and an area of
// 185 by 41 shrinks to 177 by 33.
void TCustomPanel::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  int32_t inset = borderWidth_;
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  InflateRect(rect, -inset, -inset);
}

// Works from the outside in: Frame3D draws a frame and shrinks r by its width, so each call starts
// where the last one ended and r finally holds the interior. The order outer bevel, border, inner
// bevel therefore decides where each one lands.
void TCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = GetClientRect();
  auto bevel = [&](TPanelBevel b) {
    const bool lowered = b == bvLowered;
    Frame3D(canvas, r, lowered ? clBtnShadow : clBtnHighlight,
            lowered ? clBtnHighlight : clBtnShadow, bevelWidth_);
  };
  if (bevelOuter_ != bvNone) bevel(bevelOuter_);
  // The border is a frame with both sides in the panel's own colour, so it shows as a plain gap
  // between the two bevels.
  Frame3D(canvas, r, Color(), Color(), borderWidth_);
  if (bevelInner_ != bvNone) bevel(bevelInner_);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(r);
  // A clear brush keeps the text from painting a background box behind the caption.
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  const int32_t h = canvas->TextHeight("W");
  // Centres a strip one text line high in the interior. With r from 1 to 40 and a line height of
  // 13, Top becomes (40 + 1 - 13) / 2 = 14 and Bottom 27. Top must be set first, since Bottom is
  // derived from it.
  r.Top = (r.Bottom + r.Top - h) / 2;
  r.Bottom = r.Top + h;
  // Indexed by the numeric value of alignment_, so the entries must stay in the order of the
  // TAlignment enumerators.
  static const uint32_t kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  canvas->Handle()->DrawText(Caption(), r,
                             DT_EXPANDTABS | DT_VCENTER | kAlign[static_cast<int>(alignment_)]);
}

ZUN_PUBLISHED(
    TPanel, controlprops::Align(),
    EnumProp("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, kAlignmentNames)
        .Default(taCenter),
    EnumProp("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner,
             kPanelBevelNames)
        .Default(bvNone),
    EnumProp("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter,
             kPanelBevelNames)
        .Default(bvRaised),
    IntProp("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1),
    IntProp("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0),
    EnumProp("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle,
             kBorderStyleNames)
        .Default(TBorderStyle::bsNone),
    controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
    BoolProp("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint)
        .Default(true),
    controlprops::Caption(), controlprops::Color(), controlprops::Ctl3D(), controlprops::Font(),
    BoolProp("Locked", &TCustomPanel::Locked, &TCustomPanel::SetLocked).Default(false),
    controlprops::ParentColor(), controlprops::ParentCtl3D(), controlprops::ParentFont(),
    controlprops::ParentShowHint(), controlprops::PopupMenu(), controlprops::ShowHint(),
    controlprops::TabOrder(), controlprops::TabStop(), controlprops::Visible(),
    controlprops::OnClick(), controlprops::OnDblClick(), controlprops::OnDragDrop(),
    controlprops::OnDragOver(), controlprops::OnEndDrag(), controlprops::OnEnter(),
    controlprops::OnExit(), controlprops::OnMouseDown(), controlprops::OnMouseMove(),
    controlprops::OnMouseUp(), controlprops::OnResize(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TPanel)

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  picture_->SetOnChange(TNotifyEvent(this, &TImage::PictureChanged));
  // UpdateOpacity, reached through SetBounds, reads picture_, so the picture has to exist by now;
  // the initializer list sees to that. Bounds set by the base constructor do not get here, because
  // virtual calls made there stop at the base class.
  SetBounds(Left(), Top(), 105, 105);
}

// The picture is destroyed after this body has run. Clearing the handler first keeps it from
// calling PictureChanged on a control that is already being torn down.
TImage::~TImage() { picture_->SetOnChange(nullptr); }

// Has no equality test, unlike the two setters below: setting true again fits the control to its
// picture once more after something else has resized it.
void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  PictureChanged(this);
}

void TImage::SetCenter(bool v) {
  if (center_ == v) return;
  center_ = v;
  PictureChanged(this);
}

void TImage::SetStretch(bool v) {
  if (stretch_ == v) return;
  stretch_ = v;
  PictureChanged(this);
}

// Stretch wins over centring and ignores the picture's proportions. A centred 45 by 25 picture in
// a 105 by 105 control lands at (30, 40). One that is 205 wide starts at -50, so both sides are
// cut equally.
TRect TImage::DestRect() const {
  if (stretch_) return ClientRect();
  const int32_t w = picture_->Width(), h = picture_->Height();
  if (center_) return Bounds((Width() - w) / 2, (Height() - h) / 2, w, h);
  return Rect(0, 0, w, h);
}

void TImage::PictureChanged(TObject*) {
  const int32_t w = picture_->Width(), h = picture_->Height();
  // An empty picture leaves the size alone, so that clearing it does not collapse the control to
  // nothing.
  if (autoSize_ && w > 0 && h > 0) SetBounds(Left(), Top(), w, h);
  // SetBounds has done this already when the size was fitted, but without AutoSize a new picture
  // of another size or kind arrives only by this path.
  UpdateOpacity();
  Invalidate();
}

void TImage::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  TGraphicControl::SetBounds(left, top, width, height);
  // An aligned image may grow past its picture; its parent then shows around it.
  UpdateOpacity();
}

void TImage::UpdateOpacity() {
  // A bitmap that covers the whole control paints all of it.
  const int32_t w = picture_->Width(), h = picture_->Height();
  TControlStyle style = ControlStyle();
  // The cast gives null for no graphic as well as for other kinds of graphic, and both count as
  // not opaque. The test uses the picture's natural size, so a small bitmap that is stretched over
  // the control also counts as not opaque.
  if (dynamic_cast<TBitmap*>(picture_->Graphic()) && w >= Width() && h >= Height())
    style.Include(csOpaque);
  else
    style.Exclude(csOpaque);
  SetControlStyle(style);
}

void TImage::Paint() {
  TCanvas* canvas = Canvas();
  // At design time a dashed outline shows where the control is, even without a picture. It is
  // drawn first, so a picture may cover it.
  if (Designing()) {
    canvas->Pen()->SetStyle(psDash);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(0, 0, Width(), Height());
  }
  if (TGraphic* g = picture_->Graphic(); g && !g->Empty()) canvas->StretchDraw(DestRect(), g);
}

ZUN_PUBLISHED(TImage, controlprops::Align(),
              BoolProp("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false),
              BoolProp("Center", &TImage::Center, &TImage::SetCenter).Default(false),
              controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
              controlprops::ParentShowHint(),
              ObjectProp("Picture", &TImage::Picture, &TImage::SetPicture),
              controlprops::PopupMenu(), controlprops::ShowHint(),
              BoolProp("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false),
              controlprops::Visible(), controlprops::OnClick(), controlprops::OnDblClick(),
              controlprops::OnDragDrop(), controlprops::OnDragOver(), controlprops::OnEndDrag(),
              controlprops::OnMouseDown(), controlprops::OnMouseMove(), controlprops::OnMouseUp(),
              controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TImage)

}  // namespace zun::platform

namespace zun::platform {

// --- bevels ---

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
  // Leaves out csOpaque because Paint draws only lines; the parent has to fill everything between
  // them.
  SetControlStyle({csReplicatable});
  SetBounds(Left(), Top(), 50, 50);
}

void TBevel::SetShape(TBevelShape v) {
  if (shape_ == v) return;
  shape_ = v;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle v) {
  if (style_ == v) return;
  style_ = v;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas* canvas = Canvas();
  // The names dark and light fit the lowered style. For a raised bevel the two colours trade
  // places, and the drawing code below stays the same for both.
  const bool lowered = style_ == TBevelStyle::bsLowered;
  const TColor dark = lowered ? clBtnShadow : clBtnHighlight;
  const TColor light = lowered ? clBtnHighlight : clBtnShadow;
  const int32_t w = Width(), h = Height();
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  auto line = [&](TColor c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // LineTo leaves out its end point, as in GDI, which is why callers pass w or h rather than w -
    // 1 or h - 1 to reach the last pixel.
    canvas->Pen()->SetColor(c);
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
  };
  // A box edge: `tl` up the left side and along the top, `br` down the right and back along
  // the bottom, each corner drawn once.
  auto box = [&](int32_t l, int32_t t, int32_t r, int32_t b, TColor tl, TColor br) {
    canvas->Pen()->SetColor(tl);
    canvas->MoveTo(l, b);
    canvas->LineTo(l, t);
    canvas->LineTo(r, t);
    // The pen position is still (r, t), so the second colour goes on from there without a MoveTo.
    // It stops short of (l, b), which the first stroke has drawn.
    canvas->Pen()->SetColor(br);
    canvas->LineTo(r, b);
    canvas->LineTo(l, b);
  };
  switch (shape_) {
    case TBevelShape::bsBox:
      box(0, 0, w - 1, h - 1, dark, light);
      break;
    case TBevelShape::bsFrame:
      // Two boxes, the lighter one a pixel in and to the right, so the edge looks cut in.
      box(1, 1, w - 1, h - 1, light, light);
      // Drawn second so that the dark box wins where the two cross. At a width of 50 it spans
      // columns 0 to 48 and the light box 1 to 49, filling the control exactly.
      box(0, 0, w - 2, h - 2, dark, dark);
      break;
    case TBevelShape::bsTopLine:
      line(dark, 0, 0, w, 0);
      line(light, 0, 1, w, 1);
      break;
    case TBevelShape::bsBottomLine:
      line(dark, 0, h - 2, w, h - 2);
      line(light, 0, h - 1, w, h - 1);
      break;
    case TBevelShape::bsLeftLine:
      line(dark, 0, 0, 0, h);
      line(light, 1, 0, 1, h);
      break;
    case TBevelShape::bsRightLine:
      line(dark, w - 2, 0, w - 2, h);
      line(light, w - 1, 0, w - 1, h);
      break;
    // Draws nothing: the bevel only takes up room in the layout.
    case TBevelShape::bsSpacer:
      break;
  }
}

ZUN_PUBLISHED(TBevel, controlprops::Align(), controlprops::ParentShowHint(),
              EnumProp("Shape", &TBevel::Shape, &TBevel::SetShape, kBevelShapeNames)
                  .Default(TBevelShape::bsBox),
              controlprops::ShowHint(),
              EnumProp("Style", &TBevel::Style, &TBevel::SetStyle, kBevelStyleNames)
                  .Default(TBevelStyle::bsLowered),
              controlprops::Visible())
ZUN_REGISTER_CLASS(TBevel)

// --- shapes ---

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
  SetControlStyle({csReplicatable});
  SetBounds(Left(), Top(), 65, 65);
  // Set before the handlers are attached, so the initial colour causes no StyleChanged call.
  brush_->SetColor(clWhite);
  pen_->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
  brush_->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
}

TShape::~TShape() {
  // The pen and brush outlive this body, so they are detached before their own destruction, while
  // the shape can still be called.
  pen_->SetOnChange(nullptr);
  brush_->SetOnChange(nullptr);
}

void TShape::StyleChanged(TObject*) { Invalidate(); }

void TShape::SetShape(TShapeType v) {
  if (shape_ == v) return;
  shape_ = v;
  Invalidate();
}

void TShape::Paint() {
  TCanvas* canvas = Canvas();
  // The canvas gets copies. Paint changes the canvas pen and brush further down, and doing that to
  // pen_ and brush_ would lose the user's settings and trigger another repaint through
  // StyleChanged.
  canvas->Pen()->Assign(pen_.get());
  canvas->Brush()->Assign(brush_.get());
  // The pen's width is kept inside the control: half of it on each side of the outline.
  const int32_t pw = pen_->Width();
  int32_t x = pw / 2, y = x;
  int32_t w = Width() - pw + 1, h = Height() - pw + 1;
  // A pen of width 0 still draws a line one pixel wide, so it needs the same box as width 1. For a
  // 65 pixel control, 65 - 0 + 1 = 66 is brought back to 65.
  if (pw == 0) {
    --w;
    --h;
  }
  const bool square = shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle;
  // Takes the largest square that fits and centres it: in a 100 by 60 control with a pen of 1, the
  // side is 60 and x moves to 20.
  if (square) {
    const int32_t s = std::min(w, h);
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  // The outline's box; corners are a quarter of the smaller side.
  auto draw = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
    switch (shape_) {
      case stRectangle:
      case stSquare:
        canvas->Rectangle(l, t, r, b);
        break;
      case stRoundRect:
      case stRoundSquare: {
        const int32_t corner = std::min(r - l, b - t) / 4;
        canvas->RoundRect(l, t, r, b, corner, corner);
        break;
      }
      case stEllipse:
      case stCircle:
        canvas->Ellipse(l, t, r, b);
        break;
    }
  };
  if (pw <= 1) {
    draw(x, y, x + w, y + h);
    return;
  }
  // A wide pen is solid and centred on the outline, as GDI draws it: the shape in the pen's
  // colour, then the brush's shape inside it. Without a pen the shapes fill one pixel less at
  // the right and bottom, hence the +1.
  const int32_t l = x - pw / 2, t = y - pw / 2, r = x + w - 1 + (pw - pw / 2),
                b = y + h - 1 + (pw - pw / 2);
  // Example for a 65 pixel control and a pen of 5: x is 2 and w is 61, so l is 0 and r is 65. The
  // outer shape covers pixels 0 to 64 and the inner one 5 to 59, which leaves 5 on each side.
  canvas->Pen()->SetStyle(psClear);
  if (pen_->Style() != psClear) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(pen_->Color());
    draw(l, t, r + 1, b + 1);
  }
  canvas->Brush()->Assign(brush_.get());
  // Once the pen's two sides meet there is no inside left to draw: at 65 pixels a pen of 32 leaves
  // one pixel, and a pen of 33 none.
  if (r - l > 2 * pw && b - t > 2 * pw) draw(l + pw, t + pw, r - pw + 1, b - pw + 1);
}

ZUN_PUBLISHED(
    TShape, controlprops::Align(), ObjectProp("Brush", &TShape::Brush, &TShape::SetBrush),
    controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
    controlprops::ParentShowHint(), ObjectProp("Pen", &TShape::Pen, &TShape::SetPen),
    EnumProp("Shape", &TShape::Shape, &TShape::SetShape, kShapeTypeNames).Default(stRectangle),
    controlprops::ShowHint(), controlprops::Visible(), controlprops::OnDragDrop(),
    controlprops::OnDragOver(), controlprops::OnEndDrag(), controlprops::OnMouseDown(),
    controlprops::OnMouseMove(), controlprops::OnMouseUp(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TShape)

// --- splitters ---

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  // Capturing the mouse keeps move and release events coming here while the pointer is outside the
  // bar, which is only 3 pixels thick.
  SetControlStyle({csCaptureMouse});
  SetAlign(alLeft);
  SetBounds(Left(), Top(), 3, 100);
  SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool v) {
  beveled_ = v;
  Invalidate();
}

void TSplitter::SetAlignAndCursor(TAlign v) {
  SetAlign(v);
  // The default cursor follows the direction; one the layout chose stays.
  const bool vertical = v == alLeft || v == alRight;
  if (vertical && Cursor() == crVSplit) SetCursor(crHSplit);
  if (!vertical && Cursor() == crHSplit) SetCursor(crVSplit);
}

// Finds the control a drag will resize: a visible sibling with the same alignment whose edge meets
// the splitter exactly, such as a left panel ending at 120 beside a splitter whose Left is 120. A
// gap of even one pixel gives null, and then no drag starts. The first match in the parent's order
// is taken.
TControl* TSplitter::Neighbour() const {
  TWinControl* parent = Parent();
  if (!parent) return nullptr;
  // The control whose far edge (as both are aligned) touches the splitter's near edge.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    const TRect r = c->BoundsRect();
    const bool touches = (Align() == alLeft && r.Right == Left()) ||
                         (Align() == alRight && r.Left == Left() + Width()) ||
                         (Align() == alTop && r.Bottom == Top()) ||
                         (Align() == alBottom && r.Top == Top() + Height());
    if (touches) return c;
  }
  return nullptr;
}

// Needs a drag in progress, which also guarantees a parent. It compares screen positions because
// the splitter itself moves as its neighbour is resized, which would shift client coordinates.
// With a start size of 120 and the pointer 40 to the right, a left neighbour becomes 160 and a
// right one 80.
int32_t TSplitter::NewSize(int32_t x, int32_t y) const {
  const TPoint at = ClientToScreen({x, y});
  int32_t delta = Vertical() ? at.X - downAt_.X : at.Y - downAt_.Y;
  if (Align() == alRight || Align() == alBottom) delta = -delta;
  int32_t size = startSize_ + delta;
  // The rest of the parent (besides the other aligned controls) keeps MinSize too.
  TWinControl* parent = Parent();
  // Starts from the full client extent and takes off each visible control aligned along the same
  // axis, the splitter included but not the neighbour. With 400 in all, a splitter of 3 and
  // another panel of 100, 297 remain, so a MinSize of 30 caps the neighbour at 267.
  int32_t room = Vertical() ? parent->ClientWidth() : parent->ClientHeight();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == dragging_ || !c->Visible()) continue;
    const bool across = Vertical() ? (c->Align() == alLeft || c->Align() == alRight)
                                   : (c->Align() == alTop || c->Align() == alBottom);
    if (across) room -= Vertical() ? c->Width() : c->Height();
  }
  size = std::min(size, room - minSize_);
  // Runs after the cap, so MinSize wins over it when room is short. With a MinSize of 30, sizes 15
  // to 29 become 30, while 14 and less snap shut to 0 if AutoSnap is on and become 30 if it is
  // off.
  if (size < minSize_) size = (autoSnap_ && size < minSize_ / 2) ? 0 : minSize_;
  return std::max(size, 0);
}

void TSplitter::Apply(int32_t size) {
  if (!dragging_) return;
  if (Vertical())
    dragging_->SetWidth(size);
  else
    dragging_->SetHeight(size);
  // Fires on each call, even if the size came out unchanged; under rsUpdate that means for each
  // mouse move of the drag.
  onMoved_(this);
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || resizeStyle_ == rsNone) return;
  // A non-null dragging_ is what marks a drag in progress for MouseMove, MouseUp and Apply. The
  // start position and size stay fixed until release, so each new size is worked out from them and
  // rounding or clamping does not build up.
  dragging_ = Neighbour();
  if (!dragging_) return;
  downAt_ = ClientToScreen({x, y});
  startSize_ = Vertical() ? dragging_->Width() : dragging_->Height();
}

void TSplitter::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TGraphicControl::MouseMove(shift, x, y);
  // Styles other than rsUpdate leave the neighbour as it is until the button is released.
  if (dragging_ && resizeStyle_ == rsUpdate) Apply(NewSize(x, y));
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (dragging_ && button == mbLeft) {
    Apply(NewSize(x, y));
    // Cleared before the inherited call, so code that runs from there finds the drag finished.
    dragging_ = nullptr;
  }
  TGraphicControl::MouseUp(button, shift, x, y);
}

void TSplitter::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = GetClientRect();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(r);
  // Drawn over the fill; at the default thickness of 3 the two edges leave a single pixel of the
  // splitter's colour between them.
  if (beveled_) Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
}

namespace {
// Publishes Align with the splitter's own setter in place of the common one, so that choosing
// alTop, for example, also turns the default crHSplit cursor into crVSplit.
TPropInfo SplitterAlign() {
  return published::EnumProp("Align", &TControl::Align, &TSplitter::SetAlignAndCursor, kAlignNames)
      .Default(alLeft);
}
}  // namespace

ZUN_PUBLISHED(TSplitter, SplitterAlign(),
              BoolProp("AutoSnap", &TSplitter::AutoSnap, &TSplitter::SetAutoSnap).Default(true),
              BoolProp("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled).Default(false),
              controlprops::Color(), controlprops::Cursor().Default(crHSplit),
              IntProp("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30),
              controlprops::ParentColor(),
              EnumProp("ResizeStyle", &TSplitter::ResizeStyle, &TSplitter::SetResizeStyle,
                       kResizeStyleNames)
                  .Default(rsPattern),
              controlprops::Visible(),
              EventProp("OnMoved", &TSplitter::OnMoved, &TSplitter::SetOnMoved))
ZUN_REGISTER_CLASS(TSplitter)

}  // namespace zun::platform
