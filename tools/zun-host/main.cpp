// zun-host: a substitute host IDE. It loads an add-in library, calls its entry with the host's
// tool services, keeps the expert it registers, and lets a person or a test look at the menu
// and choose items. On exit it hands the expert back and checks that the add-in released every
// host object it was given exactly once.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Display.h"
#include "platform/host/AddInLibrary.h"
#include "platform/host/SubstituteHost.h"
#include "tools/common/ToolSupport.h"

#ifdef ZUN_HAVE_QT
#include <QApplication>
#include <QBuffer>
#include <QImage>

#include "integrations/qt/HostWindow.h"
#include "integrations/qt/QtDisplay.h"
#endif

using namespace zun::platform;

namespace {

const char* const kUsage =
    "usage: zun-host [--addin PATH] [--list-menu] [--click NAME]... [--expert] [--trace]\n"
    "                [--fail OPERATION[@N][:MESSAGE]] [--answer-nothing OPERATION[@N]]\n"
    "                [--dialog-click NAME]... [--snapshot FILE]\n"
    "                [--window [--open-menu NAME] [--window-png FILE]]\n";

const char* const kHelp =
    "Loads an add-in (default: libzunexpert.so in the add-in folder of an installed copy,\n"
    "else in the folder above this program's own), "
    "calls its entry INITEXPERT0016 and then, in the order given:\n"
    "  --list-menu        prints the main menu: caption, name, flags, shortcut, handler\n"
    "  --click NAME       runs the click handler of the menu item of that name\n"
    "  --expert           prints each registered expert's name, style and identifier\n"
    "Before the entry is called:\n"
    "  --fail OP[@N][:MSG]  makes the first call (call N, from 0) of a host operation\n"
    "                     raise an error, e.g. --fail MainMenu.FindMenuItem:'no menu' or\n"
    "                     --fail MenuItem.InsertItem@2\n"
    "  --answer-nothing OP[@N]  makes that call of a host operation answer none\n"
    "  --dialog-click NAME  clicks the centre of the control of that name on the dialog the\n"
    "                     add-in shows and waits on (headless), one click per wait, before\n"
    "                     any --snapshot; it is an error when one is not clicked\n"
    "  --snapshot FILE    saves the first dialog the add-in shows and waits on (headless)\n"
    "                     to FILE as PNG, then closes it; it is an error when none is shown\n"
    "Then:\n"
    "  --window           opens the host's main window (Qt) with the menu bar as the add-in\n"
    "                     left it; choosing an item runs its click handler as --click does,\n"
    "                     the status line shows the errors the add-in reports; closing it\n"
    "                     (or File > Exit) goes on to the end. Dialogs show in Qt windows unless\n"
    "                     ZUN_DISPLAY names another display (or --snapshot or --dialog-click\n"
    "                     keep them headless). Needs DISPLAY or WAYLAND_DISPLAY,\n"
    "                     or QT_QPA_PLATFORM=offscreen to draw without a screen\n"
    "  --open-menu NAME   opens the menu that holds the item NAME, with the item highlighted\n"
    "  --window-png FILE  saves the window, open menus included, to FILE as PNG and closes\n"
    "                     it instead of waiting\n"
    "At the end:\n"
    "  --trace            prints every call the add-in made on host objects\n"
    "On exit the expert is released and every host object handed out must have been released\n"
    "exactly once. Every message box the add-in shows is written to standard error as\n"
    "Caption: text. Exit status: 0 when all went well, 1 when the add-in could not be\n"
    "loaded, reported an error, showed a message box with the stop icon (as a failed help\n"
    "viewer does), any action failed, or a host object was kept or over-released,\n"
    "2 on a usage error. Each action runs, also after one failed; a failed click is reported\n"
    "with the item's name.\n";

struct Action {
  enum Kind { ListMenu, Click, Expert } kind;
  std::string name;
};

std::string DefaultAddIn() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "libzunexpert.so";
  // Installed, the add-in sits in its own folder beside the libraries (ZUN_ADDIN_FROM_BIN is
  // that folder relative to the tools'); in the build tree it is next to bin/.
  const auto installed = exe.parent_path() / ZUN_ADDIN_FROM_BIN / "libzunexpert.so";
  if (std::filesystem::exists(installed, ec)) return installed.lexically_normal().string();
  return (exe.parent_path().parent_path() / "libzunexpert.so").string();
}

#ifdef ZUN_HAVE_QT
struct WindowOptions {
  std::string openMenu;
  std::string png;
};

// Runs the host's window until it is closed (or, for a picture, until it is drawn). Answers
// false when it failed; the message has been printed.
bool RunWindow(TSubstituteHost& host, const std::string& addinPath, const WindowOptions& o) {
  zun::qt::THostWindow window(host);
  window.SetQuitItem("FileExitItem");
  window.SetInfo("Add-in: " + addinPath + "\n" + std::to_string(host.Experts().size()) +
                 " expert(s) registered");
  window.OnClickFailed = [](const std::string& name, const std::string& message) {
    std::cerr << "zun-host: " << name << ": " << message << "\n";
  };
  window.show();
  QApplication::processEvents();
  bool ok = true;
  if (!o.openMenu.empty() && !window.OpenMenuOn(o.openMenu)) {
    std::cerr << "zun-host: --open-menu: no menu item named '" << o.openMenu << "'\n";
    ok = false;
  }
  if (!o.png.empty()) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!window.Picture().save(&buffer, "PNG")) {
      std::cerr << "zun-host: " << o.png << ": cannot encode the window's picture\n";
      return false;
    }
    try {
      zun::tools::WriteFileAtomically(o.png, std::string(bytes.constData(), size_t(bytes.size())));
    } catch (const std::exception& e) {
      std::cerr << "zun-host: " << e.what() << "\n";
      return false;
    }
    return ok;
  }
  // The framework's own loop, so that its windows (a dialog the add-in leaves open) get their
  // input and paints too; it runs Qt's as it waits.
  while (window.isVisible()) {
    Application().ProcessMessages();
    if (window.isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return ok;
}
#endif

std::string FlagsText(TIMenuFlags flags) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "$%02X", flags);
  std::string names;
  auto add = [&](TIMenuFlags bit, const char* name) {
    if (!(flags & bit)) return;
    if (!names.empty()) names += ",";
    names += name;
  };
  add(mfEnabled, "enabled");
  add(mfVisible, "visible");
  add(mfChecked, "checked");
  return std::string(hex) + "(" + names + ")";
}

void ListMenu(const THostMenuNode& node, int depth) {
  for (const auto& item : node.Items) {
    const std::string shortCut = ShortCutToText(item->ShortCut);
    std::cout << std::string(depth * 2, ' ') << item->Caption << "  name=" << item->Name
              << "  flags=" << FlagsText(item->Flags)
              << "  shortcut=" << (shortCut.empty() ? "none" : shortCut)
              << "  handler=" << (item->OnClick ? "yes" : "no") << "\n";
    ListMenu(*item, depth + 1);
  }
}

void PrintExperts(const TSubstituteHost& host) {
  if (host.Experts().empty()) std::cout << "no expert registered\n";
  for (TIExpert* expert : host.Experts()) {
    std::cout << "name: " << expert->GetName() << "\n";
    std::cout << "style: " << expert->GetStyle() << "\n";
    std::cout << "identifier: " << expert->GetIdentifier() << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (auto rc = zun::tools::CommonOptions(argc, argv)) return *rc;
  std::string addinPath = DefaultAddIn();
  std::vector<Action> actions;
  struct Fault {
    std::string operation;
    int nth;
    std::optional<std::string> message;  // none: answer nothing
  };
  std::vector<Fault> faults;
  // OPERATION[@N]: N is the call number, 0 when not given; false when N is no number.
  auto addFault = [&](const std::string& target, std::optional<std::string> message) {
    const auto at = target.find('@');
    int nth = 0;
    if (at != std::string::npos) {
      const std::string n = target.substr(at + 1);
      if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos)
        return false;
      nth = std::stoi(n);
    }
    faults.push_back({target.substr(0, at), nth, std::move(message)});
    return true;
  };
  bool trace = false, window = false;
  std::string snapshot, dialogClicks, openMenu, windowPng;
  // Set by the add-in's platform when it cannot save the picture; nothing else may set it.
  ::unsetenv("ZUN_HEADLESS_SNAPSHOT_ERROR");
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << kHelp
                << zun::tools::HelpEnding(zun::tools::kEnvDisplay | zun::tools::kEnvHelpViewer |
                                          zun::tools::kEnvRegistry);
      return 0;
    } else if (arg == "--list-menu") {
      actions.push_back({Action::ListMenu, ""});
    } else if (arg == "--expert") {
      actions.push_back({Action::Expert, ""});
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--addin" && (v = value())) {
      addinPath = *v;
    } else if (arg == "--click" && (v = value())) {
      actions.push_back({Action::Click, *v});
    } else if (arg == "--fail" && (v = value()) &&
               addFault(v->substr(0, v->find(':')), v->find(':') == std::string::npos
                                                        ? "host failure"
                                                        : v->substr(v->find(':') + 1))) {
    } else if (arg == "--snapshot" && (v = value())) {
      // Read by the add-in's own copy of the platform when it is loaded.
      ::setenv("ZUN_HEADLESS_SNAPSHOT", v->c_str(), 1);
      snapshot = *v;
    } else if (arg == "--dialog-click" && (v = value())) {
      dialogClicks += (dialogClicks.empty() ? "" : ",") + *v;
      // Read, and shortened as each is clicked, by the add-in's own copy of the platform.
      ::setenv("ZUN_HEADLESS_CLICK", dialogClicks.c_str(), 1);
    } else if (arg == "--answer-nothing" && (v = value()) && addFault(*v, std::nullopt)) {
    } else if (arg == "--window") {
      window = true;
    } else if (arg == "--open-menu" && (v = value())) {
      openMenu = *v;
    } else if (arg == "--window-png" && (v = value())) {
      windowPng = *v;
    } else {
      std::cerr << "zun-host: unknown or incomplete option '" << arg << "'\n" << kUsage;
      return 2;
    }
  }

  // A fault planned for no operation of the host would never happen.
  for (const Fault& fault : faults)
    if (!TSubstituteHost::IsOperation(fault.operation)) {
      std::cerr << "zun-host: there is no host operation '" << fault.operation << "'\n";
      return 2;
    }

  // The add-in's platform counts here the message boxes it shows with the stop icon, and
  // writes every box it shows to standard error.
  ::setenv("ZUN_STOP_BOXES", "0", 1);

  if (!window && (!openMenu.empty() || !windowPng.empty())) {
    std::cerr << "zun-host: --open-menu and --window-png go with --window\n" << kUsage;
    return 2;
  }
#ifdef ZUN_HAVE_QT
  zun::qt::RegisterQtDisplay();
  if (window) {
    try {
      zun::qt::EnsureApplication();
    } catch (const std::exception& e) {
      std::cerr << "zun-host: --window: " << e.what() << "\n";
      return 1;
    }
    // The add-in's dialogs share the window's loop, unless they are to be snapshot or clicked
    // headless. Set before the add-in is loaded, whose own copy of the platform reads it too.
    const char* d = std::getenv("ZUN_DISPLAY");
    if ((!d || !*d) && snapshot.empty() && dialogClicks.empty()) ::setenv("ZUN_DISPLAY", "qt", 1);
  }
#else
  if (window) {
    std::cerr << "zun-host: --window: this build has no Qt support\n";
    return 1;
  }
#endif

  std::unique_ptr<TAddInLibrary> library;
  try {
    library = std::make_unique<TAddInLibrary>(addinPath);
  } catch (const EAddInError& e) {
    std::cerr << addinPath << ": " << e.Message() << "\n";
    return 1;
  }

  int status = 0;
  std::vector<std::string> calls, problems;
  size_t handedOut = 0;
  {
    // Goes before the library is unloaded: its menu holds handlers of the add-in.
    TSubstituteHost host;
    host.BuildStandardMenu();
    host.OnError = [&](const std::string& message) {
      std::cerr << "zun-host: the add-in reported an error: " << message << "\n";
      status = 1;
    };
    for (const Fault& fault : faults) {
      if (fault.message)
        host.FailOn(fault.operation, *fault.message, fault.nth);
      else
        host.AnswerNothingOn(fault.operation, fault.nth);
    }

    try {
      if (!host.CallEntry(library->Entry())) {
        std::cerr << "zun-host: the add-in's entry answered false\n";
        status = 1;
      }
    } catch (const std::exception& e) {
      std::cerr << "zun-host: " << e.what() << "\n";
      status = 1;
    }
    // Every action runs, also after one failed, so that a run shows all that went wrong and
    // what a failed command left behind for the next one.
    for (const Action& action : actions) {
      try {
        switch (action.kind) {
          case Action::ListMenu:
            ListMenu(host.Menu(), 0);
            break;
          case Action::Expert:
            PrintExperts(host);
            break;
          case Action::Click:
            if (!host.Click(action.name)) {
              std::cerr << "zun-host: no menu item named '" << action.name << "'\n";
              status = 1;
            }
            break;
        }
      } catch (const std::exception& e) {
        std::cerr << "zun-host: " << (action.kind == Action::Click ? action.name + ": " : "")
                  << e.what() << "\n";
        status = 1;
      }
    }

#ifdef ZUN_HAVE_QT
    if (window && !RunWindow(host, addinPath, {openMenu, windowPng})) status = 1;
#endif

    if (const char* stops = std::getenv("ZUN_STOP_BOXES"); stops && std::atoi(stops) > 0) {
      std::cerr << "zun-host: the add-in showed " << stops
                << " message box(es) with the stop icon\n";
      status = 1;
    }
    if (const char* left = std::getenv("ZUN_HEADLESS_CLICK"); left && *left) {
      std::cerr << "zun-host: not clicked on a dialog: " << left << "\n";
      status = 1;
    }
    if (!snapshot.empty()) {
      // The add-in's platform empties the variable once the picture is saved.
      const char* unsaved = std::getenv("ZUN_HEADLESS_SNAPSHOT");
      if (std::getenv("ZUN_HEADLESS_SNAPSHOT_ERROR")) {  // the reason is printed already
        std::cerr << "zun-host: a dialog was shown, but could not be saved to " << snapshot << "\n";
        status = 1;
      } else if (unsaved && *unsaved) {
        std::cerr << "zun-host: no dialog was shown, nothing saved to " << snapshot << "\n";
        status = 1;
      }
    }
    host.ReleaseExperts();
    if (TExpertTerminateProc terminate = host.TerminateSlot()) terminate();
    calls = host.Calls();
    problems = host.ReleaseProblems();
    handedOut = host.HandedOut();
  }

  if (trace)
    for (const std::string& call : calls) std::cout << call << "\n";
  if (problems.empty()) {
    std::cerr << "release report: " << handedOut
              << " host object(s) handed out, each released exactly once\n";
  } else {
    std::cerr << "release report: " << problems.size() << " problem(s)\n";
    for (const std::string& p : problems) std::cerr << "  " << p << "\n";
    status = 1;
  }
  return status;
}
