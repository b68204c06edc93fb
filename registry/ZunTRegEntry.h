#pragma once
// A non-visual component that reads named text values from one key of the per-user registry.
#include <string>

#include "decoration/ZunClasses.h"

namespace zun {

// Reads values of the subkey Section of the key Area (below HKEY_CURRENT_USER). A missing
// value reads as "ERROR" and raises OnError.
class TRegEntry : public TZunComponent {
  ZUN_CLASS(TRegEntry, TZunComponent)
 public:
  explicit TRegEntry(TComponent* owner);

  const std::string& Area() const { return area_; }
  void SetArea(const std::string& value) { area_ = value; }
  const std::string& Section() const { return section_; }
  void SetSection(const std::string& value) { section_ = value; }
  TNotifyEvent OnError() const { return onError_; }
  void SetOnError(TNotifyEvent value) { onError_ = value; }

  // The text of the value `name` of the section; "" for an empty name. Each call opens the
  // registry afresh and closes it before returning, so OnError may read again.
  std::string ReadValue(const std::string& name);

 private:
  std::string area_ = "\\Software\\Company\\Product";
  TNotifyEvent onError_;
  std::string section_ = "ENTRY1";
};

}  // namespace zun
