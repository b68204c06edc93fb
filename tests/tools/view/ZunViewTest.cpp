// zun-view as a user runs it, and the form it builds, in this process, under the headless and
// the SDL display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "ViewFixture.h"
#include "platform/forms/Application.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/HeadlessDisplay.h"
#include "platform/forms/SdlDisplay.h"
#include "platform/forms/StdCtrls.h"
#include "platform/graphics/Image.h"
#include "support/PixelCompare.h"
#include "support/RunTool.h"
#include "tools/zun-view/kit/LayoutView.h"

#ifdef ZUN_HAVE_SDL2
#include <SDL.h>
#endif

namespace fs = std::filesystem;
using namespace zun::platform;
using zun::test::RunTool;
using zun::test::ToolResult;

namespace {

// The first test builds the same form in code from these numbers, so a change to a size, colour or
// caption here has to be made there too. The two handler names have no code behind them in the
// tool, which is what lets the test count one message for each.
const char* const kForm =
    "object Form1: TForm1\n"
    "  Left = 10\n"
    "  Top = 10\n"
    "  BorderStyle = bsToolWindow\n"
    "  Caption = 'Built'\n"
    "  ClientHeight = 60\n"
    "  ClientWidth = 120\n"
    "  Color = clYellow\n"
    "  OnCreate = FormCreate\n"
    "  object Panel1: TPanel\n"
    "    Left = 10\n"
    "    Top = 10\n"
    "    Width = 50\n"
    "    Height = 30\n"
    "    Caption = 'P'\n"
    "    Color = clRed\n"
    "    OnClick = Panel1Click\n"
    "  end\n"
    "end\n";

class ZunView : public zun::test::ViewFixture {};

TEST_F(ZunView, APictureOfALayoutIsWhatTheSameControlsBuiltInCodeShow) {
  const std::string layout = Write("form.dfm", kForm), png = (dir_ / "form.png").string();
  const ToolResult r = View({"--png", png, layout});
  ASSERT_EQ(r.status, 0) << r.err;
  // The form's own handlers are not here: each is reported once and left unbound.
  EXPECT_EQ(Count(r.err, "Handler FormCreate is not provided; left unbound"), 1u) << r.err;
  EXPECT_EQ(Count(r.err, "Handler Panel1Click is not provided; left unbound"), 1u) << r.err;

  // The expected picture comes from the same controls set up by hand in this process. The layout's
  // Left and Top are not copied, so the comparison relies on a window's picture not depending on
  // where the window stands.
  TComponentPtr<TForm> form(new TForm(nullptr));
  form->SetBorderStyle(bsToolWindow);
  form->SetCaption("Built");
  form->SetClientWidth(120);
  form->SetClientHeight(60);
  form->SetColor(clYellow);
  auto* panel = new TPanel(form.get());
  panel->SetBounds(10, 10, 50, 30);
  panel->SetCaption("P");
  panel->SetColor(clRed);
  panel->SetParent(form.get());
  form->Show();
  // Painting is done while messages are handled, so the loop has to run before the window's image
  // is taken.
  Application().ProcessMessages();
  EXPECT_TRUE(zun::test::SamePixels(WindowImage(form->Handle()), LoadPNG(png)));

  // --size gives another client area.
  const ToolResult sized = View({"--png", png, "--size", "200x90", layout});
  // This run writes over form.png, so the comparison above must come first. The picture is the
  // whole window: a tool window adds 3 pixels on each side and a 16 pixel caption, so a client
  // area of 200x90 gives 206x112.
  ASSERT_EQ(sized.status, 0) << sized.err;
  EXPECT_EQ(LoadPNG(png).Width(), 200 + 6);
  EXPECT_EQ(LoadPNG(png).Height(), 90 + 6 + 16);
  // A size without its height is a mistake in the command line and ends with 2. Failures that come
  // from the layout's contents end with 1.
  EXPECT_EQ(View({"--png", png, "--size", "200", layout}).status, 2);
}

TEST_F(ZunView, ABinaryLayoutGivesThePictureOfItsText) {
  // The tool is given no option that says which form a file has, so both runs use the same
  // arguments apart from the file names. Equal pictures then show that the binary form was
  // recognised and read to the same controls.
  const std::string text = Write("form.dfm", kForm),
                    binary = Write("form.bin", LayoutTextToBinary(kForm));
  ASSERT_EQ(View({"--png", (dir_ / "t.png").string(), text}).status, 0);
  ASSERT_EQ(View({"--png", (dir_ / "b.png").string(), binary}).status, 0);
  EXPECT_TRUE(zun::test::SamePixels(LoadPNG((dir_ / "t.png").string()),
                                    LoadPNG((dir_ / "b.png").string())));
}

TEST_F(ZunView, PageChoosesTheTabSheetShown) {
  const std::string layout = std::string(ZUN_SOURCE_DIR) + "/addin/zunregunit.dfm";
  const std::string about = (dir_ / "about.png").string(), copy = (dir_ / "copy.png").string();
  ASSERT_EQ(View({"--png", about, layout}).status, 0);
  const ToolResult r = View({"--png", copy, "--page", "Copyright", layout});
  ASSERT_EQ(r.status, 0) << r.err;
  // The About page's picture is a black panel at the right; the copyright page has none, and
  // its red title runs across the top.
  const Bitmap a = LoadPNG(about), c = LoadPNG(copy);
  // The fixed positions below rest on this width: 375 client columns and a 3 pixel frame on each
  // side. The client area starts at (3, 19), below the frame and the 16 pixel caption, so client
  // point (240, 60) is pixel (243, 79).
  ASSERT_EQ(a.Width(), 381);
  EXPECT_EQ(a.Pixel(3 + 240, 19 + 60), 0x000000u);
  EXPECT_NE(c.Pixel(3 + 240, 19 + 60), 0x000000u);
  int redA = 0, redC = 0;
  // Covers client rows 26 to 43 over the full client width. Just pure red is counted, so blended
  // edges of letters add nothing; the bound of 50 asks for more than stray pixels without fixing
  // the exact shape of the text.
  for (int y = 19 + 26; y < 19 + 44; ++y)
    for (int x = 3; x < 378; ++x) {
      redA += a.Pixel(x, y) == 0xFF0000u;
      redC += c.Pixel(x, y) == 0xFF0000u;
    }
  EXPECT_EQ(redA, 0);
  EXPECT_GT(redC, 50);

  const ToolResult missing = View({"--png", copy, "--page", "NoSuchPage", layout});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("No tab sheet named 'NoSuchPage'"), std::string::npos) << missing.err;
}

TEST_F(ZunView, AnUnknownClassIsAnErrorOrAPlaceholder) {
  const std::string layout = Write("other.dfm",
                                   "object Form1: TForm1\n"
                                   "  ClientHeight = 100\n"
                                   "  ClientWidth = 200\n"
                                   "  OldCreateOrder = False\n"
                                   "  object Group: TToolBar\n"
                                   "    Left = 8\n"
                                   "    Top = 8\n"
                                   "    Width = 180\n"
                                   "    Height = 80\n"
                                   "    Caption = 'Tools'\n"
                                   "    object Button1: TToolButton\n"
                                   "      Left = 8\n"
                                   "      Top = 20\n"
                                   "      Width = 75\n"
                                   "      Height = 25\n"
                                   "      OnClick = Button1Click\n"
                                   "    end\n"
                                   "    object Button2: TToolButton\n"
                                   "      Left = 90\n"
                                   "      Top = 20\n"
                                   "      Width = 75\n"
                                   "      Height = 25\n"
                                   "    end\n"
                                   "    object Label1: TLabel\n"
                                   "      Left = 8\n"
                                   "      Top = 56\n"
                                   "      Width = 60\n"
                                   "      Height = 13\n"
                                   "      Caption = 'Known'\n"
                                   "    end\n"
                                   "  end\n"
                                   "  object Timer1: TTimer\n"
                                   "    Left = 8\n"
                                   "    Top = 8\n"
                                   "  end\n"
                                   "end\n");
  const std::string png = (dir_ / "other.png").string();
  const ToolResult strict = View({"--png", png, layout});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(
      strict.err,
      layout + ":4: Error reading Form1.OldCreateOrder: Property OldCreateOrder does not exist\n");
  EXPECT_FALSE(fs::exists(png));
  const std::string noExtra = Write("noextra.dfm", [&] {
    std::string s = zun::test::Slurp(layout);
    s.erase(s.find("  OldCreateOrder = False\n"), 25);
    return s;
  }());
  const ToolResult strict2 = View({"--png", png, noExtra});
  EXPECT_EQ(strict2.status, 1);
  EXPECT_EQ(strict2.err, noExtra + ":4: Class TToolBar not found\n");
  // Both strict runs must be checked for a missing picture before the lenient run, which writes to
  // this very path.
  EXPECT_FALSE(fs::exists(png));

  // The layout is the first one again, so the unknown property must be passed over as well as the
  // classes. TToolButton is used by two components but is reported once, as the count is by class.
  const ToolResult lenient = View({"--png", png, "--placeholders", layout});
  ASSERT_EQ(lenient.status, 0) << lenient.err;
  EXPECT_EQ(Count(lenient.err, "Class TToolBar not found"), 1u) << lenient.err;
  EXPECT_EQ(Count(lenient.err, "Class TToolButton not found"), 1u) << lenient.err;
  EXPECT_EQ(Count(lenient.err, "Class TTimer not found"), 1u) << lenient.err;
  EXPECT_EQ(Count(lenient.err, "Button1Click"), 0u) << "a placeholder's events are not bound";
  // The tool bar is a framed box; the known label inside it is drawn on it.
  const Bitmap p = LoadPNG(png);
  const int32_t cx = 4, cy = 4 + 19;                       // the sizeable frame and the caption
  // Positions add up from parent to child. The bar's left edge is at client x 8, tested halfway
  // down its height; the first button lies at (8, 20) inside the bar, so its corner is at client
  // (16, 28).
  EXPECT_EQ(p.Pixel(cx + 8, cy + 40), 0x808080u);          // the box's dark outline
  EXPECT_EQ(p.Pixel(cx + 8 + 8, cy + 8 + 20), 0x808080u);  // the button's, inside it
  int text = 0;
  // This is the label's own rectangle: Left 8 and Top 56 inside a bar at (8, 8) give client (16,
  // 64), and its size is 60x13. Black pixels are counted there, so the text must be drawn over the
  // placeholder and not hidden by it.
  for (int y = cy + 8 + 56; y < cy + 8 + 69; ++y)
    for (int x = cx + 16; x < cx + 76; ++x) text += p.Pixel(x, y) == 0x000000u;
  EXPECT_GT(text, 20) << "the label's caption";
}

TEST_F(ZunView, TheGalleryHasAPageOfStandardControlsThatReadsWithoutPlaceholders) {
  const std::string gallery = std::string(ZUN_SOURCE_DIR) + "/examples/gallery.dfm";
  const std::string png = (dir_ / "controls.png").string();
  const ToolResult r = View({"--png", png, "--page", "StandardPage", gallery});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Count(r.err, "not found"), 0u) << r.err;
  std::ifstream in(gallery, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The tool's run shows only its messages and a picture, so the same text is also read in this
  // process, where the components can be asked for their classes and state.
  zun::view::TLayoutView view(text.str(), {});
  // Each standard class is on the page as itself, not as a stand-in.
  const std::pair<const char*, const char*> kControls[] = {
      {"OkButton", "TButton"},      {"YesButton", "TBitBtn"},     {"BoldButton", "TSpeedButton"},
      {"CheckOn", "TCheckBox"},     {"RadioOne", "TRadioButton"}, {"ButtonsBox", "TGroupBox"},
      {"SizeGroup", "TRadioGroup"}, {"NameEdit", "TEdit"},        {"NotesMemo", "TMemo"},
      {"ItemList", "TListBox"},     {"KindCombo", "TComboBox"},   {"SunkenText", "TStaticText"},
      {"HScroll", "TScrollBar"},    {"Progress", "TProgressBar"}, {"Slider", "TTrackBar"},
      {"CountUpDown", "TUpDown"},   {"Status", "TStatusBar"}};
  for (const auto& [name, cls] : kControls) {
    TComponent* c = view.Form()->FindComponent(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->ClassName(), std::string(cls)) << name;
  }
  // A right class name does not prove that the properties were read. The number of buttons and the
  // checked one depend on the group's items and its chosen index having arrived from the layout.
  auto* group = dynamic_cast<TCustomRadioGroup*>(view.Form()->FindComponent("SizeGroup"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->ButtonCount(), 3);
  EXPECT_TRUE(group->Buttons(1)->Checked());
}

TEST_F(ZunView, ABrokenLayoutIsReportedWithItsLineAndLeavesNoPicture) {
  const std::string layout = Write("broken.dfm", "object Form1: TForm\n  Caption = 'x\nend\n");
  const std::string png = (dir_ / "broken.png").string();
  const ToolResult r = View({"--png", png, layout});
  EXPECT_EQ(r.status, 1);
  // A find from the end limited to position 0 is a test for a prefix. It fixes the path and line
  // but leaves the wording of the message free.
  EXPECT_EQ(r.err.rfind(layout + ":2: ", 0), 0u) << r.err;
  EXPECT_FALSE(fs::exists(png));
  // ReplaceFileWith names its unfinished files after the target with .tmp-, the process id and a
  // number, so a leftover of that kind would be seen here.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
  EXPECT_EQ(View({"--png", png, (dir_ / "missing.dfm").string()}).status, 1);
  EXPECT_EQ(View({"--png"}).status, 2);
}

// A panel as the root: shown on a plain form of its own.
std::string PanelRoot(const std::string& width) {
  return "object P: TMultiPanel\n  Left = 0\n  Top = 0\n  Width = " + width +
         "\n  Height = 50\nend\n";
}

TEST_F(ZunView, AControlRootThatCannotBeShownIsAnErrorNotACrash) {
  struct Row {
    std::string width, page, error;
  } rows[] = {
      {"100", "Nope", ": No tab sheet named 'Nope'\n"},
      {"2147483647", "", ":1: the form's window would be 2147483647x"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.width);
    const std::string layout = Write("panel.dfm", PanelRoot(row.width));
    const std::string png = (dir_ / "panel.png").string();
    std::vector<std::string> args{"--png", png, layout};
    // An empty page is left out altogether, because --page with an empty value is itself refused
    // with status 2 and would hide the error wanted here.
    if (!row.page.empty()) args.insert(args.begin(), {"--page", row.page});
    const ToolResult r = View(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind(layout + row.error, 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(png));
  }
}

// What the loop reports while a form is on show.
struct LoopErrorLog {
  std::vector<std::string> errors;
  // Keeps a copy of the text, as the exception need not outlive this call.
  void Handle(TObject*, const std::exception& e) { errors.push_back(e.what()); }
};

TEST_F(ZunView, ControlsAtTheEndOfTheCoordinateRangeEndThere) {
  LoopErrorLog log;
  // Errors raised while messages are handled are given to this event and do not leave
  // ProcessMessages, so without the log a failed paint would go unnoticed.
  Application().SetOnException(TExceptionEvent(&log, &LoopErrorLog::Handle));
  for (const char* cls :
       {"TPanel", "TLabel", "TImage", "TPageControl", "TOffice97Btn", "TMultiLabel", "TMultiPanel"})
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(cls) + (binary ? " binary" : " text"));
      const std::string text = std::string("object Form1: TForm\n  ClientHeight = 60\n") +
                               "  ClientWidth = 120\n  object C: " + cls +
                               "\n    Left = 2147483647\n    Top = 2147483647\n"
                               "    Width = 100\n    Height = 100\n  end\nend\n";
      // Each pass has a form of its own, so that a class is tested without controls left from the
      // pass before. The binary form goes through the same checks because its numbers are read by
      // another path.
      zun::view::TLayoutView view(binary ? LayoutTextToBinary(text) : text, {});
      view.Form()->Show();
      Application().ProcessMessages();
      auto* c = dynamic_cast<TControl*>(view.Form()->FindComponent("C"));
      ASSERT_NE(c, nullptr);
      // Left plus Width would be 2147483747, which is beyond the 32-bit range. The right and
      // bottom edges must stop at INT32_MAX, where the left and top already are, which leaves an
      // empty rectangle.
      EXPECT_EQ(c->BoundsRect(), Rect(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX));
    }
  Application().SetOnException(nullptr);
  // The streamed message is evaluated only when the expectation fails, which means that the list
  // has an entry; front() is not reached on an empty list.
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(ZunView, APaintErrorNamesTheComponentAndLeavesNoPicture) {
  const std::string text =
      "object Form1: TForm1\n"
      "  ClientHeight = 60\n"
      "  ClientWidth = 120\n"
      "  object Panel1: TMultiPanel\n"
      "    Left = 10\n"
      "    Top = 10\n"
      "    Width = 50\n"
      "    Height = 30\n"
      "    Background = Bg\n"
      "  end\n"
      "  object Bg: TBackground\n"
      "    BackgroundStyle = bGradient\n"
      "    Gradient.ColorsInbetween.Strings = (\n"
      "      'clRed'\n"
      "      'junk')\n"
      "  end\n"
      "end\n";
  const std::string binary = LayoutTextToBinary(text);
  const std::string what =
      "Panel1 (TMultiPanel) could not be painted: "
      "'junk' is not a valid integer value\n";
  // A class name in the binary form is preceded by a byte with its length. The expected offset is
  // that byte, one before the found name, because it is where the panel's entry starts.
  struct Row {
    std::string file, place;
  } rows[] = {
      {Write("junk.dfm", text), ":4: "},
      {Write("junk.bin", binary),
       ": at offset " + std::to_string(binary.find("TMultiPanel") - 1) + ": "},
  };
  for (const Row& row : rows) {
    const std::string png = (dir_ / "junk.png").string();
    const ToolResult r = View({"--png", png, row.file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, row.file + row.place + what);
    EXPECT_FALSE(fs::exists(png));
  }
}

TEST_F(ZunView, CommandLinesThatCannotWorkAreRefusedAndSayWhy) {
  const std::string layout = Write("form.dfm", kForm), big = Write("big.dfm",
                                                                   "object Form1: TForm\n"
                                                                   "  ClientHeight = 100\n"
                                                                   "  ClientWidth = 2000000000\n"
                                                                   "end\n");
  const std::string link = (dir_ / "link.png").string(), folder = (dir_ / "sub").string();
  // The link has another path but leads to the layout, so comparing the two names as text would
  // not be enough to refuse it.
  fs::create_symlink(layout, link);
  fs::create_directory(folder);
  // Status 2 is for a command line that cannot work, 1 for a layout that cannot be read or shown.
  // A sizeable frame adds 8 and 27 pixels, giving 2000000008x127. The limit of 268435456 is 16384
  // times 16384, so the last size would just fit as a client area, but the frame makes it
  // 16390x16406.
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string error;
  } rows[] = {
      {{"--png", layout, layout},
       2,
       "zun-view: the picture " + layout + " would replace the layout"},
      {{"--png", link, layout}, 2, "zun-view: the picture " + link + " would replace the layout"},
      {{"--png", "", layout}, 2, "zun-view: --png wants a value, not an empty one\n"},
      {{"--page", "", layout}, 2, "zun-view: --page wants a value, not an empty one\n"},
      {{"--png", (dir_ / "d.png").string(), folder}, 1, folder + ": cannot read: Is a directory\n"},
      {{"--png", (dir_ / "b.png").string(), big},
       1,
       big + ":1: the form's window would be 2000000008x127 pixels, more than the 268435456 a "
             "picture can hold"},
      {{"--png", (dir_ / "s.png").string(), "--size", "16384x16384", layout},
       2,
       "zun-view: --size 16384x16384 with the form's frame gives a window of 16390x16406 pixels"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back() + " " + row.args.front());
    const ToolResult r = View(row.args);
    EXPECT_EQ(r.status, row.status);
    EXPECT_NE(r.err.find(row.error), std::string::npos) << r.err;
  }
  // The first two rows name the layout itself as the picture, so its text must be unchanged after
  // all the runs.
  EXPECT_EQ(zun::test::Slurp(layout), kForm);
  EXPECT_FALSE(fs::exists(dir_ / "d.png") || fs::exists(dir_ / "b.png") ||
               fs::exists(dir_ / "s.png"));
}

#ifdef ZUN_HAVE_SDL2

// The gallery's first LED button under the pointer and pressed: what the SDL window shows
// changes as the headless picture does.
TEST_F(ZunView, AGalleryButtonFollowsThePointerInAnSdlWindowAsHeadless) {
  std::ifstream in(std::string(ZUN_SOURCE_DIR) + "/examples/gallery.dfm", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Gives three pictures: at rest, with the pointer over the button, and with the button held
  // down, as no release is sent. The view lives inside the call, so its form is gone before the
  // display is changed.
  auto run = [&](bool sdl) {
    std::vector<Bitmap> shots;
    zun::view::TLayoutView view(text.str(), {});
    TCustomForm* form = view.Form();
    form->Show();
    Application().ProcessMessages();
    auto* button = dynamic_cast<TControl*>(form->FindComponent("Button1"));
    EXPECT_NE(button, nullptr);
    // An ASSERT cannot be used in a function that returns a value. The empty list is caught by the
    // size checks after both runs.
    if (!button) return shots;
    // On the collection's page: where its middle lies in the form.
    const TPoint at =
        form->ScreenToClient(button->ClientToScreen({button->Width() / 2, button->Height() / 2}));
    // Handles waiting messages first, so that the pointer event sent just before has taken effect
    // and been painted when the picture is taken.
    auto shot = [&] {
      Application().ProcessMessages();
      if (!sdl) return HeadlessDisplay()->Picture(form->Handle());
      return dynamic_cast<TSdlDisplay&>(Display()).Shown(form->Handle());
    };
    shots.push_back(shot());
#ifdef ZUN_HAVE_SDL2
    auto push = [&](uint32_t type) {
      SDL_Event ev{};
      ev.type = type;
      // SDL events carry the id of their window, and the display needs it to find the form. SDL
      // copies a pushed event into its queue, so the local one may go out of scope.
      const uint32_t id =
          SDL_GetWindowID(dynamic_cast<TSdlDisplay&>(Display()).SdlWindow(form->Handle()));
      if (type == SDL_MOUSEMOTION) {
        ev.motion.windowID = id;
        ev.motion.x = at.X;
        ev.motion.y = at.Y;
      } else {
        ev.button.windowID = id;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = SDL_PRESSED;
        ev.button.x = at.X;
        ev.button.y = at.Y;
      }
      SDL_PushEvent(&ev);
    };
#endif
    if (sdl)
      push(SDL_MOUSEMOTION);
    else
      HeadlessDisplay()->MoveTo(form->Handle(), at.X, at.Y);
    shots.push_back(shot());
    if (sdl)
      push(SDL_MOUSEBUTTONDOWN);
    else
      HeadlessDisplay()->Press(form->Handle(), at.X, at.Y);
    shots.push_back(shot());
    return shots;
  };
  const std::vector<Bitmap> headless = run(false);
  // SDL picks its video driver when video is started, so the variable must be set before the
  // display is made. The dummy driver needs no screen.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<TDisplay> previous = SetDisplay(MakeSdlDisplay());
  const std::vector<Bitmap> window = run(true);
  // Puts the earlier display back for the tests that follow in this process.
  SetDisplay(std::move(previous));
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_EQ(headless.size(), 3u);
  ASSERT_EQ(window.size(), 3u);
  // Without these two checks, a button that ignored the pointer in both displays would give equal
  // pictures and pass the loop below.
  EXPECT_FALSE(headless[0] == headless[1]) << "hover changes the button";
  EXPECT_FALSE(headless[1] == headless[2]) << "so does the press";
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(zun::test::SamePixels(headless[i], window[i])) << i;
}

#endif

}  // namespace

namespace {

// A placeholder's label that is too wide keeps its start and ends in an ellipsis, never cut
// through a character; one that fits stays whole.
TEST(Placeholder, ALabelTooWideEndsInAnEllipsis) {
  const auto chars = [](const std::string& s) {  // one pixel a byte, as a fixed measure
    return int(s.size());
  };
  // The first text is 16 bytes, so it fits in 16; at 15 the dots take 3 and leave 12 for "Button1:
  // TBu". In the fourth row 6 bytes are left, which would split the two-byte character after
  // "Knopf", so only 5 are used. One more pixel lets it in whole.
  const struct {
    std::string text;
    int width;
    std::string fitted;
    bool cut;
  } rows[] = {
      {"Button1: TButton", 16, "Button1: TButton", false},
      {"Button1: TButton", 15, "Button1: TBu...", true},
      {"Button1: TButton", 3, "...", true},
      {"Knopf\xC3\xA4: TButton", 9, "Knopf...", true},  // the two-byte character goes whole
      {"Knopf\xC3\xA4: TButton", 10, "Knopf\xC3\xA4...", true},
  };
  for (const auto& r : rows) {
    bool cut = false;
    EXPECT_EQ(zun::view::FitWithEllipsis(r.text, r.width, chars, cut), r.fitted) << r.width;
    EXPECT_EQ(cut, r.cut) << r.width;
  }
}

}  // namespace
