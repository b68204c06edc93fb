// zun-qt-example: the collection inside a Qt Widgets program. Three tabs: a host widget with a
// gradient panel, three LED buttons and a label built in code; a plain QWidget that paints
// the 13 gradient styles, a frame and 3D text through the QPainter entries; and the gallery's
// form layout in a host widget.
//
//   zun-qt-example [--gallery FILE] [--tab N] [--click NAME] [--screenshot FILE.png]
//
// --click moves the pointer onto the first tab's button of that name (Open, Save, Close) and
// clicks it, through Qt's input events. With --screenshot the window is drawn once
// (QT_QPA_PLATFORM=offscreen needs no display), saved as a PNG, and the program ends.
#include <zun/controls/ZunTMultiLabel.h>
#include <zun/controls/ZunTMultiPanel.h>
#include <zun/controls/ZunTOffice97Btn.h>
#include <zun/integrations/qt/ZunQtHost.h>
#include <zun/integrations/qt/ZunQtPainter.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

using namespace zun;
using namespace zun::platform;

#ifndef ZUN_EXAMPLE_GALLERY
#define ZUN_EXAMPLE_GALLERY "examples/gallery.dfm"
#endif

namespace {

// A panel on a gradient background with three LED buttons and a label, as code builds it.
// The form owns all of it.
TForm* MakeButtonsForm(QStatusBar* status) {
  auto* form = new TForm(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetClientWidth(420);
  form->SetClientHeight(200);

  auto* background = new TBackground(form);
  background->Gradient()->SetFillStyle(TFStyle::Horizontal);
  background->Gradient()->SetBeginColor(clNavy);
  background->Gradient()->SetEndColor(clAqua);
  auto* buttonFace = new TBackground(form);
  buttonFace->Gradient()->SetFillStyle(TFStyle::Vertical);
  buttonFace->Gradient()->SetBeginColor(clWhite);
  buttonFace->Gradient()->SetEndColor(clSilver);

  auto* panel = new TMultiPanel(form);
  panel->SetParent(form);
  panel->SetAlign(alClient);
  panel->SetBackground(background);
  panel->SetCaption("");

  auto* label = new TMultiLabel(form);
  label->SetParent(panel);
  label->SetBounds(20, 20, 390, 60);
  label->SetCaption("Zun components in a Qt window");
  label->Font()->SetName("DejaVu Sans");
  label->Font()->SetHeight(-20);
  label->Font()->SetStyle(fsBold);
  label->Font()->SetColor(clWhite);
  label->SetTransparent(true);

  const char* captions[] = {"Open", "Save", "Close"};
  const TColor lit[] = {clLime, clYellow, clRed};
  for (int i = 0; i < 3; ++i) {
    auto* button = new TOffice97Btn(form);
    button->SetName(captions[i]);
    button->SetParent(panel);
    button->SetBounds(20 + i * 130, 120, 120, 34);
    button->SetCaption(captions[i]);
    button->SetBackground(buttonFace);
    button->SetBorderColor(clGray);
    button->SetLedNormal(clNavy);
    button->SetLedIn(lit[i]);
    button->SetLedOut(clTeal);
    button->SetRoundSize(16);
    // A lambda as the event: it writes to Qt's status bar.
    const QString text = QString("%1 was clicked").arg(captions[i]);
    button->SetOnClick([status, text] { status->showMessage(text); });
  }
  return form;
}

// A plain Qt widget that paints through the QPainter entries.
class TSwatches : public QWidget {
 public:
  TSwatches() : gradient_(nullptr), frame_(nullptr), font3D_(nullptr) {
    gradient_.SetBeginColor(clNavy);
    gradient_.SetEndColor(clYellow);
    frame_.SetFrameStyle(TFrameStyle::frameRaised);
    font3D_.SetOffset(3);
    font_.SetName("DejaVu Sans");
    font_.SetHeight(-34);
    font_.SetStyle(fsBold);
    font_.SetColor(clMaroon);
  }
  QSize sizeHint() const override { return {640, 400}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xEC, 0xE9, 0xD8));
    const int cols = 5, w = 112, h = 72, gap = 10;
    for (int s = 0; s <= int(TFStyle::HorizontalDoppelBar); ++s) {
      gradient_.SetFillStyle(TFStyle(s));
      const QRect cell(gap + (s % cols) * (w + gap), gap + (s / cols) * (h + gap + 14), w, h);
      zun::qt::PaintGradient(p, cell, gradient_);
      p.drawText(cell.left(), cell.bottom() + 14, EnumToName(kFStyleNames, TFStyle(s)));
    }
    const QRect box(gap + 3 * (w + gap), gap + 2 * (h + gap + 14), 2 * w + gap, h + 14);
    const QRect inner = zun::qt::DrawFrame(p, box, frame_);
    zun::qt::Draw3DText(p, inner, font3D_, font_, "Zun", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

 private:
  TGradient gradient_;
  TFrame frame_;
  TFont3D font3D_;
  TFont font_;
};

struct Options {
  std::string gallery = ZUN_EXAMPLE_GALLERY;
  std::string screenshot;
  std::string click;
  int tab = 0;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--gallery" && more)
      o.gallery = argv[++i];
    else if (a == "--screenshot" && more)
      o.screenshot = argv[++i];
    else if (a == "--click" && more)
      o.click = argv[++i];
    else if (a == "--tab" && more)
      o.tab = std::atoi(argv[++i]);
    else
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: zun-qt-example [--gallery FILE] [--tab N] [--click NAME] "
                 "[--screenshot FILE.png]\n");
    return 2;
  }
  try {
    QMainWindow window;
    window.setWindowTitle("Zun components in Qt");
    QStatusBar* status = window.statusBar();
    status->showMessage("Click an LED button");

    auto* tabs = new QTabWidget;
    TComponentPtr<TForm> buttons(MakeButtonsForm(status));
    auto* host = new zun::qt::TZunHostWidget(buttons.get());
    tabs->addTab(host, "Host widget");
    tabs->addTab(new TSwatches, "QPainter entries");
    std::unique_ptr<zun::qt::TZunHostWidget> gallery =
        zun::qt::TZunHostWidget::FromFile(options.gallery);
    // The gallery's Close button closes the window, here as in its own.
    gallery->SetOnFormClosed([&window] { window.close(); });
    if (auto* close = gallery->Find<TOffice97Btn>("Button3"))
      close->SetOnClick([&window] { window.close(); });
    if (auto* line = gallery->Find<TMultiLabel>("RegLineLabel"))
      line->SetCaption("examples/gallery.dfm, read by zun::qt::TZunHostWidget");
    tabs->addTab(gallery.release(), "Gallery");
    tabs->setCurrentIndex(options.tab);
    window.setCentralWidget(tabs);

    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("&Quit", QKeySequence::Quit, &window, &QWidget::close);
    QMenu* help = window.menuBar()->addMenu("&Help");
    help->addAction("&About", &window, [&window] {
      QMessageBox::about(&window, "About", "Zun components hosted in Qt " QT_VERSION_STR);
    });

    // Large enough for the largest tab, the gallery.
    window.resize(window.sizeHint());
    window.show();
    if (!options.click.empty()) {
      auto* button = host->Find<TControl>(options.click);
      if (!button) throw EInvalidOperation("No button named '" + options.click + "'");
      QTimer::singleShot(0, host, [host, button] {
        const QPointF at(button->Left() + button->Width() / 2,
                         button->Top() + button->Height() / 2);
        const QPointF global = host->mapToGlobal(at);
        QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, {}, {});
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, {}, {});
        for (QMouseEvent* e : {&move, &press, &release}) QApplication::sendEvent(host, e);
      });
    }
    if (!options.screenshot.empty()) {
      // Drawn once by Qt, then saved.
      QTimer::singleShot(0, &window, [&] {
        const bool saved = window.grab().save(QString::fromStdString(options.screenshot), "PNG");
        if (saved) std::printf("%s\n", options.screenshot.c_str());
        app.exit(saved ? 0 : 1);
      });
    }
    const int rc = app.exec();
    // The window's widgets (the host widgets among them) go before the form they show.
    delete window.takeCentralWidget();
    return rc;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zun-qt-example: %s\n", e.what());
    return 1;
  }
}
