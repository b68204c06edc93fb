// The about object and the base of the non-visual components.
#include <gtest/gtest.h>

#include "decoration/ZunClasses.h"
#include "platform/classes/Streaming.h"

namespace {

using namespace zun;
using platform::TComponentPtr;

TEST(ComponentBase, AboutObjectBelongsToItsComponent) {
  TComponentPtr<TComponent> form(new TComponent(nullptr));
  auto* owned = new TZunComponent(form.get());
  TComponentPtr<TZunComponent> loose(new TZunComponent(nullptr));

  for (TZunComponent* c : {owned, loose.get()}) {
    ASSERT_NE(c->Aboutcomponent(), nullptr);
    EXPECT_EQ(c->Aboutcomponent()->OwningComponent(), c);
  }
  EXPECT_NE(owned->Aboutcomponent(), loose->Aboutcomponent());
  EXPECT_EQ(owned->Owner(), form.get());
}

TEST(ComponentBase, PublishedUnderItsStreamedSpelling) {
  const auto& info = TZunComponent::StaticClassInfo();
  const platform::TPropInfo* prop = nullptr;
  for (const auto* p : info.Properties)
    if (p->Name == "Aboutcomponent") prop = p;
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->Kind, platform::TTypeKind::Class);
  EXPECT_FALSE(prop->DefaultOrd.has_value());
  EXPECT_TRUE(prop->Writable());
  // Nothing of the about object itself is streamed.
  EXPECT_TRUE(TAboutComponent::StaticClassInfo().Properties.empty());
  EXPECT_EQ(platform::GetClass("TZunComponent"), &info);
}

TEST(ComponentBase, WriteStoresTheReferenceAndNilPutsTheOwnObjectBack) {
  TComponentPtr<TZunComponent> a(new TZunComponent(nullptr));
  TComponentPtr<TZunComponent> b(new TZunComponent(nullptr));
  TAboutComponent* aboutA = a->Aboutcomponent();
  TAboutComponent* aboutB = b->Aboutcomponent();

  b->SetAboutcomponent(aboutA);
  EXPECT_EQ(b->Aboutcomponent(), aboutA);
  EXPECT_EQ(a->Aboutcomponent(), aboutA);

  b->SetAboutcomponent(nullptr);
  EXPECT_EQ(b->Aboutcomponent(), aboutB);
  b->SetAboutcomponent(aboutB);
  EXPECT_EQ(b->Aboutcomponent(), aboutB);
}

// Each component frees the object it made and no other (the sanitizer build catches a
// double or missing free); a borrowed reference never outlives its object.
TEST(ComponentBase, EachComponentFreesOnlyTheObjectItMade) {
  TComponentPtr<TZunComponent> keeper(new TZunComponent(nullptr));
  TAboutComponent* keepersOwn = keeper->Aboutcomponent();
  {
    TComponentPtr<TZunComponent> lender(new TZunComponent(nullptr));
    TComponentPtr<TZunComponent> other(new TZunComponent(nullptr));
    keeper->SetAboutcomponent(lender->Aboutcomponent());
    other->SetAboutcomponent(keepersOwn);
    lender->SetAboutcomponent(keepersOwn);
    // lender and other go first: keepersOwn must survive them.
  }
  EXPECT_EQ(keeper->Aboutcomponent(), keepersOwn);
  EXPECT_EQ(keepersOwn->OwningComponent(), keeper.get());

  // The holder dies before the lender: the lender's object stays whole.
  TComponentPtr<TZunComponent> lender(new TZunComponent(nullptr));
  {
    TComponentPtr<TZunComponent> holder(new TZunComponent(nullptr));
    holder->SetAboutcomponent(lender->Aboutcomponent());
  }
  EXPECT_EQ(lender->Aboutcomponent()->OwningComponent(), lender.get());
}

TEST(ComponentBase, OwnerFreesComponentAndItsAboutObject) {
  TComponentPtr<TComponent> form(new TComponent(nullptr));
  auto* first = new TZunComponent(form.get());
  auto* second = new TZunComponent(form.get());
  second->SetAboutcomponent(first->Aboutcomponent());
  first->SetAboutcomponent(second->Aboutcomponent());
  form.reset();  // frees both in turn; the sanitizer build checks every object went once
}

// The about object publishes nothing, so a stream holds no entry for it and reading leaves the
// one the constructor made.
TEST(ComponentBase, AboutPropertyLeavesNoEntryInAStream) {
  TComponentPtr<platform::TDataModule> form(new platform::TDataModule(nullptr));
  form->SetName("Form1");
  auto* z = new TZunComponent(form.get());
  z->SetName("Zun1");
  z->SetTag(3);
  const std::string text = platform::WriteComponentLayoutText(form.get());
  EXPECT_EQ(text,
            "object Form1: TDataModule\r\n"
            "  object Zun1: TZunComponent\r\n"
            "    Tag = 3\r\n"
            "  end\r\n"
            "end\r\n");

  TComponentPtr<TComponent> read(platform::CreateFromLayout(text));
  auto* back = dynamic_cast<TZunComponent*>(read->FindComponent("Zun1"));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->Aboutcomponent(), nullptr);
  EXPECT_EQ(back->Aboutcomponent()->OwningComponent(), back);
  EXPECT_EQ(platform::WriteComponentLayoutText(read.get()), text);
}

}  // namespace
