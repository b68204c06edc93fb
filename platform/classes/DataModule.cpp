/*
 * Fires OnCreate after loading and OnDestroy before teardown, and offers a layout its parentless
 * components as children.
 */
#include "platform/classes/Classes.h"

namespace zun::platform {

ZUN_PUBLISHED(TDataModule, EventProp("OnCreate", &TDataModule::OnCreate, &TDataModule::SetOnCreate),
              EventProp("OnDestroy", &TDataModule::OnDestroy, &TDataModule::SetOnDestroy))
ZUN_REGISTER_CLASS(TDataModule)

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) {}

TDataModule::~TDataModule() = default;

void TDataModule::BeforeDestruction() {
  // While the whole object (and the handler's owner, usually this) still exists.
  if (!destroyNotified_) {
    // Set before the event, so a handler that releases the module again can't fire it twice.
    destroyNotified_ = true;
    onDestroy_(this);
  }
  TComponent::BeforeDestruction();
}

void TDataModule::GetChildren(const TGetChildProc& proc, TComponent* root) const {
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    if (c->Owner() == root && !c->HasParent()) proc(c);
  }
}

void TDataModule::Loaded() {
  // Clears csLoading first, so the OnCreate handler finds Loading() false.
  TComponent::Loaded();
  onCreate_(this);
}

}  // namespace zun::platform
