// The PNG image loader: decodes a PNG file, or PNG data held in memory, into
// an image of the graphics facility in the pixel format of the current screen.
//
// The loader is strict: signature, header, chunk lengths, CRCs and the chunk
// order rules of PNG are all checked, and the first fault found (in the order
// signature, header, chunks, chunk order, image data, rendering) is reported
// through pngLastError(). One load runs at a time; every load starts afresh.
//
// Memory: a load never holds more than pngMemoryLimit() bytes at once of what
// it allocates while decoding (the copy of the image data gathered from the
// IDAT chunks, the inflated image data, the de-interlaced copy of an Adam7
// image, and the result image; the file itself counts too when it is read by
// loadPngFile). A file that asks for more fails before that is allocated:
// with 8 when it is the file, 5 when it is the image data, and 6 when it is
// the image. The limit defaults to 1 GiB, far above any picture
// the game draws and far below the machine's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// The result codes of a load, as pngLastError() reports them.
enum PngErrorCode : int {
    pngLoaded = 0,
    pngNotPng = 1,          // shorter than 8 bytes, or the signature is wrong
    pngBrokenChunks = 2,    // a chunk runs past the end, a CRC differs, bad PLTE, tRNS or gAMA, no IEND
    pngBadChunkOrder = 3,   // order rules broken, no IDAT, palette image without PLTE
    pngBadHeader = 4,       // the IHDR chunk is missing or invalid
    pngBadImageData = 5,    // inflating or unfiltering failed, or the data would not fit in memory
    pngNotRendered = 6,     // no screen, screen and image do not fit together, or no memory for the image
    pngCannotOpen = 7,      // the file cannot be opened
    pngCannotRead = 8,      // the file is empty, too large, or cannot be read
};

// The IHDR chunk and what the chunk walk found.
struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bitDepth = 0;
    uint8_t colourType = 0;      // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGB + alpha
    uint8_t compression = 0;
    uint8_t filterMethod = 0;
    uint8_t interlace = 0;       // 0 none, 1 Adam7
    uint32_t bytesPerPixel = 0;  // (bits per pixel + 7) / 8
    bool hasPalette = false;
    bool hasGamma = false;
    bool hasTransparency = false;
};

// One entry of the chunk list: a chunk's length and four-character type.
struct PngChunkRecord {
    uint32_t length;
    char type[4];
};

// A palette entry; entries that PLTE does not give stay zero in all four.
struct PngPaletteEntry {
    uint8_t red, green, blue, alpha;
};

// Reads a whole file and decodes it. Prints "NICHT GELADEN: " and the name
// when the file cannot be opened.
platform::Image* loadPngFile(const std::string& fileName);
// Decodes PNG data in memory. Prints "geladen" on success and "Rendering
// failed" when the image cannot be made. The caller owns the image and
// releases it with platform::freeImage.
platform::Image* loadPngMemory(const uint8_t* bytes, size_t size);
// The code of the last load (0 after success).
int pngLastError();

// What remains of the last load: its header, palette and chunk list.
const PngHeader& pngLastHeader();
const PngPaletteEntry* pngLastPalette();   // 256 entries
const std::vector<PngChunkRecord>& pngLastChunks();

// The memory bound of one load (see above). Tools such as the fuzzer lower it.
size_t pngMemoryLimit();
void setPngMemoryLimit(size_t bytes);
constexpr size_t pngDefaultMemoryLimit = size_t(1) << 30;
