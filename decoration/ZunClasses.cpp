/*
 * Keeps about references valid whichever component goes first. A slot given another component's
 * object enters itself in that object's borrower list and leaves it on the next write or on
 * release. A dying object sends its listed slots back to their own objects.
 */
#include "decoration/ZunClasses.h"

#include <algorithm>

namespace zun {

ZUN_PUBLISHED(TAboutComponent)

TAboutComponent::TAboutComponent(TComponent* owningComponent) : owningComponent_(owningComponent) {}

TAboutComponent::~TAboutComponent() {
  // Copy first: each slot takes itself out of the list.
  for (TAboutSlot* slot : std::vector<TAboutSlot*>(borrowers_)) slot->Set(nullptr);
}

TAboutSlot::TAboutSlot(TComponent* component)
    : own_(std::make_unique<TAboutComponent>(component)), current_(own_.get()) {}

TAboutSlot::~TAboutSlot() { Release(); }

void TAboutSlot::Set(TAboutComponent* value) {
  // Unborrow reads current_, so it must run before the overwrite; writing the same borrowed object
  // twice thus leaves one list entry.
  Unborrow();
  if (!value) value = own_.get();
  current_ = value;
  if (value && value != own_.get()) Borrow(value);
}

// Runs again from the slot's destructor after a component's explicit call; both pointers are null
// by then, so nothing happens.
void TAboutSlot::Release() {
  Unborrow();
  current_ = nullptr;
  own_.reset();
}

void TAboutSlot::Borrow(TAboutComponent* value) { value->borrowers_.push_back(this); }

void TAboutSlot::Unborrow() {
  if (!current_ || current_ == own_.get()) return;
  auto& list = current_->borrowers_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

ZUN_PUBLISHED(TZunComponent, ObjectProp("Aboutcomponent", &TZunComponent::Aboutcomponent,
                                        &TZunComponent::SetAboutcomponent))
ZUN_REGISTER_CLASS(TZunComponent)

TZunComponent::TZunComponent(TComponent* owner) : TComponent(owner), about_(this) {}

TZunComponent::~TZunComponent() { about_.Release(); }

void TZunComponent::Loaded() { TComponent::Loaded(); }

}  // namespace zun
