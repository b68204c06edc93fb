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

// What the file and info headers say, checked against each other and the file's length.
struct BmpHeader {
  uint64_t end = 0;      // the file's length as its header gives it
  uint64_t offBits = 0;  // where the rows start
  uint32_t headerSize = 0;
  bool core = false;  // the 12-byte header: 16-bit sizes and 3-byte colour entries
  int64_t width = 0;
  uint64_t rows = 0;
  bool topDown = false;
  uint32_t bitCount = 0, compression = kBiRgb, sizeImage = 0, clrUsed = 0;
};

BmpHeader ReadHeader(const std::vector<uint8_t>& bytes) {
  const uint8_t* d = bytes.data();
  if (bytes.size() < kFileHeaderSize + 4) Invalid("the file header is truncated");
  if (d[0] != 'B' || d[1] != 'M') Invalid("the file does not start with \"BM\"");
  BmpHeader f;
  // The file is as long as its header says; nothing beyond that is read.
  f.end = U32(d + 2);
  if (f.end > bytes.size())
    Invalid("the file is truncated (its header gives " + Num(f.end) + " bytes, there are " +
            Num(bytes.size()) + ")");
  if (f.end < kFileHeaderSize + 4) Invalid("the file size " + Num(f.end) + " is too small");
  f.offBits = U32(d + 10);
  f.headerSize = U32(d + 14);

  const uint8_t* h = d + kFileHeaderSize;
  switch (f.headerSize) {
    case kCoreHeaderSize:
    case kInfoHeaderSize:
    case 52:   // V2: adds the RGB masks
    case 56:   // V3: adds the alpha mask
    case 108:  // V4
    case 124:  // V5
      break;
    default:
      Invalid("the info header size " + Num(f.headerSize) + " is not supported");
  }
  if (kFileHeaderSize + uint64_t(f.headerSize) > f.end) Invalid("the info header is truncated");
  int64_t height;
  uint32_t planes;
  if (f.headerSize == kCoreHeaderSize) {
    f.core = true;
    f.width = U16(h + 4);
    height = U16(h + 6);
    planes = U16(h + 8);
    f.bitCount = U16(h + 10);
  } else {
    f.width = int32_t(U32(h + 4));
    height = int32_t(U32(h + 8));
    planes = U16(h + 12);
    f.bitCount = U16(h + 14);
    f.compression = U32(h + 16);
    f.sizeImage = U32(h + 20);
    f.clrUsed = U32(h + 32);
  }
  if (planes != 1) Invalid("the plane count is " + Num(planes) + ", not 1");
  if (f.width < 0) Invalid("the width " + std::to_string(f.width) + " is negative");
  // A negative height means the rows are stored top row first.
  f.topDown = height < 0;
  f.rows = uint64_t(f.topDown ? -height : height);
  if (f.rows > uint64_t(INT32_MAX))
    Invalid("the height " + std::to_string(height) + " is out of range");
  switch (f.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
      break;
    case 16:
    case 32:
      if (!f.core) break;
      [[fallthrough]];
    default:
      Invalid(Num(f.bitCount) + " bits per pixel are not supported");
  }
  if (f.compression == kBiRle8 || f.compression == kBiRle4)
    Invalid("run-length compressed bitmaps are not supported");
  if (f.compression != kBiRgb &&
      !(f.compression == kBiBitfields && (f.bitCount == 16 || f.bitCount == 32)))
    Invalid("compression " + Num(f.compression) + " is not supported with " + Num(f.bitCount) +
            " bits per pixel");
  return f;
}

// The colour channels of 16- and 32-bit pixels, and where the colour table starts after them.
struct BmpMasks {
  std::array<Channel, 3> channels;
  uint64_t tableStart = 0;
};

BmpMasks ReadMasks(const uint8_t* d, const BmpHeader& f) {
  BmpMasks m;
  m.tableStart = kFileHeaderSize + uint64_t(f.headerSize);
  if (f.compression == kBiBitfields) {
    // After a 40-byte header the masks follow it; the longer headers hold them.
    const uint8_t* at = d + m.tableStart;
    if (f.headerSize == kInfoHeaderSize) {
      if (m.tableStart + 12 > f.end) Invalid("the bit masks are truncated");
      m.tableStart += 12;
    } else {
      at = d + kFileHeaderSize + kInfoHeaderSize;
    }
    m.channels = {Channel::Of(U32(at), "red"), Channel::Of(U32(at + 4), "green"),
                  Channel::Of(U32(at + 8), "blue")};
    const uint32_t all = m.channels[0].mask | m.channels[1].mask | m.channels[2].mask;
    if (std::popcount(all) != m.channels[0].bits + m.channels[1].bits + m.channels[2].bits)
      Invalid("the bit masks overlap");
    if (f.bitCount == 16 && all > 0xFFFF) Invalid("the bit masks do not fit in 16 bits");
  } else if (f.bitCount == 16) {
    m.channels = {Channel::Of(0x7C00, "red"), Channel::Of(0x03E0, "green"),
                  Channel::Of(0x001F, "blue")};
  } else if (f.bitCount == 32) {
    m.channels = {Channel::Of(0xFF0000, "red"), Channel::Of(0x00FF00, "green"),
                  Channel::Of(0x0000FF, "blue")};
  }
  return m;
}

struct BmpPalette {
  std::array<uint32_t, 256> colours{};  // 0x00RRGGBB
  uint64_t entries = 0;
  uint64_t end = 0;  // the offset just past the table
  bool blackAndWhite = true;
};

// 2^bits entries unless the header names fewer. Above 8 bits an optional table may sit here
// too; it is skipped.
BmpPalette ReadPalette(const uint8_t* d, const BmpHeader& f, uint64_t tableStart) {
  BmpPalette p;
  const uint64_t entrySize = f.core ? 3 : 4;
  p.entries = f.clrUsed;
  if (f.bitCount <= 8) {
    const uint64_t full = uint64_t(1) << f.bitCount;
    if (p.entries == 0) p.entries = full;
    if (p.entries > full)
      Invalid("the colour table has " + Num(p.entries) + " entries, more than " + Num(f.bitCount) +
              " bits can index");
  }
  p.end = tableStart + p.entries * entrySize;
  if (p.end > f.end) Invalid("the colour table is truncated");
  if (f.bitCount <= 8)
    for (uint64_t i = 0; i < p.entries; ++i) {
      const uint8_t* e = d + tableStart + i * entrySize;
      p.colours[i] = (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
      p.blackAndWhite = p.blackAndWhite && (p.colours[i] == 0 || p.colours[i] == 0xFFFFFF);
    }
  return p;
}

// Bytes of one stored row, once the rows are known to lie within the file after the table.
uint64_t CheckedStride(const BmpHeader& f, uint64_t tableEnd) {
  if (f.offBits < tableEnd)
    Invalid("the pixel data offset " + Num(f.offBits) + " lies inside the headers");
  if (f.offBits > f.end)
    Invalid("the pixel data offset " + Num(f.offBits) + " lies beyond the file");
  const uint64_t stride = RowStride(uint64_t(f.width), f.bitCount);
  const uint64_t available = f.end - f.offBits;
  if (f.rows != 0 && stride > available / f.rows)
    Invalid("the pixel data is truncated (" + std::to_string(f.width) + " x " + Num(f.rows) +
            " at " + Num(f.bitCount) + " bits per pixel need more than the " + Num(available) +
            " bytes there are)");
  const uint64_t dataSize = stride * f.rows;
  if (f.sizeImage != 0 && (f.sizeImage < dataSize || f.sizeImage > available))
    Invalid("the image size " + Num(f.sizeImage) + " does not match the " + Num(dataSize) +
            " bytes of pixel data");
  return stride;
}

// One stored row into the bitmap's row y.
void DecodeRow(const uint8_t* src, int32_t y, const BmpHeader& f, const BmpMasks& m,
               const BmpPalette& p, uint32_t* dst) {
  if (f.bitCount <= 8) {
    const uint32_t perByte = 8 / f.bitCount, mask = (1u << f.bitCount) - 1;
    for (int64_t x = 0; x < f.width; ++x) {
      const uint32_t shift = 8 - f.bitCount * (uint32_t(x) % perByte + 1);
      const uint32_t index = (src[x / perByte] >> shift) & mask;
      if (index >= p.entries)
        Invalid("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") uses colour " +
                Num(index) + ", beyond the colour table of " + Num(p.entries) + " entries");
      dst[x] = p.colours[index];
    }
  } else if (f.bitCount == 24) {
    for (int64_t x = 0; x < f.width; ++x, src += 3)
      dst[x] = (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
  } else {
    const bool wide = f.bitCount == 32;
    for (int64_t x = 0; x < f.width; ++x, src += wide ? 4 : 2) {
      const uint32_t v = wide ? U32(src) : U16(src);
      dst[x] = (m.channels[0].Extract(v) << 16) | (m.channels[1].Extract(v) << 8) |
               m.channels[2].Extract(v);
    }
  }
}

}  // namespace

Bitmap DecodeBMP(const std::vector<uint8_t>& bytes) {
  const BmpHeader header = ReadHeader(bytes);
  const uint8_t* d = bytes.data();
  const BmpMasks masks = ReadMasks(d, header);
  const BmpPalette palette = ReadPalette(d, header, masks.tableStart);
  const uint64_t stride = CheckedStride(header, palette.end);
  // A black-and-white 1-bit file is a monochrome picture; any other table makes it colour.
  Bitmap result(int32_t(header.width), int32_t(header.rows),
                header.bitCount == 1 && palette.blackAndWhite);
  if (header.width == 0 || header.rows == 0) return result;
  for (uint64_t r = 0; r < header.rows; ++r) {
    const int32_t y = int32_t(header.topDown ? r : header.rows - 1 - r);
    DecodeRow(d + header.offBits + r * stride, y, header, masks, palette, result.Row(y));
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
