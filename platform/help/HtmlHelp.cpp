/*
 * Turns help requests into file URLs and opens them in a separate viewer process. Help either
 * remembers a contents page in pendingContents_ or goes straight to Show, which appends the URL to
 * the viewer's command and passes it to launcher_; the default launcher is Spawn. A remembered
 * page is opened by RequestsDone, so a group of requests has to end with that call. A missing file
 * or a viewer that does not run is explained through Report.
 */
#include "platform/help/HtmlHelp.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/classes/SysUtils.h"

extern char** environ;

namespace zun::platform {

namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

// Works byte by byte, so a UTF-8 character becomes several escapes: C3 A9 gives %C3%A9. The loop
// variable must be unsigned, or bytes from 0x80 up would index outside hex. A slash in a topic
// becomes %2F, while keepSlash preserves the separators of a path.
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

THtmlHelpEngine::THtmlHelpEngine(std::chrono::milliseconds settle)
    : launcher_([settle](const std::vector<std::string>& argv) { return Spawn(argv, settle); }) {}

std::string THtmlHelpEngine::TopicUrl(const std::string& file, const std::string& topic) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(file, ec);
  std::string url = "file://" + Encode((ec ? std::filesystem::path(file) : p).string(), true);
  if (!topic.empty()) url.append("#").append(Encode(topic, false));
  return url;
}

std::string THtmlHelpEngine::JumpTopic(const std::string& macro) {
  static const std::string head = "JumpID(\"\",\"";
  static const std::string tail = "\")";
  // The length test comes first, so head and tail cannot overlap and the subtraction below cannot
  // wrap. JumpID("","intro") has 18 characters; less 11 for head and 2 for tail, 5 remain for the
  // topic.
  if (macro.size() < head.size() + tail.size() || macro.compare(0, head.size(), head) != 0 ||
      macro.compare(macro.size() - tail.size(), tail.size(), tail) != 0)
    return {};
  return macro.substr(head.size(), macro.size() - head.size() - tail.size());
}

std::vector<std::string> THtmlHelpEngine::SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;  // also true for a word that is only an empty pair of quotes
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      // The exchange leaves word empty for the next one. In a run of blanks inWord is already
      // false, so no empty words arise.
      if (inWord) words.push_back(std::exchange(word, {}));
      inWord = false;
    } else if (c == '\\') {
      if (++i == line.size()) throw EConvertError("The command ends in a backslash");
      // A backslash before a newline joins the lines.
      if (line[i] != '\n') {
        word += line[i];
        inWord = true;
      }
    } else if (c == '\'') {
      // Between single quotes even a backslash is plain text, so the piece is copied whole. Quotes
      // do not end a word: a'b c'd gives the single word ab cd.
      const size_t close = line.find('\'', i + 1);
      if (close == std::string::npos) throw EConvertError("The command has an unmatched '");
      word.append(line, i + 1, close - i - 1);
      i = close;
      inWord = true;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i >= line.size()) throw EConvertError("The command has an unmatched \"");
        if (line[i] == '"') break;
        // Inside double quotes a backslash quotes only these.
        if (line[i] == '\\' && i + 1 < line.size() &&
            std::strchr("$`\"\\\n", line[i + 1]) != nullptr) {
          // An escaped newline disappears. Before a character not in the list above, the backslash
          // falls to the else branch and is kept.
          if (line[++i] != '\n') word += line[i];
        } else {
          word += line[i];
        }
      }
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::vector<std::string> THtmlHelpEngine::ViewerCommand() {
  const char* viewer = std::getenv("ZUN_HELP_VIEWER");
  std::vector<std::string> words = SplitWords(viewer ? viewer : "");
  // Show takes the first word as the program, so the list must not be empty.
  if (words.empty()) words.push_back("xdg-open");
  return words;
}

namespace {

// What the watching process tells the caller.
struct WatchReport {
  // A TViewerRun::TState value; it selects the meaning of value: an errno for vrNotStarted, an
  // exit status for vrFailed.
  int state;
  int value;
};

// The reader is a fork of the same program, so the struct can cross the pipe as raw bytes. If
// writing fails, the reader gets a short report and treats the outcome as unknown.
void WriteAll(int fd, const WatchReport& r) {
  const char* p = reinterpret_cast<const char*>(&r);
  size_t left = sizeof r;
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= size_t(n);
  }
}

}  // namespace

TViewerRun THtmlHelpEngine::Spawn(const std::vector<std::string>& argv,
                                  std::chrono::milliseconds settle) {
  if (argv.empty()) return {TViewerRun::vrNotStarted, EINVAL, 0};
  // Built before the fork, because allocating memory in the child is not safe when the parent has
  // other threads. The pointers borrow the strings of argv.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int fds[2];
  // Close-on-exec keeps the write end out of the viewer. A running viewer holding it would keep
  // the read below from seeing end of file if the watcher died without reporting.
  if (pipe2(fds, O_CLOEXEC) != 0) return {TViewerRun::vrNotStarted, errno, 0};
  // A short-lived intermediate starts the viewer and watches it, then exits: a viewer that
  // runs on is re-parented and reaped by init, and the caller waits only for the watch.
  const pid_t middle = fork();
  if (middle < 0) {
    // Saved first, since close may overwrite errno.
    const int why = errno;
    close(fds[0]);
    close(fds[1]);
    return {TViewerRun::vrNotStarted, why, 0};
  }
  if (middle == 0) {
    // Only async-signal-safe calls from here on: the parent may have other threads.
    close(fds[0]);
    pid_t viewer = 0;
    const int rc = posix_spawnp(&viewer, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
      WriteAll(fds[1], {TViewerRun::vrNotStarted, rc});
      _exit(0);
    }
    timespec now{}, step{0, 10'000'000};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole milliseconds on the monotonic clock, which a change of the system time does not move.
    // At 12 s and 345,678,901 ns with a settle time of 3000 ms, the deadline is 15345.
    const int64_t deadline = int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000 + settle.count();
    for (;;) {
      int status = 0;
      const pid_t done = waitpid(viewer, &status, WNOHANG);
      if (done == viewer) {
        // Without WUNTRACED, waitpid reports a child that has ended, so what is not an exit is a
        // signal: signal 15 is reported as 143.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
          WriteAll(fds[1], {TViewerRun::vrStarted, 0});
        else
          WriteAll(fds[1], {TViewerRun::vrFailed,
                            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)});
        _exit(0);
      }
      // If the viewer cannot be waited for, its outcome cannot be learned and it counts as
      // started.
      if (done < 0 && errno != EINTR) break;
      clock_gettime(CLOCK_MONOTONIC, &now);
      if (int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000 >= deadline) break;
      nanosleep(&step, nullptr);
    }
    WriteAll(fds[1], {TViewerRun::vrStarted, 0});
    _exit(0);
  }
  // The parent's own write end must be closed, or read would wait forever when the watcher ends
  // without a report.
  close(fds[1]);
  WatchReport report{TViewerRun::vrNotStarted, 0};
  size_t got = 0;
  char* p = reinterpret_cast<char*>(&report);
  while (got < sizeof report) {
    const ssize_t n = read(fds[0], p + got, sizeof report - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  close(fds[0]);
  int status = 0;
  // Reaps the intermediate, which would otherwise stay behind as a zombie.
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  // Without a whole report the watch itself went wrong: nothing is known of the viewer.
  if (got < sizeof report) return {TViewerRun::vrNotStarted, 0, 0};
  switch (report.state) {
    case TViewerRun::vrStarted:
      return {TViewerRun::vrStarted, 0, 0};
    case TViewerRun::vrFailed:
      return {TViewerRun::vrFailed, 0, report.value};
    default:
      return {TViewerRun::vrNotStarted, report.value, 0};
  }
}

bool THtmlHelpEngine::Show(const std::string& file, const std::string& topic) {
  std::vector<std::string> argv;
  try {
    argv = ViewerCommand();
  } catch (const EConvertError& e) {
    Report(std::string("Cannot use the help viewer set in ZUN_HELP_VIEWER: ") + e.what() + ".",
           "Help");
    return false;
  }
  const std::string url = TopicUrl(file, topic);
  const std::string program = argv[0];
  // The URL goes last, as one argument: a command of viewer --tab runs with --tab and then the
  // URL.
  argv.push_back(url);
  const TViewerRun run = launcher_(argv);
  switch (run.State) {
    case TViewerRun::vrStarted:
      return true;
    case TViewerRun::vrNotStarted:
      Report("Cannot start the help viewer " + program +
                 (run.Error ? ": " + std::string(std::strerror(run.Error)) : "") +
                 ". Install xdg-open (Debian package xdg-utils), or set ZUN_HELP_VIEWER to a "
                 "program that opens " +
                 url + ".",
             "Help");
      return false;
    case TViewerRun::vrFailed:
      Report("The help viewer " + program + " could not show " + url +
                 ": it ended with exit status " + std::to_string(run.Status) + ".",
             "Help");
      return false;
  }
  return false;
}

bool THtmlHelpEngine::Help(const THelpRequest& request) {
  if (request.Command == HELP_QUIT) {
    // Forgetting the page keeps RequestsDone from opening it after a quit.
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
      // Another macro is refused before pendingContents_ is cleared, so a contents page requested
      // earlier still appears at RequestsDone.
      if (topic.empty()) return false;
      pendingContents_.clear();
      return Show(request.File, topic);
    }
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
      pendingContents_.clear();
      // The context number is itself the anchor: 12 opens the page at #12.
      return Show(request.File, std::to_string(request.Data));
    default:
      return false;
  }
}

void THtmlHelpEngine::RequestsDone() {
  if (pendingContents_.empty()) return;
  const std::string file = std::move(pendingContents_);
  // A moved-from string has no guaranteed value, so it is cleared explicitly; a second
  // RequestsDone then shows nothing.
  pendingContents_.clear();
  Show(file, "");
}

}  // namespace zun::platform
