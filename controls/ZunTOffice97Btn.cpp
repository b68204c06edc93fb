// The flat button with its lamp.
#include "controls/ZunTOffice97Btn.h"

#include "decoration/LedRenderer.h"
#include "decoration/TextureRenderer.h"

namespace zun {
using namespace zun::platform;

// Layouts written by earlier versions always hold RoundSize (they left out only 15, a value
// that no new button has); 20, the value every new button starts with, is left out here, so a
// button reads back with the corners it was written with.
ZUN_PUBLISHED(
    TOffice97Btn, StringProp("Caption", &TOffice97Btn::Caption, &TOffice97Btn::SetCaption),
    ColorProp("BorderColor", &TOffice97Btn::BorderColor, &TOffice97Btn::SetBorderColor)
        .Default(clGray),
    controlprops::Font(),
    ColorProp("LedNormal", &TOffice97Btn::LedNormal, &TOffice97Btn::SetLedNormal),
    ColorProp("LedIn", &TOffice97Btn::LedIn, &TOffice97Btn::SetLedIn),
    ColorProp("LedOut", &TOffice97Btn::LedOut, &TOffice97Btn::SetLedOut),
    IntProp("RoundSize", &TOffice97Btn::RoundSize, &TOffice97Btn::SetRoundSize).Default(20),
    ObjectProp("Font3D", &TOffice97Btn::Font3D, &TOffice97Btn::SetFont3D),
    RefProp("Background", &TOffice97Btn::Background, &TOffice97Btn::SetBackground),
    ObjectProp("AboutComponent", &TOffice97Btn::AboutComponent, &TOffice97Btn::SetAboutComponent),
    controlprops::Enabled(), controlprops::ShowHint(), controlprops::Visible(),
    controlprops::OnClick(), controlprops::OnDblClick(), controlprops::OnMouseDown(),
    controlprops::OnMouseMove(), controlprops::OnMouseUp())
ZUN_REGISTER_CLASS(TOffice97Btn)

TOffice97Btn::TOffice97Btn(TComponent* owner) : TGraphicControl(owner) {
  // No double clicks: the second press of one arrives as a plain press (and click).
  SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption});
  font3D_ = std::make_unique<TFont3D>(this);
  SetBounds(Left(), Top(), 100, 25);
}

TOffice97Btn::~TOffice97Btn() {
  background_.Set(nullptr);
  about_.Release();
  font3D_.reset();
}

void TOffice97Btn::SetCaption(const TCaption& v) {
  if (v != Text()) SetText(v);
  Invalidate();
}

void TOffice97Btn::SetBorderColor(TColor v) {
  borderColor_ = v;
  Invalidate();
}

void TOffice97Btn::SetLedNormal(TColor v) {
  ledNormal_ = v;
  Invalidate();
}

void TOffice97Btn::SetRoundSize(int32_t v) {
  if (v == roundSize_) return;
  roundSize_ = v;
  Invalidate();
}

void TOffice97Btn::SetFont3D(TFont3D* v) {
  if (v != font3D_.get()) font3D_->Assign(v);
  Invalidate();
}

void TOffice97Btn::SetBackground(TBackground* v) {
  background_.Set(v);
  Invalidate();
}

void TOffice97Btn::Loaded() { TGraphicControl::Loaded(); }

void TOffice97Btn::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // A button on its own way out has nothing left to repaint.
  if (background_.Notification(component, operation) && !IsDestroying()) Invalidate();
}

// --- the interaction state

void TOffice97Btn::CMMouseEnter(TControl*) {
  mouseInside_ = true;
  pressOffset_ = pressed_ ? 1 : 0;
  PaintNow();
}

void TOffice97Btn::CMMouseLeave(TControl*) {
  mouseInside_ = false;
  pressOffset_ = 0;
  PaintNow();
}

void TOffice97Btn::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (!pressed_) {
    pressed_ = true;
    pressOffset_ = 1;
    PaintNow();
  }
  TGraphicControl::MouseDown(button, shift, x, y);
}

void TOffice97Btn::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (pressed_) {
    pressed_ = false;
    pressOffset_ = 0;
    PaintNow();
  }
  TGraphicControl::MouseUp(button, shift, x, y);
}

// A state change is shown straight away on the canvas rather than left to the next paint
// cycle; a button that is nowhere to be seen has nothing to paint on.
void TOffice97Btn::PaintNow() {
  if (!Parent() || !Showing()) return;
  Paint();
}

void TOffice97Btn::Paint() {
  PaintOffice97Btn(*this, Canvas()->Handle(), mouseInside_, pressed_, pressOffset_);
}

// --- the picture

namespace {

// A picture of part of the button: a bitmap of part's size whose canvas draws in button
// coordinates, so that each step paints only what part needs.
struct PartPicture {
  TBitmap bitmap;
  TCanvas& canvas;
  explicit PartPicture(const TRect& part)
      : bitmap(int32_t(part.Width()), int32_t(part.Height())), canvas(*bitmap.Canvas()) {
    canvas.Handle()->SetViewportOrg(-part.Left, -part.Top);
  }
};

// The face over part: the background, the bevel that the rounded shape cuts out of two offset
// outlines, and around the shape what the mask leaves there.
void PaintFace(const TOffice97Btn& button, PartPicture& face, const TRect& part, bool mouseInside,
               bool pressed) {
  const int32_t W = button.Width(), H = button.Height();
  const int32_t rs = button.RoundSize();
  TCanvas& faceCanvas = face.canvas;
  if (const TBackground* background = button.Background())
    PaintBackground(*background, faceCanvas.Handle(), W, H, !(pressed && mouseInside));

  // The rounded shape, in a colour the face cannot be confused with.
  PartPicture mask(part);
  TCanvas& maskCanvas = mask.canvas;
  maskCanvas.Brush()->SetStyle(TBrushStyle::bsSolid);
  maskCanvas.Brush()->SetColor(clRed);
  maskCanvas.Pen()->SetColor(clRed);
  maskCanvas.Pen()->SetWidth(1);
  maskCanvas.RoundRect(3, 3, W - 3, H - 3, rs, rs);

  // Two offset outlines, of which the cut below leaves one side each: the bevel.
  faceCanvas.Brush()->SetStyle(TBrushStyle::bsClear);
  faceCanvas.Pen()->SetWidth(1);
  faceCanvas.Pen()->SetColor(pressed ? clBtnShadow : clBtnHighlight);
  faceCanvas.RoundRect(2, 2, W - 3, H - 3, rs, rs);
  faceCanvas.Pen()->SetColor(pressed ? clBtnHighlight : clBtnShadow);
  faceCanvas.RoundRect(3, 3, W - 1, H - 1, rs, rs);

  DrawTransparent(faceCanvas.Handle(), mask.bitmap.Image(), part.Left, part.Top, ColorToRGB(clRed));
}

}  // namespace

void PaintOffice97Btn(const TOffice97Btn& button, HDC dc, bool mouseInside, bool pressed,
                      uint16_t pressOffset) {
  const int32_t W = button.Width(), H = button.Height();
  const int32_t rs = button.RoundSize();
  // A size that cannot be a bitmap fails as it did when the whole button was composed.
  if (W < 0 || H < 0 || int64_t(W) * int64_t(H) > Bitmap::kMaxPixels)
    throw EOutOfResources(SOutOfResources);
  // Every step below is pixel for pixel, so only the part that dc shows is composed.
  const TRect part = dc->VisiblePart(W, H);
  if (part.IsEmpty()) return;
  PartPicture face(part), result(part);
  TCanvas& faceCanvas = face.canvas;
  TCanvas& resultCanvas = result.canvas;
  PaintFace(button, face, part, mouseInside, pressed);

  // The key is the face's top-left pixel; where that corner is not shown, it is composed alone.
  COLORREF key;
  if (part.Left == 0 && part.Top == 0) {
    key = faceCanvas.Handle()->GetPixel(0, 0);
  } else {
    const TRect corner = Rect(0, 0, 1, 1);
    PartPicture cornerFace(corner);
    PaintFace(button, cornerFace, corner, mouseInside, pressed);
    key = cornerFace.canvas.Handle()->GetPixel(0, 0);
  }

  const int32_t ledLeft = 7 + pressOffset;
  const int32_t ledTop = (H - 10) / 2 + pressOffset;
  resultCanvas.SetFont(button.Font());

  faceCanvas.Pen()->SetColor(mouseInside ? clBtnHighlight : button.BorderColor());
  faceCanvas.RoundRect(2, 2, W - 2, H - 2, rs, rs);

  // What the surface shows at the button's place, seen through every pixel of the key colour.
  const int32_t w = int32_t(part.Width()), h = int32_t(part.Height());
  resultCanvas.Handle()->BitBlt(part.Left, part.Top, w, h, *dc, part.Left, part.Top, SRCCOPY);
  DrawTransparent(resultCanvas.Handle(), face.bitmap.Image(), part.Left, part.Top, key);

  DrawLed(resultCanvas.Handle(), ledLeft, ledTop,
          !mouseInside ? button.LedNormal()
          : pressed    ? button.LedIn()
                       : button.LedOut());

  const TFont3D& font3D = *button.Font3D();
  const TSize text = resultCanvas.TextExtent(button.Caption());
  // Offset and Repetitionwidth come from stored layouts and may be anything: the margin and
  // the rectangle are summed in 64 bits and clamped, not wrapped.
  const int64_t m = int64_t(font3D.Offset()) + font3D.Repetitionwidth();
  const int64_t x = (int64_t(W) - text.cx) / 2 + ledLeft;
  const int64_t y = (int64_t(H) - text.cy) / 2 + pressOffset;
  const TRect captionRect{ClampCoord(x - m), ClampCoord(y - m), ClampCoord(x + text.cx + m),
                          ClampCoord(y + text.cy + m)};
  Draw3DText(font3D, *button.Font(), resultCanvas.Handle(), captionRect, button.Caption(),
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);

  dc->BitBlt(part.Left, part.Top, w, h, *resultCanvas.Handle(), part.Left, part.Top, SRCCOPY);
}

}  // namespace zun
