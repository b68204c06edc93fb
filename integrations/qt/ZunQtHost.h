#pragma once
// A QWidget that holds a tree of the collection's controls inside a Qt program whose event loop
// Qt runs:
//
//   QApplication app(argc, argv);
//   auto host = zun::qt::TZunHostWidget::FromFile("examples/gallery.dfm");
//   host->Find<zun::TOffice97Btn>("Button1")->SetOnClick([&] { app.quit(); });
//   host->show();
//   return app.exec();
//
// The hosted form's client area is the widget: resizing the widget resizes the form, so Align
// and anchors follow, and sizeHint() is the client size the layout gives. What the framework
// repaints becomes update() of just that rectangle, and paintEvent draws the form's picture
// from its own memory. The pointer (moves, presses, releases, double clicks, enter and leave,
// with Shift, Ctrl and Alt), keys and text reach the controls as in the framework's own
// windows; the pointer shows the cursor of the control under it. Nothing here blocks Qt's loop
// or runs a timer: a repaint the framework asks for outside input is done from a posted event.
//
// At a device pixel ratio above 1 the picture is scaled by whole pixels, nearest neighbour, so
// that edges stay sharp: at 2 each picture pixel is 2x2 device pixels and the form's size in
// pixels is the widget's logical size. At a fractional ratio the scale is its whole part (1 at
// 1.5), and the form is as large in pixels as the widget's device pixels over that scale.
//
// The first host widget puts a display of its own in front of the one in use (Display()), which
// keeps showing every window that is not hosted: install any other display before it.
#include <QWidget>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/Controls.h"
#include "platform/forms/Display.h"
#include "platform/forms/Forms.h"

namespace zun::view {
class TLayoutView;
}

namespace zun::qt {

class THostDisplay;

class TZunHostWidget : public QWidget {
 public:
  // A form layout, text or binary, read as zun-view reads it; EReadError (naming the place) for
  // a layout that cannot be read, or one that names a class this program does not have.
  explicit TZunHostWidget(std::string_view layout, QWidget* parent = nullptr);
  explicit TZunHostWidget(std::istream& layout, QWidget* parent = nullptr);
  // EFOpenError with the system's reason when the file cannot be read.
  static std::unique_ptr<TZunHostWidget> FromFile(const std::string& path,
                                                  QWidget* parent = nullptr);
  // A parentless control that code built: a form is hosted as it is, any other control is put
  // on a plain form of the widget's own, of the control's size. The control stays the caller's
  // and must outlive the widget (or be freed first, which the widget notices).
  explicit TZunHostWidget(platform::TWinControl* control, QWidget* parent = nullptr);
  ~TZunHostWidget() override;

  // The hosted form, and the root the layout made (the form, or the component on it; the
  // hosted form for a control code built).
  platform::TCustomForm* Form() const { return form_; }
  platform::TComponent* Root() const;
  // A component of the layout by name (of the root, or of the form), null when none is.
  platform::TComponent* FindComponent(std::string_view name) const;
  template <class T>
  T* Find(std::string_view name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }

  // Runs when the hosted form closes (its Close(), a Close button); by default the widget's
  // window closes, as a form's own window would.
  void SetOnFormClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

  QSize sizeHint() const override;

  // Widget pixels per picture pixel, as in the header's note (1 at device pixel ratios 1 and 2).
  qreal PictureScale() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class THostDisplay;
  void Host(platform::TCustomForm* form);
  void Unhost();
  // From the display: the form's picture changed size or its window state did; part of it was
  // painted; the form went away.
  void PictureChanged();
  void Presented(const platform::TRect& area);
  void FormGone();
  void Send(platform::TInputEvent event);
  void SizeFormToWidget();
  platform::HWND Window() const { return window_; }

  std::unique_ptr<view::TLayoutView> view_;         // the layout's components
  platform::TComponentPtr<platform::TForm> plain_;  // around a control that is no form
  platform::TCustomForm* form_ = nullptr;
  platform::HWND window_ = nullptr;
  platform::TSize layoutSize_{};
  std::function<void()> onClosed_;
  bool wasVisible_ = false;
  bool shownHere_ = false;  // the widget showed the form
  bool closePosted_ = false;
};

}  // namespace zun::qt
