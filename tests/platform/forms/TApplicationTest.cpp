#include <gtest/gtest.h>

#include <string>

#include "platform/forms/Application.h"

using namespace zun::platform;

TEST(Application, OneObjectWithWindowTitleAndHelpFile) {
  TApplication& app = Application();
  // The one object outlives the test: put back what it changes, so the test can run again.
  struct Restore {
    TApplication& app;
    HWND handle = app.Handle();
    std::string title = app.Title(), helpFile = app.HelpFile();
    ~Restore() {
      app.SetHandle(handle);
      app.SetTitle(title);
      app.SetHelpFile(helpFile);
    }
  } restore{app};
  EXPECT_EQ(&app, &Application());
  EXPECT_EQ(app.Title(), "test_platform_forms");  // the executable's name
  EXPECT_EQ(app.Handle(), nullptr);
  EXPECT_EQ(app.HelpFile(), "");
  const HWND host = reinterpret_cast<HWND>(0x2a);
  app.SetHandle(host);
  app.SetTitle("Designer");
  app.SetHelpFile("/usr/share/doc/zun/zun.html");
  EXPECT_EQ(Application().Handle(), host);
  EXPECT_EQ(Application().Title(), "Designer");
  EXPECT_EQ(Application().HelpFile(), "/usr/share/doc/zun/zun.html");
}
