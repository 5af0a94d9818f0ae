// Helpers for the picture tests: the built pictures, the screen's pixels and
// small BMP files made on the spot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/platform.h"

// The folder the build draws the game's pictures into, with a trailing "/".
std::string builtPictures();

uint32_t screenAt(int x, int y);
std::vector<uint32_t> screenCopy();
// Fills the screen with a pattern in which neighbouring pixels differ.
void fillScreenWithPattern();
// The pixels of the rectangle (x, y, w, h), row by row.
std::vector<uint32_t> screenArea(int x, int y, int w, int h);
// An image's colours (alpha dropped), row by row, as a screen would show it.
std::vector<uint32_t> imageColours(const platform::Image* image);

// Writes a 32-bit BMP with a 40-byte header; `topDown` gives a negative
// height. Pixels are 0xAARRGGBB, row by row from the top.
void writeTestBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
                  bool topDown = false);

// A fixture whose pictures come from the build: graphicsDir points there and
// every picture is loaded; they are released at the end.
class BuiltPicturesTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;
};
