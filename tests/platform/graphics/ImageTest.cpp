/*
 * Tests the BMP and PNG codecs from three sides: pictures that go through the encoder and back,
 * files put together without that encoder, and damaged files that must fail with the expected
 * exception. BmpSpec and Build make BMP files field by field, while MakePng and PngHeaderOnly make
 * PNG files. SamePicture compares a decoded bitmap with the wanted one, and ErrorOf turns an
 * exception into text. The hand-made files matter because a round trip alone would pass if encoder
 * and decoder shared a mistake.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/classes/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Image.h"

using namespace zun::platform;
using Bytes = std::vector<uint8_t>;

namespace {

// Names the first differing pixel, which is what one needs to see when a decode goes wrong.
::testing::AssertionResult SamePicture(const Bitmap& want, const Bitmap& got) {
  if (want.Width() != got.Width() || want.Height() != got.Height())
    return ::testing::AssertionFailure() << "size " << got.Width() << "x" << got.Height()
                                         << ", want " << want.Width() << "x" << want.Height();
  // The flag counts as part of the picture: a colour bitmap holding just black and white does not
  // equal a monochrome one.
  if (want.Monochrome() != got.Monochrome())
    return ::testing::AssertionFailure()
           << "monochrome " << got.Monochrome() << ", want " << want.Monochrome();
  for (int32_t y = 0; y < want.Height(); ++y)
    for (int32_t x = 0; x < want.Width(); ++x)
      if (want.Pixel(x, y) != got.Pixel(x, y)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "pixel (%d, %d) is %06X, want %06X", x, y, got.Pixel(x, y),
                      want.Pixel(x, y));
        return ::testing::AssertionFailure() << buf;
      }
  return ::testing::AssertionSuccess();
}

// A picture of `colours` distinct colours (all 2^24 when 0), odd-sized so rows need padding.
Bitmap Pattern(int32_t w, int32_t h, uint32_t colours, uint32_t base = 0x102030) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // A running index over the whole picture. With 16 colours the pixels go 0x102030, 0x112335
      // and so on, and start again after the sixteenth. Both multipliers are odd, which keeps
      // different indices apart modulo 2^24, so the picture has exactly the colours asked for if
      // it has that many pixels.
      const uint32_t i = uint32_t(y * w + x);
      b.SetPixelRaw(
          x, y,
          colours ? (base + (i % colours) * 0x010305) & 0xFFFFFF : (i * 0x9E3779B1u) & 0xFFFFFF);
    }
  return b;
}

// A black-and-white picture with both colours in every row.
Bitmap Mono(int32_t w, int32_t h) {
  Bitmap b(w, h, true);
  // The columns repeat every five: row 0 starts white, black, black, white, black. Any three
  // neighbours in a row include both colours, so narrower pictures may lack one.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b.SetPixelRaw(x, y, (x * 7 + y * 3) % 5 < 2 ? 0xFFFFFF : 0);
  return b;
}

// Runs a decoder for its exception alone and drops the picture. Another standard exception or a
// success comes back as text too, so the failed comparison shows what happened.
template <class E>
std::string ErrorOf(const Bytes& bytes, Bitmap (*decode)(const Bytes&)) {
  try {
    decode(bytes);
  } catch (const E& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return std::string("wrong exception: ") + e.what();
  }
  return "no error";
}

// Assembles a BMP from its fields, independently of the encoder under test.
struct BmpSpec {
  uint32_t headerSize = 40;
  int32_t width = 3, height = 2;
  uint32_t planes = 1, bitCount = 24, compression = 0, sizeImage = 0, clrUsed = 0;
  std::vector<uint32_t> table;  // 0x00RRGGBB
  std::vector<uint32_t> masks;  // after a 40-byte header, inside the longer ones
  Bytes pixels;                 // the rows as stored
  // Added to the correct pixel offset and file size, so a test can make either field lie while the
  // rest of the file stays right.
  int64_t offBitsDelta = 0, fileSizeDelta = 0;
};

// Stores the n low bytes of v with the lowest first, as BMP wants: 70 in four bytes becomes 46 00
// 00 00 in hex. It overwrites and never grows b, so the caller must have made room.
void Put(Bytes& b, size_t at, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Lays the parts out in file order: file header, info header, masks, colour table, pixels. The
// pixel offset and the file size depend on this layout and are filled in once they are known.
Bytes Build(const BmpSpec& s) {
  const bool core = s.headerSize == 12;
  const size_t entry = core ? 3 : 4;
  size_t at = 14 + s.headerSize;
  Bytes b(at);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 14, s.headerSize, 4);
  if (core) {
    Put(b, 18, uint32_t(s.width), 2);
    Put(b, 20, uint32_t(s.height), 2);
    Put(b, 22, s.planes, 2);
    Put(b, 24, s.bitCount, 2);
  } else {
    Put(b, 18, uint32_t(s.width), 4);
    Put(b, 22, uint32_t(s.height), 4);
    Put(b, 26, s.planes, 2);
    Put(b, 28, s.bitCount, 2);
    Put(b, 30, s.compression, 4);
    Put(b, 34, s.sizeImage, 4);
    Put(b, 46, s.clrUsed, 4);
    // Longer headers keep the masks right after their first 40 bytes, at 14 + 40 = 54, so there
    // they add nothing to the file's length.
    if (s.headerSize > 40)
      for (size_t i = 0; i < s.masks.size(); ++i) Put(b, 54 + i * 4, s.masks[i], 4);
  }
  if (s.headerSize == 40)
    for (uint32_t m : s.masks) {
      b.resize(at + 4);
      Put(b, at, m, 4);
      at += 4;
    }
  for (uint32_t c : s.table) {
    b.resize(at + entry);
    b[at] = uint8_t(c);
    b[at + 1] = uint8_t(c >> 8);
    b[at + 2] = uint8_t(c >> 16);
    at += entry;
  }
  // Here at stands just past the table, where the pixels will begin: 14 + 40 + 2 * 4 = 62 for two
  // entries.
  Put(b, 10, uint32_t(int64_t(at) + s.offBitsDelta), 4);
  b.insert(b.end(), s.pixels.begin(), s.pixels.end());
  Put(b, 2, uint32_t(int64_t(b.size()) + s.fileSizeDelta), 4);
  return b;
}

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

}  // namespace

// ---- BMP ------------------------------------------------------------------------------------

TEST(BMP, RoundTripsEveryDepth) {
  const Bitmap mono = Mono(37, 5);
  struct Row {
    const char* name;
    Bitmap picture;
    int bpp;
    // Each row is padded to a multiple of four bytes: 37 pixels at 1 bit take 5 bytes, stored as
    // 8, and 13 pixels at 24 bits take 39, stored as 40.
    size_t stride;  // bytes per stored row
  } rows[] = {
      {"monochrome", mono, 24, 8},  // always 1 bit
      {"1-bit colour", Pattern(37, 5, 2), 1, 8},
      {"4-bit", Pattern(13, 7, 16), 4, 8},
      {"8-bit, all 256 colours", Pattern(33, 9, 256), 8, 36},
      {"24-bit", Pattern(13, 7, 0), 24, 40},
      {"32-bit", Pattern(13, 7, 0), 32, 52},
      {"1x1", Pattern(1, 1, 0), 24, 4},
      {"empty", Bitmap(0, 0), 24, 0},
      {"no columns", Bitmap(0, 4), 8, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const Bytes file = EncodeBMP(r.picture, r.bpp);
    // Byte 28 is the bit count, and bytes 46 and 47 are the low half of the colour count, where
    // 256 needs the second byte. The encoder has to write the count out, as a 0 would make the
    // expected size too small.
    const size_t tableSize = file[28] <= 8 ? (size_t(file[46]) | size_t(file[47]) << 8) * 4 : 0;
    EXPECT_EQ(file.size(), 54 + tableSize + r.stride * size_t(r.picture.Height()));
    EXPECT_EQ(file[28], r.picture.Monochrome() ? 1 : r.bpp);
    EXPECT_TRUE(SamePicture(r.picture, DecodeBMP(file)));
  }
}

TEST(BMP, EncodeRefusesWhatItCannotWrite) {
  // Seventeen colours do not fit a 4-bit table, nor three a 1-bit one. The last two calls fail on
  // the depth itself.
  EXPECT_THROW(EncodeBMP(Pattern(5, 5, 17), 4), EInvalidGraphic);
  EXPECT_THROW(EncodeBMP(Pattern(5, 5, 3), 1), EInvalidGraphic);
  EXPECT_THROW(EncodeBMP(Pattern(5, 5, 2), 16), EInvalidGraphic);
  EXPECT_THROW(EncodeBMP(Pattern(5, 5, 2), 0), EInvalidGraphic);
}

TEST(BMP, BottomUpAndTopDownRowOrder) {
  // 2 x 2, 24-bit: the first stored row is blue, green; the second red, white.
  Bytes file = {
      'B',  'M', 70,   0,    0,    0,    0, 0, 0, 0, 54, 0, 0, 0,                     // file header
      40,   0,   0,    0,    2,    0,    0, 0, 2, 0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0,  // info header
      16,   0,   0,    0,    0,    0,    0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0,
      0xFF, 0,   0,    0,    0xFF, 0,    0, 0,   // blue green pad
      0,    0,   0xFF, 0xFF, 0xFF, 0xFF, 0, 0};  // red white pad
  // With a positive height the first stored row is the bottom one. Each row is 6 bytes padded to
  // 8.
  Bitmap bottomUp = DecodeBMP(file);
  EXPECT_EQ(bottomUp.Pixel(0, 0), kRed);
  EXPECT_EQ(bottomUp.Pixel(1, 0), kWhite);
  EXPECT_EQ(bottomUp.Pixel(0, 1), kBlue);
  EXPECT_EQ(bottomUp.Pixel(1, 1), kGreen);
  file[22] = 0xFE;  // height -2
  // Completes the 32-bit value FE FF FF FF, which is -2. The pixel bytes stay as they are, so the
  // picture turns upside down.
  file[23] = file[24] = file[25] = 0xFF;
  Bitmap topDown = DecodeBMP(file);
  EXPECT_EQ(topDown.Pixel(0, 0), kBlue);
  EXPECT_EQ(topDown.Pixel(1, 0), kGreen);
  EXPECT_EQ(topDown.Pixel(0, 1), kRed);
  EXPECT_EQ(topDown.Pixel(1, 1), kWhite);
  EXPECT_FALSE(topDown.Monochrome());
}

TEST(BMP, ColourTablesDecideColourOrMonochrome) {
  // 3 x 2 at 1 bit: top row 1 0 1, bottom row 0 1 1 (bottom-up, so the bottom row comes first).
  const Bytes bits = {0x60, 0, 0, 0, 0xA0, 0, 0, 0};
  struct Row {
    const char* name;
    std::vector<uint32_t> table;
    // True when the two entries are black and white in either order. The order still decides the
    // pixels: with white first, index 1 means black.
    bool monochrome;
  } rows[] = {
      {"black, white", {0x000000, kWhite}, true},
      {"white, black", {kWhite, 0x000000}, true},
      {"red, blue", {kRed, kBlue}, false},
      {"black, grey", {0x000000, 0x808080}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    BmpSpec s;
    s.bitCount = 1;
    s.table = r.table;
    s.pixels = bits;
    Bitmap want(3, 2, r.monochrome);
    // The same indices as packed in the bytes above: 0x60 starts with the bits 011, and 0xA0 with
    // 101.
    const int top[3] = {1, 0, 1}, bottom[3] = {0, 1, 1};
    for (int x = 0; x < 3; ++x) {
      want.Row(0)[x] = r.table[size_t(top[x])];
      want.Row(1)[x] = r.table[size_t(bottom[x])];
    }
    EXPECT_TRUE(SamePicture(want, DecodeBMP(Build(s))));
  }
}

TEST(BMP, ShortTablesAndOtherHeaders) {
  // 4 bits with a 3-entry table: indices 2 1 0 / 0 1 2, stored top-down.
  BmpSpec four;
  four.bitCount = 4;
  four.height = -2;
  four.clrUsed = 3;
  four.table = {kRed, kGreen, kBlue};
  // The high half of a byte is the left pixel, so 0x21 0x00 reads 2, 1, 0 and a spare half. Three
  // pixels fill two bytes, padded to four.
  four.pixels = {0x21, 0x00, 0, 0, 0x01, 0x20, 0, 0};
  Bitmap b = DecodeBMP(Build(four));
  EXPECT_EQ(b.Pixel(0, 0), kBlue);
  EXPECT_EQ(b.Pixel(1, 0), kGreen);
  EXPECT_EQ(b.Pixel(2, 0), kRed);
  EXPECT_EQ(b.Pixel(0, 1), kRed);
  EXPECT_EQ(b.Pixel(2, 1), kBlue);

  // The 12-byte core header: 16-bit sizes and 3-byte table entries.
  BmpSpec core;
  core.headerSize = 12;
  core.bitCount = 8;
  core.width = 2;
  core.height = 1;
  // The core header has no colour count, so the table must hold all 256 entries; index 255 below
  // reaches its end.
  core.table.assign(256, 0);
  core.table[7] = 0x123456;
  core.table[255] = kGreen;
  core.pixels = {7, 255, 0, 0};
  b = DecodeBMP(Build(core));
  EXPECT_EQ(b.Pixel(0, 0), 0x123456u);
  EXPECT_EQ(b.Pixel(1, 0), kGreen);

  // A gap between the table and the pixels is allowed; the offset says where they start.
  BmpSpec gap = four;
  gap.offBitsDelta = 6;
  // Six filler bytes match the moved offset. Read as pixels they would give index 14, which the
  // three-entry table does not have, so a decoder that ignored the offset would fail.
  gap.pixels.insert(gap.pixels.begin(), 6, 0xEE);
  EXPECT_TRUE(SamePicture(DecodeBMP(Build(four)), DecodeBMP(Build(gap))));
}

TEST(BMP, BitFieldsAndSixteenBits) {
  struct Row {
    const char* name;
    uint32_t headerSize, bitCount, compression;
    std::vector<uint32_t> masks;
    std::vector<uint32_t> words;  // three pixels
    // Narrow fields are spread over the full 0 to 255: green 0x0400 in 5-6-5 is 32 of 63 and
    // becomes 0x82, blue 0x0010 is 16 of 31 and becomes 0x84. A 10-bit field is cut to its top
    // eight bits, so 0x200 becomes 0x80.
    std::vector<uint32_t> want;
  } rows[] = {
      {"32-bit plain ignores the fourth byte",
       40,
       32,
       0,
       {},
       {0xAA123456, 0xFFFFFFFF, 0},
       {0x123456, kWhite, 0}},
      {"32-bit fields after a 40-byte header",
       40,
       32,
       3,
       {0xFF, 0xFF00, 0xFF0000},
       {0x00563412, 0xFF0000FF, 0x0000FF00},
       {0x123456, kRed, kGreen}},
      {"32-bit fields in a V5 header",
       124,
       32,
       3,
       {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
       {0x80123456, 0x0000FF, 0xFFFFFF},
       {0x123456, kBlue, kWhite}},
      {"16-bit plain is 5-5-5", 40, 16, 0, {}, {0x7C00, 0x03E0, 0x7FFF}, {kRed, kGreen, kWhite}},
      {"16-bit 5-6-5 in a V4 header",
       108,
       16,
       3,
       {0xF800, 0x07E0, 0x001F},
       {0xF800, 0x0400, 0x0010},
       {kRed, 0x008200, 0x000084}},
      {"10-bit fields keep their top bits",
       40,
       32,
       3,
       {0x3FF00000, 0xFFC00, 0x3FF},
       {0x3FF00000, 0x00080000 + 0x200, 0},
       {kRed, 0x008080, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    BmpSpec s;
    s.headerSize = r.headerSize;
    s.bitCount = r.bitCount;
    s.compression = r.compression;
    s.masks = r.masks;
    s.height = 1;
    for (uint32_t v : r.words)
      for (uint32_t i = 0; i < r.bitCount / 8; ++i) s.pixels.push_back(uint8_t(v >> (8 * i)));
    // Pads the single row: three 16-bit pixels take 6 bytes and become 8, three 32-bit ones stay
    // at 12.
    s.pixels.resize((s.pixels.size() + 3) / 4 * 4);
    Bitmap b = DecodeBMP(Build(s));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(b.Pixel(x, 0), r.want[size_t(x)]) << "x=" << x;
  }
}

TEST(BMP, CorruptFilesAreRejectedWithTheReason) {
  BmpSpec good;  // 3 x 2 at 8 bits, two table entries
  good.bitCount = 8;
  good.clrUsed = 2;
  good.table = {kRed, kBlue};
  good.pixels = {0, 1, 0, 0, 1, 0, 1, 0};
  // The starting file must decode, otherwise the rows below could fail for a reason other than the
  // change they make.
  ASSERT_NO_THROW(DecodeBMP(Build(good)));
  auto with = [&](auto change) {
    BmpSpec s = good;
    change(s);
    return Build(s);
  };
  Bytes notBm = Build(good);
  notBm[0] = 'P';
  // Cut after building, so the size field still says 70 while 69 bytes are left. A fileSizeDelta
  // of -1 does the opposite: the field says 69, which leaves the pixels 69 - 62 = 7 bytes.
  Bytes shortFile = Build(good);
  shortFile.pop_back();
  struct Row {
    const char* name;
    Bytes file;
    // The numbers follow from the good file: headers and table end at 62, so deltas of -1 and 1000
    // give offsets 61 and 1062. Two rows of 3 bytes padded to 4 make the 8 bytes of pixel data.
    // Rows are stored bottom-up, so pixels[5] belongs to the top row and is reported as pixel (1,
    // 0).
    const char* message;
  } rows[] = {
      {"empty", {}, "the file header is truncated"},
      {"signature", notBm, "the file does not start with \"BM\""},
      {"one byte short", shortFile,
       "the file is truncated (its header gives 70 bytes, there are 69)"},
      {"size field too small", with([](BmpSpec& s) { s.fileSizeDelta = -1; }),
       "the pixel data is truncated (3 x 2 at 8 bits per pixel need more than the 7 bytes there "
       "are)"},
      {"OS/2 header", with([](BmpSpec& s) { s.headerSize = 64; }),
       "the info header size 64 is not supported"},
      {"header beyond the file",
       Bytes{'B', 'M', 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0, 0, 0},
       "the info header is truncated"},
      {"planes", with([](BmpSpec& s) { s.planes = 2; }), "the plane count is 2, not 1"},
      {"negative width", with([](BmpSpec& s) { s.width = -3; }), "the width -3 is negative"},
      {"smallest height", with([](BmpSpec& s) { s.height = INT32_MIN; }),
       "the height -2147483648 is out of range"},
      {"depth", with([](BmpSpec& s) { s.bitCount = 7; }), "7 bits per pixel are not supported"},
      {"run-length", with([](BmpSpec& s) { s.compression = 1; }),
       "run-length compressed bitmaps are not supported"},
      {"bit fields at 8 bits", with([](BmpSpec& s) { s.compression = 3; }),
       "compression 3 is not supported with 8 bits per pixel"},
      {"table larger than the depth", with([](BmpSpec& s) { s.clrUsed = 257; }),
       "the colour table has 257 entries, more than 8 bits can index"},
      {"table beyond the file", with([](BmpSpec& s) { s.clrUsed = 200; }),
       "the colour table is truncated"},
      {"offset inside the table", with([](BmpSpec& s) { s.offBitsDelta = -1; }),
       "the pixel data offset 61 lies inside the headers"},
      {"offset beyond the file", with([](BmpSpec& s) { s.offBitsDelta = 1000; }),
       "the pixel data offset 1062 lies beyond the file"},
      {"image size too small", with([](BmpSpec& s) { s.sizeImage = 7; }),
       "the image size 7 does not match the 8 bytes of pixel data"},
      {"image size beyond the file", with([](BmpSpec& s) { s.sizeImage = 9; }),
       "the image size 9 does not match the 8 bytes of pixel data"},
      {"index beyond the table", with([](BmpSpec& s) { s.pixels[5] = 2; }),
       "pixel (1, 0) uses colour 2, beyond the colour table of 2 entries"},
      {"a huge picture with no data", with([](BmpSpec& s) { s.width = s.height = 0x7FFFFFFF; }),
       "the pixel data is truncated (2147483647 x 2147483647 at 8 bits per pixel need more than "
       "the 8 bytes there are)"},
      {"overlapping masks", with([](BmpSpec& s) {
         s.bitCount = 32;
         s.compression = 3;
         s.clrUsed = 0;
         s.table = {};
         s.masks = {0xFF0000, 0x01FF00, 0xFF};
         // Two rows of three 4-byte pixels. The data length is right, so nothing but the masks can
         // be rejected.
         s.pixels.assign(24, 0);
       }),
       "the bit masks overlap"},
      {"mask with a hole", with([](BmpSpec& s) {
         s.bitCount = 16;
         s.compression = 3;
         s.clrUsed = 0;
         s.table = {};
         // 0x05E0 is 0101 1110 0000 in binary, so bit 9 is missing from the run between bits 5 and
         // 10.
         s.masks = {0xF800, 0x05E0, 0x1F};
         s.pixels.assign(16, 0);
       }),
       "the green mask is not one run of bits"},
      {"16-bit mask beyond 16 bits", with([](BmpSpec& s) {
         s.bitCount = 16;
         s.compression = 3;
         s.clrUsed = 0;
         s.table = {};
         s.masks = {0xF8000, 0x7E0, 0x1F};
         s.pixels.assign(16, 0);
       }),
       "the bit masks do not fit in 16 bits"},
      {"16 bits in a core header", with([](BmpSpec& s) {
         s.headerSize = 12;
         s.bitCount = 16;
         s.table = {};
         s.pixels.assign(16, 0);
       }),
       "16 bits per pixel are not supported"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(ErrorOf<EInvalidGraphic>(r.file, DecodeBMP),
              std::string("Bitmap image is not valid: ") + r.message)
        << r.name;
}

TEST(BMP, EveryTruncationIsRejected) {
  for (int bpp : {1, 4, 8, 24, 32}) {
    const Bytes file = EncodeBMP(Pattern(5, 3, bpp == 1 ? 2 : 16), bpp);
    for (size_t n = 0; n < file.size(); ++n) {
      Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(n));
      // Searching from position 0 backwards looks at the start of the string alone, so a result of
      // 0 means that the message begins with the prefix.
      EXPECT_EQ(ErrorOf<EInvalidGraphic>(cut, DecodeBMP).rfind("Bitmap image is not valid: ", 0),
                0u)
          << bpp << " bits cut to " << n << " bytes";
      // The same cut with a file size that agrees: the headers' other sizes must catch it.
      if (n >= 6) Put(cut, 2, uint32_t(n), 4);
      EXPECT_EQ(ErrorOf<EInvalidGraphic>(cut, DecodeBMP).rfind("Bitmap image is not valid: ", 0),
                0u)
          << bpp << " bits cut to " << n << " bytes, size field patched";
    }
  }
}

TEST(BMP, TooManyPixelsIsOutOfResources) {
  // The data is all there, but 16385 x 16384 is past the bitmap limit.
  BmpSpec s;
  s.bitCount = 1;
  s.width = 16385;
  s.height = 16384;
  s.table = {0, kWhite};
  // A row of 16385 bits needs 2049 bytes, padded to 2052 = 513 * 4. One bit per pixel keeps the
  // file near 34 MB.
  s.pixels.assign(size_t(513) * 4 * 16384, 0);
  EXPECT_EQ(ErrorOf<EOutOfResources>(Build(s), DecodeBMP), "Out of system resources");
}

// ---- PNG ------------------------------------------------------------------------------------

namespace {

// Writes a PNG with libpng's own writer, for the colour types our encoder never produces.
// Returns false on a libpng error; the frame holds nothing that a jump could skip.
struct RawPng {
  uint32_t w, h;
  int colourType, bitDepth, interlace;
  std::vector<uint8_t> data;  // rows as libpng wants them
  std::vector<uint8_t> out;
};
// libpng calls this for each piece of output. The io pointer is the address of RawPng::out, given
// to png_set_write_fn in WriteRaw.
void Append(png_structp png, png_bytep d, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), d, d + n);
}
// The vector needs no flushing, but a null pointer in place of this function would make libpng use
// its default, which expects a FILE.
void NoFlush(png_structp) {}
bool WriteRaw(png_structp png, png_infop info, RawPng* r, png_bytepp rows, png_colorp palette) {
  // Returns 0 at first and a non-zero value when a libpng error jumps back here, so it must come
  // before the calls that can fail.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &r->out, Append, NoFlush);
  png_set_IHDR(png, info, r->w, r->h, r->bitDepth, r->colourType, r->interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (r->colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 4);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}
Bytes MakePng(RawPng r) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // The row length comes from the data, not from the format, so data must hold exactly h equal
  // rows: the 1-bit grey image has 2 bytes for 2 rows.
  const size_t stride = r.data.size() / r.h;
  std::vector<png_bytep> rows;
  for (uint32_t y = 0; y < r.h; ++y) rows.push_back(r.data.data() + y * stride);
  png_color palette[4] = {{0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}, {0x12, 0x34, 0x56}};
  const bool ok = WriteRaw(png, info, &r, rows.data(), palette);
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(ok);
  return r.out;
}

// The CRC-32 that PNG chunks use, one bit at a time. When the lowest bit is set, 0 - 1 gives a
// mask of all ones and the polynomial is mixed in; otherwise the mask is 0 and the register just
// shifts.
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFF;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// A signature, an IHDR chunk with a correct CRC, claiming w x h RGB pixels.
Bytes PngHeaderOnly(uint32_t w, uint32_t h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
  b.insert(b.end(), {8, 2, 0, 0, 0});
  // The CRC covers a chunk's type and data but not its length, so it starts after 8 signature and
  // 4 length bytes and spans 4 + 13 = 17.
  uint32_t crc = Crc32(b.data() + 12, 17);
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(crc >> s));
  // An empty IDAT, so the header is read in full and the pixels are what is missing.
  const size_t idat = b.size();
  b.insert(b.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
  crc = Crc32(b.data() + idat + 4, 4);
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(crc >> s));
  return b;
}

}  // namespace

TEST(PNG, RoundTripsThroughMemoryAndFiles) {
  const Bitmap picture = Pattern(19, 11, 0);
  EXPECT_TRUE(SamePicture(picture, DecodePNG(EncodePNG(picture))));

  const auto path = std::filesystem::temp_directory_path() /
                    ("zun-image-test-" + std::to_string(::getpid()) + ".png");
  SavePNG(picture, path.string());
  EXPECT_TRUE(SamePicture(picture, LoadPNG(path.string())));
  std::filesystem::remove(path);

  // A monochrome bitmap comes back as its black and white colours.
  const Bitmap mono = Mono(9, 4);
  Bitmap asColour = DecodePNG(EncodePNG(mono));
  EXPECT_FALSE(asColour.Monochrome());
  // Compared pixel by pixel, because SamePicture would reject the changed monochrome flag.
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(asColour.Pixel(x, y), mono.Pixel(x, y));
}

TEST(PNG, DecodesOtherColourTypesToRGB) {
  struct Row {
    const char* name;
    RawPng png;
    // Left to right, upper row first. In 1-bit grey, 0x40 starts with the bits 01 and 0x80 with
    // 10. A 16-bit sample keeps its high byte, so AB CD becomes AB. Alpha is not blended: a pixel
    // with alpha 0 keeps its colour.
    std::vector<uint32_t> want;  // 2 x 2
  } rows[] = {
      {"grey 8",
       {2, 2, PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, {0, 0x80, 0xFF, 0x12}, {}},
       {0, 0x808080, kWhite, 0x121212}},
      {"grey 1",
       {2, 2, PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, {0x40, 0x80}, {}},
       {0, kWhite, kWhite, 0}},
      {"palette",
       {2, 2, PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, {0, 1, 2, 3}, {}},
       {kRed, kGreen, kBlue, 0x123456}},
      {"RGBA drops alpha",
       {2,
        2,
        PNG_COLOR_TYPE_RGBA,
        8,
        PNG_INTERLACE_NONE,
        {1, 2, 3, 0, 4, 5, 6, 0x80, 7, 8, 9, 0xFF, 0xFF, 0xFF, 0xFF, 0},
        {}},
       {0x010203, 0x040506, 0x070809, kWhite}},
      {"grey+alpha 16",
       {2,
        2,
        PNG_COLOR_TYPE_GRAY_ALPHA,
        16,
        PNG_INTERLACE_NONE,
        {0xAB, 0xCD, 0, 0, 0, 0, 0xFF, 0xFF, 0x12, 0, 0, 1, 0xFF, 0xFF, 0, 0},
        {}},
       {0xABABAB, 0, 0x121212, kWhite}},
      {"RGB interlaced",
       {2,
        2,
        PNG_COLOR_TYPE_RGB,
        8,
        PNG_INTERLACE_ADAM7,
        {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 1, 2, 3},
        {}},
       {kRed, kGreen, kBlue, 0x010203}},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    Bitmap b = DecodePNG(MakePng(r.png));
    ASSERT_EQ(b.Width(), 2);
    ASSERT_EQ(b.Height(), 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.Pixel(i % 2, i / 2), r.want[size_t(i)]) << i;
  }
}

TEST(PNG, CorruptAndTruncatedFilesAreRejected) {
  const Bytes good = EncodePNG(Pattern(16, 16, 0));
  EXPECT_EQ(ErrorOf<EInvalidGraphic>(Bytes(good.begin(), good.begin() + 7), DecodePNG),
            "Not a PNG image");
  EXPECT_EQ(ErrorOf<EInvalidGraphic>(EncodeBMP(Pattern(2, 2, 0)), DecodePNG), "Not a PNG image");
  // From eight bytes on the signature is complete, so the message changes to the one for a damaged
  // PNG.
  for (size_t n = 8; n < good.size(); ++n) {
    const std::string m =
        ErrorOf<EInvalidGraphic>(Bytes(good.begin(), good.begin() + std::ptrdiff_t(n)), DecodePNG);
    EXPECT_EQ(m.rfind("Invalid PNG image: ", 0), 0u) << n << ": " << m;
  }
  // A flipped bit in the pixel data breaks the chunk's CRC.
  Bytes flipped = good;
  // The closing IEND chunk takes the last 12 bytes and the CRC before it 4 more, so 20 from the
  // end lies in the data of the preceding chunk.
  flipped[good.size() - 20] ^= 0x10;
  EXPECT_EQ(ErrorOf<EInvalidGraphic>(flipped, DecodePNG).rfind("Invalid PNG image: ", 0), 0u);

  // A header that claims far more pixels than the data could hold fails before allocating;
  // one past the bitmap limit is out of resources.
  EXPECT_EQ(ErrorOf<EInvalidGraphic>(PngHeaderOnly(16384, 16384), DecodePNG),
            "Invalid PNG image: the data is too short for a 16384 x 16384 image");
  // Neither header has pixel data behind it, so the size limit must be checked before the length
  // of the data, or this would give the other message.
  EXPECT_EQ(ErrorOf<EOutOfResources>(PngHeaderOnly(16385, 16384), DecodePNG),
            "Out of system resources");
}

TEST(PNG, FileErrorsNameTheFile) {
  const std::string missing = "/nonexistent-dir/picture.png";
  try {
    LoadPNG(missing);
    ADD_FAILURE() << "loaded a missing file";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\". No such file or directory");
  }
  try {
    SavePNG(Pattern(2, 2, 0), missing);
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + missing + "\". No such file or directory");
  }
  EXPECT_THROW(EncodePNG(Bitmap()), EInvalidGraphic);
  // Opening a folder for reading succeeds on Linux and the first read fails, hence a read error
  // and not an open error.
  EXPECT_THROW(LoadPNG(std::filesystem::temp_directory_path().string()), EReadError);
}
