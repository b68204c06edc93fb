#pragma once
// The process's application object: the window that the program's dialogs belong to, its title
// and the help file that help requests go to.
#include <string>

#include "platform/forms/WinTypes.h"

namespace zun::platform {

class TApplication {
 public:
  TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // The main window. A library loaded into another program sets it to that program's window,
  // so that its dialogs belong there.
  HWND Handle() const { return handle_; }
  void SetHandle(HWND value) { handle_ = value; }

  // Defaults to the executable's file name without its extension.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }

  const std::string& HelpFile() const { return helpFile_; }
  void SetHelpFile(const std::string& value) { helpFile_ = value; }

 private:
  HWND handle_ = nullptr;
  std::string title_;
  std::string helpFile_;
};

// The one application object of this module (a shared library has its own).
TApplication& Application();

}  // namespace zun::platform
