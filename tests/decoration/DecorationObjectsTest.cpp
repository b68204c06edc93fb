// The decoration objects: defaults, checks, change notices, Assign and streaming.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "decoration/ZunClasses.h"
#include "platform/classes/Streaming.h"
#include "platform/forms/Controls.h"

namespace deco_test {

using namespace zun;
using platform::TComponentPtr;

// A component that owns one of each decoration object, as the background and the controls do.
class TDecoTestHost : public TZunComponent {
  ZUN_CLASS(TDecoTestHost, TZunComponent)
 public:
  // The host passes itself as owner to all five objects while it is still under construction. Its
  // TZunComponent base is complete by then, and the members are built in declaration order, so
  // keep this list and the fields in step.
  explicit TDecoTestHost(TComponent* owner)
      : TZunComponent(owner),
        font3D_(this),
        frame_(this),
        gradient_(this),
        texture_(this),
        brushFill_(this) {}
  // The getter is const yet gives out a writable pointer, hence the cast. The pointer leads to a
  // member stored inside the host, so it is valid only as long as the host lives and must not be
  // deleted.
  TFont3D* Font3D() const { return const_cast<TFont3D*>(&font3D_); }
  // Copies the settings through Assign rather than taking over the pointer, so the host's own
  // object keeps its address, owner and event handlers. A null argument ends in the EConvertError
  // that Assign raises. The other four setters work the same way.
  void SetFont3D(TFont3D* v) { font3D_.Assign(v); }
  TFrame* Frame() const { return const_cast<TFrame*>(&frame_); }
  void SetFrame(TFrame* v) { frame_.Assign(v); }
  TGradient* Gradient() const { return const_cast<TGradient*>(&gradient_); }
  void SetGradient(TGradient* v) { gradient_.Assign(v); }
  TTexture* Texture() const { return const_cast<TTexture*>(&texture_); }
  void SetTexture(TTexture* v) { texture_.Assign(v); }
  TBrushFill* BrushFill() const { return const_cast<TBrushFill*>(&brushFill_); }
  void SetBrushFill(TBrushFill* v) { brushFill_.Assign(v); }

 private:
  // Held by value: the host creates and destroys all five with itself, and no setter can swap one
  // for another object.
  TFont3D font3D_;
  TFrame frame_;
  TGradient gradient_;
  TTexture texture_;
  TBrushFill brushFill_;
};

// A root whose handler a layout can name for a frame's own OnChange.
class TDecoTestForm : public platform::TDataModule {
  ZUN_CLASS(TDecoTestForm, platform::TDataModule)
 public:
  explicit TDecoTestForm(TComponent* owner) : TDataModule(owner) {}
  // Keeps one entry per call, so a test can count how many frame notices reached the handler
  // during loading.
  void FrameChanged(TObject* sender) { changed.push_back(sender); }
  std::vector<TObject*> changed;
};

// The order of these entries is the order in which the layout writer lists the objects. kLayout
// follows it and is compared as text, so moving an entry here means moving its lines there.
ZUN_PUBLISHED(TDecoTestHost,
              ObjectProp("Font3D", &TDecoTestHost::Font3D, &TDecoTestHost::SetFont3D),
              ObjectProp("Frame", &TDecoTestHost::Frame, &TDecoTestHost::SetFrame),
              ObjectProp("Gradient", &TDecoTestHost::Gradient, &TDecoTestHost::SetGradient),
              ObjectProp("Texture", &TDecoTestHost::Texture, &TDecoTestHost::SetTexture),
              ObjectProp("BrushFill", &TDecoTestHost::BrushFill, &TDecoTestHost::SetBrushFill))
ZUN_REGISTER_CLASS(TDecoTestHost)
ZUN_PUBLISHED(TDecoTestForm, PublishedMethod("FrameChanged", &TDecoTestForm::FrameChanged))
ZUN_REGISTER_CLASS(TDecoTestForm)

// Records both change events of an object, in the order they arrive.
struct Listener {
  // One entry per event call, so a frame with both slots connected adds two entries for a single
  // notice.
  std::vector<std::string> log;
  // Only one object is followed at a time. A second Listen call replaces this address, and events
  // from the earlier object would then be logged with a question mark.
  TObject* expected = nullptr;
  // The question mark shows a wrong sender in tests that compare the log's text. Tests that look
  // only at Count do not notice it.
  void Base(TObject* sender) { log.push_back(sender == expected ? "base" : "base?"); }
  void Own(TObject* sender) { log.push_back(sender == expected ? "own" : "own?"); }
  void Listen(TGraphicsObject& obj) {
    expected = &obj;
    // The qualified name picks the base class's event slot. TFrame has a second slot under the
    // same name, which ListenFrame connects. The handler stores this listener's address, so the
    // listener must not move while the object can still send notices.
    obj.TGraphicsObject::SetOnChange(TNotifyEvent(this, &Listener::Base));
  }
  void ListenFrame(TFrame& frame) {
    Listen(frame);
    // Called on the static type TFrame, so this fills the frame's own slot and leaves the base
    // slot set by Listen in place.
    frame.SetOnChange(TNotifyEvent(this, &Listener::Own));
  }
  size_t Count() const { return log.size(); }
};

// Keeps the order of info.Properties. The callers compare whole vectors, so a changed order fails
// just like a missing name.
std::vector<std::string> PublishedNames(const platform::TClassInfo& info) {
  std::vector<std::string> names;
  for (const auto* p : info.Properties) names.push_back(p->Name);
  return names;
}

// Returns the message so that a caller can compare it in one line. When f finishes normally the
// result is "no error", which matches no expected message, so an absent exception fails the
// comparison. Exceptions other than EConvertError pass through and fail the test themselves.
std::string AssignErrorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::EConvertError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace deco_test

namespace {

using namespace deco_test;
using namespace zun;
using platform::clBlack;
using platform::clBtnHighlight;
using platform::clBtnShadow;
using platform::TBrushStyle;

TEST(DecorationObjects, InitialValues) {
  TComponentPtr<TDecoTestHost> host(new TDecoTestHost(nullptr));
  TFont3D f(host.get());
  EXPECT_TRUE(f.ThreeDimensional());
  EXPECT_EQ(f.Style3D(), TStyle3D::fontRaised);
  EXPECT_EQ(f.Offset(), 1);
  EXPECT_EQ(f.Repetition(), TRepeat::repeatOnShadow);
  EXPECT_EQ(f.RepetitionColor(), clBlack);
  EXPECT_EQ(f.Repetitionwidth(), 1);
  EXPECT_EQ(f.Shadow(), 0x80000010u);
  EXPECT_EQ(f.Highlight(), 0x80000014u);
  EXPECT_EQ(f.Owner(), host.get());

  TFrame fr(host.get());
  EXPECT_EQ(fr.FrameStyle(), TFrameStyle::frameRaised);
  EXPECT_FALSE(fr.OnChange().Assigned());
  EXPECT_EQ(fr.Highlight(), clBtnHighlight);
  EXPECT_EQ(fr.Shadow(), clBtnShadow);
  EXPECT_EQ(fr.Solid(), clBlack);
  // In the initial frameRaised style the total is the frame width alone, here 1; the offset plays
  // no part in it.
  EXPECT_EQ(fr.TotalWidth(), 1);
  EXPECT_EQ(fr.Offset(), 0);
  EXPECT_EQ(fr.FrameWidth(), 1);
  EXPECT_EQ(fr.RingsLeft(), 0);

  TGradient g(nullptr);
  EXPECT_EQ(g.FillStyle(), TFStyle::Horizontal);
  EXPECT_EQ(g.BeginColor(), 0xC0C0C0u);
  EXPECT_EQ(g.EndColor(), 0x808080u);
  EXPECT_EQ(g.NoOfColors(), 16);
  // Stops the test here if there is no list, because the next line dereferences the pointer.
  ASSERT_NE(g.ColorsInbetween(), nullptr);
  EXPECT_EQ(g.ColorsInbetween()->Count(), 0);
  EXPECT_EQ(g.Owner(), nullptr);

  TTexture t(host.get());
  // A new texture already has a bitmap object. "No picture" is shown by Empty(), not by a null
  // pointer.
  ASSERT_NE(t.Image(), nullptr);
  EXPECT_TRUE(t.Image()->Empty());
  EXPECT_EQ(t.ImageStyle(), TImgStyle::isTile);
  EXPECT_EQ(t.TransparentColor(), 0x1FFFFFFFu);
  EXPECT_EQ(t.TransparentBackground(), 0x8000000Fu);
  EXPECT_EQ(t.Owner(), host.get());

  TBrushFill b(host.get());
  EXPECT_EQ(b.BrushStyle(), TBrushStyle::bsSolid);
  EXPECT_EQ(b.BrushColor(), clBlack);
}

TEST(DecorationObjects, PublishedOrderDiffersFromDeclarationOrder) {
  using V = std::vector<std::string>;
  EXPECT_EQ(PublishedNames(TFont3D::StaticClassInfo()),
            (V{"ThreeDimensional", "Highlight", "Shadow", "RepetitionColor", "Repetition",
               "Repetitionwidth", "Offset", "Style3D"}));
  // OnChange stands first, so in a layout written in this order the handler is bound before the
  // other six settings are loaded. StreamRoundTrip counts on that.
  EXPECT_EQ(PublishedNames(TFrame::StaticClassInfo()),
            (V{"OnChange", "FrameStyle", "Highlight", "Shadow", "Offset", "Solid", "FrameWidth"}));
  EXPECT_EQ(PublishedNames(TGradient::StaticClassInfo()),
            (V{"FillStyle", "BeginColor", "EndColor", "NoOfColors", "ColorsInbetween"}));
  EXPECT_EQ(PublishedNames(TTexture::StaticClassInfo()),
            (V{"Image", "ImageStyle", "TransparentColor", "TransparentBackground"}));
  EXPECT_EQ(PublishedNames(TBrushFill::StaticClassInfo()), (V{"BrushStyle", "BrushColor"}));
  for (const char* name : {"TFont3D", "TFrame", "TGradient", "TTexture", "TBrushFill"}) {
    const auto* info = platform::GetClass(name);
    // The lookup by name works only for registered classes, and info is dereferenced right below,
    // so a missing one has to end the test.
    ASSERT_NE(info, nullptr) << name;
    EXPECT_TRUE(info->InheritsFrom(TGraphicsObject::StaticClassInfo())) << name;
    // No property declares a default, so a setting is written to the layout even when it still has
    // its initial value.
    for (const auto* p : info->Properties) EXPECT_FALSE(p->DefaultOrd) << name << "." << p->Name;
  }
}

TEST(DecorationObjects, TotalWidthPerStyle) {
  struct Case {
    TFrameStyle style;
    int expected;  // with FrameWidth 3 and Offset 2
  };
  // With width 3 and offset 2, the solid, raised and lowered styles take one width, 3. The two
  // framed styles take two widths plus the offset, 3 + 2 + 3 = 8. The panel and light bordered
  // styles give 6, which fits two widths without the offset, and frameNone takes no room at all.
  const Case cases[] = {{TFrameStyle::frameSolid, 3},        {TFrameStyle::frameRaised, 3},
                        {TFrameStyle::frameLowered, 3},      {TFrameStyle::frameNone, 0},
                        {TFrameStyle::frameFramedUp, 8},     {TFrameStyle::frameFramedDown, 8},
                        {TFrameStyle::framePanelUp, 6},      {TFrameStyle::framePanelDown, 6},
                        {TFrameStyle::frameLightBordered, 6}};
  for (const Case& c : cases) {
    // Set in each order: every one of the three setters recomputes.
    TFrame styleFirst(nullptr);
    styleFirst.SetFrameStyle(c.style);
    styleFirst.SetFrameWidth(3);
    styleFirst.SetOffset(2);
    TFrame styleLast(nullptr);
    styleLast.SetOffset(2);
    styleLast.SetFrameWidth(3);
    styleLast.SetFrameStyle(c.style);
    EXPECT_EQ(styleFirst.TotalWidth(), c.expected) << int(c.style);
    EXPECT_EQ(styleLast.TotalWidth(), c.expected) << int(c.style);
  }
}

// Each row writes one value and says what must be left and how many notices went out.
TEST(DecorationObjects, ValidationKeepsOrDropsValues) {
  struct Case {
    const char* what;
    std::function<void(TFont3D&, TFrame&, TGradient&)> write;
    // Reads back the setting that the row wrote. It returns int so that rows for three different
    // classes can share one table.
    std::function<int(TFont3D&, TFrame&, TGradient&)> read;
    int expectedValue;
    size_t notices;  // on the object written
  };
  using F = TFont3D;
  using R = TFrame;
  using G = TGradient;
  // The three classes treat bad values differently. Font3D ends at 1 for anything below 1 and
  // still notifies. Frame drops the value silently: width must be at least 1, offset at least 0.
  // Gradient accepts 2 to 255, otherwise keeps its 16, and notifies either way. Accepted frame
  // rows expect 2 because both frame events are logged.
  const Case cases[] = {
      {"Font3D.Offset=0", [](F& f, R&, G&) { f.SetOffset(0); },
       [](F& f, R&, G&) { return f.Offset(); }, 1, 1},
      {"Font3D.Offset=-4", [](F& f, R&, G&) { f.SetOffset(-4); },
       [](F& f, R&, G&) { return f.Offset(); }, 1, 1},
      {"Font3D.Offset=5", [](F& f, R&, G&) { f.SetOffset(5); },
       [](F& f, R&, G&) { return f.Offset(); }, 5, 1},
      {"Font3D.Repetitionwidth=0", [](F& f, R&, G&) { f.SetRepetitionwidth(0); },
       [](F& f, R&, G&) { return f.Repetitionwidth(); }, 1, 1},
      {"Font3D.Repetitionwidth=7", [](F& f, R&, G&) { f.SetRepetitionwidth(7); },
       [](F& f, R&, G&) { return f.Repetitionwidth(); }, 7, 1},
      {"Frame.FrameWidth=0", [](F&, R& r, G&) { r.SetFrameWidth(0); },
       [](F&, R& r, G&) { return r.FrameWidth(); }, 1, 0},
      {"Frame.FrameWidth=-2", [](F&, R& r, G&) { r.SetFrameWidth(-2); },
       [](F&, R& r, G&) { return r.FrameWidth(); }, 1, 0},
      {"Frame.FrameWidth=4", [](F&, R& r, G&) { r.SetFrameWidth(4); },
       [](F&, R& r, G&) { return r.FrameWidth(); }, 4, 2},
      {"Frame.Offset=-1", [](F&, R& r, G&) { r.SetOffset(-1); },
       [](F&, R& r, G&) { return r.Offset(); }, 0, 0},
      {"Frame.Offset=0", [](F&, R& r, G&) { r.SetOffset(0); },
       [](F&, R& r, G&) { return r.Offset(); }, 0, 2},
      {"Gradient.NoOfColors=1", [](F&, R&, G& g) { g.SetNoOfColors(1); },
       [](F&, R&, G& g) { return g.NoOfColors(); }, 16, 1},
      {"Gradient.NoOfColors=256", [](F&, R&, G& g) { g.SetNoOfColors(256); },
       [](F&, R&, G& g) { return g.NoOfColors(); }, 16, 1},
      {"Gradient.NoOfColors=2", [](F&, R&, G& g) { g.SetNoOfColors(2); },
       [](F&, R&, G& g) { return g.NoOfColors(); }, 2, 1},
      {"Gradient.NoOfColors=255", [](F&, R&, G& g) { g.SetNoOfColors(255); },
       [](F&, R&, G& g) { return g.NoOfColors(); }, 255, 1},
  };
  for (const Case& c : cases) {
    // New objects for every row, so the initial values (1, 0 and 16) are what a rejected write
    // falls back to, and no earlier row can affect the result.
    TFont3D font(nullptr);
    TFrame frame(nullptr);
    TGradient gradient(nullptr);
    Listener lf, lr, lg;
    lf.Listen(font);
    lr.ListenFrame(frame);  // the frame's two events: 2 entries per notice
    lg.Listen(gradient);
    c.write(font, frame, gradient);
    EXPECT_EQ(c.read(font, frame, gradient), c.expectedValue) << c.what;
    // Adding up all three listeners also catches a notice sent by an object that the row did not
    // write.
    EXPECT_EQ(lf.Count() + lr.Count() + lg.Count(), c.notices) << c.what;
    // A dropped frame value leaves TotalWidth as it was, too.
    EXPECT_EQ(frame.TotalWidth(), frame.FrameWidth()) << c.what;
  }
}

// Every published ordinal setting, written with its current value, notifies once again.
TEST(DecorationObjects, WritingTheCurrentValueNotifiesAgain) {
  TFont3D font(nullptr);
  TFrame frame(nullptr);
  TGradient gradient(nullptr);
  TTexture texture(nullptr);
  TBrushFill brush(nullptr);
  // The element type is spelled out because a braced list of pointers to five different classes
  // has no common type to deduce.
  for (TGraphicsObject* obj :
       std::initializer_list<TGraphicsObject*>{&font, &frame, &gradient, &texture, &brush}) {
    Listener l;
    // Only the base slot is connected, for the frame too, so one write means one entry for all
    // five classes.
    l.Listen(*obj);
    for (const auto* p : obj->ClassInfo().Properties) {
      // Properties without an ordinal setter cannot be written through this interface and are
      // passed over.
      if (!p->SetOrd) continue;
      size_t before = l.Count();
      int64_t value = p->GetOrd(*obj);
      p->SetOrd(*obj, value);
      EXPECT_EQ(p->GetOrd(*obj), value) << obj->ClassName() << "." << p->Name;
      EXPECT_EQ(l.Count(), before + 1) << obj->ClassName() << "." << p->Name;
    }
    // Guards against a loop that skipped everything and so checked nothing. Two is the lowest
    // count to expect: TBrushFill publishes just BrushStyle and BrushColor.
    EXPECT_GE(l.Count(), 2u) << obj->ClassName();
  }
}

TEST(DecorationObjects, FrameOwnEventRunsBeforeTheBase) {
  TFrame frame(nullptr);
  Listener l;
  l.ListenFrame(frame);
  frame.SetSolid(0x123456);
  frame.SetFrameStyle(TFrameStyle::frameSolid);
  // Two writes, two pairs: both events of the first write finish before the second write starts.
  EXPECT_EQ(l.log, (std::vector<std::string>{"own", "base", "own", "base"}));
  // Assigning the frame's own slot leaves the base's alone, and the other way round.
  EXPECT_TRUE(static_cast<TGraphicsObject&>(frame).OnChange().Assigned());
  // Clears the frame's own slot only, so the next write logs "base" without "own".
  frame.SetOnChange(nullptr);
  EXPECT_TRUE(static_cast<TGraphicsObject&>(frame).OnChange().Assigned());
  l.log.clear();
  frame.SetHighlight(0);
  EXPECT_EQ(l.log, (std::vector<std::string>{"base"}));
}

TEST(DecorationObjects, ColorsInbetweenChangesNotify) {
  TGradient g(nullptr);
  Listener l;
  l.Listen(g);
  // Keeps the list's address, so the test can show later that the property setter fills this same
  // list instead of installing another.
  TStrings& list = *g.ColorsInbetween();
  list.Add("clRed");
  EXPECT_EQ(l.Count(), 1u);
  list.Put(0, "clBlue");
  list.Insert(0, "$00FF00");
  list.Delete(1);
  // One notice for each of Add, Put, Insert and Delete. The list goes from clRed to clBlue, then
  // $00FF00 and clBlue, and ends with $00FF00 alone.
  EXPECT_EQ(l.Count(), 4u);
  list.SetText("clWhite\r\nclBlack\r\n");  // a reload is one change
  EXPECT_EQ(l.Count(), 5u);
  list.Clear();
  EXPECT_EQ(l.Count(), 6u);

  // Through the property: the list's own notice for the copy, then one more.
  TStringList given;
  given.Add("clAqua");
  given.Add("12345");
  // Only the log is emptied; the listener stays connected, so the counts below start again from 0.
  l.log.clear();
  g.SetColorsInbetween(&given);
  EXPECT_EQ(l.Count(), 2u);
  EXPECT_EQ(g.ColorsInbetween(), &list);  // the list keeps its identity
  EXPECT_EQ(list.ToVector(), given.ToVector());
  given.Add("clRed");  // a copy: later changes of the given list do not reach the gradient
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(l.Count(), 2u);

  // No list: the assignment error, nothing changed, nothing sent.
  EXPECT_EQ(AssignErrorText([&] { g.SetColorsInbetween(nullptr); }),
            "Cannot assign a nil to a TStringList");
  // The list still holds clAqua and 12345, so the null check must come before anything is cleared.
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(l.Count(), 2u);

  // Its own list handed back: the lines survive.
  g.SetColorsInbetween(&list);
  // If the copy cleared its target before reading the source, both lines would be lost here, since
  // source and target are the same list.
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"clAqua", "12345"}));
}

TEST(DecorationObjects, AssignCopiesSettingsAndNotifiesOnce) {
  TComponentPtr<TDecoTestHost> a(new TDecoTestHost(nullptr));
  TComponentPtr<TDecoTestHost> b(new TDecoTestHost(nullptr));

  TFrame& src = *a->Frame();
  // Every value set on the source differs from a new frame's initial value, so a setting that
  // Assign forgot would show up in the target.
  src.SetFrameStyle(TFrameStyle::frameFramedDown);
  src.SetHighlight(0x010203);
  src.SetShadow(0x040506);
  src.SetSolid(0x070809);
  src.SetFrameWidth(3);
  src.SetOffset(4);
  Listener srcEvents;
  // Connected after the setters, so its log starts empty and stays so unless Assign wrongly
  // notifies the source.
  srcEvents.ListenFrame(src);
  TFrame& dst = *b->Frame();
  Listener l;
  l.ListenFrame(dst);
  dst.Assign(&src);
  // Six settings are copied but a single notice goes out, after the copy. Calling the public
  // setters one by one would send six.
  EXPECT_EQ(l.log, (std::vector<std::string>{"own", "base"}));
  EXPECT_EQ(dst.FrameStyle(), TFrameStyle::frameFramedDown);
  EXPECT_EQ(dst.Highlight(), 0x010203u);
  EXPECT_EQ(dst.Shadow(), 0x040506u);
  EXPECT_EQ(dst.Solid(), 0x070809u);
  EXPECT_EQ(dst.FrameWidth(), 3);
  EXPECT_EQ(dst.Offset(), 4);
  // The total follows from the copied style, width and offset: 3 + 4 + 3 = 10.
  EXPECT_EQ(dst.TotalWidth(), 10);
  EXPECT_EQ(dst.Owner(), b.get());  // not copied; nor are the events
  // Both frames have a handler, so if Assign copied the event this would be the address of
  // srcEvents.
  EXPECT_EQ(dst.OnChange().Data(), &l);
  EXPECT_TRUE(srcEvents.log.empty());

  TFont3D& f = *a->Font3D();
  f.SetThreeDimensional(false);
  f.SetStyle3D(TStyle3D::fontOutLineShadow);
  f.SetOffset(3);
  f.SetRepetition(TRepeat::repeatNone);
  f.SetRepetitionColor(0x112233);
  f.SetRepetitionwidth(5);
  f.SetShadow(0x445566);
  f.SetHighlight(0x778899);
  Listener lf;
  lf.Listen(*b->Font3D());
  b->Font3D()->Assign(&f);
  EXPECT_EQ(lf.Count(), 1u);
  const TFont3D& g3 = *b->Font3D();
  // Compares all eight settings in one go. Each was given a value other than its initial one, so
  // none can match by accident.
  EXPECT_EQ(std::tuple(g3.ThreeDimensional(), g3.Style3D(), g3.Offset(), g3.Repetition(),
                       g3.RepetitionColor(), g3.Repetitionwidth(), g3.Shadow(), g3.Highlight()),
            std::tuple(false, TStyle3D::fontOutLineShadow, 3, TRepeat::repeatNone, TColor(0x112233),
                       5, TColor(0x445566), TColor(0x778899)));

  // A gradient notifies once more for its list's copy.
  TGradient& gs = *a->Gradient();
  gs.SetFillStyle(TFStyle::Spectral);
  gs.SetBeginColor(1);
  gs.SetEndColor(2);
  gs.SetNoOfColors(40);
  gs.ColorsInbetween()->Add("clLime");
  Listener lg;
  lg.Listen(*b->Gradient());
  b->Gradient()->Assign(&gs);
  EXPECT_EQ(lg.Count(), 2u);
  const TGradient& gd = *b->Gradient();
  EXPECT_EQ(std::tuple(gd.FillStyle(), gd.BeginColor(), gd.EndColor(), gd.NoOfColors()),
            std::tuple(TFStyle::Spectral, TColor(1), TColor(2), 40));
  EXPECT_EQ(gd.ColorsInbetween()->ToVector(), std::vector<std::string>{"clLime"});
  // The texts are equal but the list objects differ, so the two gradients can be changed
  // independently afterwards.
  EXPECT_NE(gd.ColorsInbetween(), gs.ColorsInbetween());

  TBrushFill& bs = *a->BrushFill();
  bs.SetBrushStyle(TBrushStyle::bsDiagCross);
  bs.SetBrushColor(0xABCDEF);
  Listener lb;
  lb.Listen(*b->BrushFill());
  b->BrushFill()->Assign(&bs);
  EXPECT_EQ(lb.Count(), 1u);
  EXPECT_EQ(b->BrushFill()->BrushStyle(), TBrushStyle::bsDiagCross);
  EXPECT_EQ(b->BrushFill()->BrushColor(), 0xABCDEFu);
}

TEST(DecorationObjects, AssignFromAnotherClassOrNoneFails) {
  TFont3D font(nullptr);
  TFrame frame(nullptr);
  TGradient gradient(nullptr);
  TTexture texture(nullptr);
  TBrushFill brush(nullptr);
  // A TPersistent from outside the decoration classes, to show that the error names whatever class
  // the source has.
  platform::TBrush platformBrush;
  struct Case {
    TGraphicsObject* target;
    const TPersistent* source;
    const char* message;
  };
  // The message names the source first and the target second, and a null source reads as "nil".
  // Each of the five classes is tried with null and with an object of another class.
  const Case cases[] = {
      {&font, nullptr, "Cannot assign a nil to a TFont3D"},
      {&font, &frame, "Cannot assign a TFrame to a TFont3D"},
      {&frame, nullptr, "Cannot assign a nil to a TFrame"},
      {&frame, &gradient, "Cannot assign a TGradient to a TFrame"},
      {&gradient, &brush, "Cannot assign a TBrushFill to a TGradient"},
      {&gradient, nullptr, "Cannot assign a nil to a TGradient"},
      {&texture, nullptr, "Cannot assign a nil to a TTexture"},
      {&texture, &gradient, "Cannot assign a TGradient to a TTexture"},
      {&brush, &platformBrush, "Cannot assign a TBrush to a TBrushFill"},
      {&brush, nullptr, "Cannot assign a nil to a TBrushFill"},
  };
  for (const Case& c : cases) {
    Listener l;
    l.Listen(*c.target);
    EXPECT_EQ(AssignErrorText([&] { c.target->Assign(c.source); }), c.message);
    // A refused assignment must send nothing, so the class check has to come before the notice.
    EXPECT_EQ(l.Count(), 0u) << c.message;
  }
}

TEST(DecorationObjects, DrawingEntriesReadTheObjects) {
  TFrame frame(nullptr);
  frame.SetFrameStyle(TFrameStyle::frameFramedUp);
  frame.SetFrameWidth(2);
  frame.SetOffset(1);
  frame.SetHighlight(0x0000FF);
  frame.SetShadow(0x00FF00);
  // The same drawing is made twice, from the object and from plain settings, on bitmaps of equal
  // size. Equal pixels show that DrawFrame passes on the object's values.
  platform::Bitmap viaObject(12, 10), viaSettings(12, 10);
  platform::DeviceContext dcObject(&viaObject), dcSettings(&viaSettings);
  TRect r1{1, 1, 11, 9}, r2 = r1;
  Listener l;
  l.ListenFrame(frame);
  DrawFrame(frame, &dcObject, r1);
  // Stands in for the frame's RingsLeft, which also starts at 0.
  int rings = 0;
  DrawFrameSettings({.style = TFrameStyle::frameFramedUp,
                     .frameWidth = 2,
                     .offset = 1,
                     .highlight = 0x0000FF,
                     .shadow = 0x00FF00},
                    rings, &dcSettings, r2);
  EXPECT_TRUE(viaObject == viaSettings);
  // DrawFrame moves each side of the rectangle inwards by the total width, 2 + 1 + 2 = 5: left 1 +
  // 5 = 6, right 11 - 5 = 6, top 1 + 5 = 6, bottom 9 - 5 = 4. Bottom ends above top, so the result
  // is not clamped and a caller can get an inverted rectangle.
  EXPECT_EQ(r1.Left, 6);
  EXPECT_EQ(r1.Right, 6);
  EXPECT_EQ(r1.Top, 6);
  EXPECT_EQ(r1.Bottom, 4);
  EXPECT_EQ(frame.RingsLeft(), 0);
  EXPECT_TRUE(l.log.empty());  // drawing sends no notice

  // The gradient entry takes its ramp from the list it is given, not the gradient's own.
  TGradient g(nullptr);
  g.SetFillStyle(TFStyle::Vertical);
  g.SetNoOfColors(5);
  // A text that is no colour, placed in the gradient's own list. If PaintGradient read this list
  // instead of the ramp it is given, the first call would throw, as the last one below does.
  g.ColorsInbetween()->Add("not a colour");
  TStringList ramp;
  ramp.Add("clRed");
  Listener lg;
  lg.Listen(g);
  platform::Bitmap a(9, 7), b(9, 7);
  platform::DeviceContext dca(&a), dcb(&b);
  PaintGradient(g, &dca, 9, 7, ramp, platform::clWhite, false);
  PaintGradientSettings({TFStyle::Vertical, g.BeginColor(), g.EndColor(), 5}, {"clRed"}, &dcb, 9, 7,
                        platform::clWhite, false);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(lg.log.empty());
  // A copy of the pixels, to show that the unreadable colour is reported before anything is
  // painted.
  platform::Bitmap untouched = a;
  EXPECT_THROW(PaintGradient(g, &dca, 9, 7, *g.ColorsInbetween(), 0, true),
               platform::EConvertError);
  EXPECT_TRUE(a == untouched);
}

}  // namespace

namespace {

// Ends every line with CR LF, the last one included: "a" and "b" become "a\r\nb\r\n". The layout
// writer's output is compared with this character by character, so the final line end matters.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

// Serves as both input and expected output, so it must read exactly as the writer would produce
// it: properties in published order, and a colour without a name in decimal, as 1193046 for
// 0x123456. Frame.Highlight and Frame.Shadow hold their initial values and are listed all the
// same. Texture.Image is absent because the bitmap is empty.
const std::string kLayout = Lines({
    "object Form1: TDecoTestForm",
    "  object Host1: TDecoTestHost",
    "    Font3D.ThreeDimensional = False",
    "    Font3D.Highlight = clYellow",
    "    Font3D.Shadow = clNavy",
    "    Font3D.RepetitionColor = 1193046",
    "    Font3D.Repetition = repeatOnHighLight",
    "    Font3D.Repetitionwidth = 3",
    "    Font3D.Offset = 2",
    "    Font3D.Style3D = fontOutLineShadow",
    "    Frame.OnChange = FrameChanged",
    "    Frame.FrameStyle = frameFramedUp",
    "    Frame.Highlight = clBtnHighlight",
    "    Frame.Shadow = clBtnShadow",
    "    Frame.Offset = 2",
    "    Frame.Solid = clNone",
    "    Frame.FrameWidth = 3",
    "    Gradient.FillStyle = Singleflash",
    "    Gradient.BeginColor = clRed",
    "    Gradient.EndColor = clInfoBk",
    "    Gradient.NoOfColors = 255",
    "    Gradient.ColorsInbetween.Strings = (",
    "      'clLime'",
    "      '$00123456')",
    "    Texture.ImageStyle = isStretched",
    "    Texture.TransparentColor = clFuchsia",
    "    Texture.TransparentBackground = clBtnFace",
    "    BrushFill.BrushStyle = bsDiagCross",
    "    BrushFill.BrushColor = clTeal",
    "  end",
    "end",
});

TEST(DecorationObjects, StreamRoundTrip) {
  TComponentPtr<TComponent> root(platform::CreateFromLayout(kLayout));
  auto* form = dynamic_cast<TDecoTestForm*>(root.get());
  ASSERT_NE(form, nullptr);
  // The form owns the host, so root keeps it alive and this pointer must not be freed separately.
  auto* host = dynamic_cast<TDecoTestHost*>(form->FindComponent("Host1"));
  ASSERT_NE(host, nullptr);

  const TFont3D& f = *host->Font3D();
  EXPECT_FALSE(f.ThreeDimensional());
  EXPECT_EQ(f.Highlight(), platform::clYellow);
  EXPECT_EQ(f.RepetitionColor(), 0x123456u);
  EXPECT_EQ(f.Repetition(), TRepeat::repeatOnHighLight);
  EXPECT_EQ(f.Repetitionwidth(), 3);
  EXPECT_EQ(f.Offset(), 2);
  EXPECT_EQ(f.Style3D(), TStyle3D::fontOutLineShadow);
  const TFrame& fr = *host->Frame();
  EXPECT_EQ(fr.FrameStyle(), TFrameStyle::frameFramedUp);
  EXPECT_EQ(fr.Solid(), platform::clNone);
  // Worked out while loading, from width 3 and offset 2 in the framed style: 3 + 2 + 3 = 8.
  EXPECT_EQ(fr.TotalWidth(), 8);
  // The layout holds just the method's name; the loader looked it up on the root and bound it to
  // this form.
  EXPECT_EQ(fr.OnChange().Data(), form);
  // The handler was bound first, so each later frame setting reached it while loading.
  EXPECT_EQ(form->changed.size(), 6u);
  const TGradient& g = *host->Gradient();
  EXPECT_EQ(g.FillStyle(), TFStyle::Singleflash);
  EXPECT_EQ(g.EndColor(), platform::clInfoBk);
  EXPECT_EQ(g.NoOfColors(), 255);
  EXPECT_EQ(g.ColorsInbetween()->ToVector(), (std::vector<std::string>{"clLime", "$00123456"}));
  EXPECT_EQ(host->Texture()->ImageStyle(), TImgStyle::isStretched);
  EXPECT_EQ(host->Texture()->TransparentColor(), platform::clFuchsia);
  EXPECT_TRUE(host->Texture()->Image()->Empty());  // an empty bitmap streams as no data
  EXPECT_EQ(host->BrushFill()->BrushStyle(), TBrushStyle::bsDiagCross);
  EXPECT_EQ(host->BrushFill()->BrushColor(), platform::clTeal);

  EXPECT_EQ(platform::WriteComponentLayoutText(root.get()), kLayout);
  // Goes through the binary form and back to text. Equal text means that the binary form lost
  // nothing, the handler's name included.
  TComponentPtr<TComponent> fromBinary(
      platform::CreateFromLayout(platform::WriteComponentLayoutBinary(root.get())));
  EXPECT_EQ(platform::WriteComponentLayoutText(fromBinary.get()), kLayout);
}

// Loading runs the setters, so stored values meet the same checks as written ones.
TEST(DecorationObjects, LoadingValidatesStoredValues) {
  const std::string layout = Lines({
      "object Form1: TDecoTestForm",
      "  object Host1: TDecoTestHost",
      "    Font3D.Offset = 0",
      "    Frame.Offset = -1",
      "    Frame.FrameWidth = 0",
      "    Gradient.NoOfColors = 300",
      "  end",
      "end",
  });
  TComponentPtr<TComponent> root(platform::CreateFromLayout(layout));
  auto* host = static_cast<TDecoTestHost*>(root->FindComponent("Host1"));
  ASSERT_NE(host, nullptr);
  // The results are those of direct writes: font offset 0 gives 1, frame offset -1 leaves 0, frame
  // width 0 leaves 1, and 300 colours leave 16.
  EXPECT_EQ(host->Font3D()->Offset(), 1);
  EXPECT_EQ(host->Frame()->Offset(), 0);
  EXPECT_EQ(host->Frame()->FrameWidth(), 1);
  EXPECT_EQ(host->Gradient()->NoOfColors(), 16);
  // An empty list leaves no entry.
  EXPECT_EQ(platform::WriteComponentLayoutText(root.get()).find("ColorsInbetween"),
            std::string::npos);
}

TEST(DecorationObjects, BadValueNamesAreReadErrors) {
  const std::string layout = Lines({
      "object Form1: TDecoTestForm",
      "  object Host1: TDecoTestHost",
      "    Gradient.FillStyle = SingleFlashy",
      "  end",
      "end",
  });
  try {
    TComponentPtr<TComponent> root(platform::CreateFromLayout(layout));
    // Reached only when the misspelt name was accepted. Any exception other than EReadError passes
    // the catch below and fails the test as well.
    FAIL() << "read without error";
  } catch (const platform::EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("Invalid property value"), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

// A 3 x 2 picture with distinct pixels (0x00RRGGBB).
std::unique_ptr<TBitmap> SmallPicture(uint32_t seed) {
  // Pixel number n = x + 3 * y runs from 0 to 5 and adds n times 0x102030 to the seed. With seed
  // 0x010101 the last pixel is 0x010101 + 0x50A0F0 = 0x51A1F1. Distinct pixels make a swapped row
  // or column visible.
  auto bmp = std::make_unique<TBitmap>(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) bmp->ScanLine(y)[x] = seed + uint32_t(0x102030 * (x + 3 * y));
  return bmp;
}

TEST(DecorationObjects, TextureImageIsReplacedByACopy) {
  TComponentPtr<TDecoTestHost> host(new TDecoTestHost(nullptr));
  TTexture& t = *host->Texture();
  Listener l;
  l.Listen(t);
  auto given = SmallPicture(0x010101);
  // A separate copy of the pixels, taken before the given bitmap is changed further down.
  const platform::Bitmap expected = given->Image();
  TBitmap* before = t.Image();
  t.SetImage(given.get());
  EXPECT_EQ(l.Count(), 1u);
  EXPECT_NE(t.Image(), given.get());
  // The setter installs a new bitmap object instead of filling the old one, so a pointer obtained
  // from Image() must be fetched again after SetImage.
  EXPECT_NE(t.Image(), before);
  EXPECT_TRUE(t.Image()->Image() == expected);
  // Later changes of the given bitmap do not reach the texture; the given one stays whole.
  given->ScanLine(0)[0] = 0xABCDEF;
  given->SetSize(5, 5);
  EXPECT_TRUE(t.Image()->Image() == expected);

  // Its own bitmap given back: the picture survives.
  t.SetImage(t.Image());
  EXPECT_EQ(l.Count(), 2u);
  // This works only if the copy is made before the old bitmap is let go, because here the source
  // is that old bitmap.
  EXPECT_TRUE(t.Image()->Image() == expected);

  // No bitmap: an empty one.
  t.SetImage(nullptr);
  EXPECT_EQ(l.Count(), 3u);
  ASSERT_NE(t.Image(), nullptr);
  EXPECT_TRUE(t.Image()->Empty());
}

TEST(DecorationObjects, TextureAssignCopiesThePictureIntoItsOwnBitmap) {
  TComponentPtr<TDecoTestHost> a(new TDecoTestHost(nullptr));
  TComponentPtr<TDecoTestHost> b(new TDecoTestHost(nullptr));
  auto pic = SmallPicture(0x203040);
  a->Texture()->SetImage(pic.get());
  a->Texture()->SetImageStyle(TImgStyle::isCenter);
  a->Texture()->SetTransparentColor(0x0000FF);
  a->Texture()->SetTransparentBackground(0x00FF00);
  // Unlike SetImage, Assign must fill the existing bitmap, so this pointer has to stay the same
  // across the call.
  TBitmap* own = b->Texture()->Image();
  Listener l;
  l.Listen(*b->Texture());
  b->Texture()->Assign(a->Texture());
  // One notice for the picture and the three other settings together. A gradient sends two in this
  // case because its list reports its own change.
  EXPECT_EQ(l.Count(), 1u);
  EXPECT_EQ(b->Texture()->Image(), own);
  EXPECT_TRUE(own->Image() == pic->Image());
  EXPECT_EQ(b->Texture()->ImageStyle(), TImgStyle::isCenter);
  EXPECT_EQ(b->Texture()->TransparentColor(), 0x0000FFu);
  EXPECT_EQ(b->Texture()->TransparentBackground(), 0x00FF00u);
  a->Texture()->Image()->ScanLine(1)[2] = 0;  // independent copies
  EXPECT_TRUE(own->Image() == pic->Image());
  // Assigning a texture to itself makes source and target the same bitmap; the picture must still
  // be there afterwards.
  b->Texture()->Assign(b->Texture());
  EXPECT_TRUE(own->Image() == pic->Image());
}

TEST(DecorationObjects, TextureImageStreamsAsData) {
  TComponentPtr<TDecoTestForm> form(new TDecoTestForm(nullptr));
  // The names go into the layout's "object" lines, and FindComponent needs "Host1" to find the
  // host after reading back.
  form->SetName("Form1");
  // Created with the form as owner, which destroys it, so no smart pointer is needed here.
  auto* host = new TDecoTestHost(form.get());
  host->SetName("Host1");
  auto pic = SmallPicture(0x405060);
  host->Texture()->SetImage(pic.get());
  const std::string text = platform::WriteComponentLayoutText(form.get());
  const size_t data = text.find("    Texture.Image.Data = {");
  ASSERT_NE(data, std::string::npos) << text;
  // The colour count was never set here, so this also shows that initial values are written: if
  // the entry were missing, find would return npos and the comparison would fail.
  EXPECT_LT(text.find("Gradient.NoOfColors"), data);
  EXPECT_LT(data, text.find("Texture.ImageStyle"));

  TComponentPtr<TComponent> back(platform::CreateFromLayout(text));
  auto* h = static_cast<TDecoTestHost*>(back->FindComponent("Host1"));
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->Texture()->Image()->Image() == pic->Image());
  // Writing the reloaded form gives the same text, so the picture's data block comes out unchanged
  // the second time too.
  EXPECT_EQ(platform::WriteComponentLayoutText(back.get()), text);
}

TEST(DecorationObjects, PaintTextureReadsTheObject) {
  TTexture t(nullptr);
  auto pic = SmallPicture(0x102030);
  t.SetImage(pic.get());
  // TColor holds red in the lowest byte while a pixel holds blue there, so pixel 0x102030 is
  // written as 0x302010. For the same reason the background 0x0000FF appears as pixel 0xFF0000 in
  // the last check.
  t.SetTransparentColor(0x302010);  // the first pixel, as TColor
  t.SetTransparentBackground(0x0000FF);
  platform::Bitmap a(8, 5), b(8, 5);
  platform::DeviceContext dca(&a), dcb(&b);
  PaintTexture(t, &dca, 8, 5, platform::clWhite);
  PaintTextureSettings(pic->Image(), {TImgStyle::isTile, 0x302010, 0x0000FF}, &dcb, 8, 5,
                       platform::clWhite);
  EXPECT_TRUE(a == b);
  // The picture is 3 pixels wide, so x = 3 is column 0 of the second tile. That pixel has the key
  // colour and must show the background instead.
  EXPECT_EQ(a.Pixel(3, 0), 0xFF0000u);  // the key colour exchanged, tiled
}

}  // namespace

namespace deco_test {

// Controls that note each repaint request in a shared log before passing it on.
template <class Base>
class TRecordingControl : public Base {
 public:
  // The control has no owner, and the log belongs to the caller and must outlive the control. An
  // Invalidate call made while Base is being constructed would not be logged, since the override
  // is not in effect yet.
  explicit TRecordingControl(std::vector<std::string>* log) : Base(nullptr), log_(log) {}
  void Invalidate() override {
    log_->push_back("invalidate");
    // The qualified call runs the base version directly; a plain call would come back to this
    // override without end.
    Base::Invalidate();
  }

 private:
  std::vector<std::string>* log_;
};

}  // namespace deco_test

namespace {

TEST(DecorationObjects, OwnerRepaintedWhenItIsAControlOfTheRightKind) {
  std::vector<std::string> log;
  TRecordingControl<platform::TGraphicControl> plain(&log);    // a control, not windowed
  TRecordingControl<platform::TCustomControl> windowed(&log);  // a windowed control

  struct Case {
    const char* what;
    // The object is a temporary that lives for one statement. The log therefore covers its
    // construction, the write and its destruction, and a count of 1 means that only the write
    // asked for a repaint.
    std::function<void(TComponent*)> write;  // makes the object with that owner and writes
    // Font, frame and gradient repaint an owner that is any kind of control, texture and brush
    // fill only a windowed one. With the plain control the latter two must leave the log empty.
    bool plainQualifies;
  };
  const Case cases[] = {
      {"TFont3D", [](TComponent* o) { TFont3D(o).SetOffset(0); }, true},
      {"TFrame", [](TComponent* o) { TFrame(o).SetSolid(1); }, true},
      {"TGradient", [](TComponent* o) { TGradient(o).ColorsInbetween()->Add("clRed"); }, true},
      {"TTexture", [](TComponent* o) { TTexture(o).SetImage(nullptr); }, false},
      {"TBrushFill", [](TComponent* o) { TBrushFill(o).SetBrushColor(2); }, false},
  };
  for (const Case& c : cases) {
    log.clear();
    c.write(&windowed);
    EXPECT_EQ(log.size(), 1u) << c.what << " owned by a windowed control";
    log.clear();
    c.write(&plain);
    EXPECT_EQ(log.size(), c.plainQualifies ? 1u : 0u) << c.what << " owned by a control";
  }
  // A dropped frame value sends nothing, the repaint request included.
  log.clear();
  TFrame(&windowed).SetFrameWidth(0);
  TFrame(&windowed).SetOffset(-1);
  EXPECT_TRUE(log.empty());
  // An owner that is no control is left alone (and nothing breaks without one).
  TComponentPtr<TDecoTestHost> host(new TDecoTestHost(nullptr));
  // The host derives from TZunComponent and is no control, so the write has to check the owner's
  // kind before asking for a repaint.
  host->Frame()->SetSolid(3);
  TGradient(nullptr).SetNoOfColors(3);
}

TEST(DecorationObjects, FrameNoticesRunOwnerThenOwnEventThenBase) {
  std::vector<std::string> log;
  TRecordingControl<platform::TGraphicControl> owner(&log);
  TFrame frame(&owner);
  Listener l;
  // Sets the expected sender. The two handlers it connects are replaced below, as a slot holds one
  // handler at a time.
  l.ListenFrame(frame);
  // Both listeners write into the control's log, so the three steps show in one order.
  struct Forward {
    std::vector<std::string>* to;
    Listener* from;
    void Own(TObject* s) {
      from->Own(s);
      // Copies the entry that the listener has just made, so a wrong sender would appear in the
      // shared log as "own?" and fail the comparison.
      to->push_back(from->log.back());
    }
    void Base(TObject* s) {
      from->Base(s);
      to->push_back(from->log.back());
    }
  } fwd{&log, &l};
  frame.SetOnChange(TNotifyEvent(&fwd, &Forward::Own));
  // The qualified name selects the base slot; the line above filled the frame's own one.
  frame.TGraphicsObject::SetOnChange(TNotifyEvent(&fwd, &Forward::Base));
  frame.SetFrameStyle(TFrameStyle::framePanelUp);
  // The owner is asked to repaint before either handler runs, so a handler must not assume that it
  // comes ahead of the repaint request.
  EXPECT_EQ(log, (std::vector<std::string>{"invalidate", "own", "base"}));
}

}  // namespace
