/*
 * Implements the fixture's setters, notifications and parent links, and publishes the accessors in
 * property tables that find them by name. The logging setters append to the shared log before they
 * validate or store, so a test sees refused values and the order of calls. SetBuddy registers the
 * widget with its target, and Notification drops the pointer when that target goes.
 * SetParentComponent keeps a child's parent_ and the parent's kids_ in step.
 */
#include "Fixture.h"

#include <algorithm>

namespace fixture {

// The log is built on the first call and shared by the whole test program, so a test clears it
// before comparing its contents.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

const TIdentMap CursorIdents = {{0, "crDefault"}, {-12, "crDrag"}, {-20, "crHelp"}};

ZUN_PUBLISHED(TFixSettings, IntProp("Width", &TFixSettings::Width, &TFixSettings::SetWidth),
              ColorProp("Shade", &TFixSettings::Shade, &TFixSettings::SetShade),
              EnumProp("Style", &TFixSettings::Style, &TFixSettings::SetStyle,
                       {"fsFlat", "fsRaised", "fsSunken"}))
ZUN_REGISTER_CLASS(TFixSettings)

void TFixSettings::SetWidth(int32_t v) {
  Log().push_back("Settings.Width=" + std::to_string(v));
  // A refused width still logs and fires the event: SetWidth(0) on a new object logs
  // "Settings.Width=0" and leaves 1.
  if (v > 0) width_ = v;
  Changed();
}
void TFixSettings::SetShade(TColor v) {
  Log().push_back("Settings.Shade=" + std::to_string(v));
  shade_ = v;
  Changed();
}
void TFixSettings::SetStyle(TFixStyle v) {
  Log().push_back("Settings.Style=" + std::to_string(int(v)));
  style_ = v;
  Changed();
}
void TFixSettings::Assign(const TPersistent* source) {
  // Fields are copied directly, not through the setters, so nothing is logged and OnChange fires
  // once instead of three times.
  if (source && source->Is<TFixSettings>()) {
    auto* s = static_cast<const TFixSettings*>(source);
    width_ = s->width_;
    shade_ = s->shade_;
    style_ = s->style_;
    Changed();
    return;
  }
  // Null or a foreign type ends up in the base class, which raises EConvertError.
  TPersistent::Assign(source);
}

// Tests index into this order: after the inherited Name and Tag, Size is slot 2 and Caption slot
// 8. The Default values match the field initialisers in Fixture.h, so keep the two in step.
ZUN_PUBLISHED(
    TFixWidget, IntProp("Size", &TFixWidget::Size, &TFixWidget::SetSize),
    BoolProp("Enabled", &TFixWidget::Enabled, &TFixWidget::SetEnabled).Default(true),
    EnumProp("Align", &TFixWidget::Align, &TFixWidget::SetAlign, {"faNone", "faTop", "faClient"})
        .Default(TFixAlign::faNone),
    SetProp("Options", &TFixWidget::Options, &TFixWidget::SetOptions,
            {"foBold", "foItalic", "foWide"}),
    ColorProp("Color", &TFixWidget::Color, &TFixWidget::SetColor)
        .Stored(&TFixWidget::IsColorStored),
    BoolProp("ParentColor", &TFixWidget::ParentColor, &TFixWidget::SetParentColor).Default(false),
    StringProp("Caption", &TFixWidget::Caption, &TFixWidget::SetCaption),
    FloatProp("Ratio", &TFixWidget::Ratio, &TFixWidget::SetRatio),
    IntProp("Cursor", &TFixWidget::Cursor, &TFixWidget::SetCursor).Default(0).Idents(CursorIdents),
    ObjectProp("Settings", &TFixWidget::Settings, &TFixWidget::SetSettings),
    RefProp("Buddy", &TFixWidget::Buddy, &TFixWidget::SetBuddy),
    EventProp("OnClick", &TFixWidget::OnClick, &TFixWidget::SetOnClick),
    StringsProp("Lines", &TFixWidget::Lines, &TFixWidget::SetLines),
    BinaryProp("Data", &TFixWidget::WriteData, &TFixWidget::ReadData, &TFixWidget::HasData))
ZUN_REGISTER_CLASS(TFixWidget)

TFixWidget::TFixWidget(TComponent* owner) : TComponent(owner) {}

TFixWidget::~TFixWidget() {
  // Children are unlinked, not deleted, since their owner frees them; a parent_ left set would
  // dangle.
  for (TFixWidget* k : kids_) k->parent_ = nullptr;
  SetParentComponent(nullptr);
}

void TFixWidget::SetSize(int32_t v) {
  Log().push_back(Name() + ".Size=" + std::to_string(v));
  if (v > 0) size_ = v;
}
void TFixWidget::SetEnabled(bool v) {
  Log().push_back(Name() + ".Enabled=" + std::to_string(v));
  enabled_ = v;
}
void TFixWidget::SetAlign(TFixAlign v) {
  Log().push_back(Name() + ".Align=" + std::to_string(int(v)));
  align_ = v;
}
void TFixWidget::SetOptions(TFixOptions v) {
  Log().push_back(Name() + ".Options=" + std::to_string(v.Bits()));
  options_ = v;
}
void TFixWidget::SetColor(TColor v) {
  Log().push_back(Name() + ".Color=" + std::to_string(v));
  color_ = v;
  // An explicit colour ends the parent's hold on it, which also makes IsColorStored true.
  parentColor_ = false;
}
void TFixWidget::SetParentColor(bool v) {
  Log().push_back(Name() + ".ParentColor=" + std::to_string(v));
  parentColor_ = v;
}
void TFixWidget::SetCaption(const std::string& v) {
  Log().push_back(Name() + ".Caption=" + v);
  caption_ = v;
}
void TFixWidget::SetRatio(double v) {
  Log().push_back(Name() + ".Ratio");
  ratio_ = v;
}
void TFixWidget::SetCursor(int32_t v) {
  Log().push_back(Name() + ".Cursor=" + std::to_string(v));
  cursor_ = v;
}
void TFixWidget::SetBuddy(TFixWidget* v) {
  Log().push_back(Name() + ".Buddy=" + (v ? v->Name() : "nil"));
  if (Loading()) buddyWasSetWhileLoading = true;
  // The old registration goes before the new one is made, so setting the same buddy again still
  // ends with one in place.
  if (buddy_) buddy_->RemoveFreeNotification(this);
  buddy_ = v;
  if (v) v->FreeNotification(this);
}
void TFixWidget::SetOnClick(TNotifyEvent e) {
  Log().push_back(Name() + ".OnClick");
  onClick_ = e;
}
void TFixWidget::ReadData(std::string_view d) {
  // This payload raises before data_ is touched, so the old bytes survive a failed read.
  if (d.size() == 3 && d == "bad") throw EInvalidGraphic("Bitmap image is not valid");
  data_ = std::string(d);
}
void TFixWidget::Loaded() {
  TComponent::Loaded();
  ++loadedCalls;
  Log().push_back(Name() + ".Loaded");
}
void TFixWidget::Notification(TComponent* c, TOperation op) {
  // On removal c is named, then compared by address, so buddy_ and kids_ lose it before it is
  // gone.
  TComponent::Notification(c, op);
  notices.push_back((op == opInsert ? "insert " : "remove ") + c->Name());
  Log().push_back(Name() + ":" + notices.back());
  if (op == opRemove && c == buddy_) buddy_ = nullptr;
  if (op == opRemove) {
    auto it = std::find(kids_.begin(), kids_.end(), c);
    if (it != kids_.end()) kids_.erase(it);
  }
}
void TFixWidget::GetChildren(const TGetChildProc& proc, TComponent* root) const {
  // A child owned by another component is skipped even though it sits in kids_.
  for (TFixWidget* k : kids_)
    if (k->Owner() == root) proc(k);
}
void TFixWidget::SetParentComponent(TComponent* p) {
  // Unlinking comes first, so setting the same parent again moves the widget to the end of kids_
  // rather than listing it twice. Null, or a p that is no TFixWidget, leaves it without a parent.
  if (auto* old = dynamic_cast<TFixWidget*>(parent_)) {
    auto it = std::find(old->kids_.begin(), old->kids_.end(), this);
    if (it != old->kids_.end()) old->kids_.erase(it);
  }
  parent_ = nullptr;
  if (auto* w = dynamic_cast<TFixWidget*>(p)) {
    parent_ = w;
    w->kids_.push_back(this);
  }
}

int TFixForm::destroyed = 0;

ZUN_PUBLISHED(TFixForm, PublishedMethod("WidgetClick", &TFixForm::WidgetClick),
              PublishedMethod("FormDestroy", &TFixForm::FormDestroy))
ZUN_REGISTER_CLASS(TFixForm)

void TFixForm::WidgetClick(TObject* sender) {
  auto* c = dynamic_cast<TComponent*>(sender);
  clicks.push_back(c ? c->Name() : "?");
}
void TFixForm::FormDestroy(TObject*) { ++destroyed; }

ZUN_PUBLISHED(TFixHidden)

}  // namespace fixture
