// The file's structure: signature, IHDR, and the walk over all chunks with
// their CRCs, reading PLTE, tRNS and gAMA on the way.
#include <cstring>

#include <zlib.h>

#include "png/png_state.h"

namespace png {

namespace {

const uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t bigEndian16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

bool isType(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

bool depthAllowed(uint8_t colourType, uint8_t depth) {
    bool anyDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    switch (colourType) {
    case colourGrey: return anyDepth;
    case colourPalette: return anyDepth && depth != 16;
    case colourRgb:
    case colourGreyAlpha:
    case colourRgbAlpha: return depth == 8 || depth == 16;
    default: return false;
    }
}

bool readPalette(const uint8_t* data, uint32_t length) {
    if (length < 3 || length > 768 || length % 3 != 0) return false;
    for (uint32_t i = 0; i < length / 3; ++i)
        palette[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2], 255};
    return true;
}

bool readTransparency(const uint8_t* data, uint32_t length) {
    switch (header.colourType) {
    case colourGrey:
        if (length != 2) return false;
        transparentGrey = bigEndian16(data);
        return true;
    case colourRgb:
        if (length != 6) return false;
        transparentRed = bigEndian16(data);
        transparentGreen = bigEndian16(data + 2);
        transparentBlue = bigEndian16(data + 4);
        return true;
    case colourPalette:
        if (length > 256) return false;
        for (uint32_t i = 0; i < length; ++i) palette[i].alpha = data[i];
        return true;
    default:
        return false;   // grey and RGB with alpha carry their own
    }
}

// A gAMA chunk too short to hold its value is broken, not read from
// whatever bytes follow it.
bool readGamma(const uint8_t* data, uint32_t length) {
    if (length < 4) return false;
    fileGamma = bigEndian32(data) / 100000.0;
    return true;
}

// The image data is gathered into one copy, which counts against the bound
// (see docs/decisions.md, "What the PNG memory bound counts"); past it the
// walk goes on checking the chunks but copies nothing more.
bool gatherImageData(const uint8_t* data, uint32_t length) {
    if (imageDataOverLimit) return true;
    const uint64_t room = memoryLeft(0);
    if (idatData.size + uint64_t(length) > room) {
        imageDataOverLimit = true;
        idatData.release();
        return true;
    }
    return idatData.append(data, length, size_t(room));
}

bool readChunkData(const uint8_t* type, const uint8_t* data, uint32_t length) {
    if (isType(type, "IDAT")) return gatherImageData(data, length);
    if (isType(type, "PLTE")) return readPalette(data, length);
    if (isType(type, "tRNS")) return readTransparency(data, length);
    if (isType(type, "gAMA")) return readGamma(data, length);
    return true;   // every other chunk is only listed
}

}  // namespace

bool checkSignature(const uint8_t* bytes, size_t size) {
    return size >= 8 && std::memcmp(bytes, signature, 8) == 0;
}

bool readHeader(const uint8_t* bytes, size_t size) {
    if (size < 29 || bigEndian32(bytes + 8) != 13 || !isType(bytes + 12, "IHDR")) return false;
    header.width = bigEndian32(bytes + 16);
    header.height = bigEndian32(bytes + 20);
    header.bitDepth = bytes[24];
    header.colourType = bytes[25];
    header.compression = bytes[26];
    header.filterMethod = bytes[27];
    header.interlace = bytes[28];
    const uint32_t below = uint32_t(1) << 31;
    if (header.width == 0 || header.width >= below || header.height == 0 || header.height >= below) return false;
    if (!depthAllowed(header.colourType, header.bitDepth)) return false;
    if (header.compression != 0 || header.filterMethod != 0 || header.interlace > 1) return false;
    header.bytesPerPixel = (bitsPerPixel() + 7) / 8;
    return true;
}

bool walkChunks(const uint8_t* bytes, size_t size) {
    size_t at = 8;
    for (;;) {
        if (size - at < 4) return false;
        uint32_t length = bigEndian32(bytes + at);
        // Type, data and CRC must fit: compared as a remainder, never summed.
        if (size - at - 4 < 8 || length > size - at - 4 - 8) return false;
        const uint8_t* type = bytes + at + 4;
        const uint8_t* data = type + 4;
        PngChunkRecord record;
        record.length = length;
        std::memcpy(record.type, type, 4);
        chunkList.push_back(record);
        if (!readChunkData(type, data, length)) return false;
        uLong crc = crc32_z(0, type, size_t(length) + 4);
        if (crc != bigEndian32(data + length)) return false;
        at += size_t(length) + 12;
        if (isType(type, "IEND")) {
            // The gathered data is held through the inflating: no spare room.
            idatData.shrinkToFit();
            return true;
        }
    }
}

}  // namespace png
