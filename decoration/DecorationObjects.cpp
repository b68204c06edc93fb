// The decoration objects: settings, their checks and the change notice.
#include "decoration/ZunClasses.h"
#include "platform/forms/Controls.h"

namespace zun {

namespace {

// Step 1 of every change notice: a control owner is marked for a later paint. Text, frame and
// gradient settings qualify any control; texture and brush settings only a windowed one.
void RepaintOwner(TComponent* owner, bool windowedOnly) {
  // An object without an owner has nothing to repaint; its notice still goes on to Changed().
  if (!owner) return;
  // The class test guards the unchecked cast below: an owner may be a component that is no
  // control, and it is then passed over in silence.
  if (windowedOnly ? owner->Is<platform::TWinControl>() : owner->Is<platform::TControl>())
    static_cast<platform::TControl*>(owner)->Invalidate();
}

}  // namespace

// --- TFont3D

ZUN_PUBLISHED(TFont3D,
              BoolProp("ThreeDimensional", &TFont3D::ThreeDimensional,
                       &TFont3D::SetThreeDimensional),
              ColorProp("Highlight", &TFont3D::Highlight, &TFont3D::SetHighlight),
              ColorProp("Shadow", &TFont3D::Shadow, &TFont3D::SetShadow),
              ColorProp("RepetitionColor", &TFont3D::RepetitionColor, &TFont3D::SetRepetitionColor),
              EnumProp("Repetition", &TFont3D::Repetition, &TFont3D::SetRepetition, kRepeatNames),
              IntProp("Repetitionwidth", &TFont3D::Repetitionwidth, &TFont3D::SetRepetitionwidth),
              IntProp("Offset", &TFont3D::Offset, &TFont3D::SetOffset),
              EnumProp("Style3D", &TFont3D::Style3D, &TFont3D::SetStyle3D, kStyle3DNames))
ZUN_REGISTER_CLASS(TFont3D)

TFont3D::TFont3D(TComponent* owner) : owner_(owner) {}

// Like the other setters of this class, this one never compares with the old value, so setting the
// same value again still marks the owner and notifies.
void TFont3D::SetThreeDimensional(bool v) {
  settings_.threeDimensional = v;
  NotifyChange();
}
void TFont3D::SetStyle3D(TStyle3D v) {
  settings_.style3D = v;
  NotifyChange();
}
void TFont3D::SetOffset(int32_t v) {
  // Zero or less is dropped, yet the notice goes out all the same: with an offset of 3,
  // SetOffset(0) leaves 3 and still repaints the owner.
  if (v > 0) settings_.offset = v;
  NotifyChange();
}
void TFont3D::SetRepetition(TRepeat v) {
  settings_.repetition = v;
  NotifyChange();
}
void TFont3D::SetRepetitionColor(TColor v) {
  settings_.repetitionColor = v;
  NotifyChange();
}
void TFont3D::SetRepetitionwidth(int32_t v) {
  // A refused width keeps the old one and, as with the offset, still sends the notice.
  if (v > 0) settings_.repetitionWidth = v;
  NotifyChange();
}
void TFont3D::SetShadow(TColor v) {
  settings_.shadow = v;
  NotifyChange();
}
void TFont3D::SetHighlight(TColor v) {
  settings_.highlight = v;
  NotifyChange();
}

void TFont3D::Assign(const TPersistent* source) {
  if (!source || !source->Is<TFont3D>()) return TGraphicsObject::Assign(source);
  const auto& s = static_cast<const TFont3D&>(*source);
  // The settings go over in one piece without passing through the setters, so a single notice
  // covers them all. The owner is not copied: each object goes on repainting its own control.
  settings_ = s.settings_;
  NotifyChange();
}

void TFont3D::NotifyChange() {
  RepaintOwner(owner_, false);
  Changed();
}

// --- TFrame

ZUN_PUBLISHED(TFrame, EventProp("OnChange", &TFrame::OnChange, &TFrame::SetOnChange),
              EnumProp("FrameStyle", &TFrame::FrameStyle, &TFrame::SetFrameStyle, kFrameStyleNames),
              ColorProp("Highlight", &TFrame::Highlight, &TFrame::SetHighlight),
              ColorProp("Shadow", &TFrame::Shadow, &TFrame::SetShadow),
              IntProp("Offset", &TFrame::Offset, &TFrame::SetOffset),
              ColorProp("Solid", &TFrame::Solid, &TFrame::SetSolid),
              IntProp("FrameWidth", &TFrame::FrameWidth, &TFrame::SetFrameWidth))
ZUN_REGISTER_CLASS(TFrame)

TFrame::TFrame(TComponent* owner) : owner_(owner) { UpdateTotalWidth(); }

// The total is derived from style, ring width and offset, so whatever changes one of the three
// must call this before NotifyChange(), or listeners would read a stale width. With ring width 2
// and offset 3, frameFramedUp takes 2 * 2 + 3 = 7, while frameRaised has one ring set, ignores the
// offset and takes 2.
void TFrame::UpdateTotalWidth() {
  totalWidth_ = FrameTotalWidth(frameStyle_, frameWidth_, offset_);
}

void TFrame::SetFrameStyle(TFrameStyle v) {
  frameStyle_ = v;
  UpdateTotalWidth();
  NotifyChange();
}
void TFrame::SetFrameWidth(int32_t v) {
  // Unlike the 3D text's setters, a refused value returns before the notice, so nothing is
  // repainted.
  if (v <= 0) return;
  frameWidth_ = v;
  UpdateTotalWidth();
  NotifyChange();
}
void TFrame::SetOffset(int32_t v) {
  // Zero is a valid offset here: the two ring sets of a framed style then lie directly against
  // each other.
  if (v < 0) return;
  offset_ = v;
  UpdateTotalWidth();
  NotifyChange();
}
// Colours do not enter the total width, so it is not recomputed. With clNone the lines of this
// colour are left out, but the rings still take up their width.
void TFrame::SetHighlight(TColor v) {
  highlight_ = v;
  NotifyChange();
}
void TFrame::SetShadow(TColor v) {
  shadow_ = v;
  NotifyChange();
}
void TFrame::SetSolid(TColor v) {
  solid_ = v;
  NotifyChange();
}

void TFrame::Assign(const TPersistent* source) {
  if (!source || !source->Is<TFrame>()) return TGraphicsObject::Assign(source);
  const auto& s = static_cast<const TFrame&>(*source);
  // Fields are copied one by one because the change handler stays behind: onChange_ belongs to
  // this frame, not to its settings.
  frameStyle_ = s.frameStyle_;
  highlight_ = s.highlight_;
  shadow_ = s.shadow_;
  offset_ = s.offset_;
  solid_ = s.solid_;
  frameWidth_ = s.frameWidth_;
  UpdateTotalWidth();
  NotifyChange();
}

void TFrame::NotifyChange() {
  RepaintOwner(owner_, false);
  // The handler runs after the fields and the total width have settled. One that sets a colour of
  // this same frame comes straight back here, since the setters do not compare values, so it must
  // end that loop itself.
  onChange_(this);
  Changed();
}

// --- TGradient

ZUN_PUBLISHED(TGradient,
              EnumProp("FillStyle", &TGradient::FillStyle, &TGradient::SetFillStyle, kFStyleNames),
              ColorProp("BeginColor", &TGradient::BeginColor, &TGradient::SetBeginColor),
              ColorProp("EndColor", &TGradient::EndColor, &TGradient::SetEndColor),
              IntProp("NoOfColors", &TGradient::NoOfColors, &TGradient::SetNoOfColors),
              StringsProp("ColorsInbetween", &TGradient::ColorsInbetween,
                          &TGradient::SetColorsInbetween))
ZUN_REGISTER_CLASS(TGradient)

TGradient::TGradient(TComponent* owner)
    : colorsInbetween_(std::make_unique<TStringList>()), owner_(owner) {
  // Edits made directly on the list also count as changes of the gradient; without this hook only
  // SetColorsInbetween() and Assign() would report them.
  colorsInbetween_->SetOnChange(TNotifyEvent(this, &TGradient::ColorsChanged));
}

TGradient::~TGradient() {
  // The list's last notices must not reach a gradient that is going.
  colorsInbetween_->SetOnChange(nullptr);
}

void TGradient::ColorsChanged(TObject*) { NotifyChange(); }

void TGradient::SetFillStyle(TFStyle v) {
  settings_.fillStyle = v;
  NotifyChange();
}
void TGradient::SetBeginColor(TColor v) {
  settings_.beginColor = v;
  NotifyChange();
}
void TGradient::SetEndColor(TColor v) {
  settings_.endColor = v;
  NotifyChange();
}
void TGradient::SetNoOfColors(int32_t v) {
  // Both ends are accepted: 2 and 255 are stored, 1 and 256 keep the old number. The notice
  // follows either way.
  if (v >= 2 && v <= 255) settings_.noOfColors = v;
  NotifyChange();
}
void TGradient::SetColorsInbetween(TStrings* v) {
  // The strings are copied into the gradient's own list, so the hook on that list stays in place
  // and v remains the caller's. The list's change event can already notify through
  // ColorsChanged(), so listeners must cope with more than one notice for one assignment.
  colorsInbetween_->Assign(v);  // nil: "Cannot assign a nil to a TStringList", nothing changed
  NotifyChange();
}

void TGradient::Assign(const TPersistent* source) {
  if (!source || !source->Is<TGradient>()) return TGraphicsObject::Assign(source);
  const auto& s = static_cast<const TGradient&>(*source);
  // The plain settings go first because assigning the list can fire ColorsChanged() in the middle
  // of this method; a listener called then already finds the new colours and fill style.
  settings_ = s.settings_;
  colorsInbetween_->Assign(s.colorsInbetween_.get());
  NotifyChange();
}

void TGradient::NotifyChange() {
  RepaintOwner(owner_, false);
  Changed();
}

// --- TTexture

ZUN_PUBLISHED(TTexture, ObjectProp("Image", &TTexture::Image, &TTexture::SetImage),
              EnumProp("ImageStyle", &TTexture::ImageStyle, &TTexture::SetImageStyle,
                       kImgStyleNames),
              ColorProp("TransparentColor", &TTexture::TransparentColor,
                        &TTexture::SetTransparentColor),
              ColorProp("TransparentBackground", &TTexture::TransparentBackground,
                        &TTexture::SetTransparentBackground))
ZUN_REGISTER_CLASS(TTexture)

TTexture::TTexture(TComponent* owner) : image_(std::make_unique<TBitmap>()), owner_(owner) {}

TTexture::~TTexture() = default;

void TTexture::SetImage(TBitmap* v) {
  // Copy before the old bitmap goes: v may be that very bitmap.
  auto fresh = std::make_unique<TBitmap>();
  // Null gives an empty bitmap, not a missing one: image_ must never be null, as Assign() and
  // PaintTexture() use it unchecked. The move below destroys the old bitmap, so pointers to it
  // must not be kept across this call.
  if (v) fresh->Assign(v);
  image_ = std::move(fresh);
  NotifyChange();
}
void TTexture::SetImageStyle(TImgStyle v) {
  settings_.imageStyle = v;
  NotifyChange();
}
void TTexture::SetTransparentColor(TColor v) {
  settings_.transparentColor = v;
  NotifyChange();
}
void TTexture::SetTransparentBackground(TColor v) {
  settings_.transparentBackground = v;
  NotifyChange();
}

void TTexture::Assign(const TPersistent* source) {
  if (!source || !source->Is<TTexture>()) return TGraphicsObject::Assign(source);
  const auto& s = static_cast<const TTexture&>(*source);
  // Unlike SetImage(), this copies into the existing bitmap object, so pointers to it stay valid.
  // Assigning a texture to itself skips the copy but still sends the notice.
  if (&s != this) image_->Assign(s.image_.get());
  settings_ = s.settings_;
  NotifyChange();
}

void TTexture::NotifyChange() {
  // With true, an owner that is a control without a window is not marked, so Changed() is the only
  // notice that goes out for it.
  RepaintOwner(owner_, true);
  Changed();
}

// --- TBrushFill

ZUN_PUBLISHED(TBrushFill,
              EnumProp("BrushStyle", &TBrushFill::BrushStyle, &TBrushFill::SetBrushStyle,
                       platform::kBrushStyleNames),
              ColorProp("BrushColor", &TBrushFill::BrushColor, &TBrushFill::SetBrushColor))
ZUN_REGISTER_CLASS(TBrushFill)

TBrushFill::TBrushFill(TComponent* owner) : owner_(owner) {}

void TBrushFill::SetBrushStyle(TBrushStyle v) {
  brushStyle_ = v;
  NotifyChange();
}
void TBrushFill::SetBrushColor(TColor v) {
  brushColor_ = v;
  NotifyChange();
}

// The brush holds just two plain values, so assigning it to itself is harmless and needs no guard;
// it still notifies.
void TBrushFill::Assign(const TPersistent* source) {
  if (!source || !source->Is<TBrushFill>()) return TGraphicsObject::Assign(source);
  const auto& s = static_cast<const TBrushFill&>(*source);
  brushStyle_ = s.brushStyle_;
  brushColor_ = s.brushColor_;
  NotifyChange();
}

void TBrushFill::NotifyChange() {
  RepaintOwner(owner_, true);
  Changed();
}

}  // namespace zun
