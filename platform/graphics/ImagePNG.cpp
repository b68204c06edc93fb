#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/classes/SysUtils.h"
#include "platform/graphics/Image.h"

namespace zun::platform {
namespace {

struct WriteBuffer {
  std::vector<uint8_t>* out;
};

void WriteToVector(png_structp png, png_bytep data, png_size_t len) {
  auto* buf = static_cast<WriteBuffer*>(png_get_io_ptr(png));
  buf->out->insert(buf->out->end(), data, data + len);
}
void FlushNothing(png_structp) {}

struct ReadBuffer {
  const std::vector<uint8_t>* in;
  size_t pos;
};

void ReadFromVector(png_structp png, png_bytep data, png_size_t len) {
  auto* buf = static_cast<ReadBuffer*>(png_get_io_ptr(png));
  if (buf->pos + len > buf->in->size()) png_error(png, "truncated PNG data");
  std::memcpy(data, buf->in->data() + buf->pos, len);
  buf->pos += len;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp msg) {
  // libpng's error path longjmps; we turn it into the message the caller throws.
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  if (text) *text = msg;
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

std::vector<uint8_t> EncodePNG(const Bitmap& bitmap) {
  std::vector<uint8_t> out;
  std::string error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) throw EOutOfResources(SOutOfResources);
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> row(size_t(bitmap.Width()) * 3);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw EInvalidGraphic("PNG encoding failed: " + error);
  }
  WriteBuffer wb{&out};
  png_set_write_fn(png, &wb, WriteToVector, FlushNothing);
  png_set_IHDR(png, info, png_uint_32(bitmap.Width()), png_uint_32(bitmap.Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint32_t* src = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      row[size_t(x) * 3] = uint8_t(src[x] >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(src[x] >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bitmap DecodePNG(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
    throw EInvalidGraphic("Not a PNG image");
  std::string error;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) throw EOutOfResources(SOutOfResources);
  png_infop info = png_create_info_struct(png);
  Bitmap result;
  std::vector<uint8_t> row;
  bool tooLarge = false;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (tooLarge) throw EOutOfResources(SOutOfResources);
    throw EInvalidGraphic("Invalid PNG image: " + error);
  }
  ReadBuffer rb{&bytes, 0};
  png_set_read_fn(png, &rb, ReadFromVector);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (uint64_t(w) * h > uint64_t(Bitmap::kMaxPixels) || w > INT32_MAX || h > INT32_MAX) {
    tooLarge = true;
    png_error(png, "image too large");
  }
  // Everything becomes 8-bit RGB; alpha is composed onto nothing (dropped).
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  try {
    result = Bitmap(int32_t(w), int32_t(h));
    row.resize(png_get_rowbytes(png, info));
  } catch (...) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw;
  }
  // Interlaced images need the whole picture; read row by row into one buffer per pass.
  std::vector<uint8_t> all(size_t(h) * row.size());
  std::vector<png_bytep> rows(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = all.data() + size_t(y) * row.size();
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  for (png_uint_32 y = 0; y < h; ++y) {
    uint32_t* dst = result.Row(int32_t(y));
    const uint8_t* src = rows[y];
    for (png_uint_32 x = 0; x < w; ++x)
      dst[x] = (uint32_t(src[x * 3]) << 16) | (uint32_t(src[x * 3 + 1]) << 8) | src[x * 3 + 2];
  }
  return result;
}

Bitmap LoadPNG(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) bytes.insert(bytes.end(), buf, buf + n);
  return DecodePNG(bytes);
}

void SavePNG(const Bitmap& bitmap, const std::string& path) {
  std::vector<uint8_t> bytes = EncodePNG(bitmap);
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) throw EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(errno));
  if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
    throw EWriteError("Stream write error");
}

}  // namespace zun::platform
