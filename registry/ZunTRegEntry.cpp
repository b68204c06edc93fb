#include "registry/ZunTRegEntry.h"

#include "platform/forms/Application.h"
#include "platform/settings/Registry.h"

namespace zun {

namespace {

constexpr const char* kNotConfigured = "Please specify both Filename and Section for TRegEntry";
constexpr const char* kError = "ERROR";

}  // namespace

ZUN_PUBLISHED(TRegEntry, StringProp("Area", &TRegEntry::Area, &TRegEntry::SetArea),
              StringProp("Section", &TRegEntry::Section, &TRegEntry::SetSection),
              EventProp("OnError", &TRegEntry::OnError, &TRegEntry::SetOnError))
ZUN_REGISTER_CLASS(TRegEntry)

TRegEntry::TRegEntry(TComponent* owner) : TZunComponent(owner) {}

std::string TRegEntry::ReadValue(const std::string& name) {
  if (section_.empty() || area_.empty()) {
    platform::TApplication& app = platform::Application();
    app.MessageBox(kNotConfigured, app.Title(), platform::MB_OK);
    return {};
  }
  // Opening the area creates it when missing, even for an empty name; the section is only
  // ever opened, never made.
  platform::TRegIniFile ini(area_);
  std::string text;
  if (!name.empty()) text = ini.ReadString(section_, name, kError);
  if (text == kError && onError_.Assigned()) {
    // A copy: the handler may reassign the event or free this component.
    const TNotifyEvent handler = onError_;
    handler(this);
  }
  return text;
}

}  // namespace zun
