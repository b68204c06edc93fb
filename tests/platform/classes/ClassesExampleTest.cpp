// The example that Classes.h shows its readers, taken from there by the build.
#include <gtest/gtest.h>

#include <vector>

#include "ClassesExample.h"
#include "platform/classes/Streaming.h"

namespace app {

// A root for the widgets, publishing the handler their events name; it counts its calls.
class TWidgetModule : public TDataModule {
  ZUN_CLASS(TWidgetModule, TDataModule)
 public:
  explicit TWidgetModule(TComponent* owner) : TDataModule(owner) {}
  void WidgetChanged(TObject* sender) { changed.push_back(static_cast<TComponent*>(sender)); }
  std::vector<TComponent*> changed;
};
ZUN_PUBLISHED(TWidgetModule, PublishedMethod("WidgetChanged", &TWidgetModule::WidgetChanged))
ZUN_REGISTER_CLASS(TWidgetModule)

namespace {

TEST(ClassesExample, StreamsWhatItPublishesAndReadsItBack) {
  TComponentPtr<TWidgetModule> root(new TWidgetModule(nullptr));
  root->SetName("Root");
  auto* a = new TWidget(root.get());
  a->SetName("A");
  a->SetSize(3);
  a->SetSize(0);  // dropped by the setter
  a->SetAlign(TWidgetAlign::waTop);
  a->SetColor(clRed);
  a->Border()->SetWidth(4);
  a->Lines()->Add("one");
  auto* b = new TWidget(root.get());
  b->SetName("B");
  b->SetBuddy(a);
  b->SetOnChange(TNotifyEvent(root.get(), &TWidgetModule::WidgetChanged));
  const std::string text = WriteComponentLayoutText(root.get());
  EXPECT_EQ(text,
            "object Root: TWidgetModule\r\n"
            "  object A: TWidget\r\n"
            "    Size = 3\r\n"
            "    Align = waTop\r\n"
            "    Color = clRed\r\n"
            "    Border.Width = 4\r\n"
            "    Lines.Strings = (\r\n"
            "      'one')\r\n"
            "  end\r\n"
            "  object B: TWidget\r\n"
            "    Border.Width = 1\r\n"
            "    Buddy = A\r\n"
            "    OnChange = WidgetChanged\r\n"
            "  end\r\n"
            "end\r\n");

  TComponentPtr<TComponent> copy(CreateFromLayout(text));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_EQ(WriteComponentLayoutText(copy.get()), text);
  auto* copyA = static_cast<TWidget*>(copy->FindComponent("A"));
  auto* copyB = static_cast<TWidget*>(copy->FindComponent("B"));
  ASSERT_TRUE(copyA && copyB);
  EXPECT_EQ(copyB->Buddy(), copyA);
  copyB->OnChange()(copyB);  // bound to the new root's handler
  EXPECT_EQ(static_cast<TWidgetModule*>(copy.get())->changed, std::vector<TComponent*>{copyB});
  TComponent::Free(copyA);  // its removal notice clears the reference
  EXPECT_EQ(copyB->Buddy(), nullptr);
}

}  // namespace
}  // namespace app
