#pragma once
// Forms: top-level windowed controls with a caption and a border, shown modelessly or modally.
// A form made from a layout raises OnCreate once the layout is read, and OnDestroy when it is
// released (Free or its owner), while its handlers' object is still whole.
#include <cstdint>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/ExtCtrls.h"  // TBorderStyle

namespace zun::platform {

enum class TFormBorderStyle : uint8_t {
  bsNone,
  bsSingle,
  bsSizeable,
  bsDialog,
  bsToolWindow,
  bsSizeToolWin
};
using enum TFormBorderStyle;
inline constexpr auto kFormBorderStyleNames = EnumNames<TFormBorderStyle>(
    "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin");
// The buttons of the caption bar (and its icon, which the system menu brings).
enum class TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using enum TBorderIcon;
using TBorderIcons = TSet<TBorderIcon>;
// fsSplash and fsSystemStayOnTop, which other libraries' layouts hold, stay on top as
// fsStayOnTop does.
enum class TFormStyle : uint8_t {
  fsNormal,
  fsMDIChild,
  fsMDIForm,
  fsStayOnTop,
  fsSplash,
  fsSystemStayOnTop
};
using enum TFormStyle;
inline constexpr auto kFormStyleNames = EnumNames<TFormStyle>(
    "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop", "fsSplash", "fsSystemStayOnTop");
// The desktop and the work area are the one screen here.
enum class TPosition : uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter,
  poWorkAreaCenter
};
using enum TPosition;
inline constexpr auto kPositionNames = EnumNames<TPosition>(
    "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
    "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter", "poWorkAreaCenter");
enum class TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;

using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
                              mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8;

using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

class TMainMenu;

class TCustomForm : public TWinControl {
  ZUN_CLASS(TCustomForm, TWinControl)
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle v);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons v);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle v);
  bool StaysOnTop() const {
    return formStyle_ == fsStayOnTop || formStyle_ == fsSplash || formStyle_ == fsSystemStayOnTop;
  }
  // poScreenCenter, poDesktopCenter and poWorkAreaCenter centre the form on the screen each
  // time it is shown; poMainFormCenter over the application's main form, poOwnerFormCenter
  // over the form that owns it (else the main form), either on the screen when there is none;
  // the other positions keep Left and Top.
  TPosition Position() const { return position_; }
  void SetPosition(TPosition v) { position_ = v; }
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool v) { keyPreview_ = v; }
  // The help file of this form's requests; the application's when empty.
  const std::string& HelpFile() const { return helpFile_; }
  void SetHelpFile(const std::string& v) { helpFile_ = v; }

  // The client area: the window less its border and caption bar.
  TRect GetClientRect() const override;
  void SetClientWidth(int32_t v) override;
  void SetClientHeight(int32_t v) override;
  TPoint ClientOrigin() const override;
  // The border and caption metrics of the border style.
  int32_t FrameWidth() const;
  int32_t CaptionHeight() const;
  // The menu bar between the caption and the client area. Assigning a menu keeps the client
  // size: the window grows by the bar.
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* v);
  int32_t MenuHeight() const;
  void Notification(TComponent* component, TOperation operation) override;

  TWinControl* ActiveControl() const { return activeControl_; }
  // Raises EInvalidOperation "Cannot focus a disabled or invisible window" for a control that
  // cannot take the focus (not while loading).
  void SetActiveControl(TWinControl* control);
  void FocusControl(TWinControl* control);
  // Forgets the focus when it lies in control (which goes away or stops showing).
  void RemoveFocusOf(TWinControl* control);
  bool Active() const { return active_; }

  // Shows the form and runs the message loop until ModalResult is set or the form closes; the
  // other top-level windows take no input meanwhile. Raises EInvalidOperation "Cannot make a
  // visible window modal" for a visible form.
  virtual TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult v) { modalResult_ = v; }
  bool Modal() const { return modal_; }
  // Asks OnCloseQuery, then OnClose; hides (or frees, with caFree) the form. A modal form ends
  // its loop with mrCancel.
  void Close();
  bool CloseQuery();
  // Frees the form once the message being handled is done.
  void Release();

  void Loaded() override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) const override;
  bool DialogKey(uint16_t key, TShiftState shift) override;

  TNotifyEvent OnCreate() const { return onCreate_; }
  void SetOnCreate(TNotifyEvent e) { onCreate_ = e; }
  TNotifyEvent OnDestroy() const { return onDestroy_; }
  void SetOnDestroy(TNotifyEvent e) { onDestroy_ = e; }
  TNotifyEvent OnShow() const { return onShow_; }
  void SetOnShow(TNotifyEvent e) { onShow_ = e; }
  TNotifyEvent OnHide() const { return onHide_; }
  void SetOnHide(TNotifyEvent e) { onHide_ = e; }
  TNotifyEvent OnActivate() const { return onActivate_; }
  void SetOnActivate(TNotifyEvent e) { onActivate_ = e; }
  TNotifyEvent OnDeactivate() const { return onDeactivate_; }
  void SetOnDeactivate(TNotifyEvent e) { onDeactivate_ = e; }
  TNotifyEvent OnPaint() const { return onPaint_; }
  void SetOnPaint(TNotifyEvent e) { onPaint_ = e; }
  TCloseEvent OnClose() const { return onClose_; }
  void SetOnClose(TCloseEvent e) { onClose_ = e; }
  TCloseQueryEvent OnCloseQuery() const { return onCloseQuery_; }
  void SetOnCloseQuery(TCloseQueryEvent e) { onCloseQuery_ = e; }

  // Defined properties of form layouts: the resolution and text height it was designed at.
  int32_t PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int32_t v) { pixelsPerInch_ = v; }
  int32_t TextHeight() const;  // measured in the form's font
  void SetTextHeight(int32_t v) { textHeight_ = v; }

  // The form's surface; OnPaint draws on it.
  TCanvas* Canvas() const { return canvas_.get(); }

 protected:
  bool IsTopLevel() const override { return true; }
  void BeforeDestruction() override;
  void VisibleChanged() override;
  void PaintWindow(DeviceContext& dc) override;
  virtual void Paint();
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();

 private:
  friend class TApplication;
  void SetActive(bool v);
  void CloseModal();

  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  bool keyPreview_ = false;
  std::string helpFile_;
  TWinControl* activeControl_ = nullptr;
  TMainMenu* menu_ = nullptr;
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  bool active_ = false;
  bool destroyNotified_ = false;
  int32_t pixelsPerInch_ = kScreenPixelsPerInch;
  int32_t textHeight_ = 13;
  std::unique_ptr<TControlCanvas> canvas_;
  TNotifyEvent onCreate_, onDestroy_, onShow_, onHide_, onActivate_, onDeactivate_, onPaint_;
  TCloseEvent onClose_;
  TCloseQueryEvent onCloseQuery_;
};

// The form class layouts name; it publishes the form's properties and events.
class TForm : public TCustomForm {
  ZUN_CLASS(TForm, TCustomForm)
 public:
  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

// A windowed container of other controls. AutoScroll is kept and streamed; the area beyond the
// control is not scrolled to (no scroll bars are shown).
class TScrollingWinControl : public TCustomControl {
  ZUN_CLASS(TScrollingWinControl, TCustomControl)
 public:
  explicit TScrollingWinControl(TComponent* owner);
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool v) { autoScroll_ = v; }

 protected:
  void Paint() override;  // the control's colour

 private:
  bool autoScroll_ = true;
};

// A frame: a designed group of controls with a layout of its own, placed on forms (and other
// frames) by `inline` blocks that change what they need. 320 x 240. It publishes the frame's
// properties itself: the name TFrame is the collection's frame style.
class TCustomFrame : public TScrollingWinControl {
  ZUN_CLASS(TCustomFrame, TScrollingWinControl)
 public:
  explicit TCustomFrame(TComponent* owner);
};

// A scroll box: a container with a border, sunken (two pixels) with Ctl3D, a black line
// without. 185 x 41, bsSingle.
class TScrollBox : public TScrollingWinControl {
  ZUN_CLASS(TScrollBox, TScrollingWinControl)
 public:
  explicit TScrollBox(TComponent* owner);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  int32_t BorderWidth() const;  // of the border drawn: 0, 1 or 2
  // Aligned children stay inside the border.
  void AdjustClientRect(TRect& rect) override;

 protected:
  void Paint() override;
  void Ctl3DChanged() override;

 private:
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
};

}  // namespace zun::platform
