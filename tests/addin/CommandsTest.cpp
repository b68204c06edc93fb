// The Help and About menu commands, chosen in the real zun-host with the real add-in library,
// a private registry written with zun-reg, and a stand-in browser.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "HostRun.h"
#include "HostWithBrowser.h"
#include "platform/graphics/Image.h"

using namespace zun::platform;
using zun::test::RunReg;

using zun::test::Contains;
using zun::test::HostRun;
using zun::test::ZunHost;

namespace {

const char* const kKey = zun::test::kHelpKey;

using Commands = zun::test::HostWithBrowser;

TEST_F(Commands, HelpOpensTheRegisteredFileAtTheMainTopic) {
  const std::string help = Path("zun.html");
  std::ofstream(help) << "<html><a id=\"Zun_Component_Collection\"></a></html>\n";
  ASSERT_EQ(RunReg({"add", kKey, "/v", "Help", "/d", help, "/f"}).exitCode, 0);

  const HostRun run = ZunHost("--click HelpZunComponentsItem");
  EXPECT_EQ(run.status, 0) << run.output;
  const auto starts = browser_.Starts();
  ASSERT_EQ(starts.size(), 1u) << run.output;
  EXPECT_EQ(starts[0], (std::vector<std::string>{"file://" + help + "#Zun_Component_Collection"}));
  EXPECT_TRUE(Contains(run.output, "each released exactly once")) << run.output;
}

TEST_F(Commands, AnItemWhoseExpertHasGoneOpensNothing) {
  const std::string help = Path("zun.html");
  std::ofstream(help) << "<html></html>\n";
  ASSERT_EQ(RunReg({"add", kKey, "/v", "Help", "/d", help, "/f"}).exitCode, 0);
  // The About insert fails, so the expert goes while its Help item stays in the menu.
  const HostRun run =
      ZunHost("--fail MenuItem.InsertItem@2:'no room' --click HelpZunComponentsItem --expert");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(Contains(run.output, "the add-in reported an error: no room")) << run.output;
  EXPECT_TRUE(Contains(run.output, "no expert registered")) << run.output;
  EXPECT_TRUE(browser_.Starts().empty());
  EXPECT_TRUE(Contains(run.output, "each released exactly once")) << run.output;
}

TEST_F(Commands, HelpWithoutTheKeyMakesItAndAsksForTheFileNamedERROR) {
  const HostRun run = ZunHost("--click HelpZunComponentsItem");
  // The help engine reports the file it cannot find in a box with the stop icon, which the
  // host's exit status shows as it would a host error.
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(Contains(run.output, "showed 1 message box(es) with the stop icon")) << run.output;
  EXPECT_TRUE(Contains(run.output, "Help: Cannot find the help file ERROR.")) << run.output;
  EXPECT_TRUE(browser_.Starts().empty());
  // Reading the entry made the collection's key (not its subkey).
  EXPECT_EQ(RunReg({"query", "HKCU\\Software\\Zun\\ComponentCollections"}).exitCode, 0);
  EXPECT_NE(RunReg({"query", kKey}).exitCode, 0);
}

TEST_F(Commands, AHelpValueThatIsNoTextEndsTheCommandWithItsError) {
  ASSERT_EQ(RunReg({"add", kKey, "/v", "Help", "/t", "REG_DWORD", "/d", "7", "/f"}).exitCode, 0);
  const HostRun run = ZunHost("--click HelpZunComponentsItem");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(Contains(run.output, "zun-host: ")) << run.output;
  EXPECT_TRUE(browser_.Starts().empty());
  EXPECT_TRUE(Contains(run.output, "each released exactly once")) << run.output;
}

TEST_F(Commands, EveryActionRunsAndEachFailureIsReportedWithItsItem) {
  // The failed Help command leaves its dialog in the slot; About takes it over and shows it.
  ASSERT_EQ(RunReg({"add", kKey, "/v", "Help", "/t", "REG_DWORD", "/d", "7", "/f"}).exitCode, 0);
  const std::string png = Path("about.png");
  const HostRun run = ZunHost(
      "--click HelpZunComponentsItem --click NoSuchItem --click "
      "AboutZunComponentsItem --snapshot " +
      png + " --expert");
  EXPECT_EQ(run.status, 1) << run.output;
  for (const std::string& part : std::vector<std::string>{
           "zun-host: HelpZunComponentsItem: Invalid data type for 'Help'\n",
           "zun-host: no menu item named 'NoSuchItem'\n",
           "snapshot: " + png + " 381x237 \"About the Zun Component Collection\"\n",
           "identifier: Zun.Regform\n", "each released exactly once"})
    EXPECT_TRUE(Contains(run.output, part)) << part << "\n" << run.output;
  EXPECT_EQ(LoadPNG(png).Width(), 381);  // the client area of 375 in its frame
  EXPECT_TRUE(browser_.Starts().empty());
}

TEST_F(Commands, ClickingTheAboutPicturesOpensAboutItAllAndLeavesTheDialogOpen) {
  const std::string help = Path("zun.html");
  std::ofstream(help) << "<html><a id=\"About_it_all\"></a></html>\n";
  ASSERT_EQ(RunReg({"add", kKey, "/v", "Help", "/d", help, "/f"}).exitCode, 0);
  const std::string png = Path("about.png");
  const HostRun run =
      ZunHost("--click AboutZunComponentsItem --dialog-click Image2 --snapshot " + png);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(browser_.Starts(),
            (std::vector<std::vector<std::string>>{{"file://" + help + "#About_it_all"}}));
  // Still open after the click: the snapshot comes after it.
  EXPECT_TRUE(Contains(run.output, "snapshot: " + png + " 381x237")) << run.output;

  const HostRun wrong = ZunHost("--click AboutZunComponentsItem --dialog-click NoSuchControl");
  EXPECT_EQ(wrong.status, 1) << wrong.output;
  EXPECT_TRUE(Contains(wrong.output, "zun-host: not clicked on a dialog: NoSuchControl"))
      << wrong.output;
}

TEST_F(Commands, AnEmptyHelpValueIsReportedAndStartsNothing) {
  ASSERT_EQ(RunReg({"add", kKey, "/v", "Help", "/d", "", "/f"}).exitCode, 0);
  const HostRun run = ZunHost("--click HelpZunComponentsItem");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(Contains(run.output,
                       "Help: No help file is registered: the value \"Help\" of "
                       "HKEY_CURRENT_USER\\Software\\Zun\\ComponentCollections\\VPlinketh07 is "
                       "empty."))
      << run.output;
  EXPECT_TRUE(browser_.Starts().empty());
}

TEST_F(Commands, AboutShowsTheDialogModallyWithTheAboutPageChosen) {
  const std::string png = Path("about.png");
  const HostRun run = ZunHost("--click AboutZunComponentsItem --snapshot " + png +
                              " --click AboutZunComponentsItem");
  ASSERT_EQ(run.status, 0) << run.output;
  // The client area of 375 x 215 in the tool window's frame: 3 pixels each side and the small
  // caption bar of 16.
  EXPECT_TRUE(
      Contains(run.output, "snapshot: " + png + " 381x237 \"About the Zun Component Collection\""))
      << run.output;
  const Bitmap picture = LoadPNG(png);
  ASSERT_EQ(picture.Width(), 381);
  ASSERT_EQ(picture.Height(), 237);
  const int32_t cx = 3, cy = 19;  // where the client area starts
  // The caption bar: the caption in white on navy, the close box at its right end.
  int captionText = 0;
  for (int y = 3; y < 18; ++y)
    for (int x = 5; x < 200; ++x) captionText += picture.Pixel(x, y) == 0xFFFFFFu;
  EXPECT_GT(captionText, 150);
  EXPECT_EQ(picture.Pixel(300, 4), 0x000080u);
  EXPECT_EQ(picture.Pixel(372, 5), 0xFFFFFFu);  // the close box's top edge
  EXPECT_EQ(picture.Pixel(366, 8), 0x000000u);  // a stroke of its cross
  // The tab row in the face colour; the page's gradient from navy at the top of the panel's
  // frames to white at the bottom; the black panel with the yellow disc of the picture.
  EXPECT_EQ(picture.Pixel(cx + 370, cy + 4), 0xC0C0C0u);
  const uint32_t top = picture.Pixel(cx + 8, cy + 27), bottom = picture.Pixel(cx + 8, cy + 205);
  EXPECT_LT(top >> 16, 0x10u);
  EXPECT_GE(top & 0xFF, 0x80u);
  EXPECT_GT(bottom >> 16, 0xF0u);
  EXPECT_EQ(picture.Pixel(cx + 240, cy + 30), 0x000000u);
  EXPECT_EQ(picture.Pixel(cx + 262, cy + 120), 0xFFFF00u);
  // The title on the page's panel (at 31, 4 of it; the page starts at 4, 24 and the panel's
  // frames take 1 each): olive letters raised with a yellow highlight and a black shadow.
  int olive = 0, yellow = 0, black = 0;
  for (int y = cy + 24 + 4; y < cy + 24 + 48; ++y)  // above the first line below the title
    for (int x = cx + 4 + 31; x < cx + 4 + 31 + 166; ++x) {
      const uint32_t p = picture.Pixel(x, y);
      olive += p == 0x808000u;
      yellow += p == 0xFFFF00u;
      black += p == 0x000000u;
    }
  EXPECT_GT(olive, 100);
  EXPECT_GT(yellow, 50);
  EXPECT_GT(black, 50);
  // Both dialogs were freed and every host object given back.
  EXPECT_TRUE(Contains(run.output, "each released exactly once")) << run.output;
}

TEST_F(Commands, ASnapshotWithoutADialogIsAnError) {
  const std::string png = Path("none.png");
  const HostRun run = ZunHost("--list-menu --snapshot " + png);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(Contains(run.output, "zun-host: no dialog was shown, nothing saved to " + png))
      << run.output;
  EXPECT_FALSE(std::filesystem::exists(png));

  // A file of that name from before is no picture of this run.
  std::ofstream(png) << "old\n";
  const HostRun stale = ZunHost("--list-menu --snapshot " + png);
  EXPECT_EQ(stale.status, 1) << stale.output;
  EXPECT_TRUE(Contains(stale.output, "zun-host: no dialog was shown, nothing saved to " + png))
      << stale.output;
}

TEST_F(Commands, ASnapshotThatCannotBeSavedIsAnErrorOfItsOwn) {
  const std::string png = Path("no-such-folder/about.png");
  const HostRun run = ZunHost("--click AboutZunComponentsItem --snapshot " + png);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(Contains(run.output, png + ": ")) << run.output;
  EXPECT_TRUE(
      Contains(run.output, "zun-host: a dialog was shown, but could not be saved to " + png))
      << run.output;
  EXPECT_FALSE(Contains(run.output, "no dialog was shown")) << run.output;
}

}  // namespace
