/*
 * Keeps the reference count of interface objects and gives the expert operations bodies that
 * raise, so an operation left out by a derived expert fails with EAbstractError.
 */
#include "platform/host/HostIntf.h"

#include "platform/classes/SysUtils.h"

namespace zun::platform {

int32_t TInterface::AddRef() { return ++refCount_; }

int32_t TInterface::Release() {
  const int32_t count = --refCount_;
  // An object not made with New has no destroy_ and stays with its owner. The count is returned
  // from a local, because the object may be gone by then.
  if (count == 0 && destroy_) destroy_(this);
  return count;
}

int32_t TInterface::GetVersion() { return 2; }

[[noreturn]] static void AbstractCall() { throw EAbstractError(SAbstractError); }

std::string TIExpert::GetName() { AbstractCall(); }
void TIExpert::Reserved2() { AbstractCall(); }
void TIExpert::Reserved3() { AbstractCall(); }
void TIExpert::Reserved4() { AbstractCall(); }
void TIExpert::Reserved5() { AbstractCall(); }
TExpertStyle TIExpert::GetStyle() { AbstractCall(); }
void TIExpert::Reserved7() { AbstractCall(); }
std::string TIExpert::GetIdentifier() { AbstractCall(); }
void TIExpert::Reserved9() { AbstractCall(); }
void TIExpert::Reserved10() { AbstractCall(); }

}  // namespace zun::platform
