// The add-in library as the host sees it: loaded with dlopen and driven through its entry by an
// in-process host that records every call and can fail any of them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/classes/SysUtils.h"
#include "platform/host/AddInLibrary.h"
#include "platform/host/SubstituteHost.h"

using namespace zun::platform;

namespace {

const std::string kLibrary = std::string(ZUN_LIB_DIR) + "/libzunexpert.so";

// The whole conversation of a successful start, in order. The separator is released at once, the
// Help and About items stay with the expert, and the other objects are released in the reverse
// order of obtaining them. Registration comes last, when nothing can fail any more in the menu
// work.
const std::vector<std::string> kConstructionCalls = {
    "ToolServices.GetParentHandle()",
    "ToolServices.GetMainMenu()",
    "MainMenu.GetMenuItems()",
    "MainMenu.FindMenuItem(\"ComponentPaletteItem\")",
    "MenuItem[ComponentPaletteItem].GetParent()",
    "MenuItem[ComponentMenu].InsertItem(-1, \"-\", \"\", \"\", 0, 0, 0, $06, none)",
    "MenuItem[\"-\"].Release()",
    "MenuItem[ComponentMenu].InsertItem(-1, \"Zun Help...\", \"HelpZunComponentsItem\", \"\", 0, "
    "0, 0, $06, handler)",
    "MenuItem[ComponentMenu].InsertItem(-1, \"Zun About...\", \"AboutZunComponentsItem\", \"\", "
    "0, 0, 0, $06, handler)",
    "MenuItem[ComponentMenu].Release()",
    "MenuItem[ComponentPaletteItem].Release()",
    "MenuItem[<menu bar>].Release()",
    "MainMenu.Release()",
    "Register(expert)",
};

// Counts the node itself too, so a bare menu bar gives 1. Comparing the count before and after a
// call shows an item added at any depth.
int CountNodes(const THostMenuNode& node) {
  int n = 1;
  for (const auto& item : node.Items) n += CountNodes(*item);
  return n;
}

// Loads the library and prepares a host with the standard menu, but leaves the entry uncalled, so
// a test can arrange failures first. Tests that go through several cases make a fresh host for
// each and share only the library.
class Expert : public testing::Test {
 protected:
  Expert() : library(kLibrary), host(reinterpret_cast<HWND>(0x4711)) { host.BuildStandardMenu(); }

  TAddInLibrary library;  // declared first: the host goes before the library is unloaded
  TSubstituteHost host;
};

}  // namespace

TEST_F(Expert, AppendsSeparatorHelpAndAboutToThePaletteItemsMenu) {
  THostMenuNode& component = *host.Menu().Find("ComponentMenu");
  const size_t before = component.Items.size();
  EXPECT_TRUE(host.CallEntry(library.Entry()));
  EXPECT_EQ(host.Calls(), kConstructionCalls);
  EXPECT_TRUE(host.Errors().empty());
  ASSERT_EQ(host.Experts().size(), 1u);
  TIExpert* expert = host.Experts()[0];
  // The host holds the only reference, so its release destroys the expert and with it the held
  // items.
  EXPECT_EQ(expert->RefCount(), 1);

  ASSERT_EQ(component.Items.size(), before + 3);
  const struct {
    const char* caption;
    const char* name;
    bool handler;
  } expected[] = {{"-", "", false},
                  {"Zun Help...", "HelpZunComponentsItem", true},
                  {"Zun About...", "AboutZunComponentsItem", true}};
  for (size_t i = 0; i < 3; ++i) {
    const THostMenuNode& item = *component.Items[before + i];
    EXPECT_EQ(item.Caption, expected[i].caption);
    EXPECT_EQ(item.Name, expected[i].name);
    EXPECT_EQ(item.Hint, "");
    EXPECT_EQ(item.ShortCut, 0);
    EXPECT_EQ(item.Context, 0);
    EXPECT_EQ(item.GroupIndex, 0);
    EXPECT_EQ(item.Flags, 6);
    EXPECT_EQ(bool(item.OnClick), expected[i].handler) << item.Caption;
  }
  // Different code addresses show that the two items lead to two commands and not to one shared
  // handler.
  EXPECT_NE(component.Items[before + 1]->OnClick.Code, component.Items[before + 2]->OnClick.Code);

  // Until the expert goes, it holds the Help and About items; everything else is back.
  const std::vector<std::string> held = {
      "MenuItem[HelpZunComponentsItem] from InsertItem: not released (1 reference(s) left)",
      "MenuItem[AboutZunComponentsItem] from InsertItem: not released (1 reference(s) left)"};
  EXPECT_EQ(host.ReleaseProblems(), held);

  // The commands come later; for now a click runs and does nothing.
  EXPECT_TRUE(host.Click("HelpZunComponentsItem"));
  EXPECT_TRUE(host.Click("AboutZunComponentsItem"));

  // Remembering the length of the call log separates what the release causes from the construction
  // calls already compared above.
  const size_t callsBefore = host.Calls().size();
  host.ReleaseExperts();
  const std::vector<std::string> tail(host.Calls().begin() + callsBefore, host.Calls().end());
  EXPECT_EQ(tail, (std::vector<std::string>{"MenuItem[HelpZunComponentsItem].Release()",
                                            "MenuItem[AboutZunComponentsItem].Release()"}));
  EXPECT_TRUE(host.ReleaseProblems().empty());
  EXPECT_EQ(component.Items.size(), before + 3);  // the entries stay in the menu
}

TEST_F(Expert, AnswersNameStyleAndIdentifierAndNothingElse) {
  ASSERT_TRUE(host.CallEntry(library.Entry()));
  ASSERT_EQ(host.Experts().size(), 1u);
  TIExpert* expert = host.Experts()[0];
  EXPECT_EQ(expert->GetName(), "Project Explorer");
  EXPECT_EQ(expert->GetStyle(), 3);
  EXPECT_EQ(expert->GetIdentifier(), "Zun.Regform");
  EXPECT_EQ(expert->GetVersion(), 2);
  // AddRef answers the new count and Release the remaining one. The pair leaves the count at 1, so
  // the host's reference still keeps the expert alive for the calls below.
  EXPECT_EQ(expert->AddRef(), 2);
  EXPECT_EQ(expert->Release(), 1);
  std::function<void()> unprovided[] = {[&] { expert->Reserved2(); }, [&] { expert->Reserved3(); },
                                        [&] { expert->Reserved4(); }, [&] { expert->Reserved5(); },
                                        [&] { expert->Reserved7(); }, [&] { expert->Reserved9(); },
                                        [&] { expert->Reserved10(); }};
  for (const auto& call : unprovided) {
    try {
      call();
      // Reached only when the call did not throw. The failure is recorded without an exception, so
      // the handler below does not swallow it.
      ADD_FAILURE() << "an unprovided operation returned";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Abstract Error");
    }
  }
}

TEST_F(Expert, NoEntriesWhenTheMenuOffersNoPlaceForThem) {
  struct Row {
    const char* why;
    std::function<void(TSubstituteHost&)> arrange;
  } rows[] = {
      {"no main menu", [](TSubstituteHost& h) { h.SetHasMainMenu(false); }},
      {"no top-level items", [](TSubstituteHost& h) { h.Menu().Items.clear(); }},
      {"no palette item",
       [](TSubstituteHost& h) { h.Menu().Find("ComponentPaletteItem")->Name = "Other"; }},
      {"palette item without parent",
       [](TSubstituteHost& h) {
         // With the palette item at the top level there is no item above it, so the search
         // succeeds but the parent lookup has nothing to give.
         h.Menu().Items.clear();
         h.Menu().Add("Configure &Palette...", "ComponentPaletteItem");
       }},
      {"main menu answers none",
       [](TSubstituteHost& h) { h.AnswerNothingOn("ToolServices.GetMainMenu"); }},
      {"items answer none", [](TSubstituteHost& h) { h.AnswerNothingOn("MainMenu.GetMenuItems"); }},
      {"find answers none", [](TSubstituteHost& h) { h.AnswerNothingOn("MainMenu.FindMenuItem"); }},
      {"parent answers none", [](TSubstituteHost& h) { h.AnswerNothingOn("MenuItem.GetParent"); }},
  };
  for (const Row& r : rows) {
    TSubstituteHost h;
    h.BuildStandardMenu();
    r.arrange(h);
    // Counted after arrange, since some rows remove items themselves; only what the entry adds may
    // change the number.
    const int nodes = CountNodes(h.Menu());
    EXPECT_TRUE(h.CallEntry(library.Entry())) << r.why;
    EXPECT_EQ(CountNodes(h.Menu()), nodes) << r.why;
    // A host without a place for the entries is no error: the expert is registered all the same,
    // just without menu items.
    EXPECT_EQ(h.Experts().size(), 1u) << r.why;
    EXPECT_TRUE(h.Errors().empty()) << r.why;
    EXPECT_TRUE(h.ReleaseProblems().empty()) << r.why;
    h.ReleaseExperts();
    EXPECT_TRUE(h.ReleaseProblems().empty()) << r.why;
  }
}

TEST_F(Expert, AnInsertAnsweringNoneLeavesThatSlotEmpty) {
  // The inserts count from zero: 0 is the separator, 1 Help and 2 About.
  for (int nth : {0, 1, 2}) {
    TSubstituteHost h;
    h.BuildStandardMenu();
    h.AnswerNothingOn("MenuItem.InsertItem", nth);
    EXPECT_TRUE(h.CallEntry(library.Entry()));
    EXPECT_TRUE(h.Errors().empty());
    const size_t heldBefore = h.ReleaseProblems().size();
    // The separator is never held past construction, so losing it leaves both Help and About held.
    // Losing either of those leaves one.
    EXPECT_EQ(heldBefore, nth == 0 ? 2u : 1u) << nth;
    h.ReleaseExperts();
    // The expert has to skip the empty slot when it goes, and still release the item it did get.
    EXPECT_TRUE(h.ReleaseProblems().empty()) << nth;
  }
}

TEST_F(Expert, AHostErrorIsReportedAndEverythingObtainedIsReleased) {
  const char* operations[][2] = {
      {"ToolServices.GetParentHandle", "0"}, {"ToolServices.GetMainMenu", "0"},
      {"MainMenu.GetMenuItems", "0"},        {"MainMenu.FindMenuItem", "0"},
      {"MenuItem.GetParent", "0"},           {"MenuItem.InsertItem", "0"},
      {"MenuItem.InsertItem", "1"},          {"MenuItem.InsertItem", "2"},
  };
  // The second column is the number of the call to fail, counted from zero and kept as text so
  // that it can be part of the message.
  for (const auto& [operation, nth] : operations) {
    const std::string why = std::string(operation) + " #" + nth;
    TSubstituteHost h;
    h.BuildStandardMenu();
    h.FailOn(operation, "Host failure in " + why, std::stoi(nth));
    // The entry answers true even when construction failed; the host learns of the failure from
    // the reported error and from the expert that was not registered.
    EXPECT_TRUE(h.CallEntry(library.Entry())) << why;
    EXPECT_EQ(h.Errors(), std::vector<std::string>{"Host failure in " + why});
    EXPECT_TRUE(h.Experts().empty()) << why;
    const auto& calls = h.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Register(expert)"), 0) << why;
    // The Help item is released too when the About insert fails.
    EXPECT_EQ(h.ReleaseProblems(), std::vector<std::string>{}) << why;
  }
}

TEST_F(Expert, AFailingReleaseIsReportedAndTheOtherReleasesStillHappen) {
  struct Row {
    const char* operation;
    int nth;
    std::vector<std::string> errors;
    std::vector<std::string> kept;  // what the host still counts as held: the failed release
  } rows[] = {
      {"MainMenu.Release",
       0,
       {"boom"},
       {"MainMenu from GetMainMenu: not released (1 reference(s) left)"}},
      {"MenuItem.Release",
       0,
       {"boom"},
       {"MenuItem[\"-\"] from InsertItem: not released (1 reference(s) left)"}},
      {"MenuItem.Release",
       1,
       {"boom"},
       {"MenuItem[ComponentMenu] from GetParent: not released (1 reference(s) left)"}},
  };
  // The numbers follow the release order in kConstructionCalls: MenuItem release 0 is the
  // separator and 1 is ComponentMenu. MainMenu releases are counted on their own.
  for (const Row& r : rows) {
    const std::string why = std::string(r.operation) + " #" + std::to_string(r.nth);
    TSubstituteHost h;
    h.BuildStandardMenu();
    h.FailOn(r.operation, "boom", r.nth);
    EXPECT_TRUE(h.CallEntry(library.Entry())) << why;
    EXPECT_EQ(h.Errors(), r.errors) << why;
    // A failed release counts as a failed construction even though all three entries were
    // inserted, so no expert is registered.
    EXPECT_TRUE(h.Experts().empty()) << why;
    // Only the failed release remains. Help and About are absent from the list, which shows that
    // the abandoned expert gave them back.
    EXPECT_EQ(h.ReleaseProblems(), r.kept) << why;
  }
  // A release failing after another error: both are reported, in the order they happened.
  TSubstituteHost h;
  h.BuildStandardMenu();
  // The main menu has been obtained by the time GetParent fails, so its release still has to run
  // while the first error is on its way out, and there it meets the second one.
  h.FailOn("MenuItem.GetParent", "first");
  h.FailOn("MainMenu.Release", "second");
  EXPECT_TRUE(h.CallEntry(library.Entry()));
  EXPECT_EQ(h.Errors(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(Expert, AFailingReleaseOfAnItemWhenTheHostLetsTheExpertGoIsReported) {
  // The fifth release is the Help item's, in the expert's destructor.
  host.FailOn("MenuItem.Release", "cannot let go", 4);
  ASSERT_TRUE(host.CallEntry(library.Entry()));
  ASSERT_EQ(host.Experts().size(), 1u);
  // The first four item releases are the separator, ComponentMenu, the palette item and the menu
  // bar, all during construction. The failure is therefore still ahead at this point.
  EXPECT_TRUE(host.Errors().empty());
  host.ReleaseExperts();
  EXPECT_EQ(host.Errors(), std::vector<std::string>{"cannot let go"});
  // About is missing from the list: the failed release of Help did not keep the destructor from
  // releasing the next item.
  EXPECT_EQ(
      host.ReleaseProblems(),
      std::vector<std::string>{
          "MenuItem[HelpZunComponentsItem] from InsertItem: not released (1 reference(s) left)"});
}

TEST_F(Expert, ItemsLeftInTheMenuByAGoneExpertDoNothingWhenClicked) {
  // The sanitizer build fails here when a click reaches the freed expert.
  {
    // The About insert fails: the Help item is in the menu, its expert never was complete.
    TSubstituteHost h;
    h.BuildStandardMenu();
    h.FailOn("MenuItem.InsertItem", "no more items", 2);
    EXPECT_TRUE(h.CallEntry(library.Entry()));
    EXPECT_TRUE(h.Experts().empty());
    ASSERT_NE(h.Menu().Find("HelpZunComponentsItem"), nullptr);
    // The click answers true because the item is found in the menu; that its handler does nothing
    // shows in the unchanged error list.
    EXPECT_TRUE(h.Click("HelpZunComponentsItem"));
    EXPECT_EQ(h.Errors(), std::vector<std::string>{"no more items"});
  }
  // The host lets the expert go as it should; the entries stay.
  ASSERT_TRUE(host.CallEntry(library.Entry()));
  host.ReleaseExperts();
  for (const char* item : {"HelpZunComponentsItem", "AboutZunComponentsItem"}) {
    // An equal call count afterwards proves that the click did not reach the host through the
    // expert that is gone.
    const size_t calls = host.Calls().size();
    EXPECT_TRUE(host.Click(item)) << item;
    EXPECT_EQ(host.Calls().size(), calls) << item;
  }
  EXPECT_TRUE(host.ReleaseProblems().empty());
}

TEST_F(Expert, NothingLeavesTheEntry) {
  // The error report itself failing.
  host.FailOn("ToolServices.GetMainMenu", "first");
  // With both set, the error from the menu lookup meets a second one while being reported. Neither
  // may cross the library boundary as an exception, so the entry still has to return normally.
  host.FailOn("ToolServices.ReportError", "second");
  EXPECT_TRUE(host.CallEntry(library.Entry()));
  EXPECT_TRUE(host.Experts().empty());
  EXPECT_TRUE(host.ReleaseProblems().empty());
  // No tool services to work with.
  EXPECT_TRUE(library.Entry()(nullptr, nullptr, nullptr));
}

TEST_F(Expert, LeavesTheTerminationSlotAlone) {
  // Static because a lambda that converts to a plain function pointer cannot capture, yet it must
  // be able to set the flag.
  static bool called = false;
  TExpertTerminateProc sentinel = [] { called = true; };
  host.TerminateSlot() = sentinel;
  EXPECT_TRUE(host.CallEntry(library.Entry()));
  // The entry is handed a slot for a termination procedure; whatever the host had stored there
  // must be neither replaced nor called.
  EXPECT_EQ(host.TerminateSlot(), sentinel);
  EXPECT_FALSE(called);
}

TEST(AddInExports, OnlyTheEntryIsExported) {
  FILE* pipe = popen(("nm -D --defined-only '" + kLibrary + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> names;
  char line[1024];
  while (fgets(line, sizeof line, pipe)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    // Each line of nm ends in the symbol's name after the last space. Without a space, rfind gives
    // npos and npos + 1 wraps to 0, so the whole line is kept.
    names.push_back(s.substr(s.rfind(' ') + 1));
  }
  // pclose gives the exit status of the command. Without this check, a missing or failing nm would
  // look like a library with no exports.
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(names, std::vector<std::string>{"INITEXPERT0016"});

  // RTLD_NOW resolves every function reference at once, so an unresolved one fails here and not at
  // a later call. RTLD_LOCAL keeps the library's symbols out of the lookups of others.
  void* handle = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  EXPECT_NE(dlsym(handle, "INITEXPERT0016"), nullptr);
  // A lookup through the handle also searches the libraries this one depends on, so it goes
  // further than the list from nm: these C++ names must not be reachable from there either.
  for (const char* hidden :
       {"_ZN3zun7LoadStrEi", "_ZN3zun12ToolServicesE", "_ZN3zun8platform11ApplicationEv"})
    EXPECT_EQ(dlsym(handle, hidden), nullptr) << hidden;
  dlclose(handle);
}
