// Writing pictures: the game's 32-bit BMPs with alpha, and PNG for review.
#pragma once

#include <string>

#include "picture.h"

// A bottom-up 32-bit BMP with a BITMAPV4 header: BI_BITFIELDS with red, green,
// blue and alpha masks, so that the fourth byte of each pixel is its alpha.
bool writeBmp(const std::string& path, const Picture& p);
// An 8-bit RGBA PNG.
bool writePng(const std::string& path, const Picture& p);
