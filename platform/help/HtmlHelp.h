#pragma once
// The help engine of desktop runs: help files are HTML pages, topics are their anchors, and
// the user's browser shows them. The viewer is started with an argument vector (never through
// a shell): the words of $ZUN_HELP_VIEWER when set, else xdg-open, then a file: URL.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/help/HelpEngine.h"

namespace zun::platform {

// How a start of the viewer went.
struct TViewerRun {
  enum TState {
    vrStarted,     // still running after the settle time, or ended with status 0
    vrNotStarted,  // could not be started at all; Error is the errno of the attempt (0: unknown)
    vrFailed,      // ended within the settle time with a failure; Status is its exit status,
                   // or 128 + the signal that ended it
  };
  TState State = vrStarted;
  int Error = 0;
  int Status = 0;
};

class THtmlHelpEngine : public THelpEngine {
 public:
  // Starts the viewer with its arguments and says how that went.
  using TLauncher = std::function<TViewerRun(const std::vector<std::string>& argv)>;
  // How long a viewer is watched for a failure before it counts as started.
  static constexpr std::chrono::milliseconds kSettleTime{3000};

  explicit THtmlHelpEngine(std::chrono::milliseconds settle = kSettleTime);
  explicit THtmlHelpEngine(TLauncher launcher) : launcher_(std::move(launcher)) {}

  // HELP_CONTENTS shows the page (once the call is done, unless a jump into it follows);
  // HELP_COMMAND with JumpID("","topic") and HELP_CONTEXT show it at the topic's anchor;
  // HELP_QUIT does nothing. A file that is not there is reported in a message box and the
  // request fails; so does a viewer that cannot be started or that fails, and commands the
  // engine does not know.
  bool Help(const THelpRequest& request) override;
  void RequestsDone() override;

  // The URL a file and topic are shown at: file:///absolute/path#topic, percent-encoded.
  static std::string TopicUrl(const std::string& file, const std::string& topic);
  // The topic of a JumpID("","topic") macro; empty when the text is no such macro.
  static std::string JumpTopic(const std::string& macro);
  // Splits a command line into words by the quoting rules of the POSIX shell (blanks between
  // words, backslash, single and double quotes), without any expansion: no shell ever runs it.
  // Fails with EConvertError on an unterminated quote or a trailing backslash.
  static std::vector<std::string> SplitWords(const std::string& line);
  // The viewer's command: $ZUN_HELP_VIEWER split into words, or xdg-open when that is unset
  // or blank.
  static std::vector<std::string> ViewerCommand();
  // Starts the viewer and watches it for up to `settle`: a quick failure is seen at once, a
  // viewer still running then counts as started and is left to run on its own (it is no child
  // of this process, so nothing has to reap it).
  static TViewerRun Spawn(const std::vector<std::string>& argv,
                          std::chrono::milliseconds settle = kSettleTime);

 private:
  bool Show(const std::string& file, const std::string& topic);
  TLauncher launcher_;
  std::string pendingContents_;
};

}  // namespace zun::platform
