#pragma once
// Run-time type information: class descriptors with their published properties and methods,
// sets, and method bindings (events). Streaming and Assign are built on these descriptors.
// How a class declares itself is shown at the top of Classes.h.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/classes/EnumNames.h"

namespace zun::platform {

class TObject;
class TPersistent;
class TComponent;
struct TClassInfo;

// A set of a (small) enumeration, one bit per ordinal, as the class library's `set of`.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) bits_ |= Bit(e);
  }
  static constexpr TSet FromBits(uint64_t bits) {
    TSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr uint64_t Bits() const { return bits_; }
  constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TSet& Include(E e) {
    bits_ |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    bits_ &= ~Bit(e);
    return *this;
  }
  friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
  friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.bits_ & ~b.bits_); }
  friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
  friend constexpr bool operator==(TSet a, TSet b) = default;

 private:
  static constexpr uint64_t Bit(E e) { return uint64_t(1) << static_cast<unsigned>(e); }
  uint64_t bits_ = 0;
};

// A type-erased method binding: the object, the member function and its signature. A binding
// of a callable (a lambda, a std::function) keeps it in Closure, and Data points at it; such a
// binding has no name that a layout could write.
struct TMethod {
  void* Data = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> Code{};
  void (*Thunk)() = nullptr;  // the typed trampoline, cast back by TEvent
  const std::type_info* Signature = nullptr;
  std::shared_ptr<void> Closure;

  bool Assigned() const { return Thunk != nullptr; }
  friend bool operator==(const TMethod& a, const TMethod& b) {
    return a.Data == b.Data && a.Code == b.Code && a.Thunk == b.Thunk;
  }
};

// An event: an object and one of its member functions, as `procedure ... of object`, or any
// callable that takes the event's arguments or none:
//
//   button->SetOnClick({form, &TMyForm::CloseClick});           // as a layout binds by name
//   button->SetOnClick([&](TObject*) { label->SetCaption("clicked"); });
//   button->SetOnClick([window] { window->statusBar()->showMessage("clicked"); });
//
// Copies of an event share its callable. Unassigned events do nothing when called.
template <class... Args>
class TEvent {
  using Invoker = void (*)(void*, const unsigned char*, Args...);
  using Function = std::function<void(Args...)>;

 public:
  TEvent() = default;
  TEvent(std::nullptr_t) {}
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, TEvent> &&
           !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
           (std::is_invocable_v<std::decay_t<F>&, Args...> ||
            std::is_invocable_v<std::decay_t<F>&>)) TEvent(F&& fn) {
    Function call;
    if constexpr (std::is_invocable_v<std::decay_t<F>&, Args...>)
      call = std::forward<F>(fn);
    else
      call = [f = std::decay_t<F>(std::forward<F>(fn))](Args...) mutable { f(); };
    if (!call) return;  // a null function pointer or an empty std::function
    auto closure = std::make_shared<Function>(std::move(call));
    method_.Data = closure.get();
    method_.Closure = std::move(closure);
    method_.Thunk = reinterpret_cast<void (*)()>(static_cast<Invoker>(&CallClosure));
    method_.Signature = &typeid(void(Args...));
  }
  template <class C, class M>
  requires std::is_base_of_v<M, C> TEvent(C* object, void (M::*fn)(Args...)) {
    using Fn = void (M::*)(Args...);
    static_assert(sizeof(Fn) <= sizeof(TMethod::Code), "unsupported member function pointer");
    if (!object || !fn) return;
    M* target = object;
    method_.Data = target;
    std::memcpy(method_.Code.data(), &fn, sizeof fn);
    method_.Thunk = reinterpret_cast<void (*)()>(static_cast<Invoker>(&Call<M>));
    method_.Signature = &typeid(void(Args...));
  }

  bool Assigned() const { return method_.Assigned(); }
  explicit operator bool() const { return Assigned(); }
  void operator()(Args... args) const {
    if (method_.Thunk)
      reinterpret_cast<Invoker>(method_.Thunk)(method_.Data, method_.Code.data(), args...);
  }
  void* Data() const { return method_.Data; }
  const TMethod& Method() const { return method_; }

  // Whether a type-erased binding has this event's signature (an empty one always fits).
  static bool Accepts(const TMethod& m) {
    return !m.Assigned() || (m.Signature && *m.Signature == typeid(void(Args...)));
  }
  static TEvent FromMethod(const TMethod& m) {
    TEvent e;
    if (Accepts(m)) e.method_ = m;
    return e;
  }
  friend bool operator==(const TEvent& a, const TEvent& b) { return a.method_ == b.method_; }

 private:
  static void CallClosure(void* data, const unsigned char*, Args... args) {
    (*static_cast<Function*>(data))(args...);
  }
  template <class M>
  static void Call(void* data, const unsigned char* code, Args... args) {
    void (M::*fn)(Args...);
    std::memcpy(&fn, code, sizeof fn);
    (static_cast<M*>(data)->*fn)(args...);
  }
  TMethod method_;
};

using TNotifyEvent = TEvent<TObject*>;

enum class TTypeKind {
  Integer,
  Boolean,
  Enumeration,
  Set,
  Color,
  Float,
  String,
  Class,       // nested persistent, loaded into the object the getter returns
  Component,   // reference by name, resolved after the whole layout is read
  Method,      // event, streamed as the root's method name
  Strings,     // a nested string list (Class with the TStrings descriptor)
  TextList,    // defined list of strings (a string list's own `Strings`)
  Binary,      // defined binary data (`Data = {...}`)
  Collection,  // a TCollection, streamed as `< item ... end >`, read into the getter's object
};

// Integer values that are streamed under a name (cursors, charsets).
struct TIdentMapEntry {
  int64_t Value;
  const char* Name;
};
using TIdentMap = std::vector<TIdentMapEntry>;

std::optional<std::string> IntToIdent(const TIdentMap& map, int64_t value);
std::optional<int64_t> IdentToInt(const TIdentMap& map, std::string_view ident);

// One published (or defined) property. The accessors call the class's real getter and setter.
struct TPropInfo {
  std::string Name;
  TTypeKind Kind = TTypeKind::Integer;
  // Defined properties follow all published ones of an object, as DefineProperties output.
  bool IsDefined = false;
  std::vector<std::string> ValueNames;  // enumeration and set element names, by ordinal
  const TIdentMap* IdentNames = nullptr;
  const TClassInfo& (*PropClass)() = nullptr;  // Class, Component, Strings
  std::optional<int64_t> DefaultOrd;           // the streamed default of ordinals
  int64_t MinValue = std::numeric_limits<int64_t>::min();
  int64_t MaxValue = std::numeric_limits<int64_t>::max();

  std::function<bool(const TPersistent&)> StoredFn;
  std::function<int64_t(const TPersistent&)> GetOrd;
  std::function<void(TPersistent&, int64_t)> SetOrd;
  std::function<double(const TPersistent&)> GetFloat;
  std::function<void(TPersistent&, double)> SetFloat;
  std::function<std::string(const TPersistent&)> GetStr;
  std::function<void(TPersistent&, const std::string&)> SetStr;
  std::function<TPersistent*(const TPersistent&)> GetObj;
  // False, writing nothing, for an object that is not of the setter's class (nil always fits).
  std::function<bool(TPersistent&, TPersistent*)> SetObj;
  std::function<TMethod(const TPersistent&)> GetMethod;
  std::function<bool(TPersistent&, const TMethod&)> SetMethod;  // false: wrong signature
  std::function<std::vector<std::string>(const TPersistent&)> GetList;
  std::function<void(TPersistent&, const std::vector<std::string>&)> SetList;
  std::function<bool(const TPersistent&)> HasData;
  std::function<std::string(const TPersistent&)> WriteData;
  std::function<void(TPersistent&, std::string_view)> ReadData;

  bool IsStored(const TPersistent& obj) const { return !StoredFn || StoredFn(obj); }
  bool Writable() const;

  // Declaration modifiers, chained onto a property helper.
  template <class T>
  TPropInfo&& Default(T value) && {
    DefaultOrd = static_cast<int64_t>(value);
    return std::move(*this);
  }
  TPropInfo&& Stored(bool stored) && {
    StoredFn = [stored](const TPersistent&) { return stored; };
    return std::move(*this);
  }
  template <class C>
  TPropInfo&& Stored(bool (C::*pred)() const) && {
    StoredFn = [pred](const TPersistent& o) { return (static_cast<const C&>(o).*pred)(); };
    return std::move(*this);
  }
  TPropInfo&& Idents(const TIdentMap& map) && {
    IdentNames = &map;
    return std::move(*this);
  }
  TPropInfo&& Defined() && {
    IsDefined = true;
    return std::move(*this);
  }
};

// A method a root publishes by name, so that a layout can bind `OnClick = Button1Click`.
struct TMethodInfo {
  std::string Name;
  std::function<TMethod(TObject&)> Bind;
};

// One entry of a class's declaration list: a property or a published method.
struct TMember {
  TMember(TPropInfo p) : Prop(std::move(p)) {}
  TMember(TMethodInfo m) : Meth(std::move(m)) {}
  std::optional<TPropInfo> Prop;
  std::optional<TMethodInfo> Meth;
};

using TClassFactory = TPersistent* (*)(TComponent* owner);

struct TClassInfo {
  TClassInfo(const char* name, const TClassInfo* parent, TClassFactory factory,
             std::initializer_list<TMember> members);
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  std::string Name;
  const TClassInfo* Parent = nullptr;
  TClassFactory Factory = nullptr;  // null for abstract classes
  std::vector<TPropInfo> OwnProperties;
  std::vector<TMethodInfo> OwnMethods;
  // All properties in streaming order: ancestors first, declaration order; a redeclared
  // property keeps its ancestor's slot.
  std::vector<const TPropInfo*> Properties;

  bool InheritsFrom(const TClassInfo& other) const;
  bool IsComponentClass() const;
  const TPropInfo* FindProperty(std::string_view name) const;  // letter case ignored
  const TMethodInfo* FindMethod(std::string_view name) const;  // letter case ignored
};

bool SameText(std::string_view a, std::string_view b);
bool IsValidIdent(std::string_view name);

// The root of every class with a descriptor.
class TObject {
 public:
  virtual ~TObject() = default;
  static const TClassInfo& StaticClassInfo();
  virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
  const std::string& ClassName() const { return ClassInfo().Name; }
  bool InheritsFrom(const TClassInfo& c) const { return ClassInfo().InheritsFrom(c); }
  template <class T>
  bool Is() const {
    return InheritsFrom(T::StaticClassInfo());
  }
  // Binds a published method of this object by name; unassigned if there is none.
  TMethod MethodAddress(std::string_view name);
  // The published name of a binding to one of this object's methods, if any.
  std::optional<std::string> MethodName(const TMethod& method);
};

// The class registry that the layout reader creates components through.
void RegisterClass(const TClassInfo& info);
void RegisterClasses(std::initializer_list<const TClassInfo*> infos);
void UnRegisterClass(const TClassInfo& info);
const TClassInfo* GetClass(std::string_view name);   // null when unknown
const TClassInfo& FindClass(std::string_view name);  // EClassNotFound "Class %s not found"
std::vector<const TClassInfo*> RegisteredClasses();  // by name

struct TClassRegistrar {
  explicit TClassRegistrar(const TClassInfo& info) { RegisterClass(info); }
};

// Helpers that build property entries from a class's getters and setters.
namespace published {

template <class T>
struct MemberTraits;
template <class C, class R>
struct MemberTraits<R (C::*)() const> {
  using Class = C;
  using Type = R;
};
template <class C, class R>
struct MemberTraits<R (C::*)() const noexcept> {
  using Class = C;
  using Type = R;
};
template <class C, class R>
requires(!std::is_void_v<R>) struct MemberTraits<R (C::*)()> {  // a getter that is not const
  using Class = C;
  using Type = R;
};
template <class C, class A>
struct MemberTraits<void (C::*)(A)> {
  using Class = C;
  using Type = std::remove_cvref_t<A>;
};

template <class G>
auto Getter(G get) {
  using C = typename MemberTraits<G>::Class;
  return [get](const TPersistent& o) -> decltype(auto) {
    return (static_cast<C&>(const_cast<TPersistent&>(o)).*get)();
  };
}
template <class S>
auto Setter(S set) {
  using C = typename MemberTraits<S>::Class;
  using A = typename MemberTraits<S>::Type;
  return [set](TPersistent& o, A v) { (static_cast<C&>(o).*set)(v); };
}

template <class T>
void SetRange(TPropInfo& p) {
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    p.MinValue = int64_t(std::numeric_limits<T>::min());
    p.MaxValue = std::numeric_limits<T>::max() > uint64_t(INT64_MAX)
                     ? INT64_MAX
                     : int64_t(std::numeric_limits<T>::max());
  }
}

template <class G, class S>
TPropInfo Ordinal(const char* name, TTypeKind kind, G get, S set) {
  using T = std::remove_cvref_t<typename MemberTraits<G>::Type>;
  TPropInfo p;
  p.Name = name;
  p.Kind = kind;
  SetRange<T>(p);
  auto g = Getter(get);
  p.GetOrd = [g](const TPersistent& o) { return static_cast<int64_t>(g(o)); };
  if constexpr (!std::is_null_pointer_v<S>) {
    using A = typename MemberTraits<S>::Type;
    auto s = Setter(set);
    p.SetOrd = [s](TPersistent& o, int64_t v) { s(o, static_cast<A>(v)); };
  }
  return p;
}

template <class G, class S>
TPropInfo IntProp(const char* name, G get, S set) {
  return Ordinal(name, TTypeKind::Integer, get, set);
}
template <class G, class S>
TPropInfo BoolProp(const char* name, G get, S set) {
  return Ordinal(name, TTypeKind::Boolean, get, set);
}
template <class G, class S>
TPropInfo EnumProp(const char* name, G get, S set, std::vector<std::string> names) {
  TPropInfo p = Ordinal(name, TTypeKind::Enumeration, get, set);
  p.ValueNames = std::move(names);
  p.MinValue = 0;
  p.MaxValue = int64_t(p.ValueNames.size()) - 1;
  return p;
}
// The same with the enumeration's own name table.
template <class G, class S, class E, size_t N>
TPropInfo EnumProp(const char* name, G get, S set, const TEnumNames<E, N>& names) {
  static_assert(std::is_same_v<std::remove_cvref_t<typename MemberTraits<G>::Type>, E>,
                "the name table of another enumeration");
  return EnumProp(name, get, set, names.Strings());
}
template <class G, class S>
TPropInfo SetProp(const char* name, G get, S set, std::vector<std::string> names) {
  using T = std::remove_cvref_t<typename MemberTraits<G>::Type>;  // a TSet<E>
  TPropInfo p;
  p.Name = name;
  p.Kind = TTypeKind::Set;
  p.ValueNames = std::move(names);
  auto g = Getter(get);
  p.GetOrd = [g](const TPersistent& o) { return static_cast<int64_t>(g(o).Bits()); };
  if constexpr (!std::is_null_pointer_v<S>) {
    auto s = Setter(set);
    p.SetOrd = [s](TPersistent& o, int64_t v) { s(o, T::FromBits(uint64_t(v))); };
  }
  return p;
}
template <class G, class S>
TPropInfo FloatProp(const char* name, G get, S set) {
  TPropInfo p;
  p.Name = name;
  p.Kind = TTypeKind::Float;
  auto g = Getter(get);
  p.GetFloat = [g](const TPersistent& o) { return static_cast<double>(g(o)); };
  if constexpr (!std::is_null_pointer_v<S>) {
    using A = typename MemberTraits<S>::Type;
    auto s = Setter(set);
    p.SetFloat = [s](TPersistent& o, double v) { s(o, static_cast<A>(v)); };
  }
  return p;
}
template <class G, class S>
TPropInfo StringProp(const char* name, G get, S set) {
  TPropInfo p;
  p.Name = name;
  p.Kind = TTypeKind::String;
  auto g = Getter(get);
  p.GetStr = [g](const TPersistent& o) { return std::string(g(o)); };
  if constexpr (!std::is_null_pointer_v<S>) {
    auto s = Setter(set);
    p.SetStr = [s](TPersistent& o, const std::string& v) { s(o, v); };
  }
  return p;
}

template <class G, class S>
TPropInfo ObjectLike(const char* name, TTypeKind kind, G get, S set) {
  using R = typename MemberTraits<G>::Type;
  using T = std::remove_cv_t<std::remove_pointer_t<R>>;
  TPropInfo p;
  p.Name = name;
  p.Kind = kind;
  p.PropClass = &T::StaticClassInfo;
  auto g = Getter(get);
  p.GetObj = [g](const TPersistent& o) -> TPersistent* {
    return const_cast<std::remove_cv_t<T>*>(g(o));
  };
  if constexpr (!std::is_null_pointer_v<S>) {
    using A = typename MemberTraits<S>::Type;
    using AT = std::remove_cv_t<std::remove_pointer_t<A>>;
    auto s = Setter(set);
    // Checked, as the class library's object-property write ignores an object of another
    // class: the setter must never see an object that is not of its type.
    p.SetObj = [s](TPersistent& o, TPersistent* v) {
      AT* typed = nullptr;
      if (v && !(typed = dynamic_cast<AT*>(v))) return false;
      s(o, typed);
      return true;
    };
  }
  return p;
}
// A nested persistent: streamed as `Name.Prop = ...`, read into the getter's object.
template <class G, class S>
TPropInfo ObjectProp(const char* name, G get, S set) {
  return ObjectLike(name, TTypeKind::Class, get, set);
}
// A string list, streamed as `Name.Strings = (...)`; nothing when empty.
template <class G, class S>
TPropInfo StringsProp(const char* name, G get, S set) {
  return ObjectLike(name, TTypeKind::Strings, get, set);
}
// A collection of items, streamed as `Name = < item ... end >`; nothing when empty.
template <class G, class S>
TPropInfo CollectionProp(const char* name, G get, S set) {
  return ObjectLike(name, TTypeKind::Collection, get, set);
}
// A reference to another component, streamed by name and resolved once the layout is read.
template <class G, class S>
TPropInfo RefProp(const char* name, G get, S set) {
  return ObjectLike(name, TTypeKind::Component, get, set);
}
// An event, streamed as the name of one of the root's published methods.
template <class G, class S>
TPropInfo EventProp(const char* name, G get, S set) {
  using E = std::remove_cvref_t<typename MemberTraits<G>::Type>;
  TPropInfo p;
  p.Name = name;
  p.Kind = TTypeKind::Method;
  auto g = Getter(get);
  p.GetMethod = [g](const TPersistent& o) { return g(o).Method(); };
  if constexpr (!std::is_null_pointer_v<S>) {
    auto s = Setter(set);
    p.SetMethod = [s](TPersistent& o, const TMethod& m) {
      if (!E::Accepts(m)) return false;
      s(o, E::FromMethod(m));
      return true;
    };
  }
  return p;
}
// Defined binary data (`Data = {...}`): written when hasData says so, after the published
// properties; read hands the bytes to the class.
template <class C>
TPropInfo BinaryProp(const char* name, std::string (C::*write)() const,
                     void (C::*read)(std::string_view), bool (C::*hasData)() const) {
  TPropInfo p;
  p.Name = name;
  p.Kind = TTypeKind::Binary;
  p.IsDefined = true;
  p.WriteData = [write](const TPersistent& o) { return (static_cast<const C&>(o).*write)(); };
  p.ReadData = [read](TPersistent& o, std::string_view d) { (static_cast<C&>(o).*read)(d); };
  p.HasData = [hasData](const TPersistent& o) { return (static_cast<const C&>(o).*hasData)(); };
  return p;
}
// Defined list of strings: written as `( 'a' 'b' )` when not empty.
template <class G, class S>
TPropInfo TextListProp(const char* name, G get, S set) {
  TPropInfo p;
  p.Name = name;
  p.Kind = TTypeKind::TextList;
  p.IsDefined = true;
  auto g = Getter(get);
  p.GetList = [g](const TPersistent& o) { return std::vector<std::string>(g(o)); };
  auto s = Setter(set);
  p.SetList = [s](TPersistent& o, const std::vector<std::string>& v) { s(o, v); };
  p.HasData = [g](const TPersistent& o) { return !g(o).empty(); };
  return p;
}
// A handler method that layouts may name (`OnClick = Image2Click`).
template <class C, class... Args>
TMethodInfo PublishedMethod(const char* name, void (C::*fn)(Args...)) {
  return {name, [fn](TObject& o) { return TEvent<Args...>(static_cast<C*>(&o), fn).Method(); }};
}

template <class C>
TClassFactory FactoryFor() {
  if constexpr (std::is_abstract_v<C>) {
    return nullptr;
  } else if constexpr (std::is_constructible_v<C, TComponent*>) {
    return [](TComponent* owner) -> TPersistent* { return new C(owner); };
  } else if constexpr (std::is_default_constructible_v<C>) {
    return [](TComponent*) -> TPersistent* { return new C(); };
  } else {
    return nullptr;
  }
}

}  // namespace published
}  // namespace zun::platform

// Inside a class body: gives the class its descriptor. Leaves the access at private.
#define ZUN_CLASS(Class, Parent)                                                              \
 public:                                                                                      \
  using inherited = Parent;                                                                   \
  static const ::zun::platform::TClassInfo& StaticClassInfo();                                \
  const ::zun::platform::TClassInfo& ClassInfo() const override { return StaticClassInfo(); } \
                                                                                              \
 private:

// In the class's .cpp, inside its namespace, with the class name unqualified: the published
// members in declaration order. The stringified name is the streamed class name.
#define ZUN_PUBLISHED(Class, ...)                                                                  \
  const ::zun::platform::TClassInfo& Class::StaticClassInfo() {                                    \
    using namespace ::zun::platform::published;                                                    \
    using Self [[maybe_unused]] = Class;                                                           \
    static const ::zun::platform::TClassInfo info(#Class, &inherited::StaticClassInfo(),           \
                                                  ::zun::platform::published::FactoryFor<Class>(), \
                                                  {__VA_ARGS__});                                  \
    return info;                                                                                   \
  }

// Registers the class with the class registry at start-up, so layouts can create it. The
// anchor, named after the class and free of namespaces, registers it too: the library's
// registration call (generated from the uses of this macro in its sources) calls every anchor,
// so that a program calling it links each unit that registers a class, without linking the
// whole archive. Registering a class twice is harmless.
#define ZUN_REGISTER_CLASS(Class)                             \
  extern "C" void zun_class_anchor_##Class() {                \
    ::zun::platform::RegisterClass(Class::StaticClassInfo()); \
  }                                                           \
  static const ::zun::platform::TClassRegistrar zunClassRegistrar_##Class(Class::StaticClassInfo());
