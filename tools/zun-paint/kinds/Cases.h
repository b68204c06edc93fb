#pragma once
// Case lines of the drawing-case files: `key=value` tokens, one case per line. Each kind is a
// function registered by name; zun-paint and the reference tests run the same functions.
#include <array>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/classes/EnumNames.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"

namespace zun::paint {

struct Case {
  int line = 0;
  std::map<std::string, std::string> keys;

  bool Has(const std::string& k) const { return keys.count(k) != 0; }
  // Each getter raises CaseError naming the key when it is missing or malformed.
  const std::string& Str(const std::string& k) const;
  std::string Str(const std::string& k, const std::string& fallback) const;
  int Int(const std::string& k) const;
  int Int(const std::string& k, int fallback) const;
  // RRGGBB as written in case files, returned as a COLORREF (0x00BBGGRR).
  platform::COLORREF Color(const std::string& k) const;
  // `none` gives clNone; otherwise as Color.
  platform::TColor ColorOrNone(const std::string& k) const;
  std::vector<std::string> List(const std::string& k) const;
  std::vector<int> IntList(const std::string& k) const;
  std::vector<platform::COLORREF> ColorList(const std::string& k) const;
};

struct CaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses one line; returns false for blank and comment lines. Raises CaseError.
bool ParseCaseLine(const std::string& text, int lineNo, Case& out);

// The destination surface of a case: w x h filled with bg, with the optional stripes.
platform::Bitmap MakeDestination(const Case& c);
// The generated source image of the image keys (iw ih pat cell cols).
platform::Bitmap MakeSourceImage(const Case& c);

// A kind draws the case onto the destination. Extra files (such as <name>.rect) go into outdir
// when it is not empty.
using KindFn = std::function<void(const Case&, platform::Bitmap& dest, const std::string& outdir)>;
void RegisterKind(const std::string& kind, KindFn fn);
const KindFn* FindKind(const std::string& kind);

// At namespace scope in a kind's unit: registers the kind at start-up. As with classes, the
// anchor registers it too, and RegisterKinds (generated from the uses of this macro) calls
// every anchor, so that a program calling it links every kind.
#define ZUN_PAINT_KIND(Kind, ...)                   \
  extern "C" void zun_paint_kind_anchor_##Kind() {  \
    ::zun::paint::RegisterKind(#Kind, __VA_ARGS__); \
  }                                                 \
  [[maybe_unused]] const bool zunPaintKindRegistered_##Kind = (zun_paint_kind_anchor_##Kind(), true)

// Registers every kind of this library, and the classes of the libraries beneath it.
void RegisterKinds();

// The value of a key whose values are an enumeration's names, spelt exactly; raises CaseError
// naming what the key is for an unknown one.
template <class E, size_t N>
E ParseName(const platform::TEnumNames<E, N>& names, const std::string& name, const char* what) {
  if (auto value = platform::NameToEnum(names, name)) return *value;
  throw CaseError(std::string("unknown ") + what + " '" + name + "'");
}

// Renders one case: makes the destination and runs its kind. Raises CaseError for unknown kinds.
platform::Bitmap RenderCase(const Case& c, const std::string& outdir);

// Writes a file of a case's output (a picture, or a kind's extra file) with the writer in use,
// which raises CaseError "PATH: cannot write: <the system's message>" when the file cannot be
// written whole. The first writer checks every write and the close, since a write that fails
// late (a full disk) must not pass for a written file; a tool may put its own in place.
using FileWriter = std::function<void(const std::string& path, const std::string& data)>;
void WriteCaseFile(const std::string& path, const std::string& data);
void UseFileWriter(FileWriter writer);

}  // namespace zun::paint
