// The dialog and its commands in this process, on the headless display, with a recording help
// engine and a private registry.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "addin/zunregunit.h"
#include "controls/ZunTMultiLabel.h"
#include "controls/ZunTMultiPanel.h"
#include "platform/classes/Layout.h"
#include "platform/forms/Application.h"
#include "platform/forms/HeadlessDisplay.h"
#include "platform/graphics/DC.h"
#include "platform/settings/Registry.h"
#include "platform/settings/RegistryFixture.h"

using namespace zun;
using namespace zun::platform;

namespace {

// Every test of this binary runs on a registry of its own, also those that only start zun-host.
class PrivateRegistry : public ::testing::Environment {
 public:
  // The registry path must be in the environment before the first store is opened. Setting it
  // here, ahead of the first test, also passes it to every process the tests start, since children
  // inherit the environment.
  void SetUp() override {
    char tmpl[] = "/tmp/zun-addin-registry-XXXXXX";
    // mkdtemp overwrites the X's of its argument, so the template is a writable local array and
    // not a literal. Each run gets a fresh directory, which keeps parallel runs apart.
    dir_ = ::mkdtemp(tmpl);
    ::setenv("ZUN_REGISTRY", (dir_ + "/registry.db").c_str(), 1);
  }
  void TearDown() override {
    // The overload with an error code does not throw on a file system error, so a directory that
    // cannot be removed does not turn a passed run into a failed one.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};
// GoogleTest takes ownership of the environment, so it is not deleted here. The variable exists
// only to make the registration run during static initialisation, before the tests start.
const auto* const kPrivateRegistry = ::testing::AddGlobalTestEnvironment(new PrivateRegistry);

// This is the Area of RE1 and its Section joined by a backslash, as the layout test below checks
// them. Change either in the layout and the tests write a key the dialog does not read.
const char* const kSubkey = "\\Software\\Zun\\ComponentCollections\\VPlinketh07";

// Swaps the application's help engine and message presenter for recording ones around each test.
// These are process-wide, as are Regform and the display's hook, so TearDown has to put all of
// them back or one test would leak into the next.
class Dialog : public zun::test::RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    auto engine = std::make_unique<TRecordingHelpEngine>();
    // The plain pointer is taken before the move, since the application owns the engine
    // afterwards. It stays usable until TearDown installs the old engine again; boxes_ follows the
    // same rule.
    help_ = engine.get();
    oldEngine_ = Application().SetHelpEngine(std::move(engine));
    auto presenter = std::make_unique<THeadlessMessagePresenter>();
    presenter->Echo = false;
    boxes_ = presenter.get();
    oldPresenter_ = Application().SetMessagePresenter(std::move(presenter));
    // A recognisable name, so that a test can tell a command that restored the previous help file
    // from one that left its own or cleared it.
    Application().SetHelpFile("before.html");
  }
  void TearDown() override {
    // The hook may hold a step that refers to locals of a finished test, so it goes before
    // anything else that could make the display wait.
    HeadlessDisplay()->OnWaitForInput = nullptr;
    HeadlessDisplay()->ClearEvents();
    // A command that failed leaves its dialog in the slot. Freeing it empties the slot, so the
    // next test builds its own.
    if (Regform) TComponent::Free(Regform);
    Application().SetHelpFile("");
    Application().SetHelpEngine(std::move(oldEngine_));
    Application().SetMessagePresenter(std::move(oldPresenter_));
    RegistryTest::TearDown();
  }
  // The assertion inside returns from this helper only; the calling test goes on after a failure
  // here.
  void SetHelpValue(const std::string& value) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kSubkey, true));
    reg.WriteString("Help", value);
  }
  // Runs while the modal dialog waits for input; once.
  void WhenShown(std::function<void()> step) {
    // The hook is cleared before step runs, not after, because a step may install a follow-up hook
    // that must survive. The result tells the display whether step left events to process.
    HeadlessDisplay()->OnWaitForInput = [step] {
      HeadlessDisplay()->OnWaitForInput = nullptr;
      step();
      return HeadlessDisplay()->PendingEvents() > 0;
    };
  }
  // Going through screen coordinates works for a control at any nesting depth, whereas adding its
  // Left and Top would give a point relative to its direct parent only.
  TPoint OnForm(TControl* c, TPoint p) { return Regform->ScreenToClient(c->ClientToScreen(p)); }

  TRecordingHelpEngine* help_ = nullptr;
  THeadlessMessagePresenter* boxes_ = nullptr;
  std::unique_ptr<THelpEngine> oldEngine_;
  std::unique_ptr<TMessagePresenter> oldPresenter_;
};

TEST_F(Dialog, TheLayoutBuildsTheTabledDialog) {
  EnsureDialog();
  ASSERT_TRUE(Regform);
  TRegform* f = Regform;
  EXPECT_EQ(f->Owner(), &Application());
  EXPECT_EQ(f->BorderStyle(), bsToolWindow);
  EXPECT_EQ(f->FormStyle(), fsStayOnTop);
  EXPECT_EQ(f->Left(), 204);
  EXPECT_EQ(f->Top(), 161);
  EXPECT_EQ(f->ClientWidth(), 375);
  EXPECT_EQ(f->ClientHeight(), 215);
  // A negative height measures the characters without the internal leading. At 96 dpi, 8 points
  // are 8 * 96 / 72 = 10.67, rounded to 11.
  EXPECT_EQ(f->Font()->Height(), -11);
  EXPECT_EQ(f->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(f->ActiveControl(), f->PageControl1);
  EXPECT_TRUE(f->OnDestroy().Assigned());

  ASSERT_EQ(f->PageControl1->PageCount(), 2);
  EXPECT_EQ(f->PageControl1->Pages(0), f->AboutT);
  EXPECT_EQ(f->PageControl1->Pages(1), f->Copyright);
  EXPECT_EQ(f->AboutT->Caption(), "About");
  EXPECT_EQ(f->Copyright->Caption(), "Copyright Information");
  EXPECT_EQ(f->PageControl1->ActivePage(), f->AboutT);
  EXPECT_TRUE(f->PageControl1->Font()->Style() & fsBold);

  // The pages' panels fill them and share the gradient background.
  for (TMultiPanel* p : {f->MultiPanel2, f->MultiPanel4}) {
    // The page starts at 4, 24 in the client area of 375 x 215 and leaves 4 at the right and
    // bottom: 375 - 8 = 367 and 215 - 24 - 4 = 187.
    EXPECT_EQ(p->Width(), 367);
    EXPECT_EQ(p->Height(), 187);
    EXPECT_EQ(p->Background(), f->Background3);
    EXPECT_EQ(p->FrameOuter()->FrameStyle(), TFrameStyle::frameLowered);
    EXPECT_EQ(p->FrameInner()->FrameStyle(), TFrameStyle::frameRaised);
    EXPECT_EQ(p->Font3D()->Style3D(), TStyle3D::fontRaised);
  }
  EXPECT_EQ(f->Background3->BackgroundStyle(), TBStyle::bGradient);
  EXPECT_EQ(f->Background3->Gradient()->BeginColor(), clNavy);
  EXPECT_EQ(f->Background3->Gradient()->EndColor(), clWhite);
  EXPECT_EQ(f->Background3->Gradient()->NoOfColors(), 64);
  EXPECT_EQ(f->Panel3->BoundsRect(), Bounds(229, 3, 135, 181));
  EXPECT_EQ(f->Panel3->Color(), clBlack);
  EXPECT_EQ(f->Image2->Cursor(), crHelp);
  EXPECT_TRUE(f->Image2->Center());
  EXPECT_GT(f->Image2->Picture()->Width(), 0);
  EXPECT_EQ(f->RE1->Area(), "\\Software\\Zun\\ComponentCollections");
  EXPECT_EQ(f->RE1->Section(), "VPlinketh07");
  auto* title = dynamic_cast<TMultiLabel*>(f->FindComponent("MultiLabel1"));
  // The cast gives null both for a missing component and for one of another class, so this one
  // check covers both before the pointer is used.
  ASSERT_TRUE(title);
  EXPECT_EQ(title->Parent(), f->MultiPanel2);
  EXPECT_EQ(title->Caption(), "Zun Component Collection ");
  EXPECT_EQ(title->BoundsRect(), Bounds(31, 4, 166, 53));
  EXPECT_TRUE(title->WordWrap());
  EXPECT_TRUE(title->Transparent());
  EXPECT_EQ(title->Font()->Color(), clOlive);
  EXPECT_EQ(title->Font()->Height(), -16);
  EXPECT_EQ(title->Font3D()->Highlight(), clYellow);
  EXPECT_EQ(title->Font3D()->Style3D(), TStyle3D::fontRaised);
  EXPECT_EQ(title->Frame()->FrameStyle(), TFrameStyle::frameNone);

  // A second call uses the dialog that is there; freeing it empties the slot.
  EnsureDialog();
  EXPECT_EQ(Regform, f);
  TComponent::Free(f);
  EXPECT_EQ(Regform, nullptr);
}

TEST(DialogLayoutFile, IsInTheCanonicalFormThatFormatWrites) {
  std::ifstream in(std::string(ZUN_TEST_DATA_DIR) + "/../../addin/zunregunit.dfm",
                   std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration. Binary mode above keeps the line ends as stored, since the comparison is byte for
  // byte.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened also reads as empty text; stopping here separates that from a
  // formatting difference.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(FormatTextLayout(ParseTextLayout(text)), text);
}

TEST_F(Dialog, ADialogThatCannotBeBuiltIsFreedAndItsErrorPassesOn) {
  const std::string full(RegformLayoutText());
  // The application owns the dialog, so a half-built one that was not freed would show up as a
  // higher count even with the slot empty.
  const int before = Application().ComponentCount();
  struct Case {
    std::string layout;
    std::string message;
  } cases[] = {
      // A property the dialog's classes do not have, deep inside the layout.
      {[&] {
         std::string bad = full;
         // The position found is the start of the line's indentation, so the new line lands inside
         // the same object. If the marker ever vanished from the layout, insert would throw
         // instead of letting the case pass unchanged.
         bad.insert(bad.find("        Cursor = crHelp"), "        Bogus = 1\n");
         return bad;
       }(),
       "Bogus"},
      // A layout that lacks a component the commands use.
      {full.substr(0, full.find("  object RE1: TRegEntry")) + "end\n", "RE1"},
  };
  // The second layout is cut just before RE1 and closed with the form's own "end". It still
  // parses, so the error has to come from the missing component and not from the syntax.
  for (const Case& c : cases) {
    try {
      EnsureDialog(c.layout);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(Regform, nullptr);
    EXPECT_EQ(Application().ComponentCount(), before);
  }
  // Nothing is left behind: the next command builds the real dialog.
  EnsureDialog();
  EXPECT_NE(Regform, nullptr);
}

TEST_F(Dialog, HelpAsksForTheMainTopicOfTheRegisteredFileAndPutsTheHelpFileBack) {
  SetHelpValue("/opt/zun/zun.html");
  ShowHelpCommand();
  // One command makes two requests: the contents of the file first, then the jump to the topic.
  ASSERT_EQ(help_->Requests.size(), 2u);
  EXPECT_EQ(help_->Requests[0].File, "/opt/zun/zun.html");
  EXPECT_EQ(help_->Requests[0].Command, HELP_CONTENTS);
  EXPECT_EQ(help_->Requests[1].Text, "JumpID(\"\",\"Zun_Component_Collection\")");
  EXPECT_EQ(Application().HelpFile(), "before.html");
  EXPECT_EQ(Regform, nullptr);

  // Without the value the file is "ERROR"; the failing request changes nothing else.
  TRegistry().DeleteKey(kSubkey);
  help_->Requests.clear();
  help_->Result = false;
  ShowHelpCommand();
  // One request instead of two: once the contents request fails, the jump is not sent.
  ASSERT_EQ(help_->Requests.size(), 1u);
  EXPECT_EQ(help_->Requests[0].File, "ERROR");
  EXPECT_EQ(Application().HelpFile(), "before.html");
  EXPECT_EQ(Regform, nullptr);
}

TEST_F(Dialog, AHelpValueThatIsNoTextLeavesTheDialogForTheNextCommand) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kSubkey, true));
    // The value exists but is a number, so reading it as text throws. This differs from a missing
    // value, which reads as "ERROR" and raises nothing.
    reg.WriteInteger("Help", 7);
  }
  EXPECT_ANY_THROW(ShowHelpCommand());
  EXPECT_TRUE(help_->Requests.empty());
  EXPECT_EQ(Application().HelpFile(), "before.html");
  // The error left the command before it freed the dialog, and the slot keeps it for the next
  // command.
  ASSERT_NE(Regform, nullptr);
  TRegform* left = Regform;
  EnsureDialog();
  EXPECT_EQ(Regform, left);
}

TEST_F(Dialog, AboutShowsTheDialogAndThePictureAsksForItsTopicWhileItStaysOpen) {
  SetHelpValue("/opt/zun/zun.html");
  std::string caption;
  bool modal = false, stayed = false;
  std::string shown;
  WhenShown([&] {
    caption = Regform->Caption();
    modal = Regform->Modal();
    shown = Regform->PageControl1->ActivePage()->Name();
    // Show the other page first: the command must choose About again next time.
    const TPoint p = OnForm(Regform->Image2, {Regform->Image2->Width() / 2, 20});
    // The click is only queued here. The hook installed next runs when the display waits again,
    // which is after the click was handled, so it sees the dialog as the click left it.
    HeadlessDisplay()->Click(Regform->Handle(), p.X, p.Y);
    HeadlessDisplay()->OnWaitForInput = [&] {
      HeadlessDisplay()->OnWaitForInput = nullptr;
      stayed = Regform && Regform->Showing();
      Regform->PageControl1->SetActivePage(Regform->Copyright);
      HeadlessDisplay()->CloseWindow(Regform->Handle());
      return true;
    };
  });
  // The call returns only once the dialog has closed, so the hooks must be in place before it, and
  // the locals they fill by reference are read after it.
  ShowAboutCommand();
  EXPECT_EQ(caption, "About the Zun Component Collection");
  EXPECT_TRUE(modal);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(shown, "AboutT");
  EXPECT_EQ(Regform, nullptr);
  ASSERT_EQ(help_->Requests.size(), 2u);
  EXPECT_EQ(help_->Requests[1].File, "/opt/zun/zun.html");
  EXPECT_EQ(help_->Requests[1].Text, "JumpID(\"\",\"About_it_all\")");
  EXPECT_EQ(Application().HelpFile(), "before.html");

  // Chosen again: a fresh dialog on its About page.
  WhenShown([&] {
    shown = Regform->PageControl1->ActivePage()->Name();
    HeadlessDisplay()->CloseWindow(Regform->Handle());
  });
  ShowAboutCommand();
  EXPECT_EQ(shown, "AboutT");
  EXPECT_EQ(Regform, nullptr);
}

TEST_F(Dialog, TheDialogIsAToolWindowWithItsCaptionInTheBarAndItsCloseBoxCloses) {
  Bitmap window, client;
  TRect closeBox;
  WhenShown([&] {
    window = WindowImage(Regform->Handle());
    client = HeadlessDisplay()->Picture(Regform->Handle());
    closeBox = CloseBoxRect(Regform->Handle());
    // The box is in client coordinates, where the caption bar lies above zero. With the rectangle
    // checked below, the middle is (360 + 373) / 2 = 366 and (-14 - 3) / 2 = -8.
    HeadlessDisplay()->Click(Regform->Handle(), (closeBox.Left + closeBox.Right) / 2,
                             (closeBox.Top + closeBox.Bottom) / 2);
  });
  ShowAboutCommand();
  EXPECT_EQ(Regform, nullptr);  // the close box ended the modal dialog
  ASSERT_EQ(window.Width(), 375 + 2 * 3);
  ASSERT_EQ(window.Height(), 215 + 2 * 3 + 16);
  // The small caption bar holds the caption, drawn in the caption text colour on the active
  // caption colour, as the same text drawn alone shows it.
  Bitmap alone(200, 15);
  {
    DeviceContext dc(&alone);
    dc.FillRect(Rect(0, 0, 200, 15), LogBrush{BrushKind::Solid, ColorToRGB(clActiveCaption)});
    LogFont font;
    font.Style = fsBold;
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ColorToRGB(clCaptionText));
    TRect r = Rect(0, 0, 200, 15);
    dc.DrawText("About the Zun Component Collection", r, DT_VCENTER | DT_SINGLELINE);
  }
  int text = 0;
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      // The bar starts after the frame of 3 and the text 2 further in. An assertion rather than an
      // expectation stops at the first differing pixel instead of reporting thousands.
      ASSERT_EQ(window.Pixel(3 + 2 + x, 3 + y), alone.Pixel(x, y)) << x << "," << y;
      text += alone.Pixel(x, y) == 0xFFFFFFu;
    }
  // Two bars without text would also match pixel for pixel; the count of white pixels proves that
  // a caption was drawn.
  EXPECT_GT(text, 150);
  // The close box is the bar's only button, at its right end above the client area.
  EXPECT_EQ(closeBox, Rect(373 - 13, -14, 373, -3));
  // Client to window adds 3 across and 3 + 16 = 19 down, so the top left corner at 360, -14 is
  // pixel 363, 5. Right and Bottom are exclusive, hence the - 1 for the last corner.
  EXPECT_EQ(window.Pixel(3 + closeBox.Left, 19 + closeBox.Top), 0xFFFFFFu);
  EXPECT_EQ(window.Pixel(3 + closeBox.Right - 1, 19 + closeBox.Bottom - 1), 0x000000u);
  // Below the bar the client area is what the dialog painted, pixel for pixel.
  for (int32_t y = 0; y < client.Height(); ++y)
    for (int32_t x = 0; x < client.Width(); ++x)
      ASSERT_EQ(window.Pixel(3 + x, 19 + y), client.Pixel(x, y)) << x << "," << y;
}

TEST_F(Dialog, APictureClickThatFailsShowsTheErrorAndTheDialogStaysOpen) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kSubkey, true));
    reg.WriteInteger("Help", 7);
  }
  bool stayed = false;
  WhenShown([&] {
    const TPoint p = OnForm(Regform->Image2, {Regform->Image2->Width() / 2, 20});
    HeadlessDisplay()->Click(Regform->Handle(), p.X, p.Y);
    HeadlessDisplay()->OnWaitForInput = [&] {
      HeadlessDisplay()->OnWaitForInput = nullptr;
      stayed = Regform && Regform->Showing();
      HeadlessDisplay()->CloseWindow(Regform->Handle());
      return true;
    };
  });
  ShowAboutCommand();
  EXPECT_TRUE(stayed);
  // The error ends in one message box and does not leave ShowAboutCommand, unlike the Help command
  // above, which throws to its caller.
  ASSERT_EQ(boxes_->Calls.size(), 1u);
  EXPECT_TRUE(help_->Requests.empty());
  EXPECT_EQ(Application().HelpFile(), "before.html");
}

}  // namespace
