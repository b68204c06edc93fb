// The flat button on a real form of the headless display: its states under scripted pointer
// input, what it paints when, its background link and its form layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ZunTOffice97Btn.h"
#include "platform/classes/Streaming.h"
#include "platform/forms/Application.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/HeadlessDisplay.h"
#include "support/ClippedPaint.h"
#include "support/PixelCompare.h"

namespace {
using namespace zun;
using namespace zun::platform;

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

std::string State(const TOffice97Btn* b) {
  return std::to_string(b->MouseInside()) + "," + std::to_string(b->Pressed()) + "," +
         std::to_string(b->PressOffset());
}

// Logs every paint with the state it paints.
class TLoggingBtn : public TOffice97Btn {
  ZUN_CLASS(TLoggingBtn, TOffice97Btn)
 public:
  explicit TLoggingBtn(TComponent* owner) : TOffice97Btn(owner) {}

 protected:
  void Paint() override {
    Log().push_back("paint " + State(this));
    TOffice97Btn::Paint();
  }
};
ZUN_PUBLISHED(TLoggingBtn)

// A form whose handlers log the button's events with the state they see.
class TBtnForm : public TForm {
  ZUN_CLASS(TBtnForm, TForm)
 public:
  explicit TBtnForm(TComponent* owner) : TForm(owner) {}
  void BtnClick(TObject* sender) {
    Log().push_back("click " + State(static_cast<TOffice97Btn*>(sender)));
  }
  void BtnDblClick(TObject*) { Log().push_back("dblclick"); }
  void BtnDown(TObject*, TMouseButton b, TShiftState, int32_t, int32_t) {
    Log().push_back(b == mbLeft ? "down left" : "down right");
  }
  void BtnUp(TObject*, TMouseButton b, TShiftState, int32_t, int32_t) {
    Log().push_back(b == mbLeft ? "up left" : "up right");
  }
};
ZUN_PUBLISHED(TBtnForm, PublishedMethod("BtnClick", &TBtnForm::BtnClick),
              PublishedMethod("BtnDblClick", &TBtnForm::BtnDblClick),
              PublishedMethod("BtnDown", &TBtnForm::BtnDown),
              PublishedMethod("BtnUp", &TBtnForm::BtnUp))
ZUN_REGISTER_CLASS(TBtnForm)

using Lines = std::vector<std::string>;

class Office97BtnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display().ClearEvents();
    display().AdvanceTime(10000);  // no double click with an earlier test's press
    Log().clear();
  }
  void TearDown() override {
    form_.reset();
    display().ClearEvents();
    Application().ProcessMessages();
  }
  THeadlessDisplay& display() { return *HeadlessDisplay(); }
  HWND W() { return form_->Handle(); }
  void Pump() { Application().ProcessMessages(); }

  // A white 200 x 100 form with a button at (10, 10), shown and painted, the log cleared.
  TLoggingBtn* ShowButton() {
    form_.reset(new TBtnForm(nullptr));
    form_->SetName("Form");
    form_->SetBorderStyle(bsNone);
    form_->SetBounds(0, 0, 200, 100);
    form_->SetColor(clWhite);
    auto* b = new TLoggingBtn(form_.get());
    b->SetName("Btn");
    b->SetCaption("");
    b->SetLeft(10);
    b->SetTop(10);
    b->SetParent(form_.get());
    b->SetOnClick(TNotifyEvent(form_.get(), &TBtnForm::BtnClick));
    b->SetOnDblClick(TNotifyEvent(form_.get(), &TBtnForm::BtnDblClick));
    b->SetOnMouseDown(TMouseEvent(form_.get(), &TBtnForm::BtnDown));
    b->SetOnMouseUp(TMouseEvent(form_.get(), &TBtnForm::BtnUp));
    form_->Show();
    Pump();
    Log().clear();
    return b;
  }
  uint32_t Px(int32_t x, int32_t y) { return display().Picture(W()).Pixel(x, y); }

  TComponentPtr<TBtnForm> form_;
};

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kSilver = 0xC0C0C0;
constexpr uint32_t kNavy = 0x000080, kAqua = 0x00FFFF, kTeal = 0x008080, kBlue = 0x0000FF;

}  // namespace

TEST_F(Office97BtnTest, ANewButton) {
  TComponentPtr<TOffice97Btn> b(new TOffice97Btn(nullptr));
  EXPECT_EQ(b->Width(), 100);
  EXPECT_EQ(b->Height(), 25);
  EXPECT_EQ(b->BorderColor(), clGray);
  EXPECT_EQ(b->LedNormal(), clNavy);
  EXPECT_EQ(b->LedIn(), clAqua);
  EXPECT_EQ(b->LedOut(), clTeal);
  EXPECT_EQ(b->RoundSize(), 20);
  EXPECT_EQ(b->Background(), nullptr);
  EXPECT_EQ(State(b.get()), "0,0,0");
  EXPECT_EQ(b->ControlStyle(), (TControlStyle{csCaptureMouse, csClickEvents, csSetCaption}));
  EXPECT_EQ(b->Font3D()->Owner(), b.get());
  EXPECT_EQ(b->AboutComponent()->OwningComponent(), b.get());
  EXPECT_TRUE(b->Font3D()->ThreeDimensional());
}

TEST_F(Office97BtnTest, TheLampFollowsThePointerAndThePress) {
  TLoggingBtn* b = ShowButton();
  // The LED cell starts at (7, 7) of the button, (8, 8) while down; (6, 6) of the cell is lit
  // in the LED colour, (4, 4) is the glint.
  const int32_t cell = 10 + 7;
  EXPECT_EQ(Px(cell + 6, cell + 6), kNavy);
  EXPECT_EQ(Px(cell + 4, cell + 4), kSilver);

  display().MoveTo(W(), 60, 20);
  Pump();
  EXPECT_EQ(State(b), "1,0,0");
  EXPECT_EQ(Px(cell + 6, cell + 6), kTeal);

  display().Press(W(), 60, 20);
  Pump();
  EXPECT_EQ(State(b), "1,1,1");
  EXPECT_EQ(Px(cell + 7, cell + 7), kAqua);
  EXPECT_EQ(Px(cell + 5, cell + 5), kSilver);  // the glint moved by one
  EXPECT_EQ(Px(cell + 4, cell + 4), kAqua);

  display().Release(W(), 60, 20);
  Pump();
  EXPECT_EQ(State(b), "1,0,0");
  EXPECT_EQ(Px(cell + 6, cell + 6), kTeal);
  EXPECT_EQ(Px(cell + 4, cell + 4), kSilver);
}

TEST_F(Office97BtnTest, AClickComesWhileTheButtonIsStillDown) {
  ShowButton();
  display().MoveTo(W(), 60, 20);
  display().Click(W(), 60, 20);
  Pump();
  EXPECT_EQ(Log(), (Lines{"paint 1,0,0", "paint 1,1,1", "down left", "click 1,1,1", "paint 1,0,0",
                          "up left"}));
}

TEST_F(Office97BtnTest, ADoubleClickIsTwoClicks) {
  ShowButton();
  display().MoveTo(W(), 60, 20);
  display().Click(W(), 60, 20);
  display().Click(W(), 60, 20);
  Pump();
  const Lines once{"paint 1,1,1", "down left", "click 1,1,1", "paint 1,0,0", "up left"};
  Lines expected{"paint 1,0,0"};
  expected.insert(expected.end(), once.begin(), once.end());
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(Log(), expected);
}

TEST_F(Office97BtnTest, DraggingOffBeforeTheReleaseIsNoClick) {
  TLoggingBtn* b = ShowButton();
  display().Press(W(), 60, 20);
  display().MoveTo(W(), 150, 80);
  Pump();
  EXPECT_EQ(State(b), "0,1,0");  // held outside
  display().Release(W(), 150, 80);
  Pump();
  EXPECT_EQ(Log(), (Lines{"paint 1,0,0", "paint 1,1,1", "down left", "paint 0,1,0", "paint 0,0,0",
                          "up left"}));
}

TEST_F(Office97BtnTest, TheRightButtonPressesTooButNeverClicks) {
  TLoggingBtn* b = ShowButton();
  display().MoveTo(W(), 60, 20);
  display().Click(W(), 60, 20, mbRight);
  Pump();
  EXPECT_EQ(Log(), (Lines{"paint 1,0,0", "paint 1,1,1", "down right", "paint 1,0,0", "up right"}));

  // Released away from the button (the right button does not capture), it stays held.
  Log().clear();
  display().Press(W(), 60, 20, mbRight);
  display().Release(W(), 150, 80, mbRight);
  Pump();
  EXPECT_EQ(State(b), "0,1,0");
  EXPECT_EQ(Log(), (Lines{"paint 1,1,1", "down right", "paint 0,1,0"}));
  // Coming back shows it down; a release over it lets it go.
  Log().clear();
  display().MoveTo(W(), 60, 20);
  display().Release(W(), 60, 20, mbRight);
  Pump();
  EXPECT_EQ(Log(), (Lines{"paint 1,1,1", "paint 1,0,0", "up right"}));
}

TEST_F(Office97BtnTest, AStateChangePaintsAtOnceOverWhatTheSurfaceShows) {
  ShowButton();
  // Something else draws over the button's place, outside any paint.
  form_->Canvas()->Brush()->SetColor(clRed);
  form_->Canvas()->FillRect(Rect(0, 0, 200, 100));
  Pump();
  Log().clear();
  display().MoveTo(W(), 60, 20);
  Pump();
  // Painted once, at the enter notice, and nothing asked for a repaint: the white face and the
  // corners show what the surface showed, not a fresh painting of the form.
  EXPECT_EQ(Log(), (Lines{"paint 1,0,0"}));
  EXPECT_EQ(Px(60, 22), kRed);
  EXPECT_EQ(Px(10, 10), kRed);
  EXPECT_EQ(Px(10 + 7 + 6, 10 + 7 + 6), kTeal);
  // A repaint through the paint cycle shows the form again.
  form_->Invalidate();
  Pump();
  EXPECT_EQ(Px(60, 22), kWhite);
}

TEST_F(Office97BtnTest, PaintingAtOnceLeavesTheWindowsAboveTheButtonAlone) {
  // A panel over part of the button: a sibling window on the button's own parent, or an
  // uncle, a sibling of the button's parent window. Neither may be painted over, also not
  // where the button's picture is cut into pieces by it.
  for (bool uncle : {false, true}) {
    SCOPED_TRACE(uncle ? "uncle" : "sibling");
    TLoggingBtn* b = ShowButton();
    if (uncle) {
      auto* host = new TPanel(form_.get());
      host->SetBevelOuter(TPanelBevel::bvNone);
      host->SetColor(clWhite);
      host->SetBounds(0, 0, 200, 100);
      host->SetParent(form_.get());
      b->SetParent(host);
    }
    auto* cover = new TPanel(form_.get());
    cover->SetBevelOuter(TPanelBevel::bvNone);
    cover->SetColor(clBlue);
    cover->SetBounds(40, 5, 20, 40);  // across the button, from above it to below it
    cover->SetParent(form_.get());
    Pump();
    ASSERT_EQ(Px(50, 20), kBlue);
    Log().clear();
    display().MoveTo(W(), 20, 20);
    Pump();
    EXPECT_EQ(Log(), (Lines{"paint 1,0,0"}));
    EXPECT_EQ(Px(10 + 7 + 6, 10 + 7 + 6), kTeal);  // the lamp lit at once
    // The bevel and the border run under the panel: every pixel of it stays blue.
    int notBlue = 0;
    for (int32_t y = 5; y < 45; ++y)
      for (int32_t x = 40; x < 60; ++x) notBlue += Px(x, y) != kBlue;
    EXPECT_EQ(notBlue, 0);
    form_.reset();
  }
}

TEST_F(Office97BtnTest, WhichSettingsRepaint) {
  struct Case {
    const char* what;
    void (*change)(TOffice97Btn*);
    bool repaints;
  };
  const Case cases[] = {
      {"LedIn", [](TOffice97Btn* b) { b->SetLedIn(clRed); }, false},
      {"LedOut", [](TOffice97Btn* b) { b->SetLedOut(clRed); }, false},
      {"RoundSize unchanged", [](TOffice97Btn* b) { b->SetRoundSize(20); }, false},
      {"RoundSize", [](TOffice97Btn* b) { b->SetRoundSize(9); }, true},
      {"Caption unchanged", [](TOffice97Btn* b) { b->SetCaption(""); }, true},
      {"Caption", [](TOffice97Btn* b) { b->SetCaption("Go"); }, true},
      {"BorderColor", [](TOffice97Btn* b) { b->SetBorderColor(clGray); }, true},
      {"LedNormal", [](TOffice97Btn* b) { b->SetLedNormal(clNavy); }, true},
      {"Font3D setting", [](TOffice97Btn* b) { b->Font3D()->SetOffset(2); }, true},
      {"Font", [](TOffice97Btn* b) { b->Font()->SetHeight(-15); }, true},
  };
  for (const Case& c : cases) {
    TLoggingBtn* b = ShowButton();
    c.change(b);
    Pump();
    EXPECT_EQ(Log().size(), c.repaints ? 1u : 0u) << c.what;
  }
  // A new LED colour shows at the next paint.
  TLoggingBtn* b = ShowButton();
  b->SetLedNormal(clNavy);
  b->SetLedOut(clRed);
  display().MoveTo(W(), 60, 20);
  Pump();
  EXPECT_EQ(Px(10 + 7 + 6, 10 + 7 + 6), kRed);
}

TEST_F(Office97BtnTest, TheCaptionIsCentredRightOfTheLampAndMovesWithThePress) {
  TComponentPtr<TOffice97Btn> b(new TOffice97Btn(nullptr));
  b->SetCaption("Press me");
  for (bool down : {false, true}) {
    const uint16_t off = down ? 1 : 0;
    Bitmap actual(100, 25), expected(100, 25);
    DeviceContext adc(&actual), edc(&expected);
    PaintOffice97Btn(*b, &adc, down, down, off);
    // The same picture without a caption, with the caption written into the rectangle that
    // leaves m = Offset + Repetitionwidth = 2 pixels around the text for its effect.
    b->SetCaption("");
    PaintOffice97Btn(*b, &edc, down, down, off);
    b->SetCaption("Press me");
    edc.SelectFont(b->Font()->ToLogFont());
    const TSize t = edc.GetTextExtent("Press me");
    const int32_t l = (100 - t.cx) / 2 - 2 + 7 + off, tp = (25 - t.cy) / 2 - 2 + off;
    Draw3DText(*b->Font3D(), *b->Font(), &edc, Rect(l, tp, l + t.cx + 4, tp + t.cy + 4), "Press me",
               0x25);
    EXPECT_TRUE(zun::test::SamePixels(expected, actual)) << "down " << down;
  }
}

TEST_F(Office97BtnTest, ADisabledButtonLooksTheSame) {
  TLoggingBtn* b = ShowButton();
  b->SetCaption("Off");
  Pump();
  const Bitmap enabled = display().Picture(W());
  b->SetEnabled(false);
  Pump();
  ASSERT_EQ(Log(), (Lines{"paint 0,0,0", "paint 0,0,0"}));
  EXPECT_TRUE(zun::test::SamePixels(enabled, display().Picture(W())));
}

TEST_F(Office97BtnTest, TheButtonListsItselfWithItsBackground) {
  TLoggingBtn* b = ShowButton();
  auto* one = new TBackground(form_.get());
  auto* two = new TBackground(form_.get());
  b->SetBackground(one);
  EXPECT_EQ(one->Clients(), (std::vector<TControl*>{b}));
  b->SetBackground(two);
  EXPECT_TRUE(one->Clients().empty());
  EXPECT_EQ(two->Clients(), (std::vector<TControl*>{b}));
  Pump();
  // A change of the background repaints the button at the next paint, in the new fill.
  Log().clear();
  two->SetBackgroundStyle(TBStyle::bSolidcolor);
  two->SetSolidColor(clRed);
  EXPECT_TRUE(Log().empty());
  Pump();
  EXPECT_EQ(Log(), (Lines{"paint 0,0,0"}));
  EXPECT_EQ(Px(60, 22), kRed);
  // Destroyed on its own, it leaves the button without one, repainted.
  Log().clear();
  TComponent::Free(two);
  EXPECT_EQ(b->Background(), nullptr);
  Pump();
  EXPECT_EQ(Log(), (Lines{"paint 0,0,0"}));
  EXPECT_EQ(Px(60, 22), kWhite);
  // A button that goes leaves the list.
  b->SetBackground(one);
  TComponent::Free(b);
  EXPECT_TRUE(one->Clients().empty());
}

TEST_F(Office97BtnTest, AnOwnerMayFreeTheBackgroundBeforeTheButton) {
  TLoggingBtn* b = ShowButton();
  {
    // The owner frees in reverse order of creation and sends no removal notices.
    TComponentPtr<TComponent> owner(new TComponent(nullptr));
    auto* own = new TLoggingBtn(owner.get());
    own->SetLeft(10);
    own->SetTop(50);
    own->SetParent(form_.get());
    auto* bg = new TBackground(owner.get());
    own->SetBackground(bg);
    b->SetBackground(bg);
  }
  EXPECT_EQ(b->Background(), nullptr);
  display().MoveTo(W(), 60, 20);
  Pump();
  EXPECT_EQ(State(b), "1,0,0");
}

TEST_F(Office97BtnTest, TheFont3DSetterCopiesSettings) {
  TComponentPtr<TOffice97Btn> b(new TOffice97Btn(nullptr));
  TFont3D given(nullptr);
  given.SetOffset(4);
  given.SetStyle3D(TStyle3D::fontInset);
  TFont3D* own = b->Font3D();
  b->SetFont3D(&given);
  EXPECT_EQ(b->Font3D(), own);
  EXPECT_EQ(own->Offset(), 4);
  EXPECT_EQ(own->Style3D(), TStyle3D::fontInset);
  EXPECT_EQ(own->Owner(), b.get());
  try {
    b->SetFont3D(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a nil to a TFont3D");
  }
}

namespace {

const char* kButtonLayout =
    "object Form: TBtnForm\r\n"
    "  Left = 0\r\n"
    "  Top = 0\r\n"
    "  object Btn: TOffice97Btn\r\n"
    "    Left = 8\r\n"
    "    Top = 16\r\n"
    "    Width = 120\r\n"
    "    Height = 30\r\n"
    "    Caption = 'Go'\r\n"
    "    BorderColor = clMaroon\r\n"
    "    Font.Charset = DEFAULT_CHARSET\r\n"
    "    Font.Color = clBlue\r\n"
    "    Font.Height = -13\r\n"
    "    Font.Name = 'MS Sans Serif'\r\n"
    "    Font.Style = [fsBold]\r\n"
    "    LedNormal = clGreen\r\n"
    "    LedIn = clLime\r\n"
    "    LedOut = clOlive\r\n"
    "    RoundSize = 15\r\n"
    "    Font3D.ThreeDimensional = True\r\n"
    "    Font3D.Highlight = clWhite\r\n"
    "    Font3D.Shadow = clBlack\r\n"
    "    Font3D.RepetitionColor = clBlack\r\n"
    "    Font3D.Repetition = repeatNone\r\n"
    "    Font3D.Repetitionwidth = 1\r\n"
    "    Font3D.Offset = 2\r\n"
    "    Font3D.Style3D = fontInset\r\n"
    "    Background = Bg\r\n"
    "    Enabled = False\r\n"
    "    ShowHint = True\r\n"
    "    OnClick = BtnClick\r\n"
    "    OnDblClick = BtnDblClick\r\n"
    "    OnMouseDown = BtnDown\r\n"
    "    OnMouseUp = BtnUp\r\n"
    "  end\r\n";

}  // namespace

TEST_F(Office97BtnTest, ALayoutReadsAndWritesBackTheSame) {
  // The background comes after the button, so the reference is resolved once all is read.
  const std::string layout = std::string(kButtonLayout) +
                             "  object Bg: TBackground\r\n"
                             "    Left = 0\r\n"
                             "    Top = 0\r\n"
                             "  end\r\n"
                             "end\r\n";
  TComponentPtr<TComponent> root(CreateFromLayout(layout));
  auto* btn = static_cast<TOffice97Btn*>(root->FindComponent("Btn"));
  auto* bg = static_cast<TBackground*>(root->FindComponent("Bg"));
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->Background(), bg);
  EXPECT_EQ(bg->Clients(), (std::vector<TControl*>{btn}));
  EXPECT_EQ(btn->RoundSize(), 15);
  EXPECT_EQ(btn->BorderColor(), clMaroon);
  EXPECT_EQ(btn->LedIn(), clLime);
  EXPECT_EQ(btn->Font3D()->Style3D(), TStyle3D::fontInset);
  EXPECT_EQ(btn->Font3D()->Owner(), btn);
  EXPECT_FALSE(btn->ParentFont());
  EXPECT_FALSE(btn->Enabled());
  EXPECT_EQ(btn->OnClick(), TNotifyEvent(static_cast<TBtnForm*>(root.get()), &TBtnForm::BtnClick));
  const std::string written = WriteComponentLayoutText(root.get());
  EXPECT_NE(written.find(
                std::string(kButtonLayout).substr(std::string(kButtonLayout).find("  object Btn"))),
            std::string::npos)
      << written;
}

TEST_F(Office97BtnTest, HugeCaptionMarginsFromALayoutPaintWithoutOverflow) {
  // The caption margin is Offset + Repetitionwidth; at their largest they once wrapped the
  // sums (the sanitizer build stops on that). A trail that long covers the whole face, lamp
  // included, but nothing lands outside the button.
  const struct {
    const char* margins;
    bool lampShows;
  } rows[] = {{"    Font3D.Offset = 2147483647\r\n", true},
              {"    Font3D.Offset = 2147483647\r\n"
               "    Font3D.Repetition = repeatOnShadow\r\n"
               "    Font3D.Repetitionwidth = 2147483647\r\n",
               false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.margins);
    form_.reset(static_cast<TBtnForm*>(CreateFromLayout(std::string("object Form: TBtnForm\r\n"
                                                                    "  BorderStyle = bsNone\r\n"
                                                                    "  Color = clWhite\r\n"
                                                                    "  Width = 200\r\n"
                                                                    "  Height = 100\r\n"
                                                                    "  object Btn: TOffice97Btn\r\n"
                                                                    "    Left = 10\r\n"
                                                                    "    Top = 10\r\n"
                                                                    "    Caption = 'Go'\r\n"
                                                                    "    LedNormal = clNavy\r\n") +
                                                        r.margins + "  end\r\nend\r\n")));
    form_->Show();
    Pump();
    const int32_t cell = 10 + 7;
    EXPECT_EQ(Px(cell + 6, cell + 6) == kNavy, r.lampShows);
    for (int32_t x : {5, 150}) EXPECT_EQ(Px(x, 60), kWhite) << x;
  }
}

TEST_F(Office97BtnTest, DefaultsAreLeftOutOfLayouts) {
  TComponentPtr<TBtnForm> form(new TBtnForm(nullptr));
  form->SetName("Form");
  auto* b = new TOffice97Btn(form.get());
  b->SetName("Btn");
  b->SetParent(form.get());
  const std::string written = WriteComponentLayoutText(form.get());
  const std::string button = written.substr(written.find("  object Btn"));
  // Name as caption, the default border colour and corners, Enabled and Visible, no font of
  // its own, no background: not written. The LED colours and Font3D always are.
  EXPECT_EQ(button.substr(0, button.find("\r\n  end")),
            "  object Btn: TOffice97Btn\r\n"
            "    Left = 0\r\n"
            "    Top = 0\r\n"
            "    Width = 100\r\n"
            "    Height = 25\r\n"
            "    Caption = 'Btn'\r\n"
            "    LedNormal = clNavy\r\n"
            "    LedIn = clAqua\r\n"
            "    LedOut = clTeal\r\n"
            "    Font3D.ThreeDimensional = True\r\n"
            "    Font3D.Highlight = clBtnHighlight\r\n"
            "    Font3D.Shadow = clBtnShadow\r\n"
            "    Font3D.RepetitionColor = clBlack\r\n"
            "    Font3D.Repetition = repeatOnShadow\r\n"
            "    Font3D.Repetitionwidth = 1\r\n"
            "    Font3D.Offset = 1\r\n"
            "    Font3D.Style3D = fontRaised");
  // A stream without RoundSize gives what a new button has; 15 goes into the stream.
  b->SetRoundSize(15);
  TComponentPtr<TComponent> back(CreateFromLayout(WriteComponentLayoutText(form.get())));
  EXPECT_EQ(static_cast<TOffice97Btn*>(back->FindComponent("Btn"))->RoundSize(), 15);
  b->SetRoundSize(20);
  back.reset(CreateFromLayout(WriteComponentLayoutText(form.get())));
  EXPECT_EQ(static_cast<TOffice97Btn*>(back->FindComponent("Btn"))->RoundSize(), 20);
}

// Only the part of the button that its target shows is composed; the picture is the same. The
// mask of the square 3 x 3 button covers its corner, so there the key colour comes from the face
// itself (the shadow of a pressed bevel, the background), and
// the hatch of the brush fill must stay aligned to the button's origin at any clip.
TEST_F(Office97BtnTest, APaintClippedToPartOfTheButtonIsPartOfTheWholePaint) {
  TComponentPtr<TBackground> bg(new TBackground(nullptr));
  bg->BrushFill()->SetBrushStyle(bsDiagCross);
  bg->BrushFill()->SetBrushColor(clNavy);
  bg->SetSolidColor(clSilver);
  bg->Gradient()->SetFillStyle(TFStyle::Circle);
  TComponentPtr<TOffice97Btn> b(new TOffice97Btn(nullptr));
  b->SetCaption("Press me");
  b->SetBorderColor(clMaroon);
  struct Look {
    TBStyle style;
    bool withBackground;
  };
  const Look looks[] = {{TBStyle::bGradient, false},
                        {TBStyle::bGradient, true},
                        {TBStyle::bBrushFillUseCurrent, true},
                        {TBStyle::bBrushFillSolidColor, true}};
  struct Clip {
    int x, y, w, h;  // relative to the button
  };
  for (TSize size : {TSize{60, 40}, TSize{3, 3}}) {
    b->SetBounds(0, 0, size.cx, size.cy);
    b->SetRoundSize(size.cx > 3 ? 20 : 0);
    const int W = size.cx, H = size.cy;
    const Clip clips[] = {{0, 0, W, H},         {1, 1, W - 1, H - 2}, {3, 2, 7, 5},
                          {W / 2 + 1, 5, 9, 3}, {7, H - 4, 20, 20},   {W - 1, H - 1, 1, 1},
                          {-4, -3, 9, 6}};
    for (const Look& look : looks) {
      bg->SetBackgroundStyle(look.style);
      b->SetBackground(look.withBackground ? bg.get() : nullptr);
      for (int state = 0; state < 3; ++state) {
        const bool inside = state >= 1, pressed = state == 2;
        const auto paint = [&](HDC dc) {
          PaintOffice97Btn(*b, dc, inside, pressed, pressed ? 1 : 0);
        };
        for (TPoint origin : {TPoint{0, 0}, TPoint{5, 3}})
          for (const Clip& c : clips)
            EXPECT_TRUE(zun::test::ClippedPaintMatches(
                paint, W + 9, H + 7, origin,
                Rect(origin.X + c.x, origin.Y + c.y, origin.X + c.x + c.w, origin.Y + c.y + c.h)))
                << W << "x" << H << " style " << int(look.style) << " background "
                << look.withBackground << " state " << state;
      }
    }
  }
}

TEST_F(Office97BtnTest, ASizeOfNothingPaintsNothing) {
  TComponentPtr<TOffice97Btn> b(new TOffice97Btn(nullptr));
  b->SetCaption("Go");
  Bitmap surface(10, 10);
  DeviceContext dc(&surface);
  for (TSize size : {TSize{0, 25}, TSize{100, 0}, TSize{0, 0}}) {
    b->SetBounds(0, 0, size.cx, size.cy);
    PaintOffice97Btn(*b, &dc, true, true, 1);
  }
  EXPECT_TRUE(zun::test::SamePixels(Bitmap(10, 10), surface));
}

TEST_F(Office97BtnTest, NoticesAndPressesOutOfTurn) {
  TLoggingBtn* b = ShowButton();
  // A press that comes before the enter notice still moves the lamp and the caption.
  b->WMButtonDown(mbLeft, {}, 5, 5, false);
  EXPECT_EQ(State(b), "0,1,1");
  // The notices paint even when they change nothing; a second press is no state change.
  b->CMMouseLeave(nullptr);
  b->CMMouseLeave(nullptr);
  b->WMButtonDown(mbRight, {}, 5, 5, false);
  EXPECT_EQ(Log(), (Lines{"paint 0,1,1", "down left", "paint 0,1,0", "paint 0,1,0", "down right"}));
  b->WMButtonUp(mbLeft, {}, 5, 5);
}
