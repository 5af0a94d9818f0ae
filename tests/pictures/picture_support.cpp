/*
 * Lets the picture tests read the screen and images as plain colour lists and make small BMP
 * files. Screen access goes straight to the platform's pixel memory as 32-bit values, so it needs
 * an open 32-bit screen. Screen and image colours both lose their top byte, which makes the lists
 * directly comparable. The fixture runs the base set-up before it loads the built pictures, and
 * tear-down undoes this in reverse order.
 */
#include "picture_support.h"

#include <fstream>

#include "frontend/sprites.h"
#include "model/globals.h"

std::string builtPictures() { return runDirectory() + "/grafik/bmp/"; }

uint32_t screenAt(int x, int y) {
    // The pitch is in bytes, so the row is found through a byte pointer; x counts 32-bit pixels
    // only after the cast.
    const uint8_t* row = platform::screenPixels() + static_cast<size_t>(platform::screenPitch()) * y;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

std::vector<uint32_t> screenArea(int x0, int y0, int w, int h) {
    std::vector<uint32_t> out;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) out.push_back(screenAt(x, y));
    return out;
}

std::vector<uint32_t> screenCopy() { return screenArea(0, 0, platform::screenWidth, platform::screenHeight); }

void fillScreenWithPattern() {
    uint8_t* base = platform::screenPixels();
    for (int y = 0; y < platform::screenHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(platform::screenPitch()) * y);
        for (int x = 0; x < platform::screenWidth; ++x) row[x] = (x * 2654435761u + y * 40503u) & 0xFFFFFF;
    }
}

std::vector<uint32_t> imageColours(const platform::Image* image) {
    std::vector<uint32_t> out;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) out.push_back(platform::imagePixel(image, x, y) & 0xFFFFFF);
    return out;
}

namespace {
void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
}  // namespace

void writeTestBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
                  bool topDown) {
    std::string b = "BM";
    uint32_t dataSize = static_cast<uint32_t>(width * height * 4);
    // 54 is the 14-byte file header plus the 40-byte picture header; a 4 x 3 file has 54 + 48 =
    // 102 bytes.
    put32(b, 54 + dataSize);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(width));
    put32(b, static_cast<uint32_t>(topDown ? -height : height));
    put16(b, 1);
    put16(b, 32);
    for (uint32_t v : {0u, dataSize, 2835u, 2835u, 0u, 0u}) put32(b, v);
    for (int r = 0; r < height; ++r) {
        // Bottom-up files start with the last row: for height 3 the order is 2, 1, 0.
        int y = topDown ? r : height - 1 - r;
        for (int x = 0; x < width; ++x) put32(b, pixels[static_cast<size_t>(y) * width + x]);
    }
    std::ofstream(path, std::ios::binary) << b;
}

void BuiltPicturesTest::SetUp() {
    HeadlessTest::SetUp();
    // A failed assertion returns from here before anything is loaded; TearDown still runs
    // afterwards.
    ASSERT_FALSE(runDirectory().empty()) << "QUARZ_RUN_DIR is not set";
    graphicsDir = builtPictures();
    loadAllPictures();
}

void BuiltPicturesTest::TearDown() {
    releasePictures();
    graphicsDir = "grafik/bmp/";
    HeadlessTest::TearDown();
}
