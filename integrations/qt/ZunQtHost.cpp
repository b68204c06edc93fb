#include "integrations/qt/ZunQtHost.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "integrations/qt/QtInput.h"
#include "integrations/qt/ZunQtPicture.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"
#include "platform/forms/Display.h"
#include "tools/zun-view/kit/LayoutView.h"

namespace zun::qt {

using namespace zun::platform;

// Stands in front of the display in use: the windows of host widgets are shown by them and
// their input comes from them; every other window goes on to the display behind.
class THostDisplay : public TDisplay {
 public:
  // The one in use, put in front of Display() the first time.
  static THostDisplay& Get() {
    if (auto* d = dynamic_cast<THostDisplay*>(&Display())) return *d;
    auto made = std::make_unique<THostDisplay>();
    THostDisplay& d = *made;
    // The windows that exist stay with the display behind, which knows them already.
    d.announcing_ = true;
    d.behind_ = SetDisplay(std::move(made));
    d.announcing_ = false;
    return d;
  }
  // The host widget's display, when it is still the one in use.
  static THostDisplay* Current() { return dynamic_cast<THostDisplay*>(&Display()); }

  void Host(HWND window, TZunHostWidget* widget) {
    hosted_[window] = widget;
    if (behindKnows_.erase(window)) behind_->WindowDestroyed(window);
  }
  void Unhost(HWND window) {
    if (!hosted_.erase(window) || !IsWindow(window)) return;
    if (auto it = states_.find(window); it != states_.end())
      behind_->WindowState(window, it->second);
    if (const Bitmap* picture = WindowPicture(window)) WindowCreated(window, *picture);
  }
  void Queue(const TInputEvent& e) { queue_.push_back(e); }

  // Kept for every window, so that one a widget gives up reaches the display behind whole.
  void WindowState(HWND window, const TWindowState& state) override {
    states_[window] = state;
    if (!announcing_ && behind_ && !Hosted(window)) behind_->WindowState(window, state);
  }
  void CursorChanged(HWND window, TCursor cursor) override {
    if (behind_ && !Hosted(window)) behind_->CursorChanged(window, cursor);
  }
  bool MessageBox(HWND owner, const std::string& text, const std::string& caption, uint32_t flags,
                  int& answer) override {
    return behind_ && behind_->MessageBox(owner, text, caption, flags, answer);
  }
  void SetMessagePump(void (*pump)()) override {
    if (behind_) behind_->SetMessagePump(pump);
  }
  void WindowCreated(HWND window, const Bitmap& picture) override {
    if (Hosted(window)) return;
    behindKnows_.insert(window);
    if (!announcing_) behind_->WindowCreated(window, picture);
  }
  void WindowChanged(HWND window, const Bitmap& picture) override {
    if (TZunHostWidget* w = Hosted(window))
      w->PictureChanged();
    else
      behind_->WindowChanged(window, picture);
  }
  void WindowDestroyed(HWND window) override {
    if (TZunHostWidget* w = Hosted(window)) {
      hosted_.erase(window);
      states_.erase(window);
      w->FormGone();
      return;
    }
    behindKnows_.erase(window);
    states_.erase(window);
    behind_->WindowDestroyed(window);
  }
  void Present(HWND window, const TRect& area) override {
    if (TZunHostWidget* w = Hosted(window))
      w->Presented(area);
    else
      behind_->Present(window, area);
  }
  bool PollEvent(TInputEvent& event) override {
    if (!queue_.empty()) {
      event = queue_.front();
      queue_.erase(queue_.begin());
      return true;
    }
    return behind_->PollEvent(event);
  }
  bool WaitEvent() override { return !queue_.empty() || behind_->WaitEvent(); }
  uint32_t Now() const override { return behind_->Now(); }
  TSize ScreenSize() const override { return behind_->ScreenSize(); }

  // Qt runs the loop: a repaint asked for outside input is done once the program is back in
  // it, coalesced into one posted call.
  void PaintRequested() override {
    behind_->PaintRequested();
    if (posted_ || hosted_.empty() || !QCoreApplication::instance()) return;
    posted_ = true;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
          posted_ = false;
          Application().ProcessMessages();
        },
        Qt::QueuedConnection);
  }

 private:
  TZunHostWidget* Hosted(HWND window) const {
    const auto it = hosted_.find(window);
    return it == hosted_.end() ? nullptr : it->second;
  }

  std::unique_ptr<TDisplay> behind_;
  std::map<HWND, TZunHostWidget*> hosted_;
  std::set<HWND> behindKnows_;  // the windows the display behind was told of
  std::map<HWND, TWindowState> states_;
  std::vector<TInputEvent> queue_;
  QObject context_;  // queued calls go with the display
  bool posted_ = false;
  bool announcing_ = false;
};

namespace {

std::string ReadAll(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TZunHostWidget::TZunHostWidget(std::string_view layout, QWidget* parent) : QWidget(parent) {
  view_ = std::make_unique<view::TLayoutView>(layout, view::TViewOptions{});
  Host(view_->Form());
}

TZunHostWidget::TZunHostWidget(std::istream& layout, QWidget* parent)
    : TZunHostWidget(ReadAll(layout), parent) {}

std::unique_ptr<TZunHostWidget> TZunHostWidget::FromFile(const std::string& path, QWidget* parent) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  return std::make_unique<TZunHostWidget>(ReadAll(in), parent);
}

TZunHostWidget::TZunHostWidget(TWinControl* control, QWidget* parent) : QWidget(parent) {
  if (!control) throw EInvalidOperation("No control to host");
  if (control->Parent()) throw EInvalidOperation("Control '" + control->Name() + "' has a parent");
  auto* form = dynamic_cast<TCustomForm*>(control);
  if (!form) {
    plain_.reset(new TForm(nullptr));
    plain_->SetBorderStyle(bsNone);
    plain_->SetClientWidth(control->Width());
    plain_->SetClientHeight(control->Height());
    control->SetParent(plain_.get());
    control->SetBounds(0, 0, control->Width(), control->Height());
    form = plain_.get();
  }
  Host(form);
}

TZunHostWidget::~TZunHostWidget() {
  // The widget's own forms go while still hosted, so the display behind never sees them; the
  // caller's control leaves the widget's plain form first, which would free it with itself.
  if (plain_)
    while (plain_->ControlCount() > 0)
      plain_->Controls(plain_->ControlCount() - 1)->SetParent(nullptr);
  view_.reset();
  plain_.reset();
  Unhost();
}

void TZunHostWidget::Host(TCustomForm* form) {
  form_ = form;
  window_ = form->Handle();
  layoutSize_ = {form->ClientWidth(), form->ClientHeight()};
  THostDisplay::Get().Host(window_, this);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  resize(sizeHint());
  // Shown, the form paints into its picture whether or not the widget is on screen yet.
  shownHere_ = !form->Visible();
  form->Show();
  Application().ProcessMessages();
  wasVisible_ = IsWindowVisible(window_);
}

void TZunHostWidget::Unhost() {
  if (!window_) return;
  // A form of the caller's goes back to the display behind as it came.
  wasVisible_ = false;  // no closing of the form to tell of
  if (shownHere_ && form_) form_->Hide();
  if (THostDisplay* d = THostDisplay::Current()) d->Unhost(window_);
  window_ = nullptr;
  form_ = nullptr;
}

TComponent* TZunHostWidget::Root() const {
  if (!form_) return nullptr;
  return view_ ? view_->Root() : form_;
}

TComponent* TZunHostWidget::FindComponent(std::string_view name) const {
  const std::string n(name);
  // The layout's root owns its components; on the widget's own plain form, the hosted control
  // is the caller's, with an owner of its own.
  for (TComponent* owner : {Root(), static_cast<TComponent*>(form_)})
    if (owner) {
      if (owner->Name() == n && owner != form_) return owner;
      if (TComponent* c = owner->FindComponent(n)) return c;
    }
  if (plain_)
    for (int i = 0; i < plain_->ControlCount(); ++i) {
      TControl* c = plain_->Controls(i);
      if (c->Name() == n) return c;
      if (TComponent* inner = c->FindComponent(n)) return inner;
      if (c->Owner())
        if (TComponent* sibling = c->Owner()->FindComponent(n)) return sibling;
    }
  return nullptr;
}

qreal TZunHostWidget::PictureScale() const {
  const qreal dpr = devicePixelRatioF();
  const qreal whole = std::max<qreal>(1, std::floor(dpr));
  return whole / dpr;
}

QSize TZunHostWidget::sizeHint() const {
  const qreal s = PictureScale();
  return QSize(int(std::ceil(layoutSize_.cx * s)), int(std::ceil(layoutSize_.cy * s)));
}

void TZunHostWidget::SizeFormToWidget() {
  if (!form_) return;
  const qreal s = PictureScale();
  const int32_t w = std::max(0, int32_t(std::lround(width() / s)));
  const int32_t h = std::max(0, int32_t(std::lround(height() / s)));
  if (w == form_->ClientWidth() && h == form_->ClientHeight()) return;
  form_->SetClientWidth(w);
  form_->SetClientHeight(h);
  Application().ProcessMessages();
}

void TZunHostWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SizeFormToWidget();
}

void TZunHostWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // On screen now, perhaps one of another pixel ratio: the form takes the size it has there.
  SizeFormToWidget();
}

void TZunHostWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const Bitmap* picture = window_ ? WindowPicture(window_) : nullptr;
  const qreal s = PictureScale();
  QRegion rest = event->region();
  if (picture) {
    for (const QRect& r : event->region()) {
      // The picture pixels that cover this part of the widget.
      const TRect area{int32_t(std::floor(r.left() / s)), int32_t(std::floor(r.top() / s)),
                       int32_t(std::ceil((r.right() + 1) / s)),
                       int32_t(std::ceil((r.bottom() + 1) / s))};
      DrawPicture(painter, *picture, area, {}, s);
    }
    rest -=
        QRect(0, 0, int(std::ceil(picture->Width() * s)), int(std::ceil(picture->Height() * s)));
  }
  // Beyond the form (none while the widget has the form's size).
  for (const QRect& r : rest) painter.fillRect(r, palette().window());
}

void TZunHostWidget::PictureChanged() {
  update();
  const bool visible = window_ && IsWindowVisible(window_);
  if (wasVisible_ && !visible && !closePosted_) {
    // The form closed itself. Told once the framework's handler has returned, as the program
    // may free this widget.
    closePosted_ = true;
    QPointer<TZunHostWidget> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
          if (!self) return;
          self->closePosted_ = false;
          if (self->onClosed_)
            self->onClosed_();
          else if (QWidget* top = self->window())
            top->close();
        },
        Qt::QueuedConnection);
  }
  wasVisible_ = visible;
}

void TZunHostWidget::Presented(const TRect& area) {
  const qreal s = PictureScale();
  update(QRect(int(std::floor(area.Left * s)), int(std::floor(area.Top * s)),
               int(std::ceil(area.Width() * s)), int(std::ceil(area.Height() * s))));
}

void TZunHostWidget::FormGone() {
  window_ = nullptr;
  form_ = nullptr;
  update();
}

void TZunHostWidget::Send(TInputEvent event) {
  if (!window_) return;
  event.window = window_;
  if (THostDisplay* d = THostDisplay::Current()) {
    d->Queue(event);
    Application().ProcessMessages();
  }
  if (window_) setCursor(CursorShape(PointerCursor()));
}

namespace {

TInputEvent Pointer(TInputEvent::Kind kind, QPointF pos, qreal scale, TShiftState shift,
                    uint64_t time, TMouseButton button = mbLeft) {
  TInputEvent e = PointerEvent(kind, nullptr, int32_t(std::floor(pos.x() / scale)),
                               int32_t(std::floor(pos.y() / scale)), shift, button);
  e.time = uint32_t(time);
  return e;
}

}  // namespace

void TZunHostWidget::mouseMoveEvent(QMouseEvent* event) {
  Send(Pointer(TInputEvent::Kind::MouseMove, event->position(), PictureScale(),
               ModShift(event->modifiers()) + HeldButtons(event->buttons()), event->timestamp()));
}

void TZunHostWidget::mousePressEvent(QMouseEvent* event) {
  TMouseButton b;
  if (!ButtonOf(event->button(), b)) return QWidget::mousePressEvent(event);
  Send(Pointer(TInputEvent::Kind::ButtonDown, event->position(), PictureScale(),
               ModShift(event->modifiers()), event->timestamp(), b));
}

// Qt sends this after the second press of a double click, which came as a press: the
// framework tells double clicks apart itself, by the same time and distance as in its own
// windows, so it is not sent on.
void TZunHostWidget::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void TZunHostWidget::mouseReleaseEvent(QMouseEvent* event) {
  TMouseButton b;
  if (!ButtonOf(event->button(), b)) return QWidget::mouseReleaseEvent(event);
  Send(Pointer(TInputEvent::Kind::ButtonUp, event->position(), PictureScale(),
               ModShift(event->modifiers()), event->timestamp(), b));
}

void TZunHostWidget::enterEvent(QEnterEvent* event) {
  Send(Pointer(TInputEvent::Kind::MouseMove, event->position(), PictureScale(),
               ModShift(event->modifiers()) + HeldButtons(event->buttons()), event->timestamp()));
}

void TZunHostWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // Off every control, as the framework's own windows say when the pointer leaves them.
  TInputEvent e = PointerEvent(TInputEvent::Kind::MouseMove, nullptr, -1, -1,
                               ModShift(QGuiApplication::queryKeyboardModifiers()));
  Send(e);
}

void TZunHostWidget::keyPressEvent(QKeyEvent* event) {
  const TShiftState shift = ModShift(event->modifiers());
  if (const uint16_t vk = VirtualKey(event->key())) {
    TInputEvent e;
    e.kind = TInputEvent::Kind::KeyDown;
    e.key = vk;
    e.shift = shift;
    Send(e);
  }
  // The framework's characters are single bytes: text up to U+00FF arrives, as Latin-1.
  for (const QChar ch : event->text()) {
    if (ch.unicode() == 0 || ch.unicode() > 0xFF) continue;
    TInputEvent e;
    e.kind = TInputEvent::Kind::Char;
    e.key = ch.unicode();
    e.shift = shift;
    Send(e);
  }
}

void TZunHostWidget::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;
  if (const uint16_t vk = VirtualKey(event->key())) {
    TInputEvent e;
    e.kind = TInputEvent::Kind::KeyUp;
    e.key = vk;
    e.shift = ModShift(event->modifiers());
    Send(e);
  }
}

// Tab and Backtab belong to the hosted controls, as in the framework's own windows.
bool TZunHostWidget::focusNextPrevChild(bool) { return false; }

}  // namespace zun::qt
