#pragma once
// Runs of the real zun-host with a private registry and a stand-in browser as the help viewer.
#include <stdlib.h>

#include "platform/settings/RegistryFixture.h"
#include "support/FakeBrowser.h"

namespace zun::test {

inline constexpr const char* kHelpKey = "HKCU\\Software\\Zun\\ComponentCollections\\VPlinketh07";

class HostWithBrowser : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    setenv("ZUN_HELP_VIEWER", browser_.Program().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ZUN_HELP_VIEWER");
    RegistryTest::TearDown();
  }
  FakeBrowser browser_;
};

}  // namespace zun::test
