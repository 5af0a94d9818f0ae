/*
 * Writes a picture as a 32-bit BMP or an RGBA PNG, both with alpha. Each writer builds the whole
 * file in memory and hands it to one shared routine that saves it. Numbers are split into bytes by
 * shifting, low byte first for BMP and high byte first for PNG, so the result does not depend on
 * the machine's byte order. Pixels are taken as ARGB values with alpha in the top byte.
 */
#include "image_files.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace {
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// High byte first: 122 becomes 00 00 00 7A, where put32 gives 7A 00 00 00.
void put32be(std::vector<uint8_t>& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back((v >> s) & 0xFF);
}

bool writeAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail to be written only then.
    return std::fclose(f) == 0 && ok;
}

// The length counts the data alone, but the checksum covers the four type letters as well. An
// empty chunk such as IEND therefore has length 0 and still a checksum.
void pngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32be(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32be(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}
}  // namespace

bool writeBmp(const std::string& path, const Picture& p) {
    // File header plus info header, 122 bytes, which is also the offset of the first pixel.
    const uint32_t headerSize = 14 + 108;
    const uint32_t pixelBytes = static_cast<uint32_t>(p.width * p.height * 4);
    std::vector<uint8_t> b;
    b.reserve(headerSize + pixelBytes);
    b.push_back('B');
    b.push_back('M');
    put32(b, headerSize + pixelBytes);
    put32(b, 0);
    put32(b, headerSize);
    put32(b, 108);   // BITMAPV4HEADER
    put32(b, static_cast<uint32_t>(p.width));
    put32(b, static_cast<uint32_t>(p.height));   // positive: bottom-up
    put16(b, 1);
    put16(b, 32);
    put32(b, 3);   // BI_BITFIELDS
    put32(b, pixelBytes);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0x00FF0000);   // red
    put32(b, 0x0000FF00);   // green
    put32(b, 0x000000FF);   // blue
    put32(b, 0xFF000000);   // alpha
    put32(b, 0x73524742);   // LCS_sRGB
    for (int i = 0; i < 12; ++i) put32(b, 0);   // endpoints and gamma, unused with sRGB
    // Bottom row first, to match the positive height. Low byte first, a pixel is stored as blue,
    // green, red, alpha, as the masks above say; at four bytes each, rows need no padding.
    for (int y = p.height - 1; y >= 0; --y)
        for (int x = 0; x < p.width; ++x) put32(b, p.at(x, y));
    return writeAll(path, b);
}

bool writePng(const std::string& path, const Picture& p) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(p.height) * (p.width * 4 + 1));
    for (int y = 0; y < p.height; ++y) {
        // Each row starts with its filter type, 0 for none; this is the extra byte per row in the
        // reserve above.
        raw.push_back(0);
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.at(x, y);
            raw.push_back((c >> 16) & 0xFF);
            raw.push_back((c >> 8) & 0xFF);
            raw.push_back(c & 0xFF);
            raw.push_back(c >> 24);
        }
    }
    // Goes in as the room available, the worst case for this input, and comes back as the length
    // used, so the buffer is cut to it afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    packed.resize(packedSize);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32be(header, static_cast<uint32_t>(p.width));
    put32be(header, static_cast<uint32_t>(p.height));
    // Eight bits a channel, colour type 6 (RGBA), then the standard compression and filter methods
    // and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", {});
    return writeAll(path, out);
}
