/*
 * Tests the help engine at two levels: its static string helpers directly, and whole jumps made
 * through the global application object. The fixture swaps the application's message presenter and
 * help file for its own and puts them back afterwards, so a test can count both the viewer runs
 * and the message boxes that one call causes. The last test runs a real script to see what
 * arguments arrive.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/forms/Application.h"
#include "platform/help/HtmlHelp.h"

using namespace zun::platform;
namespace fs = std::filesystem;

namespace {

class HtmlHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart. Tests within one process
    // share the path, which is why TearDown deletes the whole directory.
    dir_ = fs::temp_directory_path() / ("zun_help_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    file_ = (dir_ / "Zun Help.html").string();
    std::ofstream(file_) << "<html><a name=\"About_it_all\"></a></html>";
    auto presenter = std::make_unique<THeadlessMessagePresenter>();
    presenter->Echo = false;
    // Taken before the move below, which empties the unique_ptr. The application owns the
    // presenter from then on, and this pointer only looks at its recorded calls.
    boxes_ = presenter.get();
    oldPresenter_ = Application().SetMessagePresenter(std::move(presenter));
    oldFile_ = Application().HelpFile();
  }
  void TearDown() override {
    Application().SetHelpFile(oldFile_);
    // An engine from UseRecordedViewer holds a lambda that captures this fixture, so it must not
    // stay installed once the fixture is gone.
    Application().SetHelpEngine(nullptr);
    Application().SetMessagePresenter(std::move(oldPresenter_));
    fs::remove_all(dir_);
  }
  // Installs an engine whose viewer runs are recorded instead of started.
  void UseRecordedViewer() {
    Application().SetHelpEngine(
        std::make_unique<THtmlHelpEngine>([this](const std::vector<std::string>& argv) {
          runs_.push_back(argv);
          return true;
        }));
  }
  fs::path dir_;
  std::string file_, oldFile_;
  std::vector<std::vector<std::string>> runs_;
  THeadlessMessagePresenter* boxes_ = nullptr;
  std::unique_ptr<TMessagePresenter> oldPresenter_;
};

}  // namespace

TEST(HtmlHelp, JumpMacrosAndUrls) {
  EXPECT_EQ(THtmlHelpEngine::JumpTopic("JumpID(\"\",\"Zun_Component_Collection\")"),
            "Zun_Component_Collection");
  EXPECT_EQ(THtmlHelpEngine::JumpTopic("JumpID(\"\",\"\")"), "");
  EXPECT_EQ(THtmlHelpEngine::JumpTopic("CloseWindow(\"main\")"), "");
  // Escaping keeps the file's own '#' apart from the one that starts the anchor: "help#1" becomes
  // "help%231", that is %23 followed by the 1.
  EXPECT_EQ(THtmlHelpEngine::TopicUrl("/opt/zun/my help#1.html", "a b\"c"),
            "file:///opt/zun/my%20help%231.html#a%20b%22c");
  EXPECT_EQ(THtmlHelpEngine::TopicUrl("/h.html", ""), "file:///h.html");
}

TEST_F(HtmlHelpTest, AJumpShowsThePageOnceAtTheTopicsAnchor) {
  UseRecordedViewer();
  setenv("ZUN_HELP_VIEWER", "my-viewer", 1);
  TApplication& app = Application();
  app.SetHelpFile(file_);
  EXPECT_TRUE(app.HelpJump("About_it_all"));
  const std::string url = THtmlHelpEngine::TopicUrl(file_, "");
  // An ASSERT, since the next line indexes runs_ and must not be reached when it is empty.
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0], (std::vector<std::string>{"my-viewer", url + "#About_it_all"}));
  EXPECT_TRUE(app.HelpCommand(HELP_CONTENTS, 0));  // the contents alone: the page itself
  unsetenv("ZUN_HELP_VIEWER");
  // The same engine now falls back to xdg-open, so the variable is looked up at each jump and not
  // stored when the engine is made. The context number 7 becomes the anchor "#7".
  EXPECT_TRUE(app.HelpContext(7));
  ASSERT_EQ(runs_.size(), 3u);
  EXPECT_EQ(runs_[1], (std::vector<std::string>{"my-viewer", url}));
  EXPECT_EQ(runs_[2], (std::vector<std::string>{"xdg-open", url + "#7"}));
  EXPECT_TRUE(boxes_->Calls.empty());
}

TEST_F(HtmlHelpTest, AMissingFileIsReportedAndNothingIsStarted) {
  UseRecordedViewer();
  Application().SetHelpFile("ERROR");
  EXPECT_FALSE(Application().HelpJump("Zun_Component_Collection"));
  EXPECT_TRUE(runs_.empty());
  ASSERT_EQ(boxes_->Calls.size(), 1u);
  EXPECT_EQ(boxes_->Calls[0].Text, "Cannot find the help file ERROR.");
}

TEST_F(HtmlHelpTest, TheViewerGetsTheUrlAsOneArgumentWithoutAShell) {
  // A viewer that writes what it was given; the path holds characters a shell would act on.
  const std::string evil = (dir_ / "a;b $(touch x)&.html").string();
  std::ofstream(evil) << "<html></html>";
  const fs::path viewer = dir_ / "viewer.sh";
  const fs::path out = dir_ / "args.txt";
  // The brackets show where each argument begins and ends: a URL split at a space would give two
  // lines instead of one.
  std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '"
                        << out.string() << "'\n";
  // A file made by ofstream has no execute permission, and the script is started as a program.
  fs::permissions(viewer, fs::perms::owner_all);
  setenv("ZUN_HELP_VIEWER", viewer.c_str(), 1);
  Application().SetHelpEngine(nullptr);  // the real one
  Application().SetHelpFile(evil);
  EXPECT_TRUE(Application().HelpJump("Topic"));
  unsetenv("ZUN_HELP_VIEWER");
  std::stringstream got;
  got << std::ifstream(out).rdbuf();
  EXPECT_EQ(got.str(), "[" + THtmlHelpEngine::TopicUrl(evil, "Topic") + "]\n");
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  EXPECT_FALSE(THtmlHelpEngine::Spawn({(dir_ / "no-such-viewer").string(), "x"}));
}
