// BMP files, the picture format form layouts embed: a 14-byte file header, an info header (the
// 12-byte core header, the 40-byte one or one of its longer versions), bit masks or a colour
// table, then the rows, each padded to 4 bytes. Every field is checked against the bytes there
// are before anything is read or allocated, so a short or lying file fails cleanly.
#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <unordered_map>

#include "platform/classes/SysUtils.h"
#include "platform/graphics/Image.h"

namespace zun::platform {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

[[noreturn]] void Invalid(const std::string& why) {
  throw EInvalidGraphic("Bitmap image is not valid: " + why);
}

std::string Num(uint64_t n) { return std::to_string(n); }

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = uint8_t(v);
  out[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Bytes of one row: bits rounded up to whole 32-bit words.
uint64_t RowStride(uint64_t width, uint32_t bitsPerPixel) {
  return (width * bitsPerPixel + 31) / 32 * 4;
}

// One colour component of a bit-field pixel, widened or narrowed to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  static Channel Of(uint32_t mask, const char* name) {
    Channel c;
    c.mask = mask;
    c.shift = std::countr_zero(mask);
    c.bits = std::popcount(mask);
    if (mask == 0 || ((mask >> c.shift) & ((mask >> c.shift) + 1)) != 0)
      Invalid(std::string("the ") + name + " mask is not one run of bits");
    return c;
  }
  uint32_t Extract(uint32_t v) const {
    uint32_t c = (v & mask) >> shift;
    if (bits >= 8) return c >> (bits - 8);
    // Repeat the bits so that full scale stays full scale (5 bits 11111 -> 11111111).
    uint32_t acc = 0;
    int have = 0;
    for (; have < 8; have += bits) acc = (acc << bits) | c;
    return acc >> (have - 8);
  }
};

}  // namespace

Bitmap DecodeBMP(const std::vector<uint8_t>& bytes) {
  const uint8_t* d = bytes.data();
  if (bytes.size() < kFileHeaderSize + 4) Invalid("the file header is truncated");
  if (d[0] != 'B' || d[1] != 'M') Invalid("the file does not start with \"BM\"");
  // The file is as long as its header says; nothing beyond that is read.
  const uint64_t end = U32(d + 2);
  if (end > bytes.size())
    Invalid("the file is truncated (its header gives " + Num(end) + " bytes, there are " +
            Num(bytes.size()) + ")");
  if (end < kFileHeaderSize + 4) Invalid("the file size " + Num(end) + " is too small");
  const uint64_t offBits = U32(d + 10);
  const uint32_t headerSize = U32(d + 14);

  const uint8_t* h = d + kFileHeaderSize;
  bool core = false;
  int64_t width, height;
  uint32_t planes, bitCount, compression = kBiRgb, sizeImage = 0, clrUsed = 0;
  switch (headerSize) {
    case kCoreHeaderSize:
    case kInfoHeaderSize:
    case 52:   // V2: adds the RGB masks
    case 56:   // V3: adds the alpha mask
    case 108:  // V4
    case 124:  // V5
      break;
    default:
      Invalid("the info header size " + Num(headerSize) + " is not supported");
  }
  if (kFileHeaderSize + uint64_t(headerSize) > end) Invalid("the info header is truncated");
  if (headerSize == kCoreHeaderSize) {
    core = true;
    width = U16(h + 4);
    height = U16(h + 6);
    planes = U16(h + 8);
    bitCount = U16(h + 10);
  } else {
    width = int32_t(U32(h + 4));
    height = int32_t(U32(h + 8));
    planes = U16(h + 12);
    bitCount = U16(h + 14);
    compression = U32(h + 16);
    sizeImage = U32(h + 20);
    clrUsed = U32(h + 32);
  }
  if (planes != 1) Invalid("the plane count is " + Num(planes) + ", not 1");
  if (width < 0) Invalid("the width " + std::to_string(width) + " is negative");
  // A negative height means the rows are stored top row first.
  const bool topDown = height < 0;
  const uint64_t rows = uint64_t(topDown ? -height : height);
  if (rows > uint64_t(INT32_MAX))
    Invalid("the height " + std::to_string(height) + " is out of range");
  switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
      break;
    case 16:
    case 32:
      if (!core) break;
      [[fallthrough]];
    default:
      Invalid(Num(bitCount) + " bits per pixel are not supported");
  }
  if (compression == kBiRle8 || compression == kBiRle4)
    Invalid("run-length compressed bitmaps are not supported");
  if (compression != kBiRgb && !(compression == kBiBitfields && (bitCount == 16 || bitCount == 32)))
    Invalid("compression " + Num(compression) + " is not supported with " + Num(bitCount) +
            " bits per pixel");

  // Bit masks: after a 40-byte header when bit fields are used, inside the longer headers.
  uint64_t tableStart = kFileHeaderSize + uint64_t(headerSize);
  std::array<Channel, 3> channels;
  if (compression == kBiBitfields) {
    const uint8_t* m = d + tableStart;
    if (headerSize == kInfoHeaderSize) {
      if (tableStart + 12 > end) Invalid("the bit masks are truncated");
      tableStart += 12;
    } else {
      m = h + kInfoHeaderSize;
    }
    channels = {Channel::Of(U32(m), "red"), Channel::Of(U32(m + 4), "green"),
                Channel::Of(U32(m + 8), "blue")};
    const uint32_t all = channels[0].mask | channels[1].mask | channels[2].mask;
    if (std::popcount(all) != channels[0].bits + channels[1].bits + channels[2].bits)
      Invalid("the bit masks overlap");
    if (bitCount == 16 && all > 0xFFFF) Invalid("the bit masks do not fit in 16 bits");
  } else if (bitCount == 16) {
    channels = {Channel::Of(0x7C00, "red"), Channel::Of(0x03E0, "green"),
                Channel::Of(0x001F, "blue")};
  } else if (bitCount == 32) {
    channels = {Channel::Of(0xFF0000, "red"), Channel::Of(0x00FF00, "green"),
                Channel::Of(0x0000FF, "blue")};
  }

  // Colour table: 2^bits entries unless the header names fewer. Above 8 bits an optional table
  // may sit here too; it is skipped.
  const uint64_t entrySize = core ? 3 : 4;
  uint64_t entries = clrUsed;
  if (bitCount <= 8) {
    const uint64_t full = uint64_t(1) << bitCount;
    if (entries == 0) entries = full;
    if (entries > full)
      Invalid("the colour table has " + Num(entries) + " entries, more than " + Num(bitCount) +
              " bits can index");
  }
  const uint64_t tableEnd = tableStart + entries * entrySize;
  if (tableEnd > end) Invalid("the colour table is truncated");
  if (offBits < tableEnd)
    Invalid("the pixel data offset " + Num(offBits) + " lies inside the headers");
  if (offBits > end) Invalid("the pixel data offset " + Num(offBits) + " lies beyond the file");

  const uint64_t stride = RowStride(uint64_t(width), bitCount);
  const uint64_t available = end - offBits;
  if (rows != 0 && stride > available / rows)
    Invalid("the pixel data is truncated (" + std::to_string(width) + " x " + Num(rows) + " at " +
            Num(bitCount) + " bits per pixel need more than the " + Num(available) +
            " bytes there are)");
  const uint64_t dataSize = stride * rows;
  if (sizeImage != 0 && (sizeImage < dataSize || sizeImage > available))
    Invalid("the image size " + Num(sizeImage) + " does not match the " + Num(dataSize) +
            " bytes of pixel data");

  std::array<uint32_t, 256> palette{};
  bool blackAndWhite = true;
  if (bitCount <= 8) {
    for (uint64_t i = 0; i < entries; ++i) {
      const uint8_t* e = d + tableStart + i * entrySize;
      palette[i] = (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
      blackAndWhite = blackAndWhite && (palette[i] == 0 || palette[i] == 0xFFFFFF);
    }
  }
  // A black-and-white 1-bit file is a monochrome picture; any other table makes it colour.
  Bitmap result(int32_t(width), int32_t(rows), bitCount == 1 && blackAndWhite);
  if (width == 0 || rows == 0) return result;

  for (uint64_t r = 0; r < rows; ++r) {
    const uint8_t* src = d + offBits + r * stride;
    const int32_t y = int32_t(topDown ? r : rows - 1 - r);
    uint32_t* dst = result.Row(y);
    if (bitCount <= 8) {
      const uint32_t perByte = 8 / bitCount, mask = (1u << bitCount) - 1;
      for (int64_t x = 0; x < width; ++x) {
        const uint32_t shift = 8 - bitCount * (uint32_t(x) % perByte + 1);
        const uint32_t index = (src[x / perByte] >> shift) & mask;
        if (index >= entries)
          Invalid("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") uses colour " +
                  Num(index) + ", beyond the colour table of " + Num(entries) + " entries");
        dst[x] = palette[index];
      }
    } else if (bitCount == 24) {
      for (int64_t x = 0; x < width; ++x, src += 3)
        dst[x] = (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
    } else {
      const bool wide = bitCount == 32;
      for (int64_t x = 0; x < width; ++x, src += wide ? 4 : 2) {
        const uint32_t v = wide ? U32(src) : U16(src);
        dst[x] =
            (channels[0].Extract(v) << 16) | (channels[1].Extract(v) << 8) | channels[2].Extract(v);
      }
    }
  }
  return result;
}

std::vector<uint8_t> EncodeBMP(const Bitmap& bitmap, int bitsPerPixel) {
  const uint32_t bpp = bitmap.Monochrome() ? 1 : uint32_t(bitsPerPixel);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
    throw EInvalidGraphic("Cannot write a bitmap with " + std::to_string(bitsPerPixel) +
                          " bits per pixel");
  const int32_t w = bitmap.Width(), h = bitmap.Height();

  // Indexed depths get a table of the picture's colours in ascending order, so a black-and-white
  // picture gets the usual black-then-white table.
  std::vector<uint32_t> palette;
  std::unordered_map<uint32_t, uint32_t> indexOf;
  // A picture without columns still has rows; none of them holds a pixel to visit.
  const int32_t rowsToScan = w == 0 ? 0 : h;
  if (bitmap.Monochrome()) {
    palette = {0x000000, 0xFFFFFF};
  } else if (bpp <= 8) {
    const size_t capacity = size_t(1) << bpp;
    for (int32_t y = 0; y < rowsToScan; ++y) {
      const uint32_t* row = bitmap.Row(y);
      for (int32_t x = 0; x < w; ++x) {
        if (indexOf.count(row[x])) continue;
        if (indexOf.size() == capacity)
          throw EInvalidGraphic("The picture has more than " + std::to_string(capacity) +
                                " colours and cannot be written with " + std::to_string(bpp) +
                                " bits per pixel");
        indexOf.emplace(row[x], 0);
        palette.push_back(row[x]);
      }
    }
    std::sort(palette.begin(), palette.end());
    // A table of no entries would read back as a full one.
    if (palette.empty()) palette.push_back(0);
  }
  for (size_t i = 0; i < palette.size(); ++i) indexOf[palette[i]] = uint32_t(i);

  // At most 2^28 pixels of 4 bytes, so every size fits its 32-bit field.
  const size_t stride = size_t(RowStride(uint64_t(w), bpp));
  const size_t offBits = kFileHeaderSize + kInfoHeaderSize + palette.size() * 4;
  const size_t dataSize = stride * size_t(h);
  std::vector<uint8_t> out;
  try {
    out.assign(offBits + dataSize, 0);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources(SOutOfResources);
  }
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, uint32_t(out.size()));
  Put32(out, 10, uint32_t(offBits));
  Put32(out, 14, kInfoHeaderSize);
  Put32(out, 18, uint32_t(w));
  Put32(out, 22, uint32_t(h));  // bottom-up, as most readers expect
  Put16(out, 26, 1);
  Put16(out, 28, bpp);
  Put32(out, 30, kBiRgb);
  Put32(out, 34, uint32_t(dataSize));
  Put32(out, 46, uint32_t(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) {
    const size_t at = kFileHeaderSize + kInfoHeaderSize + i * 4;
    out[at] = uint8_t(palette[i]);
    out[at + 1] = uint8_t(palette[i] >> 8);
    out[at + 2] = uint8_t(palette[i] >> 16);
  }

  for (int32_t y = 0; y < rowsToScan; ++y) {
    const uint32_t* src = bitmap.Row(y);
    uint8_t* dst = out.data() + offBits + size_t(h - 1 - y) * stride;
    if (bpp <= 8) {
      const uint32_t perByte = 8 / bpp;
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t index =
            bitmap.Monochrome() ? (src[x] ? 1 : 0) : indexOf.find(src[x])->second;
        dst[uint32_t(x) / perByte] |= uint8_t(index << (8 - bpp * (uint32_t(x) % perByte + 1)));
      }
    } else {
      const size_t step = bpp / 8;
      for (int32_t x = 0; x < w; ++x, dst += step) {
        dst[0] = uint8_t(src[x]);
        dst[1] = uint8_t(src[x] >> 8);
        dst[2] = uint8_t(src[x] >> 16);
      }
    }
  }
  return out;
}

}  // namespace zun::platform
