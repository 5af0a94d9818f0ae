// The loader's module state and the steps of one load. One load runs at a
// time; resetState() starts every load afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "png/png_buffer.h"
#include "png/png_loader.h"

namespace png {

// ---------------------------------------------------------------- state

extern PngHeader header;
extern PngPaletteEntry palette[256];
extern uint16_t transparentGrey;
extern uint16_t transparentRed, transparentGreen, transparentBlue;
extern double fileGamma;
extern uint8_t gammaTable[65536];
extern std::vector<PngChunkRecord> chunkList;
extern ByteBuffer idatData;
// The image data once inflated: `height` rows of rowLength() bytes, each
// with its filter byte first. Adam7 images are de-interlaced into this
// layout (with filter byte 0) before rendering.
extern ByteBuffer imageRows;
extern int pngError;
extern size_t memoryLimit;
// The file that loadPngFile read and holds while it is decoded (0 for data
// handed to loadPngMemory): it counts against memoryLimit like the load's
// own buffers.
extern size_t heldFileBytes;
// Set by the chunk walk when the copy of the image data would pass the
// bound; the load then fails at the image data, in its turn.
extern bool imageDataOverLimit;
// What the load may still allocate while it holds `inUse` bytes of its own
// besides the file; 0 when nothing.
uint64_t memoryLeft(uint64_t inUse);

void resetState();

// ---------------------------------------------------------------- steps

// Each returns true when the step passed.
bool checkSignature(const uint8_t* bytes, size_t size);
bool readHeader(const uint8_t* bytes, size_t size);
bool walkChunks(const uint8_t* bytes, size_t size);
bool checkChunkOrder();
void buildGammaTable();
// 0 on success; a zlib error, filterFailed or overMemoryLimit otherwise.
int decodeImageData();
constexpr int filterFailed = -1;
constexpr int overMemoryLimit = -100;
// The image in the screen's format, or nullptr when it cannot be rendered.
platform::Image* renderImage();

// ---------------------------------------------------------------- geometry

constexpr uint8_t colourGrey = 0, colourRgb = 2, colourPalette = 3, colourGreyAlpha = 4, colourRgbAlpha = 6;

unsigned channelsOf(uint8_t colourType);
unsigned bitsPerPixel();
// Bytes of one row's samples (without its filter byte) for `columns` pixels.
uint64_t rowSampleBytes(uint64_t columns);
// One row with its filter byte, for the whole image width.
inline uint64_t rowLength() { return rowSampleBytes(header.width) + 1; }
// The inflated size of the image data without interlacing (height rows of
// rowLength()) and with Adam7 (the seven passes one after another); 0 when
// it would exceed `limit`. Every product and sum is checked against the
// limit first, so no file can make them wrap.
uint64_t plainDataSize(uint64_t limit);
uint64_t adam7DataSize(uint64_t limit);

// The seven Adam7 passes as the PNG standard steps them.
struct Adam7Pass {
    unsigned startX, startY, shiftX, shiftY;
};
extern const Adam7Pass adam7Passes[7];
// Columns and rows of a pass; both 0 when the pass is empty.
void passSize(const Adam7Pass& pass, uint64_t& columns, uint64_t& rows);

// ---------------------------------------------------------------- filters

// Undoes the filter of one row in place: row[0] is the filter byte, then
// length - 1 bytes; previous is the restored row above (nullptr for the first
// row). distance is the filter distance (bytes per pixel). Returns false for
// an unknown filter type.
bool restoreRow(uint8_t* row, const uint8_t* previous, size_t length, unsigned distance);
// Undoes the filters of one image of `rows` rows stored one after another.
bool restoreImage(uint8_t* rows, uint64_t rowCount, size_t length, unsigned distance);
// Whether every row of `rows` carries a known filter type.
bool filterTypesValid(const uint8_t* rows, uint64_t rowCount, size_t length);

// ---------------------------------------------------------------- Adam7

// Moves the pixels of the restored passes into imageRows (zero-filled, all
// filter bytes 0), as bytes from 8 bits per pixel up and as bit fields below.
void deinterlace(const uint8_t* passes);

}  // namespace png
