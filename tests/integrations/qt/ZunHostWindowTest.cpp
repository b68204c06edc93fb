// zun-host's window, run as a user runs it, drawn by Qt's offscreen platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QtFixture.h"
#include "platform/graphics/Image.h"
#include "support/EnvScope.h"
#include "support/RunTool.h"

using namespace zun::platform;

namespace {

// Runs the tool twice, with the menu open and without, and compares the two pictures, so no stored
// reference image is needed.
TEST(ZunHostWindow, DrawsTheWindowWithTheMenuOpenOnTheAddInsEntry) {
  const auto dir = zun::test::FreshTestDir("host-window");
  const std::string png = (dir / "host.png").string();
  zun::test::EnvScope env;
  env.Set("QT_QPA_PLATFORM", "offscreen");
  env.Set("LSAN_OPTIONS", zun::test::kToolLeakOptions);
  const auto run = zun::test::RunTool(
      "zun-host", dir, {"--window", "--open-menu", "AboutZunComponentsItem", "--window-png", png});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("release report: 7 host object(s) handed out, each released exactly once"),
            std::string::npos)
      << run.err;
  const Bitmap picture = LoadPNG(png);
  // Fatal, because the loops below read pixels up to x = 299 and y = 139.
  ASSERT_GE(picture.Width(), 640);
  ASSERT_GE(picture.Height(), 360);
  // The open menu's highlighted item: a run of the highlight colour below the menu bar, where
  // the window alone shows only its plain face.
  const Bitmap closed = [&] {
    const std::string plain = (dir / "plain.png").string();
    // A fatal ASSERT_ returns without a value, which a lambda that returns a Bitmap cannot do, so
    // this check only records its failure.
    EXPECT_EQ(zun::test::RunTool("zun-host", dir, {"--window", "--window-png", plain}).status, 0);
    return LoadPNG(plain);
  }();
  int differing = 0;
  for (int y = 30; y < 140; ++y)
    for (int x = 0; x < 300; ++x) differing += picture.Pixel(x, y) != closed.Pixel(x, y);
  // The region holds 300 * 110 = 33000 pixels, so more than about 6 percent of them must differ; a
  // few stray pixels are not enough.
  EXPECT_GT(differing, 2000);
}

TEST(ZunHostWindow, ItsOptionsAreCheckedAndAMissingItemIsAnError) {
  struct Row {
    std::vector<std::string> args;
    int status;
    // Matched as a part of stderr, so a row may give just the telling words.
    std::string message;
  } rows[] = {
      {{"--window-png", "x.png"}, 2, "zun-host: --open-menu and --window-png go with --window"},
      {{"--open-menu", "AboutZunComponentsItem"}, 2, "go with --window"},
      {{"--window", "--open-menu", "NoSuchItem", "--window-png", "x.png"},
       1,
       "zun-host: --open-menu: no menu item named 'NoSuchItem'"},
  };
  const auto dir = zun::test::FreshTestDir("host-window-options");
  zun::test::EnvScope env;
  env.Set("QT_QPA_PLATFORM", "offscreen");
  env.Set("LSAN_OPTIONS", zun::test::kToolLeakOptions);
  for (const Row& r : rows) {
    std::vector<std::string> args = r.args;
    // Changes the copy in args, as the row is const, so that a picture could land only in the
    // test's own directory.
    for (auto& a : args)
      if (a == "x.png") a = (dir / a).string();
    const auto run = zun::test::RunTool("zun-host", dir, args);
    EXPECT_EQ(run.status, r.status) << run.err;
    EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
  }
}

}  // namespace
