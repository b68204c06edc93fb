#pragma once
// Menus: a tree of items with captions ('&' marks the accelerator), and the main menu a form
// shows as its menu bar between the caption and the client area.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Types.h"

namespace zun::platform {

enum class TMenuBreak : uint8_t { mbNone, mbBreak, mbBarBreak };
inline constexpr auto kMenuBreakNames = EnumNames<TMenuBreak>("mbNone", "mbBreak", "mbBarBreak");

// One item, and the items of its submenu. Items a layout makes are owned by its root; an item
// without an owner goes with the item it was added to.
class TMenuItem : public TComponent {
  ZUN_CLASS(TMenuItem, TComponent)
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  TMenuBreak Break() const { return break_; }
  void SetBreak(TMenuBreak v) { break_ = v; }
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  int32_t GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int32_t v) { groupIndex_ = v; }
  int32_t HelpContext() const { return helpContext_; }
  void SetHelpContext(int32_t v) { helpContext_ = v; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& v) { hint_ = v; }
  int32_t ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int32_t v) { imageIndex_ = v; }
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool v) { radioItem_ = v; }
  // A key with its shift state, as the class library codes it (`ShortCut = 16463` is Ctrl+O).
  uint16_t ShortCut() const { return shortCut_; }
  void SetShortCut(uint16_t v) { shortCut_ = v; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  TNotifyEvent OnClick() const { return onClick_; }
  void SetOnClick(TNotifyEvent e) { onClick_ = e; }

  int Count() const { return int(items_.size()); }
  TMenuItem* Items(int i) const { return items_.at(size_t(i)); }
  TMenuItem* Parent() const { return parent_; }
  // Adds an item at the end (taking it from the item it was in); Remove leaves it unowned by
  // this item.
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  // Fires OnClick (an enabled item only).
  virtual void Click();

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) const override;

 private:
  friend class TMenu;
  void Changed();
  std::string caption_, hint_;
  TMenuBreak break_ = TMenuBreak::mbNone;
  bool checked_ = false, default_ = false, enabled_ = true, radioItem_ = false, visible_ = true;
  int32_t groupIndex_ = 0, helpContext_ = 0, imageIndex_ = -1;
  uint16_t shortCut_ = 0;
  TMenuItem* parent_ = nullptr;
  class TMenu* menu_ = nullptr;  // the menu whose top-level items these are (on the root item)
  std::vector<TMenuItem*> items_;
  TNotifyEvent onClick_;
};

class TMenu : public TComponent {
  ZUN_CLASS(TMenu, TComponent)
 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;
  // The root item: its items are the menu's top-level items.
  TMenuItem* Items() const { return items_.get(); }
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool v) { ownerDraw_ = v; }
  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }
  void GetChildren(const TGetChildProc& proc, TComponent* root) const override;
  // Told of every change of an item, after OnChange: the form that shows the menu.
  void SetShownBy(std::function<void()> changed) { shownBy_ = std::move(changed); }

 protected:
  friend class TMenuItem;
  virtual void MenuChanged();

 private:
  std::unique_ptr<TMenuItem> items_;
  std::function<void()> shownBy_;
  bool ownerDraw_ = false;
  TNotifyEvent onChange_;
};

// A form's menu bar (the form's Menu).
class TMainMenu : public TMenu {
  ZUN_CLASS(TMainMenu, TMenu)
 public:
  explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
  bool AutoMerge() const { return autoMerge_; }
  void SetAutoMerge(bool v) { autoMerge_ = v; }

 private:
  bool autoMerge_ = false;
};

// The menu bar in the classic look: one row of the visible top-level items in the menu font on
// clMenu, `kMenuBarHeight` high; each item its caption's width and `kMenuItemMargin` on either
// side, the first at the bar's left edge. Items that do not fit are cut off at the right
// (no second row).
inline constexpr int32_t kMenuBarHeight = 19;
inline constexpr int32_t kMenuItemMargin = 6;
struct TMenuBarItem {
  TMenuItem* item;
  TRect rect;  // in the bar: (0, 0) is its top-left corner
};
std::vector<TMenuBarItem> MenuBarItems(const TMenu& menu);
// The face and height of the menu font.
LogFont MenuFont();
// Draws the bar over `bar` of dc.
void DrawMenuBar(DeviceContext& dc, const TMenu& menu, const TRect& bar);

}  // namespace zun::platform
