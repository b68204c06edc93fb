#pragma once
// The object model: TPersistent, TComponent, string lists, TList, TDataModule.
//
// How a class publishes its properties, one line each in streaming order. The example between
// the formatter marks is compiled and streamed by a test, exactly as it stands here.
//
// clang-format off
//   // Widget.h
//   #include "platform/classes/Classes.h"
//   #include "platform/graphics/Color.h"  // TColor and ColorProp
//
//   namespace app {
//   using namespace zun::platform;
//
//   enum class TWidgetAlign : uint8_t { waNone, waTop };
//   inline constexpr auto kWidgetAlignNames = EnumNames<TWidgetAlign>("waNone", "waTop");
//
//   class TBorder : public TPersistent {  // nested settings, streamed as `Border.Width = 1`
//     ZUN_CLASS(TBorder, TPersistent)
//    public:
//     int Width() const { return width_; }
//     void SetWidth(int v) { width_ = v; }
//    private:
//     int width_ = 1;
//   };
//
//   class TWidget : public TComponent {
//     ZUN_CLASS(TWidget, TComponent)
//    public:
//     explicit TWidget(TComponent* owner) : TComponent(owner) {}
//     int Size() const { return size_; }
//     void SetSize(int v) { if (v > 0) size_ = v; }  // a setter may drop what it does not take
//     TWidgetAlign Align() const { return align_; }
//     void SetAlign(TWidgetAlign v) { align_ = v; }
//     TColor Color() const { return color_; }
//     void SetColor(TColor v) { color_ = v; }
//     bool IsColorStored() const { return color_ != clWindow; }
//     TBorder* Border() const { return border_.get(); }   // a layout loads into this object
//     void SetBorder(TBorder* v) { if (v) border_->SetWidth(v->Width()); }
//     TWidget* Buddy() const { return buddy_; }
//     void SetBuddy(TWidget* v) {
//       buddy_ = v;
//       if (v) v->FreeNotification(this);  // so that Notification clears it before v dies
//     }
//     TNotifyEvent OnChange() const { return onChange_; }
//     void SetOnChange(TNotifyEvent v) { onChange_ = v; }
//     TStrings* Lines() const { return lines_.get(); }
//     void SetLines(TStrings* v) { lines_->Assign(v); }
//    protected:
//     void Notification(TComponent* c, TOperation op) override {
//       inherited::Notification(c, op);
//       if (op == opRemove && c == buddy_) buddy_ = nullptr;
//     }
//    private:
//     int size_ = 10;
//     TWidgetAlign align_ = TWidgetAlign::waNone;
//     TColor color_ = clWindow;
//     std::unique_ptr<TBorder> border_ = std::make_unique<TBorder>();
//     TWidget* buddy_ = nullptr;
//     TNotifyEvent onChange_;
//     std::unique_ptr<TStrings> lines_ = std::make_unique<TStringList>();
//   };
//   }  // namespace app
//
//   // Widget.cpp: inside the class's namespace, class names unqualified
//   namespace app {
//   ZUN_PUBLISHED(TBorder, IntProp("Width", &TBorder::Width, &TBorder::SetWidth))
//   ZUN_PUBLISHED(TWidget,
//       IntProp("Size", &TWidget::Size, &TWidget::SetSize).Default(10),
//       EnumProp("Align", &TWidget::Align, &TWidget::SetAlign, kWidgetAlignNames).Default(TWidgetAlign::waNone),
//       ColorProp("Color", &TWidget::Color, &TWidget::SetColor).Stored(&TWidget::IsColorStored),
//       ObjectProp("Border", &TWidget::Border, &TWidget::SetBorder),
//       RefProp("Buddy", &TWidget::Buddy, &TWidget::SetBuddy),
//       EventProp("OnChange", &TWidget::OnChange, &TWidget::SetOnChange),
//       StringsProp("Lines", &TWidget::Lines, &TWidget::SetLines))
//   ZUN_REGISTER_CLASS(TWidget)  // so that layouts can create it
//   }  // namespace app
// clang-format on
//
// The root of a layout (a form, a data module) publishes the handlers its components' events
// name: PublishedMethod("WidgetChanged", &TMainForm::WidgetChanged) among its members lets
// `OnChange = WidgetChanged` bind. Other kinds: BoolProp, SetProp (a TSet<E> with its element
// names), FloatProp, StringProp, BinaryProp (defined `Data = {...}` with write/read/has-data
// members), TextListProp.
// `.Default(v)` is the streamed default (a value equal to it is not written); a property
// without one is always written, and `.Stored(predicate)` decides at writing time.
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/SysUtils.h"
#include "platform/classes/TypInfo.h"

namespace zun::platform {

class TPersistent : public TObject {
  ZUN_CLASS(TPersistent, TObject)
 public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;
  ~TPersistent() override = default;

  // Copies from source; the base asks source->AssignTo, which fails with the assignment error.
  virtual void Assign(const TPersistent* source);
  // The object that owns this one in a layout path (for GetNamePath).
  virtual TPersistent* GetOwner() const { return nullptr; }
  virtual std::string GetNamePath() const;

 protected:
  virtual void AssignTo(TPersistent* dest) const;
  // Raises EConvertError "Cannot assign a <source or nil> to a <this class>".
  [[noreturn]] void AssignError(const TPersistent* source) const;
};

enum class TOperation { opInsert, opRemove };
using enum TOperation;

enum class TComponentStateFlag {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using enum TComponentStateFlag;
using TComponentState = TSet<TComponentStateFlag>;

class TComponent;
namespace detail {
void ForgetStreamedComponent(TComponent* c);  // drops it from the layout reader's lists
}
using TGetChildProc = std::function<void(TComponent*)>;

// A component: owned by its owner (which frees it), named uniquely among its owner's
// components, told about insertions and removals. Removal notices about a dying component
// may arrive from ~TComponent; receivers compare and clear pointers only, unless the dying
// component was released through Free (or its owner), which notifies while it is whole.
class TComponent : public TPersistent {
  ZUN_CLASS(TComponent, TPersistent)
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  // Notifies and leaves the owner while the object is still whole, then deletes it.
  static void Free(TComponent* component);

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return int(components_.size()); }
  TComponent* Components(int index) const;
  int ComponentIndex() const;
  TComponent* FindComponent(std::string_view name) const;  // letter case ignored

  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& name);
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t tag) { tag_ = tag; }

  TComponentState ComponentState() const { return state_; }
  bool Loading() const { return state_.Contains(csLoading); }
  bool Designing() const { return state_.Contains(csDesigning); }
  bool IsDestroying() const { return state_.Contains(csDestroying); }
  void SetDesigning(bool value, bool setChildren = true);
  void SetState(TComponentStateFlag flag, bool on);  // used by the layout reader

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  void DestroyComponents();
  void Destroying();

  // Asks for Notification(this, opRemove) on `component` before this one is destroyed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  virtual void Loaded();
  virtual void Notification(TComponent* component, TOperation operation);

  // Streaming hooks: what the writer writes as children, and the parent a reader sets.
  virtual void GetChildren(const TGetChildProc& proc, TComponent* root) const;
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent*) {}

  // Design position of non-visual components (streamed as Left/Top when not 0).
  int32_t DesignLeft() const { return designLeft_; }
  void SetDesignLeft(int32_t v) { designLeft_ = v; }
  int32_t DesignTop() const { return designTop_; }
  void SetDesignTop(int32_t v) { designTop_ = v; }

  TPersistent* GetOwner() const override { return owner_; }
  std::string GetNamePath() const override { return name_; }

 protected:
  virtual void ValidateRename(TComponent* component, const std::string& curName,
                              const std::string& newName);
  virtual void BeforeDestruction();

 private:
  void Insert(TComponent* c);
  void Remove(TComponent* c);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  std::string name_;
  int32_t tag_ = 0;
  int32_t designLeft_ = 0;
  int32_t designTop_ = 0;
  TComponentState state_;
  bool released_ = false;
};

// Deleter for top-level components held by callers.
struct TComponentDeleter {
  void operator()(TComponent* c) const { TComponent::Free(c); }
};
template <class T>
using TComponentPtr = std::unique_ptr<T, TComponentDeleter>;

// A list of strings. Subclasses store; the base builds everything else on five operations.
class TStrings : public TPersistent {
  ZUN_CLASS(TStrings, TPersistent)
 public:
  virtual int Count() const = 0;
  virtual std::string Get(int index) const = 0;
  virtual void Put(int index, const std::string& s);
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  std::string Strings(int index) const { return Get(index); }
  std::string operator[](int index) const { return Get(index); }
  virtual int Add(const std::string& s);
  void AddStrings(const TStrings& other);
  void Append(const std::string& s) { Add(s); }
  virtual int IndexOf(const std::string& s) const;  // letter case ignored
  std::string Text() const;                         // each line followed by CRLF
  void SetText(const std::string& text);            // lines end at CR, LF or CRLF
  std::string CommaText() const;
  std::vector<std::string> ToVector() const;
  void SetVector(const std::vector<std::string>& lines);  // clears, then adds: one change

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  void Assign(const TPersistent* source) override;

 protected:
  virtual void SetUpdateState(bool updating);

 private:
  int updateCount_ = 0;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };
using enum TDuplicates;

class TStringList : public TStrings {
  ZUN_CLASS(TStringList, TStrings)
 public:
  TStringList() = default;

  int Count() const override { return int(items_.size()); }
  std::string Get(int index) const override;
  void Put(int index, const std::string& s) override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const std::string& s) override;
  int IndexOf(const std::string& s) const override;

  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates d) { duplicates_ = d; }
  bool Find(const std::string& s, int& index) const;
  void Sort();

  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }
  TNotifyEvent OnChanging() const { return onChanging_; }
  void SetOnChanging(TNotifyEvent e) { onChanging_ = e; }

 protected:
  void SetUpdateState(bool updating) override;
  virtual void Changed();
  virtual void Changing();

 private:
  void CheckIndex(int index, int limit) const;
  std::vector<std::string> items_;
  bool sorted_ = false;
  TDuplicates duplicates_ = dupIgnore;
  TNotifyEvent onChange_;
  TNotifyEvent onChanging_;
};

// An ordered list of untyped references, as the class library's TList.
class TList {
 public:
  int Count() const { return int(items_.size()); }
  void* Items(int index) const;
  void* operator[](int index) const { return Items(index); }
  void SetItem(int index, void* p);
  int Add(void* p);
  void Insert(int index, void* p);
  void Delete(int index);
  int Remove(void* p);  // index it had, or -1
  int IndexOf(void* p) const;
  void Clear() { items_.clear(); }
  void* First() const { return Items(0); }
  void* Last() const { return Items(Count() - 1); }

 private:
  void CheckIndex(int index, int limit) const;
  std::vector<void*> items_;
};

// A collection: an ordered list of items of one class that a layout streams as
// `Name = < item ... end >`, each item with its own published properties.
class TCollection;

class TCollectionItem : public TPersistent {
  ZUN_CLASS(TCollectionItem, TPersistent)
 public:
  TCollectionItem() = default;
  ~TCollectionItem() override;
  TCollection* Collection() const { return collection_; }
  int Index() const;
  TPersistent* GetOwner() const override;

 protected:
  // Tells the collection that this item (or, with all, every item) changed.
  void Changed(bool all);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
};

class TCollection : public TPersistent {
  ZUN_CLASS(TCollection, TPersistent)
 public:
  using TItemFactory = std::unique_ptr<TCollectionItem> (*)();
  explicit TCollection(TItemFactory factory, TPersistent* owner = nullptr)
      : factory_(factory), owner_(owner) {}
  ~TCollection() override;

  int Count() const { return int(items_.size()); }
  // EListError "List index out of bounds (%d)" for a bad index.
  TCollectionItem* Items(int index) const;
  TCollectionItem* Add();
  void Delete(int index);
  void Clear();
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  // Copies another collection item by item (each item's Assign).
  void Assign(const TPersistent* source) override;
  TPersistent* GetOwner() const override { return owner_; }

  TNotifyEvent OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent e) { onChange_ = e; }

 protected:
  friend class TCollectionItem;
  // Raised after every change outside BeginUpdate/EndUpdate.
  virtual void Update(TCollectionItem* item);

 private:
  TItemFactory factory_;
  TPersistent* owner_;
  std::vector<std::unique_ptr<TCollectionItem>> items_;
  int updateCount_ = 0;
  TNotifyEvent onChange_;
};

// A non-visual root container: its layout holds components that have no parent.
class TDataModule : public TComponent {
  ZUN_CLASS(TDataModule, TComponent)
 public:
  explicit TDataModule(TComponent* owner);
  ~TDataModule() override;

  TNotifyEvent OnCreate() const { return onCreate_; }
  void SetOnCreate(TNotifyEvent e) { onCreate_ = e; }
  TNotifyEvent OnDestroy() const { return onDestroy_; }
  void SetOnDestroy(TNotifyEvent e) { onDestroy_ = e; }

  void GetChildren(const TGetChildProc& proc, TComponent* root) const override;
  // OnCreate fires once its layout has been read.
  void Loaded() override;

 protected:
  // OnDestroy fires here, while the handler's object is whole: release roots with Free
  // (or TComponentPtr), not plain delete.
  void BeforeDestruction() override;

 private:
  TNotifyEvent onCreate_;
  TNotifyEvent onDestroy_;
  bool destroyNotified_ = false;
};

}  // namespace zun::platform
