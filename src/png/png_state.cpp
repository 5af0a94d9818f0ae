/*
 * Holds the state that the steps of one PNG load share, and the functions through which callers
 * read its outcome. The header, palette and chunk list are handed out by reference or pointer, so
 * the next resetState() changes what callers see.
 */
#include "png/png_state.h"

#include <cstring>

namespace png {

PngHeader header;
PngPaletteEntry palette[256];
uint16_t transparentGrey = 0;
uint16_t transparentRed = 0, transparentGreen = 0, transparentBlue = 0;
double fileGamma = 0.0;
uint8_t gammaTable[65536];
std::vector<PngChunkRecord> chunkList;
ByteBuffer idatData;
ByteBuffer imageRows;
int pngError = pngLoaded;
size_t memoryLimit = pngDefaultMemoryLimit;
size_t heldFileBytes = 0;
bool imageDataOverLimit = false;

uint64_t memoryLeft(uint64_t inUse) {
    const uint64_t held = uint64_t(heldFileBytes) + inUse;
    // Compared before subtracting, because the unsigned difference would wrap: limit 100 with 120
    // held gives 0.
    return memoryLimit > held ? memoryLimit - held : 0;
}

// memoryLimit, heldFileBytes and gammaTable keep their values across a reset.
void resetState() {
    pngError = pngLoaded;
    header = PngHeader{};
    transparentGrey = transparentRed = transparentGreen = transparentBlue = 0;
    fileGamma = 0.0;
    std::memset(palette, 0, sizeof palette);
    idatData.release();
    imageRows.release();
    chunkList.clear();
    imageDataOverLimit = false;
}

}  // namespace png

int pngLastError() { return png::pngError; }
const PngHeader& pngLastHeader() { return png::header; }
const PngPaletteEntry* pngLastPalette() { return png::palette; }
const std::vector<PngChunkRecord>& pngLastChunks() { return png::chunkList; }
size_t pngMemoryLimit() { return png::memoryLimit; }
void setPngMemoryLimit(size_t bytes) { png::memoryLimit = bytes; }
