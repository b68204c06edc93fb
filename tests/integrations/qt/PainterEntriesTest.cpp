// The QPainter entries and the picture helper against the collection's renderers on a canvas,
// plain, translated and clipped.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>

#include "QtFixture.h"
#include "decoration/ZunClasses.h"
#include "decoration/ZunTBackground.h"
#include "integrations/qt/ZunQtPainter.h"
#include "integrations/qt/ZunQtPicture.h"
#include "platform/graphics/DC.h"
#include "support/PixelCompare.h"

using namespace zun;
using namespace zun::platform;
using zun::test::FromQt;
using zun::test::SamePixels;

namespace {

// The value reads the same from either end, so Fill on the canvas and QColor(0xFF, 0x00, 0xFF) on
// the Qt side give the same colour whichever end holds red.
constexpr uint32_t kUnder = 0xFF00FF;  // what the surface showed before: kept where untouched
constexpr int kW = 61, kH = 37;

// Two ways to one drawing. Both functions work on the fixture's own objects, so an Entry can be
// used only while the fixture that made it lives.
struct Entry {
  const char* name;
  std::function<void(HDC, int, int)> canvas;        // the renderer on a canvas
  std::function<void(QPainter&, const QRect&)> qt;  // the entry into a rectangle
};

// The reference picture: the renderer starts from the same under colour as the Qt surface, so
// pixels it leaves out compare equal too.
Bitmap OnCanvas(const Entry& e) {
  Bitmap b(kW, kH);
  b.Fill(kUnder);
  DeviceContext dc(&b);
  e.canvas(&dc, kW, kH);
  return b;
}

// The surface (ARGB32, premultiplied as widgets' backing stores are) after the entry painted
// into (at, kW x kH) with the painter set up by prepare.
QImage OnQt(const Entry& e, QPoint at, const std::function<void(QPainter&)>& prepare = {}) {
  // Larger than the entry, 91 x 57, so that strays show. An entry that ends up at (17, 10) reaches
  // to (78, 47) and still leaves 13 columns on the right and 10 rows below.
  QImage image(kW + 30, kH + 20, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(0xFF, 0x00, 0xFF));
  QPainter p(&image);
  // Runs before the entry, so that its translation or clip is in force while the entry paints. The
  // default is an empty function, which would throw if it were called.
  if (prepare) prepare(p);
  e.qt(p, QRect(at, QSize(kW, kH)));
  return image;
}

bool Opaque(const QImage& image) {
  bool opaque = false;
  FromQt(image, &opaque);
  return opaque;
}

// One set of decoration objects feeds both sides of each Entry, so a difference in pixels comes
// from the way of painting and not from the settings.
class PainterEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    gradient.SetBeginColor(clNavy);
    gradient.SetEndColor(clYellow);
    frame.SetFrameStyle(TFrameStyle::frameRaised);
    font3D.SetOffset(2);
    font.SetName("DejaVu Sans");
    font.SetHeight(-20);
    font.SetColor(clRed);
    TBitmap image(3, 2);
    // The green sits at (1, 0) and (2, 1), so both rows of the tile have a hole. 0x00FF00 names
    // the same colour as a pixel and as a TColor, whichever end holds red.
    const uint32_t tile[2][3] = {{0x102030, 0x00FF00, 0x102030}, {0xF0E0D0, 0x102030, 0x00FF00}};
    for (int y = 0; y < 2; ++y) std::copy(tile[y], tile[y] + 3, image.ScanLine(y));
    texture.SetImage(&image);
    texture.SetTransparentColor(TColor(0x00FF00));  // its green pixels leave the surface alone
    brush.SetBrushStyle(TBrushStyle::bsDiagCross);
    brush.SetBrushColor(clBlue);
  }
  // The styles are set inside the closures and not in the loops here: all gradient entries share
  // one object, as do all background entries, so a style set here would be overwritten by the last
  // one before any entry ran. The loop variables are captured by value because the closures run
  // after the loops have ended.
  std::vector<Entry> Entries() {
    std::vector<Entry> out;
    // Counts through the enumerators up to and including HorizontalDoppelBar; a style placed after
    // it would not be tested until this bound moves.
    for (int s = 0; s <= int(TFStyle::HorizontalDoppelBar); ++s)
      out.push_back({"gradient",
                     [this, s](HDC dc, int w, int h) {
                       gradient.SetFillStyle(TFStyle(s));
                       zun::PaintGradient(gradient, dc, w, h, *gradient.ColorsInbetween(),
                                          clBtnFace, true);
                     },
                     [this, s](QPainter& p, const QRect& r) {
                       gradient.SetFillStyle(TFStyle(s));
                       qt::PaintGradient(p, r, gradient);
                     }});
    out.push_back({"frame",
                   [this](HDC dc, int w, int h) {
                     TRect r = Rect(0, 0, w, h);
                     zun::DrawFrame(frame, dc, r);
                   },
                   [this](QPainter& p, const QRect& r) { qt::DrawFrame(p, r, frame); }});
    out.push_back({"3D text",
                   [this](HDC dc, int w, int h) {
                     zun::Draw3DText(font3D, font, dc, Rect(0, 0, w, h), "Zun", DT_CENTER);
                   },
                   [this](QPainter& p, const QRect& r) {
                     qt::Draw3DText(p, r, font3D, font, "Zun", DT_CENTER);
                   }});
    out.push_back(
        {"texture", [this](HDC dc, int w, int h) { zun::PaintTexture(texture, dc, w, h, clLime); },
         [this](QPainter& p, const QRect& r) { qt::PaintTexture(p, r, texture, clLime); }});
    out.push_back({"brush fill",
                   [this](HDC dc, int w, int h) { zun::PaintBrushFill(brush, dc, w, h); },
                   [this](QPainter& p, const QRect& r) { qt::PaintBrushFill(p, r, brush); }});
    for (TBStyle style : {TBStyle::bGradient, TBStyle::bTexture, TBStyle::bBrushFillSolidColor})
      out.push_back({"background",
                     [this, style](HDC dc, int w, int h) {
                       background.SetBackgroundStyle(style);
                       zun::PaintBackground(background, dc, w, h, true);
                     },
                     [this, style](QPainter& p, const QRect& r) {
                       background.SetBackgroundStyle(style);
                       qt::PaintBackground(p, r, background);
                     }});
    return out;
  }

  TGradient gradient{nullptr};
  TFrame frame{nullptr};
  TFont3D font3D{nullptr};
  TFont font;
  TTexture texture{nullptr};
  TBrushFill brush{nullptr};
  TBackground background{nullptr};
};

TEST_F(PainterEntries, SamePixelsAsACanvasPlainAndTranslated) {
  for (const Entry& e : Entries()) {
    SCOPED_TRACE(e.name);
    const Bitmap want = OnCanvas(e);
    const QImage plain = OnQt(e, {0, 0});
    // FromQt drops the alpha, so the pixel comparison below could not notice a see-through pixel;
    // it is checked apart here, over the whole surface.
    EXPECT_TRUE(Opaque(plain));
    EXPECT_TRUE(SamePixels(want, FromQt(plain.copy(0, 0, kW, kH))));
    // Moved by the rectangle and by the painter's translation alike; nothing around it touched.
    const QImage moved = OnQt(e, {5, 3}, [](QPainter& p) { p.translate(12, 7); });
    // The rectangle's (5, 3) and the translation's (12, 7) add up to (17, 10).
    EXPECT_TRUE(SamePixels(want, FromQt(moved.copy(17, 10, kW, kH))));
    QImage around = moved;
    // Paints the entry's own place over with the under colour, so that a single colour must be
    // left everywhere. The temporary painter ends with this statement, before the pixels are read.
    QPainter(&around).fillRect(17, 10, kW, kH, QColor(0xFF, 0x00, 0xFF));
    EXPECT_EQ(around.pixel(0, 0), around.pixel(around.width() - 1, around.height() - 1));
    // The assertion leaves the test at the first stray pixel, instead of reporting thousands;
    // later entries are then not tried.
    for (int y = 0; y < around.height(); ++y)
      for (int x = 0; x < around.width(); ++x)
        ASSERT_EQ(around.pixel(x, y), 0xFFFF00FFu) << x << "," << y;
  }
}

// The entry still gets its full rectangle, so a gradient or text must keep its place and only be
// cut off, not be fitted into the clip. The clip keeps columns 10 to 29 and rows 6 to 20.
TEST_F(PainterEntries, TheClipHolds) {
  const QRect clip(10, 6, 20, 15);
  for (const Entry& e : Entries()) {
    SCOPED_TRACE(e.name);
    Bitmap want = OnCanvas(e);
    // Outside the clip the surface stays as it was.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!clip.contains(x, y)) want.Row(y)[x] = kUnder;
    const QImage clipped = OnQt(e, {0, 0}, [&](QPainter& p) { p.setClipRect(clip); });
    EXPECT_TRUE(SamePixels(want, FromQt(clipped.copy(0, 0, kW, kH))));
  }
}

TEST(DrawPicture, OpaqueOnAPremultipliedSurfaceAndThePictureUnchanged) {
  Bitmap picture(3, 2);
  picture.Fill(0x123456);
  picture.Row(1)[2] = 0xABCDEF;
  const Bitmap kept = picture;
  QImage surface(8, 6, QImage::Format_ARGB32_Premultiplied);
  surface.fill(Qt::transparent);
  {
    QPainter p(&surface);
    // Only the area asked for, whole pixels at a scale of 2, nearest neighbour.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Source column x lands on surface columns 2x and 2x + 1, and rows likewise; the area asked
    // for is not moved to the origin. Column 1 thus fills 2 and 3, column 2 fills 4 and 5, and the
    // two rows fill 0 to 3.
    zun::qt::DrawPicture(p, picture, Rect(1, 0, 3, 2), QPointF(0, 0), 2);
  }
  EXPECT_TRUE(picture == kept);
  EXPECT_EQ(surface.pixel(1, 0), 0u);  // column 0 was not asked for
  for (int y : {0, 1}) EXPECT_EQ(surface.pixel(2, y), 0xFF123456u);
  // Surface rows 2 and 3 come from picture row 1, whose last pixel differs. The change from column
  // 3 to 4 must be sharp: smoothing would mix the two colours there, although the painter has the
  // hint set.
  for (int y : {2, 3}) {
    EXPECT_EQ(surface.pixel(3, y), 0xFF123456u);
    EXPECT_EQ(surface.pixel(4, y), 0xFFABCDEFu);
    EXPECT_EQ(surface.pixel(5, y), 0xFFABCDEFu);
  }
  // The first pixel to the right of the area and the first row below it are still fully
  // transparent.
  EXPECT_EQ(surface.pixel(6, 0), 0u);
  EXPECT_EQ(surface.pixel(0, 4), 0u);
}

}  // namespace
