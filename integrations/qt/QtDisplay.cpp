#include "integrations/qt/QtDisplay.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "integrations/qt/QtInput.h"
#include "integrations/qt/ZunQtPicture.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"
#include "platform/forms/Menus.h"

namespace zun::qt {

using namespace zun::platform;
using K = TInputEvent::Kind;

namespace {

const char kCannot[] = "Cannot use the Qt display: ";

bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool Connects(int family, const sockaddr* address, socklen_t length) {
  const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = ::connect(fd, address, length) == 0;
  ::close(fd);
  return ok;
}

// Whether an X server answers at DISPLAY ([host]:number[.screen]): on the local socket (the
// abstract one, then the file), or over TCP for a host.
bool XServerAnswers(const std::string& display) {
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = display.substr(0, colon);
  const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
  if (number.empty() || number.size() > 5 ||
      number.find_first_not_of("0123456789") != std::string::npos)
    return false;
  if (host.empty() || host == "unix") {
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (bool abstract : {true, false}) {
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      std::memcpy(a.sun_path + (abstract ? 1 : 0), path.data(), path.size());
      const auto length =
          socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
      if (Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&a), length)) return true;
    }
    return false;
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(6000 + std::stoi(number));
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
  bool ok = false;
  for (addrinfo* a = found; a && !ok; a = a->ai_next)
    ok = Connects(a->ai_family, a->ai_addr, a->ai_addrlen);
  ::freeaddrinfo(found);
  return ok;
}

bool HasWaylandPlugin() {
  const QDir dir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
  return !dir.entryList({"libqwayland*.so"}, QDir::Files).isEmpty();
}

// Qt ends the process when its platform cannot start; what can be foreseen of that is an error
// here instead. A platform named in QT_QPA_PLATFORM other than X11's is Qt's to judge.
void CheckPlatform() {
  const char* named = std::getenv("QT_QPA_PLATFORM");
  const std::string platform = named ? named : "";
  if (!platform.empty() && !platform.starts_with("xcb")) return;
  if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY"))
    throw EInvalidOperation(std::string(kCannot) +
                            "no display is present (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  if (platform.empty() && HasEnv("WAYLAND_DISPLAY") && HasWaylandPlugin()) return;
  if (!HasEnv("DISPLAY"))
    throw EInvalidOperation(std::string(kCannot) +
                            "DISPLAY is not set and Qt has no Wayland platform here");
  if (!XServerAnswers(std::getenv("DISPLAY")))
    throw EInvalidOperation(std::string(kCannot) + "could not connect to display " +
                            std::getenv("DISPLAY"));
}

// What the form asks of the window manager.
Qt::WindowFlags FlagsOf(const TWindowState& s) {
  Qt::WindowFlags f = Qt::Window;
  if (!s.form) return f | Qt::FramelessWindowHint;
  switch (s.borderStyle) {
    case bsNone:
      f |= Qt::FramelessWindowHint;
      break;
    case bsToolWindow:
    case bsSizeToolWin:
      f = Qt::Tool;
      break;
    case bsDialog:
      f = Qt::Dialog;
      break;
    default:
      break;
  }
  if (s.formStyle == fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
  return f;
}

bool Resizable(const TWindowState& s) {
  return s.form && (s.borderStyle == bsSizeable || s.borderStyle == bsSizeToolWin);
}

// Counts the framework's loop in Qt's while it is there.
struct Looping {
  explicit Looping(int& n) : n_(n) { ++n_; }
  ~Looping() { --n_; }
  Looping(const Looping&) = delete;
  Looping& operator=(const Looping&) = delete;
  int& n_;
};

QRect ToQt(const TRect& r) { return QRect(r.Left, r.Top, int(r.Width()), int(r.Height())); }

}  // namespace

// One framework window on the screen. Its input becomes the framework's events; it closes only
// when the form says so.
class TQtWindow : public QWidget {
 public:
  TQtWindow(TQtDisplay& display, HWND hwnd) : display_(display), hwnd_(hwnd) {
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
  }
  const Bitmap* picture = nullptr;

  // The form's main menu as a menu bar above the client area, built again when it changed.
  void SetMenu(const TMainMenu* menu) {
    std::string sign;
    if (menu) Sign(*menu->Items(), sign);
    if (sign == menuSign_) return;
    menuSign_ = sign;
    if (bar_) {
      bar_->hide();
      bar_->deleteLater();  // its menus go with it
      bar_ = nullptr;
    }
    barHeight_ = 0;
    if (!menu) return;
    bar_ = new QMenuBar(this);
    Fill(bar_, *menu->Items());
    barHeight_ = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, width(), barHeight_);
    bar_->show();
  }
  // The height of the menu bar above the client area; 0 for none.
  int BarHeight() const { return barHeight_; }
  QMenuBar* Bar() const { return bar_; }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    const QRect shown =
        picture ? QRect(0, barHeight_, picture->Width(), picture->Height()) : QRect();
    // Until the form has followed a resize, the window is larger than its picture.
    for (const QRect& r : e->region() - shown) p.fillRect(r, palette().window());
    if (shown.isEmpty()) return;
    for (const QRect& r : e->region() & shown)
      DrawPicture(p, *picture,
                  Rect(r.left(), r.top() - barHeight_, r.left() + r.width(),
                       r.top() - barHeight_ + r.height()),
                  QPointF(0, barHeight_));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    MoveTo(at.x(), at.y() - barHeight_, ModShift(e->modifiers()) + HeldButtons(e->buttons()));
  }
  void mousePressEvent(QMouseEvent* e) override { Button(e, K::ButtonDown); }
  // The framework tells double clicks by itself, from the time and place of the presses.
  void mouseDoubleClickEvent(QMouseEvent* e) override { Button(e, K::ButtonDown); }
  void mouseReleaseEvent(QMouseEvent* e) override { Button(e, K::ButtonUp); }
  void leaveEvent(QEvent*) override {
    // Out of the window with no button held: over none of its controls any more. With a
    // button held the capture keeps following the pointer.
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
      MoveTo(-1, -1, ModShift(QGuiApplication::keyboardModifiers()));
  }
  void keyPressEvent(QKeyEvent* e) override {
    Key(e, K::KeyDown);
    // Tab, Enter, Escape and the other control characters are dialog keys on the key press;
    // only printable text becomes characters.
    Text(e->text());
  }
  void keyReleaseEvent(QKeyEvent* e) override { Key(e, K::KeyUp); }
  void inputMethodEvent(QInputMethodEvent* e) override {
    Text(e->commitString());
    e->accept();
  }
  bool focusNextPrevChild(bool) override { return false; }  // Tab belongs to the form
  void closeEvent(QCloseEvent* e) override {
    // The form decides: it may refuse, hide or free itself, or end its modal loop.
    e->ignore();
    TInputEvent c;
    c.kind = K::Close;
    c.window = hwnd_;
    display_.Queue(c);
  }
  void resizeEvent(QResizeEvent* e) override {
    if (bar_) bar_->setGeometry(0, 0, e->size().width(), barHeight_);
    if (!e->spontaneous()) return;
    TInputEvent r;
    r.kind = K::Resize;
    r.x = e->size().width();
    r.y = e->size().height() - barHeight_;
    display_.QueueGeometry(hwnd_, r);
  }
  void moveEvent(QMoveEvent* e) override {
    if (!e->spontaneous()) return;
    TInputEvent m;
    m.kind = K::Move;
    const QPoint at = pos();
    m.x = at.x();
    m.y = at.y();
    display_.QueueGeometry(hwnd_, m);
  }

 private:
  void MoveTo(int32_t x, int32_t y, TShiftState shift) {
    if (pointer_ == TPoint{x, y}) return;
    pointer_ = {x, y};
    display_.Queue(PointerEvent(K::MouseMove, hwnd_, x, y, shift));
  }
  void Button(QMouseEvent* e, K kind) {
    TMouseButton b;
    if (!ButtonOf(e->button(), b)) return;
    const QPoint at = e->position().toPoint() - QPoint(0, barHeight_);
    const TShiftState shift = ModShift(e->modifiers());
    // As a scripted press: the pointer gets there first.
    MoveTo(at.x(), at.y(), shift);
    display_.Queue(PointerEvent(kind, hwnd_, at.x(), at.y(), shift, b));
  }
  void Key(QKeyEvent* e, K kind) {
    const uint16_t vk = VirtualKey(e->key());
    if (!vk) return;
    TInputEvent k;
    k.kind = kind;
    k.window = hwnd_;
    k.key = vk;
    k.shift = ModShift(e->modifiers());
    display_.Queue(k);
  }
  void Text(const QString& text) {
    for (const QChar ch : text) {
      const char16_t u = ch.unicode();
      if (u < 0x20 || u == 0x7F || u > 0xFF) continue;
      TInputEvent c;
      c.kind = K::Char;
      c.window = hwnd_;
      c.key = u;
      display_.Queue(c);
    }
  }

  static void Sign(const TMenuItem& item, std::string& out) {
    for (int i = 0; i < item.Count(); ++i) {
      const TMenuItem& c = *item.Items(i);
      out += std::to_string(reinterpret_cast<uintptr_t>(&c)) + '\x1f' + c.Caption() + '\x1f' +
             std::to_string(c.ShortCut()) + (c.Enabled() ? "e" : "") + (c.Checked() ? "c" : "") +
             (c.Visible() ? "v" : "") + '[';
      Sign(c, out);
      out += ']';
    }
  }
  void Fill(QWidget* into, const TMenuItem& item) {
    for (int i = 0; i < item.Count(); ++i) {
      TMenuItem* c = item.Items(i);
      QAction* action = nullptr;
      if (c->Caption() == "-") {
        action = new QAction(into);
        action->setSeparator(true);
      } else if (c->Count() > 0) {
        auto* menu = new QMenu(QString::fromStdString(c->Caption()), into);
        Fill(menu, *c);
        action = menu->menuAction();
      } else {
        action = new QAction(QString::fromStdString(c->Caption()), into);
        action->setShortcut(ShortCutSequence(c->ShortCut()));
        action->setCheckable(c->Checked());
        action->setChecked(c->Checked());
        // Handled by the framework's loop, as a click would be: the item may go meanwhile.
        QObject::connect(action, &QAction::triggered, this, [this, c] {
          TInputEvent m;
          m.kind = K::MenuItem;
          m.window = hwnd_;
          m.item = c;
          display_.Queue(m);
        });
      }
      action->setEnabled(c->Enabled());
      action->setVisible(c->Visible());
      into->addAction(action);
    }
  }

  TQtDisplay& display_;
  HWND hwnd_;
  TPoint pointer_{-1, -1};
  QMenuBar* bar_ = nullptr;
  int barHeight_ = 0;
  std::string menuSign_;
};

QApplication& EnsureApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  if (QCoreApplication::instance())
    throw EInvalidOperation(std::string(kCannot) + "the program's application has no widgets");
  CheckPlatform();
  static int argc = 1;
  static char name[] = "zun";
  static char* argv[] = {name, nullptr};
  // It lives as long as the process: windows of displays that go at exit are freed before it.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

TQtDisplay::TQtDisplay() : pumper_(std::make_unique<QObject>()) {
  EnsureApplication();
  clock_.start();
}

TQtDisplay::~TQtDisplay() = default;

TQtDisplay::Shown* TQtDisplay::Find(HWND window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

QWidget* TQtDisplay::Window(HWND window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.widget.get();
}

void TQtDisplay::WindowState(HWND window, const TWindowState& state) {
  if (Shown* s = Find(window)) {
    s->state = state;
    s->hasState = true;
  } else {
    pendingFor_ = window;
    pendingState_ = state;
  }
}

void TQtDisplay::WindowCreated(HWND window, const Bitmap& picture) {
  if (Find(window)) return;
  Shown& s = windows_[window];
  s.widget = std::make_unique<TQtWindow>(*this, window);
  if (pendingFor_ == window) {
    s.state = pendingState_;
    s.hasState = true;
    pendingFor_ = nullptr;
  }
  Sync(window, s, picture);
}

void TQtDisplay::WindowChanged(HWND window, const Bitmap& picture) {
  if (Shown* s = Find(window)) Sync(window, *s, picture);
}

void TQtDisplay::Sync(HWND, Shown& s, const Bitmap& picture) {
  TQtWindow& w = *s.widget;
  w.picture = &picture;
  const TWindowState& st = s.state;
  if (!s.hasState) return;  // told before every change; without it there is nothing to show
  const QString caption = QString::fromStdString(st.caption);
  if (w.windowTitle() != caption) w.setWindowTitle(caption);
  const Qt::WindowFlags flags = FlagsOf(st);
  if (w.windowFlags() != flags) {
    // New flags hide the window; it is shown again below when it should be.
    w.setWindowFlags(flags);
  }
  // While the window manager's own resizes and moves wait in the queue, the form's older place
  // is no order to move back.
  w.SetMenu(st.menu);
  const QSize size(std::max(1, picture.Width()), std::max(1, picture.Height()) + w.BarHeight());
  // The window manager's frame stands where the form's own would: the window's corner is the
  // form's Left and Top, its client area the form's.
  if (s.geometryPending == 0) {
    const QPoint corner(st.origin.X, st.origin.Y);
    if (w.pos() != corner) w.move(corner);
    if (w.size() != size) w.resize(size);
  }
  if (Resizable(st)) {
    w.setMinimumSize(1, 1);
    w.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else if (s.geometryPending == 0) {
    w.setFixedSize(size);
  }
  const Qt::WindowModality modality = st.modal ? Qt::ApplicationModal : Qt::NonModal;
  if (st.visible && !w.isVisible()) {
    w.setWindowModality(modality);
    w.show();
    w.raise();
    w.activateWindow();
  } else if (!st.visible && w.isVisible()) {
    w.hide();
  }
  if (!w.isVisible()) w.setWindowModality(modality);
  w.update();
}

void TQtDisplay::WindowDestroyed(HWND window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  windows_.erase(it);
  std::erase_if(queue_, [&](const TInputEvent& e) { return e.window == window; });
  if (pendingFor_ == window) pendingFor_ = nullptr;
}

void TQtDisplay::Present(HWND window, const TRect& area) {
  if (Shown* s = Find(window)) s->widget->update(ToQt(area).translated(0, s->widget->BarHeight()));
}

QMenuBar* TQtDisplay::MenuBar(HWND window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.widget->Bar();
}

void TQtDisplay::CursorChanged(HWND window, TCursor cursor) {
  if (Shown* s = Find(window)) s->widget->setCursor(QCursor(CursorShape(cursor)));
}

bool TQtDisplay::MessageBox(HWND owner, const std::string& text, const std::string& caption,
                            uint32_t flags, int& answer) {
  using B = QMessageBox::StandardButton;
  struct Set {
    std::vector<std::pair<B, int>> buttons;  // in the box's order, with the answer of each
  };
  static const Set sets[6] = {
      {{{B::Ok, IDOK}}},
      {{{B::Ok, IDOK}, {B::Cancel, IDCANCEL}}},
      {{{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}}},
      {{{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}}},
      {{{B::Yes, IDYES}, {B::No, IDNO}}},
      {{{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}}},
  };
  const uint32_t type = flags & 0xF;
  if (type > 5) return false;
  const Set& set = sets[type];
  QMessageBox box(Window(owner));
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  switch (flags & 0xF0) {
    case MB_ICONSTOP:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONEXCLAMATION:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONINFORMATION:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  QMessageBox::StandardButtons buttons;
  for (const auto& [b, id] : set.buttons) buttons |= b;
  box.setStandardButtons(buttons);
  const size_t def = std::min<size_t>((flags >> 8) & 0xF, set.buttons.size() - 1);
  box.setDefaultButton(set.buttons[def].first);
  // The window manager's close box answers as Escape would: Cancel where there is one, else
  // the only button.
  for (const auto& [b, id] : set.buttons)
    if (id == IDCANCEL || set.buttons.size() == 1) box.setEscapeButton(b);
  if (OnMessageBox) QTimer::singleShot(0, &box, [this, &box] { OnMessageBox(&box); });
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  answer = DefaultMessageBoxAnswer(flags);
  for (const auto& [b, id] : set.buttons)
    if (b == clicked) answer = id;
  return true;
}

void TQtDisplay::Queue(TInputEvent e) {
  e.time = Now();
  queue_.push_back(e);
  SchedulePump();
}

void TQtDisplay::SchedulePump() {
  if (!pump_ || pumpPosted_ || looping_) return;
  pumpPosted_ = true;
  QTimer::singleShot(0, pumper_.get(), [this] {
    pumpPosted_ = false;
    // The framework's own loop, where it runs, handles what is pending itself.
    if (!looping_ && pump_) pump_();
  });
}

void TQtDisplay::QueueGeometry(HWND window, TInputEvent e) {
  e.window = window;
  if (Shown* s = Find(window)) ++s->geometryPending;
  Queue(e);
}

bool TQtDisplay::PollEvent(TInputEvent& event) {
  if (queue_.empty()) {
    const Looping looping(looping_);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  if (event.kind == K::Resize || event.kind == K::Move)
    if (Shown* s = Find(event.window)) s->geometryPending = std::max(0, s->geometryPending - 1);
  return true;
}

bool TQtDisplay::WaitEvent() {
  if (!queue_.empty()) return true;
  bool anyShown = false;
  for (QWidget* w : QApplication::topLevelWidgets()) anyShown = anyShown || w->isVisible();
  if (!anyShown) return false;
  // Whatever comes, the loop that waits looks again: a Qt window of the program may have
  // changed what it waits for.
  const Looping looping(looping_);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return true;
}

uint32_t TQtDisplay::Now() const { return uint32_t(clock_.elapsed()); }

TSize TQtDisplay::ScreenSize() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {1024, 768};
  const QSize s = screen->geometry().size();
  return {s.width(), s.height()};
}

void RegisterQtDisplay() {
  RegisterDisplay("qt", [] { return std::unique_ptr<TDisplay>(std::make_unique<TQtDisplay>()); });
}

}  // namespace zun::qt
