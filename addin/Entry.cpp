// The add-in's one exported symbol, called once by the host after it loaded the library.
#include <exception>

#include "addin/ZunExpert.h"
#include "platform/forms/Application.h"

using namespace zun;
using namespace zun::platform;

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
  } catch (const EHostErrors& e) {
    for (const std::string& message : e.Messages()) ReportToHost(message);
  } catch (...) {
    ReportToHost(MessageOf(std::current_exception()));
  }
  return result;
}
