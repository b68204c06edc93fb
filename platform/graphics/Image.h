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

// A BMP file's bytes (BITMAPFILEHEADER included).
Bitmap DecodeBMP(const std::vector<uint8_t>& bytes);
// Monochrome bitmaps are written with 1 bit per pixel, colour ones with bitsPerPixel (24 or 32).
std::vector<uint8_t> EncodeBMP(const Bitmap& bitmap, int bitsPerPixel = 24);

}  // namespace zun::platform
