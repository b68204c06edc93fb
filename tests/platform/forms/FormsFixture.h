#pragma once
// Small controls that log what happens to them, and a fixture that gives each test a clean
// headless display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/HeadlessDisplay.h"

namespace formsfixture {

using namespace zun::platform;

// Every logged event, in order, as "Name what".
std::vector<std::string>& Log();

// A windowless control that fills its area with its colour and logs paints and mouse input.
class TProbe : public TGraphicControl {
  ZUN_CLASS(TProbe, TGraphicControl)
 public:
  explicit TProbe(TComponent* owner);
  bool handleEnterLeave = false;
  // Paints this rectangle (own coordinates) instead of the client rectangle.
  TRect paintRect{0, 0, 0, 0};
  void Click() override;
  void DblClick() override;
  void CMMouseEnter(TControl* from) override;
  void CMMouseLeave(TControl* from) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton b, TShiftState s, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton b, TShiftState s, int32_t x, int32_t y) override;
};

// A windowed control that paints itself in its colour, logs, and may inset its aligned children.
class TBox : public TCustomControl {
  ZUN_CLASS(TBox, TCustomControl)
 public:
  explicit TBox(TComponent* owner);
  int inset = 0;
  void AdjustClientRect(TRect& r) override;
  void Click() override;
  void CMMouseEnter(TControl* from) override;
  void CMMouseLeave(TControl* from) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton b, TShiftState s, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton b, TShiftState s, int32_t x, int32_t y) override;
};

// A form that logs its paints and the notices its children hand on.
class TLogForm : public TForm {
  ZUN_CLASS(TLogForm, TForm)
 public:
  explicit TLogForm(TComponent* owner);
  void ProbeClick(TObject* sender);
  void CMMouseEnter(TControl* from) override;
  void CMMouseLeave(TControl* from) override;

 protected:
  void Paint() override;
};

template <class T>
T* Make(TComponent* owner, TWinControl* parent, const char* name, TRect bounds, TColor color) {
  T* c = new T(owner);
  c->SetName(name);
  c->SetBounds(bounds.Left, bounds.Top, int32_t(bounds.Width()), int32_t(bounds.Height()));
  c->SetColor(color);
  if (parent) c->SetParent(parent);
  return c;
}

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A 200 x 120 borderless white form at the screen's corner, not shown yet.
  TLogForm* NewForm();
  // Shows the form, delivers everything pending and clears the log.
  void ShowAndPump();
  void Pump() { Application().ProcessMessages(); }
  THeadlessDisplay& display() { return *HeadlessDisplay(); }
  // The colour (0x00RRGGBB) of a pixel of a form's picture.
  uint32_t PixelAt(TCustomForm* form, int32_t x, int32_t y);

  TComponentPtr<TLogForm> form_;
};

}  // namespace formsfixture
