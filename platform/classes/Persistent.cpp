/*
 * Copies between persistent objects by double dispatch: Assign passes the work to the source's
 * AssignTo, whose base version raises the error on the destination, so overriding either side is
 * enough to support a pair.
 */
#include "platform/classes/Classes.h"

namespace zun::platform {

ZUN_PUBLISHED(TPersistent)

void TPersistent::Assign(const TPersistent* source) {
  if (source) {
    source->AssignTo(this);
    return;
  }
  AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) const { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
  throw EConvertError(Format(SAssignError, {source ? source->ClassName() : "nil", ClassName()}));
}

std::string TPersistent::GetNamePath() const {
  std::string path = ClassName();
  if (TPersistent* owner = GetOwner()) {
    std::string ownerPath = owner->GetNamePath();
    // An empty owner path adds no leading dot.
    if (!ownerPath.empty()) path = ownerPath + "." + path;
  }
  return path;
}

}  // namespace zun::platform
