// The host widget under Qt's offscreen platform: what it shows against the headless picture of
// the same layout, and the input, repaints and sizes it hands on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "QtFixture.h"
#include "controls/ZunTMultiLabel.h"
#include "controls/ZunTMultiPanel.h"
#include "controls/ZunTOffice97Btn.h"
#include "integrations/qt/ZunQtHost.h"
#include "integrations/qt/ZunQtPicture.h"
#include "platform/forms/Application.h"
#include "platform/forms/HeadlessDisplay.h"
#include "support/PixelCompare.h"
#include "tools/zun-view/kit/LayoutView.h"

using namespace zun::platform;
using zun::TMultiLabel;
using zun::TMultiPanel;
using zun::TOffice97Btn;
using zun::qt::TZunHostWidget;
using zun::test::FromQt;
using zun::test::SamePixels;

namespace {

std::string ReadSource(const std::string& rel) {
  std::ifstream in(std::string(ZUN_SOURCE_DIR) + "/" + rel, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh headless display per test, a registry store of the test's own, and the widget's
// paint events on record.
class HostWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zun_qt_host_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    setenv("ZUN_REGISTRY", (dir_ / "registry.db").c_str(), 1);
    if (!QApplication::instance()) {
      static int argc = 1;
      static char name[] = "test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);  // for the rest of the process
    }
    auto display = std::make_unique<THeadlessDisplay>();
    script_ = display.get();  // behind the widgets' display, which hosts in front of it
    SetDisplay(std::move(display));
  }
  void TearDown() override {
    Application().ProcessMessages();
    unsetenv("ZUN_REGISTRY");
    std::filesystem::remove_all(dir_);
  }
  // Shown on the offscreen screen, so that input and paint events come as on a desktop.
  static void ShowAndWait(QWidget& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
  }
  static Bitmap Grab(QWidget& w) { return FromQt(w.grab().toImage()); }

  std::filesystem::path dir_;
  THeadlessDisplay* script_ = nullptr;
};

// The same layout read for the headless display, shown and painted.
struct Headless {
  explicit Headless(const std::string& layout) : view(layout, zun::view::TViewOptions{}) {
    view.Form()->Show();
    Application().ProcessMessages();
  }
  const Bitmap& Picture() { return *WindowPicture(view.Form()->Handle()); }
  zun::view::TLayoutView view;
};

// Where its middle lies in its form's client area, whatever parent holds it.
QPoint CentreOf(TControl* c) {
  const TPoint p =
      GetParentForm(c)->ScreenToClient(c->ClientToScreen({c->Width() / 2, c->Height() / 2}));
  return QPoint(p.X, p.Y);
}

TEST_F(HostWidget, ShowsWhatTheHeadlessDisplayShows) {
  for (const char* layout : {"examples/gallery.dfm", "addin/zunregunit.dfm"}) {
    SCOPED_TRACE(layout);
    const std::string data = ReadSource(layout);
    Headless headless(data);
    TZunHostWidget host(data);
    // The display behind shows the other windows only.
    const std::vector<HWND> behind = script_->Windows();
    EXPECT_EQ(std::count(behind.begin(), behind.end(), host.Form()->Handle()), 0);
    EXPECT_EQ(std::count(behind.begin(), behind.end(), headless.view.Form()->Handle()), 1);
    EXPECT_EQ(host.sizeHint(),
              QSize(headless.view.Form()->ClientWidth(), headless.view.Form()->ClientHeight()));
    ShowAndWait(host);
    bool opaque = false;
    const Bitmap shown = FromQt(host.grab().toImage(), &opaque);
    EXPECT_TRUE(opaque) << "the picture's top byte reached Qt";
    EXPECT_TRUE(SamePixels(headless.Picture(), shown));
  }
}

TEST_F(HostWidget, LayoutErrorsAndFiles) {
  EXPECT_THROW(TZunHostWidget("object F: TForm\n  object X: TNoSuchClass\n  end\nend\n"),
               EReadError);
  try {
    TZunHostWidget::FromFile((dir_ / "missing.dfm").string());
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + (dir_ / "missing.dfm").string() +
                                         "\". No such file or directory");
  }
  auto host = TZunHostWidget::FromFile(std::string(ZUN_SOURCE_DIR) + "/examples/gallery.dfm");
  EXPECT_NE(host->Find<TOffice97Btn>("Button3"), nullptr);
}

TEST_F(HostWidget, HoverAndClicksAsInTheFrameworksOwnWindows) {
  // The pointer is one for all windows of the process: the headless pictures are taken first.
  const std::string data = ReadSource("examples/gallery.dfm");
  QPoint centre;
  Bitmap before, hovered, left;
  {
    Headless headless(data);
    TControl* button = dynamic_cast<TControl*>(headless.view.Form()->FindComponent("Button1"));
    centre = CentreOf(button);
    const HWND w = headless.view.Form()->Handle();
    before = headless.Picture();
    script_->MoveTo(w, centre.x(), centre.y());
    Application().ProcessMessages();
    hovered = headless.Picture();
    script_->MoveTo(w, -1, -1);
    Application().ProcessMessages();
    left = headless.Picture();
  }
  ASSERT_FALSE(hovered == before);

  TZunHostWidget host(data);
  auto* button = host.Find<TOffice97Btn>("Button1");
  ASSERT_NE(button, nullptr);
  button->SetCursor(crHandPoint);
  ShowAndWait(host);
  QTest::mouseMove(&host, QPoint(host.width() - 2, host.height() - 2));
  EXPECT_TRUE(SamePixels(before, Grab(host)));
  QTest::mouseMove(&host, centre);
  EXPECT_TRUE(SamePixels(hovered, Grab(host)));
  EXPECT_EQ(host.cursor().shape(), Qt::PointingHandCursor);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&host, &leave);
  EXPECT_TRUE(SamePixels(left, Grab(host)));

  // A click fires OnClick once; a press taken off the button before the release fires none.
  int clicks = 0;
  button->SetOnClick([&clicks] { ++clicks; });
  QTest::mouseClick(&host, Qt::LeftButton, {}, centre);
  EXPECT_EQ(clicks, 1);
  QTest::mousePress(&host, Qt::LeftButton, {}, centre);
  QTest::mouseMove(&host, QPoint(2, 2));
  QTest::mouseRelease(&host, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(clicks, 1);
}

TEST_F(HostWidget, TheGallerysCloseButtonClosesTheForm) {
  TZunHostWidget host(ReadSource("examples/gallery.dfm"));
  ShowAndWait(host);
  int closed = 0;
  host.SetOnFormClosed([&closed] { ++closed; });
  QTest::mouseClick(&host, Qt::LeftButton, {}, CentreOf(host.Find<TControl>("Button3")));
  EXPECT_FALSE(host.Form()->Visible());
  QCoreApplication::processEvents();
  EXPECT_EQ(closed, 1);
}

TEST_F(HostWidget, ResizingLaysOutAgain) {
  TComponentPtr<TForm> form(new TForm(nullptr));
  form->SetBorderStyle(bsNone);
  form->SetClientWidth(200);
  form->SetClientHeight(120);
  auto* panel = new TMultiPanel(form.get());
  panel->SetParent(form.get());
  panel->SetAlign(alClient);
  TZunHostWidget host(form.get());
  EXPECT_EQ(host.sizeHint(), QSize(200, 120));
  ShowAndWait(host);
  host.resize(320, 90);
  QCoreApplication::processEvents();
  EXPECT_EQ(form->ClientWidth(), 320);
  EXPECT_EQ(panel->Width(), 320);
  EXPECT_EQ(panel->Height(), 90);
  const Bitmap shown = Grab(host);
  EXPECT_TRUE(SamePixels(*WindowPicture(form->Handle()), shown));
}

// Records the regions the widget is asked to paint.
class PaintRecorder : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
    return false;
  }
  std::vector<QRegion> regions;
};

TEST_F(HostWidget, APropertyWriteRepaintsOnlyItsControl) {
  TZunHostWidget host(ReadSource("examples/gallery.dfm"));
  ShowAndWait(host);
  auto* label = host.Find<TMultiLabel>("RegLineLabel");
  ASSERT_NE(label, nullptr);
  PaintRecorder recorder;
  host.installEventFilter(&recorder);
  // Written from Qt code, outside any input: the repaint comes from Qt's loop.
  label->SetCaption("Written from Qt");
  QTest::qWait(20);
  ASSERT_FALSE(recorder.regions.empty());
  QRegion all;
  for (const QRegion& r : recorder.regions) all += r;
  const TPoint origin = label->ClientToScreen({0, 0});
  const TPoint formOrigin = host.Form()->ClientToScreen({0, 0});
  EXPECT_EQ(all.boundingRect(), QRect(origin.X - formOrigin.X, origin.Y - formOrigin.Y,
                                      label->Width(), label->Height()));
  // What the label shows is the headless label's picture.
  Headless headless(ReadSource("examples/gallery.dfm"));
  dynamic_cast<TMultiLabel*>(headless.view.Form()->FindComponent("RegLineLabel"))
      ->SetCaption("Written from Qt");
  Application().ProcessMessages();
  const QRect r = all.boundingRect();
  EXPECT_TRUE(SamePixels(FromQt(zun::qt::PictureImage(headless.Picture()).copy(r)),
                         FromQt(host.grab(r).toImage())));
}

// A windowed control that takes the focus and notes the keys and characters it is sent.
class TKeyTaker : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::string chars;
  std::vector<uint16_t> keys;

 protected:
  void KeyDown(uint16_t& key, TShiftState shift) override {
    keys.push_back(key);
    TCustomControl::KeyDown(key, shift);
  }
  void KeyPress(char& ch) override {
    chars += ch;
    TCustomControl::KeyPress(ch);
  }

 public:
  std::vector<TShiftState> downs;  // the shift state of each press
  int doubleClicks = 0;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    downs.push_back(shift);
    TCustomControl::MouseDown(button, shift, x, y);
  }
  void DblClick() override {
    ++doubleClicks;
    TCustomControl::DblClick();
  }
};

TEST_F(HostWidget, TypedTextReachesTheFocusedControl) {
  TComponentPtr<TForm> form(new TForm(nullptr));
  form->SetClientWidth(100);
  form->SetClientHeight(60);
  auto* first = new TKeyTaker(form.get());
  first->SetParent(form.get());
  first->SetBounds(0, 0, 50, 60);
  auto* second = new TKeyTaker(form.get());
  second->SetParent(form.get());
  second->SetBounds(50, 0, 50, 60);
  TZunHostWidget host(form.get());
  ShowAndWait(host);
  second->SetFocus();
  host.setFocus();
  QTest::keyClicks(&host, "Hi!");
  QTest::keyClick(&host, Qt::Key_Left);
  // '!' has no key of its own (it is Shift+1 on one keyboard, another key on the next): only
  // its character arrives.
  EXPECT_EQ(second->chars, "Hi!");
  EXPECT_EQ(second->keys, (std::vector<uint16_t>{'H', 'I', 0x25}));
  EXPECT_TRUE(first->chars.empty());
}

TEST_F(HostWidget, DoubleClicksAndModifiers) {
  TComponentPtr<TForm> form(new TForm(nullptr));
  form->SetClientWidth(80);
  form->SetClientHeight(40);
  auto* taker = new TKeyTaker(form.get());
  taker->SetParent(form.get());
  taker->SetBounds(10, 10, 60, 20);
  TZunHostWidget host(form.get());
  ShowAndWait(host);
  // What a desktop sends for a double click with Shift held: press, release, press, double
  // click, release; then a right click with Ctrl and Alt a second later.
  auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at,
                  quint64 time) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent e(type, at, host.mapToGlobal(at), button, held, mods);
    e.setTimestamp(time);
    QApplication::sendEvent(&host, &e);
  };
  const QPoint at(20, 15);
  send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::ShiftModifier, at, 5000);
  send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ShiftModifier, at, 5050);
  send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::ShiftModifier, at, 5150);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::ShiftModifier, at, 5150);
  send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ShiftModifier, at, 5200);
  send(QEvent::MouseButtonPress, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier,
       QPoint(30, 15), 6200);
  EXPECT_EQ(taker->doubleClicks, 1);
  ASSERT_EQ(taker->downs.size(), 3u);
  EXPECT_EQ(taker->downs[0], (TShiftState{ssShift, ssLeft}));
  EXPECT_EQ(taker->downs[1], (TShiftState{ssShift, ssLeft, ssDouble}));
  EXPECT_EQ(taker->downs[2], (TShiftState{ssCtrl, ssAlt, ssRight}));
}

TEST_F(HostWidget, AControlThatIsNoFormGetsAFormOfItsSize) {
  TComponentPtr<TMultiPanel> panel(new TMultiPanel(nullptr));
  panel->SetBounds(0, 0, 140, 70);
  {
    TZunHostWidget host(panel.get());
    EXPECT_EQ(host.sizeHint(), QSize(140, 70));
    ShowAndWait(host);
    EXPECT_EQ(panel->Parent(), host.Form());
    EXPECT_TRUE(SamePixels(*WindowPicture(host.Form()->Handle()), Grab(host)));
  }
  EXPECT_EQ(panel->Parent(), nullptr);  // still the caller's
  EXPECT_THROW(TZunHostWidget(static_cast<TWinControl*>(nullptr)), EInvalidOperation);
}

// Qt's pixel ratio is fixed when the application starts: the test runs itself again with
// QT_SCALE_FACTOR=2 and does its part there.
TEST_F(HostWidget, ScaledByWholePixelsAtPixelRatio2) {
  const char* factor = std::getenv("QT_SCALE_FACTOR");
  if (!factor || std::string(factor) != "2") {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string run = "QT_SCALE_FACTOR=2 '" + self +
                            "' --gtest_filter=HostWidget.ScaledByWholePixelsAtPixelRatio2 "
                            ">'" +
                            (dir_ / "run.log").string() + "' 2>&1";
    const int rc = std::system(run.c_str());
    std::ifstream log(dir_ / "run.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(rc, 0) << text.str();
    EXPECT_NE(text.str().find("[  PASSED  ] 1 test"), std::string::npos) << text.str();
    return;
  }
  TZunHostWidget host(ReadSource("examples/gallery.dfm"));
  ShowAndWait(host);
  ASSERT_EQ(host.devicePixelRatioF(), 2.0);
  const Bitmap& picture = *WindowPicture(host.Form()->Handle());
  EXPECT_EQ(QSize(picture.Width(), picture.Height()), host.size());
  const QImage shown = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), 2 * host.size());
  // Each picture pixel is a 2x2 block of device pixels, nearest neighbour.
  Bitmap doubled(2 * picture.Width(), 2 * picture.Height());
  for (int y = 0; y < doubled.Height(); ++y)
    for (int x = 0; x < doubled.Width(); ++x) doubled.Row(y)[x] = picture.Pixel(x / 2, y / 2);
  EXPECT_TRUE(SamePixels(doubled, FromQt(shown)));
}

}  // namespace
