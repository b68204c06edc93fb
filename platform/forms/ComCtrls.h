#pragma once
// The common controls.
//   Pages:     TTabSheet, TPageControl (a row of tabs over the one page whose tab is chosen)
//   Bars:      TProgressBar, TTrackBar, TUpDown
//   Status:    TStatusPanel, TStatusPanels, TStatusBar
#include <cstdint>
#include <memory>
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

// --- bars ---

enum class TProgressBarOrientation : uint8_t { pbHorizontal, pbVertical };
using enum TProgressBarOrientation;
inline constexpr auto kProgressBarOrientationNames =
    EnumNames<TProgressBarOrientation>("pbHorizontal", "pbVertical");

// A sunken bar that fills with blocks of the highlight colour (or solidly, with Smooth) as far
// as Position lies between Min and Max.
class TProgressBar : public TWinControl {
  ZUN_CLASS(TProgressBar, TWinControl)
 public:
  explicit TProgressBar(TComponent* owner);  // 150 x 16, 0..100
  int32_t Min() const { return min_; }
  void SetMin(int32_t v);
  int32_t Max() const { return max_; }
  void SetMax(int32_t v);
  // Kept inside Min..Max.
  int32_t Position() const { return position_; }
  void SetPosition(int32_t v);
  int32_t Step() const { return step_; }
  void SetStep(int32_t v) { step_ = v; }
  void StepIt() { SetPosition(position_ + step_); }
  void StepBy(int32_t delta) { SetPosition(position_ + delta); }
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool v);
  TProgressBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TProgressBarOrientation v);

 protected:
  void PaintWindow(DeviceContext& dc) override;

 private:
  int32_t min_ = 0, max_ = 100, position_ = 0, step_ = 10;
  bool smooth_ = false;
  TProgressBarOrientation orientation_ = pbHorizontal;
};

enum class TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
using enum TTrackBarOrientation;
inline constexpr auto kTrackBarOrientationNames =
    EnumNames<TTrackBarOrientation>("trHorizontal", "trVertical");
enum class TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };
using enum TTickMark;
inline constexpr auto kTickMarkNames = EnumNames<TTickMark>("tmBottomRight", "tmTopLeft", "tmBoth");
enum class TTickStyle : uint8_t { tsNone, tsAuto, tsManual };
using enum TTickStyle;
inline constexpr auto kTickStyleNames = EnumNames<TTickStyle>("tsNone", "tsAuto", "tsManual");

// A channel with a thumb that slides along it between Min and Max, and tick marks beside it.
class TTrackBar : public TWinControl {
  ZUN_CLASS(TTrackBar, TWinControl)
 public:
  explicit TTrackBar(TComponent* owner);  // 150 x 45, 0..10, a tab stop
  int32_t Min() const { return min_; }
  void SetMin(int32_t v);
  int32_t Max() const { return max_; }
  void SetMax(int32_t v);
  int32_t Position() const { return position_; }
  void SetPosition(int32_t v);
  int32_t Frequency() const { return frequency_; }
  void SetFrequency(int32_t v);
  int32_t LineSize() const { return lineSize_; }
  void SetLineSize(int32_t v) { lineSize_ = v; }
  int32_t PageSize() const { return pageSize_; }
  void SetPageSize(int32_t v) { pageSize_ = v; }
  int32_t SelStart() const { return selStart_; }
  void SetSelStart(int32_t v);
  int32_t SelEnd() const { return selEnd_; }
  void SetSelEnd(int32_t v);
  int32_t ThumbLength() const { return thumbLength_; }
  void SetThumbLength(int32_t v);
  bool SliderVisible() const { return sliderVisible_; }
  void SetSliderVisible(bool v);
  TTrackBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TTrackBarOrientation v);
  TTickMark TickMarks() const { return tickMarks_; }
  void SetTickMarks(TTickMark v);
  TTickStyle TickStyle() const { return tickStyle_; }
  void SetTickStyle(TTickStyle v);
  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }

  // Where the channel and the thumb lie (client coordinates).
  TRect ChannelRect() const;
  TRect ThumbRect() const;

 protected:
  void PaintWindow(DeviceContext& dc) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  int32_t ThumbWidth() const { return (thumbLength_ / 2) | 1; }
  // The channel's length the thumb's corner can travel, and the value at a position along it.
  int32_t Travel() const;
  int32_t ValueAt(int32_t along) const;
  int32_t min_ = 0, max_ = 10, position_ = 0, frequency_ = 1, lineSize_ = 1, pageSize_ = 2;
  int32_t selStart_ = 0, selEnd_ = 0, thumbLength_ = 20;
  bool sliderVisible_ = true;
  TTrackBarOrientation orientation_ = trHorizontal;
  TTickMark tickMarks_ = tmBottomRight;
  TTickStyle tickStyle_ = tsAuto;
  bool dragging_ = false;
  int32_t dragOffset_ = 0;
  TNotifyEvent onChange_;
};

enum class TUDOrientation : uint8_t { udHorizontal, udVertical };
using enum TUDOrientation;
inline constexpr auto kUDOrientationNames = EnumNames<TUDOrientation>("udHorizontal", "udVertical");
enum class TUDAlignButton : uint8_t { udLeft, udRight };
using enum TUDAlignButton;
inline constexpr auto kUDAlignButtonNames = EnumNames<TUDAlignButton>("udLeft", "udRight");
enum class TUDBtnType : uint8_t { btNext, btPrev };
using enum TUDBtnType;
using TUDClickEvent = TEvent<TObject*, TUDBtnType>;
using TUDChangingEvent = TEvent<TObject*, bool&>;

// Two arrow buttons that step Position by Increment, within Min..Max (or round with Wrap),
// writing it into the Associate control's text.
class TUpDown : public TWinControl {
  ZUN_CLASS(TUpDown, TWinControl)
 public:
  explicit TUpDown(TComponent* owner);  // 16 x 24, vertical, 0..100
  int32_t Min() const { return min_; }
  void SetMin(int32_t v);
  int32_t Max() const { return max_; }
  void SetMax(int32_t v);
  int32_t Position() const { return position_; }
  void SetPosition(int32_t v);
  int32_t Increment() const { return increment_; }
  void SetIncrement(int32_t v) { increment_ = v; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool v) { wrap_ = v; }
  bool ArrowKeys() const { return arrowKeys_; }
  void SetArrowKeys(bool v) { arrowKeys_ = v; }
  bool Thousands() const { return thousands_; }
  void SetThousands(bool v);
  TUDOrientation Orientation() const { return orientation_; }
  void SetOrientation(TUDOrientation v);
  TUDAlignButton AlignButton() const { return alignButton_; }
  void SetAlignButton(TUDAlignButton v) { alignButton_ = v; }
  TWinControl* Associate() const { return associate_; }
  void SetAssociate(TWinControl* v);
  TUDClickEvent OnClick() const { return onClick_; }
  void SetOnClick(TUDClickEvent e) { onClick_ = e; }
  TUDChangingEvent OnChanging() const { return onChanging_; }
  void SetOnChanging(TUDChangingEvent e) { onChanging_ = e; }
  // One step towards Max (btNext) or Min (btPrev), then OnClick.
  void Step(TUDBtnType button);
  void Loaded() override;

 protected:
  void PaintWindow(DeviceContext& dc) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The button that steps down (left or bottom) and the one that steps up.
  TRect PrevRect() const;
  TRect NextRect() const;
  void UpdateAssociate();
  int32_t min_ = 0, max_ = 100, position_ = 0, increment_ = 1;
  bool wrap_ = false, arrowKeys_ = true, thousands_ = true;
  TUDOrientation orientation_ = udVertical;
  TUDAlignButton alignButton_ = udRight;
  TWinControl* associate_ = nullptr;
  int pressed_ = 0;  // -1 prev, 1 next
  TUDClickEvent onClick_;
  TUDChangingEvent onChanging_;
};

// --- status bar ---

enum class TStatusPanelBevel : uint8_t { pbNone, pbLowered, pbRaised };
using enum TStatusPanelBevel;
inline constexpr auto kStatusPanelBevelNames =
    EnumNames<TStatusPanelBevel>("pbNone", "pbLowered", "pbRaised");
enum class TStatusPanelStyle : uint8_t { psText, psOwnerDraw };
using enum TStatusPanelStyle;
inline constexpr auto kStatusPanelStyleNames =
    EnumNames<TStatusPanelStyle>("psText", "psOwnerDraw");

class TStatusPanel : public TCollectionItem {
  ZUN_CLASS(TStatusPanel, TCollectionItem)
 public:
  TStatusPanel() = default;
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TStatusPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel v);
  TStatusPanelStyle Style() const { return style_; }
  void SetStyle(TStatusPanelStyle v);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& v);
  int32_t Width() const { return width_; }
  void SetWidth(int32_t v);
  void Assign(const TPersistent* source) override;

 private:
  TAlignment alignment_ = taLeftJustify;
  TStatusPanelBevel bevel_ = pbLowered;
  TStatusPanelStyle style_ = psText;
  std::string text_;
  int32_t width_ = 50;
};

class TStatusPanels : public TCollection {
  ZUN_CLASS(TStatusPanels, TCollection)
 public:
  explicit TStatusPanels(TPersistent* owner);
  TStatusPanel* Items(int index) const {
    return static_cast<TStatusPanel*>(TCollection::Items(index));
  }
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
};

// A bar of sunken panels with text, at the bottom of its form by default; with SimplePanel one
// panel shows SimpleText across the whole bar. A size grip shows at the right end while the
// form can be resized.
class TStatusBar : public TWinControl {
  ZUN_CLASS(TStatusBar, TWinControl)
 public:
  explicit TStatusBar(TComponent* owner);  // bottom-aligned, 19 high
  ~TStatusBar() override;
  TStatusPanels* Panels() const { return panels_.get(); }
  void SetPanels(TStatusPanels* v) { panels_->Assign(v); }
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool v);
  const std::string& SimpleText() const { return simpleText_; }
  void SetSimpleText(const std::string& v);
  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool v);
  bool UseSystemFont() const { return useSystemFont_; }
  void SetUseSystemFont(bool v) { useSystemFont_ = v; }
  // Where a panel lies (client coordinates), by its index.
  TRect PanelRect(int index) const;
  bool ShowsSizeGrip() const;

 protected:
  void PaintWindow(DeviceContext& dc) override;

 private:
  void PanelsChanged(TObject* sender);
  std::unique_ptr<TStatusPanels> panels_;
  bool simplePanel_ = false;
  std::string simpleText_;
  bool sizeGrip_ = true;
  bool useSystemFont_ = true;
};

}  // namespace zun::platform
