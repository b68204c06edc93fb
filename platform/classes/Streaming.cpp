// Components <-> layout trees: the reader with its fixups and the writer.
#include "platform/classes/Streaming.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace zun::platform {

namespace {

// References into another root that was not loaded yet wait here until it is.
struct GlobalFixup {
  TComponent* component;  // whose property it is (dies -> the fixup goes)
  // Either the component itself or an object nested in it, such as a sub-object or a collection
  // item. That is why the owning component is kept as well: the entry is dropped by component, not
  // by instance.
  TPersistent* instance;
  const TPropInfo* prop;
  std::string name;
};

// Shared by the whole process. ResolveFixups adds entries, ResolveGlobalFixups retries them and
// ForgetStreamedComponent removes those of a dying component. As a function-local static the list
// is built at first use, whatever the order of static initialization.
std::vector<GlobalFixup>& GlobalFixups() {
  static std::vector<GlobalFixup> list;
  return list;
}

// Raw pointers to the roots that were read successfully, in load order. They stay valid because a
// dying component is taken out by ForgetStreamedComponent.
std::vector<TComponent*>& GlobalRoots() {
  static std::vector<TComponent*> list;
  return list;
}

// The result has at least one part, so callers may use parts[0] and parts.back() unchecked.
// "Form2.Edit1" gives two parts, "" gives one empty part, and "a." gives "a" and an empty part.
std::vector<std::string> SplitDots(std::string_view s) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t dot = s.find('.', start);
    parts.emplace_back(s.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Looks a dotted name up level by level from root; `Owner` is the root itself.
TComponent* FindNested(TComponent* root, const std::vector<std::string>& parts, size_t from) {
  // A missing part makes cur null and ends the walk. With `from` at 0, "Owner" alone gives root
  // and "Owner.Edit1" gives root's Edit1. If `from` equals the number of parts, the result is root
  // itself.
  TComponent* cur = root;
  for (size_t i = from; i < parts.size() && cur; ++i) {
    if (i == from && SameText(parts[i], "Owner")) continue;
    cur = cur->FindComponent(parts[i]);
  }
  return cur;
}

// Needs two parts because the first one names the other root: for "Form2.Edit1", Form2 is looked
// up among the loaded roots and the search then goes on from part 1. A single name is therefore
// left to the local lookup.
TComponent* ResolveGlobal(const std::vector<std::string>& parts) {
  if (parts.size() < 2) return nullptr;
  TComponent* other = FindGlobalComponent(parts[0]);
  return other ? FindNested(other, parts, 1) : nullptr;
}

// The class is checked before the setter runs, so a setter is not handed a target of a class it
// doesn't expect. False means a mismatch or a refusal by the setter; ResolveFixups reports it,
// while ResolveGlobalFixups lets it pass.
bool ApplyReference(TPersistent& instance, const TPropInfo& prop, TComponent* target) {
  if (!target->InheritsFrom(prop.PropClass())) return false;
  return prop.SetObj(instance, target);
}

// Retries the waiting references once a new root has been loaded.
void ResolveGlobalFixups() {
  auto& list = GlobalFixups();
  for (size_t i = 0; i < list.size();) {
    // Works on a copy, because the entry is erased before the setter runs. A setter that adds or
    // removes waiting references then cannot invalidate what is used here. The index moves on just
    // for entries that stay, since erasing shifts the next one into place i.
    GlobalFixup f = list[i];
    TComponent* target = ResolveGlobal(SplitDots(f.name));
    if (!target) {
      ++i;
      continue;
    }
    list.erase(list.begin() + long(i));
    ApplyReference(*f.instance, *f.prop, target);  // a target of another class is skipped
  }
}

// Applies layouts to an existing root. For each layout ReadRoot walks the tree, makes or finds the
// components and sets their properties, but queues component references in fixups_, as a target
// may come later in the same layout. ResolveFixups then sets them. Read wraps this with the state
// flags, the Loaded calls and the cleanup after a failure. An inline frame with its own layout
// gets a nested reader that shares the outer one's lists.
class ObjectReader {
 public:
  ObjectReader(TComponent* root, bool binary, const TLayoutReadOptions& options)
      : root_(root), binary_(binary), options_(options), created_(&ownCreated_) {}

  void Read(const std::vector<const TLayoutObject*>& layouts) {
    try {
      root_->SetState(csLoading, true);
      root_->SetState(csReading, true);
      for (const TLayoutObject* node : layouts) ReadRoot(*node);
    } catch (...) {
      Abandon();
      throw;
    }
    // The reading flag is cleared on the root and on all created components before the first
    // Loaded call, so no Loaded finds one of them still marked as reading. Loaded then runs on the
    // root first and on the rest in order of creation.
    root_->SetState(csReading, false);
    for (TComponent* c : *created_) c->SetState(csReading, false);
    auto& roots = GlobalRoots();
    // The root has to be listed before ResolveGlobalFixups, which finds it there by name for forms
    // that wait for it. A root that is read again is not entered twice.
    if (std::find(roots.begin(), roots.end(), root_) == roots.end()) roots.push_back(root_);
    root_->Loaded();
    for (TComponent* c : *created_) c->Loaded();
    ResolveGlobalFixups();
  }

 private:
  // The reader of an inline frame's own layout: the frame is its root, what it makes is freed
  // and loaded with the outer read's components.
  ObjectReader(TComponent* frame, bool binary, const TLayoutReadOptions& options,
               std::vector<TComponent*>* created, std::vector<std::string>* frames)
      : root_(frame), binary_(binary), options_(options), created_(created), frames_(frames) {}

  void ReadRoot(const TLayoutObject& node) {
    // Set for each layout, because one read may mix text and binary trees; Fail uses it to report
    // a position as a line or as an offset.
    binary_ = node.FromBinary;
    fixups_.clear();
    // The root takes its name from the last layout that names it; one named before the read
    // keeps its name.
    if ((root_->Name().empty() || namedHere_) && !node.Name.empty()) {
      namedHere_ = true;
      try {
        root_->SetName(node.Name);
      } catch (const Exception& e) {
        Fail(e.what(), node.Pos);
      }
    }
    lookup_ = root_;
    ReadProps(*root_, *root_, node.Props);
    for (const auto& child : node.Children) ReadChild(child, root_, root_);
    // Resolved for each layout and not once for the whole read. A local name must therefore exist
    // by the end of this layout; a component that a later layout makes is not found.
    ResolveFixups();
  }

  [[noreturn]] void Fail(const std::string& detail, int64_t pos) const {
    throw binary_ ? EReadError::AtOffset(detail, pos) : EReadError::AtLine(detail, int(pos));
  }

  // Frees what this read made and leaves the root as it was before loading.
  void Abandon() {
    // Later entries can belong to earlier ones, as an inline frame owns what is read inside it.
    // Going from newest to oldest frees the owned component before its owner, so no pointer in the
    // list is already dead when its turn comes. Nested readers share the list, so their components
    // are covered too.
    for (auto it = created_->rbegin(); it != created_->rend(); ++it) TComponent::Free(*it);
    created_->clear();
    root_->SetState(csLoading, false);
    root_->SetState(csReading, false);
  }

  // Separates two failures: an unregistered name is EClassNotFound, while a registered class that
  // is no component or has no factory is a plain EReadError. Create relies on this check for its
  // Factory call and its cast.
  const TClassInfo* ComponentClass(const TLayoutObject& node, const std::string& className) {
    const TClassInfo* cls = GetClass(className);
    if (!cls) {
      EReadError e = binary_
                         ? EReadError::AtOffset(Format(SClassNotFound, {className}), node.Pos)
                         : EReadError::AtLine(Format(SClassNotFound, {className}), int(node.Pos));
      throw EClassNotFound(e);
    }
    if (!cls->IsComponentClass() || !cls->Factory)
      Fail(Format(SInvalidComponentClass, {className}), node.Pos);
    return cls;
  }

  TComponent* Create(const TLayoutObject& node, const TClassInfo& cls, TComponent* owner) {
    auto* c = static_cast<TComponent*>(cls.Factory(owner));
    // Recorded at once, before the calls below can throw, so that Abandon also frees a component
    // whose name is refused.
    created_->push_back(c);
    // For a factory that did not attach the component to the owner it was given.
    if (c->Owner() != owner) owner->InsertComponent(c);
    c->SetState(csLoading, true);
    c->SetState(csReading, true);
    try {
      c->SetName(node.Name);
    } catch (const Exception& e) {
      Fail(e.what(), node.Pos);
    }
    return c;
  }

  // An inline frame whose own layout is at hand: made of its class and read from that layout
  // with itself as the root, as its constructor would.
  TComponent* CreateFrame(const TLayoutObject& node, const TLayoutObject& frameLayout,
                          TComponent* owner) {
    std::string key = node.ClassName;
    for (char& ch : key) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // frames_ is the stack of frame classes now being read, in upper case so that spelling
    // differences don't hide a repeat. If TA holds TB and TB holds TA, the second TA is found
    // here; without the test the recursion would not end.
    if (std::find(frames_->begin(), frames_->end(), key) != frames_->end())
      Fail("Frame " + node.ClassName + " contains itself", node.Pos);
    const TClassInfo* cls = GetClass(node.ClassName);
    if (!cls) cls = options_.FrameClass;
    // The same lookup has just failed, so this call throws EClassNotFound with the position of the
    // inline block.
    if (!cls) cls = ComponentClass(node, node.ClassName);
    if (!cls->IsComponentClass() || !cls->Factory)
      Fail(Format(SInvalidComponentClass, {node.ClassName}), node.Pos);
    TComponent* frame = Create(node, *cls, owner);
    frames_->push_back(key);
    // Calls ReadRoot on the nested reader and not Read: the frame's components land in the outer
    // created_, so their Loaded calls wait until the whole form is read. The frame already has the
    // inline block's name, and ReadRoot keeps it unless it is empty.
    ObjectReader inner(frame, frameLayout.FromBinary, options_, created_, frames_);
    try {
      inner.ReadRoot(frameLayout);
    } catch (const EReadError& e) {
      // Named at the inline block, with the place in the frame's own layout.
      std::string where;
      if (e.Line() > 0) where = " on line " + std::to_string(e.Line());
      if (e.Line() <= 0 && e.Offset() >= 0) where = " at offset " + std::to_string(e.Offset());
      Fail(e.Detail() + where + " of the layout of " + node.ClassName, node.Pos);
    }
    frames_->pop_back();
    return frame;
  }

  // `lookup` is the root whose components `inherited` and `inline` children name: the form,
  // or the inline frame they sit in, which also owns the components made inside it.
  void ReadChild(const TLayoutObject& node, TComponent* parent, TComponent* lookup) {
    TComponent* c = nullptr;
    if (node.Flags & (ffInherited | ffInline)) {
      // An inherited child must already be there, put in place by an earlier layout or by the
      // root's constructor. An inline one may be missing; it is then made from its frame layout if
      // the caller supplies one, or else from its class like an ordinary child.
      c = lookup->FindComponent(node.Name);
      if (!c && (node.Flags & ffInherited)) Fail(Format(SAncestorNotFound, {node.Name}), node.Pos);
    }
    if (!c && (node.Flags & ffInline) && options_.FindFrameLayout)
      if (const TLayoutObject* frameLayout = options_.FindFrameLayout(node.ClassName))
        c = CreateFrame(node, *frameLayout, lookup);
    if (!c) c = Create(node, *ComponentClass(node, node.ClassName), lookup);
    // Owner and parent are separate: a button inside a panel is owned by `lookup`, the form or
    // frame, but gets the panel as its parent.
    c->SetParentComponent(parent);
    lookup_ = lookup;
    ReadProps(*c, *c, node.Props);
    // An inline frame becomes the lookup for its children, while its own properties were read with
    // the outer one. The recursion changes lookup_, so it is put back afterwards.
    TComponent* inner = (node.Flags & ffInline) ? c : lookup;
    for (const auto& child : node.Children) ReadChild(child, c, inner);
    lookup_ = lookup;
  }

  void ReadProps(TComponent& comp, TPersistent& obj, const std::vector<TLayoutProperty>& props) {
    for (const auto& p : props) ReadProperty(comp, obj, p);
  }

  // Follows a dotted path: for "Font.Name" it steps into the object held by Font and sets Name
  // there. Errors name the component and the full path. When UnknownProperty or InvalidValue
  // returns true, the property is dropped and reading goes on.
  void ReadProperty(TComponent& comp, TPersistent& obj, const TLayoutProperty& lp) {
    auto fail = [&](const std::string& msg) -> void {
      std::string who = comp.Name().empty() ? comp.ClassName() : comp.Name();
      Fail(Format(SPropertyException, {who, ".", lp.Name, msg}), lp.Pos);
    };
    try {
      std::vector<std::string> parts = SplitDots(lp.Name);
      TPersistent* cur = &obj;
      auto unknown = [&](const std::string& part) {
        if (options_.UnknownProperty && options_.UnknownProperty(comp, lp)) return;
        fail(Format(SUnknownProperty, {part}));
      };
      for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const TPropInfo* pi = cur->ClassInfo().FindProperty(parts[i]);
        if (!pi) return unknown(parts[i]);
        if (pi->Kind != TTypeKind::Class && pi->Kind != TTypeKind::Strings)
          return fail(SInvalidPropertyPath);
        TPersistent* next = pi->GetObj(*cur);
        if (!next) return fail(SInvalidPropertyPath);
        cur = next;
      }
      const TPropInfo* pi = cur->ClassInfo().FindProperty(parts.back());
      if (!pi) return unknown(parts.back());
      if (!pi->Writable()) return fail(SReadOnlyProperty);
      if (!SetValue(comp, *cur, *pi, lp)) {
        if (options_.InvalidValue && options_.InvalidValue(comp, lp)) return;
        return fail(SInvalidPropertyValue);
      }
    } catch (const EReadError&) {
      // Already carries its place and wording, for instance from a property of a collection item
      // read further down. It passes unchanged; other exceptions, such as those thrown by setters,
      // get the component, property and position added below.
      throw;
    } catch (const Exception& e) {
      fail(e.what());
    }
  }

  static bool InRange(const TPropInfo& p, int64_t v) { return v >= p.MinValue && v <= p.MaxValue; }

  // False means that the value doesn't suit the property, which ReadProperty turns into an error
  // or hands to InvalidValue. True for a component reference just means that it was queued.
  bool SetValue(TComponent& comp, TPersistent& obj, const TPropInfo& p, const TLayoutProperty& lp) {
    const TLayoutValue& v = lp.Value;
    switch (p.Kind) {
      case TTypeKind::Integer: {
        int64_t x;
        if (v.IsInteger()) {
          x = v.Int;
        } else if (v.Type == vaIdent && p.IdentNames) {
          auto id = IdentToInt(*p.IdentNames, v.Str);
          if (!id) return false;
          x = *id;
        } else {
          return false;
        }
        // Applies to identifiers as well, after they have been turned into numbers. Both bounds
        // are inclusive.
        if (!InRange(p, x)) return false;
        p.SetOrd(obj, x);
        return true;
      }
      case TTypeKind::Boolean:
        if (v.Type != vaTrue && v.Type != vaFalse) return false;
        p.SetOrd(obj, v.Type == vaTrue);
        return true;
      case TTypeKind::Enumeration:
        if (v.Type != vaIdent) return false;
        // The position in ValueNames is the ordinal: with isTile, isCenter, isStretched, the text
        // "iscenter" stores 1, as letter case is ignored.
        for (size_t i = 0; i < p.ValueNames.size(); ++i)
          if (SameText(p.ValueNames[i], v.Str)) {
            p.SetOrd(obj, int64_t(i));
            return true;
          }
        return false;
      case TTypeKind::Set: {
        if (v.Type != vaSet) return false;
        uint64_t bits = 0;
        for (const auto& name : v.Set) {
          size_t i = 0;
          while (i < p.ValueNames.size() && !SameText(p.ValueNames[i], name)) ++i;
          // Bit i stands for name i, so the first and third names give 1 | 4 = 5. Positions from
          // 64 up are refused, as shifting a 64-bit value that far is undefined.
          if (i == p.ValueNames.size() || i >= 64) return false;
          bits |= uint64_t(1) << i;
        }
        p.SetOrd(obj, int64_t(bits));
        return true;
      }
      case TTypeKind::Color: {
        int64_t x;
        if (v.IsInteger()) {
          // Takes a colour written as signed or as unsigned 32 bits and stores the unsigned form:
          // -1 becomes 4294967295. The writer turns it back into the signed one.
          if (v.Int < INT32_MIN || v.Int > int64_t(UINT32_MAX)) return false;
          x = int64_t(uint32_t(v.Int));
        } else if (v.Type == vaIdent && p.IdentNames) {
          auto c = IdentToInt(*p.IdentNames, v.Str);
          if (!c) return false;
          x = *c;
        } else {
          return false;
        }
        p.SetOrd(obj, x);
        return true;
      }
      case TTypeKind::Float:
        // vaCurrency is tested ahead of IsFloat, which accepts it too, because its amount is in
        // Int, scaled by 10000: 125000 gives 12.5.
        if (v.IsInteger())
          p.SetFloat(obj, double(v.Int));
        else if (v.Type == vaCurrency)
          p.SetFloat(obj, double(v.Int) / 10000.0);
        else if (v.IsFloat())
          p.SetFloat(obj, double(v.Float));
        else
          return false;
        return true;
      case TTypeKind::String:
        if (!v.IsString()) return false;
        p.SetStr(obj, v.AsUtf8());
        return true;
      case TTypeKind::Class:
      case TTypeKind::Strings:
        // A nested object can't be given as a whole, so nil is the one value taken here; its
        // members arrive as dotted properties through ReadProperty.
        if (v.Type != vaNil || !p.SetObj) return false;
        p.SetObj(obj, nullptr);
        return true;
      case TTypeKind::Component:
        if (v.Type == vaNil) {
          p.SetObj(obj, nullptr);
          return true;
        }
        if (v.Type != vaIdent) return false;
        // The position and path are copied for later error messages, and lookup_ records in which
        // frame the name was written.
        fixups_.push_back({&comp, &obj, &p, v.Str, lp.Pos, lp.Name, lookup_});
        return true;
      case TTypeKind::Method: {
        if (v.Type == vaNil) return p.SetMethod(obj, TMethod{});
        if (v.Type != vaIdent) return false;
        // The root's own methods come first; in a frame's own layout the root is the frame.
        // FindMethod is asked next. If it returns true but leaves the method unassigned, the value
        // is accepted and the event stays as it was.
        TMethod m = root_->MethodAddress(v.Str);
        if (!m.Assigned()) {
          if (!options_.FindMethod || !options_.FindMethod(v.Str, m)) return false;
          if (!m.Assigned()) return true;
        }
        return p.SetMethod(obj, m);
      }
      case TTypeKind::TextList: {
        if (v.Type != vaList) return false;
        // Collected in full before SetList, so one item that isn't a string leaves the property's
        // old lines in place.
        std::vector<std::string> lines;
        for (const auto& item : v.List) {
          if (!item.IsString()) return false;
          lines.push_back(item.AsUtf8());
        }
        p.SetList(obj, lines);
        return true;
      }
      case TTypeKind::Binary:
        if (v.Type != vaBinary) return false;
        p.ReadData(obj, v.Str);
        return true;
      case TTypeKind::Collection: {
        auto* items = dynamic_cast<TCollection*>(p.GetObj(obj));
        if (!items || (v.Type != vaCollection && v.Type != vaNil)) return false;
        // Holds back notifications while the old items are cleared and new ones added. The catch
        // keeps the count balanced on a failure; without it the collection would stay silent for
        // good. Errors in items are reported under `comp`, since an item is no component.
        items->BeginUpdate();
        try {
          items->Clear();
          for (const TLayoutItem& item : v.Items) ReadProps(comp, *items->Add(), item.Props);
        } catch (...) {
          items->EndUpdate();
          throw;
        }
        items->EndUpdate();
        return true;
      }
    }
    return false;
  }

  // A component reference held until its layout has been read. It points to live objects but
  // copies its texts, so it needs nothing from the layout tree.
  struct Fixup {
    TComponent* component;
    TPersistent* instance;
    const TPropInfo* prop;
    std::string name;
    int64_t pos;
    std::string path;
    TComponent* lookup;  // the inline frame it was read in, or the root
  };

  void ResolveFixups() {
    for (const Fixup& f : fixups_) {
      auto fail = [&](const std::string& msg) {
        std::string who =
            f.component->Name().empty() ? f.component->ClassName() : f.component->Name();
        Fail(Format(SPropertyException, {who, ".", f.path, msg}), f.pos);
      };
      // A value the caller lets go stays as it is.
      auto invalid = [&] {
        // Rebuilds the property as it was read, so InvalidValue gets the same kind of argument
        // here as from ReadProperty.
        TLayoutProperty lp{f.path, TLayoutValue::Ident(f.name), f.pos};
        if (options_.InvalidValue && options_.InvalidValue(*f.component, lp)) return;
        fail(SInvalidPropertyValue);
      };
      std::vector<std::string> parts = SplitDots(f.name);
      TComponent* target = nullptr;
      // Inside an inline frame its own components come first, as the frame's layout names them.
      if (f.lookup && f.lookup != root_) target = FindNested(f.lookup, parts, 0);
      // In a root named Form1, "Form1.Edit1" starts at part 1 and "Panel1" at part 0. A single
      // name equal to the root's is first tried as a component and then taken as the root itself.
      // Other loaded roots come last, so local names win.
      if (!target)
        target =
            FindNested(root_, parts, parts.size() > 1 && SameText(parts[0], root_->Name()) ? 1 : 0);
      if (!target && parts.size() == 1 && SameText(parts[0], root_->Name())) target = root_;
      if (!target) target = ResolveGlobal(parts);
      if (!target) {
        // A name into a root that is not loaded yet waits for it; a local one is an error.
        if (parts.size() > 1) {
          GlobalFixups().push_back({f.component, f.instance, f.prop, f.name});
          continue;
        }
        invalid();
        continue;
      }
      try {
        if (!ApplyReference(*f.instance, *f.prop, target)) invalid();
      } catch (const EReadError&) {
        throw;
      } catch (const Exception& e) {
        fail(e.what());
      }
    }
  }

  TComponent* root_;
  bool binary_;
  // A reference, so the options must outlive the reader. The overload without options passes a
  // temporary, which lives until that call has returned.
  const TLayoutReadOptions& options_;
  std::vector<TComponent*> ownCreated_;
  std::vector<TComponent*>* created_;  // this read's, or the outer read's for a frame
  std::vector<std::string> ownFrames_;
  std::vector<std::string>* frames_ = &ownFrames_;  // the frame classes being read, outermost first
  std::vector<Fixup> fixups_;
  TComponent* lookup_ = nullptr;  // where the component being read was looked up
  bool namedHere_ = false;
};

// The reverse of ObjectReader: walks a component and its children into a layout tree. The root
// stays fixed during the walk, because reference names, method names and the choice of children
// depend on it.
class ObjectWriter {
 public:
  explicit ObjectWriter(const TComponent* root) : root_(root) {}

  TLayoutObject Component(const TComponent& c) {
    TLayoutObject node;
    node.ClassName = c.ClassName();
    node.Name = c.Name();
    Props(c, "", node.Props, 0);
    c.GetChildren([&](TComponent* child) { node.Children.push_back(Component(*child)); },
                  const_cast<TComponent*>(root_));
    return node;
  }

 private:
  // Gives names that the reader's lookup understands: "Owner" for the root, "Edit1" for a
  // component the root owns, "Form2.Edit1" for one owned elsewhere. An empty result means that the
  // target can't be named, and the caller then leaves the property out.
  std::string ReferenceName(const TComponent* ref) const {
    if (ref == root_) return "Owner";
    if (ref->Name().empty()) return "";
    if (ref->Owner() == root_) return ref->Name();
    if (ref->Owner() && !ref->Owner()->Name().empty())
      return ref->Owner()->Name() + "." + ref->Name();
    return "";
  }

  void Props(const TPersistent& obj, const std::string& prefix, std::vector<TLayoutProperty>& out,
             int depth) {
    // Nested objects and collection items each add one level. Depth 256 still passes and 257
    // throws, which also stops objects that refer to each other in a circle.
    if (depth > kMaxLayoutDepth)
      throw EWriteError(Format(SNestingTooDeep, {std::to_string(kMaxLayoutDepth)}));
    for (const TPropInfo* p : obj.ClassInfo().Properties) {
      if (!p->IsStored(obj)) continue;
      std::string name = prefix + p->Name;
      auto add = [&](TLayoutValue v) { out.push_back({name, std::move(v), 0}); };
      switch (p->Kind) {
        case TTypeKind::Integer:
        case TTypeKind::Boolean:
        case TTypeKind::Enumeration:
        case TTypeKind::Set:
        case TTypeKind::Color: {
          if (!p->GetOrd) break;
          int64_t v = p->GetOrd(obj);
          // A value equal to the declared default is left out; a property that declares none is
          // written whatever its value.
          if (p->DefaultOrd && *p->DefaultOrd == v) break;
          add(Ordinal(*p, v));
          break;
        }
        case TTypeKind::Float: {
          double v = p->GetFloat(obj);
          // Zero counts as the default here, just as the empty string does below.
          if (v == 0) break;
          TLayoutValue lv;
          lv.Type = vaExtended;
          lv.Float = v;
          add(lv);
          break;
        }
        case TTypeKind::String: {
          std::string s = p->GetStr(obj);
          if (!s.empty()) add(TLayoutValue::String(std::move(s)));
          break;
        }
        case TTypeKind::Class:
        case TTypeKind::Strings:
          // Nested objects produce no node of their own: their properties go into the same list
          // with the prefix extended, so Name inside Font becomes "Font.Name".
          if (TPersistent* nested = p->GetObj(obj)) Props(*nested, name + ".", out, depth + 1);
          break;
        case TTypeKind::Component: {
          TPersistent* ref = p->GetObj(obj);
          if (!ref || !ref->Is<TComponent>()) break;
          std::string refName = ReferenceName(static_cast<TComponent*>(ref));
          if (!refName.empty()) add(TLayoutValue::Ident(refName));
          break;
        }
        case TTypeKind::Method: {
          TMethod m = p->GetMethod(obj);
          // Written only when the method is bound to an object and the root has a name for it.
          if (!m.Assigned() || m.Data == nullptr) break;
          auto method = const_cast<TComponent*>(root_)->MethodName(m);
          if (method) add(TLayoutValue::Ident(*method));
          break;
        }
        case TTypeKind::TextList:
          if (p->HasData(obj)) {
            TLayoutValue lv;
            lv.Type = vaList;
            for (auto& s : p->GetList(obj)) lv.List.push_back(TLayoutValue::String(std::move(s)));
            add(lv);
          }
          break;
        case TTypeKind::Binary:
          if (p->HasData(obj)) {
            TLayoutValue lv;
            lv.Type = vaBinary;
            lv.Str = p->WriteData(obj);
            add(lv);
          }
          break;
        case TTypeKind::Collection: {
          auto* items = dynamic_cast<TCollection*>(p->GetObj(obj));
          if (!items || items->Count() == 0) break;
          TLayoutValue lv;
          lv.Type = vaCollection;
          for (int i = 0; i < items->Count(); ++i) {
            TLayoutItem item;
            // The prefix starts empty again, because the reader applies these names to the new
            // item and not to the component.
            Props(*items->Items(i), "", item.Props, depth + 1);
            lv.Items.push_back(std::move(item));
          }
          add(lv);
          break;
        }
      }
    }
  }

  // Turns a stored number back into what SetValue reads. For a set, 5 gives the first and third
  // names; bits without a name are dropped.
  static TLayoutValue Ordinal(const TPropInfo& p, int64_t v) {
    switch (p.Kind) {
      case TTypeKind::Boolean:
        return TLayoutValue::Boolean(v != 0);
      case TTypeKind::Enumeration:
        if (v >= 0 && v < int64_t(p.ValueNames.size()))
          return TLayoutValue::Ident(p.ValueNames[size_t(v)]);
        return TLayoutValue::Integer(v);
      case TTypeKind::Set: {
        TLayoutValue s;
        s.Type = vaSet;
        for (size_t i = 0; i < p.ValueNames.size() && i < 64; ++i)
          if (uint64_t(v) & (uint64_t(1) << i)) s.Set.push_back(p.ValueNames[i]);
        return s;
      }
      case TTypeKind::Color:
        if (p.IdentNames)
          if (auto name = IntToIdent(*p.IdentNames, v)) return TLayoutValue::Ident(*name);
        // Named colours were tried first. The rest is written as signed 32 bits, so 4294967295
        // comes out as -1.
        return TLayoutValue::Integer(int32_t(uint32_t(v)));
      default:
        if (p.IdentNames)
          if (auto name = IntToIdent(*p.IdentNames, v)) return TLayoutValue::Ident(*name);
        return TLayoutValue::Integer(v);
    }
  }

  const TComponent* root_;
};

}  // namespace

namespace detail {
// Called by every dying component: it can no longer be a root or wait for a reference.
void ForgetStreamedComponent(TComponent* c) {
  // Compares pointers and asks nothing of the component, which is already being destroyed. Waiting
  // references that point to it need no care, as they hold a name and not an address.
  auto& roots = GlobalRoots();
  roots.erase(std::remove(roots.begin(), roots.end(), c), roots.end());
  auto& fixups = GlobalFixups();
  fixups.erase(std::remove_if(fixups.begin(), fixups.end(),
                              [c](const GlobalFixup& f) { return f.component == c; }),
               fixups.end());
}
}  // namespace detail

// Letter case is ignored, and of two roots with the same name the one loaded first is found.
TComponent* FindGlobalComponent(std::string_view name) {
  for (TComponent* c : GlobalRoots())
    if (SameText(c->Name(), name)) return c;
  return nullptr;
}

void ReadComponentLayout(TComponent* root, const TLayoutObject& layout,
                         const TLayoutReadOptions& options) {
  ReadComponentLayouts(root, {&layout}, options);
}

// The order matters: layouts are applied to the same root one after another, so an ancestor's must
// come before one whose `inherited` children name its components. If one fails, the components
// made by the earlier ones are freed too.
void ReadComponentLayouts(TComponent* root, const std::vector<const TLayoutObject*>& layouts,
                          const TLayoutReadOptions& options) {
  ObjectReader reader(root, !layouts.empty() && layouts.front()->FromBinary, options);
  reader.Read(layouts);
}

void ReadComponentLayout(TComponent* root, const TLayoutObject& layout) {
  ReadComponentLayout(root, layout, TLayoutReadOptions{});
}

void ReadComponentLayout(TComponent* root, std::string_view data) {
  ReadComponentLayout(root, ParseLayout(data));
}

TComponent* CreateFromLayout(const TLayoutObject& layout, TComponent* owner) {
  const TClassInfo* cls = GetClass(layout.ClassName);
  auto fail = [&](const std::string& detail) {
    return layout.FromBinary ? EReadError::AtOffset(detail, layout.Pos)
                             : EReadError::AtLine(detail, int(layout.Pos));
  };
  if (!cls) throw EClassNotFound(fail(Format(SClassNotFound, {layout.ClassName})));
  if (!cls->IsComponentClass() || !cls->Factory)
    throw fail(Format(SInvalidComponentClass, {layout.ClassName}));
  auto* root = static_cast<TComponent*>(cls->Factory(owner));
  try {
    ReadComponentLayout(root, layout);
  } catch (...) {
    // The reader frees the components it made but not the root it was given, so the root is freed
    // here. On success it goes to the caller, attached to `owner` if its factory did so.
    TComponent::Free(root);
    throw;
  }
  return root;
}

TComponent* CreateFromLayout(std::string_view data, TComponent* owner) {
  return CreateFromLayout(ParseLayout(data), owner);
}

// The root's node is built like any child's. Both output forms below start from this tree, so they
// hold the same properties in the same order.
TLayoutObject WriteComponentTree(const TComponent* root) {
  ObjectWriter w(root);
  return w.Component(*root);
}

std::string WriteComponentLayoutText(const TComponent* root) {
  return FormatTextLayout(WriteComponentTree(root));
}

std::string WriteComponentLayoutBinary(const TComponent* root, bool wrapped) {
  return FormatBinaryLayout(WriteComponentTree(root), wrapped);
}

}  // namespace zun::platform
