/*
 * Exercises the object model through its public calls: class descriptors and their accessors,
 * events, ownership with its notices, lists and the class registry. The fixture classes record
 * what happens to them in a shared Log() and in per-object vectors, so a test clears these before
 * the step it measures. Components made with an owner are freed by that owner, which is why many
 * tests hold just the root in a TComponentPtr and keep plain pointers to the rest. The class
 * registry outlives a single test, so a class registered here for a check is taken out again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Fixture.h"

using namespace zun::platform;
using namespace fixture;

namespace {

// Keeps the order of the descriptor's list, so comparing the result checks positions as well as
// names.
std::vector<std::string> Names(const TClassInfo& c) {
  std::vector<std::string> out;
  for (const TPropInfo* p : c.Properties) out.push_back(p->Name);
  return out;
}

}  // namespace

TEST(Descriptor, PropertiesInDeclarationOrderAncestorsFirstDefinedLast) {
  EXPECT_EQ(Names(TFixWidget::StaticClassInfo()),
            (std::vector<std::string>{"Name", "Tag", "Size", "Enabled", "Align", "Options", "Color",
                                      "ParentColor", "Caption", "Ratio", "Cursor", "Settings",
                                      "Buddy", "OnClick", "Lines", "Left", "Top", "Data"}));
  EXPECT_EQ(Names(TStringList::StaticClassInfo()), std::vector<std::string>{"Strings"});
  // Compares addresses: a class has one descriptor, and identity with it is what links a class to
  // its parent.
  EXPECT_EQ(TFixWidget::StaticClassInfo().Parent, &TComponent::StaticClassInfo());
  EXPECT_TRUE(TFixWidget::StaticClassInfo().InheritsFrom(TPersistent::StaticClassInfo()));
  EXPECT_FALSE(TFixSettings::StaticClassInfo().IsComponentClass());
  // The lookup ignores letter case but hands back the name as it was declared.
  EXPECT_EQ(TFixWidget::StaticClassInfo().FindProperty("size")->Name, "Size");
}

namespace {
// Redeclares one published and one defined property. Caption keeps the inherited accessors and
// changes just whether it is stored, while Left brings accessors of its own.
class TRedeclare : public TFixWidget {
  ZUN_CLASS(TRedeclare, TFixWidget)
 public:
  using TFixWidget::TFixWidget;
  int32_t Left() const { return 7; }
  void SetLeft(int32_t) {}
};
ZUN_PUBLISHED(TRedeclare,
              StringProp("Caption", &TFixWidget::Caption, &TFixWidget::SetCaption).Stored(false),
              IntProp("Left", &TRedeclare::Left, &TRedeclare::SetLeft))
}  // namespace

TEST(Descriptor, RedeclaredPropertyKeepsItsSlotAndPublishedReplacesDefined) {
  auto names = Names(TRedeclare::StaticClassInfo());
  EXPECT_EQ(names[8], "Caption");
  // The name at index 8 would also match the inherited entry; the Stored(false) answer shows that
  // the slot now holds the redeclared one.
  EXPECT_FALSE(TRedeclare::StaticClassInfo().Properties[8]->IsStored(TRedeclare(nullptr)));
  // Left moves from the defined tail to the published ones; Top stays defined.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Name", "Tag", "Size", "Enabled", "Align", "Options", "Color",
                                      "ParentColor", "Caption", "Ratio", "Cursor", "Settings",
                                      "Buddy", "OnClick", "Lines", "Left", "Top", "Data"}));
  // The order above equals that of TFixWidget, because the first defined place and the new last
  // published place are both index 15. Only IsDefined shows that Left has moved.
  EXPECT_FALSE(TRedeclare::StaticClassInfo().FindProperty("Left")->IsDefined);
  EXPECT_TRUE(TRedeclare::StaticClassInfo().FindProperty("Top")->IsDefined);
}

TEST(Descriptor, AccessorsCallTheRealGetterAndSetter) {
  TFixWidget w(nullptr);
  const TClassInfo& c = w.ClassInfo();
  Log().clear();
  // The log below still has an entry for 0, which proves that the descriptor goes through the
  // setter and does not write the field. The entry starts with a dot because the widget has no
  // name yet.
  c.FindProperty("Size")->SetOrd(w, 0);  // validated by the setter: dropped
  c.FindProperty("Size")->SetOrd(w, 42);
  EXPECT_EQ(w.Size(), 42);
  EXPECT_EQ(Log(), (std::vector<std::string>{".Size=0", ".Size=42"}));
  // A set travels as a bit mask with one bit for each element: 5 is 1 + 4, so bits 0 and 2 are on,
  // which are foBold and foWide.
  c.FindProperty("Options")->SetOrd(w, 5);
  EXPECT_EQ(w.Options(), (TFixOptions{TFixOption::foBold, TFixOption::foWide}));
  c.FindProperty("Caption")->SetStr(w, "Hi");
  EXPECT_EQ(c.FindProperty("Caption")->GetStr(w), "Hi");
  EXPECT_EQ(c.FindProperty("Settings")->GetObj(w), w.Settings());
  EXPECT_EQ(*c.FindProperty("Enabled")->DefaultOrd, 1);
  // Having no default differs from having the default 0: without one, the layout writer has
  // nothing to compare with and writes the value each time.
  EXPECT_FALSE(c.FindProperty("Size")->DefaultOrd.has_value());
}

TEST(Events, BindCallCompareAndName) {
  TFixForm form(nullptr);
  TFixWidget w(&form);
  w.SetName("W1");
  TNotifyEvent e(&form, &TFixForm::WidgetClick);
  EXPECT_TRUE(e.Assigned());
  EXPECT_FALSE(TNotifyEvent().Assigned());
  EXPECT_EQ(e, TNotifyEvent(&form, &TFixForm::WidgetClick));
  EXPECT_FALSE(e == TNotifyEvent(&form, &TFixForm::FormDestroy));
  TFixForm other(nullptr);
  // Equality needs the same object as well as the same method, so the same handler on another form
  // is a different event.
  EXPECT_FALSE(e == TNotifyEvent(&other, &TFixForm::WidgetClick));
  w.SetOnClick(e);
  w.Click();
  EXPECT_EQ(form.clicks, std::vector<std::string>{"W1"});
  // By name, letter case ignored, and back.
  TMethod m = form.MethodAddress("widgetclick");
  // The lookup yields the method bound to this form, so it equals the event made from the member
  // pointer above.
  EXPECT_EQ(m, e.Method());
  EXPECT_EQ(form.MethodName(m), "WidgetClick");
  // Only published methods have a name to find, so an event bound to this one cannot be written to
  // a layout.
  EXPECT_FALSE(form.MethodName(TNotifyEvent(&form, &TFixForm::Unpublished).Method()));
  EXPECT_FALSE(form.MethodAddress("NoSuch").Assigned());
  TNotifyEvent().operator()(nullptr);  // an empty event does nothing
}

TEST(Events, TakeCallables) {
  TFixForm form(nullptr);
  TFixWidget w(&form);
  std::vector<TObject*> senders;
  int bare = 0;
  w.SetOnClick([&](TObject* sender) { senders.push_back(sender); });
  w.Click();
  EXPECT_EQ(senders, std::vector<TObject*>{&w});
  // One that takes none of the arguments; an empty std::function or null pointer is no binding.
  w.SetOnClick([&bare] { ++bare; });
  w.Click();
  EXPECT_EQ(bare, 1);
  // Calling an empty std::function throws and a null function pointer cannot be called at all, so
  // both must count as unassigned for the event to do nothing.
  EXPECT_FALSE(TNotifyEvent(std::function<void(TObject*)>()).Assigned());
  EXPECT_FALSE(TNotifyEvent(static_cast<void (*)(TObject*)>(nullptr)).Assigned());

  // Copies share the callable and compare equal; another lambda is another binding, and none
  // has a name a layout could write.
  const TNotifyEvent e = w.OnClick();
  EXPECT_EQ(e, w.OnClick());
  // The text of the lambda is the same, but it is a separate callable, and equality goes by the
  // shared callable.
  EXPECT_FALSE(e == TNotifyEvent([&bare] { ++bare; }));
  EXPECT_FALSE(form.MethodName(e.Method()));
  // Through the property descriptor (as Assign copies events), the callable goes along.
  TFixWidget w2(&form);
  ASSERT_TRUE(w2.ClassInfo().FindProperty("OnClick")->SetMethod(w2, e.Method()));
  w2.Click();
  // The count goes from 1 to 2 through the second widget, so the descriptor passed on the callable
  // together with its captured reference.
  EXPECT_EQ(bare, 2);

  // Arguments by reference reach the callable as such.
  TEvent<TObject*, bool&> query([](TObject*, bool& ok) { ok = false; });
  bool ok = true;
  query(nullptr, ok);
  // Passed by value, the flag would have been changed in a copy and would still be true here.
  EXPECT_FALSE(ok);

  // The callable lives as long as the last copy of the event.
  auto token = std::make_shared<int>(0);
  {
    TNotifyEvent held([token](TObject*) {});
    TNotifyEvent copy = held;
    // One reference is the test's own and one is inside the callable that both events share. Had
    // copying the event copied the lambda too, the count would be 3.
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_EQ(token.use_count(), 1);
}

TEST(Persistent, AssignErrorNamesSourceOrNilThenTarget) {
  TFixSettings s;
  TStringList list;
  struct Row {
    const TPersistent* source;
    TPersistent* target;
    const char* message;
  } rows[] = {
      {nullptr, &s, "Cannot assign a nil to a TFixSettings"},
      {&list, &s, "Cannot assign a TStringList to a TFixSettings"},
      {&s, &list, "Cannot assign a TFixSettings to a TStringList"},
  };
  for (const auto& r : rows) {
    try {
      // Assign must throw for each row; if it returns, the next line records a failure and the
      // loop goes on to the next row.
      r.target->Assign(r.source);
      ADD_FAILURE() << r.message;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), r.message);
    }
  }
  // The counterpart to the refused rows: a source of the same class is accepted and its values are
  // copied.
  TFixSettings other;
  other.SetWidth(9);
  s.Assign(&other);
  EXPECT_EQ(s.Width(), 9);
}

TEST(Component, OwnerListNamesAndFind) {
  TComponentPtr<TComponent> root(new TComponent(nullptr));
  // Not freed by the test: the owner takes the component into its list and frees it in its own
  // teardown.
  auto* a = new TFixWidget(root.get());
  auto* b = new TFixWidget(root.get());
  a->SetName("Alpha");
  b->SetName("Beta");
  ASSERT_EQ(root->ComponentCount(), 2);
  EXPECT_EQ(root->Components(0), a);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(root->FindComponent("BETA"), b);
  EXPECT_EQ(root->FindComponent(""), nullptr);
  struct Row {
    const char* name;
    // The message repeats the name as it was asked for, so the clash with "Alpha" is reported as
    // "alpha".
    const char* message;
  } bad[] = {
      {"alpha", "A component named alpha already exists"},
      {"1abc", "'1abc' is not a valid component name"},
      {"a b", "'a b' is not a valid component name"},
  };
  for (const auto& r : bad) {
    try {
      b->SetName(r.name);
      ADD_FAILURE() << r.name;
    } catch (const EComponentError& e) {
      EXPECT_STREQ(e.what(), r.message);
    }
  }
  // A refused name leaves the old one in place, also after several refusals in a row.
  EXPECT_EQ(b->Name(), "Beta");
  b->SetName("beta");  // a change of letter case only is no clash with itself
  // With two components the valid indexes are 0 and 1, so 2 is the first one past the end.
  EXPECT_THROW(root->Components(2), EListError);
  delete a;  // freed on its own: leaves the owner's list
  EXPECT_EQ(root->ComponentCount(), 1);
  // The list closes the gap, so b moves from index 1 to index 0.
  EXPECT_EQ(root->Components(0), b);
}

TEST(Component, NotificationsOnInsertAndRemoveButNotDuringTeardown) {
  // Held by a plain pointer, since the test itself decides when the teardown begins.
  auto* root = new TFixWidget(nullptr);
  root->SetName("Root");
  auto* a = new TFixWidget(root);
  a->SetName("A");
  auto* b = new TFixWidget(root);
  b->SetName("B");
  // The owner and its components hear of insertions (the new one only as TComponent, since
  // it is still being constructed).
  EXPECT_EQ(root->notices, (std::vector<std::string>{"insert ", "insert "}));
  // Only b came after a, and a component gets no notice of its own insertion, so there is one
  // entry here against two for the root.
  EXPECT_EQ(a->notices, std::vector<std::string>{"insert "});
  root->notices.clear();
  a->notices.clear();
  TComponent::Free(b);
  // The name can still be read in the notice, so removal is announced before the component has
  // lost it.
  EXPECT_EQ(root->notices, std::vector<std::string>{"remove B"});
  EXPECT_EQ(a->notices, std::vector<std::string>{"remove B"});
  auto* c = new TFixWidget(root);
  c->SetName("C");
  Log().clear();
  TComponent::Free(root);  // no notices among a dying owner's components
  // Read from the shared log because the widgets' own notices vectors are gone together with the
  // widgets.
  EXPECT_EQ(Log(), std::vector<std::string>{});
  // A free notification still reaches an outsider while the owner tears down.
  auto* root2 = new TFixWidget(nullptr);
  auto* d = new TFixWidget(root2);
  d->SetName("D");
  TFixWidget outsider(nullptr);
  outsider.SetName("Out");
  // Setting the reference is what ties the outsider to d; it has no owner in common with it and
  // would otherwise hear nothing.
  outsider.SetBuddy(d);
  Log().clear();
  TComponent::Free(root2);
  EXPECT_EQ(Log(), std::vector<std::string>{"Out:remove D"});
  EXPECT_EQ(outsider.Buddy(), nullptr);
}

TEST(Component, FreeNotificationClearsReferenceAcrossOwners) {
  TComponentPtr<TComponent> form1(new TComponent(nullptr));
  TComponentPtr<TComponent> form2(new TComponent(nullptr));
  auto* user = new TFixWidget(form1.get());
  user->SetName("User");
  auto* target = new TFixWidget(form2.get());
  target->SetName("Target");
  user->SetBuddy(target);
  TComponent::Free(target);
  EXPECT_EQ(user->Buddy(), nullptr);
  EXPECT_EQ(user->notices.back(), "remove Target");
  // The other way: the user dies first and the target forgets it.
  auto* t2 = new TFixWidget(form2.get());
  user->SetBuddy(t2);
  // If t2 still listed the dead user as a listener, freeing t2 below would send a notice to freed
  // memory.
  delete user;
  t2->SetName("T2");  // still alive and consistent
  TComponent::Free(t2);
  EXPECT_EQ(form2->ComponentCount(), 0);
}

TEST(Component, StatesAndLoaded) {
  TFixWidget w(nullptr);
  EXPECT_TRUE(w.ComponentState().Empty());
  w.SetState(csLoading, true);
  EXPECT_TRUE(w.Loading());
  // Loaded() itself takes the loading state away, so the state set by hand above needs no second
  // call to clear it.
  w.Loaded();
  EXPECT_FALSE(w.Loading());
  EXPECT_EQ(w.loadedCalls, 1);
  TComponentPtr<TComponent> root(new TComponent(nullptr));
  root->SetDesigning(true);
  auto* child = new TFixWidget(root.get());
  EXPECT_TRUE(child->Designing());  // inherited from the owner on insertion
}

TEST(DataModule, DestroyEventRunsWhileWhole) {
  // The counter is static and shared by all forms, so it starts from zero here whatever earlier
  // tests have done.
  TFixForm::destroyed = 0;
  auto* dm = new TFixForm(nullptr);
  // The handler is a method of the dying object itself, so it has to run before the destructor has
  // taken any part of that object away.
  dm->SetOnDestroy(TNotifyEvent(dm, &TFixForm::FormDestroy));
  TComponent::Free(dm);
  EXPECT_EQ(TFixForm::destroyed, 1);
  // Owned by another component: the owner's teardown runs it too.
  TComponentPtr<TComponent> owner(new TComponent(nullptr));
  auto* dm2 = new TFixForm(owner.get());
  dm2->SetOnDestroy(TNotifyEvent(dm2, &TFixForm::FormDestroy));
  owner.reset();
  EXPECT_EQ(TFixForm::destroyed, 2);
}

TEST(StringList, OneChangePerOperation) {
  // Defined before the list and so destroyed after it: the list's event keeps a plain pointer to
  // this object. It need not be a TObject.
  struct Counter {
    int n = 0;
    void Hit(TObject*) { ++n; }
  } counter;
  TStringList list;
  list.SetOnChange(TNotifyEvent(&counter, &Counter::Hit));
  // The rows share one list and run in order, each on what the last one left: "b"; "a", "b"; "a",
  // "B"; "B"; then the three lines x, y, z; then "1", "2"; then four lines; then none. The last
  // row therefore clears a list that is already empty and must report nothing.
  struct Row {
    const char* what;
    std::function<void()> op;
    int changes;
  } rows[] = {
      {"Add", [&] { list.Add("b"); }, 1},
      {"Insert", [&] { list.Insert(0, "a"); }, 1},
      {"Put", [&] { list.Put(1, "B"); }, 1},
      {"Delete", [&] { list.Delete(0); }, 1},
      {"Text", [&] { list.SetText("x\r\ny\nz\r"); }, 1},
      {"Assign",
       [&] {
         // Replacing all lines by two new ones is a single change, not one for the clearing and
         // one for each added line.
         TStringList o;
         o.Add("1");
         o.Add("2");
         list.Assign(&o);
       },
       1},
      {"Update block",
       [&] {
         // Changes inside the block are held back and reported once by EndUpdate, so two Adds
         // count as one.
         list.BeginUpdate();
         list.Add("3");
         list.Add("4");
         list.EndUpdate();
       },
       1},
      {"Clear", [&] { list.Clear(); }, 1},
      {"Clear empty", [&] { list.Clear(); }, 0},
  };
  for (const auto& r : rows) {
    counter.n = 0;
    r.op();
    EXPECT_EQ(counter.n, r.changes) << r.what;
  }
}

TEST(StringList, TextIndexOfAndErrors) {
  TStringList list;
  list.SetText("one\r\ntwo\nthree\rfour\r\n");
  // CR LF, LF and CR each end a line, and the line end after "four" does not open an empty fifth
  // line.
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[3], "four");
  EXPECT_EQ(list.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
  EXPECT_EQ(list.IndexOf("TWO"), 1);
  EXPECT_EQ(list.IndexOf("five"), -1);
  list.SetText("a\r\n\r\nb");  // empty lines stay
  EXPECT_EQ(list.Count(), 3);
  // The two values just outside the valid range 0 to 2.
  for (int bad : {-1, 3}) {
    try {
      list.Strings(bad);
      ADD_FAILURE();
    } catch (const EStringListError& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
  EXPECT_THROW(list.Insert(4, "x"), EStringListError);
  list.Assign(&list);  // self-assignment keeps the lines
  EXPECT_EQ(list.Count(), 3);
  // Adding a list to itself must stop at the lines it had at the start, 3 + 3 = 6; a loop that
  // followed the growing count would never end.
  list.AddStrings(list);
  EXPECT_EQ(list.Count(), 6);
}

TEST(StringList, SortedWithDuplicates) {
  TStringList list;
  list.Add("pear");
  list.Add("Apple");
  // Turning sorting on also orders the lines already there, so "Apple" now stands before "pear".
  list.SetSorted(true);
  // Returns the place the line was sorted into, between "Apple" and "pear", and not the end of the
  // list.
  EXPECT_EQ(list.Add("fig"), 1);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"Apple", "fig", "pear"}));
  // The answer is the index of the line already there, and case is ignored, so "FIG" is taken for
  // "fig".
  EXPECT_EQ(list.Add("FIG"), 1);  // ignored duplicate
  EXPECT_EQ(list.Count(), 3);
  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add("apple"), EStringListError);
  // The caller's position could break the order, so a sorted list refuses Insert whatever the text
  // is.
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);
  EXPECT_EQ(list.IndexOf("PEAR"), 2);
}

TEST(List, IndexErrorsAndRemove) {
  TList l;
  int a = 1, b = 2;
  l.Add(&a);
  l.Add(&b);
  // Returns the index the item had, or -1 when it is not in the list, so a second removal does no
  // harm.
  EXPECT_EQ(l.Remove(&a), 0);
  EXPECT_EQ(l.Remove(&a), -1);
  EXPECT_EQ(l[0], &b);
  try {
    l.Items(1);
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (1)");
  }
}

TEST(ClassRegistry, FindByNameAndNotFound) {
  EXPECT_EQ(&FindClass("tfixwidget"), &TFixWidget::StaticClassInfo());
  EXPECT_EQ(GetClass("TDataModule"), &TDataModule::StaticClassInfo());
  // GetClass answers null for an unknown name where FindClass throws, so callers choose how a miss
  // is handled.
  EXPECT_EQ(GetClass("TFixHidden"), nullptr);
  try {
    FindClass("TFixHidden");
    ADD_FAILURE();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class TFixHidden not found");
  }
  RegisterClass(TFixWidget::StaticClassInfo());  // again: no-op
  static const TClassInfo impostor("TFixWidget", &TComponent::StaticClassInfo(), nullptr, {});
  // Registration goes by descriptor identity: the same descriptor again is accepted, another one
  // under a taken name is refused.
  EXPECT_THROW(RegisterClass(impostor), EFilerError);
  RegisterClass(TFixHidden::StaticClassInfo());
  // Made without an owner, so the test has to delete it.
  TPersistent* p = FindClass("TFixHidden").Factory(nullptr);
  EXPECT_TRUE(p->Is<TFixHidden>());
  delete p;
  // Leaves the registry as it was found; otherwise the null check above would fail when the tests
  // are repeated in one process.
  UnRegisterClass(TFixHidden::StaticClassInfo());
  EXPECT_EQ(GetClass("TFixHidden"), nullptr);
}

namespace {
// Getters that return const references or are not const still declare in one line.
class TAccessorShapes : public TPersistent {
  ZUN_CLASS(TAccessorShapes, TPersistent)
 public:
  const std::string& Label() const { return label_; }
  void SetLabel(const std::string& s) { label_ = s; }
  const TFixOptions& Opts() const { return opts_; }
  void SetOpts(const TFixOptions& o) { opts_ = o; }
  const TNotifyEvent& OnPing() const { return onPing_; }
  void SetOnPing(const TNotifyEvent& e) { onPing_ = e; }
  TStringList* Items() { return &items_; }

 private:
  std::string label_;
  TFixOptions opts_;
  TNotifyEvent onPing_;
  TStringList items_;
};
ZUN_PUBLISHED(TAccessorShapes,
              StringProp("Label", &TAccessorShapes::Label, &TAccessorShapes::SetLabel),
              SetProp("Opts", &TAccessorShapes::Opts, &TAccessorShapes::SetOpts, {"a", "b", "c"}),
              EventProp("OnPing", &TAccessorShapes::OnPing, &TAccessorShapes::SetOnPing),
              StringsProp("Items", &TAccessorShapes::Items, nullptr))
}  // namespace

TEST(Descriptor, AccessorShapes) {
  TAccessorShapes a;
  const TClassInfo& c = a.ClassInfo();
  c.FindProperty("Label")->SetStr(a, "x");
  // Bit 1 alone, which is the second element, foItalic.
  c.FindProperty("Opts")->SetOrd(a, 2);
  EXPECT_EQ(a.Label(), "x");
  EXPECT_EQ(a.Opts(), TFixOptions{TFixOption::foItalic});
  EXPECT_EQ(c.FindProperty("Items")->GetObj(a), a.Items());
  // No setter was given for Items, so the descriptor's function is empty and has to be tested
  // before it is called.
  EXPECT_FALSE(c.FindProperty("Items")->SetObj);
  TFixForm form(nullptr);
  EXPECT_TRUE(c.FindProperty("OnPing")->SetMethod(a, form.MethodAddress("WidgetClick")));
  EXPECT_TRUE(a.OnPing().Assigned());
  struct Other {
    void Take(int) {}
  } other;
  // A method of another signature is refused and leaves the event as it was.
  EXPECT_FALSE(c.FindProperty("OnPing")->SetMethod(a, TEvent<int>(&other, &Other::Take).Method()));
  EXPECT_EQ(a.OnPing(), TNotifyEvent(&form, &TFixForm::WidgetClick));
}

namespace {
// On hearing of a removal, frees another component of the same owner.
class TKiller : public TFixWidget {
 public:
  using TFixWidget::TFixWidget;
  TComponent* victim = nullptr;
  // The base class records the notice first. The victim pointer is cleared before the call to
  // Free, because freeing sends a further removal notice to this same object, which would
  // otherwise free the victim again. The test against c covers a victim that is already being
  // removed by someone else.
  void Notification(TComponent* c, TOperation op) override {
    TFixWidget::Notification(c, op);
    if (op == opRemove && victim && c != victim) {
      TComponent* v = victim;
      victim = nullptr;
      TComponent::Free(v);
    }
  }
};
}  // namespace

// Freeing First makes the killer free rest[1] while the owner is still passing the notice round,
// so the list being walked shrinks in the middle of the walk. The remaining siblings must still
// hear of both removals.
TEST(Component, ReceiverMayFreeSiblingsDuringANotice) {
  TComponentPtr<TComponent> root(new TComponent(nullptr));
  auto* first = new TFixWidget(root.get());
  first->SetName("First");
  auto* killer = new TKiller(root.get());
  std::vector<TFixWidget*> rest;
  for (int i = 0; i < 4; ++i) rest.push_back(new TFixWidget(root.get()));
  rest[1]->SetName("Victim");
  killer->victim = rest[1];
  TComponent::Free(first);
  EXPECT_EQ(root->ComponentCount(), 4);  // killer and three of the rest
  EXPECT_EQ(root->FindComponent("First"), nullptr);
  for (TFixWidget* w : {rest[0], rest[2], rest[3]}) {
    // Counts the entries instead of looking for one: a sibling skipped by the shrinking list would
    // give 0, and one told twice would give 2.
    auto n = [&](const char* s) { return std::count(w->notices.begin(), w->notices.end(), s); };
    EXPECT_EQ(n("remove First"), 1);
    EXPECT_EQ(n("remove Victim"), 1);
  }
}
