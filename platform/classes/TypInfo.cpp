#include "platform/classes/TypInfo.h"

#include <algorithm>
#include <map>

#include "platform/classes/Classes.h"
#include "platform/classes/SysUtils.h"

namespace zun::platform {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Compares lowercased ASCII letters and puts a prefix before the longer name, so "TForm" and
// "TFORM" are one key and "TForm" sorts before "TForm1".
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

// The map is created on the first call, because registrars in other source files may run during
// static initialization, before a global defined here would exist.
std::map<std::string, const TClassInfo*, NoCaseLess>& Registry() {
  static std::map<std::string, const TClassInfo*, NoCaseLess> classes;
  return classes;
}

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool IsValidIdent(std::string_view name) {
  if (name.empty()) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(name[0])) return false;
  for (char c : name)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

std::optional<std::string> IntToIdent(const TIdentMap& map, int64_t value) {
  for (const auto& e : map)
    if (e.Value == value) return std::string(e.Name);
  return std::nullopt;
}

std::optional<int64_t> IdentToInt(const TIdentMap& map, std::string_view ident) {
  for (const auto& e : map)
    if (SameText(e.Name, ident)) return e.Value;
  return std::nullopt;
}

bool TPropInfo::Writable() const {
  switch (Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Boolean:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
    case TTypeKind::Color:
      return bool(SetOrd);
    case TTypeKind::Float:
      return bool(SetFloat);
    case TTypeKind::String:
      return bool(SetStr);
    case TTypeKind::Class:
    case TTypeKind::Strings:
    case TTypeKind::Collection:
      return bool(GetObj);  // read into the object the getter returns
    case TTypeKind::Component:
      return bool(SetObj);
    case TTypeKind::Method:
      return bool(SetMethod);
    case TTypeKind::TextList:
      return bool(SetList);
    case TTypeKind::Binary:
      return bool(ReadData);
  }
  return false;
}

TClassInfo::TClassInfo(const char* name, const TClassInfo* parent, TClassFactory factory,
                       std::initializer_list<TMember> members)
    : Name(name), Parent(parent), Factory(factory) {
  for (const TMember& m : members) {
    if (m.Prop) OwnProperties.push_back(*m.Prop);
    if (m.Meth) OwnMethods.push_back(*m.Meth);
  }
  if (Parent) Properties = Parent->Properties;
  // Properties points into OwnProperties, so that vector must be complete before this loop and
  // must not change afterwards. With parent properties A, B and own B, C the result is A, own B,
  // C.
  for (const TPropInfo& p : OwnProperties) {
    bool replaced = false;
    for (auto it = Properties.begin(); it != Properties.end(); ++it) {
      if (!SameText((*it)->Name, p.Name)) continue;
      if ((*it)->IsDefined == p.IsDefined) {
        *it = &p;  // a redeclared property keeps its slot
        replaced = true;
      } else {
        // A switch between published and defined moves the property to the other group, so the old
        // slot goes and the new entry is appended. The erase invalidates the iterator, so the loop
        // must end here.
        Properties.erase(it);
      }
      break;
    }
    if (!replaced) Properties.push_back(&p);
  }
  // Defined properties are streamed after every published one.
  std::stable_partition(Properties.begin(), Properties.end(),
                        [](const TPropInfo* p) { return !p->IsDefined; });
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    if (c == &other) return true;
  return false;
}

bool TClassInfo::IsComponentClass() const { return InheritsFrom(TComponent::StaticClassInfo()); }

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  for (const TPropInfo* p : Properties)
    if (SameText(p->Name, name)) return p;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    for (const TMethodInfo& m : c->OwnMethods)
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

const TClassInfo& TObject::StaticClassInfo() {
  static const TClassInfo info("TObject", nullptr, nullptr, {});
  return info;
}

TMethod TObject::MethodAddress(std::string_view name) {
  const TMethodInfo* m = ClassInfo().FindMethod(name);
  return m ? m->Bind(*this) : TMethod{};
}

// Each published method is bound to this object and compared with the argument, so a binding to
// another object finds no name.
std::optional<std::string> TObject::MethodName(const TMethod& method) {
  if (!method.Assigned()) return std::nullopt;
  for (const TClassInfo* c = &ClassInfo(); c; c = c->Parent)
    for (const TMethodInfo& m : c->OwnMethods)
      if (m.Bind(*this) == method) return m.Name;
  return std::nullopt;
}

void RegisterClass(const TClassInfo& info) {
  auto& reg = Registry();
  auto it = reg.find(info.Name);
  if (it != reg.end()) {
    // Registering the same descriptor again is harmless; a different one under the same name, in
    // any letter case, throws.
    if (it->second == &info) return;
    throw EFilerError(Format(SDuplicateClass, {info.Name}));
  }
  reg.emplace(info.Name, &info);
}

void RegisterClasses(std::initializer_list<const TClassInfo*> infos) {
  for (const TClassInfo* i : infos) RegisterClass(*i);
}

void UnRegisterClass(const TClassInfo& info) {
  auto& reg = Registry();
  auto it = reg.find(info.Name);
  // The pointer check keeps a descriptor from removing another one's entry of the same name.
  if (it != reg.end() && it->second == &info) reg.erase(it);
}

const TClassInfo* GetClass(std::string_view name) {
  auto& reg = Registry();
  auto it = reg.find(std::string(name));
  return it == reg.end() ? nullptr : it->second;
}

std::vector<const TClassInfo*> RegisteredClasses() {
  std::vector<const TClassInfo*> all;
  for (const auto& [name, info] : Registry()) all.push_back(info);
  return all;
}

const TClassInfo& FindClass(std::string_view name) {
  if (const TClassInfo* c = GetClass(name)) return *c;
  throw EClassNotFound(Format(SClassNotFound, {std::string(name)}));
}

}  // namespace zun::platform
