#pragma once
// The collection's dialog: an about box of two pages built from the collection's own panels,
// labels and background, carrying the registry entry that knows where the help file is. It
// exists only while a command runs; Help and About create it, use it and free it.
#include <string>
#include <string_view>

#include "decoration/ZunTBackground.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StdCtrls.h"
#include "registry/ZunTRegEntry.h"

namespace zun {

class TMultiPanel;
class TMultiLabel;

// The dialog's form layout, as compiled into the library.
std::string_view RegformLayoutText();

class TRegform : public platform::TForm {
  ZUN_CLASS(TRegform, platform::TForm)
 public:
  // An empty form; ReadLayout gives it its components.
  explicit TRegform(TComponent* owner);

  // Reads a form layout (by default the dialog's, compiled into the library) into this form.
  void ReadLayout(std::string_view layout = RegformLayoutText());

  // Handlers named by the layout.
  void FormDestroy(TObject* sender);
  void Image2Click(TObject* sender);

  // The dialog's components, found by name once the layout is read.
  platform::TPageControl* PageControl1 = nullptr;
  platform::TTabSheet* AboutT = nullptr;
  platform::TTabSheet* Copyright = nullptr;
  TMultiPanel* MultiPanel2 = nullptr;
  TMultiPanel* MultiPanel4 = nullptr;
  TMultiLabel* MultiLabel1 = nullptr;
  platform::TPanel* Panel3 = nullptr;
  platform::TImage* Image2 = nullptr;
  TBackground* Background3 = nullptr;
  TRegEntry* RE1 = nullptr;

 private:
  template <class T>
  T* Part(const char* name) const;
};

// The live dialog, or null between commands.
extern TRegform* Regform;

// Makes sure Regform holds a dialog: the one there, or a new one owned by the application and
// built from its layout. When building fails the slot is emptied and the error passes on.
void EnsureDialog();
// The same with another layout for a new dialog.
void EnsureDialog(std::string_view layout);

// The collection's help file (the registry's "Help" value) at a topic; the application's help
// file is what it was before, afterwards.
void ShowHelpTopic(TRegEntry* entry, const std::string& topic);

// The commands behind the menu items.
void ShowHelpCommand();
void ShowAboutCommand();

// Links and registers the dialog's class, with the controls and registry components its
// layout names.
void RegisterAddinClasses();

}  // namespace zun
