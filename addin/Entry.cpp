// The add-in's one exported symbol, called once by the host after it loaded the library.
#include <exception>

#include "addin/ZunExpert.h"
#include "platform/forms/Application.h"

using namespace zun;
using namespace zun::platform;

namespace {

// Nothing may leave the entry, not even a failing error report.
void Report(TIToolServices* toolServices, const std::string& message) noexcept {
  try {
    toolServices->ReportError(message);
  } catch (...) {
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool INITEXPERT0016(
    TIToolServices* toolServices, TExpertRegisterProc registerProc,
    TExpertTerminateProc* /*terminate: the add-in has no termination work*/) {
  const bool result = true;
  ToolServices = toolServices;
  // Without tool services there is nothing to work with, and no one to tell.
  if (!toolServices) return result;
  try {
    // The add-in's dialogs belong to the host's window.
    Application().SetHandle(toolServices->GetParentHandle());
    TFormBrowserExpert* expert = TInterface::New<TFormBrowserExpert>();
    // The registration hands the expert's reference to the host. Without a callback the
    // expert stays alive: its menu items are bound to it.
    if (registerProc) registerProc(expert);
  } catch (const std::exception& e) {
    Report(toolServices, e.what());
  } catch (...) {
    Report(toolServices, "Unknown exception");
  }
  return result;
}
