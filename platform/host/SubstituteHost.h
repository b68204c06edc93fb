#pragma once
// A host for add-ins that lives in memory: a main menu tree, the tool services, the registration
// of experts, and an account of every object it hands out, so that a run can be checked for
// references that an add-in kept or released too often. It also records the calls it receives
// and can be told to let a call fail or answer nothing, to try an add-in's error paths.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/HostIntf.h"

namespace zun::platform {

struct THostMenuNode {
  std::string Caption;
  std::string Name;
  std::string Hint;
  TShortCut ShortCut = 0;
  int32_t Context = 0;
  int32_t GroupIndex = 0;
  TIMenuFlags Flags = mfEnabled | mfVisible;
  TIMenuClickEvent OnClick;
  THostMenuNode* Parent = nullptr;
  std::vector<std::unique_ptr<THostMenuNode>> Items;

  // Appends a child and returns it.
  THostMenuNode& Add(const std::string& caption, const std::string& name, TShortCut shortCut = 0);
  // Inserts before position index; -1 or a position past the end appends.
  THostMenuNode& Insert(int32_t index, std::unique_ptr<THostMenuNode> node);
  // This node or a descendant with that name, depth first; none for an empty name.
  THostMenuNode* Find(const std::string& name);
};

// "Ctrl+Shift+N", "F1", "" for none.
std::string ShortCutToText(TShortCut shortCut);

class TSubstituteHost {
 public:
  explicit TSubstituteHost(HWND window = nullptr);
  TSubstituteHost(const TSubstituteHost&) = delete;
  TSubstituteHost& operator=(const TSubstituteHost&) = delete;
  ~TSubstituteHost();

  // The menu bar: its children are the top-level menus.
  THostMenuNode& Menu() { return menu_; }
  // Builds File, Edit, Component (with "ComponentPaletteItem"), Tools and Help menus.
  void BuildStandardMenu();
  // A host without a main menu answers none when asked for it.
  void SetHasMainMenu(bool value) { hasMainMenu_ = value; }

  // Lent to add-ins; the host keeps its reference.
  TIToolServices* ToolServices();

  // Calls an add-in's entry with the tool services, the registration callback and the
  // termination slot; registered experts are kept until ReleaseExperts.
  bool CallEntry(TExpertInitProc entry);
  const std::vector<TIExpert*>& Experts() const { return experts_; }
  TExpertTerminateProc& TerminateSlot() { return terminate_; }
  // Hands back the host's reference to each expert; one that stays alive is a finding.
  void ReleaseExperts();

  // Runs the click handler of the item of that name with a host object for the item, as a
  // menu selection would. Returns false when there is no such item.
  bool Click(const std::string& name);
  // The same for a node of this host's menu tree.
  void Click(THostMenuNode& node);

  // Every call that add-ins made on host objects, in order: "MainMenu.FindMenuItem(...)".
  const std::vector<std::string>& Calls() const { return calls_; }
  // The messages passed to the error report.
  const std::vector<std::string>& Errors() const { return errors_; }
  // Also called with each reported error as it arrives.
  std::function<void(const std::string&)> OnError;

  // Makes call number nth (from 0) of an operation ("MainMenu.FindMenuItem", "MenuItem.InsertItem",
  // ...) raise an Exception with the message, or answer none without doing anything.
  // EInvalidOperation for an operation the host does not have, which would never be called.
  void FailOn(const std::string& operation, const std::string& message, int nth = 0);
  void AnswerNothingOn(const std::string& operation, int nth = 0);
  // Whether the host objects have an operation of that name.
  static bool IsOperation(std::string_view operation);

  // What went wrong with the objects handed out so far: kept or over-released references,
  // calls on released objects, a release of the lent tool services. Empty when all is well.
  std::vector<std::string> ReleaseProblems() const;
  // The number of objects handed out so far.
  size_t HandedOut() const { return handedOut_.size(); }

 private:
  class ToolServicesObject;
  class MainMenuObject;
  class MenuItemObject;
  friend class ToolServicesObject;
  friend class MainMenuObject;
  friend class MenuItemObject;

  struct Fault {
    std::string operation;
    int nth;
    bool raise;
    std::string message;
  };
  struct Handed {
    TInterface* object;
    std::string label;
  };

  // Records a call and applies a fault planned for it: true means answer none.
  bool Enter(const std::string& operation, const std::string& call, const TInterface* target);
  TIMainMenu* HandOutMainMenu();
  TIMenuItem* HandOutItem(THostMenuNode* node, const std::string& how);
  static std::string Label(const THostMenuNode* node);
  static bool RegisterProc(TIExpert* expert);

  THostMenuNode menu_;
  bool hasMainMenu_ = true;
  HWND window_;
  std::unique_ptr<ToolServicesObject> toolServices_;
  std::vector<std::unique_ptr<MainMenuObject>> mainMenus_;
  std::vector<std::unique_ptr<MenuItemObject>> items_;
  std::vector<Handed> handedOut_;
  std::vector<TIExpert*> experts_;
  std::vector<std::string> lingering_;
  TExpertTerminateProc terminate_ = nullptr;
  std::vector<std::string> calls_;
  std::vector<std::string> errors_;
  std::vector<std::string> misuse_;
  std::vector<Fault> faults_;
  std::vector<std::pair<std::string, int>> callCounts_;

  static TSubstituteHost* registering_;
};

}  // namespace zun::platform
