// The Qt window backend under Qt's offscreen platform (unless QT_QPA_PLATFORM names another), so
// no display server is needed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "QtFixture.h"
#include "controls/ZunTOffice97Btn.h"
#include "integrations/qt/QtDisplay.h"
#include "integrations/qt/ZunQtHost.h"
#include "platform/forms/Application.h"
#include "platform/forms/HeadlessDisplay.h"
#include "platform/forms/Menus.h"
#include "support/EnvScope.h"
#include "support/PixelCompare.h"
#include "support/RunTool.h"
#include "tools/zun-view/kit/LayoutView.h"

using namespace zun::platform;
using zun::qt::TQtDisplay;
using zun::test::FromQt;
using zun::test::SamePixels;

namespace {

// A form that notes what reaches it.
class TNoteForm : public TForm {
 public:
  explicit TNoteForm(TComponent* owner) : TForm(owner) {}
  void ButtonClick(TObject*) { ++clicks; }
  int clicks = 0;
  std::vector<uint16_t> keys;
  std::string chars;

 protected:
  // Noted before the inherited call, because key is passed by reference and could come back
  // changed.
  void KeyDown(uint16_t& key, TShiftState shift) override {
    keys.push_back(key);
    TForm::KeyDown(key, shift);
  }
  void KeyPress(char& ch) override {
    chars += ch;
    TForm::KeyPress(ch);
  }
};

// A 200 x 100 client area with an LED button at (40, 30).
TNoteForm* MakeButtonForm(zun::TOffice97Btn** button) {
  // The form has no owner, so the caller must free it; each caller hands it to a TComponentPtr.
  // The button belongs to the form, and the pointer given back is good only as long as the form
  // is.
  auto* form = new TNoteForm(nullptr);
  form->SetCaption("Buttons");
  form->SetBounds(50, 60, 200, 100);
  // After SetBounds, which sets the outer size: the client size must come last to hold whatever
  // the frame takes.
  form->SetClientWidth(200);
  form->SetClientHeight(100);
  auto* b = new zun::TOffice97Btn(form);
  b->SetName("Led");
  b->SetParent(form);
  // Covers columns 40 to 139 and rows 30 to 54 of the client area, so the tests' points (60, 40)
  // and (66, 42) are on it, and (5, 5) and (8, 8) are off it.
  b->SetBounds(40, 30, 100, 25);
  b->SetCaption("Press");
  b->SetCursor(crHandPoint);
  b->SetOnClick(TNotifyEvent(form, &TNoteForm::ButtonClick));
  *button = b;
  return form;
}

// A plain Qt window that counts its paints.
class TPaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// A file that cannot be opened gives an empty string and no error, so callers have to check for
// that.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class QtDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zun::qt::EnsureApplication();
    // SetDisplay hands back the display it replaces, which is kept for TearDown. The new one now
    // belongs to the platform, so qt_ is only a borrowed pointer, fetched back through Display().
    previous_ = SetDisplay(std::make_unique<TQtDisplay>());
    qt_ = dynamic_cast<TQtDisplay*>(&zun::platform::Display());
    ASSERT_NE(qt_, nullptr);
  }
  void TearDown() override {
    // The order matters: the form goes while the display that made its window is still installed,
    // then the messages left over are handled, and only then does the earlier display return. qt_
    // must not be used after that.
    form_.reset();
    Application().ProcessMessages();
    SetDisplay(std::move(previous_));
  }
  // Null when the display has no window of its own for the form, as for one inside a
  // TZunHostWidget.
  QWidget* Window() const { return qt_->Window(form_->Handle()); }
  // The button form of MakeButtonForm, shown under the Qt display as the fixture's form.
  TNoteForm* ShowButtonForm(zun::TOffice97Btn** button) {
    TNoteForm* form = MakeButtonForm(button);
    // The fixture takes the form over before it is shown, so TearDown frees it even if the test
    // ends early.
    form_.reset(form);
    form->Show();
    Settle();
    return form;
  }
  // The framework's messages, then Qt's paints.
  void Settle() {
    Application().ProcessMessages();
    QApplication::processEvents();
    // A second round for what Qt's events in turn sent to the framework, such as input or a new
    // size.
    Application().ProcessMessages();
  }

  std::unique_ptr<TDisplay> previous_;
  TQtDisplay* qt_ = nullptr;
  TComponentPtr<TCustomForm> form_;
};

TEST_F(QtDisplayTest, BorderStylesAndStayOnTopBecomeWindowFlags) {
  struct Row {
    TFormBorderStyle style;
    Qt::WindowType type;
    bool frameless;
    bool resizable;
  } rows[] = {
      {bsNone, Qt::Window, true, false},      {bsSingle, Qt::Window, false, false},
      {bsSizeable, Qt::Window, false, true},  {bsDialog, Qt::Dialog, false, false},
      {bsToolWindow, Qt::Tool, false, false}, {bsSizeToolWin, Qt::Tool, false, true},
  };
  for (const Row& r : rows) {
    for (bool onTop : {false, true}) {
      SCOPED_TRACE(std::string(EnumToName(kFormBorderStyleNames, r.style)) +
                   (onTop ? " on top" : ""));
      // Frees the form of the round before; each combination starts with a window newly made.
      form_.reset(new TForm(nullptr));
      form_->SetCaption("Style");
      form_->SetBorderStyle(r.style);
      form_->SetFormStyle(onTop ? fsStayOnTop : fsNormal);
      form_->SetBounds(10, 20, 160, 90);
      form_->Show();
      Settle();
      QWidget* w = Window();
      ASSERT_NE(w, nullptr);
      const Qt::WindowFlags f = w->windowFlags();
      // Qt::Dialog and Qt::Tool contain the bit of Qt::Window, so the masked type is compared as a
      // whole; a test for the Window flag would hold for all three.
      EXPECT_EQ(f & Qt::WindowType_Mask, r.type);
      EXPECT_EQ(f.testFlag(Qt::FramelessWindowHint), r.frameless);
      EXPECT_EQ(f.testFlag(Qt::WindowStaysOnTopHint), onTop);
      // A window that cannot be resized has its smallest and largest size equal.
      EXPECT_EQ(w->minimumSize() != w->maximumSize(), r.resizable);
      EXPECT_TRUE(w->isVisible());
      EXPECT_EQ(w->windowTitle(), "Style");
      // The window manager's frame in place of the form's: the corner is the form's, the
      // client area too.
      EXPECT_EQ(w->pos(), QPoint(10, 20));
      EXPECT_EQ(w->size(), QSize(form_->ClientWidth(), form_->ClientHeight()));
    }
  }
}

TEST_F(QtDisplayTest, StayOnTopFollowsTheFormStyleWhileOpen) {
  form_.reset(new TForm(nullptr));
  form_->SetBounds(10, 20, 160, 90);
  form_->Show();
  Settle();
  // Goes on, off and on again, so the flag is both set and cleared on a window that is already
  // open.
  for (TFormStyle style : {fsStayOnTop, fsNormal, fsStayOnTop}) {
    form_->SetFormStyle(style);
    Settle();
    EXPECT_EQ(Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint), style == fsStayOnTop);
    // QWidget::setWindowFlags hides a shown widget until it is shown again, so a change of style
    // could make the window vanish.
    EXPECT_TRUE(Window()->isVisible());
  }
  form_->SetCaption("Renamed");
  form_->SetBounds(30, 40, 200, 120);
  Settle();
  EXPECT_EQ(Window()->windowTitle(), "Renamed");
  EXPECT_EQ(Window()->size(), QSize(form_->ClientWidth(), form_->ClientHeight()));
  form_->Hide();
  Settle();
  // Hiding the form keeps its Qt window: Window() still finds it, only no longer visible.
  EXPECT_FALSE(Window()->isVisible());
}

TEST_F(QtDisplayTest, TheWindowShowsTheHeadlessPicturePixelForPixel) {
  const std::string data = ReadFile(std::string(ZUN_SOURCE_DIR) + "/examples/gallery.dfm");
  ASSERT_FALSE(data.empty());
  // The gallery under the headless display first.
  Bitmap headless;
  {
    auto previous = SetDisplay(std::make_unique<THeadlessDisplay>());
    zun::view::TLayoutView view(data, {});
    view.Form()->Show();
    Application().ProcessMessages();
    // Copies the pixels, since the picture is needed after this view and its window are gone.
    headless = *WindowPicture(view.Form()->Handle());
    SetDisplay(std::move(previous));
  }
  // A second view from the same data, now under the fixture's Qt display; nothing but the display
  // differs between the two pictures.
  zun::view::TLayoutView view(data, {});
  view.Form()->Show();
  Settle();
  QWidget* w = qt_->Window(view.Form()->Handle());
  ASSERT_NE(w, nullptr);
  bool opaque = false;
  const Bitmap shown = FromQt(w->grab().toImage(), &opaque);
  EXPECT_TRUE(SamePixels(headless, shown));
  // The comparison ignores alpha, so a see-through window would pass it; this catches that.
  EXPECT_TRUE(opaque);
}

TEST_F(QtDisplayTest, TheWindowManagersCloseClosesTheFormAndEndsAModalOneWithCancel) {
  form_.reset(new TForm(nullptr));
  form_->SetBounds(10, 20, 160, 90);
  form_->Show();
  Settle();
  // What a click on the window's close box does. The form is hidden but not destroyed, so the same
  // form can be shown as a modal one below.
  Window()->close();
  Settle();
  EXPECT_FALSE(form_->Visible());
  EXPECT_FALSE(Window()->isVisible());

  // While the form is modal, Qt's loop runs: another Qt window of the program keeps painting.
  TPaintCounter other;
  other.resize(40, 30);
  other.show();
  // Gets the first paint of the other window over with, so that the count taken next grows only by
  // paints made during the modal loop.
  QApplication::processEvents();
  const int paintsBefore = other.paints;
  Qt::WindowModality modality = Qt::NonModal;
  // ShowModal does not return until the form closes, so the checks have to be planned beforehand.
  // The timer cannot fire before Qt's loop runs inside ShowModal. The modality is noted there,
  // while the form is still modal.
  QTimer::singleShot(0, [&] {
    modality = Window()->windowModality();
    other.update();
    // The wait gives the update just asked for time to be painted; closing at once could end the
    // loop before it.
    QTimer::singleShot(20, [&] { Window()->close(); });
  });
  EXPECT_EQ(form_->ShowModal(), mrCancel);
  EXPECT_EQ(modality, Qt::ApplicationModal);
  EXPECT_FALSE(Window()->isVisible());
  EXPECT_GT(other.paints, paintsBefore);
}

TEST_F(QtDisplayTest, MouseAndKeysThroughQtReachTheFormAsTheHeadlessScriptsDo) {
  // Hovered, the button shows the same pixels as when the headless script hovers it.
  Bitmap hoveredHeadless;
  {
    auto previous = SetDisplay(std::make_unique<THeadlessDisplay>());
    zun::TOffice97Btn* b = nullptr;
    TComponentPtr<TNoteForm> f(MakeButtonForm(&b));
    f->Show();
    Application().ProcessMessages();
    // The point (60, 40) lies 20 columns and 10 rows inside the button.
    HeadlessDisplay()->MoveTo(f->Handle(), 60, 40);
    Application().ProcessMessages();
    // Makes sure that the hover took hold; otherwise two pictures of a button at rest could match
    // and prove nothing.
    ASSERT_TRUE(b->MouseInside());
    hoveredHeadless = *WindowPicture(f->Handle());
    // Freed while the headless display that holds its window is still the current one.
    f.reset();
    SetDisplay(std::move(previous));
  }
  zun::TOffice97Btn* button = nullptr;
  TNoteForm* form = ShowButtonForm(&button);
  QWidget* w = Window();
  QTest::mouseMove(w, QPoint(60, 40));
  Settle();
  EXPECT_TRUE(button->MouseInside());
  EXPECT_TRUE(SamePixels(hoveredHeadless, FromQt(w->grab().toImage())));
  // The window has one Qt cursor, which has to follow the control under the mouse: the button asks
  // for crHandPoint, and off the button the arrow comes back.
  EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);

  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(60, 40));
  Settle();
  EXPECT_EQ(form->clicks, 1);
  // Pressed on the button, released off it: no click.
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(60, 40));
  // The press has to reach the button before Pressed() is asked and before the mouse leaves.
  Settle();
  EXPECT_TRUE(button->Pressed());
  QTest::mouseMove(w, QPoint(5, 5));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(5, 5));
  Settle();
  EXPECT_EQ(form->clicks, 1);
  EXPECT_FALSE(button->MouseInside());
  EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);

  // Keys as virtual keys, text as characters: Latin-1 beyond ASCII too, nothing above it.
  QTest::keyClick(w, Qt::Key_A);
  for (const char* text : {"\u00e9", "\u20ac"}) {
    // Key code 0 with a text, so only the text can count. U+00E9 fits into one byte as 0xE9; the
    // euro sign, U+20AC, does not and must be dropped.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(text));
    QApplication::sendEvent(w, &key);
  }
  // Text composed by an input method comes without key events. The committed string has two
  // characters, and each must arrive as a KeyPress of its own.
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("\u00fc!"));
  QApplication::sendEvent(w, &composed);
  QTest::keyClick(w, Qt::Key_Escape);
  Settle();
  // Only the first and the last key are fixed: how many the events with text alone add between
  // them is left open.
  ASSERT_GE(form->keys.size(), 2u);
  EXPECT_EQ(form->keys.front(), 'A');
  EXPECT_EQ(form->keys.back(), 0x1B);
  // One byte for each character, in the order sent: "a" from the plain A key, whose virtual key is
  // the capital 'A' whatever the shift, then 0xE9, then 0xFC and "!" from the input method. The
  // euro sign and Escape add nothing. A hex escape takes in all hex digits that follow it, so mind
  // what is written after \xfc.
  EXPECT_EQ(form->chars, "a\xe9\xfc!");
}

TEST_F(QtDisplayTest, InAProgramWhoseLoopQtRunsInputAndRepaintsAreHandledToo) {
  zun::TOffice97Btn* button = nullptr;
  TNoteForm* form = ShowButtonForm(&button);
  QWidget* w = Window();
  const Bitmap before = FromQt(w->grab().toImage());
  // Only Qt's loop runs from here on, as in a program's exec().
  QTest::mouseMove(w, QPoint(8, 8));
  QTest::mouseMove(w, QPoint(66, 42));
  // Several rounds, as handling one event may post work that only the next round picks up. Settle
  // would not do here: it calls the framework's ProcessMessages, which is just what a program run
  // by Qt's loop does not do.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_TRUE(button->MouseInside());
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(66, 42));
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(form->clicks, 1);
  button->SetCaption("Other");
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_FALSE(SamePixels(before, FromQt(w->grab().toImage())));
  // Not merely different from before, but the same as the framework's current picture of the form,
  // so no old paint is left on the screen.
  EXPECT_TRUE(SamePixels(*WindowPicture(form->Handle()), FromQt(w->grab().toImage())));
}

TEST_F(QtDisplayTest, BesideAHostWidgetOtherFormsStillGetQtWindows) {
  TComponentPtr<TForm> hosted(new TForm(nullptr));
  hosted->SetBounds(0, 0, 120, 80);
  {
    // In a block of its own, so that the widget goes before the form it hosts, which the test
    // frees itself afterwards.
    zun::qt::TZunHostWidget widget(hosted.get());
    form_.reset(new TForm(nullptr));
    form_->SetCaption("Beside");
    form_->SetFormStyle(fsStayOnTop);
    form_->SetBounds(10, 20, 160, 90);
    form_->Show();
    Settle();
    QWidget* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Beside");
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The hosted form is shown by the widget, so the display has made no top-level window for it.
    EXPECT_EQ(qt_->Window(hosted->Handle()), nullptr);
  }
  hosted.reset();
}

TEST_F(QtDisplayTest, AFormsMainMenuIsAQtMenuBarWhoseChoicesReachTheItems) {
  auto* form = new TNoteForm(nullptr);
  form_.reset(form);
  form->SetBounds(10, 20, 220, 140);
  auto* menu = new TMainMenu(form);
  // The form owns the new item, while Add gives it its place in the menu; these are two separate
  // ties, which is why the item is later both removed and freed.
  auto item = [&](TMenuItem* parent, const char* caption) {
    auto* i = new TMenuItem(form);
    i->SetCaption(caption);
    parent->Add(i);
    return i;
  };
  TMenuItem* file = item(menu->Items(), "&File");
  TMenuItem* open = item(file, "&Open...");
  // A modifier bit joined with the key's letter; Qt must show it as Ctrl+O.
  open->SetShortCut(0x4000 | 'O');
  open->SetOnClick(TNotifyEvent(form, &TNoteForm::ButtonClick));
  item(file, "-");
  item(file, "&Save")->SetEnabled(false);
  item(menu->Items(), "&Help");
  form->SetMenu(menu);
  form->Show();
  Settle();
  QMenuBar* bar = qt_->MenuBar(form->Handle());
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> top;
  for (QAction* a : bar->actions()) top.push_back(a->text().toStdString());
  // The captions keep their "&", since Qt marks the access key in the same way.
  EXPECT_EQ(top, (std::vector<std::string>{"&File", "&Help"}));
  QMenu* fileMenu = bar->actions()[0]->menu();
  ASSERT_NE(fileMenu, nullptr);
  const auto items = fileMenu->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_FALSE(items[2]->isEnabled());
  // The bar stands above the client area, which keeps its size and its coordinates.
  QWidget* w = Window();
  // The window is higher than the client area by exactly the bar, so the form's row 0 lies at
  // barHeight in the widget, and the picture is grabbed from there.
  const int barHeight = w->height() - form->ClientHeight();
  EXPECT_GT(barHeight, 0);
  EXPECT_EQ(w->width(), form->ClientWidth());
  bool opaque = false;
  const Bitmap shown =
      FromQt(w->grab(QRect(0, barHeight, w->width(), form->ClientHeight())).toImage(), &opaque);
  EXPECT_TRUE(SamePixels(*WindowPicture(form->Handle()), shown));

  items[0]->trigger();
  Settle();
  EXPECT_EQ(form->clicks, 1);
  // A changed item is shown changed; one that went is no choice any more.
  open->SetCaption("&Open again...");
  Settle();
  // Asked for anew, with its actions: pointers from before the change are not relied on.
  bar = qt_->MenuBar(form->Handle());
  QAction* again = bar->actions()[0]->menu()->actions()[0];
  EXPECT_EQ(again->text(), "&Open again...");
  file->Remove(open);
  TComponent::Free(open);
  // No Settle between freeing the item and this trigger, so the Qt action is still there while its
  // item is gone. The choice must lead nowhere: the count stays at 1.
  again->trigger();
  Settle();
  EXPECT_EQ(form->clicks, 1);
}

TEST_F(QtDisplayTest, AResizeOrMoveByTheWindowManagerResizesOrMovesTheForm) {
  form_.reset(new TForm(nullptr));
  form_->SetBorderStyle(bsSizeable);
  form_->SetBounds(10, 20, 160, 90);
  form_->Show();
  Settle();
  // What the frame adds to the client width. It must be the same after the resize, so the form's
  // outer width grows along with the client area.
  const int32_t frameW = form_->Width() - form_->ClientWidth();
  // Acts on the QWindow, below the widget and past the form, so the change arrives from outside as
  // one by the window manager does.
  Window()->windowHandle()->resize(300, 200);
  Settle();
  EXPECT_EQ(form_->ClientWidth(), 300);
  EXPECT_EQ(form_->ClientHeight(), 200);
  EXPECT_EQ(form_->Width() - form_->ClientWidth(), frameW);
  // The framework's own picture grows as well, not just the numbers.
  EXPECT_EQ(WindowPicture(form_->Handle())->Width(), 300);
  // A move by the window manager places the form's corner where the window's now is.
  Window()->windowHandle()->setFramePosition(QPoint(200, 150));
  Settle();
  EXPECT_EQ(form_->Left(), 200);
  EXPECT_EQ(form_->Top(), 150);
  EXPECT_EQ(Window()->pos(), QPoint(200, 150));
}

TEST_F(QtDisplayTest, MessageBoxesAreQtBoxesAndTheButtonChosenIsTheAnswer) {
  struct Row {
    uint32_t flags;
    QMessageBox::StandardButton press;  // NoButton: the window manager's close box
    int answer;
    QMessageBox::Icon icon;
  } rows[] = {
      {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO, QMessageBox::Question},
      {MB_YESNOCANCEL, QMessageBox::NoButton, IDCANCEL, QMessageBox::NoIcon},
      {MB_OK | MB_ICONSTOP, QMessageBox::NoButton, IDOK, QMessageBox::Critical},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, QMessageBox::Retry, IDRETRY, QMessageBox::NoIcon},
  };
  // Closing the box counts as Cancel where there is such a button, and as OK where OK is the only
  // one, so MB_YESNOCANCEL gives IDCANCEL and MB_OK gives IDOK. The other rows press a button that
  // is not the first.
  for (const Row& r : rows) {
    std::string title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // MessageBox returns only once the box is answered, so the box must be read and answered from
    // inside this call. Title, text and icon are copied out because they are compared after it has
    // closed.
    qt_->OnMessageBox = [&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      title = box->windowTitle().toStdString();
      text = box->text().toStdString();
      icon = box->icon();
      if (r.press == QMessageBox::NoButton)
        box->close();
      else
        box->button(r.press)->click();
    };
    EXPECT_EQ(Application().MessageBox("Cannot find the help file.", "Help", r.flags), r.answer);
    EXPECT_EQ(title, "Help");
    EXPECT_EQ(text, "Cannot find the help file.");
    EXPECT_EQ(icon, r.icon);
  }
  // The function refers to variables of the loop that no longer exist, so it must not stay behind
  // in the display.
  qt_->OnMessageBox = nullptr;
}

// Qt ends a program whose platform cannot start; the tools say why and exit 1 instead.
TEST(QtDisplayErrors, AToolAskedForQtWithoutAWorkingDisplaySaysWhy) {
  struct Row {
    const char* tool;
    std::vector<std::string> args;
    const char* display;
    const char* message;
  } rows[] = {
      {"zun-view",
       {"examples/gallery.dfm"},
       ":65000",
       "zun-view: Cannot use the Qt display: could not connect to display :65000\n"},
      {"zun-view",
       {"examples/gallery.dfm"},
       nullptr,
       "zun-view: Cannot use the Qt display: no display is present (neither DISPLAY nor "
       "WAYLAND_DISPLAY is set)\n"},
      {"zun-host", {"--window"}, "no display", "could not connect to display no display\n"},
  };
  const auto dir = zun::test::FreshTestDir("qt-errors");
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.tool) + " " + (r.display ? r.display : "(none)"));
    zun::test::EnvScope env;
    // QtFixture.h sets this to offscreen for the test program, and a tool started from it would
    // inherit that and run without any display, so no error would come.
    env.Set("QT_QPA_PLATFORM", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("DISPLAY", r.display);
    env.Set("ZUN_DISPLAY", "qt");
    std::vector<std::string> args = r.args;
    // The example's path is relative to the source tree and is made absolute, so it does not
    // depend on the directory the tool runs in. Options such as --window pass unchanged.
    if (args[0].ends_with(".dfm")) args[0] = std::string(ZUN_SOURCE_DIR) + "/" + args[0];
    const auto run = zun::test::RunTool(r.tool, dir, args);
    EXPECT_EQ(run.status, 1) << run.err;
    // Looks for the message anywhere in the output, so other lines may stand around it; the
    // zun-host row leaves out the tool's name.
    EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
  }
}

TEST(QtDisplayChoice, TheToolsPreferQtWithADisplayAndHeadlessWithout) {
  // There is no fixture here to install the display. Without this call "qt" would be missing from
  // the choices, and from the list in the error text below.
  zun::qt::RegisterQtDisplay();
  {
    zun::test::EnvScope env;
    env.Set("WAYLAND_DISPLAY", nullptr);
    // The test starts no server at :99; what counts for the choice is that the variable is set.
    env.Set("DISPLAY", ":99");
    EXPECT_TRUE(DisplayAvailable("qt"));
    EXPECT_EQ(PreferredWindowDisplay(), "qt");
    env.Set("DISPLAY", nullptr);
    EXPECT_EQ(PreferredWindowDisplay(), "headless");
  }
  try {
    // Must throw. The try block is used because the text is checked too, and the text names the
    // choices in the order headless, sdl, qt.
    MakeDisplay("nosuch");
    ADD_FAILURE() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Unknown display 'nosuch' in ZUN_DISPLAY (use headless or sdl or qt)");
  }
}

}  // namespace
