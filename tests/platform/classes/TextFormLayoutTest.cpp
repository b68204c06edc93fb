/*
 * Checks that text layouts can be read into components, written back from them, and parsed and
 * printed as a bare tree without any objects. Many tests go through Load, which builds a new root
 * from text, and then compare the objects, the rewritten text or the error message. The root owns
 * what was read into it, so the plain pointers got from FindComponent are good only while the root
 * lives. Setter and Loaded calls land in order in the fixture's Log(), which the order test clears
 * before it reads. The last tests read several layouts over each other, as inherited forms and
 * inline frames do.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
#include "platform/classes/Streaming.h"

using namespace zun::platform;
using namespace fixture;

namespace {

// Ends each line with CR LF, the last one included, as the writer does, so results can be compared
// as whole strings.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

// The class library's style, as the writer must reproduce it byte for byte.
const std::string kCanonical = Lines({
    "object Form1: TFixForm",
    "  Tag = 7",
    "  OnDestroy = FormDestroy",
    "  object W1: TFixWidget",
    "    Size = 5",
    "    Align = faClient",
    "    Options = [foBold, foWide]",
    "    Color = clRed",
    "    Caption = 'Don'#39't'#13#10'stop'",
    "    Ratio = 1.500000000000000000",
    "    Cursor = crHelp",
    "    Settings.Width = 3",
    "    Settings.Shade = clBtnFace",
    "    Settings.Style = fsSunken",
    "    Buddy = W2",
    "    OnClick = WidgetClick",
    "    Lines.Strings = (",
    "      'first'",
    "      ''",
    "      'third')",
    "    Left = 8",
    "    Top = 16",
    "    Data = {0A0B}",
    "  end",
    "  object W2: TFixWidget",
    "    Size = 10",
    "    Enabled = False",
    "    Options = []",
    "    ParentColor = True",
    "    Caption = ",
    "      '0123456789012345678901234567890123456789012345678901234567890123' +",
    "      '45'",
    "    Ratio = -0.250000000000000000",
    "    Settings.Width = 1",
    "    Settings.Shade = 16744576",
    "    Settings.Style = fsRaised",
    "    Data = {",
    "      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F",
    "      2021}",
    "  end",
    "end",
});

// Hands the new root to the caller as owner. Errors from the read pass through as exceptions.
TComponentPtr<TComponent> Load(const std::string& text) {
  return TComponentPtr<TComponent>(CreateFromLayout(text));
}

// Turns the outcome of a read into a string, so that a table of messages can be compared. A read
// that succeeds gives "no error", which no row expects; an exception of an unrelated type is not
// caught and fails the test.
std::string ReadError(const std::string& text) {
  try {
    Load(text);
  } catch (const EReadError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(TextFormLayout, CanonicalTextRoundTripsThroughObjects) {
  auto root = Load(kCanonical);
  ASSERT_TRUE(root->Is<TFixForm>());
  // Byte for byte, so this also covers where the writer breaks: the caption of 66 characters after
  // the 64th, and the 34 bytes of Data after the 32nd.
  EXPECT_EQ(WriteComponentLayoutText(root.get()), kCanonical);
  // And through the tree alone, without objects.
  EXPECT_EQ(FormatTextLayout(ParseTextLayout(kCanonical)), kCanonical);
}

TEST(TextFormLayout, ReadingCallsSettersInStreamOrderThenFixupsThenLoaded) {
  Log().clear();
  auto root = Load(kCanonical);
  auto* w1 = static_cast<TFixWidget*>(root->FindComponent("W1"));
  auto* w2 = static_cast<TFixWidget*>(root->FindComponent("W2"));
  ASSERT_TRUE(w1 && w2);
  // Values appear as the setters get them, after names are resolved: clRed is 255, clBtnFace is
  // 2147483663 (hex 8000000F), and the set [foBold, foWide] is 1 + 4 = 5.
  std::vector<std::string> expected = {"W1.Size=5",
                                       "W1.Align=2",
                                       "W1.Options=5",
                                       "W1.Color=255",
                                       "W1.Caption=Don't\r\nstop",
                                       "W1.Ratio",
                                       "W1.Cursor=-20",
                                       "Settings.Width=3",
                                       "Settings.Shade=2147483663",
                                       "Settings.Style=2",
                                       "W1.OnClick",
                                       "W2.Size=10",
                                       "W2.Enabled=0",
                                       "W2.Options=0",
                                       "W2.ParentColor=1"};
  // Keeps just the property calls: entries with a colon are notices, and the long caption is left
  // out. The resize then cuts off what follows the expected calls; if there were too few, it adds
  // empty strings and the comparison fails.
  std::vector<std::string> got;
  for (const auto& l : Log())
    if (l.find(':') == std::string::npos && l.find("Caption=0123") == std::string::npos)
      got.push_back(l);
  got.resize(expected.size());
  EXPECT_EQ(got, expected);
  // References are set after the whole layout, while still loading; Loaded comes last.
  auto buddyW1 = std::find(Log().begin(), Log().end(), "W1.Buddy=W2");
  auto loadedW1 = std::find(Log().begin(), Log().end(), "W1.Loaded");
  auto lastProp = std::find(Log().begin(), Log().end(), "W2.Ratio");
  ASSERT_NE(buddyW1, Log().end());
  // W2.Ratio belongs to the last component, so a reference set after it was set after the ordinary
  // properties of the whole layout. If the entry were missing, lastProp would be the end and this
  // check would fail.
  EXPECT_GT(buddyW1, lastProp);
  EXPECT_GT(loadedW1, buddyW1);
  EXPECT_TRUE(w1->buddyWasSetWhileLoading);
  EXPECT_EQ(w1->Buddy(), w2);
  EXPECT_EQ(w2->Buddy(), nullptr);
  EXPECT_EQ(w1->loadedCalls, 1);
  EXPECT_FALSE(w1->Loading());
  // The reading state is cleared on the root too, not only on its components.
  EXPECT_FALSE(root->ComponentState().Contains(csReading));
  // The values themselves.
  EXPECT_EQ(w1->Lines()->ToVector(), (std::vector<std::string>{"first", "", "third"}));
  EXPECT_EQ(w1->Data(), "\x0A\x0B");
  EXPECT_EQ(w1->DesignLeft(), 8);
  EXPECT_EQ(root->Tag(), 7);
  EXPECT_EQ(w2->Settings()->Shade(), 16744576u);
  // The two pieces joined by the plus sign, 64 + 2 characters, form one string again.
  EXPECT_EQ(w2->Caption().size(), 66u);
}

TEST(TextFormLayout, ValidationRunsWhileLoadingAndDefaultsAreNotWritten) {
  auto root = Load(Lines({"object F: TFixForm", "  object W: TFixWidget", "    Size = 0",
                          "    Settings.Width = -4", "    Enabled = True", "    Align = faNone",
                          "  end", "end"}));
  auto* w = static_cast<TFixWidget*>(root->FindComponent("W"));
  EXPECT_EQ(w->Size(), 10);  // the setter dropped 0
  // The bad -4 does not get through either, although the widget was still loading when its setter
  // ran.
  EXPECT_EQ(w->Settings()->Width(), 1);
  // Enabled True, Align faNone, Cursor 0, Tag 0 equal their defaults; the rest has none.
  EXPECT_EQ(
      WriteComponentLayoutText(root.get()),
      Lines({"object F: TFixForm", "  object W: TFixWidget", "    Size = 10", "    Options = []",
             "    Color = clWindow", "    Settings.Width = 1", "    Settings.Shade = clBtnFace",
             "    Settings.Style = fsRaised", "  end", "end"}));
}

TEST(TextFormLayout, EventsBindToTheRootsMethodsAndWriteBack) {
  auto root = Load(kCanonical);
  auto* form = static_cast<TFixForm*>(root.get());
  auto* w1 = static_cast<TFixWidget*>(root->FindComponent("W1"));
  // The name in the layout was bound to the new root's own method, so the click is recorded in
  // that form.
  w1->Click();
  EXPECT_EQ(form->clicks, std::vector<std::string>{"W1"});
  EXPECT_EQ(form->OnDestroy(), TNotifyEvent(form, &TFixForm::FormDestroy));
  // A handler the root cannot name is not written.
  TFixForm other(nullptr);
  // The method has a published name, but it is bound to another form. Written by name it would
  // bind to the wrong object when read back, so the writer drops it.
  w1->SetOnClick(TNotifyEvent(&other, &TFixForm::WidgetClick));
  EXPECT_EQ(WriteComponentLayoutText(root.get()).find("OnClick"), std::string::npos);
  // A data module's OnCreate runs once its whole layout is read.
  auto created = Load(Lines({"object D: TFixForm", "  OnCreate = WidgetClick",
                             "  object W: TFixWidget", "  end", "end"}));
  // The recorded name is that of the sender, so the module passes itself to its OnCreate handler.
  EXPECT_EQ(static_cast<TFixForm*>(created.get())->clicks, std::vector<std::string>{"D"});
  // nil clears.
  auto r2 = Load(Lines({"object F: TFixForm", "  OnDestroy = nil", "end"}));
  EXPECT_FALSE(static_cast<TFixForm*>(r2.get())->OnDestroy().Assigned());
}

TEST(TextFormLayout, ReferencesToOwnerAndLaterComponents) {
  // Buddy = C2 stands before C2 exists, so references can be resolved only after all components
  // have been made.
  auto root = Load(Lines({"object Top: TFixWidget", "  Buddy = C2", "  object C1: TFixWidget",
                          "    Buddy = Owner", "  end", "  object C2: TFixWidget",
                          "    Buddy = top", "  end", "end"}));
  auto* top = static_cast<TFixWidget*>(root.get());
  auto* c1 = static_cast<TFixWidget*>(root->FindComponent("C1"));
  auto* c2 = static_cast<TFixWidget*>(root->FindComponent("C2"));
  EXPECT_EQ(top->Buddy(), c2);
  // Owner is a word of its own in a reference and means the component's owner, which here is the
  // root.
  EXPECT_EQ(c1->Buddy(), top);
  // The root can also be named directly, and letter case does not matter.
  EXPECT_EQ(c2->Buddy(), top);
  std::string out = WriteComponentLayoutText(root.get());
  EXPECT_NE(out.find("  object C1: TFixWidget\r\n"), std::string::npos) << out;
  // The writer prefers the word Owner to the root's name, so the text stays right if the root is
  // renamed.
  EXPECT_NE(out.find("    Buddy = Owner\r\n"), std::string::npos) << out;
  // Removing the target clears the reference and the writer leaves it out.
  TComponent::Free(c2);
  EXPECT_EQ(top->Buddy(), nullptr);
  EXPECT_EQ(WriteComponentLayoutText(root.get()).find("Buddy = C2"), std::string::npos);
}

TEST(TextFormLayout, ReferenceIntoAnotherRootWaitsUntilItLoads) {
  // A dotted name points into another root. That root may be loaded later, so the missing B is no
  // error here, unlike a missing plain name, which is.
  auto first = Load(
      Lines({"object A: TFixForm", "  object W: TFixWidget", "    Buddy = B.X", "  end", "end"}));
  auto* w = static_cast<TFixWidget*>(first->FindComponent("W"));
  EXPECT_EQ(w->Buddy(), nullptr);
  auto second = Load(Lines({"object B: TFixForm", "  object X: TFixWidget", "  end", "end"}));
  // Loading B also settles the references in other roots that were waiting for it; nothing has to
  // be called on the first root.
  EXPECT_EQ(w->Buddy(), second->FindComponent("X"));
  EXPECT_EQ(FindGlobalComponent("b"), second.get());
  EXPECT_NE(WriteComponentLayoutText(first.get()).find("    Buddy = B.X\r\n"), std::string::npos);
  // Freeing the second root has two effects checked below: the widget in the first root is told
  // and drops its reference, and the root can no longer be found by name.
  second.reset();
  EXPECT_EQ(w->Buddy(), nullptr);
  EXPECT_EQ(FindGlobalComponent("B"), nullptr);
}

TEST(TextFormLayout, ReadsTheOtherWritersStyle) {
  // Doubled quotes, unwrapped strings, brackets on their own lines, lower-case keywords,
  // tabs, LF line ends, multi-line binary under 32 bytes, $hex and joined fragments.
  std::string text =
      "OBJECT F: TFixForm\n"
      "\tobject W: TFixWidget\n"
      "\t\tCaption = 'Don''t' + ' go'\n"
      "\t\tSize = $1F\n"
      "\t\tSettings.Shade = -16\n"
      "\t\tlines.strings = (\n"
      "\t\t\t'a'\n"
      "\t\t)\n"
      "\t\tData = {\n"
      "\t\t\t0A 0B\n"
      "\t\t}\n"
      "\t\tOptions = [ foitalic ]\n"
      "\t\tAlign = FACLIENT\n"
      "\t\tleft = 3\n"
      "\tEND\n"
      "End\n";
  // Keywords, property names, enum names and set elements are all matched without regard to letter
  // case.
  auto root = Load(text);
  auto* w = static_cast<TFixWidget*>(root->FindComponent("W"));
  // A doubled quote inside quotes stands for one quote, and pieces joined by a plus sign are read
  // as one string.
  EXPECT_EQ(w->Caption(), "Don't go");
  // Hex 1F is 16 + 15 = 31.
  EXPECT_EQ(w->Size(), 31);
  EXPECT_EQ(w->Settings()->Shade(), TColor(-16));
  EXPECT_EQ(w->Lines()->Count(), 1);
  EXPECT_EQ(w->Data(), "\x0A\x0B");
  EXPECT_EQ(w->Options(), TFixOptions{TFixOption::foItalic});
  EXPECT_EQ(w->Align(), TFixAlign::faClient);
  EXPECT_EQ(w->DesignLeft(), 3);
}

TEST(TextFormLayout, StringsAreQuotedAndWrappedAsTheClassLibraryDoes) {
  // A quote, a control character or a non-ASCII character leaves the quoted part and is written by
  // number, so the apostrophe becomes #39. Up to 64 characters stay on the property's line; with
  // 65 the value moves to its own lines and is broken after the 64th.
  struct Row {
    std::string value;
    std::string text;
  } rows[] = {
      {"", "''"},
      {"It's", "'It'#39's'"},
      {"a\tb", "'a'#9'b'"},
      {"caf\xC3\xA9", "'caf'#233"},  // non-ASCII text goes wide, as #nnn
      {std::string(64, 'x'), "'" + std::string(64, 'x') + "'"},
      {std::string(65, 'x'), "\r\n    '" + std::string(64, 'x') + "' +\r\n    'x'"},
  };
  for (const auto& r : rows) {
    TFixWidget w(nullptr);
    w.SetName("W");
    w.SetCaption(r.value);
    std::string out = WriteComponentLayoutText(&w);
    // An empty caption is not written at all, so there is no text to look for; that row checks
    // only that it reads back as empty.
    if (!r.value.empty()) {
      EXPECT_NE(out.find("  Caption = " + r.text + "\r\n"), std::string::npos) << out;
    }
    auto back = Load(out);
    EXPECT_EQ(static_cast<TFixWidget*>(back.get())->Caption(), r.value);
  }
}

TEST(TextFormLayout, LongStringsOfUtf8BreakBetweenCharacters) {
  // Other writers keep UTF-8 in quotes; a break counted in bytes once cut a character in two,
  // which the text then held as invalid UTF-8 and which a wide string lost.
  const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC";
  // Lengths are in bytes. In the first row, 63 + 2 = 65, so a break after exactly 64 would split
  // the character, and the piece is allowed to grow to 65. In the last row the break waits for at
  // most three continuation bytes, as many as the longest UTF-8 character has, and the other two
  // go to the next piece.
  struct Row {
    std::string value, text;
  } rows[] = {
      {std::string(63, 'x') + e + "y", "'" + std::string(63, 'x') + e + "' +\r\n    'y'"},
      {std::string(62, 'x') + euro + "y", "'" + std::string(62, 'x') + euro + "' +\r\n    'y'"},
      {std::string(64, 'x') + e, "'" + std::string(64, 'x') + "' +\r\n    '" + e + "'"},
      // Continuation bytes that belong to no character stop being waited for.
      {std::string(64, 'x') + std::string(5, '\x80'),
       "'" + std::string(64, 'x') + std::string(3, '\x80') + "' +\r\n    '\x80\x80'"},
  };
  for (const Row& r : rows) {
    const std::string layout = "object A: TB\r\n  S = '" + r.value + "'\r\nend\r\n";
    // Goes through the tree alone, so the class TB and the property S need not exist anywhere.
    const std::string text = FormatTextLayout(ParseTextLayout(layout));
    EXPECT_EQ(text, "object A: TB\r\n  S = \r\n    " + r.text + "\r\nend\r\n");
    // Wherever the break falls, joining the pieces must give back the same bytes.
    EXPECT_EQ(ParseTextLayout(text).Props[0].Value.Str, r.value);
  }
  // A later wide piece turns the whole string wide, each piece converted on its own: the
  // character must be whole in its piece.
  std::string text = FormatTextLayout(
      ParseTextLayout("object A: TB\r\n  S = '" + std::string(63, 'x') + e + "y'\r\nend\r\n"));
  // The 3 skips the quoted piece 'y', so the number follows it directly; 8364 is hex 20AC, the
  // euro sign.
  text.insert(text.find("'y'") + 3, "#8364");
  EXPECT_EQ(ParseTextLayout(text).Props[0].Value.WStr, std::u16string(63, u'x') + u"\u00E9y\u20AC");
}

TEST(TextFormLayout, ErrorsNameTheLineComponentAndProperty) {
  auto in = [](const char* body) {
    return Lines({"object F: TFixForm", "  object W: TFixWidget", "    Size = 1"}) + body +
           Lines({"  end", "end"});
  };
  // Each row has one fault, and the line is the one where reading had to stop: a string missing
  // after a plus sign is reported on the next line, a missing end one line past the text.
  // 4294967296 is one more than 32 bits can hold. Buddy = F names a component that exists but has
  // the wrong class, and Unpublished is a method the form has but does not publish.
  struct Row {
    std::string text;
    std::string message;
  } rows[] = {
      {in("    Size = 'x'\r\n"), "Error reading W.Size: Invalid property value on line 4"},
      {in("    Size = 4294967296\r\n"), "Error reading W.Size: Invalid property value on line 4"},
      {in("    Nope = 1\r\n"), "Error reading W.Nope: Property Nope does not exist on line 4"},
      {in("    Align = faBogus\r\n"), "Error reading W.Align: Invalid property value on line 4"},
      {in("    Enabled = 1\r\n"), "Error reading W.Enabled: Invalid property value on line 4"},
      {in("    Options = [foBold, foNope]\r\n"),
       "Error reading W.Options: Invalid property value on line 4"},
      {in("    Settings.Nope = 1\r\n"),
       "Error reading W.Settings.Nope: Property Nope does not exist on line 4"},
      {in("    Caption.X = 1\r\n"), "Error reading W.Caption.X: Invalid property path on line 4"},
      {in("    Color = clNothing\r\n"), "Error reading W.Color: Invalid property value on line 4"},
      {in("\r\n    Buddy = Missing\r\n"),
       "Error reading W.Buddy: Invalid property value on line 5"},
      {in("    Buddy = F\r\n"), "Error reading W.Buddy: Invalid property value on line 4"},
      {in("    OnClick = NoSuch\r\n"), "Error reading W.OnClick: Invalid property value on line 4"},
      {in("    OnClick = Unpublished\r\n"),
       "Error reading W.OnClick: Invalid property value on line 4"},
      {in("    Data = {626164}\r\n"), "Error reading W.Data: Bitmap image is not valid on line 4"},
      {in("    Lines.Strings = (1)\r\n"),
       "Error reading W.Lines.Strings: Invalid property value on line 4"},
      {in("    object X: TNoSuchClass\r\n    end\r\n"), "Class TNoSuchClass not found on line 4"},
      {in("    object W: TFixWidget\r\n    end\r\n"),
       "A component named W already exists on line 4"},
      {in("    object 9: TFixWidget\r\n    end\r\n"), "Identifier expected on line 4"},
      {in("    Size 4\r\n"), "'=' expected on line 4"},
      {in("    Caption = 'abc\r\n'\r\n"), "Invalid string constant on line 4"},
      {in("    Data = {0A0}\r\n"), "Invalid binary value on line 4"},
      {in("    Data = {0G}\r\n"), "Invalid binary value on line 4"},
      {in("    Caption = 'a' +\r\n    Size = 1\r\n"), "String expected on line 5"},
      {in("    Options = [foBold foWide]\r\n"), "',' expected on line 4"},
      {in("    Size = )\r\n"), "Invalid property value on line 4"},
      // Found by fuzzing: a single or date beyond its type came back as infinity, which has
      // no text form.
      {in("    Size = 1E39s\r\n"), "'1E39' is not a valid floating point value on line 4"},
      {in("    Size = -2E308d\r\n"), "'-2E308' is not a valid floating point value on line 4"},
      {Lines({"object F: TFixForm", "  object W: TFixWidget"}), "'end' expected on line 3"},
      {Lines({"object F: TFixForm", "end", "end"}), "Text after the end of the layout on line 3"},
      {Lines({"thing F: TFixForm", "end"}), "'object' expected on line 1"},
      {"", "'object' expected on line 1"},
  };
  for (const auto& r : rows) EXPECT_EQ(ReadError(r.text), r.message) << r.text;
}

TEST(TextFormLayout, UnknownRootClassAndFailedReadsFreeWhatTheyBuilt) {
  try {
    Load(Lines({"", "object X: TNoSuchRoot", "end"}));
    ADD_FAILURE();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class TNoSuchRoot not found on line 2");
    EXPECT_EQ(e.Line(), 2);
    // The line and the bare message are available separately, so a caller can use its own wording
    // without cutting up the text of what().
    EXPECT_EQ(e.Detail(), "Class TNoSuchRoot not found");
  }
  // Reading into an existing root: the components made by the failed read are gone again.
  TComponentPtr<TFixForm> form(new TFixForm(nullptr));
  // A is already complete when the bad value in B is met, so undoing the read has to remove
  // finished components as well as the broken one.
  EXPECT_THROW(ReadComponentLayout(
                   form.get(), Lines({"object F: TFixForm", "  object A: TFixWidget", "  end",
                                      "  object B: TFixWidget", "    Size = x", "  end", "end"})),
               EReadError);
  EXPECT_EQ(form->ComponentCount(), 0);
  // The caller's root survives the failure and must not be left in the loading state, in which
  // setters may behave differently.
  EXPECT_FALSE(form->Loading());
  // A reference to a waiting root from a failed read does not outlive it.
  EXPECT_THROW(
      Load(Lines({"object A: TFixForm", "  object W: TFixWidget", "    Buddy = Later.X", "  end",
                  "  object V: TFixWidget", "    Buddy = Missing", "  end", "end"})),
      EReadError);
  // W had asked for Later.X before the reference in V failed the read, and W has been freed since.
  // An entry still waiting for Later would now write to freed memory.
  auto later = Load(Lines({"object Later: TFixForm", "  object X: TFixWidget", "  end", "end"}));
  EXPECT_EQ(later->ComponentCount(), 1);
}

// Nested objects, lists and items all come under one limit, which has to be checked on the way
// down, before the recursion uses up the stack.
TEST(TextFormLayout, NestingDeeperThan256IsAnErrorNotAStackOverflow) {
  std::string objects;
  for (int i = 0; i < 300; ++i) objects += "object A" + std::to_string(i) + ": TFixWidget\r\n";
  for (int i = 0; i < 300; ++i) objects += "end\r\n";
  EXPECT_EQ(ReadError(objects), "Layout nested deeper than 256 levels on line 257");
  // None of the brackets is closed, yet the error is about depth: the limit is met long before the
  // end of the text.
  std::string lists = "object F: TFixForm\r\n  X = " + std::string(100000, '(');
  EXPECT_EQ(ReadError(lists), "Layout nested deeper than 256 levels on line 2");
  std::string items = "object F: TFixForm\r\n  X = ";
  // Each round opens a collection, an item and a property whose value is the next collection, so
  // two kinds of nesting alternate here.
  for (int i = 0; i < 300; ++i) items += "< item Y = ";
  EXPECT_EQ(ReadError(items), "Layout nested deeper than 256 levels on line 2");
}

TEST(TextFormLayout, EmptyStringListAndEmptyBinaryWriteNothing) {
  TFixWidget w(nullptr);
  w.SetName("W");
  // These properties have no default value to compare with; being empty is what keeps them out of
  // the text.
  std::string out = WriteComponentLayoutText(&w);
  EXPECT_EQ(out.find("Lines"), std::string::npos);
  EXPECT_EQ(out.find("Data"), std::string::npos);
  w.Lines()->Add("x");
  EXPECT_NE(WriteComponentLayoutText(&w).find("  Lines.Strings = (\r\n    'x')\r\n"),
            std::string::npos);
}

TEST(TextFormLayout, ValueKindsSurviveTheTree) {
  // Kinds the objects here never produce still parse and print back unchanged.
  std::string text = Lines({
      "object X: TUnregistered [2]",
      "  A = 1.250000000000000000",
      "  B = 2.5s",
      "  C = 15000c",
      "  D = 45000.5d",
      "  E = -9223372036854775808",
      "  F = Form2.Button1",
      "  G = <",
      "    item",
      "      Width = 50",
      "    end",
      "    item [3]",
      "      Caption = 'x'",
      "    end>",
      "  H = <>",
      "  I = ()",
      "  J = (",
      "    1",
      "    (",
      "      'a')",
      "    [a, b])",
      "  K = {}",
      "  L = nil",
      "  M = 0.000010000000000000",
      "  inherited Y: TB",
      "  end",
      "  inline Z: TC",
      "  end",
      "end",
  });
  // Suffixes, item numbers, empty brackets and the number of decimals must all be kept in the
  // tree, or the printed text would differ.
  EXPECT_EQ(FormatTextLayout(ParseTextLayout(text)), text);
  TLayoutObject tree = ParseTextLayout(text);
  // The number in brackets after the class name is kept apart from the name, as the object's place
  // among its siblings.
  EXPECT_EQ(tree.ChildPos, 2);
  EXPECT_EQ(tree.Props[2].Value.Type, vaCurrency);
  // The digits without their sign are one more than the largest 64-bit integer, so the sign has to
  // be taken into account when the range is checked.
  EXPECT_EQ(tree.Props[4].Value.Type, vaInt64);
  EXPECT_EQ(tree.Children[0].Flags, ffInherited);
}

TEST(TextFormLayout, AnInheritedReadTakesUpTheAncestorsComponentsAndLoadsOnce) {
  const TLayoutObject base =
      ParseTextLayout(Lines({"object Base: TFixForm", "  Tag = 1", "  object W: TFixWidget",
                             "    Size = 3", "    Caption = 'base'", "  end", "end"}));
  const TLayoutObject derived = ParseTextLayout(
      Lines({"inherited Derived: TFixForm", "  inherited W: TFixWidget", "    Size = 4",
             "    Buddy = V", "  end", "  object V: TFixWidget", "  end", "end"}));
  TComponentPtr<TFixForm> form(new TFixForm(nullptr));
  // The order matters: the ancestor comes first and makes the components, and the derived layout
  // then finds them by name and writes over them.
  ReadComponentLayouts(form.get(), {&base, &derived}, {});
  EXPECT_EQ(form->Name(), "Derived") << "the last layout names the root";
  EXPECT_EQ(form->Tag(), 1);
  // W was taken up and only V was added; making a second W would give three components or a name
  // clash.
  ASSERT_EQ(form->ComponentCount(), 2);
  auto* w = static_cast<TFixWidget*>(form->FindComponent("W"));
  // Size goes from 3 to 4, while Caption, which the derived layout does not mention, keeps the
  // ancestor's value.
  EXPECT_EQ(w->Size(), 4);
  EXPECT_EQ(w->Caption(), "base");
  EXPECT_EQ(w->Buddy(), form->FindComponent("V"));
  // Loaded must wait for the last layout: after the first one alone, Size and Buddy would not yet
  // have their final values.
  EXPECT_EQ(w->loadedCalls, 1);

  // Alone, the derived layout names an ancestor that is not there; nothing it made stays.
  TComponentPtr<TFixForm> alone(new TFixForm(nullptr));
  try {
    ReadComponentLayouts(alone.get(), {&derived}, {});
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Ancestor for 'W' not found on line 2");
  }
  // The root stays with the caller, but V and anything else the failed read may have made is gone.
  EXPECT_EQ(alone->ComponentCount(), 0);
}

TEST(TextFormLayout, AnInlineFrameIsItsOwnLayoutWithTheBlockOverIt) {
  const TLayoutObject frame = ParseTextLayout(
      Lines({"object Frame: TFixFrame", "  Size = 20", "  object Part: TFixWidget", "    Size = 1",
             "    Buddy = Other", "  end", "  object Other: TFixWidget", "  end", "end"}));
  const TLayoutObject form =
      ParseTextLayout(Lines({"object F: TFixForm", "  inline One: TFixFrame", "    Caption = 'one'",
                             "    inherited Part: TFixWidget", "      Size = 2", "    end", "  end",
                             "  inline Two: TFixFrame", "  end", "end"}));
  TLayoutReadOptions options;
  // Returns a pointer to the tree captured by reference, so the frame layout has to live until the
  // read is over. Null means that the class has no layout of its own.
  options.FindFrameLayout = [&](std::string_view cls) {
    return cls == "TFixFrame" ? &frame : nullptr;
  };
  // The class to build for a frame. TFixFrame is just a name in the text here, which is why the
  // casts below are to TFixWidget.
  options.FrameClass = &TFixWidget::StaticClassInfo();
  TComponentPtr<TFixForm> root(new TFixForm(nullptr));
  ReadComponentLayout(root.get(), form, options);
  auto* one = static_cast<TFixWidget*>(root->FindComponent("One"));
  auto* two = static_cast<TFixWidget*>(root->FindComponent("Two"));
  ASSERT_TRUE(one && two);
  // Comes from the frame's own layout, while the caption below comes from the block in the form,
  // which is applied on top.
  EXPECT_EQ(one->Size(), 20);
  EXPECT_EQ(one->Caption(), "one");
  // Each frame owns its own parts, under the same names; references stay inside the frame.
  auto* part1 = static_cast<TFixWidget*>(one->FindComponent("Part"));
  auto* part2 = static_cast<TFixWidget*>(two->FindComponent("Part"));
  ASSERT_TRUE(part1 && part2);
  // The override in the block of One reaches only that copy: it goes from 1 to 2, and the Part of
  // Two keeps 1.
  EXPECT_EQ(part1->Size(), 2);
  EXPECT_EQ(part2->Size(), 1);
  // The frame layout says just Other, and each copy must find the one in its own frame. Resolved
  // from the form's root, the name would be missing or shared by both.
  EXPECT_EQ(part1->Buddy(), one->FindComponent("Other"));
  EXPECT_EQ(part2->Buddy(), two->FindComponent("Other"));
  // Two layouts wrote to this part, the frame's and the form's, yet Loaded runs once, after both.
  EXPECT_EQ(part1->loadedCalls, 1);
  EXPECT_EQ(one->loadedCalls, 1);
}
