/*
 * Declares the persistent objects, the data module and the shared call log that the tests work on.
 * A TFixWidget owns its settings, lines and data, while its buddy, parent and children are plain
 * pointers that Fixture.cpp clears when the other side goes. The owner is given to the
 * constructor, whereas the parent is set later by SetParentComponent; GetChildren looks at both.
 */
#pragma once
// A small class hierarchy with every property kind, for the object-model and layout tests.
#include <string>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/graphics/Color.h"

namespace fixture {

using namespace zun::platform;

// Every setter call, in order, as "Class.Prop=value".
std::vector<std::string>& Log();

enum class TFixStyle { fsFlat, fsRaised, fsSunken };
// The enumerator is a bit position in TFixOptions: foBold and foWide together make 1 + 4 = 5, the
// number SetOrd takes.
enum class TFixOption { foBold, foItalic, foWide };
enum class TFixAlign { faNone, faTop, faClient };
using TFixOptions = TSet<TFixOption>;

// A nested settings object: validating setter, change event, Assign.
class TFixSettings : public TPersistent {
  ZUN_CLASS(TFixSettings, TPersistent)
 public:
  TFixSettings() = default;
  int32_t Width() const { return width_; }
  void SetWidth(int32_t v);  // keeps the old value for v <= 0
  TColor Shade() const { return shade_; }
  void SetShade(TColor v);
  TFixStyle Style() const { return style_; }
  void SetStyle(TFixStyle v);
  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }
  void Assign(const TPersistent* source) override;

 private:
  // With no handler bound, the call does nothing, so no check is needed.
  void Changed() { onChange_(this); }
  int32_t width_ = 1;
  TColor shade_ = clBtnFace;
  TFixStyle style_ = TFixStyle::fsRaised;
  TNotifyEvent onChange_;
};

class TFixWidget : public TComponent {
  ZUN_CLASS(TFixWidget, TComponent)
 public:
  explicit TFixWidget(TComponent* owner);
  ~TFixWidget() override;

  int32_t Size() const { return size_; }
  void SetSize(int32_t v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  TFixAlign Align() const { return align_; }
  void SetAlign(TFixAlign v);
  TFixOptions Options() const { return options_; }
  void SetOptions(TFixOptions v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  // Serves as the Stored test of Color: while ParentColor is true, the colour is not the widget's
  // own.
  bool IsColorStored() const { return !parentColor_; }
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  double Ratio() const { return ratio_; }
  void SetRatio(double v);
  int32_t Cursor() const { return cursor_; }
  void SetCursor(int32_t v);
  TFixSettings* Settings() const { return settings_.get(); }
  // Copies v into the owned object, so pointers from Settings() stay valid and a handler set on it
  // stays bound. Null raises EConvertError through Assign.
  void SetSettings(TFixSettings* v) { settings_->Assign(v); }
  TFixWidget* Buddy() const { return buddy_; }
  void SetBuddy(TFixWidget* v);
  TNotifyEvent OnClick() const { return onClick_; }
  void SetOnClick(TNotifyEvent e);
  TStrings* Lines() const { return lines_.get(); }
  void SetLines(TStrings* v) { lines_->Assign(v); }
  std::string Data() const { return data_; }
  // Stores the bytes as they are; ReadData is the way in that can refuse them.
  void SetData(std::string d) { data_ = std::move(d); }
  std::string WriteData() const { return data_; }
  void ReadData(std::string_view d);
  bool HasData() const { return !data_.empty(); }

  void Click() { onClick_(this); }
  std::vector<std::string> notices;  // "insert Name" / "remove Name"
  int loadedCalls = 0;
  // Set by SetBuddy and not reset afterwards, so it still tells after loading has ended.
  bool buddyWasSetWhileLoading = false;

  void Loaded() override;
  void Notification(TComponent* c, TOperation op) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) const override;
  bool HasParent() const override { return parent_ != nullptr; }
  TComponent* GetParentComponent() const override { return parent_; }
  void SetParentComponent(TComponent* p) override;

 private:
  int32_t size_ = 10;
  bool enabled_ = true;
  TFixAlign align_ = TFixAlign::faNone;
  TFixOptions options_;
  TColor color_ = clWindow;
  bool parentColor_ = false;
  std::string caption_;
  double ratio_ = 0;
  int32_t cursor_ = 0;
  std::unique_ptr<TFixSettings> settings_ = std::make_unique<TFixSettings>();
  // Not owned. SetBuddy registers for the target's free notice, and Notification then resets this
  // to null.
  TFixWidget* buddy_ = nullptr;
  TNotifyEvent onClick_;
  std::unique_ptr<TStringList> lines_ = std::make_unique<TStringList>();
  std::string data_;
  // Holds either null or a TFixWidget, because SetParentComponent casts before it stores.
  TComponent* parent_ = nullptr;
  // Does not own its entries; the order is the one in which GetChildren reports them.
  std::vector<TFixWidget*> kids_;
};

// A root with handlers that layouts name.
class TFixForm : public TDataModule {
  ZUN_CLASS(TFixForm, TDataModule)
 public:
  explicit TFixForm(TComponent* owner) : TDataModule(owner) {}
  void WidgetClick(TObject* sender);
  void FormDestroy(TObject* sender);
  // Has the signature of a handler but is absent from the published table, so MethodName must not
  // find it.
  void Unpublished(TObject*) {}
  std::vector<std::string> clicks;
  // Static so that it can be read after the form is gone; a test sets it to 0 before counting.
  static int destroyed;
};

// A class that is not registered, to test the class-not-found path.
class TFixHidden : public TComponent {
  ZUN_CLASS(TFixHidden, TComponent)
 public:
  explicit TFixHidden(TComponent* owner) : TComponent(owner) {}
};

extern const TIdentMap CursorIdents;

}  // namespace fixture
