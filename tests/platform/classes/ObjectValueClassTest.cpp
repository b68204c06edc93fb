// Object-valued property writes through the descriptor check the value's class: an object of
// another class is refused (the write answers false) and the setter never sees it.
#include <gtest/gtest.h>

#include <memory>

#include "Fixture.h"

using namespace zun::platform;
using namespace fixture;

namespace {

// The getter hands out a wider type than the setter takes: the check follows the setter.
class TNarrowSetter : public TPersistent {
  ZUN_CLASS(TNarrowSetter, TPersistent)
 public:
  TPersistent* Thing() const { return thing_; }
  void SetThing(TFixSettings* v) {
    ++writes;
    thing_ = v;
  }
  int writes = 0;

 private:
  TFixSettings* thing_ = nullptr;
};
ZUN_PUBLISHED(TNarrowSetter, ObjectProp("Thing", &TNarrowSetter::Thing, &TNarrowSetter::SetThing))

}  // namespace

TEST(ObjectValueClass, AnObjectOfAnotherClassIsRefusedAndNothingIsWritten) {
  TComponentPtr<TFixForm> form(new TFixForm(nullptr));
  auto* widget = new TFixWidget(form.get());
  widget->SetName("W");
  auto* buddy = new TFixWidget(form.get());
  buddy->SetName("B");
  widget->SetBuddy(buddy);
  widget->Settings()->SetWidth(5);
  widget->Lines()->Add("kept");
  auto* other = new TFixHidden(form.get());  // a component, but no TFixWidget
  TFixSettings settings;
  TStringList lines;
  lines.Add("new");

  const TClassInfo& c = TFixWidget::StaticClassInfo();
  struct Row {
    const char* prop;
    TPersistent* value;
  } const wrong[] = {{"Settings", &lines}, {"Settings", other},  {"Buddy", other},
                     {"Buddy", &settings}, {"Lines", &settings}, {"Lines", form.get()}};
  for (const Row& r : wrong) {
    Log().clear();
    EXPECT_FALSE(c.FindProperty(r.prop)->SetObj(*widget, r.value))
        << r.prop << " <- " << r.value->ClassName();
    EXPECT_TRUE(Log().empty()) << r.prop << ": the setter ran";
  }
  EXPECT_EQ(widget->Buddy(), buddy);
  EXPECT_EQ(widget->Settings()->Width(), 5);
  EXPECT_EQ(widget->Lines()->Text(), "kept\r\n");

  // Objects of the property's class (or a descendant) and nil for a reference still go in.
  settings.SetWidth(9);
  EXPECT_TRUE(c.FindProperty("Settings")->SetObj(*widget, &settings));
  EXPECT_EQ(widget->Settings()->Width(), 9);
  EXPECT_TRUE(c.FindProperty("Lines")->SetObj(*widget, &lines));  // TStringList for TStrings
  EXPECT_EQ(widget->Lines()->Text(), "new\r\n");
  EXPECT_TRUE(c.FindProperty("Buddy")->SetObj(*widget, nullptr));
  EXPECT_EQ(widget->Buddy(), nullptr);
  EXPECT_TRUE(c.FindProperty("Buddy")->SetObj(*widget, buddy));
  EXPECT_EQ(widget->Buddy(), buddy);
}

TEST(ObjectValueClass, TheSettersTypeDecidesWhenTheGettersIsWider) {
  TNarrowSetter holder;
  const TPropInfo* p = TNarrowSetter::StaticClassInfo().FindProperty("Thing");
  TStringList notSettings;
  EXPECT_FALSE(p->SetObj(holder, &notSettings));
  EXPECT_EQ(holder.writes, 0);
  TFixSettings settings;
  EXPECT_TRUE(p->SetObj(holder, &settings));
  EXPECT_EQ(holder.Thing(), &settings);
}
