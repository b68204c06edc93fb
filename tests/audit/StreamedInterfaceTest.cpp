// The collection's streamed interface, class by class: the published names in stream order
// (letter case as streamed), their streamed defaults, the words of their enumerations, and the
// exact text that a new instance, and one with every optional setting changed, writes into the
// layout of the form or data module that holds it. Layouts written by users depend on all of
// it, so each expectation here is written out by hand rather than derived from the code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/ZunTMultiLabel.h"
#include "controls/ZunTMultiPanel.h"
#include "controls/ZunTOffice97Btn.h"
#include "decoration/ZunClasses.h"
#include "decoration/ZunTBackground.h"
#include "platform/classes/Streaming.h"
#include "platform/forms/Application.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Color.h"
#include "registry/ZunTRegEntry.h"

using namespace zun;
using namespace zun::platform;

namespace {

// Roots whose handlers a layout can name, so that events show where they are streamed.
class TAuditModule : public TDataModule {
  ZUN_CLASS(TAuditModule, TDataModule)
 public:
  explicit TAuditModule(TComponent* owner) : TDataModule(owner) {}
  // The body stays empty because no test fires the event. What counts is the published name, which
  // the expected layouts show as `OnChanged = Changed`.
  void Changed(TObject*) {}
};
// The round trip in StreamedLayoutTest reads back a layout whose root is a TAuditModule, so the
// class has to be found by name and its handler by the word Changed.
ZUN_PUBLISHED(TAuditModule, PublishedMethod("Changed", &TAuditModule::Changed))
ZUN_REGISTER_CLASS(TAuditModule)

class TAuditForm : public TForm {
  ZUN_CLASS(TAuditForm, TForm)
 public:
  explicit TAuditForm(TComponent* owner) : TForm(owner) {}
  void Clicked(TObject*) {}
};
// The form's counterpart for the control cases: the expected lines `OnClick = Clicked` and
// `FrameInner.OnChange = Clicked` use this published name.
ZUN_PUBLISHED(TAuditForm, PublishedMethod("Clicked", &TAuditForm::Clicked))
ZUN_REGISTER_CLASS(TAuditForm)

using Names = std::vector<std::string>;

// The left list is taken by value, so joining leaves shared lists such as kComponentBase as they
// are. The left names come first, which matters because the lists are compared in order.
Names operator+(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// "Name", then " = default" when the property declares a streamed default, then " ?" when a
// condition decides whether it is written at all.
std::string Signature(const TPropInfo& p) {
  std::string s = p.Name;
  // This asks whether a default is declared, not whether it differs from zero. A declared 0 still
  // shows, as in "Tag = 0", while a property without one stays a bare name, as "Caption" does.
  if (p.DefaultOrd) {
    const int64_t d = *p.DefaultOrd;
    s += " = ";
    switch (p.Kind) {
      case TTypeKind::Enumeration:
        // The default is an ordinal into the value names: 2 for an Alignment gives "taCenter". An
        // ordinal outside the list becomes "?" and the number, for example "?9", so that it fails
        // the comparison instead of reading past the names.
        s += d >= 0 && d < int64_t(p.ValueNames.size())
                 ? p.ValueNames[size_t(d)]
                 : std::string("?").append(std::to_string(d));
        break;
      case TTypeKind::Boolean:
        s += d ? "True" : "False";
        break;
      case TTypeKind::Color:
        s += ColorToString(TColor(d));
        break;
      default:
        // Other kinds show the plain number, even where a layout would use a word: the cursor
        // default appears here as "Cursor = 0", while a changed cursor is streamed as `Cursor =
        // crHandPoint`.
        s += std::to_string(d);
    }
  }
  // The mark comes after the default, so a property with both reads "Color = clWindow ?". It says
  // that a condition exists, not how it turns out; the layout cases show that.
  if (p.StoredFn) s += " ?";
  return s;
}

// The published properties; defined ones (a non-visual component's design Left and Top) are
// the platform's and follow them in every layout.
Names Signatures(const TClassInfo& c) {
  Names out;
  // The order of the class information is kept, since it is the order in which the lines are
  // expected in a layout.
  for (const TPropInfo* p : c.Properties)
    if (!p->IsDefined) out.push_back(Signature(*p));
  return out;
}

// The constants in this file build on one another and are initialised from top to bottom. Moving
// this list below kControlBase or kClasses would let them copy it before it is filled.
const Names kComponentBase{"Name ?", "Tag = 0"};
const Names kControlBase =
    kComponentBase + Names{"Left", "Top", "Width", "Height", "Cursor = 0", "Hint"};
// The list has two uses: it is the expected interface of TFont3D, and Font3DLines takes its line
// names from it by position. None of the eight has a default, so a control's layout holds all
// eight lines even when nothing was changed.
const Names kFont3D{"ThreeDimensional", "Highlight",       "Shadow", "RepetitionColor",
                    "Repetition",       "Repetitionwidth", "Offset", "Style3D"};

// The class information is held as a function and not as a reference, so it is fetched while the
// test runs and not while the tables are being initialised.
struct ClassCase {
  const char* cls;
  const TClassInfo& (*info)();
  Names props;
};

// Letter case is part of the expectation and differs between classes: TBackground has
// "Aboutcomponent" where TMultiPanel has "AboutComponent", and TMultiLabel has "ParentShowhint"
// where TMultiPanel has "ParentShowHint". Making them uniform would change the text of layouts.
const std::vector<ClassCase> kClasses{
    {"TAboutComponent", &TAboutComponent::StaticClassInfo, {}},
    {"TZunComponent", &TZunComponent::StaticClassInfo, kComponentBase + Names{"Aboutcomponent"}},
    {"TFont3D", &TFont3D::StaticClassInfo, kFont3D},
    {"TFrame",
     &TFrame::StaticClassInfo,
     {"OnChange", "FrameStyle", "Highlight", "Shadow", "Offset", "Solid", "FrameWidth"}},
    {"TGradient",
     &TGradient::StaticClassInfo,
     {"FillStyle", "BeginColor", "EndColor", "NoOfColors", "ColorsInbetween"}},
    {"TTexture",
     &TTexture::StaticClassInfo,
     {"Image", "ImageStyle", "TransparentColor", "TransparentBackground"}},
    {"TBrushFill", &TBrushFill::StaticClassInfo, {"BrushStyle", "BrushColor"}},
    {"TBackground", &TBackground::StaticClassInfo,
     kComponentBase + Names{"Aboutcomponent", "Texture", "Gradient", "BrushFill", "OnChanged",
                            "SolidColor", "BackgroundStyle"}},
    {"TMultiPanel", &TMultiPanel::StaticClassInfo,
     kControlBase + Names{"HelpContext = 0",
                          "Align = alNone",
                          "AboutComponent",
                          "Alignment = taCenter",
                          "Font3D",
                          "AutoSize = False",
                          "Background",
                          "DlgFrame",
                          "FrameInner",
                          "FrameOuter",
                          "Borderwidth",
                          "DragCursor = -12",
                          "DragMode = dmManual",
                          "Enabled = True",
                          "Caption",
                          "Ctl3D ?",
                          "Font ?",
                          "Locked = False",
                          "ParentCtl3D = True",
                          "ParentFont = True",
                          "ParentShowHint = True",
                          "PopupMenu",
                          "ShowHint ?",
                          "TabOrder = -1",
                          "TabStop = False",
                          "Visible = True",
                          "OnClick",
                          "OnDblClick",
                          "OnDragDrop",
                          "OnDragOver",
                          "OnEndDrag",
                          "OnEnter",
                          "OnExit",
                          "OnMouseDown",
                          "OnMouseMove",
                          "OnMouseUp",
                          "OnResize",
                          "OnStartDrag"}},
    // ParentFont has no streamed default: a new label has a font of its own (ParentFont
    // False), so leaving out True would read back as False with the label's bold font.
    {"TMultiLabel", &TMultiLabel::StaticClassInfo,
     kControlBase + Names{"AboutComponent",
                          "Align = alNone",
                          "Alignment = taLeftJustify",
                          "Caption",
                          "Color = clWindow ?",
                          "Enabled = True",
                          "FocusControl",
                          "FontBackground",
                          "Font ?",
                          "Font3D",
                          "Frame",
                          "Background",
                          "Transparent = False",
                          "ShowHint ?",
                          "Visible = True",
                          "WordWrap = False",
                          "OnClick",
                          "OnDblClick",
                          "OnMouseDown",
                          "OnMouseMove",
                          "OnMouseUp",
                          "OnDragDrop",
                          "OnEndDrag",
                          "OnStartDrag",
                          "OnDragOver",
                          "DragCursor = -12",
                          "DragMode = dmManual",
                          "ParentColor = True",
                          "ParentFont",
                          "ParentShowhint = True",
                          "Popupmenu",
                          "ShowAccelChar = True"}},
    // RoundSize: new buttons start at 20 and 20 is left out, so that a button reads back with
    // the corners it was written with (older layouts left out 15, which no new button has).
    {"TOffice97Btn", &TOffice97Btn::StaticClassInfo,
     kControlBase + Names{"Caption", "BorderColor = clGray", "Font ?", "LedNormal", "LedIn",
                          "LedOut", "RoundSize = 20", "Font3D", "Background", "AboutComponent",
                          "Enabled = True", "ShowHint ?", "Visible = True", "OnClick", "OnDblClick",
                          "OnMouseDown", "OnMouseMove", "OnMouseUp"}},
    {"TRegEntry", &TRegEntry::StaticClassInfo,
     kComponentBase + Names{"Aboutcomponent", "Area", "Section", "OnError"}},
};

TEST(StreamedInterfaceTest, EveryClassPublishesItsNamesInOrderWithTheirDefaults) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.cls);
    const TClassInfo& info = c.info();
    EXPECT_EQ(info.Name, c.cls);
    // Whole lists are compared, so a property that is added, dropped, renamed or moved fails here,
    // and so does a changed default.
    EXPECT_EQ(Signatures(info), c.props);
    // Components are made by name when a layout is read; settings objects by their owner.
    if (info.IsComponentClass()) {
      // Addresses are compared: the lookup by name must lead to this very class information, not
      // to another class registered under the same name.
      EXPECT_EQ(GetClass(c.cls), &info);
    }
  }
}

// The class is given by name and found through GetClass, so this table also needs the settings
// classes, such as TFont3D and TFrame, to be known by name.
struct EnumCase {
  const char* cls;
  const char* prop;
  Names values;
};

// The position of a word is its ordinal, so the order counts as much as the spelling. In the
// alignment list below, taRightJustify is 1 and taCenter is 2.
const Names kAlignNames{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
const Names kAlignmentNames{"taLeftJustify", "taRightJustify", "taCenter"};

// The spellings are uneven, as with "DoppelFlash" beside "Singleflash", or "repeatOnShadow" beside
// "repeatOnHighLight". They are the words found in layouts, so they must stay exactly like this.
const std::vector<EnumCase> kEnums{
    {"TFont3D",
     "Style3D",
     {"fontRaised", "fontInset", "fontOnlyShadow", "fontOnlyHighlight", "fontOutLineShadow"}},
    {"TFont3D", "Repetition", {"repeatOnShadow", "repeatOnHighLight", "repeatNone"}},
    {"TFrame",
     "FrameStyle",
     {"frameSolid", "frameRaised", "frameLowered", "frameNone", "frameFramedUp", "frameFramedDown",
      "framePanelUp", "framePanelDown", "frameLightBordered"}},
    {"TGradient",
     "FillStyle",
     {"Circle", "Horizontal", "Vertical", "LeftBottom", "RoundMiddle", "SquareMiddle", "Spectral",
      "DoppelFlash", "Singleflash", "MiddleHBar", "MiddleVBar", "VerticalDoppelBar",
      "HorizontalDoppelBar"}},
    {"TTexture", "ImageStyle", {"isTile", "isCenter", "isStretched"}},
    {"TBrushFill",
     "BrushStyle",
     {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
      "bsDiagCross"}},
    {"TBackground",
     "BackgroundStyle",
     {"bGradient", "bTexture", "bSolidcolor", "bBrushFillUseCurrent", "bBrushFillSolidColor"}},
    {"TMultiPanel", "Align", kAlignNames},
    {"TMultiPanel", "Alignment", kAlignmentNames},
    {"TMultiPanel", "DragMode", {"dmManual", "dmAutomatic"}},
    {"TMultiLabel", "Align", kAlignNames},
    {"TMultiLabel", "Alignment", kAlignmentNames},
    {"TMultiLabel", "DragMode", {"dmManual", "dmAutomatic"}},
};

TEST(StreamedInterfaceTest, EnumerationsAreStreamedByTheirExactValueNames) {
  for (const EnumCase& e : kEnums) {
    SCOPED_TRACE(std::string(e.cls) + "." + e.prop);
    const TClassInfo* info = GetClass(e.cls);
    // Both lookups use ASSERT because the lines after them follow the pointer. A missing class or
    // property therefore ends the test at that entry, and the trace names it as class.property.
    ASSERT_NE(info, nullptr);
    const TPropInfo* p = info->FindProperty(e.prop);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind, TTypeKind::Enumeration);
    EXPECT_EQ(p->ValueNames, e.values);
  }
}

// The lines of one child object, from its header to its `end`, as the root's layout holds them.
std::string ChildBlock(const std::string& layout, const std::string& header) {
  // Two spaces are the indentation of a direct child of the root. With "object " in front and the
  // line break behind, the header has to match as a whole, so "B: TOffice97Btn" cannot be found
  // inside a longer name.
  const std::string open = "  object " + header + "\r\n";
  const size_t start = layout.find(open);
  // A missing child gives a text that equals no expectation, with the whole layout in it, so the
  // failed comparison shows what was written instead.
  if (start == std::string::npos) return "<no " + header + " in>\n" + layout;
  // The search begins at the header, not after it, because the marker starts with a line break.
  // For an object without properties that is the header's own line break, as with ZunComponent1,
  // and a search from behind it would miss the end.
  const size_t end = layout.find("\r\n  end\r\n", start);
  if (end == std::string::npos) return layout.substr(start);
  // The marker has 9 characters: 2 for the line break, 5 for "  end" and 2 for the last line
  // break. Adding them keeps the closing line in the block.
  return layout.substr(start, end + 9 - start);
}

// Adds the four spaces that a direct child's properties have, and the line break. Continuation
// lines of binary data and string lists bring two more spaces of their own, which makes six.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string("    ") + l + "\r\n";
  return s;
}

// Pairs the values with the names in kFont3D by position: prefix "Font3D" and a first value of
// "True" give `Font3D.ThreeDimensional = True`. The callers pass eight values; more than eight
// would read past the end of the names.
std::string Font3DLines(const char* prefix, std::initializer_list<const char*> values) {
  std::string s;
  size_t i = 0;
  for (const char* v : values)
    s += std::string("    ") + prefix + "." + kFont3D[i++] + " = " + v + "\r\n";
  return s;
}

// The values of a new TFont3D, shared by the cases that leave it alone. It must stay below
// kFont3D, from which its names are taken during initialisation.
const std::string kDefaultFont3D = Font3DLines(
    "Font3D",
    {"True", "clBtnHighlight", "clBtnShadow", "clBlack", "repeatOnShadow", "1", "1", "fontRaised"});

// Gives the six settings of a frame in stream order, with the style as the one that varies. A
// handler is not included: OnChange is published before FrameStyle, so a case that sets one puts
// its line in front of this block.
std::string FrameLines(const char* prefix, const char* style) {
  const std::string p = std::string("    ") + prefix + ".";
  return p + "FrameStyle = " + style + "\r\n" + p + "Highlight = clBtnHighlight\r\n" + p +
         "Shadow = clBtnShadow\r\n" + p + "Offset = 0\r\n" + p + "Solid = clBlack\r\n" + p +
         "FrameWidth = 1\r\n";
}

struct LayoutCase {
  // It serves as the trace text and, with other characters turned into underscores, as the test's
  // name. GoogleTest wants such names to be unique, so two cases may not differ in punctuation
  // alone.
  const char* name;
  bool onForm;  // a control on a form, else a component on a data module
  // Has to agree with the name and class that make places, since ChildBlock finds the component by
  // this line. Other components made by the same case are not compared with expected.
  const char* header;
  std::function<void(TComponent* root)> make;
  std::string expected;
};

// The root is passed as owner, so callers get a plain pointer and delete nothing. A control also
// gets the root as its parent through an unchecked cast, so T may be a control only in cases with
// onForm set, where the root is a form.
template <class T>
T* Place(TComponent* root, const char* name) {
  auto* c = new T(root);
  c->SetName(name);
  if constexpr (std::is_base_of_v<TControl, T>) c->SetParent(static_cast<TWinControl*>(root));
  return c;
}

// The table is built on the first call and kept, so the tests can hold references into it. It is
// not to be changed afterwards, as the number of tests is taken from its size.
const std::vector<LayoutCase>& LayoutCases() {
  static const std::vector<LayoutCase> cases{
      // Only the base's Name is left; the about object streams nothing.
      {"new zun component", false, "ZunComponent1: TZunComponent",
       [](TComponent* r) { Place<TZunComponent>(r, "ZunComponent1"); },
       "  object ZunComponent1: TZunComponent\r\n  end\r\n"},
      // No default anywhere, so every setting is written, the nested ones under their owner's
      // name in their own order; the empty image and the empty colour list write nothing.
      {"new background", false, "Background1: TBackground",
       [](TComponent* r) { Place<TBackground>(r, "Background1"); },
       "  object Background1: TBackground\r\n" +
           Lines({"Texture.ImageStyle = isTile", "Texture.TransparentColor = clNone",
                  "Texture.TransparentBackground = clBtnFace", "Gradient.FillStyle = Horizontal",
                  "Gradient.BeginColor = clSilver", "Gradient.EndColor = clGray",
                  "Gradient.NoOfColors = 16", "BrushFill.BrushStyle = bsSolid",
                  "BrushFill.BrushColor = clBlack", "SolidColor = clBtnFace",
                  "BackgroundStyle = bGradient"}) +
           "  end\r\n"},
      {"background with every setting changed", false, "Back: TBackground",
       [](TComponent* r) {
         // The order of these calls is not the order of the output. The design position is set
         // first and written last, after the published properties, as `Left = 8` and `Top = 16`.
         auto* b = Place<TBackground>(r, "Back");
         b->SetDesignLeft(8);
         b->SetDesignTop(16);
         b->SetTag(3);
         TBitmap picture;
         // Two pixels of three bytes make a row of 6 bytes, which the BMP format pads to 8. With
         // 54 bytes of headers the file has 62 bytes. A width that needs padding lets the expected
         // data cover that as well.
         picture.SetSize(2, 1);
         picture.Canvas()->SetPixel(0, 0, clRed);
         b->Texture()->SetImage(&picture);
         b->Texture()->SetImageStyle(TImgStyle::isStretched);
         b->Texture()->SetTransparentColor(clFuchsia);
         // A colour without a name is written as a decimal number: 0x123456 becomes 1193046. The
         // named colours around it are written as words.
         b->Texture()->SetTransparentBackground(TColor(0x123456));
         b->Gradient()->SetFillStyle(TFStyle::Singleflash);
         b->Gradient()->SetBeginColor(clRed);
         b->Gradient()->SetEndColor(clNavy);
         b->Gradient()->SetNoOfColors(255);
         // These are entries of a string list, not colour properties, so they come back as quoted
         // text just as they were added, in the order of the calls.
         b->Gradient()->ColorsInbetween()->Add("clLime");
         b->Gradient()->ColorsInbetween()->Add("$00FF8000");
         b->BrushFill()->SetBrushStyle(TBrushStyle::bsDiagCross);
         b->BrushFill()->SetBrushColor(clWhite);
         // The cast holds because this case has onForm false, which makes the root a TAuditModule.
         // The event is written as the name of the handler on that root.
         b->SetOnChanged(TNotifyEvent(static_cast<TAuditModule*>(r), &TAuditModule::Changed));
         b->SetSolidColor(cl3DDkShadow);
         b->SetBackgroundStyle(TBStyle::bBrushFillSolidColor);
       },
       "  object Back: TBackground\r\n" +
           // The picture: its size, then a whole BMP file (24 bits, blue-green-red).
           Lines({"Tag = 3",
                  "Texture.Image.Data = {",
                  "  3E000000424D3E00000000000000360000002800000002000000010000000100",
                  "  18000000000008000000000000000000000000000000000000000000FFFFFFFF",
                  "  0000}",
                  "Texture.ImageStyle = isStretched",
                  "Texture.TransparentColor = clFuchsia",
                  "Texture.TransparentBackground = 1193046",
                  "Gradient.FillStyle = Singleflash",
                  "Gradient.BeginColor = clRed",
                  "Gradient.EndColor = clNavy",
                  "Gradient.NoOfColors = 255",
                  "Gradient.ColorsInbetween.Strings = (",
                  "  'clLime'",
                  "  '$00FF8000')",
                  "BrushFill.BrushStyle = bsDiagCross",
                  "BrushFill.BrushColor = clWhite",
                  "OnChanged = Changed",
                  "SolidColor = cl3DDkShadow",
                  "BackgroundStyle = bBrushFillSolidColor",
                  "Left = 8",
                  "Top = 16"}) +
           "  end\r\n"},
      {"new registry entry", false, "RegEntry1: TRegEntry",
       [](TComponent* r) { Place<TRegEntry>(r, "RegEntry1"); },
       "  object RegEntry1: TRegEntry\r\n" +
           Lines({"Area = '\\Software\\Company\\Product'", "Section = 'ENTRY1'"}) + "  end\r\n"},
      {"registry entry with every setting changed", false, "Reg: TRegEntry",
       [](TComponent* r) {
         auto* e = Place<TRegEntry>(r, "Reg");
         // The doubled backslashes are C++ escapes. The layout holds single ones, inside single
         // quotes.
         e->SetArea("\\Software\\Zun\\ComponentCollections");
         e->SetSection("VPlinketh07");
         e->SetOnError(TNotifyEvent(static_cast<TAuditModule*>(r), &TAuditModule::Changed));
       },
       "  object Reg: TRegEntry\r\n" +
           Lines({"Area = '\\Software\\Zun\\ComponentCollections'", "Section = 'VPlinketh07'",
                  "OnError = Changed"}) +
           "  end\r\n"},
      // Alignment taCenter and AutoSize False are the defaults; DlgFrame and Borderwidth have
      // none. A new control takes its name as caption.
      {"new multi panel", true, "MultiPanel1: TMultiPanel",
       [](TComponent* r) { Place<TMultiPanel>(r, "MultiPanel1"); },
       "  object MultiPanel1: TMultiPanel\r\n" +
           Lines({"Left = 0", "Top = 0", "Width = 185", "Height = 41"}) + kDefaultFont3D +
           Lines({"DlgFrame = False"}) + FrameLines("FrameInner", "frameRaised") +
           FrameLines("FrameOuter", "frameRaised") +
           Lines({"Borderwidth = 0", "Caption = 'MultiPanel1'", "TabOrder = 0"}) + "  end\r\n"},
      {"multi panel with every optional setting changed", true, "P: TMultiPanel",
       [](TComponent* r) {
         // Back and Menu are components of the same root, so the panel writes them as references
         // by name, `Background = Back` and `PopupMenu = Menu`, and not as nested objects.
         auto* bg = Place<TBackground>(r, "Back");
         auto* menu = Place<TPopupMenu>(r, "Menu");
         auto* p = Place<TMultiPanel>(r, "P");
         p->SetHelpContext(7);
         p->SetHint("tip");
         // Alignment changes the bounds too: the panel takes the form's full width, so Width is
         // 320 instead of 185, while Height stays 41.
         p->SetAlign(alTop);
         p->SetAlignment(taRightJustify);
         p->Font3D()->SetStyle3D(TStyle3D::fontOutLineShadow);
         p->SetAutoSize(true);
         p->SetBackground(bg);
         p->SetDlgFrame(true);
         // Just the inner frame gets a handler. The outer one has none and shows that an empty
         // event writes no line.
         p->FrameInner()->SetOnChange(
             TNotifyEvent(static_cast<TAuditForm*>(r), &TAuditForm::Clicked));
         p->FrameOuter()->SetFrameStyle(TFrameStyle::frameLightBordered);
         p->SetBorderwidth(4);
         // crDefault is an ordinary value for Cursor but not for DragCursor, whose streamed
         // default is -12, so it has to appear in the layout.
         p->SetDragCursor(crDefault);
         p->SetDragMode(dmAutomatic);
         p->SetEnabled(false);
         // Without this call the caption would be the name, P. An empty caption has no line in the
         // expected text.
         p->SetCaption("");
         // Setting Ctl3D directly also ends following the parent: the expected text has
         // `ParentCtl3D = False`, although no call here sets that property.
         p->SetCtl3D(false);
         p->SetLocked(true);
         p->SetParentShowHint(false);
         p->SetPopupMenu(menu);
         p->SetShowHint(true);
         p->SetTabStop(true);
         p->SetVisible(false);
         p->SetOnClick(TNotifyEvent(static_cast<TAuditForm*>(r), &TAuditForm::Clicked));
       },
       "  object P: TMultiPanel\r\n" +
           Lines({"Left = 0", "Top = 0", "Width = 320", "Height = 41", "Hint = 'tip'",
                  "HelpContext = 7", "Align = alTop", "Alignment = taRightJustify"}) +
           Font3DLines("Font3D", {"True", "clBtnHighlight", "clBtnShadow", "clBlack",
                                  "repeatOnShadow", "1", "1", "fontOutLineShadow"}) +
           Lines({"AutoSize = True", "Background = Back", "DlgFrame = True",
                  "FrameInner.OnChange = Clicked"}) +
           FrameLines("FrameInner", "frameRaised") +
           FrameLines("FrameOuter", "frameLightBordered") +
           Lines({"Borderwidth = 4", "DragCursor = crDefault", "DragMode = dmAutomatic",
                  "Enabled = False", "Ctl3D = False", "Locked = True", "ParentCtl3D = False",
                  "ParentShowHint = False", "PopupMenu = Menu", "ShowHint = True", "TabOrder = 0",
                  "TabStop = True", "Visible = False", "OnClick = Clicked"}) +
           "  end\r\n"},
      // The constructor's bold 12-point font is its own (ParentFont False), so it is written;
      // the colour follows the parent and is not. The frame starts as frameNone.
      {"new multi label", true, "MultiLabel1: TMultiLabel",
       [](TComponent* r) { Place<TMultiLabel>(r, "MultiLabel1"); },
       "  object MultiLabel1: TMultiLabel\r\n" +
           Lines({"Left = 0", "Top = 0", "Width = 65", "Height = 17", "Caption = 'MultiLabel1'",
                  "Font.Charset = DEFAULT_CHARSET", "Font.Color = clWindowText",
                  "Font.Height = -16", "Font.Name = 'MS Sans Serif'", "Font.Style = [fsBold]"}) +
           kDefaultFont3D + FrameLines("Frame", "frameNone") + Lines({"ParentFont = False"}) +
           "  end\r\n"},
      {"multi label with every optional setting changed", true, "L: TMultiLabel",
       [](TComponent* r) {
         // Two backgrounds with different names are used, so that a mix-up of Background and
         // FontBackground would show in the text.
         auto* bg = Place<TBackground>(r, "Back");
         auto* letters = Place<TBackground>(r, "Letters");
         auto* menu = Place<TPopupMenu>(r, "Menu");
         auto* focus = Place<TMultiPanel>(r, "Focus");
         auto* l = Place<TMultiLabel>(r, "L");
         // The label moves to the bottom edge of the 240-pixel form: with a height of 17 its Top
         // is 240 - 17 = 223, and its Width becomes 320.
         l->SetAlign(alBottom);
         l->SetAlignment(taCenter);
         l->SetCaption("&Go");
         // A colour of its own stops the label from following the parent, so both `Color =
         // clInfoBk` and `ParentColor = False` are expected.
         l->SetColor(clInfoBk);
         l->SetEnabled(false);
         l->SetFocusControl(focus);
         l->SetFontBackground(letters);
         // Once the font follows the parent, the Font lines of a new label disappear. `ParentFont
         // = True` is still written, because this property has no streamed default.
         l->SetParentFont(true);
         l->Font3D()->SetThreeDimensional(false);
         l->Frame()->SetFrameStyle(TFrameStyle::frameSolid);
         l->SetBackground(bg);
         l->SetTransparent(true);
         l->SetParentShowHint(false);
         l->SetShowHint(true);
         l->SetVisible(false);
         l->SetWordWrap(true);
         l->SetOnClick(TNotifyEvent(static_cast<TAuditForm*>(r), &TAuditForm::Clicked));
         l->SetDragMode(dmAutomatic);
         l->SetPopupMenu(menu);
         l->SetShowAccelChar(false);
       },
       "  object L: TMultiLabel\r\n" +
           Lines({"Left = 0", "Top = 223", "Width = 320", "Height = 17", "Align = alBottom",
                  "Alignment = taCenter", "Caption = '&Go'", "Color = clInfoBk", "Enabled = False",
                  "FocusControl = Focus", "FontBackground = Letters"}) +
           Font3DLines("Font3D", {"False", "clBtnHighlight", "clBtnShadow", "clBlack",
                                  "repeatOnShadow", "1", "1", "fontRaised"}) +
           FrameLines("Frame", "frameSolid") +
           Lines({"Background = Back", "Transparent = True", "ShowHint = True", "Visible = False",
                  "WordWrap = True", "OnClick = Clicked", "DragMode = dmAutomatic",
                  "ParentColor = False", "ParentFont = True", "ParentShowhint = False",
                  "Popupmenu = Menu", "ShowAccelChar = False"}) +
           "  end\r\n"},
      // BorderColor clGray and RoundSize 20 are left out; the lamp colours have no default.
      {"new button", true, "Office97Btn1: TOffice97Btn",
       [](TComponent* r) { Place<TOffice97Btn>(r, "Office97Btn1"); },
       "  object Office97Btn1: TOffice97Btn\r\n" +
           Lines({"Left = 0", "Top = 0", "Width = 100", "Height = 25", "Caption = 'Office97Btn1'",
                  "LedNormal = clNavy", "LedIn = clAqua", "LedOut = clTeal"}) +
           kDefaultFont3D + "  end\r\n"},
      {"button with every optional setting changed", true, "B: TOffice97Btn",
       [](TComponent* r) {
         auto* bg = Place<TBackground>(r, "Back");
         auto* b = Place<TOffice97Btn>(r, "B");
         b->SetCursor(crHandPoint);
         b->SetBorderColor(clBlack);
         // Changing one part of the font is enough to have all of it written: a new button has no
         // Font lines, and this one has Charset, Color, Height, Name and Style.
         b->Font()->SetColor(clMaroon);
         b->SetLedNormal(clNone);
         // Any size other than the default of 20 gets a line. Without it the button would read
         // back with 20.
         b->SetRoundSize(15);
         b->Font3D()->SetRepetition(TRepeat::repeatOnHighLight);
         b->Font3D()->SetRepetitionwidth(3);
         b->SetBackground(bg);
         b->SetEnabled(false);
         // Hints off of its own under a form with hints on: the button streams no
         // ParentShowHint, so the ShowHint line alone must bring that back.
         static_cast<TForm*>(r)->SetShowHint(true);
         b->SetShowHint(false);
         b->SetVisible(false);
         b->SetOnClick(TNotifyEvent(static_cast<TAuditForm*>(r), &TAuditForm::Clicked));
       },
       "  object B: TOffice97Btn\r\n" +
           Lines({"Left = 0", "Top = 0", "Width = 100", "Height = 25", "Cursor = crHandPoint",
                  "Caption = 'B'", "BorderColor = clBlack", "Font.Charset = DEFAULT_CHARSET",
                  "Font.Color = clMaroon", "Font.Height = -11", "Font.Name = 'MS Sans Serif'",
                  "Font.Style = []", "LedNormal = clNone", "LedIn = clAqua", "LedOut = clTeal",
                  "RoundSize = 15"}) +
           Font3DLines("Font3D", {"True", "clBtnHighlight", "clBtnShadow", "clBlack",
                                  "repeatOnHighLight", "3", "1", "fontRaised"}) +
           Lines({"Background = Back", "Enabled = False", "ShowHint = False", "Visible = False",
                  "OnClick = Clicked"}) +
           "  end\r\n"},
  };
  return cases;
}

// The parameter is an index into LayoutCases(), so a case is looked up in the shared table and not
// copied into the test.
class StreamedLayoutTest : public ::testing::TestWithParam<size_t> {};

TEST_P(StreamedLayoutTest, WritesExactlyTheTextThatTheInterfaceGives) {
  const LayoutCase& c = LayoutCases()[GetParam()];
  SCOPED_TRACE(c.name);
  TComponentPtr<TComponent> root;
  if (c.onForm) {
    auto* form = new TAuditForm(nullptr);
    // Without a border the form's inner area is its full 320 by 240, on which the expected bounds
    // of the aligned panel and label depend.
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 320, 240);
    root.reset(form);
  } else {
    root.reset(new TAuditModule(nullptr));
  }
  root->SetName("Root");
  c.make(root.get());
  // The layout is written from the root, since handlers and references to other components are
  // names that belong to it. ChildBlock then cuts out the one component under test.
  const std::string text = WriteComponentLayoutText(root.get());
  EXPECT_EQ(ChildBlock(text, c.header), c.expected);

  // The words written are the words read: the layout loads into the same settings.
  TComponentPtr<TComponent> again(CreateFromLayout(text));
  // Whole layouts are compared, the helper components included. A property whose omitted line
  // reads back as something other than its default would show up as an extra line in the second
  // text.
  EXPECT_EQ(WriteComponentLayoutText(again.get()), text);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, StreamedLayoutTest,
                         ::testing::Range<size_t>(0, LayoutCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           // GoogleTest accepts letters, digits and underscores in these names, so
                           // "new zun component" becomes "new_zun_component". The cast is needed
                           // because isalnum is undefined for negative char values.
                           std::string n = LayoutCases()[info.param].name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// A stream leaves out what equals a default, so reading one without those lines must give the
// constructor's values: a label without ParentFont keeps its own font, as it always did, and a
// Borderwidth of 0, which its setter refuses, leaves the 0 that a panel starts with.
TEST(StreamedInterfaceTest, LayoutsWithoutTheDefaultedLinesLoadTheConstructorsValues) {
  // The controls are given almost bare, so the values checked below come from their constructors.
  // Borderwidth is the one property named, to run its setter with 0.
  TComponentPtr<TComponent> root(
      CreateFromLayout("object Root: TAuditForm\r\n"
                       "  object P: TMultiPanel\r\n    Borderwidth = 0\r\n  end\r\n"
                       "  object L: TMultiLabel\r\n  end\r\n"
                       "  object B: TOffice97Btn\r\n  end\r\n"
                       "end\r\n"));
  auto* p = static_cast<TMultiPanel*>(root->FindComponent("P"));
  auto* l = static_cast<TMultiLabel*>(root->FindComponent("L"));
  auto* b = static_cast<TOffice97Btn*>(root->FindComponent("B"));
  // FindComponent is asked for three names, and the pointers are followed right after this, so a
  // missing control has to stop the test here.
  ASSERT_TRUE(p && l && b);
  EXPECT_EQ(p->Alignment(), taCenter);
  EXPECT_FALSE(p->AutoSize());
  EXPECT_EQ(p->Borderwidth(), 0);
  EXPECT_EQ(l->Alignment(), taLeftJustify);
  EXPECT_FALSE(l->Transparent());
  EXPECT_FALSE(l->WordWrap());
  EXPECT_TRUE(l->ShowAccelChar());
  EXPECT_EQ(l->Frame()->FrameStyle(), TFrameStyle::frameNone);
  EXPECT_FALSE(l->ParentFont());
  // The label's 12-point font at 96 dots per inch is 12 * 96 / 72 = 16 pixels high; the minus sign
  // marks a character height, as in Windows fonts.
  EXPECT_EQ(l->Font()->Height(), -16);
  // Must agree with the default declared for RoundSize in kClasses: a button with that value
  // writes no line, so a constructor starting elsewhere would change its corners on reading.
  EXPECT_EQ(b->RoundSize(), 20);
  EXPECT_EQ(b->BorderColor(), clGray);
}

}  // namespace
