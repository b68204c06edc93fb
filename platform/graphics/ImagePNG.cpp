// PNG through libpng. libpng reports errors by longjmp, which would skip C++ destructors, so every
// call that can fail runs in a small frame (PngWrite, PngReadHeader, PngReadRows) that holds no
// object with a destructor; the objects those calls use live in the caller and outlive the jump.
#include <png.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/classes/SysUtils.h"
#include "platform/graphics/Image.h"

namespace zun::platform {
namespace {

// What the callbacks report back; plain data, so a jump past it loses nothing.
struct PngState {
  char message[160] = "";
  bool outOfMemory = false;
  // Writing.
  std::vector<uint8_t>* out = nullptr;
  // Reading.
  const uint8_t* in = nullptr;
  size_t inSize = 0;
  size_t pos = 0;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp msg) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", msg ? msg : "unknown error");
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

void WriteToVector(png_structp png, png_bytep data, png_size_t len) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    state->out->insert(state->out->end(), data, data + len);
  } catch (...) {
    failed = true;
  }
  // Jump only once the handler is left, so no exception object is abandoned.
  if (failed) {
    state->outOfMemory = true;
    png_error(png, "out of memory");
  }
}
void FlushNothing(png_structp) {}

void ReadFromVector(png_structp png, png_bytep data, png_size_t len) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  if (len > state->inSize - state->pos) png_error(png, "truncated PNG data");
  std::memcpy(data, state->in + state->pos, len);
  state->pos += len;
}

// libpng's structures, freed on every path.
struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Converts and writes one row at a time through `row` (width x 3 bytes). Returns false when
// libpng failed.
bool PngWrite(png_structp png, png_infop info, const Bitmap* bitmap, uint8_t* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(bitmap->Width()), png_uint_32(bitmap->Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < bitmap->Height(); ++y) {
    const uint32_t* src = bitmap->Row(y);
    for (int32_t x = 0; x < bitmap->Width(); ++x) {
      row[size_t(x) * 3] = uint8_t(src[x] >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(src[x] >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(src[x]);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

struct PngHeader {
  png_uint_32 width = 0, height = 0;
  int bitsPerPixel = 0;  // as stored, before any transformation
};

// Reads the header and sets up the transformations that give 4 bytes per pixel laid out as a
// 0x00RRGGBB word (the fourth byte is filler or alpha, masked off afterwards).
bool PngReadHeader(png_structp png, png_infop info, PngHeader* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  header->bitsPerPixel = png_get_channels(png, info) * png_get_bit_depth(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_swap_alpha(png);
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

bool PngReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (png_get_rowbytes(png, info) != png_get_image_width(png, info) * 4)
    png_error(png, "unexpected row layout");
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// Deflate cannot expand its input more than 1032 times, so a file too short for the pixels it
// claims is rejected before their memory is taken.
constexpr uint64_t kMaxDeflateRatio = 1032;

}  // namespace

std::vector<uint8_t> EncodePNG(const Bitmap& bitmap) {
  if (bitmap.Empty()) throw EInvalidGraphic("PNG encoding failed: the image has no pixels");
  PngState state;
  std::vector<uint8_t> out;
  std::vector<uint8_t> row;
  try {
    row.resize(size_t(bitmap.Width()) * 3);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources(SOutOfResources);
  }
  state.out = &out;
  PngWriter w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (w.png) w.info = png_create_info_struct(w.png);
  if (!w.png || !w.info) throw EOutOfResources(SOutOfResources);
  png_set_write_fn(w.png, &state, WriteToVector, FlushNothing);
  if (!PngWrite(w.png, w.info, &bitmap, row.data())) {
    if (state.outOfMemory) throw EOutOfResources(SOutOfResources);
    throw EInvalidGraphic(std::string("PNG encoding failed: ") + state.message);
  }
  return out;
}

Bitmap DecodePNG(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
    throw EInvalidGraphic("Not a PNG image");
  PngState state;
  state.in = bytes.data();
  state.inSize = bytes.size();
  PngReader r;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (r.png) r.info = png_create_info_struct(r.png);
  if (!r.png || !r.info) throw EOutOfResources(SOutOfResources);
  png_set_read_fn(r.png, &state, ReadFromVector);
  auto fail = [&]() -> EInvalidGraphic {
    return EInvalidGraphic(std::string("Invalid PNG image: ") + state.message);
  };

  PngHeader header;
  if (!PngReadHeader(r.png, r.info, &header)) throw fail();
  const uint64_t w = header.width, h = header.height;
  if (w > uint64_t(INT32_MAX) || h > uint64_t(INT32_MAX) || w * h > uint64_t(Bitmap::kMaxPixels))
    throw EOutOfResources(SOutOfResources);
  if ((w * h * uint64_t(header.bitsPerPixel) + 7) / 8 > kMaxDeflateRatio * bytes.size())
    throw EInvalidGraphic("Invalid PNG image: the data is too short for a " + std::to_string(w) +
                          " x " + std::to_string(h) + " image");

  Bitmap result(static_cast<int32_t>(w), static_cast<int32_t>(h));
  std::vector<png_bytep> rows;
  try {
    rows.resize(size_t(h));
  } catch (const std::bad_alloc&) {
    throw EOutOfResources(SOutOfResources);
  }
  for (size_t y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(result.Row(int32_t(y)));
  if (!PngReadRows(r.png, r.info, rows.data())) throw fail();
  // Alpha is dropped: the picture is taken as if composed onto nothing.
  for (uint32_t *p = result.Data(), *last = p + w * h; p != last; ++p) *p &= 0xFFFFFF;
  return result;
}

namespace {
using File = std::unique_ptr<FILE, int (*)(FILE*)>;
}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  File f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) bytes.insert(bytes.end(), buf, buf + n);
  if (std::ferror(f.get())) throw EReadError("Stream read error");
  return bytes;
}

// A file that could not be written whole is removed rather than left half-written.
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(errno));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    std::remove(path.c_str());
    throw EWriteError("Stream write error");
  }
}

Bitmap LoadPNG(const std::string& path) { return DecodePNG(ReadWholeFile(path)); }

void SavePNG(const Bitmap& bitmap, const std::string& path) {
  WriteWholeFile(path, EncodePNG(bitmap));
}

}  // namespace zun::platform
