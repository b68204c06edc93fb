// Every enumeration and set the platform's classes publish, and the names its identifier-valued
// properties take, against the class library's lists: a layout that names any of these values
// reads.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/classes/TypInfo.h"
#include "platform/forms/Forms.h"

using namespace zun::platform;

namespace {

using Names = std::vector<std::string>;

// Each list as the class library declares it, by its first value.
const std::vector<Names> kLists = {
    // The collection's own streamed interface fixes these six: alCustom stays unknown.
    {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"},
    {"taLeftJustify", "taRightJustify", "taCenter"},
    {"dmManual", "dmAutomatic"},
    {"bvNone", "bvLowered", "bvRaised", "bvSpace"},
    {"bsNone", "bsSingle"},
    {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"},
    {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"},
    // With the two values other libraries' layouts add.
    {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop", "fsSplash", "fsSystemStayOnTop"},
    {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
     "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter", "poWorkAreaCenter"},
    {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame",
     "psUserStyle", "psAlternate"},
    {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot", "pmMaskPenNot",
     "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor",
     "pmNotXor"},
    {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
     "bsDiagCross"},
    {"fpDefault", "fpVariable", "fpFixed"},
    {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"},
    {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"},
    {"bsLowered", "bsRaised"},
    {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"},
    {"rsNone", "rsLine", "rsUpdate", "rsPattern"},
    {"mbNone", "mbBreak", "mbBarBreak"},
    // The standard controls'.
    {"akLeft", "akTop", "akRight", "akBottom"},
    {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata",
     "imKata", "imChinese", "imSHanguel", "imHanguel"},
    {"taLeftJustify", "taRightJustify"},
    {"cbUnchecked", "cbChecked", "cbGrayed"},
    {"ecNormal", "ecUpperCase", "ecLowerCase"},
    {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"},
    {"sbsNone", "sbsSingle", "sbsSunken"},
    {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"},
    {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"},
    {"sbHorizontal", "sbVertical"},
    {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry",
     "bkIgnore", "bkAll"},
    {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"},
    {"pbHorizontal", "pbVertical"},
    {"trHorizontal", "trVertical"},
    {"tmBottomRight", "tmTopLeft", "tmBoth"},
    {"tsNone", "tsAuto", "tsManual"},
    {"udHorizontal", "udVertical"},
    {"udLeft", "udRight"},
    {"pbNone", "pbLowered", "pbRaised"},
    {"psText", "psOwnerDraw"},
};

// The collection's own enumerations, by their first value: not the platform's to check here.
const std::set<std::string> kCollection = {"Circle",     "bGradient", "fontRaised",
                                           "frameSolid", "isTile",    "repeatOnShadow"};

// Identifier names the class library streams for integer and colour properties.
const std::map<std::string, Names> kIdents = {
    {"clBlack",
     {"clBlack",
      "clMaroon",
      "clGreen",
      "clOlive",
      "clNavy",
      "clPurple",
      "clTeal",
      "clGray",
      "clSilver",
      "clRed",
      "clLime",
      "clYellow",
      "clBlue",
      "clFuchsia",
      "clAqua",
      "clWhite",
      "clMoneyGreen",
      "clSkyBlue",
      "clCream",
      "clMedGray",
      "clScrollBar",
      "clBackground",
      "clActiveCaption",
      "clInactiveCaption",
      "clMenu",
      "clWindow",
      "clWindowFrame",
      "clMenuText",
      "clWindowText",
      "clCaptionText",
      "clActiveBorder",
      "clInactiveBorder",
      "clAppWorkSpace",
      "clHighlight",
      "clHighlightText",
      "clBtnFace",
      "clBtnShadow",
      "clGrayText",
      "clBtnText",
      "clInactiveCaptionText",
      "clBtnHighlight",
      "cl3DDkShadow",
      "cl3DLight",
      "clInfoText",
      "clInfoBk",
      "clHotLight",
      "clGradientActiveCaption",
      "clGradientInactiveCaption",
      "clMenuHighlight",
      "clMenuBar",
      "clNone"}},
    {"crDefault",
     {"crDefault",  "crNone",     "crArrow",    "crCross",     "crIBeam",     "crSize",
      "crSizeNESW", "crSizeNS",   "crSizeNWSE", "crSizeWE",    "crUpArrow",   "crHourGlass",
      "crDrag",     "crNoDrop",   "crHSplit",   "crVSplit",    "crMultiDrag", "crSQLWait",
      "crNo",       "crAppStart", "crHelp",     "crHandPoint", "crSizeAll"}},
    {"ANSI_CHARSET",
     {"ANSI_CHARSET", "DEFAULT_CHARSET", "SYMBOL_CHARSET", "MAC_CHARSET", "SHIFTJIS_CHARSET",
      "HANGEUL_CHARSET", "JOHAB_CHARSET", "GB2312_CHARSET", "CHINESEBIG5_CHARSET", "GREEK_CHARSET",
      "TURKISH_CHARSET", "VIETNAMESE_CHARSET", "HEBREW_CHARSET", "ARABIC_CHARSET", "BALTIC_CHARSET",
      "RUSSIAN_CHARSET", "THAI_CHARSET", "EASTEUROPE_CHARSET", "OEM_CHARSET"}},
};

// Every property of a class and of the objects its class-typed properties hold.
void Collect(const TClassInfo& cls, const std::string& path,
             std::vector<std::pair<std::string, const TPropInfo*>>& out, int depth = 0) {
  // Properties are appended depth first: a class-typed property is recorded under its own path
  // before the properties of the object it holds. Results go into the caller's vector, so one
  // vector can gather several classes, and a property reached by more than one path appears once
  // for each.
  for (const TPropInfo* p : cls.Properties) {
    out.push_back({path + "." + p->Name, p});
    // PropClass is called to get the nested class, so a null one must be skipped. The depth limit
    // ends the recursion where classes refer back to one another: calls run at depths 0 to 3, so a
    // path has at most four property names after the class name.
    if (p->Kind == TTypeKind::Class && p->PropClass && depth < 3)
      Collect(p->PropClass(), path + "." + p->Name, out, depth + 1);
  }
}

// Flattens the registered classes into one list of properties, then checks each by its kind:
// enumerations and sets against kLists, properties with identifier names against kIdents. Other
// properties pass unchecked. The names seen on the way are kept for the check at the end that the
// walk reached the expected types.
TEST(EnumerationNames, EveryPublishedListIsTheClassLibrarysWhole) {
  std::vector<std::pair<std::string, const TPropInfo*>> props;
  // The class name starts each path, so a failure message shows which class and which chain of
  // properties led to the list.
  for (const TClassInfo* cls : RegisteredClasses()) Collect(*cls, cls->Name, props);
  std::set<std::string> seen;
  for (const auto& [where, p] : props) {
    if (p->Kind == TTypeKind::Enumeration || p->Kind == TTypeKind::Set) {
      // This has to be an ASSERT, since the next line reads the first name. It leaves the test at
      // the first empty list, whereas a wrong list further down is only recorded and the walk goes
      // on.
      ASSERT_FALSE(p->ValueNames.empty()) << where;
      // The first name alone decides the skip, and a skipped list does not enter seen either.
      if (kCollection.count(p->ValueNames[0])) continue;
      bool found = false;
      // The vectors are compared whole, so a missing, extra or reordered name fails. A lookup by
      // first value would not do, because first values repeat: bsNone opens a list of two and a
      // list of six, and taLeftJustify one of three and one of two.
      for (const Names& list : kLists) found = found || list == p->ValueNames;
      std::string names;
      for (const std::string& n : p->ValueNames) names += " " + n;
      EXPECT_TRUE(found) << where << " has" << names;
      // The key is the first name followed by the number of names, so the two bsNone lists become
      // bsNone2 and bsNone6.
      seen.insert(p->ValueNames[0] + std::to_string(p->ValueNames.size()));
    } else if (p->IdentNames) {
      // Reached only for properties that are neither enumerations nor sets but carry a table of
      // names for their values.
      const TIdentMap& map = *p->IdentNames;
      ASSERT_FALSE(map.empty()) << where;
      // The first entry of the property's table picks the list to compare with, so a table has to
      // begin with clBlack, crDefault or ANSI_CHARSET. The emptiness check above must come first,
      // as begin() of an empty table has no entry to read.
      auto list = kIdents.find(map.begin()->Name);
      ASSERT_NE(list, kIdents.end()) << where << " names " << map.begin()->Name;
      // Unlike the exact match for enumerations, this looks up each expected name in turn: order
      // after the first entry does not matter, and further names in the table are accepted.
      for (const std::string& name : list->second)
        EXPECT_TRUE(IdentToInt(map, name).has_value()) << where << " lacks " << name;
    }
  }
  // The lists are what the platform publishes: the forms' and the graphics objects' at least.
  for (const char* key : {"poDesigned9", "alNone6", "psSolid9", "fsNormal6", "bsBox7"})
    EXPECT_TRUE(seen.count(key)) << key << " is not published by any class";
}

}  // namespace
