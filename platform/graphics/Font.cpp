#include "platform/graphics/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <list>
#include <unordered_map>

#include "platform/classes/SysUtils.h"
#include "platform/classes/Utf8.h"
#include "platform/graphics/Types.h"

namespace zun::platform {

int32_t HeightFromPoints(int32_t points, int32_t pixelsPerInch) {
  return -MulDiv(points, pixelsPerInch, 72);
}
int32_t PointsFromHeight(int32_t height, int32_t pixelsPerInch) {
  return -MulDiv(height, 72, pixelsPerInch);
}
int32_t LogFont::Size() const { return PointsFromHeight(Height); }
void LogFont::SetSize(int32_t points) { Height = HeightFromPoints(points); }

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  utf::ForEachCodePoint(text, [&](char32_t cp) { out.push_back(cp); });
  return out;
}

namespace {

constexpr int32_t kMaxPixelSize = 1024;    // larger requests are drawn at this size
constexpr int32_t kDefaultPixelSize = 12;  // Height 0
// The slant of a synthesised italic, 16.16 (about 12 degrees).
constexpr FT_Fixed kObliqueShear = 0x0366A;

int32_t Scale(int64_t units, int32_t ppem, int32_t upem) {
  if (upem <= 0) return 0;
  const int64_t num = units * ppem;
  // Halves away from zero, as MulDiv.
  return int32_t(num >= 0 ? (num + upem / 2) / upem : -((-num + upem / 2) / upem));
}

// FreeType's library, shared by every face and freed after the last of them.
struct Library {
  FT_Library lib = nullptr;
  Library() {
    if (FT_Init_FreeType(&lib) != 0) throw EOutOfResources(SOutOfResources);
    // Pin the TrueType interpreter so that hinting, and with it every pixel, does not depend
    // on FREETYPE_PROPERTIES or on the library's build default. The newer one places the parts
    // of composite glyphs (accents) where the platform's monochrome glyphs have them.
    FT_UInt version = TT_INTERPRETER_VERSION_40;
    if (FT_Property_Set(lib, "truetype", "interpreter-version", &version) != 0) {
      version = TT_INTERPRETER_VERSION_35;
      FT_Property_Set(lib, "truetype", "interpreter-version", &version);
    }
  }
  ~Library() { FT_Done_FreeType(lib); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  static std::shared_ptr<Library> Get() {
    static auto* instance = new std::shared_ptr<Library>(std::make_shared<Library>());
    return *instance;
  }
};

const char* LangForCharset(uint8_t cs) {
  switch (cs) {
    case SHIFTJIS_CHARSET:
      return "ja";
    case HANGEUL_CHARSET:
    case JOHAB_CHARSET:
      return "ko";
    case GB2312_CHARSET:
      return "zh-cn";
    case CHINESEBIG5_CHARSET:
      return "zh-tw";
    case GREEK_CHARSET:
      return "el";
    case TURKISH_CHARSET:
      return "tr";
    case VIETNAMESE_CHARSET:
      return "vi";
    case HEBREW_CHARSET:
      return "he";
    case ARABIC_CHARSET:
      return "ar";
    case BALTIC_CHARSET:
      return "lt";
    case RUSSIAN_CHARSET:
      return "ru";
    case THAI_CHARSET:
      return "th";
    case EASTEUROPE_CHARSET:
      return "pl";
    default:
      return nullptr;
  }
}

std::string PatternString(FcPattern* p, const char* object) {
  FcChar8* v = nullptr;
  if (FcPatternGetString(p, object, 0, &v) == FcResultMatch && v)
    return reinterpret_cast<const char*>(v);
  return {};
}

// Converts FreeType's rendered bitmap into a 0/1 mask; smoothed sources are thresholded.
void CopyBitmap(const FT_Bitmap& bm, Glyph& g) {
  g.width = int32_t(bm.width);
  g.rows = int32_t(bm.rows);
  g.mask.assign(size_t(g.width) * size_t(g.rows), 0);
  if (!bm.buffer || g.width == 0 || g.rows == 0) return;
  const unsigned char* base = bm.buffer;
  if (bm.pitch < 0) base -= ptrdiff_t(bm.pitch) * (g.rows - 1);
  for (int32_t y = 0; y < g.rows; ++y) {
    const unsigned char* row = base + ptrdiff_t(bm.pitch) * y;
    uint8_t* out = g.mask.data() + size_t(y) * size_t(g.width);
    for (int32_t x = 0; x < g.width; ++x) {
      bool ink = false;
      switch (bm.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
          ink = (row[x >> 3] >> (7 - (x & 7))) & 1;
          break;
        case FT_PIXEL_MODE_GRAY:
          ink = row[x] >= 128;
          break;
        case FT_PIXEL_MODE_BGRA:
          ink = row[4 * x + 3] >= 128;
          break;
        default:
          break;
      }
      out[x] = ink ? 1 : 0;
    }
  }
}

// Scan-converts a glyph outline into a mask of every pixel its control box touches, down to no
// lower than the font's cell. FreeType's own renderer rounds that box in to pixel centres, so a
// thin stroke's dropout pixels that lie beyond it (the bottoms of round italic letters) move one
// row in; the platform keeps them where the scan converter puts them, as far as the cell's foot.
bool RenderOutline(FT_Library lib, FT_Outline& outline, int32_t descent, Glyph& g) {
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  const FT_Pos x0 = box.xMin & ~63, x1 = (box.xMax + 63) & ~63;
  const FT_Pos y0 = std::max<FT_Pos>(box.yMin & ~63, -FT_Pos(descent) * 64);
  const FT_Pos y1 = std::max<FT_Pos>(y0, (box.yMax + 63) & ~63);
  g.left = int32_t(x0 >> 6);
  g.top = int32_t(y1 >> 6);
  g.width = int32_t((x1 - x0) >> 6);
  g.rows = int32_t((y1 - y0) >> 6);
  g.mask.assign(size_t(g.width) * size_t(g.rows), 0);
  if (g.width == 0 || g.rows == 0) return true;
  const int pitch = (g.width + 7) / 8;
  std::vector<unsigned char> bits(size_t(pitch) * size_t(g.rows), 0);
  FT_Bitmap bm{};
  bm.rows = unsigned(g.rows);
  bm.width = unsigned(g.width);
  bm.pitch = pitch;
  bm.buffer = bits.data();
  bm.num_grays = 2;
  bm.pixel_mode = FT_PIXEL_MODE_MONO;
  FT_Outline_Translate(&outline, -x0, -y0);
  const bool ok = FT_Outline_Get_Bitmap(lib, &outline, &bm) == 0;
  FT_Outline_Translate(&outline, x0, y0);
  if (!ok) return false;
  CopyBitmap(bm, g);
  return true;
}

// A synthesised bold overstrikes the glyph one pixel to the right, as GDI's simulation does.
void Embolden(Glyph& g) {
  if (g.width > 0 && g.rows > 0) {
    std::vector<uint8_t> wide(size_t(g.width + 1) * size_t(g.rows), 0);
    for (int32_t y = 0; y < g.rows; ++y) {
      const uint8_t* src = g.mask.data() + size_t(y) * size_t(g.width);
      uint8_t* dst = wide.data() + size_t(y) * size_t(g.width + 1);
      for (int32_t x = 0; x < g.width; ++x) {
        dst[x] |= src[x];
        dst[x + 1] |= src[x];
      }
    }
    g.mask = std::move(wide);
    g.width += 1;
  }
  if (g.advance > 0) g.advance += 1;
}

}  // namespace

struct FontInstance::Impl {
  std::shared_ptr<Library> library;
  FT_Face face = nullptr;
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> others;
  size_t bytes = 0;
  size_t count = 0;
  // Faces that fontconfig offers for characters the face lacks, opened at the same size.
  struct Fallback {
    std::string file;
    int index;
    FT_Face face;
  };
  std::vector<Fallback> fallbacks;
  static constexpr size_t kMaxFallbacks = 8;

  ~Impl() {
    for (auto& f : fallbacks) FT_Done_Face(f.face);
    if (face) FT_Done_Face(face);
  }

  FT_Face FallbackFor(char32_t cp, const FontMatch& match, int32_t ppem, bool bold, bool italic);
};

// The one cache of realised fonts: most recently used first, bounded in instances and in the
// bytes of glyph masks. Single-threaded, like the GUI thread that draws.
class FontCache {
 public:
  struct Key {
    std::string name;
    int32_t height;
    bool bold, italic;
    TFontPitch pitch;
    uint8_t charset;
    friend bool operator==(const Key&, const Key&) = default;
  };

  // Never destroyed: instances held by long-lived contexts may be released during exit.
  static FontCache& Get() {
    static FontCache* cache = new FontCache;
    return *cache;
  }

  std::shared_ptr<FontInstance> Realise(const LogFont& f) {
    Key key{f.Name, f.Height, f.Has(fsBold), f.Has(fsItalic), f.Pitch, f.Charset};
    for (auto it = lru_.begin(); it != lru_.end(); ++it) {
      if (it->key == key) {
        if (it != lru_.begin()) lru_.splice(lru_.begin(), lru_, it);
        return lru_.front().instance;
      }
    }
    std::shared_ptr<FontInstance> inst(
        new FontInstance(MatchFont(f), f.Height, TFontStyles(f.Style & (fsBold | fsItalic))));
    // Names and heights that come out as the same face at the same size share one instance,
    // so its glyphs are rendered once.
    for (const Entry& e : lru_) {
      const FontInstance& o = *e.instance;
      if (o.match_.file == inst->match_.file && o.match_.index == inst->match_.index &&
          o.ppem_ == inst->ppem_ && o.match_.syntheticBold == inst->match_.syntheticBold &&
          o.match_.syntheticItalic == inst->match_.syntheticItalic &&
          o.metrics_.tmWeight == inst->metrics_.tmWeight &&
          o.metrics_.tmItalic == inst->metrics_.tmItalic) {
        inst = e.instance;
        break;
      }
    }
    lru_.push_front(Entry{key, inst});
    while (lru_.size() > maxInstances_) lru_.pop_back();
    return inst;
  }

  // Makes room for `need` more bytes of glyphs, dropping the glyphs of the least recently used
  // instances first and those of `self` last.
  void MakeRoom(FontInstance* self, size_t need) {
    for (auto it = lru_.rbegin(); it != lru_.rend() && bytes_ + need > maxBytes_; ++it)
      if (it->instance.get() != self) it->instance->DropGlyphs();
    if (bytes_ + need > maxBytes_) self->DropGlyphs();
  }

  void Clear() { lru_.clear(); }

  FontCacheStats Stats() const {
    FontCacheStats s;
    std::vector<const FontInstance*> seen;
    for (const auto& e : lru_) {
      if (std::find(seen.begin(), seen.end(), e.instance.get()) != seen.end()) continue;
      seen.push_back(e.instance.get());
      s.glyphs += e.instance->GlyphCount();
    }
    s.instances = seen.size();
    s.glyphBytes = bytes_;
    s.renders = renders_;
    return s;
  }

  size_t bytes_ = 0;
  size_t renders_ = 0;
  size_t maxInstances_ = 32;
  size_t maxBytes_ = size_t(32) << 20;

 private:
  struct Entry {
    Key key;
    std::shared_ptr<FontInstance> instance;
  };
  std::list<Entry> lru_;
};

FontMatch MatchFont(const LogFont& font) {
  // fontconfig's own caches are released at exit, so leak checkers see a clean end.
  static const bool ready = FcInit() == FcTrue && std::atexit([] { FcFini(); }) == 0;
  if (!ready) throw EOutOfResources(SOutOfResources);
  FcPattern* pat = FcPatternCreate();
  if (!pat) throw EOutOfResources(SOutOfResources);
  const std::string family = font.Name.empty() ? std::string("sans-serif") : font.Name;
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, font.Has(fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, font.Has(fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (font.Pitch == TFontPitch::fpFixed) FcPatternAddInteger(pat, FC_SPACING, FC_MONO);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  if (const char* lang = LangForCharset(font.Charset))
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!m) throw EOutOfResources(SOutOfResources);
  FontMatch out;
  out.file = PatternString(m, FC_FILE);
  out.family = PatternString(m, FC_FAMILY);
  out.style = PatternString(m, FC_STYLE);
  FcPatternGetInteger(m, FC_INDEX, 0, &out.index);
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(m, FC_SLANT, 0, &slant);
  FcPatternDestroy(m);
  if (out.file.empty()) throw EOutOfResources(SOutOfResources);
  out.syntheticBold = font.Has(fsBold) && weight < FC_WEIGHT_DEMIBOLD;
  out.syntheticItalic = font.Has(fsItalic) && slant == FC_SLANT_ROMAN;
  return out;
}

FontInstance::FontInstance(const FontMatch& match, int32_t height, TFontStyles style)
    : match_(match), impl_(std::make_unique<Impl>()), latin_(256) {
  impl_->library = Library::Get();
  if (FT_New_Face(impl_->library->lib, match.file.c_str(), match.index, &impl_->face) != 0)
    throw EOutOfResources(SOutOfResources);
  FT_Face face = impl_->face;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const int32_t upem = face->units_per_EM;
  int64_t winAscent = face->ascender, winDescent = -int64_t(face->descender);
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    winAscent = os2->usWinAscent;
    winDescent = os2->usWinDescent;
  }

  if (FT_IS_SCALABLE(face) && upem > 0) {
    int64_t ppem;
    if (height < 0)
      ppem = -int64_t(height);
    else if (height > 0) {
      // A cell height asks for the largest em size whose cell, scaled and rounded, is no taller.
      const int64_t cell = std::max<int64_t>(1, winAscent + winDescent);
      ppem =
          std::max<int64_t>(1, ((2 * int64_t(height) + 1) * upem + 2 * cell - 1) / (2 * cell) - 1);
    } else
      ppem = kDefaultPixelSize;
    ppem_ = int32_t(std::clamp<int64_t>(ppem, 1, kMaxPixelSize));
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem_)) != 0) throw EOutOfResources(SOutOfResources);
    metrics_.tmAscent = Scale(winAscent, ppem_, upem);
    metrics_.tmDescent = Scale(winDescent, ppem_, upem);
    if (hhea) {
      const int64_t gap =
          hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
      metrics_.tmExternalLeading = std::max(0, Scale(gap, ppem_, upem));
    }
    metrics_.tmAveCharWidth =
        os2 && os2->xAvgCharWidth > 0 ? Scale(os2->xAvgCharWidth, ppem_, upem) : 0;
    metrics_.tmMaxCharWidth = Scale(face->max_advance_width, ppem_, upem);
    // Underline and strike-out as the outline metrics give them: a position (the underline's
    // top from the post table, the strike-out's from OS/2) and a size, each scaled and rounded
    // the way FreeType rounds 26.6 values. A line of size n is drawn from n / 2 rows above its
    // position.
    const FT_Fixed yScale = face->size->metrics.y_scale;
    auto scaled = [&](int64_t units) {
      return int32_t((FT_MulFix(FT_Long(units), yScale) + 32) >> 6);
    };
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    // (FreeType's own face value is the line's centre.)
    const int64_t ulTop =
        post ? post->underlinePosition : face->underline_position + face->underline_thickness / 2;
    underlineThickness_ = std::max(1, std::abs(scaled(face->underline_thickness)));
    underlineOffset_ = -(scaled(ulTop) + underlineThickness_ / 2);
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
      strikeoutThickness_ = std::max(1, std::abs(scaled(os2->yStrikeoutSize)));
      strikeoutOffset_ = scaled(os2->yStrikeoutPosition) + strikeoutThickness_ / 2;
    } else {
      strikeoutThickness_ = underlineThickness_;
      strikeoutOffset_ = metrics_.tmAscent / 2 + strikeoutThickness_ / 2;
    }
  } else {
    // A bitmap-only face: the strike nearest to the size asked for.
    if (face->num_fixed_sizes <= 0) throw EOutOfResources(SOutOfResources);
    const int64_t want = height < 0 ? -int64_t(height) : height > 0 ? height : kDefaultPixelSize;
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
      if (std::llabs(face->available_sizes[i].height - want) <
          std::llabs(face->available_sizes[best].height - want))
        best = i;
    if (FT_Select_Size(face, best) != 0) throw EOutOfResources(SOutOfResources);
    ppem_ = int32_t(face->size->metrics.y_ppem);
    metrics_.tmAscent = int32_t(face->size->metrics.ascender >> 6);
    metrics_.tmDescent = int32_t(-face->size->metrics.descender >> 6);
    metrics_.tmMaxCharWidth = int32_t(face->size->metrics.max_advance >> 6);
    strikeoutOffset_ = metrics_.tmAscent / 3;
  }
  metrics_.tmHeight = metrics_.tmAscent + metrics_.tmDescent;
  metrics_.tmInternalLeading = std::max(0, metrics_.tmHeight - ppem_);
  if (metrics_.tmAveCharWidth <= 0)
    metrics_.tmAveCharWidth = std::max(1, RenderFresh(U'x').advance);
  if (match_.syntheticBold) {
    metrics_.tmAveCharWidth += 1;
    metrics_.tmMaxCharWidth += 1;
  }
  const bool bold = (style & fsBold) != 0;
  metrics_.tmWeight = bold ? 700 : 400;
  metrics_.tmItalic = (style & fsItalic) ? 1 : 0;
  metrics_.tmPitchAndFamily = FT_IS_FIXED_WIDTH(face) ? 0 : 1;  // TMPF_FIXED_PITCH means variable
}

FontInstance::~FontInstance() { FontCache::Get().bytes_ -= impl_ ? impl_->bytes : 0; }

FT_Face FontInstance::Impl::FallbackFor(char32_t cp, const FontMatch& match, int32_t ppem,
                                        bool bold, bool italic) {
  FcPattern* pat = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  if (!pat || !wanted) {
    if (pat) FcPatternDestroy(pat);
    if (wanted) FcCharSetDestroy(wanted);
    return nullptr;
  }
  FcCharSetAddChar(wanted, FcChar32(cp));
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(match.family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcPatternAddCharSet(pat, FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!m) return nullptr;
  FcCharSet* has = nullptr;
  const bool covers = FcPatternGetCharSet(m, FC_CHARSET, 0, &has) == FcResultMatch && has &&
                      FcCharSetHasChar(has, FcChar32(cp));
  const std::string file = PatternString(m, FC_FILE);
  int index = 0;
  FcPatternGetInteger(m, FC_INDEX, 0, &index);
  FcPatternDestroy(m);
  if (!covers || file.empty() || (file == match.file && index == match.index)) return nullptr;
  for (const Fallback& f : fallbacks)
    if (f.file == file && f.index == index) return f.face;
  if (fallbacks.size() >= kMaxFallbacks) return nullptr;
  FT_Face fb = nullptr;
  if (FT_New_Face(library->lib, file.c_str(), index, &fb) != 0) return nullptr;
  if (!FT_IS_SCALABLE(fb) || FT_Set_Pixel_Sizes(fb, 0, FT_UInt(ppem)) != 0) {
    FT_Done_Face(fb);
    return nullptr;
  }
  fallbacks.push_back(Fallback{file, index, fb});
  return fb;
}

Glyph FontInstance::RenderFresh(char32_t cp) const {
  Glyph g;
  FT_Face face = impl_->face;
  FT_UInt index = FT_Get_Char_Index(face, FT_ULong(cp));
  if (index == 0 && cp >= 0x20) {
    // Characters the face lacks come from the face fontconfig offers for them, as GDI's font
    // linking does; with none, the face's missing-glyph box is shown.
    if (FT_Face fb = impl_->FallbackFor(cp, match_, ppem_, metrics_.tmWeight >= 700,
                                        metrics_.tmItalic != 0)) {
      face = fb;
      index = FT_Get_Char_Index(fb, FT_ULong(cp));
    }
  }
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) {
    if (index == 0 || FT_Load_Glyph(face, 0, FT_LOAD_TARGET_MONO) != 0) return g;
    index = 0;
  }
  FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (match_.syntheticItalic) {
      FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (!RenderOutline(impl_->library->lib, slot->outline, metrics_.tmDescent, g)) return g;
  } else {
    CopyBitmap(slot->bitmap, g);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
  }
  g.advance = int32_t((slot->advance.x + 32) >> 6);
  // Text is measured with the face's own advance, scaled to 26.6 and rounded to whole pixels as
  // a hinter that leaves horizontal metrics alone gives it, not with the advance of monochrome
  // hinting: lines are broken, aligned and underlined by the one, glyphs follow each other by
  // the other.
  g.measure = g.advance;
  FT_Fixed units = 0;
  if (FT_IS_SCALABLE(face) && FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &units) == 0)
    g.measure = int32_t((FT_MulFix(units, face->size->metrics.x_scale) + 32) >> 6);
  if (match_.syntheticBold) {
    Embolden(g);
    if (g.measure > 0) g.measure += 1;
  }
  return g;
}

const Glyph& FontInstance::GlyphFor(char32_t cp) {
  // Control characters are drawn as the face has them (mostly its missing-glyph box): only the
  // layout decides which of them are commands.
  if (cp < 256) {
    if (const Glyph* g = latin_[cp].get()) return *g;
  } else if (auto it = impl_->others.find(cp); it != impl_->others.end()) {
    return *it->second;
  }
  return Store(cp, RenderFresh(cp));
}

const Glyph& FontInstance::Store(char32_t cp, Glyph g) {
  FontCache& cache = FontCache::Get();
  ++cache.renders_;
  const size_t bytes = g.mask.size() + sizeof(Glyph);
  cache.MakeRoom(this, bytes);
  auto owned = std::make_unique<Glyph>(std::move(g));
  const Glyph& ref = *owned;
  if (cp < 256)
    latin_[cp] = std::move(owned);
  else
    impl_->others[cp] = std::move(owned);
  impl_->bytes += bytes;
  impl_->count += 1;
  cache.bytes_ += bytes;
  return ref;
}

void FontInstance::DropGlyphs() {
  for (auto& g : latin_) g.reset();
  impl_->others.clear();
  FontCache::Get().bytes_ -= impl_->bytes;
  impl_->bytes = 0;
  impl_->count = 0;
}

size_t FontInstance::GlyphCount() const { return impl_->count; }

std::shared_ptr<FontInstance> RealiseFont(const LogFont& font) {
  return FontCache::Get().Realise(font);
}

FontCacheStats GetFontCacheStats() { return FontCache::Get().Stats(); }
void ClearFontCache() { FontCache::Get().Clear(); }
void SetFontCacheLimits(size_t maxInstances, size_t maxGlyphBytes) {
  FontCache& c = FontCache::Get();
  c.maxInstances_ = std::max<size_t>(1, maxInstances);
  c.maxBytes_ = maxGlyphBytes;
}

}  // namespace zun::platform
