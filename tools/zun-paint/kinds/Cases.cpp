/*
 * Turns one line of key=value tokens into a Case, reads typed values from it and renders it
 * through the kind registered under its name. ParseCaseLine fills the key map, and the accessors
 * convert a value only when it is asked for, so a malformed number surfaces when a kind reads it.
 * RenderCase finds the kind, prepares the destination from the shared size and colour keys and
 * lets the kind paint over it. Bad input is reported by throwing CaseError. The kind table and the
 * file writer are process-wide state.
 */
#include "tools/zun-paint/kinds/Cases.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace zun::paint {
using namespace zun::platform;

namespace {
// The map is a local static so that it exists at its first use, even when a kind registers while
// static objects of other files are still being set up.
std::map<std::string, KindFn>& Kinds() {
  static std::map<std::string, KindFn> kinds;
  return kinds;
}

// The whole value must be used up: -3 is accepted, while 12x, +5, an empty value and a number too
// large for int throw.
int ParseInt(const std::string& key, const std::string& v) {
  int out = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || p != v.data() + v.size())
    throw CaseError("bad integer for '" + key + "': '" + v + "'");
  return out;
}

// Takes exactly six hex digits, red first, without a prefix. The length test also keeps the fixed
// end pointer below within the string.
COLORREF ParseColor(const std::string& key, const std::string& v) {
  if (v.size() != 6) throw CaseError("bad colour for '" + key + "': '" + v + "'");
  unsigned rgb = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + 6, rgb, 16);
  if (ec != std::errc() || p != v.data() + 6)
    throw CaseError("bad colour for '" + key + "': '" + v + "'");
  return PixelToColorRef(rgb);
}
}  // namespace

// The reference points into the case's own map, so it must not outlive the case.
const std::string& Case::Str(const std::string& k) const {
  auto it = keys.find(k);
  if (it == keys.end()) throw CaseError("missing key '" + k + "'");
  return it->second;
}
std::string Case::Str(const std::string& k, const std::string& fallback) const {
  return Has(k) ? Str(k) : fallback;
}
int Case::Int(const std::string& k) const { return ParseInt(k, Str(k)); }
// The fallback stands in for an absent key only; a key that is present but malformed still throws.
int Case::Int(const std::string& k, int fallback) const { return Has(k) ? Int(k) : fallback; }
COLORREF Case::Color(const std::string& k) const { return ParseColor(k, Str(k)); }
TColor Case::ColorOrNone(const std::string& k) const {
  return Str(k) == "none" ? clNone : Color(k);
}
// An empty value gives an empty list. Empty items inside are kept, so a,,b gives three, and
// IntList or ColorList then throws on the middle one.
std::vector<std::string> Case::List(const std::string& k) const {
  std::vector<std::string> out;
  const std::string& v = Str(k);
  if (v.empty()) return out;
  std::stringstream ss(v);
  std::string item;
  while (std::getline(ss, item, ',')) out.push_back(item);
  return out;
}
std::vector<int> Case::IntList(const std::string& k) const {
  std::vector<int> out;
  for (const auto& s : List(k)) out.push_back(ParseInt(k, s));
  return out;
}
std::vector<COLORREF> Case::ColorList(const std::string& k) const {
  std::vector<COLORREF> out;
  for (const auto& s : List(k)) out.push_back(ParseColor(k, s));
  return out;
}

// Answers false for a blank or comment line, leaving a case with nothing but its line number.
// Resetting it first keeps keys of an earlier line from leaking into this one.
bool ParseCaseLine(const std::string& text, int lineNo, Case& out) {
  out = Case{};
  out.line = lineNo;
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos || text[first] == '#') return false;
  std::stringstream ss(text);
  std::string tok;
  while (ss >> tok) {
    auto eq = tok.find('=');
    if (eq == std::string::npos || eq == 0)
      throw CaseError("token without key=value: '" + tok + "'");
    // The split is at the first equals sign, so text=a=b stores a=b. When a key is repeated the
    // last value wins.
    out.keys[tok.substr(0, eq)] = tok.substr(eq + 1);
  }
  // The name makes the names of the case's files in the output folder, and nowhere else.
  const std::string& name = out.Str("name");
  // The length is passed explicitly because the set of forbidden characters contains a NUL, which
  // would otherwise end the string.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string("/\0", 2)) != std::string::npos) {
    std::string shown;
    for (char ch : name) shown += ch == '\0' ? std::string("\\0") : std::string(1, ch);
    throw CaseError("the case name '" + shown + "' is not a plain file name");
  }
  // Called only for its exception: a case without a kind is refused here.
  out.Str("kind");
  return true;
}

namespace {
// A picture's size as the keys give it; CaseError saying which when there can be no such one.
void CheckSize(const Case& c, const char* wKey, const char* hKey) {
  const int w = c.Int(wKey), h = c.Int(hKey);
  // Negative sizes must go before the area test, since the product of two negatives is positive
  // and could pass it.
  if (w < 0 || h < 0)
    throw CaseError(std::string("'") + wKey + "' and '" + hKey +
                    "' must not be negative: " + std::to_string(w) + "x" + std::to_string(h));
  // The product is formed in 64 bits: 65536x65536 is 4294967296, which would overflow an int.
  if (int64_t(w) * h > Bitmap::kMaxPixels)
    throw CaseError(std::to_string(w) + "x" + std::to_string(h) + " is more than the " +
                    std::to_string(Bitmap::kMaxPixels) + " pixels a picture can hold");
}
}  // namespace

Bitmap MakeDestination(const Case& c) {
  CheckSize(c, "w", "h");
  Bitmap dest(c.Int("w"), c.Int("h"));
  dest.Fill(ColorRefToPixel(c.Color("bg")));
  if (c.Has("stripe")) {
    const uint32_t stripe = ColorRefToPixel(c.Color("stripe"));
    const int period = c.Int("period", 4);
    if (period <= 0) throw CaseError("period must be positive");
    // Draws diagonal lines where x + y is a multiple of the period. With period 4, row 0 is
    // striped at columns 0, 4 and 8, and row 1 at 3 and 7.
    for (int y = 0; y < dest.Height(); ++y)
      for (int x = 0; x < dest.Width(); ++x)
        if ((x + y) % period == 0) dest.Row(y)[x] = stripe;
  }
  return dest;
}

Bitmap MakeSourceImage(const Case& c) {
  CheckSize(c, "iw", "ih");
  Bitmap img(c.Int("iw"), c.Int("ih"));
  const std::string pat = c.Str("pat");
  const int cell = c.Int("cell", 1);
  if (cell < 1) throw CaseError("cell must be at least 1");
  // The xy pattern computes its colours from the position and needs no cols; the others take a
  // remainder by their number, which therefore must not be zero.
  std::vector<COLORREF> cols = pat == "xy" ? std::vector<COLORREF>{} : c.ColorList("cols");
  if (pat != "xy" && cols.empty()) throw CaseError("empty 'cols'");
  const int n = int(cols.size());
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) {
      uint32_t px;
      // With cell 2 and two colours, pixel (3,2) of a checker has 1 + 1 = 2, remainder 0, so the
      // first colour. For xy, pixel (1,0) gets red 60, green 20 and blue 20.
      if (pat == "checker")
        px = ColorRefToPixel(cols[(x / cell + y / cell) % n]);
      else if (pat == "vstripes")
        px = ColorRefToPixel(cols[(x / cell) % n]);
      else if (pat == "hstripes")
        px = ColorRefToPixel(cols[(y / cell) % n]);
      else if (pat == "solid")
        px = ColorRefToPixel(cols[0]);
      else if (pat == "xy")
        px = (uint32_t((40 * x + 20) % 256) << 16) | (uint32_t((40 * y + 20) % 256) << 8) |
             uint32_t((20 * (x + y)) % 256);
      else
        throw CaseError("unknown pat '" + pat + "'");
      img.Row(y)[x] = px;
    }
  }
  return img;
}

void RegisterKind(const std::string& kind, KindFn fn) { Kinds()[kind] = std::move(fn); }

// The pointer leads into the map and stays valid when more kinds are added, as map entries do not
// move.
const KindFn* FindKind(const std::string& kind) {
  auto it = Kinds().find(kind);
  return it == Kinds().end() ? nullptr : &it->second;
}

namespace {
void WriteChecked(const std::string& path, const std::string& data) {
  auto fail = [&](int error) { throw CaseError(path + ": cannot write: " + std::strerror(error)); };
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) fail(errno);
  // The error number is saved before the file is closed, because fclose may change errno.
  if (std::fwrite(data.data(), 1, data.size(), f) != data.size()) {
    const int error = errno;
    std::fclose(f);
    fail(error);
  }
  if (std::fclose(f) != 0) fail(errno);  // what was still buffered, written at the close
}

FileWriter& Writer() {
  static FileWriter writer = WriteChecked;
  return writer;
}
}  // namespace

void WriteCaseFile(const std::string& path, const std::string& data) { Writer()(path, data); }
// An empty writer restores the default, WriteChecked.
void UseFileWriter(FileWriter writer) { Writer() = writer ? std::move(writer) : WriteChecked; }

// The kind is looked up before the destination is made, so an unknown kind is reported ahead of a
// bad size.
Bitmap RenderCase(const Case& c, const std::string& outdir) {
  const KindFn* fn = FindKind(c.Str("kind"));
  if (!fn) throw CaseError("unknown kind '" + c.Str("kind") + "'");
  Bitmap dest = MakeDestination(c);
  (*fn)(c, dest, outdir);
  return dest;
}

}  // namespace zun::paint
