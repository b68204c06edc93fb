/*
 * Checks how pens, brushes and fonts hold their settings, report changes, copy themselves and turn
 * into the records a drawing context takes. Where notifications matter, a Listener is attached
 * through SetOnChange, a setter or Assign runs, and the recorded senders show how many reports
 * came and from which object. The colour test alters the shared system colours and puts them back
 * before it goes on. The last test reads the published property tables by name, down to writing a
 * set through its ordinal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"

using namespace zun::platform;

namespace {

// Records every change notification with its sender.
struct Listener : TObject {
  std::vector<TObject*> senders;
  void Changed(TObject* sender) { senders.push_back(sender); }
  // The event holds this listener's address, so the listener has to outlive the attachment or be
  // detached first.
  TNotifyEvent Event() { return TNotifyEvent(this, &Listener::Changed); }
};

std::vector<std::string> PropertyNames(const TClassInfo& info) {
  std::vector<std::string> names;
  for (const TPropInfo* p : info.Properties) names.push_back(p->Name);
  return names;
}

// Turns a failed Assign into its message so that a test can compare it as a string. An exception
// of another type passes through and fails the test, and a successful Assign gives "no error",
// which matches none of the expected messages.
std::string AssignErrorOf(TPersistent& dest, const TPersistent* source) {
  try {
    dest.Assign(source);
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "no error";
}

}  // namespace

TEST(GraphicsObjects, StartWithTheClassLibraryDefaults) {
  TPen pen;
  EXPECT_EQ(pen.Color(), clBlack);
  EXPECT_EQ(pen.Mode(), pmCopy);
  EXPECT_EQ(pen.Style(), psSolid);
  EXPECT_EQ(pen.Width(), 1);

  TBrush brush;
  EXPECT_EQ(brush.Color(), clWhite);
  EXPECT_EQ(brush.Style(), bsSolid);

  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  // Height and Size are two views of one setting: 8 points at 96 dpi are 10.67 pixels, stored as
  // -11, and -11 reads back as 8.25, rounded to 8.
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(font.Pitch(), fpDefault);
  EXPECT_EQ(font.Style(), 0);
  EXPECT_FALSE(font.OnChange().Assigned());
}

// The rows run in order on three shared objects, so each starts from what the rows before it left.
// The two "again" rows rely on this: they store a value that is already there and still expect a
// notification, so a setter may not skip equal values.
TEST(GraphicsObjects, EveryStoredWriteNotifiesOnceWithTheObjectAsSender) {
  TPen pen;
  TBrush brush;
  TFont font;
  struct Write {
    const char* what;
    TGraphicsObject* object;
    std::function<void()> write;
    // Reads the value back through a getter. The Font.Size row reads Height instead, since 10
    // points must arrive as -13.
    std::function<bool()> stored;
  };
  const std::vector<Write> writes = {
      {"Pen.Color", &pen, [&] { pen.SetColor(clRed); }, [&] { return pen.Color() == clRed; }},
      {"Pen.Color again", &pen, [&] { pen.SetColor(clRed); }, [&] { return pen.Color() == clRed; }},
      {"Pen.Mode", &pen, [&] { pen.SetMode(pmXor); }, [&] { return pen.Mode() == pmXor; }},
      {"Pen.Style", &pen, [&] { pen.SetStyle(psClear); }, [&] { return pen.Style() == psClear; }},
      {"Pen.Width", &pen, [&] { pen.SetWidth(3); }, [&] { return pen.Width() == 3; }},
      {"Pen.Width 0", &pen, [&] { pen.SetWidth(0); }, [&] { return pen.Width() == 0; }},
      {"Brush.Color", &brush, [&] { brush.SetColor(clBtnFace); },
       [&] { return brush.Color() == clBtnFace; }},
      {"Brush.Style", &brush, [&] { brush.SetStyle(bsCross); },
       [&] { return brush.Style() == bsCross; }},
      {"Font.Charset", &font, [&] { font.SetCharset(SYMBOL_CHARSET); },
       [&] { return font.Charset() == SYMBOL_CHARSET; }},
      {"Font.Color", &font, [&] { font.SetColor(clOlive); },
       [&] { return font.Color() == clOlive; }},
      {"Font.Height", &font, [&] { font.SetHeight(-16); }, [&] { return font.Height() == -16; }},
      {"Font.Name", &font, [&] { font.SetName("Arial"); }, [&] { return font.Name() == "Arial"; }},
      {"Font.Pitch", &font, [&] { font.SetPitch(fpFixed); },
       [&] { return font.Pitch() == fpFixed; }},
      {"Font.Size", &font, [&] { font.SetSize(10); }, [&] { return font.Height() == -13; }},
      {"Font.Style", &font, [&] { font.SetStyle(fsBold | fsItalic); },
       [&] { return font.Style() == (fsBold | fsItalic); }},
      {"Font.Style again", &font, [&] { font.SetStyle(fsBold | fsItalic); },
       [&] { return font.Style() == (fsBold | fsItalic); }},
  };
  for (const Write& w : writes) {
    Listener l;
    w.object->SetOnChange(l.Event());
    w.write();
    EXPECT_TRUE(w.stored()) << w.what;
    ASSERT_EQ(l.senders.size(), 1u) << w.what;
    EXPECT_EQ(l.senders[0], w.object) << w.what;
    // The listener dies at the end of this pass while the object lives on, so the event must be
    // cleared first.
    w.object->SetOnChange(nullptr);
  }
}

TEST(GraphicsObjects, DroppedWritesChangeNothingAndStaySilent) {
  Listener l;
  TPen pen;
  // Set before the event is attached, so this accepted write does not reach the listener, whose
  // list must end up empty.
  pen.SetWidth(4);
  pen.SetOnChange(l.Event());
  pen.SetWidth(-1);
  EXPECT_EQ(pen.Width(), 4);

  TFont font;
  font.SetOnChange(l.Event());
  font.SetName("");
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_TRUE(l.senders.empty());
}

TEST(GraphicsObjects, ColouringAHollowBrushMakesItSolid) {
  TBrush brush;
  brush.SetStyle(bsClear);
  brush.SetColor(clRed);
  EXPECT_EQ(brush.Style(), bsSolid);
  brush.SetStyle(bsDiagCross);
  brush.SetColor(clBlue);
  EXPECT_EQ(brush.Style(), bsDiagCross);  // only a hollow brush turns solid
}

TEST(GraphicsObjects, FontSizeAndHeightFollowTheNinetySixDpiRule) {
  struct Row {
    int32_t size, height;
  };
  // Height = -MulDiv(Size, 96, 72); the remainder rounds half away from zero.
  for (Row r :
       {Row{8, -11}, Row{9, -12}, Row{10, -13}, Row{12, -16}, Row{1, -1}, Row{0, 0}, Row{-9, 12}}) {
    TFont font;
    font.SetSize(r.size);
    EXPECT_EQ(font.Height(), r.height) << "size " << r.size;
  }
  // Size = -MulDiv(Height, 72, 96); a positive (cell) height gives a negative size.
  for (Row r : {Row{8, -11}, Row{10, -13}, Row{12, -16}, Row{11, -14}, Row{-15, 20}}) {
    TFont font;
    // Height -14 is the half case: 1008 / 96 = 10.5, which rounds to 11.
    font.SetHeight(r.height);
    EXPECT_EQ(font.Size(), r.size) << "height " << r.height;
  }
}

TEST(GraphicsObjects, AssignCopiesEverySettingButTheEventAndNotifiesOnce) {
  Listener source, target;
  TFont a, b;
  // The source gets a listener of its own, so that its event differs from the target's and a
  // copied event would show in the OnChange comparison below.
  a.SetOnChange(source.Event());
  a.SetName("DejaVu Sans");
  a.SetHeight(-20);
  a.SetStyle(fsUnderline | fsStrikeOut);
  a.SetPitch(fpVariable);
  a.SetCharset(RUSSIAN_CHARSET);
  a.SetColor(clNavy);
  b.SetOnChange(target.Event());
  b.Assign(&a);
  EXPECT_EQ(b.ToLogFont(), a.ToLogFont());
  // Six settings were written on the source, yet the target reports a single change, not one per
  // setting.
  ASSERT_EQ(target.senders.size(), 1u);
  EXPECT_EQ(target.senders[0], &b);
  EXPECT_EQ(b.OnChange(), target.Event());
  a.SetHeight(-9);  // a copy, not a view
  EXPECT_EQ(b.Height(), -20);

  TPen p, q;
  p.SetColor(clAqua);
  p.SetMode(pmNotXor);
  p.SetStyle(psDot);
  p.SetWidth(5);
  Listener pl;
  q.SetOnChange(pl.Event());
  q.Assign(&p);
  EXPECT_EQ(q.ToLogPen(), p.ToLogPen());
  EXPECT_EQ(q.Mode(), pmNotXor);
  EXPECT_EQ(pl.senders.size(), 1u);

  TBrush r, s;
  r.SetColor(clMaroon);
  r.SetStyle(bsBDiagonal);
  Listener bl;
  s.SetOnChange(bl.Event());
  s.Assign(&r);
  EXPECT_EQ(s.Color(), clMaroon);
  EXPECT_EQ(s.Style(), bsBDiagonal);
  EXPECT_EQ(bl.senders.size(), 1u);
}

TEST(GraphicsObjects, AssignFromAnotherClassOrNothingFailsAndChangesNothing) {
  TPen pen;
  TBrush brush;
  TFont font;
  // One listener serves all three objects, so a single empty list at the end proves that none of
  // them reported anything.
  Listener l;
  pen.SetColor(clRed);
  pen.SetOnChange(l.Event());
  font.SetOnChange(l.Event());
  brush.SetOnChange(l.Event());
  EXPECT_EQ(AssignErrorOf(pen, &brush), "Cannot assign a TBrush to a TPen");
  EXPECT_EQ(AssignErrorOf(font, nullptr), "Cannot assign a nil to a TFont");
  EXPECT_EQ(AssignErrorOf(brush, &font), "Cannot assign a TFont to a TBrush");
  EXPECT_EQ(pen.Color(), clRed);
  EXPECT_TRUE(l.senders.empty());
}

TEST(GraphicsObjects, ContextObjectsResolveTheirColourWhenMade) {
  TBrush brush;
  brush.SetColor(clBtnFace);
  EXPECT_EQ(brush.ToLogBrush(), (LogBrush{BrushKind::Solid, 0xC0C0C0, 0}));
  // The brush is not touched between the two checks. It keeps clBtnFace and looks the colour up in
  // each ToLogBrush call, so a new system colour shows at once.
  SetSysColor(COLOR_BTNFACE, RGB(1, 2, 3));
  EXPECT_EQ(brush.ToLogBrush().color, RGB(1, 2, 3));
  // The system colours outlive this test, so later tests would see the altered one without this
  // reset.
  ResetSysColors();

  struct Row {
    TBrushStyle style;
    BrushKind kind;
    int hatch;
  };
  for (Row r :
       {Row{bsClear, BrushKind::Hollow, 0}, Row{bsHorizontal, BrushKind::Hatched, HS_HORIZONTAL},
        Row{bsVertical, BrushKind::Hatched, HS_VERTICAL},
        Row{bsFDiagonal, BrushKind::Hatched, HS_FDIAGONAL},
        Row{bsBDiagonal, BrushKind::Hatched, HS_BDIAGONAL},
        Row{bsCross, BrushKind::Hatched, HS_CROSS},
        Row{bsDiagCross, BrushKind::Hatched, HS_DIAGCROSS}}) {
    brush.SetStyle(r.style);
    EXPECT_EQ(brush.ToLogBrush().kind, r.kind) << int(r.style);
    EXPECT_EQ(brush.ToLogBrush().hatch, r.hatch) << int(r.style);
  }

  TPen pen;
  pen.SetColor(clHighlight);
  pen.SetStyle(psClear);
  pen.SetWidth(2);
  // A clear pen becomes a null pen but still carries its width and its resolved colour.
  EXPECT_EQ(pen.ToLogPen(), (LogPen{PenStyle::Null, 2, RGB(0, 0, 0x80)}));
  EXPECT_EQ(PenModeToRop2(pmCopy), R2_COPYPEN);
  EXPECT_EQ(PenModeToRop2(pmXor), R2_XORPEN);
  EXPECT_EQ(PenModeToRop2(pmNotMask), R2_NOTMASKPEN);
  EXPECT_EQ(PenModeToRop2(pmMergePenNot), R2_MERGEPENNOT);
}

TEST(GraphicsObjects, PublishTheirPropertiesAsTheClassLibraryStreamsThem) {
  EXPECT_EQ(PropertyNames(TPen::StaticClassInfo()),
            (std::vector<std::string>{"Color", "Mode", "Style", "Width"}));
  EXPECT_EQ(PropertyNames(TBrush::StaticClassInfo()), (std::vector<std::string>{"Color", "Style"}));
  EXPECT_EQ(
      PropertyNames(TFont::StaticClassInfo()),
      (std::vector<std::string>{"Charset", "Color", "Height", "Name", "Pitch", "Size", "Style"}));
  for (const char* name : {"TPen", "TBrush", "TFont"}) EXPECT_NE(GetClass(name), nullptr) << name;

  const TClassInfo& font = TFont::StaticClassInfo();
  TFont f;
  // Size is published but not stored: it is worked out from Height, and writing both would store
  // one setting twice.
  EXPECT_FALSE(font.FindProperty("Size")->IsStored(f));
  EXPECT_EQ(font.FindProperty("Pitch")->DefaultOrd, 0);
  EXPECT_FALSE(font.FindProperty("Height")->DefaultOrd.has_value());  // always written
  // Matches the width of a new TPen. A value equal to its default can be left out of a stream, so
  // the two have to agree.
  EXPECT_EQ(TPen::StaticClassInfo().FindProperty("Width")->DefaultOrd, 1);
  EXPECT_EQ(TBrush::StaticClassInfo().FindProperty("Color")->DefaultOrd, int64_t(clWhite));

  // The style set streams by ordinal: [fsBold, fsUnderline] is bits 0 and 2.
  const TPropInfo* style = font.FindProperty("Style");
  ASSERT_EQ(style->Kind, TTypeKind::Set);
  EXPECT_EQ(style->ValueNames,
            (std::vector<std::string>{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}));
  style->SetOrd(f, 0b101);
  EXPECT_EQ(f.Style(), fsBold | fsUnderline);
  EXPECT_EQ(style->GetOrd(f), 0b101);

  const TPropInfo* charset = font.FindProperty("Charset");
  ASSERT_NE(charset->IdentNames, nullptr);
  EXPECT_EQ(IntToIdent(*charset->IdentNames, 1), "DEFAULT_CHARSET");
  // The lower-case spelling must be found too, so this lookup ignores case, while turning a number
  // into a name gives the capitals.
  EXPECT_EQ(IdentToInt(*charset->IdentNames, "oem_charset"), 255);
  EXPECT_EQ(charset->MaxValue, 255);
}
