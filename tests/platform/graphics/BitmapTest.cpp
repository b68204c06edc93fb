/*
 * Checks bitmaps, the canvases that draw into them, the pictures that hold a graphic and the
 * layout text that streams them, mostly by comparing whole images after a round trip. Stripes
 * supplies the pixels, a Listener records who sent each change notice, and ErrorOf turns an
 * expected throw into its message. Serialized data is a four-byte count followed by a BMP file,
 * and DataOf builds that framing by hand so that tests can feed altered bytes to ReadData. Failed
 * operations are followed by a look at the object, which must still hold what it held before.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/classes/Streaming.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"

using namespace zun::platform;
using Bytes = std::vector<uint8_t>;

namespace {

// Keeps the senders in order of arrival, so one comparison checks both how many notices came and
// which object each one named.
struct Listener : TObject {
  std::vector<TObject*> senders;
  void Changed(TObject* sender) { senders.push_back(sender); }
  TNotifyEvent Event() { return TNotifyEvent(this, &Listener::Changed); }
};

// A picture of `colours` distinct colours in diagonal stripes.
void Stripes(TBitmap& b, int32_t w, int32_t h, uint32_t colours) {
  // Sizing comes first because ScanLine hands out rows of the present size.
  b.SetSize(w, h);
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* row = b.ScanLine(y);
    // The colour index is the diagonal x + y modulo colours, which must not be zero. A w by h
    // picture has sums up to w + h - 2, so 5 by 3 shows seven colours even when 200 are asked for.
    // The step 0x0B0D11 is odd, so different indices stay different under the 24-bit mask.
    for (int32_t x = 0; x < w; ++x)
      row[x] = (0x203040 + uint32_t((x + y) % colours) * 0x0B0D11) & 0xFFFFFF;
  }
}

// Gives two upper-case digits for each of the first n bytes, or fewer when the data is shorter, so
// a short result fails the comparison instead of reading past the end.
std::string Hex(std::string_view bytes, size_t n) {
  std::string out;
  char buf[3];
  for (size_t i = 0; i < n && i < bytes.size(); ++i) {
    // Without the cast a byte of 0x80 or above could be sign-extended where char is signed and
    // would print as FF. The buffer holds two digits and the terminator.
    std::snprintf(buf, sizeof buf, "%02X", uint8_t(bytes[i]));
    out += buf;
  }
  return out;
}

// Frames a BMP file as ReadData expects it. The count is taken from the vector itself, so a test
// that wants a wrong count has to alter the result afterwards.
std::string DataOf(const Bytes& bmp) {
  std::string d;
  const uint32_t n = uint32_t(bmp.size());
  // Lowest byte first, whatever the host's byte order: 0x176 becomes 76 01 00 00.
  for (int i = 0; i < 4; ++i) d.push_back(char(n >> (8 * i)));
  d.append(bmp.begin(), bmp.end());
  return d;
}

// The process id and the test name keep parallel runs and different tests apart. It has to be
// created inside a running test, since current_test_info() is null elsewhere. The directory goes
// with everything in it when the object leaves scope.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("zun-bitmap-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// E is caught before std::exception, so the wanted type gives its bare message. Another standard
// exception, or none, gives a text that no test expects, and the failed comparison then shows what
// happened.
template <class E, class F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return std::string("wrong exception: ") + e.what();
  }
  return "no error";
}

// Holds one of each graphics object as a layout streams them.
class TGfxHolder : public TComponent {
  ZUN_CLASS(TGfxHolder, TComponent)
 public:
  explicit TGfxHolder(TComponent* owner) : TComponent(owner) {}
  TFont* Font() const { return font_.get(); }
  // The setters copy into the object the holder already owns. The caller keeps its argument, and
  // pointers from the getters stay good for the holder's lifetime.
  void SetFont(TFont* v) { font_->Assign(v); }
  TPen* Pen() const { return pen_.get(); }
  void SetPen(TPen* v) { pen_->Assign(v); }
  TBrush* Brush() const { return brush_.get(); }
  void SetBrush(TBrush* v) { brush_->Assign(v); }
  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(TBitmap* v) { glyph_->Assign(v); }
  TPicture* Picture() const { return picture_.get(); }
  void SetPicture(TPicture* v) { picture_->Assign(v); }

 private:
  std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
  std::unique_ptr<TPen> pen_ = std::make_unique<TPen>();
  std::unique_ptr<TBrush> brush_ = std::make_unique<TBrush>();
  std::unique_ptr<TBitmap> glyph_ = std::make_unique<TBitmap>();
  std::unique_ptr<TPicture> picture_ = std::make_unique<TPicture>();
};

// The layout test expects these properties in this order within one unbroken string, so moving an
// entry means changing that text too.
ZUN_PUBLISHED(TGfxHolder, ObjectProp("Font", &TGfxHolder::Font, &TGfxHolder::SetFont),
              ObjectProp("Pen", &TGfxHolder::Pen, &TGfxHolder::SetPen),
              ObjectProp("Brush", &TGfxHolder::Brush, &TGfxHolder::SetBrush),
              ObjectProp("Glyph", &TGfxHolder::Glyph, &TGfxHolder::SetGlyph),
              ObjectProp("Picture", &TGfxHolder::Picture, &TGfxHolder::SetPicture))
ZUN_REGISTER_CLASS(TGfxHolder)

}  // namespace

TEST(Bitmap, StartsEmptyAndGrowsWhiteKeepingItsPixels) {
  TBitmap b;
  EXPECT_TRUE(b.Empty());
  EXPECT_FALSE(b.Monochrome());
  b.SetSize(3, 2);
  b.ScanLine(1)[2] = 0x123456;
  Listener l;
  // Connected after the first sizing and the direct row write, so the two notices expected below
  // come from SetWidth and SetHeight alone.
  b.SetOnChange(l.Event());
  b.SetWidth(5);
  b.SetHeight(3);
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Height(), 3);
  EXPECT_EQ(b.Image().Pixel(2, 1), 0x123456u);
  EXPECT_EQ(b.Image().Pixel(4, 2), 0xFFFFFFu);
  EXPECT_EQ(l.senders, (std::vector<TObject*>{&b, &b}));
  b.SetWidth(5);  // no change, no notice
  EXPECT_EQ(l.senders.size(), 2u);

  EXPECT_EQ(ErrorOf<EOutOfResources>([&] { b.SetWidth(-1); }), "Out of system resources");
  // Each side fits an int32_t, but the product is 2^40 pixels. Like the negative width, it must
  // fail before the bitmap changes, as the width and pixel checks below confirm.
  EXPECT_EQ(ErrorOf<EOutOfResources>([&] { b.SetSize(1 << 20, 1 << 20); }),
            "Out of system resources");
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Image().Pixel(2, 1), 0x123456u);

  b.SetMonochrome(true);
  EXPECT_TRUE(b.Monochrome());
  EXPECT_EQ(b.PixelFormat(), pf1bit);
  EXPECT_EQ(b.Image().Pixel(2, 1), 0x000000u);  // dark grey-blue is nearer black
}

TEST(Bitmap, ItsCanvasDrawsIntoItAndEachOperationNotifies) {
  TBitmap b(6, 4);
  Listener l;
  b.SetOnChange(l.Event());
  b.Canvas()->Brush()->SetColor(clRed);
  // Right and bottom edges are excluded, so this fills columns and rows 1 and 2 and leaves (3, 3)
  // white. Setting the brush colour is no change of the bitmap, hence a single notice.
  b.Canvas()->FillRect(Rect(1, 1, 3, 3));
  EXPECT_EQ(b.Image().Pixel(1, 1), 0xFF0000u);
  EXPECT_EQ(b.Image().Pixel(3, 3), 0xFFFFFFu);
  EXPECT_EQ(b.Canvas()->Pixel(2, 2), clRed);
  EXPECT_EQ(l.senders, (std::vector<TObject*>{&b}));
  // Resizing keeps the canvas drawing into the same bitmap.
  b.SetSize(10, 10);
  // The brush is still red from before the resize, and the rectangle lies wholly in the area that
  // was added.
  b.Canvas()->FillRect(Rect(8, 8, 10, 10));
  EXPECT_EQ(b.Image().Pixel(9, 9), 0xFF0000u);
}

TEST(Bitmap, AssignMakesAnIndependentCopyAndNotifiesOnce) {
  TBitmap a, b;
  Stripes(a, 7, 5, 9);
  Listener l;
  b.SetOnChange(l.Event());
  b.Assign(&a);
  EXPECT_EQ(b.Image(), a.Image());
  EXPECT_EQ(l.senders, (std::vector<TObject*>{&b}));
  // Independence is checked both ways: filling a must leave b's first stripe colour, and the pixel
  // then set in b must not show in a, which is lime by now.
  a.Canvas()->Brush()->SetColor(clLime);
  a.Canvas()->FillRect(Rect(0, 0, 7, 5));
  EXPECT_EQ(b.Image().Pixel(0, 0), 0x203040u);
  b.Canvas()->SetPixel(1, 1, clBlue);
  EXPECT_EQ(a.Image().Pixel(1, 1), 0x00FF00u);

  b.Assign(nullptr);  // nothing to copy: an empty bitmap
  EXPECT_TRUE(b.Empty());

  TPen pen;
  // The message names the source first and the target second. It is raised in either direction,
  // and a keeps its size.
  EXPECT_EQ(ErrorOf<EConvertError>([&] { a.Assign(&pen); }), "Cannot assign a TPen to a TBitmap");
  EXPECT_EQ(ErrorOf<EConvertError>([&] { pen.Assign(&a); }), "Cannot assign a TBitmap to a TPen");
  EXPECT_EQ(a.Width(), 7);
}

TEST(Bitmap, DataIsAByteCountFollowedByTheBmpFile) {
  // 32 x 16 in 16 colours: the 374-byte (0x176) file of a classic 4-bit glyph.
  TBitmap glyph;
  // The size adds up as 14 bytes of file header, 40 of info header, 16 palette entries of 4 bytes
  // and 16 rows of 16 bytes: 14 + 40 + 64 + 256 = 374.
  Stripes(glyph, 32, 16, 16);
  glyph.SetPixelFormat(pf4bit);
  const std::string data = glyph.WriteData();
  // The same number appears twice: first as the count in front, then, after the letters BM, as the
  // size field of the BMP header.
  EXPECT_EQ(Hex(data, 10), "76010000424D76010000");
  EXPECT_EQ(data.size(), 4u + 0x176);
  EXPECT_EQ(data.substr(4),
            std::string(reinterpret_cast<const char*>(EncodeBMP(glyph.Image(), 4).data()), 0x176));

  TBitmap back;
  back.ReadData(data);
  EXPECT_EQ(back.Image(), glyph.Image());
  EXPECT_EQ(back.PixelFormat(), pf4bit);

  // An empty bitmap has no Data to write; as part of a picture it is a zero count.
  TBitmap empty;
  const TPropInfo* prop = TBitmap::StaticClassInfo().FindProperty("Data");
  ASSERT_NE(prop, nullptr);
  EXPECT_TRUE(prop->IsDefined);
  EXPECT_FALSE(prop->HasData(empty));
  EXPECT_TRUE(prop->HasData(glyph));
  EXPECT_EQ(empty.WriteData(), std::string(4, '\0'));
  // back held the glyph until here, so a zero count has to clear what was there and not merely be
  // accepted.
  back.ReadData(std::string(4, '\0'));
  EXPECT_TRUE(back.Empty());
}

TEST(Bitmap, WritesTheBytesItReadUntilItsPixelsChange) {
  TBitmap source;
  Stripes(source, 5, 3, 200);
  Bytes file = EncodeBMP(source.Image(), 8);
  file[6] = 'Z';  // reserved header bytes no encoder of ours writes
  file[7] = 'u';
  const std::string data = DataOf(file);

  TBitmap b;
  b.ReadData(data);
  // Equality needs the original bytes to be kept, because encoding afresh would lose the two marks
  // set above. Assign has to carry those bytes over to the copy as well.
  EXPECT_EQ(b.WriteData(), data);
  TBitmap copy;
  copy.Assign(&b);
  EXPECT_EQ(copy.WriteData(), data);

  b.Canvas()->SetPixel(0, 0, clBlack);
  const std::string redrawn = b.WriteData();
  EXPECT_NE(redrawn, data);
  TBitmap again;
  again.ReadData(redrawn);
  EXPECT_EQ(again.Image(), b.Image());
  EXPECT_EQ(again.PixelFormat(), pf8bit);  // still the depth it was read at

  // Taking the handle lets anyone draw, so the kept bytes go too.
  copy.Canvas()->Handle();
  EXPECT_NE(copy.WriteData(), data);

  // More colours than the palette holds: written with every colour kept.
  Stripes(again, 20, 20, 300);
  TBitmap wide;
  wide.ReadData(again.WriteData());
  EXPECT_EQ(wide.Image(), again.Image());
}

TEST(Bitmap, BadDataFailsAndLeavesTheBitmapAsItWas) {
  TBitmap b;
  Stripes(b, 4, 4, 5);
  const Bitmap before = b.Image();
  Bytes file = EncodeBMP(before, 24);
  // The count is computed before the last byte is dropped, so it promises one byte more than
  // follows. The next case is too short to hold even the count.
  std::string promisesMore = DataOf(file);
  promisesMore.pop_back();
  EXPECT_EQ(ErrorOf<EReadError>([&] { b.ReadData(promisesMore); }), "Stream read error");
  EXPECT_EQ(ErrorOf<EReadError>([&] { b.ReadData("\x05"); }), "Stream read error");
  // Here the count is right and the framing passes, so the failure comes from the content and has
  // a different exception type.
  Bytes junk(60, 0x41);
  EXPECT_NE(
      ErrorOf<EInvalidGraphic>([&] { b.ReadData(DataOf(junk)); }).find("Bitmap image is not valid"),
      std::string::npos);
  EXPECT_EQ(b.Image(), before);
}

TEST(Bitmap, SavesAndLoadsBmpAndPngFiles) {
  TempDir dir;
  TBitmap b;
  Stripes(b, 9, 6, 40);
  b.SaveToFile(dir.File("a.bmp"));
  b.SaveToFile(dir.File("a.PNG"));
  EXPECT_EQ(ReadWholeFile(dir.File("a.bmp"))[0], 'B');
  // A PNG file has its P in the second byte, a BMP its B in the first. The upper-case extension
  // shows that case does not matter in choosing the format.
  EXPECT_EQ(ReadWholeFile(dir.File("a.PNG"))[1], 'P');
  for (const char* name : {"a.bmp", "a.PNG"}) {
    TBitmap back;
    back.LoadFromFile(dir.File(name));
    EXPECT_EQ(back.Image(), b.Image()) << name;
  }
  // A BMP file comes back byte for byte.
  TBitmap loaded;
  loaded.LoadFromFile(dir.File("a.bmp"));
  loaded.SaveToFile(dir.File("b.bmp"));
  EXPECT_EQ(ReadWholeFile(dir.File("b.bmp")), ReadWholeFile(dir.File("a.bmp")));

  const std::string missing = dir.File("missing.bmp");
  // rfind from position 0 tests for a prefix, leaving open what the message says after the file
  // name.
  EXPECT_EQ(ErrorOf<EFOpenError>([&] {
              loaded.LoadFromFile(missing);
            }).rfind("Cannot open file \"" + missing + "\".", 0),
            0u);
  EXPECT_EQ(loaded.Width(), 9);
}

TEST(Canvas, DrawsGraphicsAtTheirSizeOrStretched) {
  TBitmap picture(2, 2);
  picture.Canvas()->SetPixel(0, 0, clRed);
  picture.Canvas()->SetPixel(1, 1, clBlue);
  TBitmap target(6, 6);
  target.Canvas()->Draw(1, 1, &picture);
  EXPECT_EQ(target.Image().Pixel(1, 1), 0xFF0000u);
  EXPECT_EQ(target.Image().Pixel(2, 2), 0x0000FFu);
  EXPECT_EQ(target.Image().Pixel(3, 3), 0xFFFFFFu);

  // Each source pixel becomes a 2 by 2 block: (3, 3) comes from the red (0, 0), (4, 4) from the
  // blue (1, 1) and (5, 2) from the white (1, 0).
  target.Canvas()->StretchDraw(Rect(2, 2, 6, 6), &picture);
  EXPECT_EQ(target.Image().Pixel(3, 3), 0xFF0000u);
  EXPECT_EQ(target.Image().Pixel(4, 4), 0x0000FFu);
  EXPECT_EQ(target.Image().Pixel(5, 2), 0xFFFFFFu);

  // A monochrome picture draws white in the brush colour and black in the font colour.
  TBitmap mask(2, 1);
  mask.SetMonochrome(true);
  mask.Canvas()->SetPixel(0, 0, clBlack);
  target.Canvas()->Brush()->SetColor(clYellow);
  target.Canvas()->Font()->SetColor(clGreen);
  target.Canvas()->Draw(0, 0, &mask);
  EXPECT_EQ(target.Image().Pixel(0, 0), 0x008000u);
  EXPECT_EQ(target.Image().Pixel(1, 0), 0xFFFF00u);

  target.Canvas()->Draw(0, 0, nullptr);  // nothing to draw
  TBitmap empty;
  target.Canvas()->Draw(0, 0, &empty);
}

TEST(Picture, DataNamesTheGraphicClassBeforeItsData) {
  TPicture p;
  EXPECT_FALSE(p.HasData());
  EXPECT_EQ(p.Graphic(), nullptr);
  Listener l;
  p.SetOnChange(l.Event());
  // Asking an empty picture for its bitmap creates one, which is a change of the picture in
  // itself.
  TBitmap* bmp = p.Bitmap();
  Stripes(*bmp, 3, 2, 4);
  const std::string data = p.WriteData();
  EXPECT_EQ(Hex(data, 8), "07544269746D6170");  // 07 "TBitmap"
  // The first eight bytes are the length and the seven letters, so from offset 8 on the data is
  // exactly what the bitmap writes alone.
  EXPECT_EQ(data.substr(8), bmp->WriteData());
  EXPECT_GE(l.senders.size(), 2u);  // the new bitmap, then each change of it
  for (TObject* s : l.senders) EXPECT_EQ(s, &p);

  TPicture back;
  back.ReadData(data);
  // Graphic is tested before Bitmap is called, since Bitmap would create an empty one and hide
  // that nothing was read.
  ASSERT_NE(back.Graphic(), nullptr);
  EXPECT_EQ(back.Bitmap()->Image(), bmp->Image());

  std::string unknown = data;
  // The replacement is also seven letters long, so the length byte stays true and only the class
  // is unknown. That empties the picture without an error, whereas a length of nine with four
  // letters behind it is a read error.
  unknown.replace(1, 7, "TMetaIm");
  back.ReadData(unknown);
  EXPECT_EQ(back.Graphic(), nullptr);
  EXPECT_EQ(ErrorOf<EReadError>([&] { back.ReadData("\x09TBit"); }), "Stream read error");
}

TEST(Picture, HoldsACopyOfWhatItIsGivenAndAssignsBothWays) {
  TBitmap b;
  Stripes(b, 4, 3, 6);
  TPicture p;
  p.SetGraphic(&b);
  ASSERT_NE(p.Graphic(), nullptr);
  EXPECT_NE(p.Graphic(), &b);
  EXPECT_EQ(p.Width(), 4);
  b.Canvas()->SetPixel(0, 0, clBlack);
  EXPECT_NE(p.Bitmap()->Image(), b.Image());

  TPicture q;
  q.Assign(&p);
  EXPECT_EQ(q.Bitmap()->Image(), p.Bitmap()->Image());
  TBitmap out;
  out.Assign(&q);  // a picture hands its graphic to a graphic
  EXPECT_EQ(out.Image(), p.Bitmap()->Image());
  q.Assign(nullptr);
  EXPECT_EQ(q.Graphic(), nullptr);
  // The same assignment worked while q held a bitmap; with no graphic to hand over it ends in the
  // usual conversion error.
  EXPECT_EQ(ErrorOf<EConvertError>([&] { out.Assign(&q); }),
            "Cannot assign a TPicture to a TBitmap");
  TFont f;
  EXPECT_EQ(ErrorOf<EConvertError>([&] { q.Assign(&f); }), "Cannot assign a TFont to a TPicture");
}

TEST(Picture, LoadsByFileExtension) {
  TempDir dir;
  TBitmap b;
  Stripes(b, 5, 5, 10);
  b.SaveToFile(dir.File("x.png"));
  TPicture p;
  p.LoadFromFile(dir.File("x.png"));
  EXPECT_EQ(p.Bitmap()->Image(), b.Image());
  p.SaveToFile(dir.File("y.bmp"));
  TPicture q;
  q.LoadFromFile(dir.File("y.bmp"));
  EXPECT_EQ(q.Bitmap()->Image(), b.Image());
  // The file does not exist, yet the complaint is about its extension, so that is examined before
  // anything is opened. The picture keeps its earlier graphic.
  EXPECT_EQ(ErrorOf<EInvalidGraphic>([&] { q.LoadFromFile(dir.File("z.gif")); }),
            "Unknown picture file extension (.gif)");
  EXPECT_NE(q.Graphic(), nullptr);
}

TEST(GraphicsLayout, StreamsFontsPensBrushesAndPicturesAsTheClassLibraryDoes) {
  TComponentPtr<TGfxHolder> h(new TGfxHolder(nullptr));
  h->SetName("Holder1");
  h->Font()->SetColor(clOlive);
  h->Font()->SetHeight(-16);
  h->Font()->SetStyle(fsBold);
  h->Pen()->SetColor(clRed);
  h->Brush()->SetStyle(bsCross);
  Stripes(*h->Glyph(), 2, 2, 3);
  // The expected text is one contiguous run, so it also proves that no further pen or brush
  // property is written between the changed ones.
  const std::string text = WriteComponentLayoutText(h.get());
  EXPECT_NE(text.find("  Font.Charset = DEFAULT_CHARSET\r\n"
                      "  Font.Color = clOlive\r\n"
                      "  Font.Height = -16\r\n"
                      "  Font.Name = 'MS Sans Serif'\r\n"
                      "  Font.Style = [fsBold]\r\n"
                      "  Pen.Color = clRed\r\n"
                      "  Brush.Style = bsCross\r\n"
                      "  Glyph.Data = {\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Size"), std::string::npos);
  EXPECT_EQ(text.find("Picture"), std::string::npos);  // no graphic, no Data

  h->Picture()->SetGraphic(h->Glyph());
  const std::string withPicture = WriteComponentLayoutText(h.get());
  // The bytes begin with the length and name of the class, as in a picture's own data.
  EXPECT_NE(withPicture.find("  Picture.Data = {\r\n    07544269746D6170"), std::string::npos)
      << withPicture;

  // The smart pointer owns the rebuilt component; r is only a typed view of it.
  TComponentPtr<TComponent> back(CreateFromLayout(withPicture));
  auto* r = dynamic_cast<TGfxHolder*>(back.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Font()->ToLogFont(), h->Font()->ToLogFont());
  EXPECT_EQ(r->Pen()->Color(), clRed);
  EXPECT_EQ(r->Brush()->Style(), bsCross);
  EXPECT_EQ(r->Glyph()->Image(), h->Glyph()->Image());
  EXPECT_EQ(r->Picture()->Bitmap()->Image(), h->Glyph()->Image());
  // Writing the rebuilt component again must give identical text, which covers streamed values not
  // compared one by one above.
  EXPECT_EQ(WriteComponentLayoutText(r), withPicture);
}
