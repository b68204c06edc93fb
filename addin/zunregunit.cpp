/*
 * Runs the Help and About commands on one dialog, held in the Regform slot. EnsureDialog fills the
 * slot by building the form from its layout text, or keeps the dialog already there. Each command
 * then uses the dialog and frees it, and FormDestroy empties the slot. For help, the registry
 * value read through RE1 becomes the application's help file just for the length of the request.
 */
#include "addin/zunregunit.h"

#include <string_view>

#include "addin/RegformLayout.h"
#include "controls/ZunTMultiLabel.h"
#include "controls/ZunTMultiPanel.h"
#include "platform/classes/Streaming.h"
#include "platform/forms/Application.h"

namespace zun {

using platform::Application;
using platform::TComponent;

TRegform* Regform = nullptr;

namespace {

constexpr const char* kAboutCaption = "About the Zun Component Collection";
constexpr const char* kHelpValue = "Help";

// An empty value would make the request a silent no-op; say where the path belongs instead.
void RequestTopic(const std::string& file, const std::string& topic) {
  if (file.empty()) {
    Application().MessageBox(
        "No help file is registered: the value \"Help\" of "
        "HKEY_CURRENT_USER\\Software\\Zun\\ComponentCollections\\VPlinketh07 is empty. "
        "Set it to the path of the collection's help file (zun-reg add).",
        "Help", platform::MB_OK | platform::MB_ICONSTOP);
    return;
  }
  Application().HelpJump(topic);
}

}  // namespace

ZUN_PUBLISHED(TRegform, PublishedMethod("FormDestroy", &TRegform::FormDestroy),
              PublishedMethod("Image2Click", &TRegform::Image2Click))
ZUN_REGISTER_CLASS(TRegform)

TRegform::TRegform(TComponent* owner) : platform::TForm(owner) {}

// The cast yields null for an absent component and for one of another class, so either ends in the
// same EReadError.
template <class T>
T* TRegform::Part(const char* name) const {
  auto* part = dynamic_cast<T*>(FindComponent(name));
  if (!part)
    throw platform::EReadError(std::string("Component '") + name +
                               "' is missing from the dialog's layout");
  return part;
}

std::string_view RegformLayoutText() { return {kRegformLayout, kRegformLayout_size}; }

void TRegform::ReadLayout(std::string_view layout) {
  // Must come first: Part finds just what this has created. A throw from any lookup leaves the
  // later fields null.
  platform::ReadComponentLayout(this, layout);
  PageControl1 = Part<platform::TPageControl>("PageControl1");
  AboutT = Part<platform::TTabSheet>("AboutT");
  Copyright = Part<platform::TTabSheet>("Copyright");
  MultiPanel2 = Part<TMultiPanel>("MultiPanel2");
  MultiPanel4 = Part<TMultiPanel>("MultiPanel4");
  MultiLabel1 = Part<TMultiLabel>("MultiLabel1");
  Panel3 = Part<platform::TPanel>("Panel3");
  Image2 = Part<platform::TImage>("Image2");
  Background3 = Part<TBackground>("Background3");
  RE1 = Part<TRegEntry>("RE1");
}

void TRegform::FormDestroy(TObject*) { Regform = nullptr; }

// Goes through ShowHelpTopic because the dialog is still open here, and ShowHelpCommand would free
// it.
void TRegform::Image2Click(TObject*) { ShowHelpTopic(RE1, "About_it_all"); }

void EnsureDialog() { EnsureDialog(RegformLayoutText()); }

void EnsureDialog(std::string_view layout) {
  if (Regform) return;
  auto* form = new TRegform(&Application());
  // Set before the layout is read, so a nested EnsureDialog call returns at once instead of making
  // a second dialog.
  Regform = form;
  try {
    form->ReadLayout(layout);
  } catch (...) {
    // Emptied by hand, since reading may have failed before the layout attached FormDestroy.
    Regform = nullptr;
    TComponent::Free(form);
    throw;
  }
}

void ShowHelpTopic(TRegEntry* entry, const std::string& topic) {
  platform::TApplication& app = Application();
  const std::string previous = app.HelpFile();
  // A value that cannot be read ends the request before the help file changes.
  const std::string file = entry->ReadValue(kHelpValue);
  app.SetHelpFile(file);
  // Runs on every way out, also when the jump throws or an empty value ends in the message box.
  const platform::ScopeExit restore([&] { app.SetHelpFile(previous); });
  RequestTopic(file, topic);
}

void ShowHelpCommand() {
  EnsureDialog();
  platform::TApplication& app = Application();
  const std::string previous = app.HelpFile();
  // An error here leaves the dialog in the slot for the next command.
  const std::string file = Regform->RE1->ReadValue(kHelpValue);
  app.SetHelpFile(file);
  const platform::ScopeExit restore([&] { app.SetHelpFile(previous); });
  // The dialog is never shown by this command; its destruction handler empties the slot.
  TComponent::Free(Regform);
  RequestTopic(file, "Zun_Component_Collection");
}

void ShowAboutCommand() {
  EnsureDialog();
  // Page and caption are set on each call, so a dialog left in the slot by a failed command also
  // opens on AboutT.
  Regform->PageControl1->SetActivePage(Regform->AboutT);
  Regform->Update();
  Regform->SetCaption(kAboutCaption);
  Regform->ShowModal();
  TComponent::Free(Regform);
}

}  // namespace zun
