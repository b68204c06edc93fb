#pragma once
// The process's application object: the window that the program's dialogs belong to, its title,
// the help file that help requests go to, the message loop, and message boxes. Help requests
// and message boxes go through replaceable parts, so that a headless run records them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/classes/WinTypes.h"
#include "platform/help/HelpEngine.h"

namespace zun::platform {

class TCustomForm;
class TControl;

// Message box styles and answers, with the platform's numbers.
inline constexpr uint32_t MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2,
                          MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5,
                          MB_ICONHAND = 0x10, MB_ICONSTOP = 0x10, MB_ICONERROR = 0x10,
                          MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30,
                          MB_ICONASTERISK = 0x40, MB_ICONINFORMATION = 0x40, MB_DEFBUTTON1 = 0x0,
                          MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6,
                     IDNO = 7;

// The answer of the default button of a message box style (what Enter gives).
int DefaultMessageBoxAnswer(uint32_t flags);

struct TMessageBoxCall {
  HWND Owner = nullptr;
  std::string Text;
  std::string Caption;
  uint32_t Flags = 0;
  int Answer = 0;
};

// What shows message boxes and returns the button chosen.
class TMessagePresenter {
 public:
  virtual ~TMessagePresenter() = default;
  virtual int Show(HWND owner, const std::string& text, const std::string& caption,
                   uint32_t flags) = 0;
};

// Writes each box to standard error as "Caption: text", keeps the call, and answers with the
// next scripted answer, else with the button the user chose where the display in use shows
// boxes itself (TDisplay::MessageBox), else with the default button.
class THeadlessMessagePresenter : public TMessagePresenter {
 public:
  int Show(HWND owner, const std::string& text, const std::string& caption,
           uint32_t flags) override;
  std::vector<TMessageBoxCall> Calls;
  std::vector<int> Answers;  // taken from the front
  bool Echo = true;          // whether to write to standard error
};

using TExceptionEvent = TEvent<TObject*, const std::exception&>;
using TIdleEvent = TEvent<TObject*, bool&>;
// Command, data; may answer and say whether the help engine is still to be called.
using THelpEvent = TEvent<uint16_t, int64_t, bool& /*callHelp*/, bool& /*result*/>;

class TApplication : public TComponent {
  ZUN_CLASS(TApplication, TComponent)
 public:
  TApplication();
  ~TApplication() override;

  // The main window. A library loaded into another program sets it to that program's window,
  // so that its dialogs belong there.
  HWND Handle() const { return handle_; }
  void SetHandle(HWND value) { handle_ = value; }

  // Defaults to the executable's file name without its extension.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }

  const std::string& HelpFile() const { return helpFile_; }
  void SetHelpFile(const std::string& value) { helpFile_ = value; }

  // --- help ---
  // OnHelp may answer first; then the engine gets the request for the help file (the active
  // form's, else the application's). Without a help file nothing is shown: false.
  bool HelpCommand(uint32_t command, int64_t data);
  bool HelpContext(int64_t context);
  // The contents of the help file, then the macro JumpID("","<context>").
  bool HelpJump(const std::string& jumpId);
  // The HTML help viewer (platform/help) unless another engine was installed.
  THelpEngine& HelpEngine();
  // Installs a help engine (null: the HTML viewer again); the previous one is returned.
  std::unique_ptr<THelpEngine> SetHelpEngine(std::unique_ptr<THelpEngine> engine);
  THelpEvent OnHelp() const { return onHelp_; }
  void SetOnHelp(THelpEvent e) { onHelp_ = e; }

  // --- message boxes and errors ---
  int MessageBox(const std::string& text, const std::string& caption, uint32_t flags = MB_OK);
  TMessagePresenter& MessagePresenter();
  std::unique_ptr<TMessagePresenter> SetMessagePresenter(std::unique_ptr<TMessagePresenter> p);
  // What the message loop does with an error a handler raised: OnException, or else a message
  // box with the error's message (a full stop added) and the application's title. The loop
  // sends an error of a paint as from the control that was painted.
  void HandleException(TObject* sender, const std::exception& e);
  void ShowException(const std::exception& e);
  TExceptionEvent OnException() const { return onException_; }
  void SetOnException(TExceptionEvent e) { onException_ = e; }

  // --- the message loop ---
  // Delivers one pending input event or, with none, pending paints; false when there was
  // nothing to do.
  bool ProcessMessage();
  // Delivers everything pending, then returns.
  void ProcessMessages();
  // One step of a loop that waits: a message, or else idle work and a wait for input.
  void HandleMessage();
  // Runs the loop until Terminate (or until no input can come any more: a headless script
  // that has run out). A Terminate from an earlier run is forgotten when it starts.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // The modal loop: runs until done() answers true, or no input can come any more, or the
  // application terminates; true when done() ended it.
  bool ModalLoop(const std::function<bool()>& done);
  // Whether the last wait for input found that none can come any more.
  bool InputExhausted() const { return inputExhausted_; }
  TIdleEvent OnIdle() const { return onIdle_; }
  void SetOnIdle(TIdleEvent e) { onIdle_ = e; }

  // --- forms ---
  TCustomForm* MainForm() const { return mainForm_; }
  // Makes a form owned by the application; the first one becomes the main form.
  template <class F>
  F* CreateForm() {
    F* form = new F(this);
    if (!mainForm_) mainForm_ = form;
    return form;
  }
  // Forms that Release asked to free once the current message is handled.
  void ReleaseForm(TCustomForm* form);

  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Idle();
  void FreeReleased();
  bool InvokeHelp(uint32_t command, int64_t data, const std::string& text);

  HWND handle_ = nullptr;
  std::string title_;
  std::string helpFile_;
  std::unique_ptr<THelpEngine> helpEngine_;
  std::unique_ptr<TMessagePresenter> presenter_;
  TCustomForm* mainForm_ = nullptr;
  std::vector<TCustomForm*> released_;
  bool terminated_ = false;
  bool inputExhausted_ = false;
  THelpEvent onHelp_;
  TExceptionEvent onException_;
  TIdleEvent onIdle_;
};

// The one application object of this module (a shared library has its own).
TApplication& Application();

}  // namespace zun::platform
