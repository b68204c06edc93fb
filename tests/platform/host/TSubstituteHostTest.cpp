#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/classes/SysUtils.h"
#include "platform/host/AddInLibrary.h"
#include "platform/host/SubstituteHost.h"

using namespace zun::platform;

namespace {

// Lists the direct children in menu order and does not descend into submenus.
std::vector<std::string> Captions(const THostMenuNode& node) {
  std::vector<std::string> out;
  for (const auto& item : node.Items) out.push_back(item->Caption);
  return out;
}

}  // namespace

TEST(HostMenu, InsertPositions) {
  // Indexes 0 to 2 insert before the item now at that place, so 2 puts "new" before "c". Negative
  // indexes, the size itself (3) and anything beyond it append.
  struct Row {
    int32_t index;
    std::vector<std::string> expected;
  } rows[] = {
      {-1, {"a", "b", "c", "new"}}, {0, {"new", "a", "b", "c"}}, {2, {"a", "b", "new", "c"}},
      {3, {"a", "b", "c", "new"}},  {9, {"a", "b", "c", "new"}}, {-5, {"a", "b", "c", "new"}},
  };
  for (const Row& r : rows) {
    THostMenuNode menu;
    for (const char* c : {"a", "b", "c"}) menu.Add(c, c);
    auto node = std::make_unique<THostMenuNode>();
    node->Caption = "new";
    // The menu takes ownership of the node, so the test goes on with the returned reference; node
    // is empty after the move.
    THostMenuNode& added = menu.Insert(r.index, std::move(node));
    EXPECT_EQ(added.Parent, &menu);
    EXPECT_EQ(Captions(menu), r.expected) << "index " << r.index;
  }
}

TEST(HostMenu, FindsByNameDepthFirstAndNeverAnEmptyName) {
  TSubstituteHost host;
  host.BuildStandardMenu();
  THostMenuNode* palette = host.Menu().Find("ComponentPaletteItem");
  ASSERT_NE(palette, nullptr);
  // The item lies one level below a top-level menu, so Find must have descended to reach it.
  EXPECT_EQ(palette->Parent->Name, "ComponentMenu");
  EXPECT_EQ(host.Menu().Find("NoSuchItem"), nullptr);
  // Puts an item with an empty name into the tree, so the search below has a candidate and its
  // null answer shows that empty names are refused.
  host.Menu().Items[0]->Add("unnamed", "");
  EXPECT_EQ(host.Menu().Find(""), nullptr);
}

TEST(HostMenu, ShortCutText) {
  // Modifiers are printed in a fixed order, Shift before Ctrl, whatever the order in the
  // expression. Function keys count up from 0x70, so 0x73 is F4. A key without a name, such as
  // 0xBA, falls back to its hexadecimal code after a dollar sign.
  struct Row {
    TShortCut shortCut;
    const char* text;
  } rows[] = {{0, ""},
              {scCtrl | 'N', "Ctrl+N"},
              {scShift | scCtrl | 'S', "Shift+Ctrl+S"},
              {scAlt | 0x73, "Alt+F4"},
              {0x70, "F1"},
              {0x2E, "Del"},
              {scCtrl | 0xBA, "Ctrl+$BA"}};
  for (const Row& r : rows) EXPECT_EQ(ShortCutToText(r.shortCut), r.text) << r.shortCut;
}

TEST(SubstituteHost, HandsOutMenuObjectsAndAuditsTheirReleases) {
  // An arbitrary handle value that is compared but never used as a window.
  TSubstituteHost host(reinterpret_cast<HWND>(0x5150));
  host.BuildStandardMenu();
  TIToolServices* services = host.ToolServices();
  EXPECT_EQ(services->GetParentHandle(), reinterpret_cast<HWND>(0x5150));
  TIMainMenu* menu = services->GetMainMenu();
  ASSERT_NE(menu, nullptr);
  TIMenuItem* top = menu->GetMenuItems();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetItemCount(), 5);
  TIMenuItem* file = top->GetItem(0);
  EXPECT_EQ(file->GetName(), "FileMenu");
  EXPECT_EQ(file->GetParent(), nullptr);  // top-level menus hang from the bar, which is no item
  // One past the last of the five items: the answer is null, not an error.
  EXPECT_EQ(top->GetItem(5), nullptr);
  TIMenuItem* open = menu->FindMenuItem("FileOpenItem");
  EXPECT_EQ(open->GetShortCut(), scCtrl | 'O');
  EXPECT_EQ(open->GetFlags(), mfEnabled | mfVisible);
  EXPECT_EQ(menu->FindMenuItem("Nothing"), nullptr);
  // The bar, its item list, FileMenu and FileOpenItem. The lent services and the null answers do
  // not count.
  EXPECT_EQ(host.HandedOut(), 4u);

  // One kept, one released twice, one used after its release, the lent services released.
  top->Release();
  menu->Release();
  file->Release();
  // The first release already gave back the single reference, so this one is the "1 time(s) too
  // often".
  file->Release();
  open->Release();
  // The released object still has to answer, or the misuse would crash the test instead of being
  // reported.
  open->GetCaption();
  services->Release();
  const std::vector<std::string> expected = {
      "MenuItem[FileMenu] from GetItem: released 1 time(s) too often",
      "ToolServices: lent to the add-in, but its count went from 1 to 0",
      "MenuItem[FileOpenItem].GetCaption(): called on a released object",
  };
  // The list is not in order of occurrence: the count problems come first and the call on a
  // released object last, though that call came before the services' release.
  EXPECT_EQ(host.ReleaseProblems(), expected);
}

TEST(SubstituteHost, AuditsAReferenceKept) {
  TSubstituteHost host;
  host.BuildStandardMenu();
  host.ToolServices()->GetMainMenu();
  EXPECT_EQ(
      host.ReleaseProblems(),
      std::vector<std::string>{"MainMenu from GetMainMenu: not released (1 reference(s) left)"});
}

TEST(SubstituteHost, EmptyMenusAnswerNone) {
  TSubstituteHost host;
  TIMainMenu* menu = host.ToolServices()->GetMainMenu();
  // Without BuildStandardMenu the main menu object exists but has no item list. After
  // SetHasMainMenu(false) the menu object itself is missing.
  EXPECT_EQ(menu->GetMenuItems(), nullptr);
  menu->Release();
  host.SetHasMainMenu(false);
  EXPECT_EQ(host.ToolServices()->GetMainMenu(), nullptr);
  EXPECT_TRUE(host.ReleaseProblems().empty());
}

TEST(SubstituteHost, PlannedFaultsHitTheNthCallOnly) {
  TSubstituteHost host;
  host.BuildStandardMenu();
  // The last argument is the number of calls let through first: with 1, the first call works, the
  // second fails and the third works again.
  host.FailOn("MainMenu.FindMenuItem", "no menu today", 1);
  host.AnswerNothingOn("ToolServices.GetParentHandle");
  EXPECT_EQ(host.ToolServices()->GetParentHandle(), nullptr);
  TIMainMenu* menu = host.ToolServices()->GetMainMenu();
  TIMenuItem* first = menu->FindMenuItem("EditMenu");
  ASSERT_NE(first, nullptr);
  try {
    menu->FindMenuItem("EditMenu");
    ADD_FAILURE() << "second call did not fail";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "no menu today");
  }
  TIMenuItem* third = menu->FindMenuItem("EditMenu");
  EXPECT_NE(third, nullptr);
  // The failed call handed out nothing, so two items and the menu are what must go back. The casts
  // give the list one common element type.
  for (TInterface* o : {static_cast<TInterface*>(first), static_cast<TInterface*>(third),
                        static_cast<TInterface*>(menu)})
    o->Release();
  EXPECT_TRUE(host.ReleaseProblems().empty());
}

namespace {

// A small in-process add-in: it registers an expert that counts its own life.
struct ProbeState {
  static inline bool destroyed = false;
  static inline int clicks = 0;
  static inline TIMenuItem* sender = nullptr;
  // Kept so that a test can call it after the entry has returned.
  static inline TExpertRegisterProc savedRegister = nullptr;
};

// Implements GetName alone; the other expert operations keep the base body.
class ProbeExpert final : public TIExpert {
 public:
  ~ProbeExpert() { ProbeState::destroyed = true; }
  std::string GetName() override { return "probe"; }
  void OnClick(TIMenuItem* item) {
    ++ProbeState::clicks;
    // Stored without AddRef, so the pointer is no claim on the item once the click is over.
    ProbeState::sender = item;
    EXPECT_EQ(item->GetName(), "ToolsOptionsItem");
  }
};

// A well-behaved entry: it releases each menu object it obtained but not the lent services. The
// expert's starting reference goes to the host with the registration, so it is not released here.
bool ProbeEntry(TIToolServices* services, TExpertRegisterProc registerProc,
                TExpertTerminateProc* terminate) {
  *terminate = [] {};
  ProbeState::savedRegister = registerProc;
  ProbeExpert* expert = TInterface::New<ProbeExpert>();
  TIMainMenu* menu = services->GetMainMenu();
  TIMenuItem* tools = menu->FindMenuItem("ToolsMenu");
  tools->GetItem(0)->Release();
  menu->Release();
  tools->Release();
  registerProc(expert);
  return false;
}

}  // namespace

TEST(SubstituteHost, RegistersExpertsAndReleasesThemAtTheEnd) {
  TSubstituteHost host;
  host.BuildStandardMenu();
  ProbeState::destroyed = false;
  // The entry's false comes back unchanged and does not undo the registration.
  EXPECT_FALSE(host.CallEntry(&ProbeEntry));
  ASSERT_EQ(host.Experts().size(), 1u);
  EXPECT_EQ(host.Experts()[0]->GetName(), "probe");
  EXPECT_NE(host.TerminateSlot(), nullptr);
  host.ReleaseExperts();
  EXPECT_TRUE(ProbeState::destroyed);
  EXPECT_TRUE(host.Experts().empty());
  EXPECT_TRUE(host.ReleaseProblems().empty());
  // Outside an entry's call there is no host to register with.
  ProbeExpert* stray = TInterface::New<ProbeExpert>();
  EXPECT_FALSE(ProbeState::savedRegister(stray));
  EXPECT_TRUE(host.Experts().empty());
  // A refused registration leaves the reference with the caller, who has to release it.
  stray->Release();
}

TEST(SubstituteHost, ClickPassesTheItemAndTakesItBack) {
  TSubstituteHost host;
  host.BuildStandardMenu();
  ProbeExpert* expert = TInterface::New<ProbeExpert>();
  host.Menu().Find("ToolsOptionsItem")->OnClick =
      TIMenuClickEvent::Bind<&ProbeExpert::OnClick>(expert);
  ProbeState::clicks = 0;
  EXPECT_TRUE(host.Click("ToolsOptionsItem"));
  EXPECT_EQ(ProbeState::clicks, 1);
  // Click took its reference back after the handler returned. The count can still be read because
  // the host keeps the released object in memory.
  EXPECT_EQ(ProbeState::sender->RefCount(), 0);
  EXPECT_TRUE(host.Click("FileNewItem"));  // no handler: nothing happens
  EXPECT_FALSE(host.Click("NoSuchItem"));
  EXPECT_TRUE(host.ReleaseProblems().empty());
  // The event holds a bare pointer to the expert, so the expert may go only after the last click.
  expert->Release();
}

// Where the system's maths library, a library without an entry, is.
std::string LibmPath() {
  void* handle = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
  link_map* map = nullptr;
  std::string path = handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map ? map->l_name : "";
  if (handle) dlclose(handle);
  return path;
}

TEST(AddInLibrary, LoadFailuresSayWhat) {
  const std::string garbage =
      testing::TempDir() + "/not-a-library-" + std::to_string(getpid()) + ".so";
  std::ofstream(garbage) << "no ELF here";
  struct Row {
    std::string path, start;
  } rows[] = {
      {"/nonexistent/libnothing.so", "cannot load the add-in: /nonexistent/libnothing.so: "},
      {garbage, "cannot load the add-in: " + garbage + ": "},
      {LibmPath(), "the add-in has no entry INITEXPERT0016"},
      {"libm.so.6", "cannot load the add-in: ./libm.so.6: "},  // a file here, if at all
      {ZUN_LIB_DIR "/test-addins/libdataentry.so",
       "the add-in's entry INITEXPERT0016 is not a function"},
  };
  for (const Row& r : rows) {
    try {
      TAddInLibrary library(r.path);
      ADD_FAILURE() << r.path << " loaded";
    } catch (const EAddInError& e) {
      EXPECT_EQ(e.Message().substr(0, r.start.size()), r.start) << e.Message();
    }
  }
  std::remove(garbage.c_str());
}
