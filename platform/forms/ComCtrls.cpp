/*
 * Keeps a set of pages behind a row of tabs, draws the tabs and switches pages on a click or an
 * arrow key. The list pages_ and each page's pageControl_ pointer mirror each other, so InsertPage
 * and RemovePage change both. A mouse press finds its page through IndexOfTabAt, an arrow key
 * through FindNextPage; both then ask OnChanging, call SetActivePage and fire OnChange. Tab
 * positions count only pages with visible tabs, while page indexes count hidden ones too, so the
 * two must not be mixed. Painting and hit testing both take their tab geometry from TabRect.
 */
#include "platform/forms/ComCtrls.h"

#include <algorithm>

#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"

namespace zun::platform {

namespace {

void Line(DeviceContext& dc, TColor c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  dc.SelectPen(LogPen{PenStyle::Solid, 1, ColorToRGB(c)});
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

}  // namespace

// --- pages ---

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  SetAlign(alClient);
  SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csNoDesignVisible});
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  if (pageControl_) pageControl_->RemovePage(this);
}

// Leaves the old control before taking the new parent, so the page is not in two lists at once. It
// is appended and stays hidden until SetActivePage picks it.
void TTabSheet::SetPageControl(TPageControl* v) {
  if (pageControl_ == v) return;
  if (pageControl_) pageControl_->RemovePage(this);
  SetParent(v);
  if (v) v->InsertPage(this);
}

// A plain SetParent would not put the page in pages_, so a page control goes through
// SetPageControl.
void TTabSheet::SetParentComponent(TComponent* parent) {
  if (auto* pc = dynamic_cast<TPageControl*>(parent))
    SetPageControl(pc);
  else
    TWinControl::SetParentComponent(parent);
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  auto& pages = pageControl_->pages_;
  return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// The page is taken out before the clamp, so v is its final place: moving A to 2 in A B C leaves B
// C, allows 0 to 2 and gives B C A. Too large a value means last, a negative one first.
void TTabSheet::SetPageIndex(int v) {
  if (!pageControl_) return;
  auto& pages = pageControl_->pages_;
  pages.erase(std::find(pages.begin(), pages.end(), this));
  v = std::clamp(v, 0, int(pages.size()));
  pages.insert(pages.begin() + v, this);
  pageControl_->Invalidate();
}

void TTabSheet::SetTabVisible(bool v) {
  if (tabVisible_ == v) return;
  tabVisible_ = v;
  if (!pageControl_) return;
  // The flag is already false here, so the search passes over this page and gives null when no
  // other tab is visible.
  if (!v && pageControl_->activePage_ == this)
    pageControl_->SetActivePage(pageControl_->FindNextPage(this, true, true));
  pageControl_->Invalidate();
}

void TTabSheet::TextChanged() {
  TWinControl::TextChanged();
  if (pageControl_) pageControl_->Invalidate();
}

// --- the page control ---

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  SetControlStyle({csAcceptsControls, csDoubleClicks});
  SetBounds(Left(), Top(), 289, 193);
  SetTabStop(true);
}

// Pages may outlive the control; with the pointer cleared, their destructors do not call back into
// it.
TPageControl::~TPageControl() {
  for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
  pages_.clear();
  activePage_ = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount())
    throw EListError(Format(SListIndexError, {std::to_string(index)}));
  return pages_[size_t(index)];
}

void TPageControl::InsertPage(TTabSheet* page) {
  pages_.push_back(page);
  page->pageControl_ = this;
  Invalidate();
}

// The successor is sought while the page is still in the list, since the search starts from its
// place: with B active in A B C, C follows; with C active, A does. Getting the page itself back
// means no other tab is visible, so nothing stays active.
void TPageControl::RemovePage(TTabSheet* page) {
  if (activePage_ == page) {
    TTabSheet* next = FindNextPage(page, true, true);
    SetActivePage(next == page ? nullptr : next);
  }
  pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
  page->pageControl_ = nullptr;
  Invalidate();
}

// Fires neither OnChanging nor OnChange; the mouse and keyboard paths do that round this call.
void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->pageControl_ != this) return;
  if (page == activePage_) return;
  TTabSheet* old = activePage_;
  TCustomForm* form = GetParentForm(this);
  // Asked before the old page is hidden; focus inside it then moves to the page control itself.
  const bool focusInOld =
      old && form && FindFocusedControl() && old->ContainsControl(FindFocusedControl());
  activePage_ = page;
  if (page) {
    page->BringToFront();
    page->SetVisible(true);
  }
  if (old) old->SetVisible(false);
  if (focusInOld && CanFocus()) SetFocus();
  Invalidate();
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
  SetActivePage(index >= 0 && index < PageCount() ? pages_[size_t(index)] : nullptr);
}

// Walks n steps round the ring, so the starting page comes last and may itself be the result. If
// the start is not in the list, going forward tries page 0 first and going back tries page n - 1.
TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward,
                                      bool checkTabVisible) const {
  if (pages_.empty()) return nullptr;
  const int n = PageCount();
  auto it = std::find(pages_.begin(), pages_.end(), current ? current : activePage_);
  int start = it == pages_.end() ? (goForward ? n - 1 : 0) : int(it - pages_.begin());
  int i = start;
  for (int step = 0; step < n; ++step) {
    i = goForward ? (i + 1) % n : (i + n - 1) % n;
    if (!checkTabVisible || pages_[size_t(i)]->TabVisible()) return pages_[size_t(i)];
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool goForward) {
  TTabSheet* next = FindNextPage(activePage_, goForward, true);
  if (!next || next == activePage_) return;
  bool allow = true;
  onChanging_(this, allow);
  if (!allow) return;
  SetActivePage(next);
  onChange_(this);
}

std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
  std::vector<TTabSheet*> out;
  for (TTabSheet* p : pages_)
    if (p->TabVisible()) out.push_back(p);
  return out;
}

// The font's height plus 7, but at least 20: a 13 high text gives 20, a 16 high one 23.
int32_t TPageControl::TabHeight() const {
  DeviceContext dc;
  dc.SelectFont(Font()->ToLogFont());
  return std::max(20, dc.GetTextExtent("W").cy + 7);
}

// Tabs lie side by side from x = 2, each as wide as its caption plus 12; the chosen one grows by 2
// on both sides. With 20 high tabs and a 30 wide caption, the first tab is (2, 2, 44, 20), or (0,
// 0, 46, 21) when chosen. The loop has no end test of its own and relies on the index check before
// it.
TRect TPageControl::TabRect(int index) const {
  const std::vector<TTabSheet*> tabs = VisibleTabs();
  if (index < 0 || index >= int(tabs.size())) return {};
  DeviceContext dc;
  dc.SelectFont(Font()->ToLogFont());
  const int32_t th = TabHeight();
  int32_t x = 2;
  for (int i = 0;; ++i) {
    const int32_t w = dc.GetTextExtent(tabs[size_t(i)]->Caption()).cx + 12;
    if (i == index) {
      TRect r = Rect(x, 2, x + w, th);
      if (tabs[size_t(i)] == activePage_) r = Rect(x - 2, 0, x + w + 2, th + 1);
      return r;
    }
    x += w;
  }
}

int TPageControl::IndexOfTabAt(int32_t x, int32_t y) const {
  const int n = int(VisibleTabs().size());
  // The chosen tab stands out over its neighbours: ask it first.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      const bool active = VisibleTabs()[size_t(i)] == activePage_;
      // Pass 0 takes only the chosen tab, pass 1 the others: if the first tab is chosen and ends
      // at 46 while the second begins at 44, x = 45 belongs to the first.
      if ((pass == 0) != active) continue;
      const TRect r = TabRect(i);
      if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return i;
    }
  return -1;
}

// The maxima keep the rectangle from turning inside out in a tiny control. A 289 x 193 client area
// with 20 high tabs gives (4, 24, 285, 189).
TRect TPageControl::DisplayRect() const {
  const TRect c = GetClientRect();
  return Rect(4, TabHeight() + 4, std::max(4, c.Right - 4),
              std::max(TabHeight() + 4, c.Bottom - 4));
}

void TPageControl::AdjustClientRect(TRect& rect) {
  rect = DisplayRect();
  TWinControl::AdjustClientRect(rect);
}

void TPageControl::FontChanged() {
  TWinControl::FontChanged();
  Realign();
}

void TPageControl::PaintWindow(DeviceContext& dc) {
  const TRect c = GetClientRect();
  const int32_t th = TabHeight();
  dc.FillRect(c, LogBrush{BrushKind::Solid, ColorToRGB(clBtnFace), 0});
  // The raised frame round the pages.
  const int32_t l = 0, t = th, r = c.Right - 1, b = c.Bottom - 1;
  Line(dc, clBtnHighlight, l, b, l, t);
  Line(dc, clBtnHighlight, l, t, r, t);
  Line(dc, cl3DDkShadow, r, t, r, b);
  Line(dc, cl3DDkShadow, r, b, l - 1, b);
  Line(dc, cl3DLight, l + 1, b - 1, l + 1, t + 1);
  Line(dc, cl3DLight, l + 1, t + 1, r - 1, t + 1);
  Line(dc, clBtnShadow, r - 1, t + 1, r - 1, b - 1);
  Line(dc, clBtnShadow, r - 1, b - 1, l, b - 1);
  // The tabs, the chosen one last so that it stands over the others and the frame.
  const std::vector<TTabSheet*> tabs = VisibleTabs();
  dc.SelectFont(Font()->ToLogFont());
  dc.SetTextColor(ColorToRGB(Font()->Color()));
  dc.SetBkMode(TRANSPARENT);
  std::vector<int> order;
  for (int i = 0; i < int(tabs.size()); ++i)
    if (tabs[size_t(i)] != activePage_) order.push_back(i);
  for (int i = 0; i < int(tabs.size()); ++i)
    if (tabs[size_t(i)] == activePage_) order.push_back(i);
  for (int i : order) {
    TRect tr = TabRect(i);
    const bool active = tabs[size_t(i)] == activePage_;
    // The chosen tab's rectangle ends one row lower, so this fill wipes the frame's outer
    // highlight line under it and the tab joins the page.
    dc.FillRect(Rect(tr.Left + 1, tr.Top + 1, tr.Right - 1, tr.Bottom),
                LogBrush{BrushKind::Solid, ColorToRGB(clBtnFace), 0});
    Line(dc, clBtnHighlight, tr.Left, tr.Bottom - (active ? 0 : 1), tr.Left, tr.Top + 1);
    dc.SetPixel(tr.Left + 1, tr.Top + 1, ColorToRGB(clBtnHighlight));
    Line(dc, clBtnHighlight, tr.Left + 2, tr.Top, tr.Right - 2, tr.Top);
    Line(dc, cl3DDkShadow, tr.Right - 1, tr.Top + 2, tr.Right - 1, tr.Bottom);
    Line(dc, clBtnShadow, tr.Right - 2, tr.Top + 1, tr.Right - 2, tr.Bottom);
    TRect text = tr;
    if (active) OffsetRect(text, 0, -1);
    dc.DrawText(tabs[size_t(i)]->Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// The base call comes last, so it runs after the page has changed. A press on the chosen tab only
// takes the focus.
void TPageControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft) {
    const int i = IndexOfTabAt(x, y);
    if (i >= 0) {
      TTabSheet* page = VisibleTabs()[size_t(i)];
      if (CanFocus()) SetFocus();
      if (page != activePage_) {
        bool allow = true;
        onChanging_(this, allow);
        if (allow) {
          SetActivePage(page);
          onChange_(this);
        }
      }
    }
  }
  TWinControl::MouseDown(button, shift, x, y);
}

// The base goes first and may change the key; an arrow that is left is then used up even if no
// page changes.
void TPageControl::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key == VK_RIGHT || key == VK_LEFT) {
    SelectNextPage(key == VK_RIGHT);
    key = 0;
  }
}

void TPageControl::GetChildren(const TGetChildProc& proc, TComponent*) const {
  for (TTabSheet* p : pages_) proc(p);
}

// Bounds and Visible are not stored because alignment and the active page set them; PageIndex
// follows from the order in which GetChildren lists the pages.
ZUN_PUBLISHED(
    TTabSheet, IntProp("Left", &TControl::Left, &TControl::SetLeft).Stored(false),
    IntProp("Top", &TControl::Top, &TControl::SetTop).Stored(false),
    IntProp("Width", &TControl::Width, &TControl::SetWidth).Stored(false),
    IntProp("Height", &TControl::Height, &TControl::SetHeight).Stored(false),
    controlprops::Caption(), controlprops::DragMode(), controlprops::Enabled(),
    controlprops::Font(),
    IntProp("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false),
    controlprops::ParentFont(), controlprops::ParentShowHint(), controlprops::PopupMenu(),
    controlprops::ShowHint(),
    BoolProp("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true),
    controlprops::Visible().Stored(false), controlprops::OnDragDrop(), controlprops::OnDragOver(),
    controlprops::OnEndDrag(), controlprops::OnEnter(), controlprops::OnExit(),
    controlprops::OnMouseDown(), controlprops::OnMouseMove(), controlprops::OnMouseUp(),
    controlprops::OnResize(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TTabSheet)

ZUN_PUBLISHED(TPageControl,
              RefProp("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage),
              controlprops::Align(), controlprops::DragCursor(), controlprops::DragMode(),
              controlprops::Enabled(), controlprops::Font(), controlprops::ParentFont(),
              controlprops::ParentShowHint(), controlprops::PopupMenu(), controlprops::ShowHint(),
              controlprops::TabOrder(), controlprops::TabStop().Default(true),
              controlprops::Visible(),
              EventProp("OnChange", &TPageControl::OnChange, &TPageControl::SetOnChange),
              EventProp("OnChanging", &TPageControl::OnChanging, &TPageControl::SetOnChanging),
              controlprops::OnDragDrop(), controlprops::OnDragOver(), controlprops::OnEndDrag(),
              controlprops::OnEnter(), controlprops::OnExit(), controlprops::OnMouseDown(),
              controlprops::OnMouseMove(), controlprops::OnMouseUp(), controlprops::OnStartDrag())
ZUN_REGISTER_CLASS(TPageControl)

}  // namespace zun::platform
