/*
 * Holds a pixel image that can be loaded from BMP or PNG, drawn on, copied and saved, and a
 * picture that owns one graphic of a registered class. A change to the image runs in a fixed
 * order: new pixels are prepared first, Changing drops the kept BMP bytes, the pixels are
 * replaced, and Changed notifies. That notification climbs from the bitmap to the picture holding
 * it and on to the picture's own handler. The format table links file extensions and streamed
 * class names to the class that loads them.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"

namespace zun::platform {

// --- TGraphic -----------------------------------------------------------------------------------

ZUN_PUBLISHED(TGraphic,
              BinaryProp("Data", &TGraphic::WriteData, &TGraphic::ReadData, &TGraphic::HasData))

void TGraphic::Changed(TObject*) {
  // Set before the handler runs, so a handler that looks at the flag already sees the change.
  modified_ = true;
  onChange_(this);
}

// --- TBitmap ------------------------------------------------------------------------------------

namespace {

// Joins four bytes lowest first, so neither the host's byte order nor the pointer's alignment
// matters: 46 01 00 00 in hex gives 0x146.
uint32_t ReadU32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void AppendU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

bool IsPNG(const std::vector<uint8_t>& bytes) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

// The depth a BMP file was stored at; called only on files DecodeBMP accepted.
TPixelFormat FormatOfBMP(const std::vector<uint8_t>& bytes) {
  // The info header follows the 14-byte file header and begins with its own size. The 12-byte form
  // has its bit count 10 bytes in, at 14 + 10 = 24; longer forms have it 14 bytes in, at 28.
  const uint32_t headerSize = ReadU32(bytes.data() + 14);
  const size_t at = headerSize == 12 ? 24 : 28;
  const unsigned bits = unsigned(bytes[at]) | (unsigned(bytes[at + 1]) << 8);
  switch (bits) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 32:
      return pf32bit;
    default:
      return pf24bit;  // 16-bit pixels widen to 24 without loss
  }
}

int BitsOf(TPixelFormat f) {
  switch (f) {
    case pf1bit:
      return 1;
    case pf4bit:
      return 4;
    case pf8bit:
      return 8;
    case pf32bit:
      return 32;
    default:
      return 24;
  }
}

// Turns a failed allocation into the exception the rest of the graphics code throws when memory
// runs out.
Bitmap CopyOf(const Bitmap& b) {
  try {
    return b;
  } catch (const std::bad_alloc&) {
    throw EOutOfResources(SOutOfResources);
  }
}

}  // namespace

// The bitmap's own canvas draws straight into its pixels and tells the bitmap around each
// operation, so kept file bytes are dropped before the pixels change.
class TBitmap::TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {
    SetOnChanging(TNotifyEvent(bitmap, &TBitmap::Changing));
    SetOnChange(TNotifyEvent(bitmap, &TBitmap::Changed));
  }

 protected:
  // The context gets the address of the pixels_ member, not of a copy. That address stays the same
  // when another Bitmap is moved into pixels_.
  void CreateHandle() override { AdoptHandle(std::make_unique<DeviceContext>(&bitmap_->pixels_)); }

 private:
  TBitmap* bitmap_;
};

ZUN_PUBLISHED(TBitmap)
ZUN_REGISTER_CLASS(TBitmap)

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int32_t width, int32_t height) : pixels_(width, height) {}

TBitmap::~TBitmap() = default;

// Must run before the pixels or the format change: SaveToBMP returns saved_ whenever it is not
// empty, so bytes left here would be saved in place of the new picture.
void TBitmap::Changing(TObject*) {
  saved_.clear();
  saved_.shrink_to_fit();
}

// Keeps the top left part that both sizes share: going from 10 x 4 to 6 x 8 copies 6 pixels of
// each of 4 rows. The new pixels are built before Changing, so a failed allocation leaves the
// bitmap and its kept bytes as they were.
void TBitmap::SetSize(int32_t width, int32_t height) {
  if (width == Width() && height == Height()) return;
  Bitmap resized(width, height, Monochrome());
  const int32_t w = std::min(width, Width()), h = std::min(height, Height());
  for (int32_t y = 0; y < h; ++y) std::copy_n(pixels_.Row(y), w, resized.Row(y));
  Changing(this);
  pixels_ = std::move(resized);
  Changed(this);
}

void TBitmap::SetMonochrome(bool v) {
  if (v == Monochrome()) return;
  Changing(this);
  pixels_.SetMonochrome(v);
  pixelFormat_ = v ? pf1bit : pfDevice;
  Changed(this);
}

// Only the monochrome flag reaches the pixels. The other formats are just remembered, and decide
// the depth that SaveToBMP writes.
void TBitmap::SetPixelFormat(TPixelFormat v) {
  if (v == pixelFormat_) return;
  Changing(this);
  pixels_.SetMonochrome(v == pf1bit);
  pixelFormat_ = v;
  Changed(this);
}

TCanvas* TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TBitmapCanvas>(this);
  return canvas_.get();
}

// The caller may write through the pointer, so kept file bytes are dropped in advance. Changed is
// not called, since any writing happens after the return. The pointer must not be used once the
// pixels are replaced, as SetSize or a load does.
uint32_t* TBitmap::ScanLine(int32_t row) {
  if (row < 0 || row >= Height()) throw EInvalidGraphic("Scan line index out of range");
  Changing(this);
  return pixels_.Row(row);
}

void TBitmap::Assign(const TPersistent* source) {
  if (!source) {
    Changing(this);
    pixels_ = Bitmap();
    pixelFormat_ = pfDevice;
    Changed(this);
    return;
  }
  if (!source->Is<TBitmap>()) {
    TGraphic::Assign(source);
    return;
  }
  const auto* s = static_cast<const TBitmap*>(source);
  if (s != this) {
    // Both copies are made before anything here is touched, so running out of memory leaves this
    // bitmap whole.
    Bitmap copy = CopyOf(s->pixels_);
    std::vector<uint8_t> saved = s->saved_;
    Changing(this);
    pixels_ = std::move(copy);
    pixelFormat_ = s->pixelFormat_;
    // Has to follow Changing, which would clear it. With the bytes copied too, the copy saves to
    // the same BMP file as its source.
    saved_ = std::move(saved);
  }
  Changed(this);
}

// Decoding comes first, so a file that is refused leaves the old picture in place. Empty input is
// valid and gives an empty bitmap. The bytes are kept after Changing, so saving an untouched
// bitmap returns the file exactly as read.
void TBitmap::LoadBMP(std::vector<uint8_t> bytes) {
  Bitmap decoded;
  TPixelFormat format = pfDevice;
  if (!bytes.empty()) {
    decoded = DecodeBMP(bytes);
    format = FormatOfBMP(bytes);
  }
  Changing(this);
  pixels_ = std::move(decoded);
  pixelFormat_ = format;
  saved_ = std::move(bytes);
  Changed(this);
}

void TBitmap::LoadFromBytes(const std::vector<uint8_t>& bytes) {
  if (!IsPNG(bytes)) {
    LoadBMP(bytes);
    return;
  }
  // PNG bytes are not kept: saved_ holds only BMP data, so a later SaveToBMP encodes the pixels
  // afresh, at 24 bits for pfDevice.
  Bitmap decoded = DecodePNG(bytes);
  Changing(this);
  pixels_ = std::move(decoded);
  pixelFormat_ = pfDevice;
  Changed(this);
}

void TBitmap::LoadFromFile(const std::string& path) { LoadFromBytes(ReadWholeFile(path)); }

namespace {

bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  // tolower is undefined for negative values other than EOF, hence the unsigned char parameter for
  // bytes above 127.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".png";
}

}  // namespace

// The name alone picks the format, and anything but .png is written as BMP. An empty bitmap gives
// an empty BMP file, but EncodePNG throws for it.
void TBitmap::SaveToFile(const std::string& path) const {
  if (EndsWithPng(path))
    SavePNG(pixels_, path);
  else
    WriteWholeFile(path, SaveToBMP());
}

std::vector<uint8_t> TBitmap::SaveToBMP() const {
  if (Empty()) return {};
  if (!saved_.empty()) return saved_;
  const int bits = BitsOf(pixelFormat_);
  if (bits < 24 && !Monochrome()) {
    try {
      return EncodeBMP(pixels_, bits);
    } catch (const EInvalidGraphic&) {
      // More colours than the palette holds (drawn since it was read): keep them all.
    }
  }
  // Reached with a depth below 24 when no palette version was made; 24 is then used, while 32
  // stays 32.
  return EncodeBMP(pixels_, bits < 24 ? 24 : bits);
}

// The BMP goes out behind its length in four bytes, lowest first. An empty bitmap is four zero
// bytes, which ReadData turns back into an empty one.
std::string TBitmap::WriteData() const {
  const std::vector<uint8_t> bmp = SaveToBMP();
  std::string out;
  out.reserve(4 + bmp.size());
  AppendU32(out, uint32_t(bmp.size()));
  out.append(bmp.begin(), bmp.end());
  return out;
}

void TBitmap::ReadData(std::string_view data) {
  if (data.size() < 4) throw EReadError(SReadError);
  const uint32_t size = ReadU32(reinterpret_cast<const unsigned char*>(data.data()));
  // The check above guarantees at least 4 bytes, so the subtraction cannot wrap. Bytes beyond the
  // stated size are ignored.
  if (size > data.size() - 4) throw EReadError(SReadError);
  LoadBMP(std::vector<uint8_t>(data.begin() + 4, data.begin() + 4 + size));
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
  DeviceContext& dst = canvas->RequiredState(csAllValid);
  DeviceContext& src = Canvas()->RequiredState({csHandleValid});
  dst.StretchBlt(rect.Left, rect.Top, ClampCoord(rect.Width()), ClampCoord(rect.Height()), src, 0,
                 0, Width(), Height(), canvas->CopyMode());
}

// --- TPicture -----------------------------------------------------------------------------------

namespace {

struct FileFormat {
  std::string extension;
  std::string description;
  const TClassInfo* graphicClass;
};

// Built on first use, so a format can be registered during static initialisation whatever the
// order of the source files.
std::vector<FileFormat>& Formats() {
  static std::vector<FileFormat> formats = {
      {"bmp", "Bitmaps", &TBitmap::StaticClassInfo()},
      {"png", "Portable Network Graphics", &TBitmap::StaticClassInfo()},
  };
  return formats;
}

// The factory's result is owned here until it proves to be a graphic; an object of another class
// is deleted before the throw.
std::unique_ptr<TGraphic> NewGraphic(const TClassInfo& info) {
  TPersistent* made = info.Factory ? info.Factory(nullptr) : nullptr;
  auto* graphic = dynamic_cast<TGraphic*>(made);
  if (!graphic) {
    delete made;
    throw EInvalidGraphic("Class " + info.Name + " is not a graphic class");
  }
  return std::unique_ptr<TGraphic>(graphic);
}

}  // namespace

ZUN_PUBLISHED(TPicture,
              BinaryProp("Data", &TPicture::WriteData, &TPicture::ReadData, &TPicture::HasData))
ZUN_REGISTER_CLASS(TPicture)

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const std::string& extension, const std::string& description,
                                  const TClassInfo& graphicClass) {
  if (!graphicClass.InheritsFrom(TGraphic::StaticClassInfo()) || !graphicClass.Factory)
    throw EInvalidGraphic("Class " + graphicClass.Name + " is not a graphic class");
  std::string ext = extension;
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  // Registering a known extension again, in any letter case, replaces its entry, so there is at
  // most one class per extension.
  for (FileFormat& f : Formats())
    if (SameText(f.extension, ext)) {
      f = {ext, description, &graphicClass};
      return;
    }
  Formats().push_back({ext, description, &graphicClass});
}

const TClassInfo* TPicture::FormatOfExtension(std::string_view extension) {
  if (!extension.empty() && extension[0] == '.') extension.remove_prefix(1);
  for (const FileFormat& f : Formats())
    if (SameText(f.extension, extension)) return f.graphicClass;
  return nullptr;
}

const TClassInfo* TPicture::FormatOfClassName(std::string_view className) {
  for (const FileFormat& f : Formats())
    if (SameText(f.graphicClass->Name, className)) return f.graphicClass;
  return nullptr;
}

void TPicture::Changed(TObject*) { onChange_(this); }

// The handler is attached only now, so loading or copying into a new graphic beforehand sends the
// picture no notice. Listeners get a single one, with the new graphic in place.
void TPicture::Hold(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  if (graphic_) graphic_->SetOnChange(TNotifyEvent(this, &TPicture::Changed));
  Changed(this);
}

// The picture holds its own copy, of the same class as v. It is finished before the old graphic is
// released, so v may be the very graphic held now.
void TPicture::SetGraphic(const TGraphic* v) {
  if (!v) {
    Hold(nullptr);
    return;
  }
  std::unique_ptr<TGraphic> copy = NewGraphic(v->ClassInfo());
  copy->Assign(v);
  Hold(std::move(copy));
}

// A missing graphic, or one that is not a bitmap, is replaced by an empty bitmap and its content
// is lost. The picture keeps ownership of the result.
TBitmap* TPicture::Bitmap() {
  if (!graphic_ || !graphic_->Is<TBitmap>()) Hold(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(graphic_.get());
}

void TPicture::LoadFromFile(const std::string& path) {
  // A dot before the last slash belongs to a directory: in "dir.v1/photo" the dot is at 5 and the
  // slash at 6, so the extension is empty.
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                              ? ""
                              : path.substr(dot + 1);
  const TClassInfo* format = FormatOfExtension(ext);
  if (!format) throw EInvalidGraphic(Format(SUnknownExtension, {ext}));
  std::unique_ptr<TGraphic> graphic = NewGraphic(*format);
  graphic->LoadFromFile(path);
  Hold(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& path) const {
  if (graphic_) graphic_->SaveToFile(path);
}

void TPicture::Assign(const TPersistent* source) {
  if (!source)
    SetGraphic(nullptr);
  else if (source->Is<TPicture>())
    SetGraphic(static_cast<const TPicture*>(source)->Graphic());
  else if (source->Is<TGraphic>())
    SetGraphic(static_cast<const TGraphic*>(source));
  else
    TPersistent::Assign(source);
}

void TPicture::AssignTo(TPersistent* dest) const {
  // The held graphic is handed over only if dest is of its class or an ancestor class.
  if (graphic_ && graphic_->InheritsFrom(dest->ClassInfo()))
    dest->Assign(graphic_.get());
  else
    TPersistent::AssignTo(dest);
}

std::string TPicture::WriteData() const {
  if (!graphic_) return {};
  const std::string& name = graphic_->ClassName();
  // One length byte, then the class name, then the graphic's data: a name of 7 letters puts the
  // data at offset 8. Longer names are cut at 255, the most the byte can state.
  std::string out(1, char(uint8_t(std::min<size_t>(name.size(), 255))));
  out.append(name, 0, 255);
  out += graphic_->WriteData();
  return out;
}

void TPicture::ReadData(std::string_view data) {
  if (data.empty() || data.size() - 1 < uint8_t(data[0])) throw EReadError(SReadError);
  const size_t len = uint8_t(data[0]);
  const std::string_view name = data.substr(1, len);
  std::unique_ptr<TGraphic> graphic;
  // A class name not in the table is no error: the graphic stays null and the picture ends up
  // empty.
  if (const TClassInfo* format = FormatOfClassName(name)) {
    graphic = NewGraphic(*format);
    graphic->ReadData(data.substr(1 + len));
  }
  Hold(std::move(graphic));
}

}  // namespace zun::platform
