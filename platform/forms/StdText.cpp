// Edits, memos, static texts, list boxes, combo boxes and scroll bars of StdCtrls.h.
#include <algorithm>

#include "platform/forms/StdCtrls.h"
#include "platform/forms/internal/Window.h"

namespace zun::platform {

using namespace classic;

namespace {

// A control in the window colour with the sunken edge of edits and lists (or none); returns the
// area inside it.
TRect PaintWell(DeviceContext& dc, const TControl& c, bool bordered) {
  TRect r = c.ClientRect();
  // BF_ADJUST makes DrawEdge shrink r to the area inside the edge it draws, so the fill that
  // follows leaves the edge standing and the returned rectangle is the usable interior.
  if (bordered) DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  Fill(dc, r, c.Color());
  return r;
}

// Callers run this before they measure or draw, since text metrics and extents depend on the font
// selected into dc. The list box also reads the colour chosen here back from dc to restore it
// after a selected row.
void SelectText(DeviceContext& dc, const TControl& c) {
  dc.SelectFont(c.Font()->ToLogFont());
  // With a transparent background the glyphs leave the well colour, or a highlight painted
  // earlier, showing between their strokes.
  dc.SetBkMode(TRANSPARENT);
  // Disabled text is grey on the window colour, not embossed.
  dc.SetTextColor(ColorToRGB(c.Enabled() ? c.Font()->Color() : clGrayText));
}

// Only the ASCII letters change. The bytes of a multi-byte UTF-8 character all lie above that
// range, so they pass through whole. The string is taken by value, so the caller's text stays as
// it was.
std::string Cased(std::string s, TEditCharCase c) {
  if (c == ecNormal) return s;
  for (char& ch : s) {
    if (c == ecUpperCase && ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    if (c == ecLowerCase && ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  }
  return s;
}

// Text boxes keep their text off the edge: a line inside a border, then a margin.
constexpr int32_t kEditMargin = 3;

// With a border, an inner area from x 2 to 119 first becomes 3 to 118 and then, with the margins,
// 6 to 115. Top and bottom lose only the one pixel of the border step.
TRect TextArea(const TRect& inner, bool bordered) {
  TRect r = inner;
  if (bordered) InflateRect(r, -1, -1);
  r.Left += kEditMargin;
  r.Right -= kEditMargin;
  return r;
}

}  // namespace

// --- TCustomEdit ---

ZUN_PUBLISHED(TCustomEdit)

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetControlStyle({csClickEvents, csSetCaption, csDoubleClicks, csCaptureMouse, csOpaque});
  SetBounds(Left(), Top(), 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
  // The edit keeps its own window colour instead of following its parent's, which matches the
  // defaults published for TEdit and TMemo.
  SetParentColor(false);
}

// The height depends on the border, so it is worked out again here. Changing to no border keeps
// the present height, because AdjustHeight then returns early.
void TCustomEdit::SetBorderStyle(TBorderStyle v) {
  borderStyle_ = v;
  AdjustHeight();
  Invalidate();
}

void TCustomEdit::SetAutoSize(bool v) {
  autoSize_ = v;
  AdjustHeight();
}

void TCustomEdit::FontChanged() {
  TWinControl::FontChanged();
  AdjustHeight();
}

// Fits the height to one line of the current font. It acts only for a single border with autoSize_
// on, and not while a layout is being read, so that a height stated there is not overwritten.
void TCustomEdit::AdjustHeight() {
  if (!autoSize_ || borderStyle_ != TBorderStyle::bsSingle || Loading() ||
      ComponentState().Contains(csReading))
    return;
  // A line height of 13 gives 21 with Ctl3D, the same height the constructor sets, and 19 without
  // it.
  SetHeight(LineHeight(Font()->ToLogFont()) + (Ctl3D() ? 8 : 6));
}

// An upper or lower case setting rewrites the stored text at once. Going back to ecNormal cannot
// bring the old letters back. Text that is set later still shows in the chosen case, because
// DisplayText applies it again.
void TCustomEdit::SetCharCase(TEditCharCase v) {
  charCase_ = v;
  if (v != ecNormal) SetText(Cased(Text(), v));
  Invalidate();
}

void TCustomEdit::SetPasswordChar(char v) {
  passwordChar_ = v;
  Invalidate();
}

void TCustomEdit::SetReadOnly(bool v) {
  readOnly_ = v;
  Invalidate();
}

// The string that is really drawn. PaintWindow measures this string to place the caret, so mask
// and case must be applied here and not at the drawing call, or caret and text would drift apart.
std::string TCustomEdit::DisplayText() const {
  if (!passwordChar_) return Cased(Text(), charCase_);
  // One mask character for each character, not for each byte of it.
  size_t n = 0;
  // In UTF-8 every byte after the first of a character has the top bits 10, so those bytes are
  // skipped. The three bytes of "aé" give two mask characters.
  for (unsigned char ch : Text())
    if ((ch & 0xC0) != 0x80) ++n;
  return std::string(n, passwordChar_);
}

// The base class handles the new text before the handler runs. Text that arrives while a layout
// loads does not raise OnChange.
void TCustomEdit::TextChanged() {
  TWinControl::TextChanged();
  if (!Loading()) onChange_(this);
}

// Gives the same interior as PaintWell without painting: the sunken edge is two pixels wide on
// each side.
TRect TCustomEdit::InnerRect() const {
  TRect r = ClientRect();
  if (borderStyle_ == TBorderStyle::bsSingle) InflateRect(r, -2, -2);
  return r;
}

// The order matters: the well goes first because its fill would cover the text, and the font must
// be selected before PaintText measures anything. TCustomMemo supplies its own PaintText and
// shares the rest.
void TCustomEdit::PaintWindow(DeviceContext& dc) {
  const TRect inner = PaintWell(dc, *this, borderStyle_ == TBorderStyle::bsSingle);
  SelectText(dc, *this);
  PaintText(dc, inner);
  if (Focused()) {
    // The caret, at the end of the text.
    const TRect r = TextArea(inner, borderStyle_ == TBorderStyle::bsSingle);
    const int32_t h = dc.GetTextMetrics().tmHeight;
    const int32_t x = r.Left + dc.GetTextExtent(DisplayText()).cx;
    // The text is drawn from its start and does not scroll, so the caret is left out once the text
    // runs past the right side. Its height is cut to the text area in a low edit.
    if (x < inner.Right)
      Fill(dc, Rect(x, r.Top, x + 1, std::min(r.Top + h, r.Bottom)), clWindowText);
  }
}

void TCustomEdit::PaintText(DeviceContext& dc, const TRect& inner) {
  TRect r = TextArea(inner, BorderStyle() == TBorderStyle::bsSingle);
  // The clip is the whole inner area, not the narrower text area, so long text may run into the
  // margin but not over the border. DT_NOCLIP leaves the limiting to this clip.
  ClipTo clip(dc, inner);
  dc.DrawTextSpaced(DisplayText(), r, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

// Focus moves before the base class sees the press, so code run from there already finds the edit
// focused.
void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft && CanFocus() && !Focused()) SetFocus();
  TWinControl::MouseDown(button, shift, x, y);
}

// The caret is painted only while focused, so both entering and leaving need a repaint.
void TCustomEdit::DoEnter() {
  TWinControl::DoEnter();
  Invalidate();
}

void TCustomEdit::DoExit() {
  TWinControl::DoExit();
  Invalidate();
}

ZUN_PUBLISHED(
    TEdit, controlprops::Anchors(),
    BoolProp("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect).Default(true),
    BoolProp("AutoSize", &TEdit::AutoSize, &TEdit::SetAutoSize).Default(true),
    EnumProp("BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle, kBorderStyleNames)
        .Default(TBorderStyle::bsSingle),
    EnumProp("CharCase", &TEdit::CharCase, &TEdit::SetCharCase, kEditCharCaseNames)
        .Default(ecNormal),
    controlprops::Color().Default(clWindow), controlprops::Ctl3D(), controlprops::Cursor(),
    controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
    controlprops::Font(), controlprops::HelpContext(),
    BoolProp("HideSelection", &TEdit::HideSelection, &TEdit::SetHideSelection).Default(true),
    controlprops::Hint(), controlprops::ImeMode(), controlprops::ImeName(),
    IntProp("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0),
    BoolProp("OEMConvert", &TEdit::OEMConvert, &TEdit::SetOEMConvert).Default(false),
    controlprops::ParentColor().Default(false), controlprops::ParentCtl3D(),
    controlprops::ParentFont(), controlprops::ParentShowHint(),
    StringProp("PasswordChar", &TEdit::PasswordCharText, &TEdit::SetPasswordCharText),
    controlprops::PopupMenu(),
    BoolProp("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false),
    controlprops::ShowHint(), controlprops::TabOrder(), controlprops::TabStop().Default(true),
    StringProp("Text", &TEdit::Text, &TEdit::SetText), controlprops::Visible(),
    EventProp("OnChange", &TEdit::OnChange, &TEdit::SetOnChange), controlprops::OnClick(),
    controlprops::OnDblClick(), controlprops::OnDragDrop(), controlprops::OnDragOver(),
    controlprops::OnEndDrag(), controlprops::OnEnter(), controlprops::OnExit(),
    controlprops::OnKeyDown(), controlprops::OnKeyPress(), controlprops::OnKeyUp(),
    controlprops::OnMouseDown(), controlprops::OnMouseMove(), controlprops::OnMouseUp(),
    controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TEdit)

// --- TCustomMemo ---

ZUN_PUBLISHED(TCustomMemo)

TCustomMemo::TCustomMemo(TComponent* owner)
    : TCustomEdit(owner), lines_(std::make_unique<TStringList>()) {
  SetAutoSize(false);  // a memo keeps the height it is given
  SetBounds(Left(), Top(), 185, 89);
  // From here on each change of the string list comes back through LinesChanged, which repaints
  // and raises OnChange.
  lines_->SetOnChange(TNotifyEvent(this, &TCustomMemo::LinesChanged));
}

// The list holds a handler bound to this memo. Detaching it first keeps a notification during
// teardown from calling into an object that is already partly destroyed.
TCustomMemo::~TCustomMemo() { lines_->SetOnChange(nullptr); }

void TCustomMemo::LinesChanged(TObject*) {
  Invalidate();
  // A memo filled from a layout repaints but does not report a change, the same rule as
  // TCustomEdit::TextChanged.
  if (!Loading()) OnChange()(this);
}

void TCustomMemo::SetAlignment(TAlignment v) {
  alignment_ = v;
  Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle v) {
  scrollBars_ = v;
  Invalidate();
}

void TCustomMemo::SetWordWrap(bool v) {
  wordWrap_ = v;
  Invalidate();
}

// Sets aside strips for the requested scroll bars, paints those, then draws the lines from the
// first one down until the area is full. Wrapping is worked out afresh on each paint and nothing
// of it is stored.
void TCustomMemo::PaintText(DeviceContext& dc, const TRect& inner) {
  TRect area = inner;
  // The scroll bars a memo asks for, inside its border.
  const bool vert = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  const bool horz = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
  // The max keeps the area from turning inside out when the memo is narrower than a scroll bar.
  // The next line does the same for the height.
  if (vert) area.Right = std::max(area.Left, area.Right - kScrollSize);
  if (horz) area.Bottom = std::max(area.Top, area.Bottom - kScrollSize);
  auto bar = [&](const TRect& r, bool vertical) {
    if (r.IsEmpty()) return;
    const int32_t len = int32_t(vertical ? r.Height() : r.Width());
    // An empty range is passed because only the arrow length is wanted, as it fits a bar of this
    // length. No thumb is drawn. With a length of 100 and arrows of 16, the track runs from 16 to
    // 84.
    const int32_t arrow = ScrollPartsOf(len, kScrollSize, 0, 0, 0, 0).arrow;
    const bool on = Enabled();
    if (vertical) {
      DrawScrollButton(dc, Rect(r.Left, r.Top, r.Right, r.Top + arrow), TArrowDir::Up, false, on);
      DrawScrollTrack(dc, Rect(r.Left, r.Top + arrow, r.Right, r.Bottom - arrow), {0, 0}, false);
      DrawScrollButton(dc, Rect(r.Left, r.Bottom - arrow, r.Right, r.Bottom), TArrowDir::Down,
                       false, on);
    } else {
      DrawScrollButton(dc, Rect(r.Left, r.Top, r.Left + arrow, r.Bottom), TArrowDir::Left, false,
                       on);
      DrawScrollTrack(dc, Rect(r.Left + arrow, r.Top, r.Right - arrow, r.Bottom), {0, 0}, false);
      DrawScrollButton(dc, Rect(r.Right - arrow, r.Top, r.Right, r.Bottom), TArrowDir::Right, false,
                       on);
    }
  };
  // With both bars, each one ends where the other's strip begins. That leaves a square in the
  // lower right corner, which is filled with the button colour below.
  if (vert) bar(Rect(area.Right, inner.Top, inner.Right, area.Bottom), true);
  if (horz) bar(Rect(inner.Left, area.Bottom, area.Right, inner.Bottom), false);
  if (vert && horz) Fill(dc, Rect(area.Right, area.Bottom, inner.Right, inner.Bottom), clBtnFace);

  // alignment_ indexes this table, so the entries must keep the order of the TAlignment values:
  // left, right, centre.
  static const uint32_t kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  const uint32_t format = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS | DT_NOCLIP |
                          kAlign[static_cast<int>(alignment_)];
  const TRect r = TextArea(area, BorderStyle() == TBorderStyle::bsSingle);
  // A wrapped line leaves room at its end for the caret after its last character.
  constexpr int32_t kCaretRoom = 4;
  // The floor of 1 keeps the limit positive in a very narrow memo. A text area 100 wide breaks its
  // lines at 96.
  const int32_t width = std::max<int32_t>(1, int32_t(r.Width()) - kCaretRoom);
  const int32_t h = dc.GetTextMetrics().tmHeight;
  // Clipping to the area without the bars keeps the lines off them. It has to start after the bars
  // are painted, or it would cut the bars away.
  ClipTo clip(dc, area);
  int32_t y = r.Top;
  // Draws one row and moves y down by the line height, so each call stands for one row on screen,
  // even when the text is empty.
  auto line = [&](const std::string& text) {
    TRect lr = Rect(r.Left, y, r.Right, y + h);
    dc.DrawTextSpaced(text, lr, format);
    y += h;
  };
  // A horizontal scroll bar turns wrapping off whatever wordWrap_ says, so each paragraph then
  // takes a single row.
  const bool wrap = wordWrap_ && !horz;
  // The test looks at the top of the next row, so a last row that is only partly visible is still
  // drawn and the clip cuts it.
  for (int i = 0; i < lines_->Count() && y < area.Bottom; ++i) {
    const std::string para = Cased(lines_->Get(i), CharCase());
    if (!wrap) {
      line(para);
      continue;
    }
    // A line takes words while they fit with the blank that follows them, as a text box breaks
    // its lines; a word wider than the box is cut where it stops fitting.
    size_t start = 0;
    // The second condition lets an empty paragraph in once, so that a blank line still takes up a
    // row.
    while (start < para.size() || (start == 0 && para.empty())) {
      // The row being built is the text from start up to, but not including, fit. end marks how
      // far the search for words has come.
      size_t end = start, fit = start;
      while (end < para.size()) {
        size_t next = para.find(' ', end);
        // next points just past the blank, so the width measured includes it. For "ab cd" it is 3,
        // then 5 at the end of the text.
        next = next == std::string::npos ? para.size() : next + 1;
        // The row already holds at least one word and the next does not fit, so it ends at the
        // last fit. For "ab cd ef" with room for "ab cd " the row stops at 6 and "ef" starts the
        // next.
        if (dc.GetTextExtent(para.substr(start, next - start)).cx > width && fit > start) break;
        // Reached with a too wide piece only when the row is still empty, so the word cannot fit
        // on a row of its own either. If five characters fit, "abcdefgh" becomes "abcde" and then
        // "fgh".
        if (dc.GetTextExtent(para.substr(start, next - start)).cx > width) {
          // One long word: as many characters as fit, at least one.
          size_t n = end + 1;
          while (n < next && dc.GetTextExtent(para.substr(start, n + 1 - start)).cx <= width) ++n;
          fit = n;
          break;
        }
        // The word fits together with its blank, so it joins the row and the search goes on behind
        // it.
        fit = end = next;
      }
      // Blanks at the end count when the row is broken but are dropped before drawing, since they
      // would push right-aligned and centred rows off their place.
      std::string text = para.substr(start, fit - start);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      line(text);
      // Only an empty paragraph gets here without having moved forward, because a row of other
      // text takes at least one character. Without this break its blank row would repeat down to
      // the bottom of the memo.
      if (fit <= start) break;
      start = fit;
      // Ends a long paragraph as soon as its rows leave the visible area, which saves measuring
      // text nobody sees.
      if (y >= area.Bottom) break;
    }
  }
}

ZUN_PUBLISHED(
    TMemo, controlprops::Align(),
    EnumProp("Alignment", &TMemo::Alignment, &TMemo::SetAlignment, kAlignmentNames)
        .Default(taLeftJustify),
    controlprops::Anchors(),
    EnumProp("BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle, kBorderStyleNames)
        .Default(TBorderStyle::bsSingle),
    controlprops::Color().Default(clWindow), controlprops::Ctl3D(), controlprops::Cursor(),
    controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
    controlprops::Font(), controlprops::HelpContext(),
    BoolProp("HideSelection", &TMemo::HideSelection, &TMemo::SetHideSelection).Default(true),
    controlprops::Hint(), controlprops::ImeMode(), controlprops::ImeName(),
    StringsProp("Lines", &TMemo::Lines, &TMemo::SetLines),
    IntProp("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength).Default(0),
    BoolProp("OEMConvert", &TMemo::OEMConvert, &TMemo::SetOEMConvert).Default(false),
    controlprops::ParentColor().Default(false), controlprops::ParentCtl3D(),
    controlprops::ParentFont(), controlprops::ParentShowHint(), controlprops::PopupMenu(),
    BoolProp("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly).Default(false),
    EnumProp("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, kScrollStyleNames)
        .Default(ssNone),
    controlprops::ShowHint(), controlprops::TabOrder(), controlprops::TabStop().Default(true),
    controlprops::Visible(),
    BoolProp("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns).Default(true),
    BoolProp("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs).Default(false),
    BoolProp("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default(true),
    EventProp("OnChange", &TMemo::OnChange, &TMemo::SetOnChange), controlprops::OnClick(),
    controlprops::OnDblClick(), controlprops::OnDragDrop(), controlprops::OnDragOver(),
    controlprops::OnEndDrag(), controlprops::OnEnter(), controlprops::OnExit(),
    controlprops::OnKeyDown(), controlprops::OnKeyPress(), controlprops::OnKeyUp(),
    controlprops::OnMouseDown(), controlprops::OnMouseMove(), controlprops::OnMouseUp(),
    controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TMemo)

// --- TCustomStaticText ---

ZUN_PUBLISHED(TCustomStaticText)

TCustomStaticText::TCustomStaticText(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(
      {csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csReplicatable, csDoubleClicks});
  SetBounds(Left(), Top(), 65, 17);
  SetColor(clBtnFace);
  SetParentColor(true);
}

void TCustomStaticText::SetAlignment(TAlignment v) {
  alignment_ = v;
  Invalidate();
}

// Turning it on fits the control to its caption at once. Turning it off keeps the size it has, as
// AdjustBounds then returns early.
void TCustomStaticText::SetAutoSize(bool v) {
  autoSize_ = v;
  AdjustBounds();
}

void TCustomStaticText::SetBorderStyle(TStaticBorderStyle v) {
  borderStyle_ = v;
  AdjustBounds();
  Invalidate();
}

void TCustomStaticText::SetFocusControl(TWinControl* v) {
  focusControl_ = v;
  // Asks v to report its own destruction to this control, which does not own it. The report
  // arrives in Notification.
  if (v) v->FreeNotification(this);
}

void TCustomStaticText::SetShowAccelChar(bool v) {
  showAccelChar_ = v;
  AdjustBounds();
  Invalidate();
}

void TCustomStaticText::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // Without this the pointer would outlive the control it names, and the next accelerator key
  // would reach a destroyed object.
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

// Passes focus to the linked control when ch is the accelerator in the caption, as N is in
// "&Name". True tells the caller that the key is used up. It stays false when accelerators are
// switched off or the target cannot take focus.
bool TCustomStaticText::DialogChar(char ch) {
  if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(ch, Caption()) &&
      focusControl_->CanFocus()) {
    focusControl_->SetFocus();
    return true;
  }
  return false;
}

void TCustomStaticText::Loaded() {
  // The size a layout states is the one its designer sized to the text: kept as read.
  TWinControl::Loaded();
}

void TCustomStaticText::TextChanged() {
  TWinControl::TextChanged();
  AdjustBounds();
}

void TCustomStaticText::FontChanged() {
  TWinControl::FontChanged();
  AdjustBounds();
}

void TCustomStaticText::ParentFontChanged() {
  // The size a layout states was made for the parent's font: taking it on keeps that size.
  inheritingFont_ = true;
  // The flag is set around this call because a font change that comes out of it would otherwise
  // reach AdjustBounds through FontChanged and resize the control.
  TWinControl::ParentFontChanged();
  inheritingFont_ = false;
}

// Measures the caption on one line in the current font and sizes the control around it. It does
// nothing while a layout is read, while the parent's font is taken on, or with autoSize_ off.
void TCustomStaticText::AdjustBounds() {
  if (inheritingFont_ || !autoSize_ || Loading() || ComponentState().Contains(csReading)) return;
  // Measuring needs a device context with the font selected but no pixels, so the smallest bitmap
  // will do. This lets the size be found outside painting.
  Bitmap scratch(1, 1);
  DeviceContext dc(&scratch);
  dc.SelectFont(Font()->ToLogFont());
  TRect r = Rect(0, 0, 0, 0);
  // An empty caption is measured as one blank, so the control keeps the height of a line instead
  // of shrinking to nothing.
  const std::string text = Caption().empty() ? std::string(" ") : Caption();
  // DT_CALCRECT only sets r to the size of the text and draws nothing. The prefix flag follows the
  // one used in PaintWindow, so an ampersand that is not shown is not counted in the width.
  dc.DrawText(text, r, DT_CALCRECT | DT_SINGLELINE | (showAccelChar_ ? 0 : DT_NOPREFIX));
  const int32_t border = borderStyle_ == sbsNone ? 0 : 1;
  // Both visible border styles take one pixel on each side: a text of 40 by 13 gives 42 by 15.
  int32_t w = int32_t(r.Width()) + 2 * border, h = int32_t(r.Height()) + 2 * border;
  int32_t x = Left();
  // Right-aligned text keeps its right edge in place. At left 10 and width 65, a new width of 42
  // moves the left side to 33, and the right side stays at 75.
  if (alignment_ == taRightJustify) x += Width() - w;
  SetBounds(x, Top(), w, h);
}

void TCustomStaticText::PaintWindow(DeviceContext& dc) {
  TRect r = ClientRect();
  if (borderStyle_ == sbsSingle) {
    Ring(dc, r, clWindowFrame, clWindowFrame);
    // Ring leaves r as it is, so the pixel it took is removed by hand. In the sunken case
    // BF_ADJUST does the same inside DrawEdge.
    InflateRect(r, -1, -1);
  } else if (borderStyle_ == sbsSunken) {
    DrawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  }
  Fill(dc, r, Color());
  static const uint32_t kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  dc.SelectFont(Font()->ToLogFont());
  // Painting breaks words although AdjustBounds measures a single line, so a caption wraps when
  // the control has a fixed size narrower than its text.
  DrawControlText(dc, Caption(), r,
                  DT_EXPANDTABS | DT_WORDBREAK | kAlign[static_cast<int>(alignment_)] |
                      (showAccelChar_ ? 0 : DT_NOPREFIX),
                  Enabled(), Font()->Color());
}

ZUN_PUBLISHED(TStaticText, controlprops::Align(),
              EnumProp("Alignment", &TStaticText::Alignment, &TStaticText::SetAlignment,
                       kAlignmentNames)
                  .Default(taLeftJustify),
              controlprops::Anchors(),
              BoolProp("AutoSize", &TStaticText::AutoSize, &TStaticText::SetAutoSize).Default(true),
              EnumProp("BorderStyle", &TStaticText::BorderStyle, &TStaticText::SetBorderStyle,
                       kStaticBorderStyleNames)
                  .Default(sbsNone),
              controlprops::Caption(), controlprops::Color(), controlprops::Cursor(),
              controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
              RefProp("FocusControl", &TStaticText::FocusControl, &TStaticText::SetFocusControl),
              controlprops::Font(), controlprops::Hint(), controlprops::ParentColor(),
              controlprops::ParentFont(), controlprops::ParentShowHint(), controlprops::PopupMenu(),
              BoolProp("ShowAccelChar", &TStaticText::ShowAccelChar, &TStaticText::SetShowAccelChar)
                  .Default(true),
              controlprops::ShowHint(), controlprops::TabOrder(), controlprops::TabStop(),
              controlprops::Visible(), controlprops::OnClick(), controlprops::OnDblClick(),
              controlprops::OnDragDrop(), controlprops::OnDragOver(), controlprops::OnEndDrag(),
              controlprops::OnEnter(), controlprops::OnExit(), controlprops::OnMouseDown(),
              controlprops::OnMouseMove(), controlprops::OnMouseUp(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TStaticText)

// --- TCustomListBox ---

ZUN_PUBLISHED(TCustomListBox)

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner), items_(std::make_unique<TStringList>()) {
  SetControlStyle({csSetCaption, csDoubleClicks, csCaptureMouse, csClickEvents, csOpaque});
  SetBounds(Left(), Top(), 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  items_->SetOnChange(TNotifyEvent(this, &TCustomListBox::ItemsChanged));
  // The scroll bar is part of the list: not a component of the layout.
  scrollBar_ = new TScrollBar(this);
  // The bar was created with this list as its owner, which frees it, so the destructor has no
  // delete for it.
  scrollBar_->SetKind(sbVertical);
  scrollBar_->SetTabStop(false);
  // Hidden until LayoutScrollBar finds more items than fit.
  scrollBar_->SetVisible(false);
  scrollBar_->SetParent(this);
  scrollBar_->SetOnChange(TNotifyEvent(this, &TCustomListBox::ScrollBarChanged));
}

// The handler on the item list points at this control, so it is removed before the members go.
TCustomListBox::~TCustomListBox() { items_->SetOnChange(nullptr); }

int32_t TCustomListBox::ItemHeight() const {
  // A stored height of zero means that rows follow the line height of the font. SetItemHeight
  // turns negative values into zero, so they mean the same.
  return itemHeight_ > 0 ? itemHeight_ : LineHeight(Font()->ToLogFont());
}

void TCustomListBox::SetItemHeight(int32_t v) {
  itemHeight_ = v < 0 ? 0 : v;
  LayoutScrollBar();
  Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle v) {
  style_ = v;
  Invalidate();
}

void TCustomListBox::SetBorderStyle(TBorderStyle v) {
  borderStyle_ = v;
  LayoutScrollBar();
  Invalidate();
}

// Selects an item, or none with -1, and scrolls it into view. Other values outside the list are
// ignored. It does not call Click, so a selection made by code differs from one made by mouse or
// keyboard, whose handlers call it themselves.
void TCustomListBox::SetItemIndex(int v) {
  if (Loading() || ComponentState().Contains(csReading)) {
    pendingIndex_ = v;  // the items may come after it
    return;
  }
  if (v < -1 || v >= items_->Count()) return;
  if (v == itemIndex_) return;
  itemIndex_ = v;
  // The chosen item scrolls into view.
  if (v >= 0) {
    // Scrolls no further than needed: an item above the view becomes the top row, one below it the
    // last full row. With top 0 and 5 visible rows, item 7 gives top 3, showing 3 to 7.
    if (v < topIndex_)
      SetTopIndex(v);
    else if (v >= topIndex_ + VisibleCount())
      SetTopIndex(v - VisibleCount() + 1);
  }
  Invalidate();
}

void TCustomListBox::SetTopIndex(int v) {
  // The last top row still fills the view: 10 items with 4 visible give 6. When all items fit it
  // is 0, which keeps the list at its start.
  const int last = std::max(0, items_->Count() - VisibleCount());
  v = std::clamp(v, 0, last);
  if (v == topIndex_) return;
  // The new value is stored before the bar is moved. The bar's change event comes back through
  // ScrollBarChanged with the same number and ends at the equality test above, so the two do not
  // call each other without end.
  topIndex_ = v;
  if (scrollBar_->Visible()) scrollBar_->SetPosition(v);
  Invalidate();
}

// The base class goes first so that loading is over. Otherwise LayoutScrollBar would return early
// and SetItemIndex would only put the index aside again. The bar is laid out before the saved
// index is applied.
void TCustomListBox::Loaded() {
  TWinControl::Loaded();
  const int pending = pendingIndex_;
  pendingIndex_ = -1;
  LayoutScrollBar();
  if (pending >= 0) SetItemIndex(pending);
}

void TCustomListBox::ItemsChanged(TObject*) {
  // The selection is held by position, not by text. It is dropped only when the position no longer
  // exists, so inserting above it leaves the same number on another item.
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
  LayoutScrollBar();
  // Passing the present value again looks idle but clamps it to the new count. With 4 visible rows
  // and top 6, a cut from 10 items to 5 brings the top to 1.
  SetTopIndex(topIndex_);
  Invalidate();
}

void TCustomListBox::FontChanged() {
  TWinControl::FontChanged();
  LayoutScrollBar();
}

void TCustomListBox::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  TWinControl::SetBounds(left, top, width, height);
  // The constructor sets the bounds before it creates the bar, so this can run without one.
  if (scrollBar_) LayoutScrollBar();
}

// The area the rows occupy, inside the border and left of the bar while that is visible. Painting
// and hit testing both start from it, so they agree on where a row is.
TRect TCustomListBox::ListRect() const {
  TRect r = ClientRect();
  if (borderStyle_ == TBorderStyle::bsSingle) InflateRect(r, -2, -2);
  if (scrollBar_ && scrollBar_->Visible()) r.Right = std::max(r.Left, r.Right - kScrollSize);
  return r;
}

// Counts whole rows only, and at least one, so paging moves even in a very low list. An inner
// height of 93 with rows of 13 gives 7. The bar takes only width, so the count does not depend on
// whether it is shown.
int TCustomListBox::VisibleCount() const {
  TRect r = ClientRect();
  if (borderStyle_ == TBorderStyle::bsSingle) InflateRect(r, -2, -2);
  return std::max(1, int(r.Height()) / std::max(1, ItemHeight()));
}

void TCustomListBox::LayoutScrollBar() {
  if (!scrollBar_ || Loading()) return;
  const bool needed = items_->Count() > VisibleCount();
  TRect r = ClientRect();
  if (borderStyle_ == TBorderStyle::bsSingle) InflateRect(r, -2, -2);
  if (needed) {
    scrollBar_->SetBounds(r.Right - kScrollSize, r.Top, kScrollSize, int32_t(r.Height()));
    // The range must be set before the page size, because SetPageSize throws when the page is
    // larger than the range. For 10 items and 4 rows the range is 0 to 9 and the last position 6,
    // the same limit that SetTopIndex uses.
    scrollBar_->SetParams(topIndex_, 0, items_->Count() - 1);
    scrollBar_->SetPageSize(VisibleCount());
    scrollBar_->SetLargeChange(VisibleCount());
  }
  // A hidden bar keeps its old values, and SetTopIndex does not touch it. They are set again the
  // next time the bar is needed.
  scrollBar_->SetVisible(needed);
}

void TCustomListBox::ScrollBarChanged(TObject*) { SetTopIndex(scrollBar_->Position()); }

// Rows are placed relative to the top row, so an item out of view gets a rectangle outside the
// list. With top 3 and rows of 13, item 5 starts 26 below the list's top.
TRect TCustomListBox::ItemRect(int index) const {
  const TRect list = ListRect();
  const int32_t h = ItemHeight();
  return Rect(list.Left, list.Top + (index - topIndex_) * h, list.Right,
              list.Top + (index - topIndex_ + 1) * h);
}

int TCustomListBox::ItemAtPos(TPoint pos, bool existing) const {
  const TRect list = ListRect();
  if (pos.X < list.Left || pos.X >= list.Right || pos.Y < list.Top || pos.Y >= list.Bottom)
    return -1;
  // With top 3 and rows of 13, a point 30 below the list's top falls in the third row, which is
  // item 5.
  const int i = topIndex_ + int((pos.Y - list.Top) / std::max(1, ItemHeight()));
  if (i < items_->Count()) return i;
  // Below the last item the answer depends on the caller: -1 if only real items count, otherwise
  // the item count, the place where a new item would be appended.
  return existing ? -1 : items_->Count();
}

void TCustomListBox::PaintWindow(DeviceContext& dc) {
  PaintWell(dc, *this, borderStyle_ == TBorderStyle::bsSingle);
  const TRect list = ListRect();
  SelectText(dc, *this);
  ClipTo clip(dc, list);
  // Holds the normal or disabled colour that SelectText chose, because a selected row changes the
  // colour in dc and later rows need it back.
  const COLORREF text = dc.GetTextColor();
  for (int i = topIndex_; i < items_->Count(); ++i) {
    const TRect r = ItemRect(i);
    // Stops at the first row that starts below the area. A row cut by the lower edge is still
    // drawn, and the clip trims it.
    if (r.Top >= list.Bottom) break;
    const bool selected = i == itemIndex_;
    if (selected) Fill(dc, r, clHighlight);
    dc.SetTextColor(selected ? Sys(clHighlightText) : text);
    TRect t = Rect(r.Left + 1, r.Top, r.Right, r.Bottom);
    dc.DrawText(items_->Get(i), t, DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    if (selected && Focused()) DrawFocusRect(dc, r);
  }
  // With nothing selected, the focus frame goes round the top row, so the list still shows that it
  // has the focus.
  if (Focused() && itemIndex_ < 0) DrawFocusRect(dc, ItemRect(topIndex_));
}

void TCustomListBox::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft) {
    if (CanFocus() && !Focused()) SetFocus();
    const int i = ItemAtPos({x, y}, true);
    // A press on empty space or on the row already selected does not select or call Click here.
    // The base class is called last, so it runs with the new selection in place.
    if (i >= 0 && i != itemIndex_) {
      SetItemIndex(i);
      Click();
    }
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TCustomListBox::KeyDown(uint16_t& key, TShiftState shift) {
  // The base class comes first and receives key by reference, so a change it makes to the key
  // decides what the switch below does.
  TWinControl::KeyDown(key, shift);
  // With nothing selected the index is -1, so Down leads to item 0, and Up is held at 0 as well.
  int i = itemIndex_;
  switch (key) {
    case VK_UP:
      i = std::max(0, i - 1);
      break;
    case VK_DOWN:
      i = std::min(items_->Count() - 1, i + 1);
      break;
    case VK_HOME:
      i = 0;
      break;
    case VK_END:
      i = items_->Count() - 1;
      break;
    case VK_PRIOR:
      // Page keys move by the number of whole rows in view and stop at the ends: from item 2 with
      // 5 rows, Page Up gives 0.
      i = std::max(0, i - VisibleCount());
      break;
    case VK_NEXT:
      i = std::min(items_->Count() - 1, i + VisibleCount());
      break;
    default:
      return;
  }
  if (i >= 0 && i != itemIndex_) {
    SetItemIndex(i);
    Click();
  }
}

void TCustomListBox::DoEnter() {
  TWinControl::DoEnter();
  Invalidate();
}

void TCustomListBox::DoExit() {
  TWinControl::DoExit();
  Invalidate();
}

ZUN_PUBLISHED(
    TListBox, controlprops::Align(), controlprops::Anchors(),
    EnumProp("BorderStyle", &TListBox::BorderStyle, &TListBox::SetBorderStyle, kBorderStyleNames)
        .Default(TBorderStyle::bsSingle),
    controlprops::Color().Default(clWindow),
    IntProp("Columns", &TListBox::Columns, &TListBox::SetColumns).Default(0), controlprops::Ctl3D(),
    controlprops::Cursor(), controlprops::DragCursor(), controlprops::DragMode(),
    controlprops::Enabled(),
    BoolProp("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect)
        .Default(true),
    controlprops::Font(), controlprops::HelpContext(), controlprops::Hint(),
    controlprops::ImeMode(), controlprops::ImeName(),
    BoolProp("IntegralHeight", &TListBox::IntegralHeight, &TListBox::SetIntegralHeight)
        .Default(false),
    IntProp("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight)
        .Stored(&TListBox::IsItemHeightStored),
    StringsProp("Items", &TListBox::Items, &TListBox::SetItems),
    BoolProp("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect).Default(false),
    controlprops::ParentColor().Default(false), controlprops::ParentCtl3D(),
    controlprops::ParentFont(), controlprops::ParentShowHint(), controlprops::PopupMenu(),
    controlprops::ShowHint(),
    BoolProp("Sorted", &TListBox::Sorted, &TListBox::SetSorted).Default(false),
    EnumProp("Style", &TListBox::Style, &TListBox::SetStyle, kListBoxStyleNames)
        .Default(lbStandard),
    controlprops::TabOrder(), controlprops::TabStop().Default(true),
    IntProp("TabWidth", &TListBox::TabWidth, &TListBox::SetTabWidth).Default(0),
    controlprops::Visible(),
    IntProp("ItemIndex", &TListBox::ItemIndex, &TListBox::SetItemIndex).Default(-1),
    controlprops::OnClick(), controlprops::OnDblClick(), controlprops::OnDragDrop(),
    controlprops::OnDragOver(), controlprops::OnEndDrag(), controlprops::OnEnter(),
    controlprops::OnExit(), controlprops::OnKeyDown(), controlprops::OnKeyPress(),
    controlprops::OnKeyUp(), controlprops::OnMouseDown(), controlprops::OnMouseMove(),
    controlprops::OnMouseUp(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TListBox)

// --- TCustomComboBox ---

ZUN_PUBLISHED(TCustomComboBox)

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner), items_(std::make_unique<TStringList>()) {
  SetControlStyle({csCaptureMouse, csDoubleClicks, csClickEvents, csOpaque});
  SetBounds(Left(), Top(), 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  items_->SetOnChange(TNotifyEvent(this, &TCustomComboBox::ItemsChanged));
}

TCustomComboBox::~TCustomComboBox() { items_->SetOnChange(nullptr); }

int32_t TCustomComboBox::ItemHeight() const {
  return itemHeight_ > 0 ? itemHeight_ : LineHeight(Font()->ToLogFont());
}

void TCustomComboBox::SetStyle(TComboBoxStyle v) {
  // While a layout loads the text is left alone here, since items and index may not be read yet.
  // Loaded settles it afterwards.
  style_ = v;
  // A drop-down list shows only what its items hold.
  if (v == csDropDownList && !Loading() && itemIndex_ < 0) SetText("");
  Invalidate();
}

void TCustomComboBox::SetCharCase(TEditCharCase v) {
  charCase_ = v;
  if (v != ecNormal) SetText(Cased(Text(), v));
}

// Unlike the list box, the same index may be set again, which writes the item's text back over
// whatever the box held. Like there, the index waits in pendingIndex_ while a layout is read.
void TCustomComboBox::SetItemIndex(int v) {
  if (Loading() || ComponentState().Contains(csReading)) {
    pendingIndex_ = v;
    return;
  }
  if (v < -1 || v >= items_->Count()) return;
  itemIndex_ = v;
  // Choosing -1 empties the text only in a drop-down list. The other styles keep what they show,
  // as their text need not come from an item.
  if (v >= 0)
    SetText(items_->Get(v));
  else if (style_ == csDropDownList)
    SetText("");
  Invalidate();
}

void TCustomComboBox::Loaded() {
  TWinControl::Loaded();
  const int pending = pendingIndex_;
  pendingIndex_ = -1;
  // A saved index wins over the text. Only without one does a drop-down list look for the item
  // that matches its text.
  if (pending >= 0) {
    SetItemIndex(pending);
  } else if (style_ == csDropDownList) {
    // The list shows the item that matches the text, or nothing.
    const int i = items_->IndexOf(Text());
    if (i >= 0)
      SetItemIndex(i);
    else
      SetText("");
  }
}

void TCustomComboBox::ItemsChanged(TObject*) {
  // Only the index is dropped when its item has gone. The text stays as it was.
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
  Invalidate();
}

// The way in for a choice made by the user. The index and text are set first, so the change,
// select and click events that follow see the new choice. An index that is out of range or already
// chosen raises nothing.
void TCustomComboBox::Choose(int index) {
  if (index == itemIndex_ || index < 0 || index >= items_->Count()) return;
  SetItemIndex(index);
  onChange_(this);
  onSelect_(this);
  Click();
}

TRect TCustomComboBox::ButtonRect() const {
  const int32_t inset = 2;
  const int32_t right = Width() - inset;
  // The button sits inside the two-pixel edge at the right. The max stops it from crossing the
  // left edge when the box is narrower than the button.
  return Rect(std::max(inset, right - kScrollSize), inset, right, Height() - inset);
}

void TCustomComboBox::PaintWindow(DeviceContext& dc) {
  const TRect inner = PaintWell(dc, *this, true);
  const TRect button = ButtonRect();
  // The button: raised, or pressed while the mouse holds it; disabled, a push button's face.
  if (buttonDown_) {
    DrawScrollButton(dc, button, TArrowDir::Down, true, true);
  } else if (!Enabled()) {
    TRect face = button;
    DrawEdge(dc, face, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
    DrawArrow(dc, button, TArrowDir::Down, false);
  } else {
    DrawScrollButton(dc, button, TArrowDir::Down, false, true);
  }
  TRect text = Rect(inner.Left, inner.Top, button.Left, inner.Bottom);
  SelectText(dc, *this);
  const bool focused = Focused();
  if (focused && style_ == csDropDownList) {
    // A focused drop-down list shows its text selected.
    TRect sel = text;
    // One pixel of the window colour stays visible around the highlight.
    InflateRect(sel, -1, -1);
    Fill(dc, sel, clHighlight);
    dc.SetTextColor(Sys(clHighlightText));
    DrawFocusRect(dc, sel);
  }
  // The text sits where an edit's would.
  TRect t = TextArea(Rect(inner.Left, inner.Top, button.Left, inner.Bottom), true);
  // Clips at the button's left side, so long text cannot run over the button painted before it.
  ClipTo clip(dc, text);
  dc.DrawTextSpaced(Text(), t, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

void TCustomComboBox::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft) {
    if (CanFocus() && !Focused()) SetFocus();
    // In a drop-down list the whole box acts as the button. In the other styles only the button
    // itself does, because the rest is the text.
    if (Enabled() && (PtInRect(ButtonRect(), {x, y}) || style_ == csDropDownList)) {
      buttonDown_ = true;
      Invalidate();
    }
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TCustomComboBox::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // The position is not checked, so a release away from the button also lets it go.
  if (button == mbLeft && buttonDown_) {
    buttonDown_ = false;
    Invalidate();
  }
  TWinControl::MouseUp(button, shift, x, y);
}

void TCustomComboBox::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  // Leaves before any index is worked out from the count, since with no items the last index would
  // be -1.
  if (items_->Count() == 0) return;
  if (key == VK_DOWN || key == VK_RIGHT)
    Choose(std::min(items_->Count() - 1, itemIndex_ + 1));
  else if ((key == VK_UP || key == VK_LEFT) && itemIndex_ > 0)
    Choose(itemIndex_ - 1);
  else if (key == VK_HOME)
    Choose(0);
  else if (key == VK_END)
    Choose(items_->Count() - 1);
}

void TCustomComboBox::DoEnter() {
  TWinControl::DoEnter();
  Invalidate();
}

void TCustomComboBox::DoExit() {
  // If focus leaves while the button is held, it would otherwise still be drawn pressed.
  buttonDown_ = false;
  TWinControl::DoExit();
  Invalidate();
}

ZUN_PUBLISHED(
    TComboBox, controlprops::Anchors(),
    EnumProp("Style", &TComboBox::Style, &TComboBox::SetStyle, kComboBoxStyleNames)
        .Default(csDropDown),
    EnumProp("CharCase", &TComboBox::CharCase, &TComboBox::SetCharCase, kEditCharCaseNames)
        .Default(ecNormal),
    controlprops::Color().Default(clWindow), controlprops::Ctl3D(), controlprops::Cursor(),
    controlprops::DragCursor(), controlprops::DragMode(),
    IntProp("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8),
    controlprops::Enabled(), controlprops::Font(), controlprops::HelpContext(),
    controlprops::Hint(), controlprops::ImeMode(), controlprops::ImeName(),
    IntProp("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight)
        .Stored(&TComboBox::IsItemHeightStored),
    IntProp("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength).Default(0),
    controlprops::ParentColor().Default(false), controlprops::ParentCtl3D(),
    controlprops::ParentFont(), controlprops::ParentShowHint(), controlprops::PopupMenu(),
    controlprops::ShowHint(),
    BoolProp("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted).Default(false),
    controlprops::TabOrder(), controlprops::TabStop().Default(true),
    StringProp("Text", &TComboBox::Text, &TComboBox::SetText), controlprops::Visible(),
    EventProp("OnChange", &TComboBox::OnChange, &TComboBox::SetOnChange),
    EventProp("OnSelect", &TComboBox::OnSelect, &TComboBox::SetOnSelect), controlprops::OnClick(),
    controlprops::OnDblClick(), controlprops::OnDragDrop(), controlprops::OnDragOver(),
    controlprops::OnEndDrag(), controlprops::OnEnter(), controlprops::OnExit(),
    controlprops::OnKeyDown(), controlprops::OnKeyPress(), controlprops::OnKeyUp(),
    controlprops::OnStartDrag(), StringsProp("Items", &TComboBox::Items, &TComboBox::SetItems),
    IntProp("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex).Default(-1))
ZUN_REGISTER_CLASS(TComboBox)

// --- TScrollBar ---

namespace {
constexpr const char* kScrollBarRange = "Scrollbar property out of range";
}

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
  SetControlStyle({csFramed, csDoubleClicks, csOpaque, csCaptureMouse});
  SetBounds(Left(), Top(), 121, kScrollSize);
  SetTabStop(true);
  SetColor(clBtnFace);
}

void TScrollBar::SetKind(TScrollBarKind v) {
  // This test is needed for more than speed: setting the same kind twice would swap width and
  // height a second time and turn the bar back.
  if (kind_ == v) return;
  kind_ = v;
  // A new kind turns the bar round, as the class library does outside loading.
  if (!Loading() && !ComponentState().Contains(csReading))
    SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

// Sets range and position together. An inverted range throws before any field changes, so the bar
// keeps its old state.
void TScrollBar::SetParams(int32_t position, int32_t min, int32_t max) {
  if (max < min) throw EInvalidOperation(kScrollBarRange);
  // The last position leaves a page showing.
  const int32_t top = std::max(min, max - std::max(pageSize_ - 1, 0));
  // A range of 0 to 9 with a page of 4 ends at 6, so a position of 8 becomes 6. With a page of 0
  // or 1 the position can reach max.
  position = std::clamp(position, min, top);
  // Must be compared before the fields are overwritten. All three are then stored before Change
  // runs, so a handler reads a consistent bar.
  const bool changed = position != position_;
  min_ = min, max_ = max, position_ = position;
  Invalidate();
  if (changed && !Loading()) Change();
}

void TScrollBar::SetPageSize(int32_t v) {
  // The sum is done in 64 bits because the span of two 32-bit limits may not fit in 32. A range of
  // 0 to 9 accepts a page of up to 10.
  if (v < 0 || (int64_t(v) > int64_t(max_) - min_ + 1)) throw EInvalidOperation(kScrollBarRange);
  pageSize_ = v;
  // A larger page lowers the last position, so the present one is clamped again: with a range of 0
  // to 9, position 9 drops to 6 when the page becomes 4.
  SetParams(position_, min_, max_);
}

void TScrollBar::Change() { onChange_(this); }

// pos goes to the handler by reference, so the handler can change where the bar ends up.
void TScrollBar::Scroll(TScrollCode code, int32_t& pos) { onScroll_(this, code, pos); }

// The common path of mouse and keyboard scrolling. Callers pass the target without limiting it, so
// the handler may see a value outside the range.
void TScrollBar::ScrollTo(TScrollCode code, int32_t pos) {
  Scroll(code, pos);
  // The handler may have destroyed this bar, so no member may be touched until the window tree
  // confirms that it still exists.
  if (WindowTree::Get().IsAlive(this)) SetPosition(pos);
}

// Swaps the length along the bar and the thickness across it according to kind. Painting and mouse
// handling both use the result, so a press hits the part that was drawn there.
TScrollParts TScrollBar::Parts() const {
  const bool horz = kind_ == sbHorizontal;
  return ScrollPartsOf(horz ? Width() : Height(), horz ? Height() : Width(), min_, max_, pageSize_,
                       position_);
}

void TScrollBar::PaintWindow(DeviceContext& dc) {
  const TScrollParts p = Parts();
  const bool horz = kind_ == sbHorizontal;
  const int32_t len = horz ? Width() : Height();
  // Turns a stretch along the bar into a rectangle over its full thickness, so the code below
  // needs no separate case for each direction.
  auto span = [&](int32_t a, int32_t b) {
    return horz ? Rect(a, 0, b, Height()) : Rect(0, a, Width(), b);
  };
  // With max equal to min there is nowhere to scroll, so the arrows are drawn disabled even on an
  // enabled bar.
  const bool on = Enabled() && max_ > min_;
  DrawScrollButton(dc, span(0, p.arrow), horz ? TArrowDir::Left : TArrowDir::Up,
                   pressed_ == Part::Start, on);
  DrawScrollButton(dc, span(len - p.arrow, len), horz ? TArrowDir::Right : TArrowDir::Down,
                   pressed_ == Part::End, on);
  const int32_t trackEnd = len - p.arrow;
  if (p.thumbSize > 0) {
    const int32_t t0 = p.thumbPos, t1 = p.thumbPos + p.thumbSize;
    // The track is drawn as two pieces, one on each side of the thumb, so that only the side being
    // pressed shows as pressed.
    DrawScrollTrack(dc, span(p.arrow, t0), {0, 0}, pressed_ == Part::PageStart);
    DrawScrollTrack(dc, span(t1, trackEnd), {0, 0}, pressed_ == Part::PageEnd);
    DrawScrollThumb(dc, span(t0, t1));
    if (Focused()) {
      TRect f = span(t0, t1);
      InflateRect(f, -3, -3);
      DrawFocusRect(dc, f);
    }
  } else {
    DrawScrollTrack(dc, span(p.arrow, trackEnd), {0, 0}, false);
  }
}

void TScrollBar::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TWinControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled()) return;
  if (TabStop() && CanFocus() && !Focused()) SetFocus();
  // Works out the parts once, before any scrolling, so all the tests below compare the press with
  // the same thumb position.
  const TScrollParts p = Parts();
  const int32_t at = Along(x, y);
  const int32_t len = kind_ == sbHorizontal ? Width() : Height();
  if (at < p.arrow) {
    pressed_ = Part::Start;
    ScrollTo(scLineUp, position_ - smallChange_);
  } else if (at >= len - p.arrow) {
    pressed_ = Part::End;
    ScrollTo(scLineDown, position_ + smallChange_);
  } else if (p.thumbSize > 0 && at >= p.thumbPos && at < p.thumbPos + p.thumbSize) {
    pressed_ = Part::Thumb;
    // Remembers where on the thumb it was gripped, so it does not jump to the pointer: a press at
    // 45 on a thumb starting at 40 keeps 5.
    dragOffset_ = at - p.thumbPos;
  } else if (p.thumbSize > 0 && at < p.thumbPos) {
    pressed_ = Part::PageStart;
    ScrollTo(scPageUp, position_ - largeChange_);
  } else if (p.thumbSize > 0) {
    pressed_ = Part::PageEnd;
    ScrollTo(scPageDown, position_ + largeChange_);
  }
  Invalidate();
}

void TScrollBar::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TWinControl::MouseMove(shift, x, y);
  if (pressed_ != Part::Thumb) return;
  const TScrollParts p = Parts();
  // The distance the thumb can travel: the track less the thumb itself.
  const int32_t free = p.trackLen - p.thumbSize;
  const int32_t top = std::max(min_, max_ - std::max(pageSize_ - 1, 0));
  // Without travel the division below would be by zero, and without a range there is no position
  // to choose.
  if (free <= 0 || top <= min_) return;
  const int32_t offset = std::clamp(Along(x, y) - dragOffset_ - p.arrow, 0, free);
  // Adding half of free rounds to the nearest position, and 64 bits hold the product. With min 0,
  // top 6 and free 60, offset 24 gives 2, offset 25 gives 3, and the full 60 gives exactly 6.
  const int32_t pos = min_ + int32_t((int64_t(offset) * (top - min_) + free / 2) / free);
  if (pos != position_) ScrollTo(scTrack, pos);
}

void TScrollBar::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TWinControl::MouseUp(button, shift, x, y);
  if (button != mbLeft || pressed_ == Part::None) return;
  const bool thumb = pressed_ == Part::Thumb;
  // Cleared before the events below, so a handler finds the bar already released. The local flag
  // keeps whether it was the thumb.
  pressed_ = Part::None;
  int32_t pos = position_;
  // Dropping the thumb reports the final position first. The end of scrolling is then reported for
  // every kind of press. Both get a local copy, so a change the handler makes to pos does not move
  // the bar here.
  if (thumb) Scroll(scPosition, pos);
  // The first handler may have destroyed the bar, so this is checked before the second event reads
  // its members.
  if (!WindowTree::Get().IsAlive(this)) return;
  Scroll(scEndScroll, pos);
  Invalidate();
}

void TScrollBar::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  const bool horz = kind_ == sbHorizontal;
  // Only the arrow keys along the bar's own direction count. Left and Up share scLineUp, Right and
  // Down share scLineDown. End passes max_ itself, not the lower last position that leaves a page
  // showing.
  if (key == (horz ? VK_LEFT : VK_UP))
    ScrollTo(scLineUp, position_ - smallChange_);
  else if (key == (horz ? VK_RIGHT : VK_DOWN))
    ScrollTo(scLineDown, position_ + smallChange_);
  else if (key == VK_PRIOR)
    ScrollTo(scPageUp, position_ - largeChange_);
  else if (key == VK_NEXT)
    ScrollTo(scPageDown, position_ + largeChange_);
  else if (key == VK_HOME)
    ScrollTo(scTop, min_);
  else if (key == VK_END)
    ScrollTo(scBottom, max_);
}

// The focus frame on the thumb is drawn only while focused, so a repaint is needed here and in
// DoExit.
void TScrollBar::DoEnter() {
  TWinControl::DoEnter();
  Invalidate();
}

void TScrollBar::DoExit() {
  TWinControl::DoExit();
  Invalidate();
}

ZUN_PUBLISHED(
    TScrollBar, controlprops::Align(), controlprops::Anchors(), controlprops::Ctl3D(),
    controlprops::DragCursor(), controlprops::DragMode(), controlprops::Enabled(),
    controlprops::HelpContext(), controlprops::Hint(),
    EnumProp("Kind", &TScrollBar::Kind, &TScrollBar::SetKind, kScrollBarKindNames)
        .Default(sbHorizontal),
    IntProp("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1),
    IntProp("Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100),
    IntProp("Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0),
    IntProp("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize),
    controlprops::ParentCtl3D(), controlprops::ParentShowHint(), controlprops::PopupMenu(),
    IntProp("Position", &TScrollBar::Position, &TScrollBar::SetPosition), controlprops::ShowHint(),
    IntProp("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1),
    controlprops::TabOrder(), controlprops::TabStop().Default(true), controlprops::Visible(),
    EventProp("OnChange", &TScrollBar::OnChange, &TScrollBar::SetOnChange),
    controlprops::OnDragDrop(), controlprops::OnDragOver(), controlprops::OnEndDrag(),
    controlprops::OnEnter(), controlprops::OnExit(), controlprops::OnKeyDown(),
    controlprops::OnKeyPress(), controlprops::OnKeyUp(),
    EventProp("OnScroll", &TScrollBar::OnScroll, &TScrollBar::SetOnScroll),
    controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TScrollBar)

}  // namespace zun::platform
