// The background component: its settings, its clients and the fills it paints.
#include "decoration/ZunTBackground.h"

#include <algorithm>

#include "platform/forms/Controls.h"

namespace zun {
using namespace zun::platform;

namespace {
TComponent* AsComponent(TControl* control) { return control; }
}  // namespace

// Published order differs from the declaration order; this is the order layouts hold.
ZUN_PUBLISHED(TBackground, ObjectProp("Texture", &TBackground::Texture, &TBackground::SetTexture),
              ObjectProp("Gradient", &TBackground::Gradient, &TBackground::SetGradient),
              ObjectProp("BrushFill", &TBackground::BrushFill, &TBackground::SetBrushFill),
              EventProp("OnChanged", &TBackground::OnChanged, &TBackground::SetOnChanged),
              ColorProp("SolidColor", &TBackground::SolidColor, &TBackground::SetSolidColor),
              EnumProp("BackgroundStyle", &TBackground::BackgroundStyle,
                       &TBackground::SetBackgroundStyle, kBStyleNames))
ZUN_REGISTER_CLASS(TBackground)

TBackground::TBackground(TComponent* owner)
    : TZunComponent(owner),
      texture_(std::make_unique<TTexture>(this)),
      brushFill_(std::make_unique<TBrushFill>(this)),
      gradient_(std::make_unique<TGradient>(this)) {
  const TNotifyEvent changed(this, &TBackground::BackgroundChanged);
  gradient_->TGraphicsObject::SetOnChange(changed);
  texture_->TGraphicsObject::SetOnChange(changed);
  brushFill_->TGraphicsObject::SetOnChange(changed);
}

TBackground::~TBackground() {
  // The removal notice must reach the clients while Clients and the owned objects still exist:
  // a client answers it by detaching, and the platform part would send it only after them.
  BeforeDestruction();
  texture_.reset();
  gradient_.reset();
  brushFill_.reset();
}

void TBackground::BeforeDestruction() {
  TZunComponent::BeforeDestruction();
  ReleaseClients();
}

void TBackground::SetTexture(TTexture* v) {
  texture_->Assign(v);
  BackgroundChanged(this);
}

void TBackground::SetBrushFill(TBrushFill* v) {
  brushFill_->Assign(v);
  BackgroundChanged(this);
}

void TBackground::SetGradient(TGradient* v) {
  gradient_->Assign(v);
  BackgroundChanged(this);
}

void TBackground::SetBackgroundStyle(TBStyle v) {
  backgroundStyle_ = v;
  BackgroundChanged(this);
}

void TBackground::SetSolidColor(TColor v) {
  solidColor_ = v;
  BackgroundChanged(this);
}

void TBackground::BackgroundChanged(TObject*) {
  // By index: a repaint request must not be able to invalidate the iteration.
  for (size_t i = 0; i < clients_.size(); ++i) clients_[i]->Invalidate();
  onChanged_(this);
}

void TBackground::AttachClient(TControl* control) {
  if (!control) return;
  clients_.push_back(control);
  FreeNotification(AsComponent(control));
}

void TBackground::DetachClient(TControl* control) {
  auto it = std::find(clients_.begin(), clients_.end(), control);
  if (it == clients_.end()) return;
  clients_.erase(it);
  if (!Lists(control)) RemoveFreeNotification(AsComponent(control));
}

bool TBackground::Lists(const TControl* control) const {
  return std::find(clients_.begin(), clients_.end(), control) != clients_.end();
}

void TBackground::Notification(TComponent* component, TOperation operation) {
  TZunComponent::Notification(component, operation);
  if (operation != opRemove || !component) return;
  // A client on its way out is dropped. One that only changes owner keeps its entries, and
  // since the base just dropped the mutual free notification with it, asks for it again: both
  // sides must still hear of the other's end.
  if (component->IsDestroying())
    DropClient(component);
  else if (std::any_of(clients_.begin(), clients_.end(),
                       [&](TControl* c) { return AsComponent(c) == component; }))
    FreeNotification(component);
}

void TBackground::DropClient(TComponent* client) {
  bool listed = false;
  for (auto it = clients_.begin(); it != clients_.end();) {
    if (AsComponent(*it) == client) {
      it = clients_.erase(it);
      listed = true;
    } else {
      ++it;
    }
  }
  if (!listed) return;
  for (auto it = links_.begin(); it != links_.end();) {
    if (AsComponent((*it)->client_) == client) {
      (*it)->background_ = nullptr;
      it = links_.erase(it);
    } else {
      ++it;
    }
  }
  RemoveFreeNotification(client);
}

void TBackground::ReleaseClients() {
  for (TBackgroundLink* link : links_) link->background_ = nullptr;
  links_.clear();
  std::vector<TControl*> left;
  left.swap(clients_);
  for (TControl* control : left) RemoveFreeNotification(AsComponent(control));
}

// --- TBackgroundLink

void TBackgroundLink::Set(TBackground* v) {
  if (TBackground* old = background_) {
    background_ = nullptr;
    auto& links = old->links_;
    links.erase(std::find(links.begin(), links.end(), this));
    old->DetachClient(client_);
  }
  if (v && client_) {
    v->links_.push_back(this);
    background_ = v;
    v->AttachClient(client_);
  }
}

bool TBackgroundLink::Notification(TComponent* component, TOperation operation) {
  if (operation != opRemove || !background_ || component != background_) return false;
  Set(nullptr);
  return true;
}

// --- painting

namespace {

LogBrush BrushOf(TBrushStyle style, TColor color) {
  TBrush brush;
  brush.SetColor(color);
  brush.SetStyle(style);
  return brush.ToLogBrush();
}

// The brush pattern, composed off-screen so that nothing of the target shows through it. Only
// the part of (0, 0)-(W, H) that dc shows is composed; the hatch stays aligned to (0, 0).
void PaintBrushPattern(const TBrushFill& fill, bool onSolidColor, TColor solidColor, HDC dc, int W,
                       int H) {
  // A size that cannot be a bitmap fails as it did when the whole pattern was made.
  if (W < 0 || H < 0 || int64_t(W) * int64_t(H) > Bitmap::kMaxPixels)
    throw EOutOfResources(SOutOfResources);
  const TRect part = dc->VisiblePart(W, H);
  if (part.IsEmpty()) return;
  const int32_t w = int32_t(part.Width()), h = int32_t(part.Height());
  Bitmap pattern(w, h);
  DeviceContext pdc(&pattern);
  pdc.SetBkMode(TRANSPARENT);  // hatches leave the white between their lines
  // Brush origins are device coordinates: pattern pixel (0, 0) stands for (part.Left, part.Top).
  pdc.SetBrushOrg(-part.Left, -part.Top);
  pdc.FillRect(Rect(0, 0, w, h), BrushOf(fill.BrushStyle(), fill.BrushColor()));
  if (onSolidColor) {
    Bitmap solid(w, h);
    DeviceContext sdc(&solid);
    const LogBrush solidBrush{BrushKind::Solid, ColorToRGB(solidColor), HS_HORIZONTAL};
    sdc.FillRect(Rect(0, 0, w, h), solidBrush);
    sdc.SelectBrush(solidBrush);
    sdc.ReplaceColorBlt(0, 0, w, h, pdc, 0, 0, RGB(255, 255, 255));
    pdc.BitBlt(0, 0, w, h, sdc, 0, 0, SRCCOPY);
  }
  dc->BitBlt(part.Left, part.Top, w, h, pdc, 0, 0, SRCCOPY);
}

}  // namespace

void PaintBrushFill(const TBrushFill& fill, HDC dc, int Width, int Height) {
  PaintBrushPattern(fill, false, platform::clWhite, dc, Width, Height);
}

void PaintBackground(const TBackground& background, HDC dc, int Width, int Height, bool forward) {
  switch (background.BackgroundStyle()) {
    case TBStyle::bGradient: {
      const TGradient& g = *background.Gradient();
      PaintGradient(g, dc, Width, Height, *g.ColorsInbetween(), background.SolidColor(), forward);
      break;
    }
    case TBStyle::bTexture:
      PaintTexture(*background.Texture(), dc, Width, Height, background.SolidColor());
      break;
    case TBStyle::bSolidcolor:
      dc->FillRect(Rect(0, 0, Width, Height),
                   LogBrush{BrushKind::Solid, ColorToRGB(background.SolidColor()), HS_HORIZONTAL});
      break;
    case TBStyle::bBrushFillUseCurrent:
    case TBStyle::bBrushFillSolidColor:
      PaintBrushPattern(*background.BrushFill(),
                        background.BackgroundStyle() == TBStyle::bBrushFillSolidColor,
                        background.SolidColor(), dc, Width, Height);
      break;
  }
}

}  // namespace zun
