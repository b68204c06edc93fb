#pragma once
// The host's add-in interface. The host and an add-in call each other's objects through these
// tables by position, so the order of the virtual operations in each class is the contract:
// add new operations only at the end of a class. No class has a virtual destructor, which would
// take table slots of its own; an object made with TInterface::New frees itself when its count
// reaches 0, and the host frees its own objects itself.
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/classes/WinTypes.h"

namespace zun::platform {

class TInterface {
 public:
  TInterface(const TInterface&) = delete;
  TInterface& operator=(const TInterface&) = delete;

  // Returns the new count.
  virtual int32_t AddRef();
  // Returns the new count; at 0 an object made with New destroys itself.
  virtual int32_t Release();
  // The version of the interface: 2.
  virtual int32_t GetVersion();

  int32_t RefCount() const { return refCount_; }

  // Makes an object whose count starts at 1 and which frees itself when the count reaches 0.
  template <class T, class... Args>
  static T* New(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->destroy_ = &Destroy<T>;
    return object;
  }

 protected:
  TInterface() = default;
  ~TInterface() = default;

 private:
  template <class T>
  static void Destroy(TInterface* self) {
    T* object = static_cast<T*>(self);
    object->~T();
    ::operator delete(static_cast<void*>(object));
  }

  int32_t refCount_ = 1;
  void (*destroy_)(TInterface*) = nullptr;
};

using TExpertStyle = int32_t;

// An expert as the host holds it. The base gives none of the ten operations a body of its own:
// each raises EAbstractError until a derived expert provides it.
class TIExpert : public TInterface {
 public:
  virtual std::string GetName();  // the display name
  virtual void Reserved2();
  virtual void Reserved3();
  virtual void Reserved4();
  virtual void Reserved5();
  virtual TExpertStyle GetStyle();
  virtual void Reserved7();
  virtual std::string GetIdentifier();  // unique among the host's experts
  virtual void Reserved9();
  virtual void Reserved10();

 protected:
  TIExpert() = default;
  ~TIExpert() = default;
};

class TIMenuItem;

// A menu item's click handler: a function bound to an object, called with the clicked item.
struct TIMenuClickEvent {
  void* Data = nullptr;
  void (*Code)(void* data, TIMenuItem* sender) = nullptr;

  explicit operator bool() const { return Code != nullptr; }
  void operator()(TIMenuItem* sender) const { Code(Data, sender); }

  template <auto Method, class T>
  static TIMenuClickEvent Bind(T* object) {
    return {object,
            [](void* data, TIMenuItem* sender) { (static_cast<T*>(data)->*Method)(sender); }};
  }
};

// One byte of flag bits.
using TIMenuFlags = uint8_t;
inline constexpr TIMenuFlags mfEnabled = 1u << 1;
inline constexpr TIMenuFlags mfVisible = 1u << 2;
inline constexpr TIMenuFlags mfChecked = 1u << 3;

// A key code with shift-state bits, 0 for none.
using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// A menu item of the host. Objects that the host returns are the caller's to release, once.
class TIMenuItem : public TInterface {
 public:
  // The item of the menu that holds this one, or none for a top-level item.
  virtual TIMenuItem* GetParent() = 0;
  // Inserts a new child before position index (-1 or past the end: appends); returns the new
  // item, or none.
  virtual TIMenuItem* InsertItem(int32_t index, const std::string& caption, const std::string& name,
                                 const std::string& hint, TShortCut shortCut, int32_t context,
                                 int32_t groupIndex, TIMenuFlags flags,
                                 TIMenuClickEvent onClick) = 0;
  virtual std::string GetCaption() = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetHint() = 0;
  virtual TShortCut GetShortCut() = 0;
  virtual TIMenuFlags GetFlags() = 0;
  virtual int32_t GetItemCount() = 0;
  // The child at index, or none.
  virtual TIMenuItem* GetItem(int32_t index) = 0;
  // Runs the item's click handler, if it has one.
  virtual void Click() = 0;

 protected:
  TIMenuItem() = default;
  ~TIMenuItem() = default;
};

class TIMainMenu : public TInterface {
 public:
  // An item whose children are the top-level menus, or none when the menu is empty.
  virtual TIMenuItem* GetMenuItems() = 0;
  // The item of that name anywhere in the menu, or none.
  virtual TIMenuItem* FindMenuItem(const std::string& name) = 0;

 protected:
  TIMainMenu() = default;
  ~TIMainMenu() = default;
};

// The host's services to an add-in. It is lent to the add-in, which never releases it.
class TIToolServices : public TInterface {
 public:
  // The host's window, to which add-in windows belong.
  virtual HWND GetParentHandle() = 0;
  // The host's main menu, or none.
  virtual TIMainMenu* GetMainMenu() = 0;
  // Shows an add-in's error to the user; returns when done.
  virtual void ReportError(const std::string& message) = 0;

 protected:
  TIToolServices() = default;
  ~TIToolServices() = default;
};

// The add-in's entry, exported under ExpertEntryName with C linkage: it receives the tool
// services, a callback that registers one expert with the host (handing over its reference) and
// the host's slot for a termination procedure. It answers whether the add-in stays loaded.
using TExpertRegisterProc = bool (*)(TIExpert* expert);
using TExpertTerminateProc = void (*)();
using TExpertInitProc = bool (*)(TIToolServices* toolServices, TExpertRegisterProc registerProc,
                                 TExpertTerminateProc* terminate);
inline constexpr const char* ExpertEntryName = "INITEXPERT0016";

// Errors of host calls kept where they cannot be raised: a release in a destructor, or the
// releases that follow a first error.
using THostErrors = std::vector<std::exception_ptr>;

// Holds one reference to a host object and releases it when it goes out of scope, so that
// references obtained on the way are handed back on an error path too. A host's release may
// fail like any of its calls; a destructor cannot pass that on, so the error goes to the
// holder's error list instead.
template <class T>
class THeldRef {
 public:
  THeldRef(T* object, THostErrors& errors) : object_(object), errors_(errors) {}
  THeldRef(const THeldRef&) = delete;
  THeldRef& operator=(const THeldRef&) = delete;
  ~THeldRef() {
    try {
      Reset();
    } catch (...) {
      errors_.push_back(std::current_exception());
    }
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // Releases the reference now; a failing release raises here.
  void Reset() {
    if (T* object = std::exchange(object_, nullptr)) object->Release();
  }

 private:
  T* object_;
  THostErrors& errors_;
};

}  // namespace zun::platform
