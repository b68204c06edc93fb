#pragma once
// What help requests are and what carries them out. The application hands every request of its
// help calls to one engine; the engine knows nothing of forms, so the failures it reports go
// back through the reporter that whoever installs it sets.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/classes/WinTypes.h"

namespace zun::platform {

// Help commands, as the help engine numbers them.
inline constexpr uint32_t HELP_CONTEXT = 0x0001, HELP_QUIT = 0x0002, HELP_CONTENTS = 0x0003,
                          HELP_HELPONHELP = 0x0004, HELP_SETCONTENTS = 0x0005,
                          HELP_CONTEXTPOPUP = 0x0008, HELP_FORCEFILE = 0x0009, HELP_FINDER = 0x000B,
                          HELP_KEY = 0x0101, HELP_COMMAND = 0x0102, HELP_PARTIALKEY = 0x0105;

// One help request: the file, the command, and its data (a context number or a text: a key or
// a help macro such as `JumpID("","topic")`).
struct THelpRequest {
  HWND Owner = nullptr;
  std::string File;
  uint32_t Command = 0;
  int64_t Data = 0;
  std::string Text;
  friend bool operator==(const THelpRequest&, const THelpRequest&) = default;
};

// What shows help; true when the request was carried out.
class THelpEngine {
 public:
  // Tells the user why a request failed (the application shows an error message box).
  using TReporter = std::function<void(const std::string& text, const std::string& caption)>;

  virtual ~THelpEngine() = default;
  virtual bool Help(const THelpRequest& request) = 0;
  // Called after the requests of one help call (a jump is two), so an engine may show the
  // outcome once.
  virtual void RequestsDone() {}
  void SetReporter(TReporter reporter) { reporter_ = std::move(reporter); }

 protected:
  // Without a reporter the failure is only in the request's answer.
  void Report(const std::string& text, const std::string& caption) const {
    if (reporter_) reporter_(text, caption);
  }

 private:
  TReporter reporter_;
};

// Keeps every request and answers with a set result; the engine of headless runs and tests.
class TRecordingHelpEngine : public THelpEngine {
 public:
  bool Help(const THelpRequest& request) override {
    Requests.push_back(request);
    return Result;
  }
  std::vector<THelpRequest> Requests;
  bool Result = true;
};

}  // namespace zun::platform
