#pragma once
// Pages: a page control shows a row of tabs and, below them, the one page whose tab is chosen.
#include <cstdint>
#include <vector>

#include "platform/forms/Controls.h"

namespace zun::platform {

class TPageControl;

using TTabChangingEvent = TEvent<TObject*, bool&>;

// One page: a windowed container that shows while its tab is the chosen one.
class TTabSheet : public TWinControl {
  ZUN_CLASS(TTabSheet, TWinControl)
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return pageControl_; }
  void SetPageControl(TPageControl* v);
  int PageIndex() const;
  void SetPageIndex(int v);
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool v);

  // In a layout a page's parent is its page control.
  void SetParentComponent(TComponent* parent) override;

 protected:
  void TextChanged() override;

 private:
  friend class TPageControl;
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
};

class TPageControl : public TWinControl {
  ZUN_CLASS(TPageControl, TWinControl)
 public:
  explicit TPageControl(TComponent* owner);  // 289 x 193
  ~TPageControl() override;

  int PageCount() const { return int(pages_.size()); }
  TTabSheet* Pages(int index) const;  // EListError for a bad index
  TTabSheet* ActivePage() const { return activePage_; }
  // Shows that page (of this control) and hides the one before; none for another's page.
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  // The next or previous page with a visible tab, from current (the active one when null).
  TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
  void SelectNextPage(bool goForward);

  // Where a tab lies (client coordinates), and the tab at a position (-1 for none); by the
  // index among the pages with visible tabs.
  TRect TabRect(int index) const;
  int IndexOfTabAt(int32_t x, int32_t y) const;
  // The part of the control the pages fill.
  TRect DisplayRect() const;
  void AdjustClientRect(TRect& rect) override;

  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }
  TTabChangingEvent OnChanging() const { return onChanging_; }
  void SetOnChanging(TTabChangingEvent e) { onChanging_ = e; }

  void GetChildren(const TGetChildProc& proc, TComponent* root) const override;

 protected:
  // The tab row, each tab with its caption, and the raised frame round the pages.
  void PaintWindow(DeviceContext& dc) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void FontChanged() override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  int32_t TabHeight() const;
  std::vector<TTabSheet*> VisibleTabs() const;
  void LayoutPages();

  std::vector<TTabSheet*> pages_;
  TTabSheet* activePage_ = nullptr;
  TNotifyEvent onChange_;
  TTabChangingEvent onChanging_;
};

}  // namespace zun::platform
