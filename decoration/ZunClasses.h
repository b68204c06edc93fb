#pragma once
// The collection's common unit: the about object every component publishes, the base of the
// non-visual components, the decoration objects and the drawing entries that take them.
#include <memory>
#include <vector>

#include "decoration/FrameRenderer.h"
#include "decoration/GradientRenderer.h"
#include "decoration/LedRenderer.h"
#include "decoration/Text3DRenderer.h"
#include "decoration/TextureRenderer.h"
#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"

namespace zun {

using platform::TBitmap;
using platform::TBrushStyle;
using platform::TComponent;
using platform::TGraphicsObject;
using platform::TNotifyEvent;
using platform::TObject;
using platform::TPersistent;
using platform::TStringList;
using platform::TStrings;

class TAboutSlot;

// The entry a design environment offers as "about" for a component. It holds no settings, so
// streams carry nothing for it; it only remembers the component that made it.
class TAboutComponent : public TPersistent {
  ZUN_CLASS(TAboutComponent, TPersistent)
 public:
  explicit TAboutComponent(TComponent* owningComponent);
  ~TAboutComponent() override;

  TComponent* OwningComponent() const { return owningComponent_; }

 private:
  friend class TAboutSlot;
  TComponent* owningComponent_;
  // Slots of other components that were handed this object; they fall back to their own
  // object when this one goes, so none of them is left holding a freed reference.
  std::vector<TAboutSlot*> borrowers_;
};

// The about property of one component: the object the component made (and alone frees) and
// the reference the property reads and writes. A write stores what it is given; a component
// never frees an about object it did not make. Writing nothing puts the component's own
// object back, so the property is never empty. The controls publish theirs through one too.
class TAboutSlot {
 public:
  explicit TAboutSlot(TComponent* component);
  TAboutSlot(const TAboutSlot&) = delete;
  TAboutSlot& operator=(const TAboutSlot&) = delete;
  ~TAboutSlot();

  TAboutComponent* Get() const { return current_; }
  void Set(TAboutComponent* value);
  // Frees the component's own object; the slot is empty afterwards. Runs from the owning
  // component's destructor, before its platform part is torn down.
  void Release();

 private:
  void Borrow(TAboutComponent* value);
  void Unborrow();
  std::unique_ptr<TAboutComponent> own_;
  TAboutComponent* current_ = nullptr;
};

// Base of the collection's non-visual components.
class TZunComponent : public TComponent {
  ZUN_CLASS(TZunComponent, TComponent)
 public:
  explicit TZunComponent(TComponent* owner);
  ~TZunComponent() override;

  TAboutComponent* Aboutcomponent() const { return about_.Get(); }
  void SetAboutcomponent(TAboutComponent* value) { about_.Set(value); }

  void Loaded() override;

 private:
  TAboutSlot about_;
};

// The decoration objects keep settings with fixed defaults and tell the world when one is
// written. Every write notifies (NotifyChange), the current value again too, unless the table
// of its setter says the value is dropped: first the owner is marked for repaint when it is a
// control of the kind the class names, then (TFrame) the frame's own OnChange, then the base's.
// The owner is only remembered, never freed or told anything else.

// 3D text effect.
class TFont3D : public TGraphicsObject {
  ZUN_CLASS(TFont3D, TGraphicsObject)
 public:
  explicit TFont3D(TComponent* owner);

  bool ThreeDimensional() const { return settings_.threeDimensional; }
  void SetThreeDimensional(bool v);
  TStyle3D Style3D() const { return settings_.style3D; }
  void SetStyle3D(TStyle3D v);
  int32_t Offset() const { return settings_.offset; }
  void SetOffset(int32_t v);  // kept only when > 0; notifies either way
  TRepeat Repetition() const { return settings_.repetition; }
  void SetRepetition(TRepeat v);
  TColor RepetitionColor() const { return settings_.repetitionColor; }
  void SetRepetitionColor(TColor v);
  int32_t Repetitionwidth() const { return settings_.repetitionWidth; }
  void SetRepetitionwidth(int32_t v);  // kept only when > 0; notifies either way
  TComponent* Owner() const { return owner_; }
  TColor Shadow() const { return settings_.shadow; }
  void SetShadow(TColor v);
  TColor Highlight() const { return settings_.highlight; }
  void SetHighlight(TColor v);
  // All of the above, as the renderers take them.
  const Text3DSettings& Settings() const { return settings_; }

  void Assign(const TPersistent* source) override;
  void NotifyChange();

 private:
  Text3DSettings settings_;
  TComponent* owner_;
};

// A border of one or two groups of one-pixel rings.
class TFrame : public TGraphicsObject {
  ZUN_CLASS(TFrame, TGraphicsObject)
 public:
  explicit TFrame(TComponent* owner);

  TFrameStyle FrameStyle() const { return frameStyle_; }
  void SetFrameStyle(TFrameStyle v);
  // The frame's own change event. It hides the base's OnChange, which stays reachable as
  // TGraphicsObject::OnChange and fires after this one.
  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent v) { onChange_ = v; }
  TColor Highlight() const { return highlight_; }
  void SetHighlight(TColor v);
  TColor Shadow() const { return shadow_; }
  void SetShadow(TColor v);
  TColor Solid() const { return solid_; }
  void SetSolid(TColor v);
  TComponent* Owner() const { return owner_; }
  // Pixels the frame takes from each side of a rectangle.
  int32_t TotalWidth() const { return totalWidth_; }
  int32_t Offset() const { return offset_; }
  void SetOffset(int32_t v);  // a negative value is ignored entirely
  int32_t FrameWidth() const { return frameWidth_; }
  void SetFrameWidth(int32_t v);  // 0 or less is ignored entirely
  // The renderer's ring counter while it draws this frame; 0 otherwise.
  int32_t RingsLeft() const { return ringsLeft_; }
  // What the renderer draws this frame with.
  FrameSettings Settings() const {
    return {frameStyle_, frameWidth_, offset_, highlight_, shadow_, solid_};
  }

  void Assign(const TPersistent* source) override;
  void NotifyChange();

 private:
  friend void DrawFrame(TFrame& frame, platform::HDC dc, TRect& rect);
  void UpdateTotalWidth();

  TFrameStyle frameStyle_ = TFrameStyle::frameRaised;
  TNotifyEvent onChange_;
  TColor highlight_ = platform::clBtnHighlight;
  TColor shadow_ = platform::clBtnShadow;
  TColor solid_ = platform::clBlack;
  TComponent* owner_;
  int32_t totalWidth_ = 0;
  int32_t offset_ = 0;
  int32_t frameWidth_ = 1;
  int32_t ringsLeft_ = 0;
};

// A colour gradient: begin colour, the lines of ColorsInbetween, end colour.
class TGradient : public TGraphicsObject {
  ZUN_CLASS(TGradient, TGraphicsObject)
 public:
  explicit TGradient(TComponent* owner);
  ~TGradient() override;

  TFStyle FillStyle() const { return settings_.fillStyle; }
  void SetFillStyle(TFStyle v);
  TColor BeginColor() const { return settings_.beginColor; }
  void SetBeginColor(TColor v);
  TColor EndColor() const { return settings_.endColor; }
  void SetEndColor(TColor v);
  int32_t NoOfColors() const { return settings_.noOfColors; }
  void SetNoOfColors(int32_t v);  // kept only from 2 to 255; notifies either way
  // One colour text per line. The list is the gradient's own; any change of it notifies.
  TStrings* ColorsInbetween() const { return colorsInbetween_.get(); }
  // Copies the lines of v (the list's own notice, then one more); no list is an assignment
  // error.
  void SetColorsInbetween(TStrings* v);
  TComponent* Owner() const { return owner_; }
  // The settings above but the list, as the renderer takes them.
  const GradientSettings& Settings() const { return settings_; }

  void Assign(const TPersistent* source) override;
  void NotifyChange();

 private:
  void ColorsChanged(TObject* sender);

  GradientSettings settings_;
  std::unique_ptr<TStringList> colorsInbetween_;
  TComponent* owner_;
};

// A bitmap texture, tiled, centred or stretched. The texture always owns exactly one bitmap.
class TTexture : public TGraphicsObject {
  ZUN_CLASS(TTexture, TGraphicsObject)
 public:
  explicit TTexture(TComponent* owner);
  ~TTexture() override;

  // Changes made to the bitmap's pixels directly are not noticed.
  TBitmap* Image() const { return image_.get(); }
  // Replaces the bitmap by a new one holding a copy of v's picture (none: an empty one); v
  // stays its owner's, and may be the texture's own bitmap.
  void SetImage(TBitmap* v);
  TComponent* Owner() const { return owner_; }
  TImgStyle ImageStyle() const { return settings_.imageStyle; }
  void SetImageStyle(TImgStyle v);
  // Pixels of this colour are shown in TransparentBackground; clNone switches that off.
  TColor TransparentColor() const { return settings_.transparentColor; }
  void SetTransparentColor(TColor v);
  TColor TransparentBackground() const { return settings_.transparentBackground; }
  void SetTransparentBackground(TColor v);
  // The settings above but the image, as the renderer takes them.
  const TextureSettings& Settings() const { return settings_; }

  void Assign(const TPersistent* source) override;
  void NotifyChange();

 private:
  std::unique_ptr<TBitmap> image_;
  TComponent* owner_;
  TextureSettings settings_;
};

// A hatch-pattern or solid brush fill.
class TBrushFill : public TGraphicsObject {
  ZUN_CLASS(TBrushFill, TGraphicsObject)
 public:
  explicit TBrushFill(TComponent* owner);

  TComponent* Owner() const { return owner_; }
  TBrushStyle BrushStyle() const { return brushStyle_; }
  void SetBrushStyle(TBrushStyle v);
  TColor BrushColor() const { return brushColor_; }
  void SetBrushColor(TColor v);

  void Assign(const TPersistent* source) override;
  void NotifyChange();

 private:
  TComponent* owner_;
  TBrushStyle brushStyle_ = TBrushStyle::bsSolid;
  TColor brushColor_ = platform::clBlack;
};

// Paints gradient into (0, 0)-(W, H) of dc, with inBetween as the colours between its ends
// (the background component passes the gradient's own list). background has no visible
// effect. A bad colour text raises EConvertError and dc receives nothing.
void PaintGradient(const TGradient& gradient, platform::HDC dc, int W, int H,
                   const TStrings& inBetween, TColor background, bool forward);

// Paints texture's image into (0, 0)-(W, H) of dc; background is used by the centred placement.
// An empty image paints nothing.
void PaintTexture(const TTexture& texture, platform::HDC dc, int W, int H, TColor background);

// Draws frame along the inside of rect and moves rect's edges inwards by its TotalWidth. The
// frame's RingsLeft counts the rings while it draws, so one frame is drawn by one call at a time.
void DrawFrame(TFrame& frame, platform::HDC dc, TRect& rect);

// Writes text into rect on dc with font3D's effect, in copies laid out by the DrawText flags
// (DT_NOCLIP added); font's colour is the face colour. font and rect stay as they are.
void Draw3DText(const TFont3D& font3D, const platform::TFont& font, platform::HDC dc, TRect rect,
                const std::string& text, uint32_t flags);

}  // namespace zun
