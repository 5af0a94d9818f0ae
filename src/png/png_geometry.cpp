// Row lengths and image data sizes, with and without Adam7.
#include "png/png_state.h"

namespace png {

const Adam7Pass adam7Passes[7] = {
    {0, 0, 3, 3}, {4, 0, 3, 3}, {0, 4, 2, 3}, {2, 0, 2, 2}, {0, 2, 1, 2}, {1, 0, 1, 1}, {0, 1, 0, 1},
};

unsigned channelsOf(uint8_t colourType) {
    switch (colourType) {
    case colourRgb: return 3;
    case colourGreyAlpha: return 2;
    case colourRgbAlpha: return 4;
    default: return 1;
    }
}

unsigned bitsPerPixel() { return header.bitDepth * channelsOf(header.colourType); }

// columns < 2^31 and at most 64 bits per pixel: no overflow in 64 bits.
uint64_t rowSampleBytes(uint64_t columns) { return (columns * bitsPerPixel() + 7) / 8; }

void passSize(const Adam7Pass& pass, uint64_t& columns, uint64_t& rows) {
    columns = rows = 0;
    if (pass.startX >= header.width || pass.startY >= header.height) return;
    columns = ((header.width - pass.startX - 1) >> pass.shiftX) + 1;
    rows = ((header.height - pass.startY - 1) >> pass.shiftY) + 1;
}

namespace {

// rows x rowBytes added to total, unless the total would pass the limit.
// See docs/decisions.md, "A file that claims a vast image fails at once".
bool addBlock(uint64_t rows, uint64_t rowBytes, uint64_t limit, uint64_t& total) {
    if (rows == 0) return true;
    if (rowBytes > limit / rows) return false;
    uint64_t block = rows * rowBytes;
    if (block > limit - total) return false;
    total += block;
    return true;
}

}  // namespace

uint64_t plainDataSize(uint64_t limit) {
    uint64_t total = 0;
    return addBlock(header.height, rowLength(), limit, total) ? total : 0;
}

uint64_t adam7DataSize(uint64_t limit) {
    uint64_t total = 0;
    for (const Adam7Pass& pass : adam7Passes) {
        uint64_t columns, rows;
        passSize(pass, columns, rows);
        if (!addBlock(rows, rowSampleBytes(columns) + 1, limit, total)) return 0;
    }
    return total;
}

}  // namespace png
