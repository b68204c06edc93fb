/*
 * Pins down the binary contract of the host interfaces and the lifetime rules of the objects
 * behind them. The first test turns pointers to virtual members into table slots, since a virtual
 * call finds its target by slot and not by name. The others follow the reference count from New to
 * the last Release, first by hand and then through THeldRef, whose failed releases land in a
 * THostErrors list that must outlive the holder. The remaining tests cover an expert without
 * operations of its own and click events bound to a method.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/classes/SysUtils.h"
#include "platform/host/HostIntf.h"

using namespace zun::platform;

namespace {

// The table slot of a virtual member function, read from its pointer-to-member as the
// Itanium C++ ABI lays it out.
template <class M>
long Slot(M member) {
  // The two words of a member pointer. For a virtual function, ptr carries the byte offset into
  // the table: slot 2 is offset 16 with 8-byte pointers.
  struct {
    uintptr_t ptr;
    ptrdiff_t adj;
  } raw;
  static_assert(sizeof(M) == sizeof(raw));
  std::memcpy(&raw, &member, sizeof raw);
#if defined(__aarch64__) || defined(__arm__)
  // ARM marks a virtual function in the low bit of adj and leaves ptr as the plain offset, so 16 /
  // 8 = 2. A non-virtual member gives -1.
  return (raw.adj & 1) ? long(raw.ptr / sizeof(void*)) : -1;
#else
  // Here the mark sits in the low bit of ptr and must come off before the division: (17 - 1) / 8 =
  // 2.
  return (raw.ptr & 1) ? long((raw.ptr - 1) / sizeof(void*)) : -1;
#endif
}

// Reports its own destruction through the caller's flag, which has to outlive the object.
class Counted final : public TInterface {
 public:
  explicit Counted(bool& destroyed) : destroyed_(destroyed) {}
  ~Counted() { destroyed_ = true; }

 private:
  bool& destroyed_;
};

// An expert that provides nothing: every operation keeps the base body.
class BareExpert final : public TIExpert {};

}  // namespace

TEST(HostInterface, OperationsStandInTableOrder) {
  // Derived interfaces go on at slot 3, after the three slots of TInterface. Expert.AddRef at 0
  // shows that an inherited operation keeps its place.
  struct Row {
    const char* name;
    long slot, expected;
  } rows[] = {
      {"AddRef", Slot(&TInterface::AddRef), 0},
      {"Release", Slot(&TInterface::Release), 1},
      {"GetVersion", Slot(&TInterface::GetVersion), 2},
      {"Expert.GetName", Slot(&TIExpert::GetName), 3},
      {"Expert.Reserved2", Slot(&TIExpert::Reserved2), 4},
      {"Expert.Reserved5", Slot(&TIExpert::Reserved5), 7},
      {"Expert.GetStyle", Slot(&TIExpert::GetStyle), 8},
      {"Expert.Reserved7", Slot(&TIExpert::Reserved7), 9},
      {"Expert.GetIdentifier", Slot(&TIExpert::GetIdentifier), 10},
      {"Expert.Reserved10", Slot(&TIExpert::Reserved10), 12},
      {"Expert.AddRef", Slot(&TIExpert::AddRef), 0},
      {"ToolServices.GetParentHandle", Slot(&TIToolServices::GetParentHandle), 3},
      {"ToolServices.GetMainMenu", Slot(&TIToolServices::GetMainMenu), 4},
      {"ToolServices.ReportError", Slot(&TIToolServices::ReportError), 5},
      {"MainMenu.GetMenuItems", Slot(&TIMainMenu::GetMenuItems), 3},
      {"MainMenu.FindMenuItem", Slot(&TIMainMenu::FindMenuItem), 4},
      {"MenuItem.Release", Slot(&TIMenuItem::Release), 1},
      {"MenuItem.GetParent", Slot(&TIMenuItem::GetParent), 3},
      {"MenuItem.InsertItem", Slot(&TIMenuItem::InsertItem), 4},
  };
  for (const Row& r : rows) EXPECT_EQ(r.slot, r.expected) << r.name;
}

TEST(HostInterface, CountStartsAtOneAndTheObjectFreesItselfAtZero) {
  bool destroyed = false;
  Counted* object = TInterface::New<Counted>(destroyed);
  EXPECT_EQ(object->RefCount(), 1);
  EXPECT_EQ(object->GetVersion(), 2);
  EXPECT_EQ(object->AddRef(), 2);
  EXPECT_EQ(object->Release(), 1);
  EXPECT_FALSE(destroyed);
  // The count reaches zero and the object is gone, so from here on the test may read the flag but
  // not the object.
  EXPECT_EQ(object->Release(), 0);
  EXPECT_TRUE(destroyed);
}

TEST(HostInterface, ExpertBaseRaisesTheAbstractErrorForEveryOperation) {
  BareExpert expert;
  std::function<void()> calls[] = {
      [&] { expert.GetName(); },    [&] { expert.Reserved2(); },     [&] { expert.Reserved3(); },
      [&] { expert.Reserved4(); },  [&] { expert.Reserved5(); },     [&] { expert.GetStyle(); },
      [&] { expert.Reserved7(); },  [&] { expert.GetIdentifier(); }, [&] { expert.Reserved9(); },
      [&] { expert.Reserved10(); },
  };
  // Counts from 1, so a failure message names the position in the list above; 6 is GetStyle.
  int n = 1;
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "operation " << n << " returned";
    } catch (const EAbstractError& e) {
      EXPECT_EQ(e.Message(), "Abstract Error") << "operation " << n;
    }
    ++n;
  }
  EXPECT_EQ(expert.GetVersion(), 2);
}

TEST(HostInterface, HeldReferenceIsReleasedOnEveryPath) {
  bool destroyed = false;
  Counted* object = TInterface::New<Counted>(destroyed);
  object->AddRef();
  THostErrors errors;
  try {
    // The holder takes over a reference without adding one: the count is 2 here, and unwinding
    // brings it down to 1.
    THeldRef<Counted> held(object, errors);
    throw Exception("fails midway");
  } catch (const Exception&) {
  }
  EXPECT_EQ(object->RefCount(), 1);
  {
    THeldRef<Counted> held(object, errors);
    // This gives up the last reference. The holder is empty afterwards, so its destructor does not
    // release a second time.
    held.Reset();
    EXPECT_FALSE(held);
  }
  EXPECT_TRUE(destroyed);
  THeldRef<Counted> empty(nullptr, errors);  // holds nothing, releases nothing
  EXPECT_FALSE(empty);
  EXPECT_TRUE(errors.empty());
}

TEST(HostInterface, AFailingReleaseInTheHoldersEndGoesToItsErrors) {
  // A release raising from a destructor would end the process; it is kept instead, also
  // while another error is on its way.
  class Refusing final : public TInterface {
   public:
    int32_t Release() override { throw Exception("cannot let go"); }
  } refusing;
  THostErrors errors;
  { THeldRef<Refusing> held(&refusing, errors); }
  try {
    // This holder's destructor runs while "first" is in flight, and the handler below must still
    // receive that error.
    THeldRef<Refusing> held(&refusing, errors);
    throw Exception("first");
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "first");
  }
  // One error from the plain block and one from the unwinding.
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& error : errors) {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "cannot let go");
    }
  }
}

TEST(HostInterface, ClickEventCallsTheMethodOnTheBoundObject) {
  struct Target {
    TIMenuItem* seen = nullptr;
    int clicks = 0;
    void OnClick(TIMenuItem* sender) {
      seen = sender;
      ++clicks;
    }
  } target;
  TIMenuClickEvent event = TIMenuClickEvent::Bind<&Target::OnClick>(&target);
  ASSERT_TRUE(event);
  EXPECT_EQ(event.Data, &target);
  // The handler just stores this pointer, so any distinct address will do; it is never
  // dereferenced.
  auto* fakeSender = reinterpret_cast<TIMenuItem*>(&target);
  event(fakeSender);
  EXPECT_EQ(target.clicks, 1);
  EXPECT_EQ(target.seen, fakeSender);
  EXPECT_FALSE(TIMenuClickEvent{});
}
