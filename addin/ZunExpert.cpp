#include "addin/ZunExpert.h"

#include <deque>

#include "addin/StringTable.h"
#include "addin/zunregunit.h"

namespace zun {

using platform::THeldRef;
using platform::THostErrors;
using platform::TIMainMenu;
using platform::TIMenuClickEvent;
using platform::TIMenuItem;

platform::TIToolServices* ToolServices = nullptr;

namespace {

// The expert has no action of its own for the host; it works through its menu entries.
constexpr platform::TExpertStyle kAddInStyle = 3;
constexpr platform::TIMenuFlags kItemFlags = platform::mfEnabled | platform::mfVisible;
constexpr int32_t kAppend = -1;

// One slot per expert ever made, never reused, so that an item of a gone expert can never
// reach a later one. A deque keeps each slot where it is.
std::deque<TFormBrowserExpert*>& ClickSlots() {
  static std::deque<TFormBrowserExpert*> slots;
  return slots;
}

std::vector<std::string> Messages(const THostErrors& errors) {
  std::vector<std::string> messages;
  for (const std::exception_ptr& e : errors) messages.push_back(MessageOf(e));
  return messages;
}

}  // namespace

void ReportToHost(const std::string& message) noexcept {
  if (!ToolServices) return;
  try {
    ToolServices->ReportError(message);
  } catch (...) {
  }
}

std::string MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

TFormBrowserExpert::TClickSlot::TClickSlot(TFormBrowserExpert* expert)
    : slot_(&ClickSlots().emplace_back(expert)) {}

template <void (TFormBrowserExpert::*Method)(TIMenuItem*)>
TIMenuClickEvent TFormBrowserExpert::TClickSlot::Handler() const {
  return {slot_, [](void* data, TIMenuItem* sender) {
            if (TFormBrowserExpert* expert = *static_cast<TFormBrowserExpert**>(data))
              (expert->*Method)(sender);
          }};
}

TFormBrowserExpert::TFormBrowserExpert() : clickSlot_(this) {
  THostErrors errors;
  InstallMenuItems(errors);
  if (errors.empty()) return;
  // A half-built expert hands back what it already kept; its slot empties as it goes.
  ReleaseMenuItems(errors);
  throw EHostErrors(Messages(errors));
}

TFormBrowserExpert::~TFormBrowserExpert() {
  clickSlot_.Clear();
  THostErrors errors;
  ReleaseMenuItems(errors);
  for (const std::string& message : Messages(errors)) ReportToHost(message);
}

void TFormBrowserExpert::InstallMenuItems(THostErrors& errors) {
  THostErrors releases;
  try {
    [&] {
      // Declared in the order obtained, so that they are released in reverse: the parent, the
      // found item, the top-level items, the main menu; also when a host call fails. A failing
      // release does not keep the others from theirs.
      THeldRef<TIMainMenu> mainMenu(ToolServices->GetMainMenu(), releases);
      if (!mainMenu) return;
      THeldRef<TIMenuItem> topItems(mainMenu->GetMenuItems(), releases);
      if (!topItems) return;
      THeldRef<TIMenuItem> paletteItem(mainMenu->FindMenuItem("ComponentPaletteItem"), releases);
      if (!paletteItem) return;
      THeldRef<TIMenuItem> parent(paletteItem->GetParent(), releases);
      if (!parent) return;

      if (TIMenuItem* separator = parent->InsertItem(kAppend, "-", "", "", 0, 0, 0, kItemFlags, {}))
        separator->Release();
      helpItem_ =
          parent->InsertItem(kAppend, "Zun Help...", "HelpZunComponentsItem", "", 0, 0, 0,
                             kItemFlags, clickSlot_.Handler<&TFormBrowserExpert::ShowHelp>());
      aboutItem_ =
          parent->InsertItem(kAppend, "Zun About...", "AboutZunComponentsItem", "", 0, 0, 0,
                             kItemFlags, clickSlot_.Handler<&TFormBrowserExpert::ShowAbout>());
    }();
  } catch (...) {
    errors.push_back(std::current_exception());
  }
  errors.insert(errors.end(), releases.begin(), releases.end());
}

void TFormBrowserExpert::ReleaseMenuItems(THostErrors& errors) noexcept {
  for (TIMenuItem** held : {&helpItem_, &aboutItem_}) {
    if (TIMenuItem* item = std::exchange(*held, nullptr)) {
      try {
        item->Release();
      } catch (...) {
        errors.push_back(std::current_exception());
      }
    }
  }
}

std::string TFormBrowserExpert::GetName() { return LoadStr(SExpertName); }

platform::TExpertStyle TFormBrowserExpert::GetStyle() { return kAddInStyle; }

std::string TFormBrowserExpert::GetIdentifier() { return "Zun.Regform"; }

// Errors of the commands pass to the host's menu dispatch.
void TFormBrowserExpert::ShowHelp(TIMenuItem* /*sender*/) { ShowHelpCommand(); }

void TFormBrowserExpert::ShowAbout(TIMenuItem* /*sender*/) { ShowAboutCommand(); }

}  // namespace zun
