// The substitute host's main window with the real add-in library, its dialogs in Qt windows
// (the add-in's own copy of the platform makes them through the program's Qt display), a
// private registry and a stand-in browser.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <fstream>

#include "QtFixture.h"
#include "addin/HostWithBrowser.h"
#include "integrations/qt/HostWindow.h"
#include "integrations/qt/QtDisplay.h"
#include "platform/host/AddInLibrary.h"

using namespace zun::platform;
using zun::qt::THostWindow;

namespace {

const std::string kLibrary = std::string(ZUN_LIB_DIR) + "/libzunexpert.so";

class HostWindowTest : public zun::test::HostWithBrowser {
 protected:
  void SetUp() override {
    HostWithBrowser::SetUp();
    zun::qt::EnsureApplication();
    zun::qt::RegisterQtDisplay();
    // Read by the add-in's copy of the platform when it first shows a window.
    setenv("ZUN_DISPLAY", "qt", 1);
    host_.BuildStandardMenu();
  }
  void TearDown() override {
    unsetenv("ZUN_DISPLAY");
    HostWithBrowser::TearDown();
  }
  // The texts of a menu's actions, a separator as "-".
  static std::vector<std::string> Texts(QMenu* menu) {
    std::vector<std::string> texts;
    for (QAction* a : menu->actions())
      texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return texts;
  }
  // Ends the host's life as zun-host does; the problems of its release report.
  std::vector<std::string> Release() {
    host_.ReleaseExperts();
    if (TExpertTerminateProc terminate = host_.TerminateSlot()) terminate();
    return host_.ReleaseProblems();
  }

  TAddInLibrary library_{kLibrary};  // first: the host goes before the library
  TSubstituteHost host_;
};

TEST_F(HostWindowTest, TheMenuBarFollowsTheHostsTreeAndShowsTheAddInsEntries) {
  THostWindow window(host_);
  QMenu* component = window.Menu("ComponentMenu");
  ASSERT_NE(component, nullptr);
  const std::vector<std::string> before = Texts(component);
  EXPECT_EQ(before.back(), "Configure &Palette...");

  ASSERT_TRUE(host_.CallEntry(library_.Entry()));
  EXPECT_TRUE(window.SyncMenu());
  EXPECT_FALSE(window.SyncMenu());  // nothing changed since
  component = window.Menu("ComponentMenu");
  std::vector<std::string> after = Texts(component);
  ASSERT_EQ(after.size(), before.size() + 3);
  EXPECT_EQ(
      std::vector<std::string>(after.end() - 4, after.end()),
      (std::vector<std::string>{"Configure &Palette...", "-", "Zun Help...", "Zun About..."}));
  // Shortcuts, and items the tree turns off, as the host's tree says.
  EXPECT_EQ(window.Action("FileNewItem")->shortcut(), QKeySequence("Ctrl+N"));
  EXPECT_EQ(window.Action("FileExitItem")->shortcut(), QKeySequence("Alt+F4"));
  host_.Menu().Find("AboutZunComponentsItem")->Flags &= ~mfEnabled;
  EXPECT_TRUE(window.SyncMenu());
  EXPECT_FALSE(window.Action("AboutZunComponentsItem")->isEnabled());
  EXPECT_TRUE(window.OpenMenuOn("HelpZunComponentsItem"));
  EXPECT_EQ(window.Menu("ComponentMenu")->activeAction(), window.Action("HelpZunComponentsItem"));
  EXPECT_FALSE(window.OpenMenuOn("NoSuchItem"));
  window.SetQuitItem("FileExitItem");
  window.Action("FileExitItem")->trigger();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(Release().empty());
}

TEST_F(HostWindowTest, AboutShowsTheDialogAsAModalQtWindowAndReturnsWhenItCloses) {
  ASSERT_TRUE(host_.CallEntry(library_.Entry()));
  THostWindow window(host_);
  window.show();
  QApplication::processEvents();
  std::string title;
  Qt::WindowModality modality = Qt::NonModal;
  bool painted = false;
  int ticks = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    ++ticks;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == &window || !w->isVisible() || qobject_cast<QMenu*>(w)) continue;
      title = w->windowTitle().toStdString();
      modality = w->windowModality();
      // Something of the dialog is drawn: not all of it is one colour.
      // The framework paints the dialog from its own loop, which may come some ticks after the
      // window shows (much later under the sanitizers): look again until it has.
      const QImage shot = w->grab().toImage();
      for (int y = 0; y < shot.height() && !painted; ++y)
        for (int x = 0; x < shot.width() && !painted; ++x)
          painted = shot.pixel(x, y) != shot.pixel(0, 0);
      if (!painted && ticks <= 200) return;
      w->close();
      closer.stop();
      return;
    }
    if (ticks > 200) closer.stop();  // no dialog came: the trigger returns by itself
  });
  closer.start(10);
  window.Action("AboutZunComponentsItem")->trigger();
  EXPECT_FALSE(title.empty());
  EXPECT_EQ(modality, Qt::ApplicationModal);
  EXPECT_TRUE(painted);
  EXPECT_TRUE(window.isVisible());
  const std::vector<std::string> problems = Release();
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(HostWindowTest, HelpStartsTheViewerOnceAtTheMainTopic) {
  const std::string help = Path("zun.html");
  std::ofstream(help) << "<html><a id=\"Zun_Component_Collection\"></a></html>\n";
  ASSERT_EQ(
      zun::test::RunReg({"add", zun::test::kHelpKey, "/v", "Help", "/d", help, "/f"}).exitCode, 0);
  ASSERT_TRUE(host_.CallEntry(library_.Entry()));
  THostWindow window(host_);
  window.Action("HelpZunComponentsItem")->trigger();
  const auto starts = browser_.Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0], (std::vector<std::string>{"file://" + help + "#Zun_Component_Collection"}));
  EXPECT_TRUE(Release().empty());
}

TEST_F(HostWindowTest, TheStatusLineShowsTheHostsErrorReports) {
  std::vector<std::string> heard;
  host_.OnError = [&](const std::string& m) { heard.push_back(m); };
  host_.FailOn("MainMenu.Release", "boom");
  host_.CallEntry(library_.Entry());
  {
    THostWindow window(host_);
    EXPECT_EQ(window.Reported(), "The add-in reported an error: boom");
    host_.OnError("later");
    EXPECT_EQ(window.Reported(), "The add-in reported an error: later");
  }
  // The host's own handler heard each, and has its place back.
  EXPECT_EQ(heard, (std::vector<std::string>{"boom", "later"}));
  host_.OnError("after");
  EXPECT_EQ(heard.back(), "after");
  Release();
}

}  // namespace
