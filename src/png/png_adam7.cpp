// Moving the pixels of the seven Adam7 passes to their places in the image.
#include <cstring>

#include "png/png_state.h"

namespace png {

namespace {

// Pixels of whole bytes; the size is a constant here so that each copy is
// a single move.
template <size_t PixelBytes>
void movePassPixels(const uint8_t* source, uint64_t rows, uint64_t columns, const Adam7Pass& pass) {
    // Pass rows are packed to the pass's own width, so source and target strides differ; the + 1
    // in each is the filter byte that leads a row.
    const size_t sourceLength = rowSampleBytes(columns) + 1;
    const size_t targetLength = rowLength();
    // Distance between neighbouring pass pixels in the image row: 3-byte pixels with shiftX 3 land
    // 24 bytes apart.
    const size_t step = PixelBytes << pass.shiftX;
    for (uint64_t j = 0; j < rows; ++j) {
        const uint8_t* from = source + j * sourceLength + 1;
        // With startY 4 and shiftY 3, pass row 1 goes to image row 12.
        uint8_t* to = imageRows.data + (pass.startY + (j << pass.shiftY)) * targetLength + 1 + pass.startX * PixelBytes;
        for (uint64_t i = 0; i < columns; ++i, from += PixelBytes, to += step) std::memcpy(to, from, PixelBytes);
    }
}

void movePassBytes(const uint8_t* source, uint64_t rows, uint64_t columns, const Adam7Pass& pass) {
    switch (header.bytesPerPixel) {
    case 1: movePassPixels<1>(source, rows, columns, pass); break;
    case 2: movePassPixels<2>(source, rows, columns, pass); break;
    case 3: movePassPixels<3>(source, rows, columns, pass); break;
    case 4: movePassPixels<4>(source, rows, columns, pass); break;
    case 6: movePassPixels<6>(source, rows, columns, pass); break;
    default: movePassPixels<8>(source, rows, columns, pass); break;
    }
}

// Pixels of 1, 2 or 4 bits, packed from the most significant bit down.
void movePassBits(const uint8_t* source, uint64_t rows, uint64_t columns, const Adam7Pass& pass) {
    const unsigned bits = bitsPerPixel();
    const unsigned mask = (1u << bits) - 1;
    const size_t sourceLength = rowSampleBytes(columns) + 1;
    const size_t targetLength = rowLength();
    for (uint64_t j = 0; j < rows; ++j) {
        const uint8_t* from = source + j * sourceLength + 1;
        uint8_t* to = imageRows.data + (pass.startY + (j << pass.shiftY)) * targetLength + 1;
        for (uint64_t i = 0; i < columns; ++i) {
            uint64_t sourceBit = i * bits;
            // For 2-bit pixels, i = 5 gives bit 10: byte 1, shifted right by 4.
            unsigned value = (from[sourceBit >> 3] >> (8 - bits - (sourceBit & 7))) & mask;
            uint64_t targetBit = (pass.startX + (i << pass.shiftX)) * bits;
            // Pixels of several passes share a byte, so the value is ORed in to keep its
            // neighbours; this needs the target bits to be zero beforehand.
            to[targetBit >> 3] = uint8_t(to[targetBit >> 3] | value << (8 - bits - (targetBit & 7)));
        }
    }
}

}  // namespace

// Walks the passes in stream order, as they lie back to back and each one's start follows from the
// sizes before it.
void deinterlace(const uint8_t* passes) {
    for (const Adam7Pass& pass : adam7Passes) {
        uint64_t columns, rows;
        passSize(pass, columns, rows);
        // An empty pass has no bytes in the stream, not even filter bytes, so the pointer stays.
        if (rows == 0) continue;
        if (bitsPerPixel() >= 8)
            movePassBytes(passes, rows, columns, pass);
        else
            movePassBits(passes, rows, columns, pass);
        passes += rows * (rowSampleBytes(columns) + 1);
    }
}

}  // namespace png
