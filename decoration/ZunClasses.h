#pragma once
// The collection's common unit: the about object every component publishes, the base of the
// non-visual components, the decoration objects and the drawing entries that take them.
#include <memory>
#include <vector>

#include "decoration/FrameRenderer.h"
#include "decoration/GradientRenderer.h"
#include "platform/classes/Classes.h"

namespace zun {

using platform::TComponent;
using platform::TPersistent;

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

}  // namespace zun
