#include "addin/ZunExpert.h"

#include "addin/StringTable.h"
#include "addin/zunregunit.h"

namespace zun {

using platform::THeldRef;
using platform::TIMainMenu;
using platform::TIMenuClickEvent;
using platform::TIMenuItem;

platform::TIToolServices* ToolServices = nullptr;

namespace {

// The expert has no action of its own for the host; it works through its menu entries.
constexpr platform::TExpertStyle kAddInStyle = 3;
constexpr platform::TIMenuFlags kItemFlags = platform::mfEnabled | platform::mfVisible;
constexpr int32_t kAppend = -1;

}  // namespace

TFormBrowserExpert::TFormBrowserExpert() {
  try {
    InstallMenuItems();
  } catch (...) {
    // A half-built expert hands back what it already kept.
    ReleaseMenuItems();
    throw;
  }
}

TFormBrowserExpert::~TFormBrowserExpert() { ReleaseMenuItems(); }

void TFormBrowserExpert::InstallMenuItems() {
  // Declared in the order obtained, so that they are released in reverse: the parent, the
  // found item, the top-level items, the main menu; also when a host call fails.
  THeldRef<TIMainMenu> mainMenu(ToolServices->GetMainMenu());
  if (!mainMenu) return;
  THeldRef<TIMenuItem> topItems(mainMenu->GetMenuItems());
  if (!topItems) return;
  THeldRef<TIMenuItem> paletteItem(mainMenu->FindMenuItem("ComponentPaletteItem"));
  if (!paletteItem) return;
  THeldRef<TIMenuItem> parent(paletteItem->GetParent());
  if (!parent) return;

  if (TIMenuItem* separator = parent->InsertItem(kAppend, "-", "", "", 0, 0, 0, kItemFlags, {}))
    separator->Release();
  helpItem_ = parent->InsertItem(kAppend, "Zun Help...", "HelpZunComponentsItem", "", 0, 0, 0,
                                 kItemFlags,
                                 TIMenuClickEvent::Bind<&TFormBrowserExpert::ShowHelp>(this));
  aboutItem_ = parent->InsertItem(kAppend, "Zun About...", "AboutZunComponentsItem", "", 0, 0, 0,
                                  kItemFlags,
                                  TIMenuClickEvent::Bind<&TFormBrowserExpert::ShowAbout>(this));
}

void TFormBrowserExpert::ReleaseMenuItems() {
  if (TIMenuItem* item = std::exchange(helpItem_, nullptr)) item->Release();
  if (TIMenuItem* item = std::exchange(aboutItem_, nullptr)) item->Release();
}

std::string TFormBrowserExpert::GetName() { return LoadStr(SExpertName); }

platform::TExpertStyle TFormBrowserExpert::GetStyle() { return kAddInStyle; }

std::string TFormBrowserExpert::GetIdentifier() { return "Zun.Regform"; }

// Errors of the commands pass to the host's menu dispatch.
void TFormBrowserExpert::ShowHelp(TIMenuItem* /*sender*/) { ShowHelpCommand(); }

void TFormBrowserExpert::ShowAbout(TIMenuItem* /*sender*/) { ShowAboutCommand(); }

}  // namespace zun
