/*
 * Plays the host for an add-in: it holds a menu tree, lends out tool services and records what the
 * add-in calls. The overridden operations of its interface objects first go through
 * TSubstituteHost::Enter, which logs the call and may raise or order an empty answer, as set by
 * FailOn and AnswerNothingOn. Menus and items are given out by HandOutMainMenu and HandOutItem as
 * new objects with a count of 1. ReleaseProblems judges those counts, so it is meaningful once the
 * add-in has finished and ReleaseExperts has run.
 */
#include "platform/host/SubstituteHost.h"

#include <algorithm>
#include <cstdio>

#include "platform/classes/SysUtils.h"

namespace zun::platform {

THostMenuNode& THostMenuNode::Add(const std::string& caption, const std::string& name,
                                  TShortCut shortCut) {
  auto node = std::make_unique<THostMenuNode>();
  node->Caption = caption;
  node->Name = name;
  node->ShortCut = shortCut;
  return Insert(-1, std::move(node));
}

// Takes ownership of the node and sets its Parent, on which Label and GetParent rely. With three
// children, index 1 inserts before the second, while 3, -1 and 7 append. The returned reference
// survives later insertions, because Items holds pointers and the nodes themselves do not move.
THostMenuNode& THostMenuNode::Insert(int32_t index, std::unique_ptr<THostMenuNode> node) {
  node->Parent = this;
  const auto count = static_cast<int32_t>(Items.size());
  if (index < 0 || index > count) index = count;
  return **Items.insert(Items.begin() + index, std::move(node));
}

// Searches depth first in menu order, starting with this node, so the first of several equal names
// wins. An empty name finds nothing; otherwise it would match an item inserted without a name.
THostMenuNode* THostMenuNode::Find(const std::string& name) {
  if (name.empty()) return nullptr;
  if (Name == name) return this;
  for (auto& item : Items)
    if (THostMenuNode* found = item->Find(name)) return found;
  return nullptr;
}

// The low byte is the key and the shift states are bits above it. scCtrl | 'N' is 0x404E and gives
// Ctrl+N; scAlt | 0x73 gives Alt+F4, as 0x73 - 0x70 + 1 is 4.
std::string ShortCutToText(TShortCut shortCut) {
  if (shortCut == 0) return "";
  std::string text;
  if (shortCut & scShift) text += "Shift+";
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scAlt) text += "Alt+";
  const unsigned key = shortCut & 0xFF;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
    text += static_cast<char>(key);
  } else if (key >= 0x70 && key <= 0x7B) {
    text.append("F").append(std::to_string(key - 0x70 + 1));
  } else {
    static const struct {
      unsigned key;
      const char* name;
    } named[] = {{0x08, "BkSp"},  {0x09, "Tab"}, {0x0D, "Enter"}, {0x1B, "Esc"},
                 {0x20, "Space"}, {0x2D, "Ins"}, {0x2E, "Del"}};
    const auto* it = std::find_if(std::begin(named), std::end(named),
                                  [&](const auto& n) { return n.key == key; });
    if (it != std::end(named)) {
      text += it->name;
    } else {
      char hex[8];
      // The mask leaves at most two hex digits, so the text fits: 0xBB gives $BB.
      std::snprintf(hex, sizeof hex, "$%02X", key);
      text += hex;
    }
  }
  return text;
}

namespace {

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// The host's objects stay alive after their last release, until the host goes, so that
// a release too many or a call on a released object is noticed instead of corrupting memory.

class TSubstituteHost::ToolServicesObject final : public TIToolServices {
 public:
  explicit ToolServicesObject(TSubstituteHost& host) : host_(host) {}

  int32_t AddRef() override {
    // The answer of Enter is ignored for AddRef and Release: a fault that asks for an empty answer
    // still lets the count change. A raising fault leaves before the count changes.
    host_.Enter("ToolServices.AddRef", "ToolServices.AddRef()", this);
    return TInterface::AddRef();
  }
  int32_t Release() override {
    host_.Enter("ToolServices.Release", "ToolServices.Release()", this);
    return TInterface::Release();
  }
  HWND GetParentHandle() override {
    // True from Enter means that a fault asks for an empty answer; the other operations test it in
    // the same way.
    if (host_.Enter("ToolServices.GetParentHandle", "ToolServices.GetParentHandle()", this))
      return nullptr;
    return host_.window_;
  }
  TIMainMenu* GetMainMenu() override {
    if (host_.Enter("ToolServices.GetMainMenu", "ToolServices.GetMainMenu()", this)) return nullptr;
    return host_.hasMainMenu_ ? host_.HandOutMainMenu() : nullptr;
  }
  void ReportError(const std::string& message) override {
    if (host_.Enter("ToolServices.ReportError", "ToolServices.ReportError(" + Quote(message) + ")",
                    this))
      return;
    // Stored before the callback runs, so the message is kept even if OnError raises.
    host_.errors_.push_back(message);
    if (host_.OnError) host_.OnError(message);
  }

 private:
  TSubstituteHost& host_;
};

class TSubstituteHost::MainMenuObject final : public TIMainMenu {
 public:
  explicit MainMenuObject(TSubstituteHost& host) : host_(host) {}

  int32_t AddRef() override {
    host_.Enter("MainMenu.AddRef", "MainMenu.AddRef()", this);
    return TInterface::AddRef();
  }
  int32_t Release() override {
    host_.Enter("MainMenu.Release", "MainMenu.Release()", this);
    return TInterface::Release();
  }
  TIMenuItem* GetMenuItems() override {
    if (host_.Enter("MainMenu.GetMenuItems", "MainMenu.GetMenuItems()", this)) return nullptr;
    if (host_.menu_.Items.empty()) return nullptr;
    // The root of the menu tree serves as the item whose children are the top-level menus; Label
    // shows it as <menu bar>.
    return host_.HandOutItem(&host_.menu_, "GetMenuItems");
  }
  TIMenuItem* FindMenuItem(const std::string& name) override {
    if (host_.Enter("MainMenu.FindMenuItem", "MainMenu.FindMenuItem(" + Quote(name) + ")", this))
      return nullptr;
    THostMenuNode* node = host_.menu_.Find(name);
    return node ? host_.HandOutItem(node, "FindMenuItem") : nullptr;
  }

 private:
  TSubstituteHost& host_;
};

class TSubstituteHost::MenuItemObject final : public TIMenuItem {
 public:
  MenuItemObject(TSubstituteHost& host, THostMenuNode* node) : host_(host), node_(node) {}

  int32_t AddRef() override {
    Enter("AddRef", "");
    return TInterface::AddRef();
  }
  int32_t Release() override {
    Enter("Release", "");
    return TInterface::Release();
  }
  TIMenuItem* GetParent() override {
    if (Enter("GetParent", "")) return nullptr;
    // Top-level menus belong to the menu bar, which is no item.
    THostMenuNode* parent = node_->Parent;
    // Both tests are needed: the item from GetMenuItems stands for the root, which has no parent,
    // and a top-level menu has the root as its parent.
    if (!parent || parent == &host_.menu_) return nullptr;
    return host_.HandOutItem(parent, "GetParent");
  }
  TIMenuItem* InsertItem(int32_t index, const std::string& caption, const std::string& name,
                         const std::string& hint, TShortCut shortCut, int32_t context,
                         int32_t groupIndex, TIMenuFlags flags, TIMenuClickEvent onClick) override {
    char flagText[8];
    std::snprintf(flagText, sizeof flagText, "$%02X", flags);
    // Put together before Enter, so a call that a fault stops is recorded with its arguments too.
    // An enabled and visible item shows its flags as $06.
    const std::string args = std::to_string(index) + ", " + Quote(caption) + ", " + Quote(name) +
                             ", " + Quote(hint) + ", " + std::to_string(shortCut) + ", " +
                             std::to_string(context) + ", " + std::to_string(groupIndex) + ", " +
                             flagText + ", " + (onClick ? "handler" : "none");
    if (Enter("InsertItem", args)) return nullptr;
    auto node = std::make_unique<THostMenuNode>();
    node->Caption = caption;
    node->Name = name;
    node->Hint = hint;
    node->ShortCut = shortCut;
    node->Context = context;
    node->GroupIndex = groupIndex;
    node->Flags = flags;
    node->OnClick = onClick;
    // The tree takes over the node here; the caller gets a separate item object that points to it
    // and has to release that object.
    THostMenuNode& added = node_->Insert(index, std::move(node));
    return host_.HandOutItem(&added, "InsertItem");
  }
  std::string GetCaption() override { return Enter("GetCaption", "") ? "" : node_->Caption; }
  std::string GetName() override { return Enter("GetName", "") ? "" : node_->Name; }
  std::string GetHint() override { return Enter("GetHint", "") ? "" : node_->Hint; }
  TShortCut GetShortCut() override { return Enter("GetShortCut", "") ? 0 : node_->ShortCut; }
  TIMenuFlags GetFlags() override { return Enter("GetFlags", "") ? 0 : node_->Flags; }
  int32_t GetItemCount() override {
    return Enter("GetItemCount", "") ? 0 : static_cast<int32_t>(node_->Items.size());
  }
  TIMenuItem* GetItem(int32_t index) override {
    if (Enter("GetItem", std::to_string(index))) return nullptr;
    if (index < 0 || index >= static_cast<int32_t>(node_->Items.size())) return nullptr;
    return host_.HandOutItem(node_->Items[index].get(), "GetItem");
  }
  void Click() override {
    if (Enter("Click", "")) return;
    // Passes this object itself as the sender, without a new reference, unlike
    // TSubstituteHost::Click, which hands out an item of its own.
    if (node_->OnClick) node_->OnClick(this);
  }

 private:
  // Makes two texts: the operation, such as MenuItem.GetItem, which faults are matched against,
  // and the logged call, such as MenuItem[FileMenu].GetItem(0), which also names the item.
  bool Enter(const char* op, const std::string& args) {
    return host_.Enter(std::string("MenuItem.") + op,
                       "MenuItem[" + Label(node_) + "]." + op + "(" + args + ")", this);
  }

  TSubstituteHost& host_;
  // Borrowed from the host's menu tree, so the node must outlive this object.
  THostMenuNode* node_;
};

// The host whose entry call is running, or null. The register callback is a plain function without
// a data argument, so it finds its host here.
TSubstituteHost* TSubstituteHost::registering_ = nullptr;

TSubstituteHost::TSubstituteHost(HWND window)
    : window_(window), toolServices_(std::make_unique<ToolServicesObject>(*this)) {}

TSubstituteHost::~TSubstituteHost() {
  // An expert still registered is handed back while its code is surely loaded.
  ReleaseExperts();
}

// The menu references stay usable while further menus are added, since nodes do not move. Items
// added this way have no click handler of their own.
void TSubstituteHost::BuildStandardMenu() {
  THostMenuNode& file = menu_.Add("&File", "FileMenu");
  file.Add("&New", "FileNewItem", scCtrl | 'N');
  file.Add("&Open...", "FileOpenItem", scCtrl | 'O');
  file.Add("&Save", "FileSaveItem", scCtrl | 'S');
  file.Add("-", "FileSep1");
  file.Add("E&xit", "FileExitItem", scAlt | 0x73);
  THostMenuNode& edit = menu_.Add("&Edit", "EditMenu");
  edit.Add("&Undo", "EditUndoItem", scCtrl | 'Z');
  edit.Add("Cu&t", "EditCutItem", scCtrl | 'X');
  edit.Add("&Copy", "EditCopyItem", scCtrl | 'C');
  edit.Add("&Paste", "EditPasteItem", scCtrl | 'V');
  THostMenuNode& component = menu_.Add("&Component", "ComponentMenu");
  component.Add("&New Component...", "ComponentNewItem");
  component.Add("&Install Component...", "ComponentInstallItem");
  component.Add("-", "ComponentSep1");
  component.Add("Configure &Palette...", "ComponentPaletteItem");
  THostMenuNode& tools = menu_.Add("&Tools", "ToolsMenu");
  tools.Add("&Options...", "ToolsOptionsItem");
  THostMenuNode& help = menu_.Add("&Help", "HelpMenu");
  help.Add("&Contents", "HelpContentsItem", 0x70);
  help.Add("&About...", "HelpAboutItem");
}

// Lent without AddRef: the count is 1 before and must be 1 afterwards, which ReleaseProblems
// checks.
TIToolServices* TSubstituteHost::ToolServices() { return toolServices_.get(); }

bool TSubstituteHost::RegisterProc(TIExpert* expert) {
  TSubstituteHost* host = registering_;
  // A registration outside the entry's call has no host to go to; the reference stays with
  // the caller.
  if (!host || !expert) return false;
  // Logged directly rather than through Enter, so no fault can be set on a registration. The
  // expert's reference passes to the host without an AddRef, and ReleaseExperts gives it back.
  host->calls_.push_back("Register(expert)");
  host->experts_.push_back(expert);
  return true;
}

bool TSubstituteHost::CallEntry(TExpertInitProc entry) {
  // The former value is put back even when the entry raises, so a nested entry call returns
  // registration to the outer host.
  TSubstituteHost* const previous = std::exchange(registering_, this);
  const ScopeExit restore([previous] { registering_ = previous; });
  return entry(ToolServices(), &RegisterProc, &terminate_);
}

void TSubstituteHost::ReleaseExperts() {
  // The list is emptied before the first release, so the destructor's call does not release the
  // same experts again.
  for (TIExpert* expert : std::exchange(experts_, {})) {
    // The remaining count comes from the answer of Release, because the expert may have destroyed
    // itself and must not be asked afterwards.
    const int32_t left = expert->Release();
    if (left != 0)
      lingering_.push_back("expert: " + std::to_string(left) +
                           " reference(s) left after the host released it");
  }
}

// Answers whether an item of that name exists; an item without a handler also gives true.
bool TSubstituteHost::Click(const std::string& name) {
  THostMenuNode* node = menu_.Find(name);
  if (!node) return false;
  Click(*node);
  return true;
}

void TSubstituteHost::Click(THostMenuNode& node) {
  if (!node.OnClick) return;
  // This object starts with a count of 1 and the host's release brings it to 0. A handler that
  // releases its sender as well takes it to -1, which ReleaseProblems reports as released once too
  // often.
  TIMenuItem* sender = HandOutItem(&node, "Click");
  // The host hands the item back itself, also when the handler fails; the qualified call keeps
  // that release out of the record of the add-in's calls.
  const ScopeExit back([sender] { sender->TInterface::Release(); });
  node.OnClick(sender);
}

bool TSubstituteHost::IsOperation(std::string_view operation) {
  // These must match the names that the objects pass to Enter. A new operation has to be added
  // here too, or FailOn and AnswerNothingOn refuse it.
  static constexpr std::string_view kOperations[] = {
      "ToolServices.AddRef",      "ToolServices.Release",     "ToolServices.GetParentHandle",
      "ToolServices.GetMainMenu", "ToolServices.ReportError", "MainMenu.AddRef",
      "MainMenu.Release",         "MainMenu.GetMenuItems",    "MainMenu.FindMenuItem",
      "MenuItem.AddRef",          "MenuItem.Release",         "MenuItem.GetParent",
      "MenuItem.InsertItem",      "MenuItem.GetCaption",      "MenuItem.GetName",
      "MenuItem.GetHint",         "MenuItem.GetShortCut",     "MenuItem.GetFlags",
      "MenuItem.GetItemCount",    "MenuItem.GetItem",         "MenuItem.Click"};
  return std::find(std::begin(kOperations), std::end(kOperations), operation) !=
         std::end(kOperations);
}

namespace {
void CheckOperation(const std::string& operation) {
  if (!TSubstituteHost::IsOperation(operation))
    throw EInvalidOperation("There is no host operation '" + operation + "'");
}
}  // namespace

void TSubstituteHost::FailOn(const std::string& operation, const std::string& message, int nth) {
  CheckOperation(operation);
  // nth counts from 0 over the calls of this operation on all objects together, including those
  // made before the fault was set: 1 means the second call since the host was made.
  faults_.push_back({operation, nth, true, message});
}

void TSubstituteHost::AnswerNothingOn(const std::string& operation, int nth) {
  CheckOperation(operation);
  faults_.push_back({operation, nth, false, ""});
}

bool TSubstituteHost::Enter(const std::string& operation, const std::string& call,
                            const TInterface* target) {
  // Comes before the faults, so a call that fails is in the record as well. Enter runs before the
  // count changes, so a proper last release still sees a count of 1 here.
  calls_.push_back(call);
  // A release too many shows in the count; any other call on a released object is misuse.
  if (target->RefCount() <= 0 && !operation.ends_with(".Release"))
    misuse_.push_back(call + ": called on a released object");
  auto it = std::find_if(callCounts_.begin(), callCounts_.end(),
                         [&](const auto& c) { return c.first == operation; });
  if (it == callCounts_.end()) it = callCounts_.insert(callCounts_.end(), {operation, 0});
  // Takes the number before raising it, so the first call is 0. Calls stopped by a fault are
  // counted too.
  const int nth = it->second++;
  for (const Fault& fault : faults_) {
    // The first matching fault in the order they were set decides; a later one for the same call
    // has no effect.
    if (fault.operation != operation || fault.nth != nth) continue;
    if (fault.raise) throw Exception(fault.message);
    return true;
  }
  return false;
}

TIMainMenu* TSubstituteHost::HandOutMainMenu() {
  mainMenus_.push_back(std::make_unique<MainMenuObject>(*this));
  // The raw pointer stays valid when mainMenus_ grows, because the vector holds the objects
  // through unique_ptr.
  handedOut_.push_back({mainMenus_.back().get(), "MainMenu from GetMainMenu"});
  return mainMenus_.back().get();
}

TIMenuItem* TSubstituteHost::HandOutItem(THostMenuNode* node, const std::string& how) {
  // Makes a new object even for a node handed out before, so a forgotten release can be traced to
  // the call that gave the reference.
  items_.push_back(std::make_unique<MenuItemObject>(*this, node));
  handedOut_.push_back({items_.back().get(), "MenuItem[" + Label(node) + "] from " + how});
  return items_.back().get();
}

// A node without a parent is taken for the root. Unnamed items are told apart by their quoted
// caption.
std::string TSubstituteHost::Label(const THostMenuNode* node) {
  if (!node->Parent) return "<menu bar>";
  return node->Name.empty() ? Quote(node->Caption) : node->Name;
}

std::vector<std::string> TSubstituteHost::ReleaseProblems() const {
  std::vector<std::string> problems;
  for (const Handed& h : handedOut_) {
    // Balanced use ends at 0. A reference that was not given back leaves 1, and two releases of a
    // single reference leave -1.
    const int32_t count = h.object->RefCount();
    if (count > 0)
      problems.push_back(h.label + ": not released (" + std::to_string(count) +
                         " reference(s) left)");
    else if (count < 0)
      problems.push_back(h.label + ": released " + std::to_string(-count) + " time(s) too often");
  }
  const int32_t lent = toolServices_->RefCount();
  if (lent != 1)
    problems.push_back("ToolServices: lent to the add-in, but its count went from 1 to " +
                       std::to_string(lent));
  problems.insert(problems.end(), misuse_.begin(), misuse_.end());
  problems.insert(problems.end(), lingering_.begin(), lingering_.end());
  return problems;
}

}  // namespace zun::platform
