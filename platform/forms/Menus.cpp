/*
 * Keeps the tree of menu items, ties it to the menu that holds it, and measures and paints the
 * menu bar. Each menu owns a hidden root item, the one item whose menu_ is set. A change to an
 * item's look or place climbs the parent links to that root, which tells the menu; the menu then
 * fires OnChange and calls the callback of whoever shows it. Layout and drawing share one
 * measuring function, so the rectangles it returns are where the captions are painted.
 */
#include "platform/forms/Menus.h"

#include <algorithm>

#include "platform/graphics/Color.h"

namespace zun::platform {

// --- items ---

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Leaves the parent's list first, so that the parent keeps no pointer to a dead item.
TMenuItem::~TMenuItem() {
  Destroying();
  if (parent_) parent_->Remove(this);
  // Items of the submenu that nobody owns go with it; owned ones stay with their owner.
  while (!items_.empty()) {
    TMenuItem* item = items_.back();
    items_.pop_back();
    // Cleared before the delete, so the item's destructor does not call Remove on the list being
    // emptied here.
    item->parent_ = nullptr;
    if (!item->Owner()) delete item;
  }
}

// An item in a tree that hangs on no menu finds no menu_ on the way up, and the change goes
// unreported.
void TMenuItem::Changed() {
  for (const TMenuItem* i = this; i; i = i->parent_)
    if (i->menu_) {
      i->menu_->MenuChanged();
      return;
    }
}

// Notifies even when the value stays the same, as do the four setters below.
void TMenuItem::SetCaption(const std::string& v) {
  caption_ = v;
  Changed();
}
void TMenuItem::SetChecked(bool v) {
  checked_ = v;
  Changed();
}
void TMenuItem::SetDefault(bool v) {
  default_ = v;
  Changed();
}
void TMenuItem::SetEnabled(bool v) {
  enabled_ = v;
  Changed();
}
void TMenuItem::SetVisible(bool v) {
  visible_ = v;
  Changed();
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item || item == this) return;
  // Checked before anything moves, so a throw leaves both trees as they were. A cycle would leave
  // the climb in Changed without a root to end at.
  for (const TMenuItem* p = this; p; p = p->parent_)
    if (p == item) throw EInvalidOperation("Cannot insert a menu item into itself");
  // This reports a change too, so moving an item within one menu notifies it twice.
  if (item->parent_) item->parent_->Remove(item);
  // Clamped after the removal: adding an item again to its own parent of three asks for index 3,
  // finds Count() at 2 and lands last.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  Changed();
}

void TMenuItem::Click() {
  if (enabled_) onClick_(this);
}

// The hidden root is never given as the parent: a top-level item names its menu, a deeper one its
// item, a detached one null.
TComponent* TMenuItem::GetParentComponent() const {
  if (parent_ && parent_->menu_) return parent_->menu_;
  return parent_;
}

// Any other kind of parent, null included, leaves the item where it is.
void TMenuItem::SetParentComponent(TComponent* parent) {
  if (auto* menu = dynamic_cast<TMenu*>(parent))
    menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(parent))
    item->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent*) const {
  for (TMenuItem* i : items_) proc(i);
}

// The defaults repeat the initial values of the fields in Menus.h; change the two together.
ZUN_PUBLISHED(
    TMenuItem,
    EnumProp("Break", &TMenuItem::Break, &TMenuItem::SetBreak, kMenuBreakNames)
        .Default(TMenuBreak::mbNone),
    StringProp("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption),
    BoolProp("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false),
    BoolProp("Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false),
    BoolProp("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true),
    IntProp("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0),
    IntProp("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext).Default(0),
    StringProp("Hint", &TMenuItem::Hint, &TMenuItem::SetHint),
    IntProp("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1),
    BoolProp("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false),
    IntProp("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(0),
    BoolProp("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true),
    EventProp("OnClick", &TMenuItem::OnClick, &TMenuItem::SetOnClick))
ZUN_REGISTER_CLASS(TMenuItem)

// --- menus ---

ZUN_PUBLISHED(TMenu)

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(std::make_unique<TMenuItem>(nullptr)) {
  items_->menu_ = this;
}

TMenu::~TMenu() {
  Destroying();
  items_->menu_ = nullptr;
  // Items with an owner outlive the root but lose their parent_ here, so later changes to them
  // cannot reach this menu.
  items_.reset();
}

void TMenu::MenuChanged() {
  onChange_(this);
  if (shownBy_) shownBy_();
}

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root) const {
  items_->GetChildren(proc, root);
}

ZUN_PUBLISHED(TMainMenu,
              BoolProp("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge).Default(false),
              BoolProp("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw).Default(false),
              EventProp("OnChange", &TMenu::OnChange, &TMenu::SetOnChange))
ZUN_REGISTER_CLASS(TMainMenu)

// --- the menu bar ---

LogFont MenuFont() {
  LogFont font;
  font.Name = "MS Sans Serif";
  font.Height = -11;
  return font;
}

std::vector<TMenuBarItem> MenuBarItems(const TMenu& menu) {
  std::vector<TMenuBarItem> out;
  DeviceContext dc;
  dc.SelectFont(MenuFont());
  int32_t x = 0;
  const TMenuItem* root = menu.Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    // Skipped before x moves, so a hidden item leaves no gap.
    if (!item->Visible()) continue;
    TRect text = Rect(0, 0, 0, 0);
    dc.DrawText(item->Caption(), text, DT_CALCRECT | DT_SINGLELINE);
    // A caption 30 pixels wide gives 30 + 2 * 6 = 42, and the next item starts 42 further right.
    const int32_t w = int32_t(text.Width()) + 2 * kMenuItemMargin;
    out.push_back({item, Rect(x, 0, x + w, kMenuBarHeight)});
    x += w;
  }
  return out;
}

void DrawMenuBar(DeviceContext& dc, const TMenu& menu, const TRect& bar) {
  dc.FillRect(bar, LogBrush{BrushKind::Solid, ColorToRGB(clMenu), 0});
  dc.SelectFont(MenuFont());
  // With an opaque background, the grey text of a disabled item would wipe out the highlight drawn
  // before it.
  dc.SetBkMode(TRANSPARENT);
  for (const TMenuBarItem& b : MenuBarItems(menu)) {
    TRect r = b.rect;
    OffsetRect(r, bar.Left, bar.Top);
    // Items run left to right, so once one starts past the edge the rest do too.
    if (r.Left >= bar.Right) break;
    r.Right = std::min(r.Right, bar.Right);
    const uint32_t flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (b.item->Enabled()) {
      dc.SetTextColor(ColorToRGB(clMenuText));
      dc.DrawText(b.item->Caption(), r, flags);
    } else {
      // Disabled: embossed, the highlight one pixel down and right under the grey text.
      TRect shadow = r;
      OffsetRect(shadow, 1, 1);
      dc.SetTextColor(ColorToRGB(clBtnHighlight));
      dc.DrawText(b.item->Caption(), shadow, flags);
      dc.SetTextColor(ColorToRGB(clGrayText));
      dc.DrawText(b.item->Caption(), r, flags);
    }
  }
}

}  // namespace zun::platform
