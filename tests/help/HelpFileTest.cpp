// The collection's help as the build leaves it in build/help: every link resolves, both topics
// of the Help commands are anchors of the main page, every class has its section with a table
// of its published properties and their defaults as a new object has them, and the real
// zun-host opens the registered page at its topics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "addin/HostRun.h"
#include "addin/HostWithBrowser.h"
#include "controls/ZunTMultiLabel.h"
#include "controls/ZunTMultiPanel.h"
#include "controls/ZunTOffice97Btn.h"
#include "decoration/ZunClasses.h"
#include "decoration/ZunTBackground.h"
#include "platform/classes/Streaming.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "registry/ZunTRegEntry.h"

using namespace zun;
using namespace zun::platform;
namespace fs = std::filesystem;

namespace {

// Page names, picture paths and link targets are all resolved against this folder, so they stay
// relative everywhere else.
const fs::path kHelp = ZUN_HELP_DIR;

// Copies the whole file buffer in one insertion. A file that cannot be opened inserts nothing, so
// the result is an empty string and no exception, and the failure shows up later as missing ids or
// text.
std::string ReadText(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p).rdbuf();
  return s.str();
}

// Every page of the built help, by file name.
std::map<std::string, std::string> Pages() {
  std::map<std::string, std::string> pages;
  // The iterator does not descend, so a page in a subfolder gets no entry here. A missing help
  // folder throws instead of giving an empty map.
  for (const auto& e : fs::directory_iterator(kHelp))
    if (e.path().extension() == ".html") pages[e.path().filename().string()] = ReadText(e.path());
  return pages;
}

// Collects one capture group of each match, in text order and with repeats kept; group 0 is the
// whole match. The strings are copies, so they outlive the text and the regex, which the iterator
// only refers to while the loop runs.
std::vector<std::string> Matches(const std::string& text, const std::regex& re, int group = 1) {
  std::vector<std::string> out;
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
    out.push_back((*it)[group].str());
  return out;
}

std::set<std::string> Ids(const std::string& page) {
  // The raw string needs its own delimiter because the pattern itself contains a parenthesis
  // followed by a quote, which would end a plain raw literal.
  const auto ids = Matches(page, std::regex(R"re(\bid="([^"]*)")re"));
  return {ids.begin(), ids.end()};
}

std::string Unescape(std::string s) {
  // The ampersand entity must come last. "&amp;lt;" then becomes "&lt;" and stays so; decoded
  // first, it would turn into "<" in a later round.
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  // The inner loop ends because each replacement is shorter than the entity it removes and brings
  // in no new match of the longer text.
  for (const auto& [from, to] : entities)
    for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, strlen(from), to);
  return s;
}

// Each name serves three ways: as the stem of the page's file name, as the id of the class's
// section, and with "_cpp" added as the id of the part about use from code.
const char* const kClasses[] = {"TBackground", "TMultiPanel", "TMultiLabel", "TOffice97Btn",
                                "TRegEntry",   "TFont3D",     "TFrame",      "TGradient",
                                "TTexture",    "TBrushFill"};

}  // namespace

TEST(HelpFile, EveryLinkAndPictureResolvesAndNothingComesFromTheNetwork) {
  const auto pages = Pages();
  ASSERT_FALSE(pages.empty()) << "no pages in " << kHelp;
  std::map<std::string, std::set<std::string>> ids;
  // The ids of all pages are gathered before the links are checked, since a link may lead to a
  // page that comes later in the map.
  for (const auto& [name, text] : pages) ids[name] = Ids(text);
  int links = 0, pictures = 0;
  for (const auto& [name, text] : pages) {
    SCOPED_TRACE(name);
    EXPECT_EQ(text.find("<script"), std::string::npos);
    EXPECT_EQ(text.find("@import"), std::string::npos);
    // Group 2 is the attribute's value; group 1 only tells href from src.
    for (const std::string& raw : Matches(text, std::regex(R"re(\b(href|src)="([^"]*)")re"), 2)) {
      const std::string target = Unescape(raw);
      SCOPED_TRACE(target);
      EXPECT_EQ(target.find("://"), std::string::npos) << "the help works offline";
      EXPECT_FALSE(target.starts_with("/")) << "links are relative";
      const size_t hash = target.find('#');
      // "TFrame.html#TFrame" splits into the file "TFrame.html" and the anchor "TFrame". "#TFrame"
      // leaves the file empty, which means the page that holds the link.
      const std::string file = hash == std::string::npos ? target : target.substr(0, hash);
      const std::string anchor = hash == std::string::npos ? "" : target.substr(hash + 1);
      const std::string page = file.empty() ? name : file;
      const bool there = fs::is_regular_file(kHelp / page);
      EXPECT_TRUE(there);
      // Loading is tried only for a file that exists, so a missing picture is reported once by the
      // check above. The counter counts references, not distinct files.
      if (there && page.ends_with(".png")) {
        ++pictures;
        EXPECT_GT(LoadPNG((kHelp / page).string()).Width(), 0);
      }
      if (!anchor.empty()) {
        // This has to stop the test before the next line, where the subscript would quietly add an
        // empty id set for an unknown page.
        ASSERT_TRUE(ids.count(page)) << "an anchor into a file that is no page";
        EXPECT_TRUE(ids[page].count(anchor)) << "no such anchor";
      }
      ++links;
    }
  }
  // The lower bounds keep the test from passing with nothing checked, as it would if the patterns
  // stopped matching the pages' markup.
  EXPECT_GT(links, 100);
  EXPECT_GT(pictures, 60);
}

TEST(HelpFile, EveryPictureHasAPlainTextAlternative) {
  int pictures = 0;
  for (const auto& [name, text] : Pages()) {
    for (const std::string& img : Matches(text, std::regex(R"re((<img\b[^>]*>))re"))) {
      SCOPED_TRACE(name + ": " + img);
      ++pictures;
      const auto alt = Matches(img, std::regex(R"re(\balt="([^"]*)")re"));
      // Exactly one alt is required, so both a missing and a repeated attribute fail; stopping
      // here also guards the index below.
      ASSERT_EQ(alt.size(), 1u);
      EXPECT_FALSE(alt[0].empty());
      // Read aloud or shown in place of the picture, markup would be read as its letters.
      EXPECT_EQ(Unescape(alt[0]).find('<'), std::string::npos);
    }
  }
  EXPECT_GT(pictures, 60);
}

// What a C++ user looks for on a component's page, and a layout snippet that reads as it is.
TEST(HelpFile, EachComponentPageTellsHowToUseItFromCode) {
  const auto pages = Pages();
  for (const char* cls : kClasses) {
    SCOPED_TRACE(cls);
    const std::string& page = pages.at(std::string(cls) + ".html");
    // Asserted first because the next line relies on it: with the id absent, find returns npos and
    // substr throws.
    ASSERT_TRUE(Ids(page).count(std::string(cls) + "_cpp"));
    // Runs from the id to the end of the page, so the parts looked for below do not count when
    // they stand earlier.
    const std::string cpp = page.substr(page.find("id=\"" + std::string(cls) + "_cpp\""));
    for (const char* part : {"<th>Header</th>", "#include &lt;zun/", "<th>CMake target</th>",
                             "<code>Zun::", "<th>Base class</th>", "<th>Events</th>",
                             "<pre class=\"cpp\">", "<pre class=\"layout\">"})
      EXPECT_NE(cpp.find(part), std::string::npos) << part;
    // Every published name of the property table has its getter and setter beside it.
    const auto props =
        Matches(page.substr(0, page.find("</table>")), std::regex("<tr><td><code>(\\w+)</code>"));
    // The names come from what precedes the page's first closing table tag. The text searched for
    // spans the end of the name's cell and the start of code in the next one, so a name with
    // nothing beside it fails.
    for (const std::string& name : props)
      EXPECT_NE(cpp.find("<code>" + name + "</code></td><td><code>"), std::string::npos) << name;
    // A dot does not match a line break in this regex grammar, hence the [\s\S]; the lazy repeat
    // stops at the first closing tag.
    const auto layouts = Matches(cpp, std::regex(R"re(<pre class="layout">([\s\S]*?)</pre>)re"));
    ASSERT_EQ(layouts.size(), 1u);
    // Declared outside the macro so that the component outlives the check and can be tested for
    // null, and is freed at the end of each round.
    TComponentPtr<TComponent> made;
    // The snippet stands in the page as HTML, so its entities are decoded before the layout reader
    // sees it.
    EXPECT_NO_THROW(made.reset(CreateFromLayout(Unescape(layouts[0])))) << layouts[0];
    ASSERT_NE(made.get(), nullptr);
  }
}

TEST(HelpFile, TheMainPageHoldsBothTopicsAndEveryClassHasItsSection) {
  const auto pages = Pages();
  ASSERT_TRUE(pages.count("index.html"));
  const auto main = Ids(pages.at("index.html"));
  EXPECT_TRUE(main.count("Zun_Component_Collection"));
  EXPECT_TRUE(main.count("About_it_all"));
  for (const char* cls : kClasses) {
    const std::string page = std::string(cls) + ".html";
    ASSERT_TRUE(pages.count(page)) << page;
    EXPECT_TRUE(Ids(pages.at(page)).count(cls)) << page;
    // Reachable from the About topic, where each is said to draw what it draws.
    const std::string& index = pages.at("index.html");
    // Cut at the About anchor, so a link placed only above it does not satisfy the check.
    const std::string about = index.substr(index.find("id=\"About_it_all\""));
    EXPECT_NE(about.find("href=\"" + page + "#" + cls + "\""), std::string::npos) << cls;
  }
}

TEST(HelpFile, PicturesShowEveryStyle) {
  // Every fill, frame, 3D text and brush style, the four button states.
  std::vector<std::string> names;
  // The names come from the properties' own value lists, so a style added to the code fails here
  // until the help has a picture for it.
  for (const TPropInfo* p : {TGradient::StaticClassInfo().FindProperty("FillStyle"),
                             TFrame::StaticClassInfo().FindProperty("FrameStyle"),
                             TFont3D::StaticClassInfo().FindProperty("Style3D")}) {
    // The prefix depends on the property's name, and anything other than the first two falls to
    // "text3d_". A property added to the list above needs its own case here.
    const std::string prefix = p->Name == "FillStyle"    ? "gradient_"
                               : p->Name == "FrameStyle" ? "frame_"
                                                         : "text3d_";
    for (const std::string& v : p->ValueNames) names.push_back(prefix + v);
  }
  // Each brush style is expected twice, once per mode: a value V gives "brush_V_usecurrent" and
  // "brush_V_solidcolor".
  for (const std::string& v : TBrushFill::StaticClassInfo().FindProperty("BrushStyle")->ValueNames)
    for (const char* mode : {"_usecurrent", "_solidcolor"}) names.push_back("brush_" + v + mode);
  for (const std::string& v :
       TBackground::StaticClassInfo().FindProperty("BackgroundStyle")->ValueNames)
    names.push_back("background_" + v);
  for (const char* s : {"normal", "hot", "down", "heldout"})
    names.push_back(std::string("button_") + s);
  names.push_back("panel_about");
  names.push_back("label_letters");
  std::string all;
  for (const auto& [name, text] : Pages()) all += text;
  // The closing ".png" and quote are part of the search, so a name that merely begins another
  // picture's name is not taken for it. Whether the file exists is left to the link test.
  for (const std::string& n : names)
    EXPECT_NE(all.find("src=\"pictures/" + n + ".png\""), std::string::npos) << n;
}

namespace {

// What a new object holds in a property, as the tables write it: the streamed word of an
// ordinal, the text of a string ("empty" for none); nothing for objects, references and events.
std::optional<std::string> DefaultText(const TPersistent& obj, const TPropInfo& p) {
  switch (p.Kind) {
    case TTypeKind::Enumeration: {
      const int64_t v = p.GetOrd(obj);
      // The ordinal is used directly as an index, so the value names must start at ordinal 0. A
      // value outside the list, negative ones included, makes at() throw.
      return p.ValueNames.at(size_t(v));
    }
    case TTypeKind::Boolean:
      return p.GetOrd(obj) ? "True" : "False";
    case TTypeKind::Color:
      return ColorToString(TColor(p.GetOrd(obj)));
    case TTypeKind::Integer:
      return std::to_string(p.GetOrd(obj));
    case TTypeKind::String: {
      const std::string s = p.GetStr(obj);
      return s.empty() ? "empty" : s;
    }
    default:
      return std::nullopt;
  }
}

std::string StripTags(const std::string& html) {
  // Tags go first and entities second: "<code>&lt;x&gt;</code>" gives "<x>". In the other order
  // the decoded "<x>" would be removed as a tag.
  return Unescape(std::regex_replace(html, std::regex("<[^>]*>"), ""));
}

}  // namespace

TEST(HelpFile, EachSectionListsThePublishedPropertiesInOrderWithTheirDefaults) {
  TComponentPtr<TComponent> owner(new TComponent(nullptr));
  TComponentPtr<TMultiPanel> panel(new TMultiPanel(nullptr));
  struct Row {
    const char* cls;
    const TPersistent* object;
  };
  // Kept in a variable because its gradient, texture and brush fill are rows of their own below.
  // Rows hold plain pointers, so the owner and the panel must live until the loop ends.
  auto* background = new TBackground(owner.get());
  const Row rows[] = {
      {"TBackground", background},
      {"TMultiPanel", panel.get()},
      {"TMultiLabel", new TMultiLabel(owner.get())},
      {"TOffice97Btn", new TOffice97Btn(owner.get())},
      {"TRegEntry", new TRegEntry(owner.get())},
      {"TFont3D", panel->Font3D()},
      {"TFrame", panel->FrameInner()},
      {"TGradient", background->Gradient()},
      {"TTexture", background->Texture()},
      {"TBrushFill", background->BrushFill()},
  };
  const auto pages = Pages();
  const std::regex tableRe(R"re(<table class="props">([\s\S]*?)</table>)re");
  // The second cell is matched up to the start of a third, so a row with only two cells is not
  // read as a property.
  const std::regex rowRe(R"re(<tr><td><code>([^<]*)</code></td><td>([\s\S]*?)</td><td>)re");
  const std::regex inheritedRe(R"re(<p class="inherited">([\s\S]*?)</p>)re");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cls);
    const std::string& page = pages.at(std::string(r.cls) + ".html");
    std::smatch table;
    ASSERT_TRUE(std::regex_search(page, table, tableRe));
    const std::string body = table[1].str();
    const auto names = Matches(body, rowRe, 1);
    // The same pattern over the same text gives lists of equal length, so index i means the same
    // row in both.
    const auto defaults = Matches(body, rowRe, 2);
    std::smatch inh;
    std::vector<std::string> inherited;
    // The paragraph is optional; without it the list stays empty and the table alone must name all
    // that is published.
    if (std::regex_search(page, inh, inheritedRe))
      inherited = Matches(inh[1].str(), std::regex("<code>([^<]*)</code>"));

    const TClassInfo& info = r.object->ClassInfo();
    std::vector<std::string> published, tabled;
    for (const TPropInfo* p : info.Properties)
      if (!p->IsDefined) published.push_back(p->Name);
    // The table in stream order; with the inherited ones, every published name once.
    for (const std::string& n : published)
      if (std::find(names.begin(), names.end(), n) != names.end()) tabled.push_back(n);
    // The published names are filtered by the table but keep their own order. With A, B, C
    // published, a table of C, A gives A, C here and fails, as does one holding an unknown X.
    EXPECT_EQ(tabled, names) << "a name that is not published, or out of stream order";
    std::multiset<std::string> documented(names.begin(), names.end());
    documented.insert(inherited.begin(), inherited.end());
    // Multisets make repeats count: a name both in the table and among the inherited ones fails
    // just as a forgotten one does.
    EXPECT_EQ(documented, std::multiset<std::string>(published.begin(), published.end()));

    for (size_t i = 0; i < names.size(); ++i) {
      const TPropInfo* p = info.FindProperty(names[i]);
      ASSERT_NE(p, nullptr) << names[i];
      const auto expected = DefaultText(*r.object, *p);
      // Kinds without a textual default are skipped; their cell is not compared.
      if (!expected) continue;
      const std::string cell = StripTags(defaults[i]);
      // A remark may follow the value after a comma. The comma is required so that an expected "1"
      // accepts "1, then a remark" but not "16".
      EXPECT_TRUE(cell == *expected || cell.starts_with(*expected + ","))
          << names[i] << ": the page says '" << cell << "', a new object holds '" << *expected
          << "'";
    }
  }
}

using HelpThroughTheHost = zun::test::HostWithBrowser;

TEST_F(HelpThroughTheHost, TheRegisteredHelpOpensOnceAtEachTopic) {
  const std::string index = (kHelp / "index.html").string();
  // Asserted because both runs of the host below depend on this registry value.
  ASSERT_EQ(
      zun::test::RunReg({"add", zun::test::kHelpKey, "/v", "Help", "/d", index, "/f"}).exitCode, 0);
  const auto help = zun::test::ZunHost("--click HelpZunComponentsItem");
  EXPECT_EQ(help.status, 0) << help.output;
  using Starts = std::vector<std::vector<std::string>>;
  // Comparing the whole list also proves that the browser was started once and with a single
  // argument.
  EXPECT_EQ(browser_.Starts(), (Starts{{"file://" + index + "#Zun_Component_Collection"}}))
      << help.output;

  const auto about = zun::test::ZunHost("--click AboutZunComponentsItem --dialog-click Image2");
  EXPECT_EQ(about.status, 0) << about.output;
  // The record carries over from the first run, so the earlier start is expected again ahead of
  // the new one.
  EXPECT_EQ(browser_.Starts(), (Starts{{"file://" + index + "#Zun_Component_Collection"},
                                       {"file://" + index + "#About_it_all"}}))
      << about.output;
}
