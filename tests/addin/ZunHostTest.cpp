// The real zun-host program with the real add-in library.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"

using zun::test::Contains;
using zun::test::HostRun;
using zun::test::ZunHost;

namespace {

// Splits at newlines without keeping them. A final newline adds no empty last entry, a blank line
// in between stays as an empty string, and empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// Finds the Component menu's own line in the listing, walks to the end of the indented block below
// it, and compares that block's tail. Error output is mixed into the same text, so the release
// report can be checked on it too.
TEST(ZunHost, ListsTheThreeEntriesAtTheEndOfTheComponentMenu) {
  const HostRun run = ZunHost("--list-menu");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto lines = Lines(run.output);
  // Compares whole lines, so an indented item or a changed flag does not match.
  auto component = std::find(lines.begin(), lines.end(),
                             "&Component  name=ComponentMenu  flags=$06(enabled,visible)  "
                             "shortcut=none  handler=no");
  // Has to stop the test here: with no such line, component + 1 below would step past the end.
  ASSERT_NE(component, lines.end()) << run.output;
  // Items of a menu are indented by two spaces, so the first line without them ends the block.
  // This may be lines.end(), which serves only as a bound and is not read.
  auto next = std::find_if(component + 1, lines.end(),
                           [](const std::string& l) { return !l.starts_with("  "); });
  // Keeps next - 4 inside the list. With the menu at index 10 and three items, next is 14 and next
  // - 4 is the menu line itself, which then fails the palette check below instead of being read
  // out of range.
  ASSERT_GE(next - component, 4);
  const std::vector<std::string> lastThree(next - 3, next);
  const std::vector<std::string> expected = {
      "  -  name=  flags=$06(enabled,visible)  shortcut=none  handler=no",
      "  Zun Help...  name=HelpZunComponentsItem  flags=$06(enabled,visible)  shortcut=none  "
      "handler=yes",
      "  Zun About...  name=AboutZunComponentsItem  flags=$06(enabled,visible)  shortcut=none  "
      "handler=yes"};
  EXPECT_EQ(lastThree, expected);
  EXPECT_TRUE(Contains(*(next - 4), "name=ComponentPaletteItem"));
  EXPECT_TRUE(Contains(run.output, "each released exactly once")) << run.output;
}

TEST(ZunHost, RunsCommandsAndReports) {
  struct Row {
    // Pasted into a shell command, so the single quotes in a row keep a message with spaces as one
    // argument.
    std::string args;
    // A host killed by a signal matches no row, since that never comes back as 0, 1 or 2.
    int status;
    // Each part is searched on its own, in no set order. A newline within a part ties neighbouring
    // lines together: "handler=no\n&Tools" shows that nothing follows the palette item in its
    // menu.
    std::vector<std::string> parts;
  } rows[] = {
      // With no help registered, the help's failure box (stop icon) fails the run.
      {"--click AboutZunComponentsItem --click HelpZunComponentsItem",
       1,
       {"Help: Cannot find the help file ERROR.",
        "zun-host: the add-in showed 1 message box(es) with the stop icon",
        "release report: 9 host object(s) handed out, each released exactly once"}},
      {"--expert", 0, {"name: Project Explorer\nstyle: 3\nidentifier: Zun.Regform\n"}},
      {"--click NoSuchItem", 1, {"zun-host: no menu item named 'NoSuchItem'"}},
      {"--fail MainMenu.FindMenuItem:'menu is busy' --expert",
       1,
       {"zun-host: the add-in reported an error: menu is busy", "no expert registered",
        "each released exactly once"}},
      // A host release that fails is reported like any host error; the run goes on.
      {"--fail MainMenu.Release:boom --expert",
       1,
       {"zun-host: the add-in reported an error: boom", "no expert registered",
        "MainMenu from GetMainMenu: not released (1 reference(s) left)"}},
      {"--fail MenuItem.Release@4:'cannot let go' --expert",
       1,
       {"name: Project Explorer", "zun-host: the add-in reported an error: cannot let go",
        "release report: 1 problem(s)"}},
      {"--fail MenuItem.Release@x", 2, {"unknown or incomplete option '--fail'"}},
      {"--answer-nothing MenuItem.GetParent --list-menu",
       0,
       {"Configure &Palette...  name=ComponentPaletteItem  flags=$06(enabled,visible)  "
        "shortcut=none  handler=no\n&Tools"}},
      {"--addin /nonexistent/libnone.so", 1, {"/nonexistent/libnone.so: cannot load the add-in: "}},
      // A bare name is a file here, not a library of the search path.
      {"--addin libm.so.6", 1, {"libm.so.6: cannot load the add-in: ./libm.so.6: "}},
      {"--addin " ZUN_LIB_DIR "/test-addins/libdataentry.so",
       1,
       {"libdataentry.so: the add-in's entry INITEXPERT0016 is not a function"}},
      {"--fail NoSuchOp", 2, {"zun-host: there is no host operation 'NoSuchOp'\n"}},
      {"--fail :msg", 2, {"zun-host: there is no host operation ''\n"}},
      {"--answer-nothing Menu.GetName@1", 2, {"there is no host operation 'Menu.GetName'"}},
      {"--click", 2, {"zun-host: unknown or incomplete option '--click'", "usage: zun-host"}},
      {"--bogus", 2, {"unknown or incomplete option '--bogus'"}},
      {"--help", 0, {"usage: zun-host", "--list-menu"}},
      {"-h", 0, {"usage: zun-host", "--version", "ZUN_DISPLAY", "ZUN_HELP_VIEWER", "ZUN_REGISTRY"}},
  };
  // Every row starts a new process, so no state passes between rows, and a failed expectation
  // still lets the later rows run.
  for (const Row& r : rows) {
    const HostRun run = ZunHost(r.args);
    EXPECT_EQ(run.status, r.status) << r.args << "\n" << run.output;
    for (const auto& part : r.parts)
      EXPECT_TRUE(Contains(run.output, part)) << r.args << ": missing '" << part << "' in\n"
                                              << run.output;
  }
}

TEST(ZunHost, TraceShowsTheCallsInOrder) {
  const HostRun run = ZunHost("--trace");
  ASSERT_EQ(run.status, 0) << run.output;
  // One string across several lines, so another call traced between these four would fail the
  // test.
  EXPECT_TRUE(
      Contains(run.output,
               "ToolServices.GetParentHandle()\nToolServices.GetMainMenu()\n"
               "MainMenu.GetMenuItems()\nMainMenu.FindMenuItem(\"ComponentPaletteItem\")\n"))
      << run.output;
  // Registration comes directly before the two releases, Help ahead of About. How this block lies
  // relative to the first one is not checked.
  EXPECT_TRUE(Contains(run.output,
                       "Register(expert)\nMenuItem[HelpZunComponentsItem].Release()\n"
                       "MenuItem[AboutZunComponentsItem].Release()\n"))
      << run.output;
}

TEST(ZunHost, ADisplayThatCannotStartIsReportedFromInsideTheAddIn) {
  struct Row {
    // Goes in front of the program's path, so the variables change for the host alone and the test
    // process keeps its own.
    const char* env;
    const char* message;
  };
  // The first row removes the desktop's variables so that SDL finds no display even on a machine
  // that has one. Its message stops after the colon, leaving SDL's own reason open.
  const Row rows[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ZUN_DISPLAY=sdl",
       "zun-host: AboutZunComponentsItem: Cannot use the SDL display: "},
      {"env ZUN_DISPLAY=bogus",
       "zun-host: AboutZunComponentsItem: Unknown display 'bogus' in ZUN_DISPLAY"},
  };
  for (const Row& r : rows) {
    const HostRun run = ZunHost("--click AboutZunComponentsItem", r.env);
    EXPECT_EQ(run.status, 1) << r.env << "\n" << run.output;
    EXPECT_TRUE(Contains(run.output, r.message)) << r.env << "\n" << run.output;
    // The failed click must not skip the clean-up: the host objects are still all given back.
    EXPECT_TRUE(Contains(run.output, "each released exactly once")) << run.output;
  }
}
