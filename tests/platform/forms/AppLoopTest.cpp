#include "FormsFixture.h"

using namespace zun::platform;
using namespace formsfixture;

namespace {

class AppLoopTest : public FormsTest {
 protected:
  void SetUp() override {
    // The base set-up comes first and its tear-down last, so the replacements live wholly inside
    // the base fixture's lifetime.
    FormsTest::SetUp();
    auto engine = std::make_unique<TRecordingHelpEngine>();
    // The raw pointer is taken before the move and stays usable while the application owns the
    // engine. The same goes for boxes_.
    help_ = engine.get();
    oldEngine_ = Application().SetHelpEngine(std::move(engine));
    auto presenter = std::make_unique<THeadlessMessagePresenter>();
    // Keeps the boxes off standard error; they are still recorded in Calls.
    presenter->Echo = false;
    boxes_ = presenter.get();
    oldPresenter_ = Application().SetMessagePresenter(std::move(presenter));
    oldHelpFile_ = Application().HelpFile();
  }
  void TearDown() override {
    Application().SetHelpFile(oldHelpFile_);
    // Putting the old engine back ends the recording one's life, so help_ must not be used after
    // this. Restoring the presenter does the same to boxes_.
    Application().SetHelpEngine(std::move(oldEngine_));
    Application().SetMessagePresenter(std::move(oldPresenter_));
    FormsTest::TearDown();
  }
  TRecordingHelpEngine* help_ = nullptr;
  THeadlessMessagePresenter* boxes_ = nullptr;
  std::unique_ptr<THelpEngine> oldEngine_;
  std::unique_ptr<TMessagePresenter> oldPresenter_;
  std::string oldHelpFile_;
};

// Target object for the event handlers. It has to outlive the forms bound to it, since a form may
// still fire its destroy event while being released.
struct Recorder {
  std::vector<std::string> events;
  TCustomForm* closeFrom = nullptr;
  void Create(TObject*) { events.push_back("create"); }
  void Destroy(TObject*) { events.push_back("destroy"); }
  void Click(TObject*) { events.push_back("click"); }
  void Raise(TObject*) { throw EConvertError("'x' is not a valid integer value"); }
  // Needs closeFrom to be set before the click arrives.
  void Ok(TObject*) { closeFrom->SetModalResult(mrOk); }
  void Close(TObject*, TCloseAction& a) {
    events.push_back("close");
    // The action is passed by reference, so this assignment is the handler's answer to the form:
    // release it after closing.
    a = caFree;
  }
};

}  // namespace

TEST_F(AppLoopTest, HelpGoesToTheEngineWithTheHelpFile) {
  TApplication& app = Application();
  app.SetHelpFile("");
  EXPECT_FALSE(app.HelpJump("Zun_Component_Collection"));  // no file: nothing is asked
  EXPECT_TRUE(help_->Requests.empty());
  app.SetHelpFile("/opt/zun/help.html");
  EXPECT_TRUE(app.HelpJump("Zun_Component_Collection"));
  EXPECT_TRUE(app.HelpContext(42));
  // A jump takes two requests, first the contents and then the JumpID command; the context call
  // adds the third.
  ASSERT_EQ(help_->Requests.size(), 3u);
  EXPECT_EQ(help_->Requests[0].File, "/opt/zun/help.html");
  EXPECT_EQ(help_->Requests[0].Command, HELP_CONTENTS);
  EXPECT_EQ(help_->Requests[1].Command, HELP_COMMAND);
  EXPECT_EQ(help_->Requests[1].Text, "JumpID(\"\",\"Zun_Component_Collection\")");
  EXPECT_EQ(help_->Requests[2].Command, HELP_CONTEXT);
  EXPECT_EQ(help_->Requests[2].Data, 42);
  EXPECT_EQ(help_->Requests[2].Owner, app.Handle());
  // When the contents cannot be shown, the jump is not tried and the request fails.
  help_->Requests.clear();
  help_->Result = false;
  app.SetHelpFile("ERROR");
  EXPECT_FALSE(app.HelpJump("About_it_all"));
  ASSERT_EQ(help_->Requests.size(), 1u);
  EXPECT_EQ(help_->Requests[0].File, "ERROR");
}

TEST_F(AppLoopTest, MessageBoxesGoToThePresenterWithTheDefaultButtonsAnswer) {
  // The answer is the button that the default flag points at, the first one if no flag is given.
  // For abort, retry, ignore with MB_DEFBUTTON2 that is retry.
  const std::vector<std::pair<uint32_t, int>> cases = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY}};
  for (auto [flags, answer] : cases)
    EXPECT_EQ(Application().MessageBox("Text", "Caption", flags), answer) << flags;
  // A prepared answer takes precedence over the default button, which would be yes here.
  boxes_->Answers = {IDNO};
  EXPECT_EQ(Application().MessageBox("Save?", "Editor", MB_YESNO), IDNO);
  ASSERT_EQ(boxes_->Calls.size(), cases.size() + 1);
  EXPECT_EQ(boxes_->Calls.back().Text, "Save?");
  EXPECT_EQ(boxes_->Calls.back().Caption, "Editor");

  // The headless presenter writes each box to standard error.
  THeadlessMessagePresenter echo;
  testing::internal::CaptureStderr();
  echo.Show(nullptr, "Please specify both Filename and Section for TRegEntry", "Zun", MB_OK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Zun: Please specify both Filename and Section for TRegEntry\n");
}

TEST_F(AppLoopTest, AnErrorInAHandlerIsShownAndTheLoopGoesOn) {
  TLogForm* form = NewForm();
  TProbe* a = Make<TProbe>(form, form, "A", Bounds(10, 10, 20, 20), clRed);
  Recorder rec;
  a->SetOnClick(TNotifyEvent(&rec, &Recorder::Raise));
  ShowAndPump();
  display().Click(form->Handle(), 15, 15);
  // Keeps the second click a full second apart from the first.
  display().AdvanceTime(1000);
  display().Click(form->Handle(), 15, 15);
  Pump();
  // The second box shows that the loop survived the first error and went on delivering input.
  ASSERT_EQ(boxes_->Calls.size(), 2u);
  // The thrown text has no full stop at the end; the application adds it for display.
  EXPECT_EQ(boxes_->Calls[0].Text, "'x' is not a valid integer value.");
  EXPECT_EQ(boxes_->Calls[0].Caption, Application().Title());
  EXPECT_EQ(boxes_->Calls[0].Flags, MB_OK | MB_ICONSTOP);
}

TEST_F(AppLoopTest, ShowModalRunsUntilTheModalResultIsSet) {
  TLogForm* form = NewForm();
  TProbe* ok = Make<TProbe>(form, form, "Ok", Bounds(10, 10, 20, 20), clRed);
  Recorder rec;
  rec.closeFrom = form;
  ok->SetOnClick(TNotifyEvent(&rec, &Recorder::Ok));
  auto other = TComponentPtr<TLogForm>(new TLogForm(nullptr));
  other->SetName("Other");
  other->SetBorderStyle(bsNone);
  other->SetBounds(300, 0, 50, 50);
  other->SetOnClick(TNotifyEvent(&rec, &Recorder::Click));
  other->Show();
  // Input for another window is dropped while the form is modal.
  display().OnWaitForInput = [&] {
    display().OnWaitForInput = nullptr;
    display().Click(other->Handle(), 5, 5);
    display().Click(form->Handle(), 15, 15);
    return true;
  };
  // The click at 15, 15 falls inside the button, which spans 10 to 30, and its handler sets the
  // modal result that ends the loop.
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_FALSE(form->Visible());
  // The other form's click was discarded, not queued, or it would turn up in the later Pump as a
  // second event.
  EXPECT_TRUE(rec.events.empty());
  EXPECT_FALSE(form->Modal());
  // A form that is already visible can't be made modal. The Show inside the block leaves it
  // visible, so it is hidden again afterwards.
  EXPECT_THROW(
      {
        form->Show();
        form->ShowModal();
      },
      EInvalidOperation);
  form->Hide();
  // With the other form usable again, its click arrives.
  display().Click(other->Handle(), 5, 5);
  Pump();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"click"}));
}

TEST_F(AppLoopTest, AModalLoopWithoutInputEndsAsIfClosedAndCaFreeReleasesTheForm) {
  // A plain pointer on purpose: caFree makes the form release itself, and an owning pointer would
  // free it a second time.
  auto* form = new TLogForm(nullptr);
  form->SetBorderStyle(bsNone);
  Recorder rec;
  form->SetOnClose(TCloseEvent(&rec, &Recorder::Close));
  form->SetOnDestroy(TNotifyEvent(&rec, &Recorder::Destroy));
  EXPECT_EQ(form->ShowModal(), mrCancel);
  // Only the close has happened so far. The release is deferred, so the form is still valid when
  // ShowModal returns its result.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"close"}));
  Pump();  // the released form goes now
  EXPECT_EQ(rec.events, (std::vector<std::string>{"close", "destroy"}));
}

TEST_F(AppLoopTest, OnCreateAfterTheLayoutIsReadAndOnDestroyWhenReleased) {
  Recorder rec;
  {
    auto form = TComponentPtr<TLogForm>(new TLogForm(nullptr));
    // Marks the form as being read, so that Loaded has a pending state to finish and fires the
    // create event.
    form->SetState(csLoading, true);
    form->SetOnCreate(TNotifyEvent(&rec, &Recorder::Create));
    form->SetOnDestroy(TNotifyEvent(&rec, &Recorder::Destroy));
    EXPECT_TRUE(rec.events.empty());
    form->Loaded();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"create"}));
  }
  EXPECT_EQ(rec.events, (std::vector<std::string>{"create", "destroy"}));
}

TEST_F(AppLoopTest, AFormCentredOnTheScreenIsPlacedWhenShown) {
  TLogForm* form = NewForm();
  form->SetBorderStyle(bsSingle);
  form->SetClientWidth(200);
  form->SetClientHeight(100);
  form->SetPosition(poScreenCenter);
  // The screen size has to be set before Show, because the position is worked out at that moment.
  display().SetScreenSize({1024, 768});
  form->Show();
  // The frame adds 3 on both sides, 200 + 6 = 206, and 22 above and 3 below, 100 + 25 = 125.
  // Centring gives left 409 and top 321, the half being cut off, so the client area starts at 412,
  // 343.
  EXPECT_EQ(form->Width(), 206);
  EXPECT_EQ(form->Height(), 125);
  EXPECT_EQ(form->Left(), (1024 - 206) / 2);
  EXPECT_EQ(form->Top(), (768 - 125) / 2);
  EXPECT_EQ(WindowScreenRect(form->Handle()), Bounds(form->Left() + 3, form->Top() + 22, 200, 100));
}

TEST_F(AppLoopTest, RunEndsWhenTerminatedOrOutOfInput) {
  TApplication& app = Application();
  TLogForm* form = NewForm();
  ShowAndPump();
  int idles = 0;
  struct Idler {
    int* n;
    void Idle(TObject*, bool& done) {
      ++*n;
      // Reports that no idle work is left, so the loop can go on to wait for input.
      done = true;
    }
  } idler{&idles};
  app.SetOnIdle(TIdleEvent(&idler, &Idler::Idle));
  display().Click(form->Handle(), 5, 5);
  app.Run();  // delivers the click, idles, finds no more input
  EXPECT_TRUE(app.InputExhausted());
  EXPECT_GE(idles, 1);
  // The handler points at a local object while the application outlives the test, so it has to be
  // taken off again.
  app.SetOnIdle(nullptr);
  display().OnWaitForInput = [&] {
    app.Terminate();
    return false;
  };
  app.Run();
  EXPECT_TRUE(app.Terminated());
  // A new run starts afresh.
  display().OnWaitForInput = nullptr;
  // With the hook gone nothing terminates this run. It ends for lack of input, and the flag left
  // by the previous run must have been cleared.
  app.Run();
  EXPECT_FALSE(app.Terminated());
}
