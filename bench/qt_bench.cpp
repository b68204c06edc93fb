// The Qt host widget's repaint against the headless display's, in the same iterations:
// - the gallery invalidated whole and repainted through the host widget (the framework's
//   paint, then Qt's paint event drawing the picture onto the widget's backing store) against
//   the same form repainted headless (ratio = widget / headless; target 1.2 at most: no pass
//   over the picture beyond the draw itself);
// - presenting a picture whose top byte is 0x00: set over the drawn area for the draw and
//   cleared after (what the widget does), against drawing a picture that keeps 0xff there all
//   the time (ratio = the cost of the first way over the second), for the whole gallery and
//   for one button's rectangle; and a converted copy of the whole picture for comparison.
// Qt runs on its offscreen platform unless QT_QPA_PLATFORM names another.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/BenchSupport.h"
#include "integrations/qt/ZunQtHost.h"
#include "integrations/qt/ZunQtPicture.h"
#include "platform/forms/Application.h"
#include "platform/forms/HeadlessDisplay.h"
#include "tools/zun-view/kit/LayoutView.h"

namespace {
using namespace zun::platform;
using zun::bench::Measure;
using zun::bench::MeasureClobbered;

// Qt offscreen, and a registry store of the run's own for the gallery's registry line.
struct QtRun {
  std::filesystem::path store =
      std::filesystem::temp_directory_path() / ("zun_qt_bench_" + std::to_string(getpid()));
  QtRun() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("ZUN_REGISTRY", (store / "registry.db").c_str(), 1);
    std::filesystem::create_directories(store);
    static int argc = 1;
    static char name[] = "qt_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  ~QtRun() { std::filesystem::remove_all(store); }
};

void EnsureQt() { static QtRun run; }

std::string Gallery() {
  std::ifstream in(ZUN_SOURCE_DIR "/examples/gallery.dfm", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_HostedGalleryRepaint(benchmark::State& state) {
  EnsureQt();
  const std::string layout = Gallery();
  zun::view::TLayoutView headless(layout, {});
  headless.Form()->Show();
  zun::qt::TZunHostWidget host(layout);
  host.show();
  QCoreApplication::processEvents();
  Application().ProcessMessages();
  Measure(
      state,
      [&] {
        host.Form()->Invalidate();
        Application().ProcessMessages();
        host.repaint();
      },
      [&] {
        headless.Form()->Invalidate();
        Application().ProcessMessages();
      });
  state.counters["target"] = 1.2;
}
BENCHMARK(BM_HostedGalleryRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A picture as the gallery's, with a top byte of 0x00 or 0xff.
Bitmap GalleryPicture(bool opaque) {
  zun::view::TLayoutView view(Gallery(), {});
  view.Form()->Show();
  Application().ProcessMessages();
  Bitmap picture = *WindowPicture(view.Form()->Handle());
  if (opaque)
    for (int32_t y = 0; y < picture.Height(); ++y)
      for (int32_t x = 0; x < picture.Width(); ++x) picture.Row(y)[x] |= 0xff000000u;
  return picture;
}

// The area of the picture drawn with its rows as they are (what keeping 0xff would allow).
void DrawAsItIs(QPainter& p, const Bitmap& picture, const TRect& r) {
  const QImage image(reinterpret_cast<const uchar*>(picture.Row(r.Top) + r.Left), int(r.Width()),
                     int(r.Height()), qsizetype(picture.Width()) * 4, QImage::Format_RGB32);
  p.drawImage(QPoint(r.Left, r.Top), image);
}

void TopByte(benchmark::State& state, bool wholePicture) {
  EnsureQt();
  const Bitmap plain = GalleryPicture(false);
  const Bitmap opaque = GalleryPicture(true);
  const TRect area = wholePicture ? Rect(0, 0, plain.Width(), plain.Height())
                                  : Bounds(396, 214, 108, 32);  // one LED button
  QImage surface(plain.Width(), plain.Height(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&surface);
  MeasureClobbered(
      state, [&] { zun::qt::DrawPicture(p, plain, area); }, [&] { DrawAsItIs(p, opaque, area); });
}

void BM_TopByteSetWhilePresenting_Whole(benchmark::State& state) { TopByte(state, true); }
BENCHMARK(BM_TopByteSetWhilePresenting_Whole)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_TopByteSetWhilePresenting_Button(benchmark::State& state) { TopByte(state, false); }
BENCHMARK(BM_TopByteSetWhilePresenting_Button)->UseManualTime()->Unit(benchmark::kMicrosecond);

// For comparison: a converted copy of the whole picture each time.
void BM_ConvertedCopy_Whole(benchmark::State& state) {
  EnsureQt();
  const Bitmap plain = GalleryPicture(false);
  const Bitmap opaque = GalleryPicture(true);
  const TRect all = Rect(0, 0, plain.Width(), plain.Height());
  QImage surface(plain.Width(), plain.Height(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&surface);
  MeasureClobbered(
      state, [&] { p.drawImage(QPoint(0, 0), zun::qt::PictureImage(plain)); },
      [&] { DrawAsItIs(p, opaque, all); });
}
BENCHMARK(BM_ConvertedCopy_Whole)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
