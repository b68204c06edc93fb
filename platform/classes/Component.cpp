/*
 * Keeps the ownership tree of components and tears it down in order. An owner's list and a
 * component's owner_ change together in Insert and Remove, and freeNotifies_ links are held on
 * both sides, so either end can be released first. Release runs through BeforeDestruction once: it
 * marks the subtree, tells linked components, then leaves the owner. Free runs it before delete,
 * the destructor only if it has not run yet.
 */
#include <algorithm>

#include "platform/classes/Classes.h"

namespace zun::platform {

ZUN_PUBLISHED(
    TComponent, StringProp("Name", &TComponent::Name, &TComponent::SetName).Stored(false),
    IntProp("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0),
    IntProp("Left", &TComponent::DesignLeft, &TComponent::SetDesignLeft).Default(0).Defined(),
    IntProp("Top", &TComponent::DesignTop, &TComponent::SetDesignTop).Default(0).Defined())

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // With a plain delete the derived parts are already gone here, so the virtual call reaches only
  // this class's version.
  if (!released_) BeforeDestruction();
  DestroyComponents();
}

void TComponent::Free(TComponent* component) {
  if (!component) return;
  component->BeforeDestruction();
  delete component;
}

void TComponent::BeforeDestruction() {
  if (released_) return;
  // Set first, so a release reached again from a notification or from the destructor returns at
  // once.
  released_ = true;
  Destroying();
  detail::ForgetStreamedComponent(this);
  // Those that asked to hear of our end, then our owner and its components.
  while (!freeNotifies_.empty()) {
    TComponent* c = freeNotifies_.back();
    freeNotifies_.pop_back();
    auto& theirs = c->freeNotifies_;
    // Both sides of the link go before the call, so c keeps no entry for an object about to die.
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    c->Notification(this, opRemove);
  }
  // owner_ is already null when DestroyComponents releases this object, so the owner's other
  // components hear nothing then.
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError(Format(SListIndexError, {std::to_string(index)}));
  return components_[size_t(index)];
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  auto& list = owner_->components_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // Several components may be unnamed, so an empty name matches none.
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::SetName(const std::string& name) {
  if (name_ == name) return;
  if (!name.empty() && !IsValidIdent(name)) throw EComponentError(Format(SInvalidName, {name}));
  if (owner_)
    owner_->ValidateRename(this, name_, name);
  else
    ValidateRename(nullptr, name_, name);
  name_ = name;
}

void TComponent::ValidateRename(TComponent* component, const std::string& curName,
                                const std::string& newName) {
  // A change of letter case alone passes, since names compare without case.
  if (component && !SameText(curName, newName) && !newName.empty()) {
    TComponent* other = FindComponent(newName);
    if (other && other != component) throw EComponentError(Format(SDuplicateName, {newName}));
  }
}

void TComponent::SetDesigning(bool value, bool setChildren) {
  SetState(csDesigning, value);
  if (setChildren)
    for (TComponent* c : components_) c->SetDesigning(value, true);
}

void TComponent::SetState(TComponentStateFlag flag, bool on) {
  if (on)
    state_.Include(flag);
  else
    state_.Exclude(flag);
}

void TComponent::Insert(TComponent* c) {
  components_.push_back(c);
  c->owner_ = this;
}

void TComponent::Remove(TComponent* c) {
  components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
  c->owner_ = nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component) return;
  if (component->owner_) component->owner_->RemoveComponent(component);
  // Checked before Insert, so a duplicate name throws while this list is unchanged.
  ValidateRename(component, "", component->name_);
  Insert(component);
  if (Designing()) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->owner_ != this) return;
  // Sent while the component is still in the list, so it hears of its own removal too.
  if (!IsDestroying()) Notification(component, opRemove);
  Remove(component);
}

void TComponent::DestroyComponents() {
  // No removal notices while an owner tears down its own components: they all go.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    Remove(c);
    c->BeforeDestruction();
    delete c;
  }
}

void TComponent::Destroying() {
  if (IsDestroying()) return;
  state_.Include(csDestroying);
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
    freeNotifies_.push_back(component);
    // Makes the link mutual. The call that comes back finds its entry already in the list, which
    // ends the recursion.
    component->FreeNotification(this);
  }
  state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  auto it = std::find(freeNotifies_.begin(), freeNotifies_.end(), component);
  if (it == freeNotifies_.end()) return;
  freeNotifies_.erase(it);
  component->RemoveFreeNotification(this);
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // Last to first, re-clamped after each call: a receiver may free components in response.
  for (size_t i = components_.size(); i > 0;) {
    --i;
    components_[i]->Notification(component, operation);
    // If the call on index 4 of 5 leaves two components, i drops from 4 to 2 and index 1 comes
    // next.
    if (i > components_.size()) i = components_.size();
  }
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) const {}

}  // namespace zun::platform
