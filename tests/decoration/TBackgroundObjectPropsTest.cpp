// The background's owned settings objects written through its class descriptor: an object of the
// property's class is copied in and repaints, one of another class is refused untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoration/ZunTBackground.h"

namespace {
using namespace zun;
using namespace zun::platform;

struct ChangeCount {
  int changes = 0;
  void Changed(TObject*) { ++changes; }
};

TEST(BackgroundObjectProps, AnotherDecorationClassIsRefusedThroughTheDescriptor) {
  TComponentPtr<TBackground> bg(new TBackground(nullptr));
  bg->BrushFill()->SetBrushStyle(bsCross);
  bg->BrushFill()->SetBrushColor(clRed);
  bg->Gradient()->SetBeginColor(clLime);
  ChangeCount log;
  bg->SetOnChanged(TNotifyEvent(&log, &ChangeCount::Changed));
  TGradient gradient(nullptr);
  TTexture texture(nullptr);
  TBrushFill brush(nullptr);
  const TClassInfo& c = TBackground::StaticClassInfo();
  struct Row {
    const char* prop;
    TPersistent* value;
  } const wrong[] = {{"BrushFill", &gradient}, {"BrushFill", &texture}, {"Gradient", &brush},
                     {"Gradient", &texture},   {"Texture", &gradient},  {"Texture", bg.get()}};
  for (const Row& r : wrong)
    EXPECT_FALSE(c.FindProperty(r.prop)->SetObj(*bg, r.value))
        << r.prop << " <- " << r.value->ClassName();
  EXPECT_EQ(log.changes, 0);  // BackgroundChanged never ran
  EXPECT_EQ(bg->BrushFill()->BrushStyle(), bsCross);
  EXPECT_EQ(bg->BrushFill()->BrushColor(), clRed);
  EXPECT_EQ(bg->Gradient()->BeginColor(), clLime);

  // The right class still copies its settings and notifies.
  brush.SetBrushStyle(bsFDiagonal);
  brush.SetBrushColor(clBlue);
  TBrushFill* const owned = bg->BrushFill();
  EXPECT_TRUE(c.FindProperty("BrushFill")->SetObj(*bg, &brush));
  EXPECT_EQ(bg->BrushFill(), owned);
  EXPECT_EQ(owned->BrushStyle(), bsFDiagonal);
  EXPECT_EQ(owned->BrushColor(), clBlue);
  EXPECT_GT(log.changes, 0);
}

}  // namespace
