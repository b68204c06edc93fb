#pragma once
// Picture files: PNG through libpng, BMP (the format form layouts embed) by hand.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"

namespace zun::platform {

// Errors raise EFilerError (a file that cannot be opened) or EInvalidGraphic (bad contents).
Bitmap LoadPNG(const std::string& path);
void SavePNG(const Bitmap& bitmap, const std::string& path);
std::vector<uint8_t> EncodePNG(const Bitmap& bitmap);
Bitmap DecodePNG(const std::vector<uint8_t>& bytes);

// A BMP file's bytes (BITMAPFILEHEADER included): 1, 4, 8, 16, 24 or 32 bits per pixel, bottom-up
// or top-down, uncompressed or with bit fields. A 1-bit file whose colour table holds only black
// and white gives a monochrome bitmap; every other file gives a colour one.
Bitmap DecodeBMP(const std::vector<uint8_t>& bytes);
// Monochrome bitmaps are written with 1 bit per pixel; colour ones with bitsPerPixel, which is 24
// or 32, or 1, 4 or 8 when the picture has few enough colours for a colour table (else
// EInvalidGraphic). Rows are written bottom-up with a 40-byte info header.
std::vector<uint8_t> EncodeBMP(const Bitmap& bitmap, int bitsPerPixel = 24);

// A whole file's bytes: EFOpenError when it cannot be opened, EReadError when reading fails.
std::vector<uint8_t> ReadWholeFile(const std::string& path);
// Writes a whole file (EFCreateError, EWriteError); a file that could not be written whole is
// removed rather than left half-written.
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace zun::platform
