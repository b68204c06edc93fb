#pragma once
// The help engine of desktop runs: help files are HTML pages, topics are their anchors, and
// the user's browser shows them. The viewer is started with an argument vector (never through
// a shell): $ZUN_HELP_VIEWER when set, else xdg-open, with a file: URL.
#include <functional>
#include <string>
#include <vector>

#include "platform/help/HelpEngine.h"

namespace zun::platform {

class THtmlHelpEngine : public THelpEngine {
 public:
  // Starts the viewer with its arguments and answers whether it started; when not, errno says
  // why (0 when it cannot tell).
  using TLauncher = std::function<bool(const std::vector<std::string>& argv)>;

  THtmlHelpEngine();
  explicit THtmlHelpEngine(TLauncher launcher) : launcher_(std::move(launcher)) {}

  // HELP_CONTENTS shows the page (once the call is done, unless a jump into it follows);
  // HELP_COMMAND with JumpID("","topic") and HELP_CONTEXT show it at the topic's anchor;
  // HELP_QUIT does nothing. A file that is not there is reported in a message box and the
  // request fails; so does a viewer that cannot be started, and commands the engine does not
  // know.
  bool Help(const THelpRequest& request) override;
  void RequestsDone() override;

  // The URL a file and topic are shown at: file:///absolute/path#topic, percent-encoded.
  static std::string TopicUrl(const std::string& file, const std::string& topic);
  // The topic of a JumpID("","topic") macro; empty when the text is no such macro.
  static std::string JumpTopic(const std::string& macro);
  // Starts the viewer without waiting for it to finish; fails, with errno set, when the
  // program cannot be started at all (not found, not executable).
  static bool Spawn(const std::vector<std::string>& argv);

 private:
  bool Show(const std::string& file, const std::string& topic);
  TLauncher launcher_;
  std::string pendingContents_;
};

}  // namespace zun::platform
