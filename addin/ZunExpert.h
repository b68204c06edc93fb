#pragma once
// The expert that the add-in registers with the host, and the add-in's library-wide state.
#include <string>

#include "platform/host/HostIntf.h"

namespace zun {

// The host's tool services, stored by the entry before anything else; lent by the host, so
// never released here.
extern platform::TIToolServices* ToolServices;

// Appends "Zun Help..." and "Zun About..." (after a separator) to the host menu that holds
// "ComponentPaletteItem", and keeps those two items until it is destroyed. The items stay in the
// host's menu afterwards.
class TFormBrowserExpert final : public platform::TIExpert {
 public:
  // Made through TInterface::New: the host's last Release frees it.
  TFormBrowserExpert();
  ~TFormBrowserExpert();

  std::string GetName() override;
  platform::TExpertStyle GetStyle() override;
  std::string GetIdentifier() override;

  void ShowHelp(platform::TIMenuItem* sender);
  void ShowAbout(platform::TIMenuItem* sender);

 private:
  void InstallMenuItems();
  void ReleaseMenuItems();

  platform::TIMenuItem* helpItem_ = nullptr;
  platform::TIMenuItem* aboutItem_ = nullptr;
};

}  // namespace zun
