#include "platform/help/HtmlHelp.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace zun::platform {

namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

std::string Encode(const std::string& s, bool keepSlash) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (Unreserved(c) || (keepSlash && c == '/')) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

THtmlHelpEngine::THtmlHelpEngine() : launcher_(&THtmlHelpEngine::Spawn) {}

std::string THtmlHelpEngine::TopicUrl(const std::string& file, const std::string& topic) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(file, ec);
  std::string url = "file://" + Encode((ec ? std::filesystem::path(file) : p).string(), true);
  if (!topic.empty()) url += "#" + Encode(topic, false);
  return url;
}

std::string THtmlHelpEngine::JumpTopic(const std::string& macro) {
  static const std::string head = "JumpID(\"\",\"";
  static const std::string tail = "\")";
  if (macro.size() < head.size() + tail.size() || macro.compare(0, head.size(), head) != 0 ||
      macro.compare(macro.size() - tail.size(), tail.size(), tail) != 0)
    return {};
  return macro.substr(head.size(), macro.size() - head.size() - tail.size());
}

bool THtmlHelpEngine::Spawn(const std::vector<std::string>& argv) {
  if (argv.empty()) {
    errno = EINVAL;
    return false;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // A browser named directly would hold the GUI thread until it is closed, so a short-lived
  // intermediate starts it and exits at once: the viewer is re-parented and reaped by init, and
  // the intermediate's exit status carries whether the viewer could be started at all.
  const pid_t middle = fork();
  if (middle < 0) return false;
  if (middle == 0) {
    pid_t viewer = 0;
    const int rc = posix_spawnp(&viewer, args[0], nullptr, nullptr, args.data(), environ);
    _exit(rc == 0 ? 0 : rc < 256 ? rc : EIO);
  }
  int status = 0;
  while (waitpid(middle, &status, 0) < 0)
    if (errno != EINTR) return false;
  if (!WIFEXITED(status)) {
    errno = 0;
    return false;
  }
  if (WEXITSTATUS(status) != 0) {
    errno = WEXITSTATUS(status);
    return false;
  }
  return true;
}

bool THtmlHelpEngine::Show(const std::string& file, const std::string& topic) {
  const char* viewer = std::getenv("ZUN_HELP_VIEWER");
  const std::string program = viewer && *viewer ? viewer : "xdg-open";
  errno = 0;
  if (launcher_({program, TopicUrl(file, topic)})) return true;
  const int why = errno;
  Report("Cannot start the help viewer " + program +
             (why ? ": " + std::string(std::strerror(why)) : "") + ".",
         "Help");
  return false;
}

bool THtmlHelpEngine::Help(const THelpRequest& request) {
  if (request.Command == HELP_QUIT) {
    pendingContents_.clear();
    return true;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(request.File, ec)) {
    pendingContents_.clear();
    Report("Cannot find the help file " + request.File + ".", "Help");
    return false;
  }
  switch (request.Command) {
    case HELP_CONTENTS:
    case HELP_FINDER:
      // A jump usually follows; show the page once, where it lands.
      pendingContents_ = request.File;
      return true;
    case HELP_COMMAND: {
      const std::string topic = JumpTopic(request.Text);
      if (topic.empty()) return false;
      pendingContents_.clear();
      return Show(request.File, topic);
    }
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
      pendingContents_.clear();
      return Show(request.File, std::to_string(request.Data));
    default:
      return false;
  }
}

void THtmlHelpEngine::RequestsDone() {
  if (pendingContents_.empty()) return;
  const std::string file = std::move(pendingContents_);
  pendingContents_.clear();
  Show(file, "");
}

}  // namespace zun::platform
