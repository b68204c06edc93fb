/*
 * Tests the TBackground component and PaintBackground, which draws what it describes. The painting
 * tests compare bitmaps with reference pictures, with pictures computed pixel by pixel, or with
 * the output of the gradient and texture painters. The component tests attach TTestClient controls
 * through TBackgroundLink and count repaint requests, while ChangeLog or TBgTestForm records the
 * OnChanged senders. The teardown tests destroy background, controls and owner in different
 * orders, and several rely on a sanitizer build to notice a freed object being used. The last test
 * reads and writes a form layout.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "decoration/GradientRenderer.h"
#include "decoration/TextureRenderer.h"
#include "decoration/ZunTBackground.h"
#include "platform/classes/Streaming.h"
#include "platform/forms/Controls.h"
#include "platform/graphics/Image.h"
#include "support/ClippedPaint.h"
#include "support/PixelCompare.h"
#include "tools/zun-paint/kinds/Cases.h"

namespace bg_test {
using namespace zun;
using namespace zun::platform;

// A client that counts its repaint requests and holds the background through a link. With
// `forward` false it ignores removal notices, as a careless control would.
class TTestClient : public TGraphicControl {
  ZUN_CLASS(TTestClient, TGraphicControl)
 public:
  explicit TTestClient(TComponent* owner, bool forward = true)
      : TGraphicControl(owner), forward_(forward) {}
  // Counts without calling the inherited method, so a test sees the exact number of requests.
  void Invalidate() override { ++invalidated; }
  // Two links let one control take the same background in two roles, which lists it twice among
  // the clients.
  TBackgroundLink background{this};
  TBackgroundLink fontBackground{this};
  int invalidated = 0;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TGraphicControl::Notification(component, operation);
    // Without forwarding, the links learn of a dying background only if the background itself
    // tells them.
    if (!forward_) return;
    background.Notification(component, operation);
    fontBackground.Notification(component, operation);
  }

 private:
  bool forward_;
};

// A root whose handler a layout can name for OnChanged.
class TBgTestForm : public TDataModule {
  ZUN_CLASS(TBgTestForm, TDataModule)
 public:
  explicit TBgTestForm(TComponent* owner) : TDataModule(owner) {}
  // Records the sender of each call, so the length of the list is also the number of
  // notifications.
  void BgChanged(TObject* sender) { senders.push_back(sender); }
  std::vector<TObject*> senders;
};

// The published name is the one the layout test writes after "OnChanged =", so the two have to
// stay the same.
ZUN_PUBLISHED(TTestClient)
ZUN_PUBLISHED(TBgTestForm, PublishedMethod("BgChanged", &TBgTestForm::BgChanged))
ZUN_REGISTER_CLASS(TBgTestForm)

struct ChangeLog {
  // One entry per OnChanged call, in order.
  std::vector<TObject*> senders;
  void Changed(TObject* s) { senders.push_back(s); }
};

}  // namespace bg_test

namespace {
using namespace bg_test;
namespace fs = std::filesystem;

constexpr uint32_t kBlue = 0x0000FF;  // as pixels, 0x00RRGGBB

// The colour is a pixel, 0x00RRGGBB, not a TColor, whose red and blue are the other way round.
Bitmap Plain(int w, int h, uint32_t px) {
  Bitmap b(w, h);
  b.Fill(px);
  return b;
}

// Has no owner, so the returned pointer alone keeps the background alive.
TComponentPtr<TBackground> NewBackground() {
  return TComponentPtr<TBackground>(new TBackground(nullptr));
}

// w and h size the bitmap, W and H the rectangle to paint. Where the bitmap is larger, the colour
// underneath must survive.
Bitmap Painted(const TBackground& bg, int w, int h, bool forward, int W, int H,
               uint32_t under = kBlue) {
  Bitmap dest = Plain(w, h, under);
  DeviceContext dc(&dest);
  PaintBackground(bg, &dc, W, H, forward);
  return dest;
}

// --- the handed-out brush-pattern references

struct RefCase {
  std::string name;
  paint::Case c;
};
void PrintTo(const RefCase& rc, std::ostream* os) { *os << "brush case " << rc.name; }

// Lines that ParseCaseLine does not take as a case are skipped but still counted, so the number
// passed is the line's place in the file. A file that cannot be opened gives an empty list.
std::vector<RefCase> BrushCases() {
  std::vector<RefCase> out;
  std::ifstream in(fs::path(ZUN_TEST_REFERENCE_DIR) / "brush" / "cases.txt");
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    paint::Case c;
    if (paint::ParseCaseLine(line, ++no, c)) out.push_back({c.Str("name"), c});
  }
  return out;
}

class BrushReference : public ::testing::TestWithParam<RefCase> {};

TEST_P(BrushReference, MatchesExactly) {
  const RefCase& rc = GetParam();
  const Bitmap actual = paint::RenderCase(rc.c, "");
  // The expected picture is found by the case's name, so each case line needs a PNG of the same
  // name.
  const Bitmap expected =
      LoadPNG((fs::path(ZUN_TEST_REFERENCE_DIR) / "brush" / (rc.name + ".png")).string());
  EXPECT_TRUE(zun::test::SamePixels(expected, actual)) << rc.name;
}

INSTANTIATE_TEST_SUITE_P(HandedOut, BrushReference, ::testing::ValuesIn(BrushCases()),
                         [](const ::testing::TestParamInfo<RefCase>& info) {
                           // Test names may hold only letters, digits and underscores. No index is
                           // added, so two case names that differ only in other characters, such
                           // as a-b and a_b, would collide.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// An unreadable case file would leave the suite above with nothing to compare. Adding or removing
// a reference case means changing this number too.
TEST(BrushReferenceSet, IsThere) { EXPECT_EQ(BrushCases().size(), 12u); }

// --- PaintBackground

TEST(PaintBackground, BrushPatternTable) {
  // Every style in both modes, with a plain colour, white and a system colour that is white
  // now; the target's blue never shows, not even between the hatch lines.
  const TColor colours[] = {clRed, clWhite, clBtnHighlight};
  // As a TColor this has red 0xB0, green 0xA0 and blue 0, so its pixel is 0xB0A000. Three
  // different channels make a swap of red and blue visible.
  const TColor solid = 0x00A0B0;
  const uint32_t solidPx = ColorRefToPixel(ColorToRGB(solid));
  // Counts through the enum's values from 0, so it relies on bsDiagCross being the last style.
  for (int s = 0; s <= int(bsDiagCross); ++s)
    for (TColor colour : colours)
      for (bool onSolid : {false, true}) {
        auto bg = NewBackground();
        bg->BrushFill()->SetBrushStyle(TBrushStyle(s));
        bg->BrushFill()->SetBrushColor(colour);
        bg->SetSolidColor(solid);
        bg->SetBackgroundStyle(onSolid ? TBStyle::bBrushFillSolidColor
                                       : TBStyle::bBrushFillUseCurrent);
        // The painted rectangle is two pixels smaller each way than the target, so a blue border
        // must remain at the right and bottom.
        const Bitmap got = Painted(*bg, 21, 13, true, 19, 11);
        const uint32_t brushPx = ColorRefToPixel(ColorToRGB(colour));
        Bitmap want = Plain(21, 13, kBlue);
        for (int y = 0; y < 11; ++y)
          for (int x = 0; x < 19; ++x) {
            // bsSolid marks each pixel as brush and bsClear marks none. The styles from
            // bsHorizontal on ask HatchBit, whose pattern numbers start at 0 for bsHorizontal.
            bool line = s == int(bsSolid);
            if (s >= int(bsHorizontal)) line = HatchBit(s - int(bsHorizontal), x, y);
            uint32_t px = line ? brushPx : 0xFFFFFF;
            // The solid colour replaces whatever came out white, not just the gaps. A clRed cross
            // keeps its red lines on 0xB0A000, but a clWhite cross vanishes and the whole
            // rectangle is 0xB0A000.
            if (onSolid && px == 0xFFFFFF) px = solidPx;
            want.Row(y)[x] = px;
          }
        EXPECT_TRUE(zun::test::SamePixels(want, got))
            << "style " << s << " colour " << std::hex << colour << " onSolid " << onSolid;
      }
}

TEST(PaintBackground, SolidAndForwardOnlyMattersForTheGradient) {
  auto bg = NewBackground();
  // A new background is the Horizontal gradient from silver to gray; Forward false reverses.
  for (bool forward : {true, false}) {
    Bitmap want = Plain(40, 20, kBlue);
    DeviceContext dc(&want);
    // The expected picture is always painted forwards with the two ends swapped by hand. That
    // equals a reversed gradient here because there are no in-between colours, whose order the
    // direction leaves alone.
    PaintGradientSettings(
        {TFStyle::Horizontal, forward ? clSilver : clGray, forward ? clGray : clSilver, 16}, {},
        &dc, 37, 17, clBtnFace, true);
    EXPECT_TRUE(zun::test::SamePixels(want, Painted(*bg, 40, 20, forward, 37, 17))) << forward;
  }
  // Makes sure the two directions really differ, otherwise the loop above could not tell them
  // apart.
  EXPECT_FALSE(zun::test::SamePixels(Painted(*bg, 40, 20, true, 37, 17),
                                     Painted(*bg, 40, 20, false, 37, 17)));

  // One odd pixel in a corner of the tile makes a shifted, mirrored or flipped tile show up.
  Bitmap tile = Plain(3, 2, 0x102030);
  tile.Row(1)[2] = 0xF0E0D0;
  TBitmap image(3, 2);
  for (int y = 0; y < 2; ++y) std::copy(tile.Row(y), tile.Row(y) + 3, image.ScanLine(y));
  bg->Texture()->SetImage(&image);
  bg->BrushFill()->SetBrushStyle(bsCross);
  bg->SetSolidColor(clLime);
  // The gradient is left out, as the one style for which the direction matters.
  for (TBStyle style : {TBStyle::bTexture, TBStyle::bSolidcolor, TBStyle::bBrushFillUseCurrent,
                        TBStyle::bBrushFillSolidColor}) {
    bg->SetBackgroundStyle(style);
    EXPECT_TRUE(zun::test::SamePixels(Painted(*bg, 30, 20, true, 25, 15),
                                      Painted(*bg, 30, 20, false, 25, 15)))
        << int(style);
  }
  bg->SetBackgroundStyle(TBStyle::bTexture);
  Bitmap want = Plain(30, 20, kBlue);
  DeviceContext dc(&want);
  // The texture style must give the same picture as the texture painter called directly, with the
  // background's solid colour as its last argument.
  PaintTexture(*bg->Texture(), &dc, 25, 15, clLime);
  EXPECT_TRUE(zun::test::SamePixels(want, Painted(*bg, 30, 20, true, 25, 15)));

  bg->SetBackgroundStyle(TBStyle::bSolidcolor);
  // Replaces the bitmap that dc draws on. dc is not used after this, and the expected pixels are
  // written straight into the rows.
  want = Plain(30, 20, kBlue);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 25; ++x) want.Row(y)[x] = 0x00FF00;
  EXPECT_TRUE(zun::test::SamePixels(want, Painted(*bg, 30, 20, true, 25, 15)));
}

TEST(PaintBackground, FollowsTheTargetOrigin) {
  auto bg = NewBackground();
  bg->SetSolidColor(clRed);
  bg->SetBackgroundStyle(TBStyle::bBrushFillSolidColor);
  // A clear brush on the solid colour has no lines, so the rectangle is plain red and only its
  // position is tested.
  bg->BrushFill()->SetBrushStyle(bsClear);
  Bitmap dest = Plain(10, 10, kBlue);
  DeviceContext dc(&dest);
  dc.SetViewportOrg(4, 3);
  PaintBackground(*bg, &dc, 3, 2, true);
  Bitmap want = Plain(10, 10, kBlue);
  // The 3x2 rectangle starts at the origin (4, 3), so it covers columns 4 to 6 and rows 3 and 4.
  for (int y = 3; y < 5; ++y)
    for (int x = 4; x < 7; ++x) want.Row(y)[x] = 0xFF0000;
  EXPECT_TRUE(zun::test::SamePixels(want, dest));
}

// The brush fill composes only what its target shows, its hatch aligned to the picture's origin
// whatever the clip and the origin, odd ones included.
TEST(PaintBackground, ABrushFillClippedToPartOfThePictureIsPartOfTheWholeFill) {
  auto bg = NewBackground();
  bg->BrushFill()->SetBrushColor(clRed);
  bg->SetSolidColor(clLime);
  // Clips in picture coordinates: the whole picture, one pixel less on each side, a single row, an
  // inner part, and two that reach past a corner. The fifth shows just the pixel (36, 22).
  const TRect clips[] = {Rect(0, 0, 37, 23), Rect(1, 1, 36, 22),   Rect(3, 5, 10, 6),
                         Rect(7, 2, 30, 13), Rect(36, 22, 40, 30), Rect(-2, -1, 5, 3)};
  for (TBStyle style : {TBStyle::bBrushFillUseCurrent, TBStyle::bBrushFillSolidColor})
    for (TBrushStyle brush : {bsDiagCross, bsBDiagonal, bsHorizontal, bsSolid, bsClear}) {
      bg->SetBackgroundStyle(style);
      bg->BrushFill()->SetBrushStyle(brush);
      const auto paint = [&](HDC dc) { PaintBackground(*bg, dc, 37, 23, true); };
      // Odd and negative origins would shift the hatch if it were aligned to the bitmap or to the
      // clip instead of the picture.
      for (TPoint origin : {TPoint{0, 0}, TPoint{3, 1}, TPoint{-5, -2}})
        for (TRect c : clips) {
          // The clip is wanted in device coordinates, so the origin is added. Rect(3, 5, 10, 6) at
          // origin (-5, -2) becomes (-2, 3, 5, 4).
          const TRect device{c.Left + origin.X, c.Top + origin.Y, c.Right + origin.X,
                             c.Bottom + origin.Y};
          EXPECT_TRUE(zun::test::ClippedPaintMatches(paint, 45, 30, origin, device))
              << int(style) << " brush " << int(brush);
        }
    }
}

TEST(PaintBackground, EmptyAndNegativeSizes) {
  auto bg = NewBackground();
  const Bitmap untouched = Plain(8, 8, kBlue);
  for (TBStyle style : {TBStyle::bTexture, TBStyle::bSolidcolor, TBStyle::bBrushFillUseCurrent,
                        TBStyle::bBrushFillSolidColor}) {
    bg->SetBackgroundStyle(style);  // the texture's image is empty
    // A zero width or height is not an error: the call returns normally and draws nothing.
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}})
      EXPECT_TRUE(zun::test::SamePixels(untouched, Painted(*bg, 8, 8, true, w, h)))
          << int(style) << " " << w << "x" << h;
  }
  bg->SetBackgroundStyle(TBStyle::bTexture);
  EXPECT_TRUE(zun::test::SamePixels(untouched, Painted(*bg, 8, 8, true, 5, 5)))
      << "an empty texture paints nothing";
  // For a negative size the two brush fills raise an error, unlike the quiet return for zero.
  for (TBStyle style : {TBStyle::bBrushFillUseCurrent, TBStyle::bBrushFillSolidColor}) {
    bg->SetBackgroundStyle(style);
    for (auto [w, h] : {std::pair{-1, 5}, std::pair{5, -3}}) {
      // Built here and not through Painted, so the target can still be compared after the
      // exception.
      Bitmap dest = Plain(8, 8, kBlue);
      DeviceContext dc(&dest);
      try {
        PaintBackground(*bg, &dc, w, h, true);
        ADD_FAILURE() << "no error for " << w << "x" << h;
      } catch (const EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Out of system resources");
      }
      // The error has to come before the first pixel is written.
      EXPECT_TRUE(zun::test::SamePixels(untouched, dest));
    }
  }
}

// --- the component

TEST(Background, ConstructionAndPublishedOrder) {
  TComponentPtr<TBgTestForm> form(new TBgTestForm(nullptr));
  ChangeLog log;
  auto* bg = new TBackground(form.get());
  EXPECT_EQ(bg->BackgroundStyle(), TBStyle::bGradient);
  EXPECT_EQ(bg->SolidColor(), clBtnFace);
  EXPECT_FALSE(bg->OnChanged().Assigned());
  EXPECT_TRUE(bg->Clients().empty());
  // The three settings objects belong to the background, so they can be used as long as it lives.
  EXPECT_EQ(bg->Texture()->Owner(), bg);
  EXPECT_EQ(bg->Gradient()->Owner(), bg);
  EXPECT_EQ(bg->BrushFill()->Owner(), bg);
  EXPECT_EQ(bg->Gradient()->BeginColor(), clSilver);
  EXPECT_EQ(bg->BrushFill()->BrushStyle(), bsSolid);

  // The order matters as well as the names, because layouts are written in published order and
  // loading runs the setters in the order of the lines.
  std::vector<std::string> names;
  for (const auto* p : TBackground::StaticClassInfo().Properties)
    if (p->Name != "Left" && p->Name != "Top") names.push_back(p->Name);  // design position
  const std::vector<std::string> want{"Name",      "Tag",        "Aboutcomponent",
                                      "Texture",   "Gradient",   "BrushFill",
                                      "OnChanged", "SolidColor", "BackgroundStyle"};
  EXPECT_EQ(names, want);
}

TEST(Background, ChangePropagation) {
  TComponentPtr<TBgTestForm> form(new TBgTestForm(nullptr));
  auto* bg = new TBackground(form.get());
  auto* a = new TTestClient(form.get());
  auto* b = new TTestClient(form.get());
  a->background.Set(bg);
  a->fontBackground.Set(bg);  // listed twice
  b->background.Set(bg);
  // Clients are listed in the order they were attached, one entry per link and not per control.
  ASSERT_EQ(bg->Clients(), (std::vector<TControl*>{a, a, b}));
  ChangeLog log;
  bg->SetOnChanged(TNotifyEvent(&log, &ChangeLog::Changed));

  // The single in-between line is what adds the third notification to the "Gradient assigned" row
  // below.
  auto grad = std::make_unique<TGradient>(nullptr);
  grad->ColorsInbetween()->Add("clRed");
  TBrushFill fill(nullptr);
  fill.SetBrushStyle(bsCross);
  TTexture tex(nullptr);
  const struct {
    const char* what;
    std::function<void()> write;
    // How many times the write must notify. A plain setter notifies once, even when the value
    // stays the same, and assigning a whole settings object notifies more than once.
    int runs;
  } rows[] = {
      {"SolidColor, current value", [&] { bg->SetSolidColor(bg->SolidColor()); }, 1},
      {"BackgroundStyle", [&] { bg->SetBackgroundStyle(TBStyle::bTexture); }, 1},
      {"Gradient.BeginColor", [&] { bg->Gradient()->SetBeginColor(clRed); }, 1},
      {"Texture.ImageStyle", [&] { bg->Texture()->SetImageStyle(TImgStyle::isCenter); }, 1},
      {"BrushFill assigned", [&] { bg->SetBrushFill(&fill); }, 2},
      {"Texture assigned", [&] { bg->SetTexture(&tex); }, 2},
      // The in-between lines notify once more while they are copied.
      {"Gradient assigned", [&] { bg->SetGradient(grad.get()); }, 3},
      {"OnChanged", [&] { bg->SetOnChanged(TNotifyEvent(&log, &ChangeLog::Changed)); }, 0},
  };
  for (const auto& r : rows) {
    // Cleared for each row, so that its count does not include earlier writes. The writes
    // themselves add up, which the checks after the loop use.
    a->invalidated = b->invalidated = 0;
    log.senders.clear();
    r.write();
    // a is listed twice and is asked to repaint once per entry. For "Gradient assigned", 3 runs
    // mean 6 requests for a and 3 for b.
    EXPECT_EQ(a->invalidated, 2 * r.runs) << r.what;
    EXPECT_EQ(b->invalidated, r.runs) << r.what;
    // The sender is the background itself, even when the change was made in one of its settings
    // objects.
    EXPECT_EQ(log.senders, std::vector<TObject*>(size_t(r.runs), bg)) << r.what;
  }
  EXPECT_EQ(bg->BrushFill()->BrushStyle(), bsCross);
  // Text() ends each line with a carriage return and line feed, the last one included.
  EXPECT_EQ(bg->Gradient()->ColorsInbetween()->Text(), "clRed\r\n");

  // Taking one role out leaves the other.
  a->fontBackground.Set(nullptr);
  EXPECT_EQ(bg->Clients(), (std::vector<TControl*>{a, b}));
}

TEST(Background, AssignmentErrorsChangeNothing) {
  auto bg = NewBackground();
  ChangeLog log;
  bg->SetOnChanged(TNotifyEvent(&log, &ChangeLog::Changed));
  bg->BrushFill()->SetBrushColor(clRed);
  // Setting the brush colour has just notified, so the log is emptied before the assignments that
  // must not notify.
  log.senders.clear();
  // Returns the error's text, or "no error" when nothing was raised, so a missing exception fails
  // as a plain text mismatch.
  auto message = [](const std::function<void()>& f) -> std::string {
    try {
      f();
    } catch (const EConvertError& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_EQ(message([&] { bg->SetTexture(nullptr); }), "Cannot assign a nil to a TTexture");
  EXPECT_EQ(message([&] { bg->SetGradient(nullptr); }), "Cannot assign a nil to a TGradient");
  EXPECT_EQ(message([&] { bg->SetBrushFill(nullptr); }), "Cannot assign a nil to a TBrushFill");
  // A refused assignment keeps the old settings, and the empty log shows that it did not notify
  // either.
  EXPECT_EQ(bg->BrushFill()->BrushColor(), clRed);
  EXPECT_TRUE(log.senders.empty());
}

// --- teardown: neither side is touched once the other has gone

TEST(BackgroundTeardown, OwnerDestroysControlsFirst) {
  // An owner frees its components last to first, without removal notices between them.
  TComponentPtr<TBgTestForm> form(new TBgTestForm(nullptr));
  // Created first and therefore freed last. By then careless and careful are gone, and the
  // background must no longer reach them.
  auto* bg = new TBackground(form.get());
  auto* careful = new TTestClient(form.get());
  auto* careless = new TTestClient(form.get(), false);
  careful->background.Set(bg);
  careless->background.Set(bg);
  careless->fontBackground.Set(bg);
  form.reset();  // the sanitizer build fails here on any use of a freed object
}

TEST(BackgroundTeardown, OwnerDestroysBackgroundFirst) {
  TComponentPtr<TBgTestForm> form(new TBgTestForm(nullptr));
  auto* careful = new TTestClient(form.get());
  auto* careless = new TTestClient(form.get(), false);
  // Created last and therefore freed first, while three links still refer to it. The careless
  // control passes no notice on to its two links, yet they must not use the background when they
  // go.
  auto* bg = new TBackground(form.get());
  careful->background.Set(bg);
  careless->background.Set(bg);
  careless->fontBackground.Set(bg);
  form.reset();
}

TEST(BackgroundTeardown, ControlGoesFirst) {
  // Free and plain delete, careful and careless: the background forgets the control.
  for (bool useFree : {true, false})
    for (bool forward : {true, false}) {
      TComponentPtr<TBgTestForm> form(new TBgTestForm(nullptr));
      auto* bg = new TBackground(form.get());
      auto* stays = new TTestClient(form.get());
      auto* goes = new TTestClient(form.get(), forward);
      // The list becomes goes, stays, goes. Both entries of the dying control have to be removed,
      // not just the first one found.
      goes->background.Set(bg);
      stays->background.Set(bg);
      goes->fontBackground.Set(bg);
      if (useFree)
        TComponent::Free(goes);
      else
        delete goes;
      EXPECT_EQ(bg->Clients(), std::vector<TControl*>{stays}) << useFree << forward;
      bg->SetSolidColor(clRed);
      // Exactly one request, from the colour change: neither attaching a control nor losing the
      // other one asks for a repaint.
      EXPECT_EQ(stays->invalidated, 1);
    }
}

TEST(BackgroundTeardown, BackgroundGoesFirst) {
  for (bool useFree : {true, false}) {
    TComponentPtr<TBgTestForm> form(new TBgTestForm(nullptr));
    auto* bg = new TBackground(form.get());
    auto* careful = new TTestClient(form.get());
    auto* careless = new TTestClient(form.get(), false);
    auto* raw = new TTestClient(form.get(), false);
    careful->background.Set(bg);
    careless->background.Set(bg);
    careless->fontBackground.Set(bg);
    // With no link there is nothing on the control's side to reset, so the background must simply
    // drop it.
    bg->AttachClient(raw);  // listed without a link
    if (useFree)
      TComponent::Free(bg);
    else
      delete bg;
    // The careless control ignores removal notices, so its links are empty here only because the
    // background cleared them itself.
    EXPECT_EQ(careful->background.Get(), nullptr);
    EXPECT_EQ(careless->background.Get(), nullptr);
    EXPECT_EQ(careless->fontBackground.Get(), nullptr);
    // Setting another background later must not reach the dead one.
    auto* next = new TBackground(form.get());
    careless->background.Set(next);
    EXPECT_EQ(next->Clients(), std::vector<TControl*>{careless});
    // The control outlived the background it was listed with, and its own end must not reach back
    // to it.
    delete raw;
  }
}

TEST(BackgroundTeardown, BackgroundOwnedByItsClient) {
  // The client goes first and takes the background with it as one of its own components.
  for (bool useFree : {true, false}) {
    // Has no owner, so the test frees it itself. There is nothing to check afterwards: the test
    // passes if the teardown touches no freed object.
    auto* client = new TTestClient(nullptr);
    auto* bg = new TBackground(client);
    client->background.Set(bg);
    client->fontBackground.Set(bg);
    if (useFree)
      TComponent::Free(client);
    else
      delete client;
  }
}

TEST(BackgroundTeardown, RemovedOrMovedWithoutDying) {
  TComponentPtr<TBgTestForm> form(new TBgTestForm(nullptr));
  TComponentPtr<TBgTestForm> other(new TBgTestForm(nullptr));
  auto* bg = new TBackground(form.get());
  auto* client = new TTestClient(form.get());
  client->background.Set(bg);
  // A control that only changes owner keeps painting with the background ...
  other->InsertComponent(client);
  // Moving takes the control off the first form without destroying it, so that removal must not be
  // taken for its end.
  EXPECT_EQ(bg->Clients(), std::vector<TControl*>{client});
  // ... and a background taken off the form is let go by the controls that hear of it.
  form->InsertComponent(client);
  // The control was put back on this form first, so that it is among the components told of the
  // removal. The background is taken off but not destroyed.
  form->RemoveComponent(bg);
  EXPECT_EQ(client->background.Get(), nullptr);
  EXPECT_TRUE(bg->Clients().empty());
  // After RemoveComponent no owner will free the background, so the test has to.
  TComponent::Free(bg);
}

TEST(BackgroundTeardown, AClientMovedToAnotherOwnerIsStillForgottenWhenItDies) {
  // Listed through a link or on its own, careful or careless: the move's removal notice must
  // not cost the background its notice of the client's end.
  for (bool linked : {true, false})
    for (bool forward : {true, false}) {
      SCOPED_TRACE(testing::Message() << "linked " << linked << " forward " << forward);
      TComponentPtr<TBgTestForm> form(new TBgTestForm(nullptr));
      TComponentPtr<TBgTestForm> other(new TBgTestForm(nullptr));
      auto* bg = new TBackground(form.get());
      auto* client = new TTestClient(form.get(), forward);
      if (linked)
        client->background.Set(bg);
      else
        bg->AttachClient(client);
      other->InsertComponent(client);
      // Still listed after the move. Only the delete below may take it off the list, although the
      // control now has a different owner from the background.
      EXPECT_EQ(bg->Clients(), std::vector<TControl*>{client});
      delete client;
      EXPECT_TRUE(bg->Clients().empty());
      bg->SetSolidColor(clRed);  // the sanitizer build fails here on a dangling client
    }
}

// --- form layouts

TEST(BackgroundLayout, StreamsInPublishedOrderAndLoadsThroughTheSetters) {
  TComponentPtr<TBgTestForm> form(new TBgTestForm(nullptr));
  // The same name as in the first line of the layout.
  form->SetName("BgForm");
  const std::string layout =
      "object BgForm: TBgTestForm\n"
      "  object Background1: TBackground\n"
      "    Gradient.FillStyle = Vertical\n"
      "    Gradient.ColorsInbetween.Strings = (\n"
      "      'clRed')\n"
      "    BrushFill.BrushStyle = bsCross\n"
      "    OnChanged = BgChanged\n"
      "    SolidColor = clRed\n"
      "    BackgroundStyle = bBrushFillSolidColor\n"
      "  end\n"
      "end\n";
  ReadComponentLayout(form.get(), layout);
  auto* bg = dynamic_cast<TBackground*>(form->FindComponent("Background1"));
  ASSERT_NE(bg, nullptr);
  // OnChanged comes before the two always-stored settings, so it runs twice while loading.
  EXPECT_EQ(form->senders, (std::vector<TObject*>{bg, bg}));
  EXPECT_EQ(bg->BackgroundStyle(), TBStyle::bBrushFillSolidColor);
  EXPECT_EQ(bg->SolidColor(), clRed);
  EXPECT_EQ(bg->Gradient()->FillStyle(), TFStyle::Vertical);
  EXPECT_EQ(bg->BrushFill()->BrushStyle(), bsCross);

  // Serves both as the text whose order is checked and as the reference for the copy below.
  const std::string text = WriteComponentLayoutText(form.get());
  const char* order[] = {"Texture.ImageStyle",   "Texture.TransparentColor",
                         "Gradient.FillStyle",   "Gradient.ColorsInbetween",
                         "BrushFill.BrushStyle", "OnChanged = BgChanged",
                         "SolidColor = clRed",   "BackgroundStyle = bBrushFillSolidColor"};
  // Each search starts where the previous name was found, so a name that appears only earlier in
  // the text fails like a missing one.
  size_t at = 0;
  for (const char* s : order) {
    const size_t found = text.find(s, at);
    ASSERT_NE(found, std::string::npos) << s << " missing or out of order in\n" << text;
    at = found;
  }
  // Read back into a fresh form: the same settings.
  TComponentPtr<TBgTestForm> copy(new TBgTestForm(nullptr));
  // The first form was loaded from text and this one goes through the binary form, so both ways
  // are covered. The copy is given no name beforehand, so the equal text below also shows that the
  // name was read back.
  ReadComponentLayout(copy.get(), WriteComponentLayoutBinary(form.get()));
  auto* bg2 = dynamic_cast<TBackground*>(copy->FindComponent("Background1"));
  ASSERT_NE(bg2, nullptr);
  EXPECT_EQ(WriteComponentLayoutText(copy.get()), text);
}

}  // namespace
