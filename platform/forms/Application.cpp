#include "platform/forms/Application.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/forms/Display.h"
#include "platform/forms/Forms.h"
#include "platform/forms/internal/Window.h"
#include "platform/help/HtmlHelp.h"

namespace zun::platform {

namespace {

std::string ExecutableTitle() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.stem().string();
}

}  // namespace

// The low four bits pick the button row and bits 8 to 11 the default button. Flags 0x104 give row
// 4 and index 1, which is IDNO. Rows with fewer than three buttons repeat their last one, and a
// larger index is cut to 2.
int DefaultMessageBoxAnswer(uint32_t flags) {
  static const int buttons[6][3] = {{IDOK, IDOK, IDOK},           {IDOK, IDCANCEL, IDCANCEL},
                                    {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
                                    {IDYES, IDNO, IDNO},          {IDRETRY, IDCANCEL, IDCANCEL}};
  const uint32_t set = flags & 0xF;
  const uint32_t def = (flags >> 8) & 0xF;
  if (set > 5) return IDOK;
  return buttons[set][std::min<uint32_t>(def, 2)];
}

int THeadlessMessagePresenter::Show(HWND owner, const std::string& text, const std::string& caption,
                                    uint32_t flags) {
  int answer = DefaultMessageBoxAnswer(flags);
  if (!Answers.empty()) {
    answer = Answers.front();
    Answers.erase(Answers.begin());
  } else {
    // A windowing display in use shows the box to the user, who answers it.
    int shown = answer;
    if (TDisplay* d = WindowTree::Get().display.get();
        d && d->MessageBox(owner, text, caption, flags, shown))
      answer = shown;
  }
  if (Echo) std::cerr << caption << ": " << text << std::endl;
  Calls.push_back({owner, text, caption, flags, answer});
  return answer;
}

ZUN_PUBLISHED(TApplication)

TApplication::TApplication()
    : TComponent(nullptr),
      title_(ExecutableTitle()),
      presenter_(std::make_unique<THeadlessMessagePresenter>()) {
  SetHelpEngine(nullptr);
  // The window tree must outlive the forms this object frees at exit.
  WindowTree::Get();
}

TApplication::~TApplication() {
  // Forms go first, while the rest of the application still stands.
  released_.clear();
  mainForm_ = nullptr;
  DestroyComponents();
}

// --- help ---

THelpEngine& TApplication::HelpEngine() { return *helpEngine_; }

// The caller receives the engine that was in place, which is null on the constructor's call. The
// reporter is set before the swap, so the engine can report errors from the moment it is
// installed.
std::unique_ptr<THelpEngine> TApplication::SetHelpEngine(std::unique_ptr<THelpEngine> engine) {
  if (!engine) engine = std::make_unique<THtmlHelpEngine>();
  engine->SetReporter([this](const std::string& text, const std::string& caption) {
    MessageBox(text, caption, MB_OK | MB_ICONSTOP);
  });
  std::swap(engine, helpEngine_);
  return engine;
}

bool TApplication::InvokeHelp(uint32_t command, int64_t data, const std::string& text) {
  // Starts true so that an unassigned handler lets the request through; a handler that clears it
  // supplies the result itself.
  bool callHelp = true;
  bool result = false;
  onHelp_(uint16_t(command), data, callHelp, result);
  if (!callHelp) return result;
  THelpRequest r;
  r.Command = command;
  r.Data = data;
  r.Text = text;
  r.File = helpFile_;
  r.Owner = mainForm_ && mainForm_->HandleAllocated() ? mainForm_->Handle() : handle_;
  // The active form's own help file comes first.
  for (HWND w : WindowTree::Get().topLevel)
    if (auto* form = dynamic_cast<TCustomForm*>(w->control);
        form && form->Active() && !form->HelpFile().empty()) {
      r.Owner = w;
      r.File = form->HelpFile();
      break;
    }
  if (r.File.empty()) return false;
  return helpEngine_->Help(r);
}

namespace {

// The engine of the end of the call: a handler may have installed another meanwhile.
struct HelpCallDone {
  TApplication& app;
  // Being a destructor, this also runs on early returns and exceptions, and only once for the two
  // requests of HelpJump.
  ~HelpCallDone() { app.HelpEngine().RequestsDone(); }
};

}  // namespace

bool TApplication::HelpCommand(uint32_t command, int64_t data) {
  HelpCallDone done{*this};
  return InvokeHelp(command, data, "");
}

bool TApplication::HelpContext(int64_t context) {
  HelpCallDone done{*this};
  return InvokeHelp(HELP_CONTEXT, context, "");
}

bool TApplication::HelpJump(const std::string& jumpId) {
  HelpCallDone done{*this};
  if (!InvokeHelp(HELP_CONTENTS, 0, "")) return false;
  // The id intro is sent as JumpID("","intro"), and only after the contents request has succeeded.
  return InvokeHelp(HELP_COMMAND, 0, "JumpID(\"\",\"" + jumpId + "\")");
}

// --- message boxes and errors ---

TMessagePresenter& TApplication::MessagePresenter() { return *presenter_; }

std::unique_ptr<TMessagePresenter> TApplication::SetMessagePresenter(
    std::unique_ptr<TMessagePresenter> p) {
  if (!p) p = std::make_unique<THeadlessMessagePresenter>();
  std::swap(p, presenter_);
  return p;
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  // The box belongs to the active form, else to the application's window.
  HWND owner = handle_;
  for (HWND w : WindowTree::Get().topLevel)
    if (auto* form = dynamic_cast<TCustomForm*>(w->control); form && form->Active()) owner = w;
  // A host that loads an add-in (with its own copy of the platform) counts the boxes with the
  // stop icon through the environment they share: it sets ZUN_STOP_BOXES=0 and reads it back.
  // Every box is then written to standard error too, whatever shows it.
  if (const char* stops = std::getenv("ZUN_STOP_BOXES")) {
    auto* headless = dynamic_cast<THeadlessMessagePresenter*>(presenter_.get());
    if (!headless || !headless->Echo) std::cerr << caption << ": " << text << std::endl;
    if ((flags & 0xF0) == MB_ICONSTOP)
      ::setenv("ZUN_STOP_BOXES", std::to_string(std::atoi(stops) + 1).c_str(), 1);
  }
  return presenter_->Show(owner, text, caption, flags);
}

void TApplication::HandleException(TObject* sender, const std::exception& e) {
  if (onException_.Assigned())
    onException_(sender, e);
  else
    ShowException(e);
}

void TApplication::ShowException(const std::exception& e) {
  std::string msg = e.what();
  if (!msg.empty() && msg.back() != '.') msg += '.';
  MessageBox(msg, title_, MB_OK | MB_ICONSTOP);
}

// --- the message loop ---

bool TApplication::ProcessMessage() {
  WindowTree& tree = WindowTree::Get();
  TInputEvent e;
  bool handled = false;
  try {
    if (Display().PollEvent(e)) {
      inputExhausted_ = false;
      handled = true;
      tree.Dispatch(e);
    } else if (tree.AnyPending()) {
      // Paint requests come when no input is waiting.
      handled = true;
      tree.PaintAll();
    }
  } catch (const std::exception& ex) {
    // An error of a paint comes from the control that was painted.
    TControl* painted = tree.TakePaintFailure(std::current_exception());
    HandleException(painted ? static_cast<TObject*>(painted) : this, ex);
  }
  // Contexts made for drawing outside a paint last until the message is handled.
  FreeDeviceContexts();
  FreeReleased();
  return handled;
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

void TApplication::Idle() {
  FreeReleased();
  bool done = true;
  try {
    onIdle_(this, done);
  } catch (const std::exception& ex) {
    HandleException(this, ex);
  }
  WindowTree& tree = WindowTree::Get();
  // The control under the pointer may have moved, hidden or gone meanwhile.
  tree.UpdateMouseControl();
  // Waits only if the idle handler left done set and nothing is left to paint. A false return from
  // WaitEvent is what lets Run and ModalLoop stop without Terminated being set.
  if (done && !tree.AnyPending()) inputExhausted_ = !Display().WaitEvent();
}

void TApplication::HandleMessage() {
  if (!ProcessMessage()) Idle();
}

void TApplication::Run() {
  terminated_ = false;
  inputExhausted_ = false;
  while (!terminated_) {
    HandleMessage();
    if (inputExhausted_) break;
  }
}

bool TApplication::ModalLoop(const std::function<bool()>& done) {
  inputExhausted_ = false;
  while (true) {
    // Tested before the stop flags, so a dialog finished by the same message that ended the
    // application still returns true.
    if (done()) return true;
    if (terminated_ || inputExhausted_) return false;
    HandleMessage();
  }
}

// --- forms ---

void TApplication::ReleaseForm(TCustomForm* form) {
  // A form is queued once however often it is released. The notification request lets Notification
  // drop it from the list if something else destroys it first.
  if (form && std::find(released_.begin(), released_.end(), form) == released_.end()) {
    released_.push_back(form);
    form->FreeNotification(this);
  }
}

void TApplication::FreeReleased() {
  while (!released_.empty()) {
    TCustomForm* f = released_.front();
    // Taken off the list before the call, because destroying the form can lead back into
    // Notification, which edits the same list.
    released_.erase(released_.begin());
    TComponent::Free(f);
  }
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == mainForm_) mainForm_ = nullptr;
  released_.erase(std::remove(released_.begin(), released_.end(), component), released_.end());
}

// Built on the first call and destroyed at normal program exit, which is when the components it
// still owns are freed.
TApplication& Application() {
  static TApplication application;
  return application;
}

}  // namespace zun::platform
