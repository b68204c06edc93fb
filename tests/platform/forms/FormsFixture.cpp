/*
 * Implements controls that write what happens to them into one shared log, and the fixture that
 * resets the display around each test. The overrides add their line first and then mostly call the
 * base class, so log order is the order in which controls heard of events, before any handler ran.
 * A test calls NewForm, adds controls, calls ShowAndPump to get the first paints out of the log,
 * then sends input and pumps again. Tests compare these lines as exact text, so a changed wording
 * breaks them.
 */
#include "FormsFixture.h"

namespace formsfixture {

// The list is created on first use and lives for the whole process, so SetUp has to empty it
// between tests.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

namespace {

void Fill(TCanvas* canvas, const TRect& r, TColor color) {
  canvas->Brush()->SetColor(color);
  canvas->FillRect(r);
}

std::string ButtonName(TMouseButton b) {
  return b == mbLeft ? "left" : b == mbRight ? "right" : "middle";
}

// A second quick press on A at its own point 5,5 gives "A down left double 5,5".
std::string Down(const std::string& who, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
  return who + " down " + ButtonName(b) + (s.Contains(ssDouble) ? " double" : "") + " " +
         std::to_string(x) + "," + std::to_string(y);
}

// A null control adds nothing, so "Form enter" means the form's own notice and "Form enter from A"
// one handed on by its child A.
std::string From(TControl* from) { return from ? " from " + from->Name() : ""; }

}  // namespace

ZUN_PUBLISHED(TProbe, controlprops::Align(), controlprops::Caption(), controlprops::Color(),
              controlprops::Font(), controlprops::ParentColor(), controlprops::ParentFont(),
              controlprops::OnClick())
ZUN_REGISTER_CLASS(TProbe)

TProbe::TProbe(TComponent* owner) : TGraphicControl(owner) {}

// An empty paintRect, which is the default, selects the whole client rectangle.
void TProbe::Paint() {
  Log().push_back(Name() + " paint");
  Fill(Canvas(), paintRect.IsEmpty() ? ClientRect() : paintRect, Color());
}

// Logged before the base call, which runs OnClick, so "Title click" precedes the handler's "Title
// handled".
void TProbe::Click() {
  Log().push_back(Name() + " click");
  TGraphicControl::Click();
}

void TProbe::DblClick() {
  Log().push_back(Name() + " dblclick");
  TGraphicControl::DblClick();
}

void TProbe::MouseDown(TMouseButton b, TShiftState s, int32_t x, int32_t y) {
  Log().push_back(Down(Name(), b, s, x, y));
  TGraphicControl::MouseDown(b, s, x, y);
}

void TProbe::MouseUp(TMouseButton b, TShiftState s, int32_t x, int32_t y) {
  Log().push_back(Name() + " up " + ButtonName(b) + " " + std::to_string(x) + "," +
                  std::to_string(y));
  TGraphicControl::MouseUp(b, s, x, y);
}

// With handleEnterLeave set the base class is not called, so the notice ends here and the parent
// does not hear of it.
void TProbe::CMMouseEnter(TControl* from) {
  Log().push_back(Name() + " enter" + From(from));
  if (!handleEnterLeave) TGraphicControl::CMMouseEnter(from);
}

void TProbe::CMMouseLeave(TControl* from) {
  Log().push_back(Name() + " leave" + From(from));
  if (!handleEnterLeave) TGraphicControl::CMMouseLeave(from);
}

ZUN_PUBLISHED(TBox, controlprops::Align(), controlprops::Color(), controlprops::Font(),
              controlprops::ParentFont(), controlprops::TabOrder(), controlprops::TabStop())
ZUN_REGISTER_CLASS(TBox)

TBox::TBox(TComponent* owner) : TCustomControl(owner) {}

// The base class sets the rectangle first, then each side moves in by inset: 0,0,50,50 with an
// inset of 5 becomes 5,5,45,45.
void TBox::AdjustClientRect(TRect& r) {
  TCustomControl::AdjustClientRect(r);
  InflateRect(r, -inset, -inset);
}

void TBox::Paint() {
  Log().push_back(Name() + " paint");
  Fill(Canvas(), ClientRect(), Color());
}

void TBox::Click() {
  Log().push_back(Name() + " click");
  TCustomControl::Click();
}

void TBox::MouseDown(TMouseButton b, TShiftState s, int32_t x, int32_t y) {
  Log().push_back(Down(Name(), b, s, x, y));
  TCustomControl::MouseDown(b, s, x, y);
}

void TBox::MouseUp(TMouseButton b, TShiftState s, int32_t x, int32_t y) {
  Log().push_back(Name() + " up " + ButtonName(b) + " " + std::to_string(x) + "," +
                  std::to_string(y));
  TCustomControl::MouseUp(b, s, x, y);
}

void TBox::CMMouseEnter(TControl* from) {
  Log().push_back(Name() + " enter" + From(from));
  TCustomControl::CMMouseEnter(from);
}

void TBox::CMMouseLeave(TControl* from) {
  Log().push_back(Name() + " leave" + From(from));
  TCustomControl::CMMouseLeave(from);
}

// Ties the name to the method so that a layout line "OnClick = ProbeClick" can be bound when read
// and written back by name.
ZUN_PUBLISHED(TLogForm, PublishedMethod("ProbeClick", &TLogForm::ProbeClick))
ZUN_REGISTER_CLASS(TLogForm)

void TLogForm::ProbeClick(TObject* sender) {
  // The cast is unchecked, so only components may have this method as their handler.
  Log().push_back(static_cast<TComponent*>(sender)->Name() + " handled");
}

TLogForm::TLogForm(TComponent* owner) : TForm(owner) {}

void TLogForm::Paint() {
  Log().push_back(Name() + " paint");
  TForm::Paint();
}

void TLogForm::CMMouseEnter(TControl* from) {
  Log().push_back(Name() + " enter" + From(from));
  TForm::CMMouseEnter(from);
}

void TLogForm::CMMouseLeave(TControl* from) {
  Log().push_back(Name() + " leave" + From(from));
  TForm::CMMouseLeave(from);
}

void FormsTest::SetUp() {
  display().ClearEvents();
  display().OnWaitForInput = nullptr;
  display().AdvanceTime(10000);  // no double click with an earlier test's press
  Log().clear();
}

// The form goes first, so events still queued for it are dropped rather than delivered, and the
// last ProcessMessages runs without it.
void FormsTest::TearDown() {
  form_.reset();
  display().ClearEvents();
  display().OnWaitForInput = nullptr;
  Application().ProcessMessages();
}

// The form has no owner, so form_ alone keeps it. A second call frees the earlier form with its
// controls, and pointers to them become invalid.
TLogForm* FormsTest::NewForm() {
  form_.reset(new TLogForm(nullptr));
  form_->SetName("Form");
  form_->SetBorderStyle(bsNone);
  form_->SetBounds(0, 0, 200, 120);
  form_->SetColor(clWhite);
  return form_.get();
}

// Needs a form from NewForm. The log is cleared last because showing the form produces paints of
// its own.
void FormsTest::ShowAndPump() {
  form_->Show();
  Pump();
  Log().clear();
}

uint32_t FormsTest::PixelAt(TCustomForm* form, int32_t x, int32_t y) {
  // Reads what has been painted so far, so pump before asking for a pixel.
  return display().Picture(form->Handle()).Pixel(x, y);
}

}  // namespace formsfixture
