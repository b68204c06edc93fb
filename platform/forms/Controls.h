#pragma once
// The control framework: TControl (a rectangle on a parent, with text, colour, font, mouse
// input), TWinControl (a control with a native window that holds children and lays out the
// aligned ones), TGraphicControl (windowless, painted on its parent's surface) and
// TCustomControl (windowed, with a canvas of its own).
//
// Most properties are public members here but not published: a concrete control publishes the
// ones it wants, in its own order and letter case, with the builders of `controlprops` below
// (which carry the class library's streamed defaults and stored rules).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/classes/WinTypes.h"
#include "platform/forms/Region.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Types.h"

namespace zun::platform {

class TControl;
class TWinControl;
class TPopupMenu;
class TCustomForm;

enum class TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;
inline constexpr auto kAlignNames =
    EnumNames<TAlign>("alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient");

enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;
inline constexpr auto kAlignmentNames =
    EnumNames<TAlignment>("taLeftJustify", "taRightJustify", "taCenter");

// The parent's edges a control keeps its distance to when the parent is resized.
enum class TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using enum TAnchorKind;
using TAnchors = TSet<TAnchorKind>;
inline constexpr auto kAnchorKindNames =
    EnumNames<TAnchorKind>("akLeft", "akTop", "akRight", "akBottom");

// The input method a control asks for. Layouts made where one is used carry them; here they
// are kept and written back, as no input method is attached to the windows.
enum class TImeMode : uint8_t {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};
using enum TImeMode;
inline constexpr auto kImeModeNames =
    EnumNames<TImeMode>("imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha",
                        "imHira", "imSKata", "imKata", "imChinese", "imSHanguel", "imHanguel");

enum class TControlStyleFlag {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents
};
using enum TControlStyleFlag;
using TControlStyle = TSet<TControlStyleFlag>;

enum class TControlStateFlag {
  csLButtonDown,
  csClicked,
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking
};
using enum TControlStateFlag;
using TControlState = TSet<TControlStateFlag>;

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

enum class TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using enum TShiftStateFlag;
using TShiftState = TSet<TShiftStateFlag>;

enum class TDragMode : uint8_t { dmManual, dmAutomatic };
using enum TDragMode;
inline constexpr auto kDragModeNames = EnumNames<TDragMode>("dmManual", "dmAutomatic");
enum class TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
using enum TDragState;

using TCursor = int16_t;
inline constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                         crSize = -5, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8,
                         crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
                         crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16,
                         crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20,
                         crHandPoint = -21, crSizeAll = -22;
// Cursor names as layouts write them (`Cursor = crHelp`).
const TIdentMap& CursorIdents();

using TCaption = std::string;
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int32_t, int32_t>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int32_t, int32_t>;
using TKeyEvent = TEvent<TObject*, uint16_t&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char&>;
using TDragDropEvent = TEvent<TObject*, TObject*, int32_t, int32_t>;
using TDragOverEvent = TEvent<TObject*, TObject*, int32_t, int32_t, TDragState, bool&>;
using TEndDragEvent = TEvent<TObject*, TObject*, int32_t, int32_t>;
using TStartDragEvent = TEvent<TObject*, TObject*&>;

// Virtual key codes the framework itself looks at.
inline constexpr uint16_t VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_ESCAPE = 0x1B,
                          VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
                          VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                          VK_DOWN = 0x28;

// A canvas on a control's surface. During a paint it draws on the context the paint cycle hands
// in; outside a paint it makes its own context on the window that shows the control, with the
// control's origin and a clip to the part of it that shows. That context lasts until the
// current message is handled (or the window changes), as the class library's do.
class TOutsideRegionKeeper;

class TControlCanvas : public TCanvas {
  ZUN_CLASS(TControlCanvas, TCanvas)
 public:
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* Control() const { return control_; }
  void SetControl(TControl* control);
  // Drops a context that CreateHandle made.
  void FreeHandle();

 protected:
  // EInvalidOperation "Control '%s' has no parent window" for a control not on a form. The
  // context draws only where the window shows the control: not under the windows above it.
  void CreateHandle() override;

 private:
  TControl* control_ = nullptr;
  bool ownHandle_ = false;
  // Undoes, when the context goes, what it drew outside that visible part.
  std::unique_ptr<TOutsideRegionKeeper> keeper_;
};

// Drops every context that control canvases made for themselves.
void FreeDeviceContexts();

class TControl : public TComponent {
  ZUN_CLASS(TControl, TComponent)
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  // --- tree and geometry ---
  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  int32_t Left() const { return left_; }
  void SetLeft(int32_t v) { SetBounds(v, top_, width_, height_); }
  int32_t Top() const { return top_; }
  void SetTop(int32_t v) { SetBounds(left_, v, width_, height_); }
  int32_t Width() const { return width_; }
  void SetWidth(int32_t v) { SetBounds(left_, top_, v, height_); }
  int32_t Height() const { return height_; }
  void SetHeight(int32_t v) { SetBounds(left_, top_, width_, v); }
  // Negative sizes are taken as 0, as windows do.
  virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  void SetBoundsRect(const TRect& r) {
    SetBounds(r.Left, r.Top, int32_t(r.Width()), int32_t(r.Height()));
  }
  virtual TRect GetClientRect() const { return Rect(0, 0, width_, height_); }
  TRect ClientRect() const { return GetClientRect(); }
  int32_t ClientWidth() const { return int32_t(GetClientRect().Width()); }
  int32_t ClientHeight() const { return int32_t(GetClientRect().Height()); }
  virtual void SetClientWidth(int32_t v) { SetBounds(left_, top_, v, height_); }
  virtual void SetClientHeight(int32_t v) { SetBounds(left_, top_, width_, v); }
  // Where the client area's (0, 0) lies on the screen.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  TAlign Align() const { return align_; }
  void SetAlign(TAlign v);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors v) { anchors_ = v; }

  // --- state ---
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  void BringToFront();
  void SendToBack();
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);
  TControlStyle ControlStyle() const { return controlStyle_; }
  void SetControlStyle(TControlStyle v) { controlStyle_ = v; }
  TControlState ControlState() const { return controlState_; }
  void SetControlState(TControlState v) { controlState_ = v; }
  // Whether the control shows: visible and on a parent that shows.
  virtual bool Showing() const;

  // --- text, colour, font, hints, cursor, menu ---
  const std::string& Text() const { return text_; }
  void SetText(const std::string& v);
  const TCaption& Caption() const { return text_; }
  void SetCaption(const TCaption& v) { SetText(v); }
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  TFont* Font() const { return font_.get(); }
  void SetFont(TFont* v);  // copies v's settings
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v);
  bool IsFontStored() const { return !parentFont_; }
  bool IsColorStored() const { return !parentColor_; }
  bool IsShowHintStored() const { return !parentShowHint_; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& v) { hint_ = v; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool v);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor v);
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* v);
  TCursor DragCursor() const { return dragCursor_; }
  void SetDragCursor(TCursor v) { dragCursor_ = v; }
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode v) { dragMode_ = v; }
  int32_t HelpContext() const { return helpContext_; }
  void SetHelpContext(int32_t v) { helpContext_ = v; }

  // --- painting ---
  // Marks the control's area for repainting by the message loop.
  virtual void Invalidate();
  // Paints pending areas of the window that shows the control now.
  virtual void Update();
  // Invalidate, then Update (an opaque windowless control paints itself at once).
  virtual void Repaint();
  void Refresh() { Repaint(); }

  // --- mouse ---
  bool MouseCapture() const;
  void SetMouseCapture(bool v);
  // The message entry points (what the native window delivers), positions in client
  // coordinates. They run the class library's order: capture, click flag, then the event.
  void WMButtonDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y, bool dbl);
  void WMButtonUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  void WMMouseMove(TShiftState shift, int32_t x, int32_t y);
  // The mouse-enter and mouse-leave notices: `control` is the one the pointer entered or left.
  // The base hands them on to the parent; a control that handles them does not call it.
  virtual void CMMouseEnter(TControl* control);
  virtual void CMMouseLeave(TControl* control);
  // An accelerator key (Alt and a letter) offered to every control of a form; true when one
  // took it.
  virtual bool DialogChar(char ch);
  // Pops the control's menu up; true when there was one to show.
  virtual bool DoContextPopup(TPoint screenPos);

  TNotifyEvent OnClick() const { return onClick_; }
  void SetOnClick(TNotifyEvent e) { onClick_ = e; }
  TNotifyEvent OnDblClick() const { return onDblClick_; }
  void SetOnDblClick(TNotifyEvent e) { onDblClick_ = e; }
  TMouseEvent OnMouseDown() const { return onMouseDown_; }
  void SetOnMouseDown(TMouseEvent e) { onMouseDown_ = e; }
  TMouseEvent OnMouseUp() const { return onMouseUp_; }
  void SetOnMouseUp(TMouseEvent e) { onMouseUp_ = e; }
  TMouseMoveEvent OnMouseMove() const { return onMouseMove_; }
  void SetOnMouseMove(TMouseMoveEvent e) { onMouseMove_ = e; }
  TNotifyEvent OnResize() const { return onResize_; }
  void SetOnResize(TNotifyEvent e) { onResize_ = e; }
  TDragDropEvent OnDragDrop() const { return onDragDrop_; }
  void SetOnDragDrop(TDragDropEvent e) { onDragDrop_ = e; }
  TDragOverEvent OnDragOver() const { return onDragOver_; }
  void SetOnDragOver(TDragOverEvent e) { onDragOver_ = e; }
  TEndDragEvent OnEndDrag() const { return onEndDrag_; }
  void SetOnEndDrag(TEndDragEvent e) { onEndDrag_ = e; }
  TStartDragEvent OnStartDrag() const { return onStartDrag_; }
  void SetOnStartDrag(TStartDragEvent e) { onStartDrag_ = e; }

  // Raises OnClick (what a left press and release over the control end in).
  virtual void Click();
  virtual void DblClick();

  // --- streaming hooks ---
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void SetName(const std::string& name) override;
  void Loaded() override;

  // The window a control is seen in: its own for a windowed one, else its parent's.
  virtual TWinControl* WindowedHost() const;
  // Paints the control on dc, whose origin is the control's top-left corner.
  virtual void PaintOn(DeviceContext& dc);

 protected:
  virtual void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void MouseMove(TShiftState shift, int32_t x, int32_t y);
  virtual void Resize();
  void Notification(TComponent* component, TOperation operation) override;

  // Change hooks, as the class library's CM_ notices: the base invalidates.
  virtual void TextChanged();
  virtual void ColorChanged();
  virtual void FontChanged();
  virtual void EnabledChanged();
  virtual void VisibleChanged();
  virtual void ShowHintChanged() {}
  virtual void CursorChanged() {}
  virtual void ParentColorChanged();
  virtual void ParentFontChanged();
  virtual void ParentShowHintChanged();
  virtual void ParentCtl3DChanged() {}

  // Marks the control's rectangle on the parent's window; erasing it first unless opaque.
  void InvalidateControl(bool isVisible, bool isOpaque);
  // Asks the parent to lay out its aligned children again.
  void RequestAlign();

 private:
  friend class TWinControl;
  void FontChangedHandler(TObject* sender);

  TWinControl* parent_ = nullptr;
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  TAnchors anchors_{akLeft, akTop};
  bool visible_ = true;
  bool enabled_ = true;
  TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState controlState_;
  std::string text_;
  TColor color_ = clWindow;
  bool parentColor_ = true;
  std::unique_ptr<TFont> font_;
  bool parentFont_ = true;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TCursor cursor_ = crDefault;
  TCursor dragCursor_ = crDrag;
  TDragMode dragMode_ = dmManual;
  int32_t helpContext_ = 0;
  TPopupMenu* popupMenu_ = nullptr;
  TNotifyEvent onClick_, onDblClick_, onResize_;
  TMouseEvent onMouseDown_, onMouseUp_;
  TMouseMoveEvent onMouseMove_;
  TDragDropEvent onDragDrop_;
  TDragOverEvent onDragOver_;
  TEndDragEvent onEndDrag_;
  TStartDragEvent onStartDrag_;
};

// A control with a native window: it holds child controls, lays out the aligned ones inside its
// client area (narrowed first by AdjustClientRect), takes the input focus and keyboard input.
class TWinControl : public TControl {
  ZUN_CLASS(TWinControl, TControl)
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // --- children: windowless ones first, then windowed ones, each in z-order ---
  int ControlCount() const { return int(controls_.size() + winControls_.size()); }
  TControl* Controls(int index) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(const TControl* control) const;  // this or a descendant
  // The topmost visible child at a client position (enabled ones only unless allowDisabled).
  TControl* ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls = false) const;
  // Moves a child to the top or the bottom of its kind (windowless or windowed).
  void SetChildZOrder(TControl* control, bool toTop);

  // --- native window ---
  HWND Handle();  // created on demand, with the parents' windows
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded() { Handle(); }
  // Destroys the window and, if the control shows, makes it again, keeping the input focus.
  void RecreateWnd();
  void DestroyHandle();
  // A window of another program (or of the host) that this parentless control lives in.
  HWND ParentWindow() const { return parentWindow_; }
  void SetParentWindow(HWND v);
  bool Showing() const override;

  // --- layout ---
  // Narrows the rectangle that aligned children are laid out in; the base leaves it alone.
  virtual void AdjustClientRect(TRect& rect);
  // Lays the aligned children out in rect: alTop, alBottom, alLeft, alRight, then alClient;
  // `control` (the one that moved, if any) goes first in its group.
  virtual void AlignControls(TControl* control, TRect& rect);
  void AlignControl(TControl* control);
  void Realign() { AlignControl(nullptr); }
  void DisableAlign() { ++alignLevel_; }
  void EnableAlign();
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

  // --- focus and keyboard ---
  int32_t TabOrder() const;
  void SetTabOrder(int32_t v);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v) { tabStop_ = v; }
  virtual bool CanFocus() const;
  bool Focused() const;
  // Raises EInvalidOperation "Cannot focus a disabled or invisible window" when it cannot.
  virtual void SetFocus();
  // Where the Tab key goes from `current`, among this control's descendants in tab order.
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                               bool checkParent) const;
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool v);
  TImeMode ImeMode() const { return imeMode_; }
  void SetImeMode(TImeMode v) { imeMode_ = v; }
  const std::string& ImeName() const { return imeName_; }
  void SetImeName(const std::string& v) { imeName_ = v; }
  bool ParentCtl3D() const { return parentCtl3D_; }
  void SetParentCtl3D(bool v);
  bool IsCtl3DStored() const { return !parentCtl3D_; }

  TNotifyEvent OnEnter() const { return onEnter_; }
  void SetOnEnter(TNotifyEvent e) { onEnter_ = e; }
  TNotifyEvent OnExit() const { return onExit_; }
  void SetOnExit(TNotifyEvent e) { onExit_ = e; }
  TKeyEvent OnKeyDown() const { return onKeyDown_; }
  void SetOnKeyDown(TKeyEvent e) { onKeyDown_ = e; }
  TKeyEvent OnKeyUp() const { return onKeyUp_; }
  void SetOnKeyUp(TKeyEvent e) { onKeyUp_ = e; }
  TKeyPressEvent OnKeyPress() const { return onKeyPress_; }
  void SetOnKeyPress(TKeyPressEvent e) { onKeyPress_ = e; }

  // Keyboard entry points (what the native window of the focused control delivers).
  void WMKeyDown(uint16_t key, TShiftState shift);
  void WMKeyUp(uint16_t key, TShiftState shift);
  void WMChar(char ch);
  // A dialog key (Tab, Enter, Escape) the focused control did not want; true when used.
  virtual bool DialogKey(uint16_t key, TShiftState shift);
  // Offers an accelerator to every child, in order, until one takes it.
  bool DialogChar(char ch) override;

  // --- painting ---
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  // Paints the windowless children from `first` (all when null) that meet the clip of dc,
  // each through its own origin and clipped to its rectangle. The clip of dc is in device
  // coordinates; origin is where this control's (0, 0) lies on the device.
  // With a region (client coordinates) only the children that meet it are painted.
  void PaintControls(DeviceContext& dc, TControl* first, const TRegion* region = nullptr);
  // Paints the control with all its children onto dc at (x, y), with or without a window.
  void PaintTo(DeviceContext& dc, int32_t x, int32_t y);
  void PaintOn(DeviceContext& dc) override;
  TWinControl* WindowedHost() const override { return const_cast<TWinControl*>(this); }

  void GetChildren(const TGetChildProc& proc, TComponent* root) const override;
  void Loaded() override;

  // The paint cycle's entry for this window: fills the background when erase is set, paints
  // the window's own surface (PaintWindow) outside opaque windowless children, then those
  // children. `region` is in this control's client coordinates.
  void PaintHandler(DeviceContext& dc, const TRegion& region, bool erase);

 protected:
  // Paints the window's own surface; the base paints nothing (its background was erased).
  virtual void PaintWindow(DeviceContext& dc);
  virtual void EraseBackground(DeviceContext& dc);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // Whether a window without parent is a top-level window (forms) rather than an error.
  virtual bool IsTopLevel() const { return false; }
  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char& ch);

  void TextChanged() override;
  void ColorChanged() override;
  void FontChanged() override;
  void EnabledChanged() override;
  void VisibleChanged() override;
  void ShowHintChanged() override;
  // Brings the native window in line with Visible and the parent's showing state.
  void UpdateControlState();
  void ParentCtl3DChanged() override;
  // After Ctl3D changed: the base invalidates (a control whose border it draws realigns too).
  virtual void Ctl3DChanged() { Invalidate(); }
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TControl;
  friend class TCustomForm;
  friend struct WindowTree;
  void NotifyChildren(void (TControl::*notice)());
  void UpdateShowing();
  void ListTabOrder(std::vector<TWinControl*>& out) const;

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> winControls_;
  std::vector<TWinControl*> tabList_;
  // This control's place among its parent's winControls_, increasing along that list. Children
  // join or move only at either end, so a new place is one past an end and none is renumbered,
  // and two windows compare by their controls' places without a search.
  int64_t zOrder_ = 0;
  // Set when a child's window moved among the windows, or a control came with its window: the
  // window list may then stray from the children's order, and the next window made under this
  // one sorts it all again, as a list in order only needs the new window put in its place.
  bool windowsUnsorted_ = false;
  HWND handle_ = nullptr;
  HWND parentWindow_ = nullptr;
  int alignLevel_ = 0;
  int32_t loadedTabOrder_ = -1;  // TabOrder read from a layout, applied once it is read
  TImeMode imeMode_ = imDontCare;
  std::string imeName_;
  bool tabStop_ = false;
  bool ctl3D_ = true;
  bool parentCtl3D_ = true;
  TNotifyEvent onEnter_, onExit_;
  TKeyEvent onKeyDown_, onKeyUp_;
  TKeyPressEvent onKeyPress_;
};

// A windowless control: it paints on its parent's surface through a canvas whose origin is the
// control's corner and whose clip is the control's rectangle. It never takes the focus.
class TGraphicControl : public TControl {
  ZUN_CLASS(TGraphicControl, TControl)
 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;
  // Draws on the parent's surface, from the control's corner, clipped to its rectangle.
  TCanvas* Canvas() const { return canvas_.get(); }
  void PaintOn(DeviceContext& dc) override;

 protected:
  virtual void Paint() {}

 private:
  std::unique_ptr<TControlCanvas> canvas_;
};

// A windowed control with a canvas of its own, painted by Paint.
class TCustomControl : public TWinControl {
  ZUN_CLASS(TCustomControl, TWinControl)
 public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return canvas_.get(); }

 protected:
  virtual void Paint() {}
  void PaintWindow(DeviceContext& dc) override;

 private:
  std::unique_ptr<TControlCanvas> canvas_;
};

// A menu that a control shows on a right click. Items come with the menu classes; until then
// it raises OnPopup where it would show.
class TPopupMenu : public TComponent {
  ZUN_CLASS(TPopupMenu, TComponent)
 public:
  explicit TPopupMenu(TComponent* owner) : TComponent(owner) {}
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool v) { autoPopup_ = v; }
  TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* c) { popupComponent_ = c; }
  TPoint PopupPoint() const { return popupPoint_; }
  virtual void Popup(int32_t x, int32_t y);
  TNotifyEvent OnPopup() const { return onPopup_; }
  void SetOnPopup(TNotifyEvent e) { onPopup_ = e; }

 private:
  bool autoPopup_ = true;
  TComponent* popupComponent_ = nullptr;
  TPoint popupPoint_{};
  TNotifyEvent onPopup_;
};

// Whether ch is the accelerator of caption: the character after a single '&', any letter case.
bool IsAccel(char ch, const std::string& caption);
// Draws one bevel ring per unit of width, topColor on the left and top, bottomColor on the
// right and bottom, and moves the edges of rect inwards by width.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int32_t width);

// The form a control sits on (its outermost parent that is a form), or null.
TCustomForm* GetParentForm(const TControl* control);
// The control whose window (or windowless area) lies under a screen position, as the mouse
// sees it.
TControl* FindDragTarget(TPoint screenPos, bool allowDisabled);
// The control that has the mouse captured, if any.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);
// The windowed control that has the input focus, if any.
TWinControl* FindFocusedControl();

// Builders for the published properties of controls, with the class library's defaults and
// stored rules. A control republishes them in its own order, under its own spelling if it
// streams one (`controlprops::ParentShowHint("ParentShowhint")`).
namespace controlprops {
TPropInfo Align(const char* name = "Align");
TPropInfo Anchors(const char* name = "Anchors");
TPropInfo Caption(const char* name = "Caption");
TPropInfo Color(const char* name = "Color");  // stored while ParentColor is False
TPropInfo Cursor(const char* name = "Cursor");
TPropInfo DragCursor(const char* name = "DragCursor");
TPropInfo DragMode(const char* name = "DragMode");
TPropInfo Enabled(const char* name = "Enabled");
TPropInfo Font(const char* name = "Font");  // stored while ParentFont is False
TPropInfo Hint(const char* name = "Hint");
TPropInfo ParentColor(const char* name = "ParentColor");
TPropInfo ParentFont(const char* name = "ParentFont");
TPropInfo ParentShowHint(const char* name = "ParentShowHint");
TPropInfo PopupMenu(const char* name = "PopupMenu");
TPropInfo ShowHint(const char* name = "ShowHint");  // stored while ParentShowHint is False
TPropInfo Visible(const char* name = "Visible");
TPropInfo HelpContext(const char* name = "HelpContext");
TPropInfo Ctl3D(const char* name = "Ctl3D");  // stored while ParentCtl3D is False
TPropInfo ParentCtl3D(const char* name = "ParentCtl3D");
TPropInfo ImeMode(const char* name = "ImeMode");
TPropInfo ImeName(const char* name = "ImeName");
TPropInfo TabOrder(const char* name = "TabOrder");
TPropInfo TabStop(const char* name = "TabStop");
TPropInfo OnClick(const char* name = "OnClick");
TPropInfo OnDblClick(const char* name = "OnDblClick");
TPropInfo OnDragDrop(const char* name = "OnDragDrop");
TPropInfo OnDragOver(const char* name = "OnDragOver");
TPropInfo OnEndDrag(const char* name = "OnEndDrag");
TPropInfo OnStartDrag(const char* name = "OnStartDrag");
TPropInfo OnEnter(const char* name = "OnEnter");
TPropInfo OnExit(const char* name = "OnExit");
TPropInfo OnKeyDown(const char* name = "OnKeyDown");
TPropInfo OnKeyPress(const char* name = "OnKeyPress");
TPropInfo OnKeyUp(const char* name = "OnKeyUp");
TPropInfo OnMouseDown(const char* name = "OnMouseDown");
TPropInfo OnMouseMove(const char* name = "OnMouseMove");
TPropInfo OnMouseUp(const char* name = "OnMouseUp");
TPropInfo OnResize(const char* name = "OnResize");
}  // namespace controlprops

}  // namespace zun::platform
