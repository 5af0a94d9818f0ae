// A small PNG writer for the loader's tests and benchmark: chunks put
// together byte by byte (with right or wrong CRCs), and a plain encoder with
// the five filters and Adam7, so that fixtures can show exactly one fault.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

namespace pngtest {

using Bytes = std::vector<uint8_t>;

inline void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

inline void put16(Bytes& out, uint16_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

struct Chunk {
    std::string type;
    Bytes data;
    bool wrongCrc = false;
};

inline const Bytes& signature() {
    static const Bytes s = {137, 80, 78, 71, 13, 10, 26, 10};
    return s;
}

inline void appendChunk(Bytes& file, const Chunk& chunk) {
    put32(file, uint32_t(chunk.data.size()));
    size_t typeAt = file.size();
    file.insert(file.end(), chunk.type.begin(), chunk.type.begin() + 4);
    file.insert(file.end(), chunk.data.begin(), chunk.data.end());
    uint32_t crc = uint32_t(crc32_z(0, file.data() + typeAt, chunk.data.size() + 4));
    put32(file, chunk.wrongCrc ? crc ^ 1 : crc);
}

// Signature and chunks, in the order given.
inline Bytes assemble(const std::vector<Chunk>& chunks) {
    Bytes file = signature();
    for (const Chunk& c : chunks) appendChunk(file, c);
    return file;
}

inline Bytes headerData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace = 0) {
    Bytes d;
    put32(d, width);
    put32(d, height);
    d.insert(d.end(), {depth, colourType, 0, 0, interlace});
    return d;
}

inline Bytes deflateBytes(const Bytes& raw, int level = 6) {
    uLongf size = compressBound(raw.size());
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), raw.size(), level) != Z_OK) std::abort();
    out.resize(size);
    return out;
}

inline unsigned channelsOf(uint8_t colourType) {
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

// An image as packed rows of samples (as in a PNG row, without filter byte).
struct Picture {
    uint32_t width = 0, height = 0;
    uint8_t depth = 8, colourType = 0;
    Bytes samples;
    Bytes palette;       // PLTE data (3 bytes an entry), written for type 3
    Bytes transparency;  // tRNS data, written when not empty
    unsigned bitsPerPixel() const { return depth * channelsOf(colourType); }
    size_t rowBytes() const { return (size_t(width) * bitsPerPixel() + 7) / 8; }
};

// How rows are filtered: one type for all, the cheapest by the usual sum of
// absolute differences, or types 0 to 4 in turn.
constexpr int filterAdaptive = -1;
constexpr int filterCycle = -2;

inline uint8_t paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

inline void filterRow(int type, const uint8_t* x, const uint8_t* prev, size_t n, size_t d, uint8_t* out) {
    for (size_t i = 0; i < n; ++i) {
        int a = i >= d ? x[i - d] : 0, b = prev ? prev[i] : 0, c = prev && i >= d ? prev[i - d] : 0;
        int predicted = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? paeth(a, b, c) : 0;
        out[i] = uint8_t(x[i] - predicted);
    }
}

// Rows of `n` bytes, each with its filter byte first.
inline Bytes filterImage(const uint8_t* rows, size_t count, size_t n, size_t d, int choice) {
    Bytes out;
    out.reserve(count * (n + 1));
    Bytes candidate(n);
    for (size_t r = 0; r < count; ++r) {
        const uint8_t* x = rows + r * n;
        const uint8_t* prev = r ? x - n : nullptr;
        int type = choice >= 0 ? choice : choice == filterCycle ? int(r % 5) : 0;
        if (choice == filterAdaptive) {
            uint64_t best = UINT64_MAX;
            for (int t = 0; t < 5; ++t) {
                filterRow(t, x, prev, n, d, candidate.data());
                uint64_t cost = 0;
                for (uint8_t v : candidate) cost += v < 128 ? v : 256 - v;
                if (cost < best) best = cost, type = t;
            }
        }
        out.push_back(uint8_t(type));
        out.resize(out.size() + n);
        filterRow(type, x, prev, n, d, out.data() + out.size() - n);
    }
    return out;
}

inline unsigned readBits(const uint8_t* row, uint64_t bit, unsigned bits) {
    return (row[bit >> 3] >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
}

inline void writeBits(uint8_t* row, uint64_t bit, unsigned bits, unsigned v) {
    row[bit >> 3] = uint8_t(row[bit >> 3] | v << (8 - bits - (bit & 7)));
}

// The filtered (and, with Adam7, interlaced) data before compression.
inline Bytes imageData(const Picture& p, bool adam7, int choice) {
    const size_t d = (p.bitsPerPixel() + 7) / 8;
    if (!adam7) return filterImage(p.samples.data(), p.height, p.rowBytes(), d, choice);
    static const unsigned sx[7] = {0, 4, 0, 2, 0, 1, 0}, sy[7] = {0, 0, 4, 0, 2, 0, 1};
    static const unsigned dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    const unsigned bits = p.bitsPerPixel();
    Bytes out;
    for (int pass = 0; pass < 7; ++pass) {
        if (sx[pass] >= p.width || sy[pass] >= p.height) continue;
        uint32_t cols = (p.width - sx[pass] + dx[pass] - 1) / dx[pass];
        uint32_t rows = (p.height - sy[pass] + dy[pass] - 1) / dy[pass];
        size_t n = (size_t(cols) * bits + 7) / 8;
        Bytes sub(n * rows, 0);
        for (uint32_t j = 0; j < rows; ++j) {
            const uint8_t* src = p.samples.data() + (sy[pass] + j * dy[pass]) * p.rowBytes();
            for (uint32_t i = 0; i < cols; ++i) {
                uint64_t x = sx[pass] + uint64_t(i) * dx[pass];
                if (bits >= 8)
                    std::memcpy(&sub[j * n + i * d], src + x * d, d);
                else
                    writeBits(&sub[j * n], uint64_t(i) * bits, bits, readBits(src, x * bits, bits));
            }
        }
        Bytes filtered = filterImage(sub.data(), rows, n, d, choice);
        out.insert(out.end(), filtered.begin(), filtered.end());
    }
    return out;
}

// The whole file: IHDR, the `extra` chunks, PLTE and tRNS when given, IDAT
// in pieces of at most `idatPiece` bytes, IEND.
inline Bytes encode(const Picture& p, bool adam7 = false, int choice = filterAdaptive, int level = 6,
                    const std::vector<Chunk>& extra = {}, size_t idatPiece = SIZE_MAX) {
    std::vector<Chunk> chunks = {{"IHDR", headerData(p.width, p.height, p.depth, p.colourType, adam7 ? 1 : 0)}};
    chunks.insert(chunks.end(), extra.begin(), extra.end());
    if (!p.palette.empty()) chunks.push_back({"PLTE", p.palette});
    if (!p.transparency.empty()) chunks.push_back({"tRNS", p.transparency});
    Bytes z = deflateBytes(imageData(p, adam7, choice), level);
    for (size_t at = 0; at < z.size(); at += idatPiece) {
        size_t n = std::min(idatPiece, z.size() - at);
        chunks.push_back({"IDAT", Bytes(z.begin() + long(at), z.begin() + long(at + n))});
    }
    chunks.push_back({"IEND", {}});
    return assemble(chunks);
}

}  // namespace pngtest
