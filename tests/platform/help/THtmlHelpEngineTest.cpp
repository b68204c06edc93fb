/*
 * Tests the help engine from the splitting of the viewer command through to the processes it
 * starts. Jumps go through the global application object, whose engine, help file and message
 * presenter the fixture replaces and later resets. Some tests record the command instead of
 * running it, while others write small shell scripts that leave their arguments or process id in a
 * temporary directory for the test to read. A viewer counts as started if it ends with status zero
 * or outlives the settle time; other outcomes must produce one message box.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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
    dir_ = fs::temp_directory_path() / ("zun_help_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    file_ = (dir_ / "Zun Help.html").string();
    std::ofstream(file_) << "<html><a name=\"About_it_all\"></a></html>";
    auto presenter = std::make_unique<THeadlessMessagePresenter>();
    presenter->Echo = false;
    // Stays valid only while this presenter is installed; TearDown hands the application its old
    // one back.
    boxes_ = presenter.get();
    oldPresenter_ = Application().SetMessagePresenter(std::move(presenter));
    oldFile_ = Application().HelpFile();
  }
  void TearDown() override {
    Application().SetHelpFile(oldFile_);
    Application().SetHelpEngine(nullptr);
    Application().SetMessagePresenter(std::move(oldPresenter_));
    fs::remove_all(dir_);
  }
  // Installs an engine whose viewer runs are recorded instead of started.
  void UseRecordedViewer() {
    Application().SetHelpEngine(
        std::make_unique<THtmlHelpEngine>([this](const std::vector<std::string>& argv) {
          runs_.push_back(argv);
          // A default-constructed result stands for a successful start, which is why jumps with
          // this engine return true and show no box.
          return TViewerRun{};
        }));
  }
  // A viewer script that writes its arguments, one "[arg]" a line, then runs the rest.
  fs::path WriteViewer(const std::string& rest) {
    // The arguments go to "args.tmp" first and are then renamed to "args". ViewerArgs waits for
    // that name to appear, so it can't read a half-written file. The rename comes before the rest,
    // so the arguments are there even if the rest never returns or fails.
    const fs::path viewer = dir_ / "viewer.sh";
    const std::string out = (dir_ / "args").string();
    std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '"
                          << out << ".tmp'\nmv '" << out << ".tmp' '" << out << "'\n"
                          << rest;
    fs::permissions(viewer, fs::perms::owner_all);
    return viewer;
  }
  // What the viewer wrote; it runs on its own, so this waits a while for it.
  std::string ViewerArgs() {
    // At most 1000 sleeps of 10 ms, about ten seconds. If the file never appears, the stream
    // doesn't open, nothing is copied and the result is an empty string, which fails the caller's
    // comparison.
    for (int i = 0; i < 1000 && !fs::exists(dir_ / "args"); ++i) usleep(10000);
    std::stringstream got;
    got << std::ifstream(dir_ / "args").rdbuf();
    return got.str();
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
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0], (std::vector<std::string>{"my-viewer", url + "#About_it_all"}));
  EXPECT_TRUE(app.HelpCommand(HELP_CONTENTS, 0));  // the contents alone: the page itself
  unsetenv("ZUN_HELP_VIEWER");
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
  // With no further commands the script ends with the status of mv, so this covers a viewer that
  // finishes quickly with zero.
  const fs::path viewer = WriteViewer("");
  setenv("ZUN_HELP_VIEWER", viewer.c_str(), 1);
  Application().SetHelpEngine(nullptr);  // the real one
  Application().SetHelpFile(evil);
  EXPECT_TRUE(Application().HelpJump("Topic"));
  unsetenv("ZUN_HELP_VIEWER");
  EXPECT_EQ(ViewerArgs(),
            std::string("[").append(THtmlHelpEngine::TopicUrl(evil, "Topic")) + "]\n");
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  EXPECT_TRUE(boxes_->Calls.empty());
}

TEST_F(HtmlHelpTest, AViewerStillRunningAfterTheSettleTimeCountsAsStartedAndLeavesNoChild) {
  // exec replaces the shell but keeps its process id, so the number written by echo is also that
  // of the sleep. The sleep far outlasts the 300 ms settle time, yet ends by itself should the
  // test stop before the kill.
  const fs::path viewer =
      WriteViewer("echo $$ > '" + (dir_ / "pid").string() + "'\nexec sleep 120\n");
  setenv("ZUN_HELP_VIEWER", viewer.c_str(), 1);
  Application().SetHelpEngine(std::make_unique<THtmlHelpEngine>(std::chrono::milliseconds(300)));
  Application().SetHelpFile(file_);
  EXPECT_TRUE(Application().HelpJump("About_it_all"));
  unsetenv("ZUN_HELP_VIEWER");
  EXPECT_EQ(ViewerArgs(),
            std::string("[").append(THtmlHelpEngine::TopicUrl(file_, "About_it_all")) + "]\n");
  pid_t pid = 0;
  for (int i = 0; i < 1000 && !pid; ++i) {
    // The file may be missing or still empty at this point. Either way pid stays 0 and the loop
    // tries again.
    std::ifstream(dir_ / "pid") >> pid;
    if (!pid) usleep(10000);
  }
  ASSERT_GT(pid, 0);
  // Signal 0 delivers nothing and only checks that the process exists.
  EXPECT_EQ(kill(pid, 0), 0) << "the viewer should still be running";
  // Neither the viewer nor the process that started it is left as a child of ours.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  // ECHILD means there are no children at all. A child still running would have made waitpid
  // return 0, and one that had ended but was not collected would have returned its process id.
  EXPECT_EQ(errno, ECHILD);
  EXPECT_TRUE(boxes_->Calls.empty());
  // The viewer isn't a child of the test, so nothing else here would end it before its sleep runs
  // out.
  kill(pid, SIGTERM);
}

TEST(HtmlHelp, SplitsTheViewerCommandAsAShellWouldWithoutExpanding) {
  using W = std::vector<std::string>;
  // Inside double quotes a backslash disappears before a quote or a dollar sign but stays before
  // other letters, so \d keeps both characters. Empty quotes still make a word, quoted parts join
  // the text they touch, and a backslash before a line break removes both.
  const std::pair<std::string, W> rows[] = {
      {"", {}},
      {" \t ", {}},
      {"firefox", {"firefox"}},
      {"  firefox   --new-window\t-P  work ", {"firefox", "--new-window", "-P", "work"}},
      {"'/opt/My Browser/run' -x", {"/opt/My Browser/run", "-x"}},
      {"\"a \\\"b\\\" \\$c \\d\" e", {"a \"b\" $c \\d", "e"}},
      {"a\\ b c\\'d", {"a b", "c'd"}},
      {"x '' \"\" y", {"x", "", "", "y"}},
      {"pre'mid dle'post", {"premid dlepost"}},
      {"$HOME `id` ; rm *", {"$HOME", "`id`", ";", "rm", "*"}},
      {"line\\\njoined", {"linejoined"}},
  };
  for (const auto& [line, words] : rows)
    EXPECT_EQ(THtmlHelpEngine::SplitWords(line), words) << line;
  const std::pair<std::string, std::string> bad[] = {
      {"'open", "The command has an unmatched '"},
      {"a \"open", "The command has an unmatched \""},
      {"trail\\", "The command ends in a backslash"},
  };
  for (const auto& [line, message] : bad) {
    try {
      THtmlHelpEngine::SplitWords(line);
      // Reached only when a malformed command was split without an exception.
      ADD_FAILURE() << line;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), message.c_str()) << line;
    }
  }
}

TEST_F(HtmlHelpTest, TheViewerCommandMayCarryArguments) {
  const fs::path viewer = WriteViewer("");
  // The command splits into three words, with "a b" kept whole. The URL is then added as the last
  // argument, after those the user gave.
  const std::string quoted = std::string("'").append(viewer.string()) + "' --new-window \"a b\"";
  setenv("ZUN_HELP_VIEWER", quoted.c_str(), 1);
  Application().SetHelpEngine(nullptr);
  Application().SetHelpFile(file_);
  EXPECT_TRUE(Application().HelpJump("About_it_all"));
  unsetenv("ZUN_HELP_VIEWER");
  EXPECT_EQ(ViewerArgs(),
            "[--new-window]\n[a b]\n[" + THtmlHelpEngine::TopicUrl(file_, "About_it_all") + "]\n");
  EXPECT_TRUE(boxes_->Calls.empty());
}

TEST_F(HtmlHelpTest, ViewerFailuresAreReportedEachWithItsMessage) {
  const std::string url = THtmlHelpEngine::TopicUrl(file_, "About_it_all");
  const std::string missing = (dir_ / "no-such-viewer").string();
  // The file exists but has no execute permission, so starting it fails with a different error
  // than the missing program does.
  const fs::path notExecutable = dir_ / "plain.txt";
  std::ofstream(notExecutable) << "not a program\n";
  const fs::path failing = WriteViewer("exit 3\n");
  const fs::path killed = dir_ / "killed.sh";
  // The shell kills itself with signal 9. Such an end is reported as 128 plus the signal number,
  // hence the 137 expected below.
  std::ofstream(killed) << "#!/bin/sh\nkill -9 $$\n";
  fs::permissions(killed, fs::perms::owner_all);
  const std::string setUp =
      ". Install xdg-open (Debian package xdg-utils), or set ZUN_HELP_VIEWER to a program that "
      "opens " +
      url + ".";
  // The first two programs never start, so their messages carry the system error and the setup
  // advice. The next two start but end with a nonzero status. The last command can't be split, so
  // the splitter's own text is passed on and no program is tried.
  const std::pair<std::string, std::string> rows[] = {
      {missing, "Cannot start the help viewer " + missing + ": No such file or directory" + setUp},
      {notExecutable.string(),
       "Cannot start the help viewer " + notExecutable.string() + ": Permission denied" + setUp},
      {failing.string(), "The help viewer " + failing.string() + " could not show " + url +
                             ": it ended with exit status 3."},
      {killed.string(), "The help viewer " + killed.string() + " could not show " + url +
                            ": it ended with exit status 137."},
      {"'unclosed",
       "Cannot use the help viewer set in ZUN_HELP_VIEWER: The command has an unmatched '."},
  };
  // A settle time far beyond the test's patience: a quick failure must be reported at once.
  const auto settle = std::chrono::seconds(60);
  for (const auto& [viewer, message] : rows) {
    // Boxes from the previous row would otherwise break the count of exactly one.
    boxes_->Calls.clear();
    setenv("ZUN_HELP_VIEWER", viewer.c_str(), 1);
    Application().SetHelpEngine(std::make_unique<THtmlHelpEngine>(settle));
    Application().SetHelpFile(file_);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Application().HelpJump("About_it_all")) << viewer;
    // Half the settle time is 30 seconds. Staying below it shows that the wait ends with the
    // viewer and doesn't run its full length.
    EXPECT_LT(std::chrono::steady_clock::now() - start, settle / 2) << viewer;
    unsetenv("ZUN_HELP_VIEWER");
    ASSERT_EQ(boxes_->Calls.size(), 1u) << viewer;
    EXPECT_EQ(boxes_->Calls[0].Text, message);
    EXPECT_EQ(boxes_->Calls[0].Caption, "Help");
  }
  // The same outcomes from the start itself.
  EXPECT_EQ(THtmlHelpEngine::Spawn({missing, "x"}).Error, ENOENT);
  const TViewerRun failed = THtmlHelpEngine::Spawn({failing.string(), "x"});
  EXPECT_EQ(failed.State, TViewerRun::vrFailed);
  EXPECT_EQ(failed.Status, 3);
  // A name without a slash is looked up in PATH, and this program exits with zero at once, which
  // counts as started.
  EXPECT_EQ(THtmlHelpEngine::Spawn({"true"}).State, TViewerRun::vrStarted);
}
