// BMP files: the game's pictures are loaded from them, and headless runs
// save the framebuffer as one for review.
#include <cstring>

#include "platform/internal.h"

namespace platform {

using detail::state;

namespace {

// Values are put together byte by byte, so neither the machine's byte order nor the alignment of p
// matters. The caller must have checked that the bytes exist.
uint32_t le16(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8); }
uint32_t le32(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24); }

// Appends the low byte first; put32 relies on this and sends its low half first.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

constexpr uint32_t biRgb = 0, biBitfields = 3, biAlphaBitfields = 6;

// A colour channel given by a bit mask, widened to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Channel(uint32_t m = 0) : mask(m) {
        // An empty mask has no lowest set bit, so the loop below would never end. Shift and bits
        // stay 0, and from() tests the mask before using them.
        if (!m) return;
        while (!(m & 1)) {
            m >>= 1;
            ++shift;
        }
        // Counts the unbroken run of ones above the shift: 0x03E0 gives shift 5 and 5 bits.
        while (m & 1) {
            m >>= 1;
            ++bits;
        }
    }
    // Returns `absent` when the file has no such channel, which lets a missing alpha become opaque
    // and a missing colour become 0.
    uint32_t from(uint32_t pixel, uint32_t absent) const {
        if (!mask) return absent;
        uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8) return v >> (bits - 8);
        uint32_t max = (1u << bits) - 1;
        // Scales the channel's full range to 0..255, rounding to nearest: 16 in a 5-bit channel
        // gives (4080 + 15) / 31 = 132, and 31 gives 255.
        return (v * 255 + max / 2) / max;
    }
};

// What pixelAt and loadBmpInto need to find and decode a pixel. The contents may be used only
// after readLayout has returned true, since a refused file can leave them half filled.
struct BmpLayout {
    int32_t width = 0, height = 0;   // height positive; topDown says the row order
    bool topDown = false;
    int bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t dataOffset = 0;
    Channel red, green, blue, alpha;
    bool keepsAlpha = false;
    std::vector<uint32_t> palette;
    size_t rowBytes = 0;
};

bool readLayout(const std::vector<uint8_t>& file, BmpLayout& b) {
    // 26 bytes hold the 14-byte file header and the smallest, 12-byte picture header, so the fixed
    // fields read below are present.
    if (file.size() < 26 || file[0] != 'B' || file[1] != 'M') return false;
    b.dataOffset = le32(&file[10]);
    uint32_t headerSize = le32(&file[14]);
    // The sum is taken in 64 bits because a huge header size would wrap in 32 bits and pass the
    // test.
    if (headerSize < 12 || 14 + static_cast<uint64_t>(headerSize) > file.size()) return false;
    const uint8_t* h = &file[14];
    int32_t height;
    if (headerSize == 12) {
        // The 12-byte header has 16-bit unsigned sizes and no compression field, so such a picture
        // is stored bottom row first and uncompressed.
        b.width = static_cast<int32_t>(le16(h + 4));
        height = static_cast<int32_t>(le16(h + 6));
        b.bitsPerPixel = static_cast<int>(le16(h + 10));
    } else {
        if (headerSize < 40) return false;
        b.width = static_cast<int32_t>(le32(h + 4));
        height = static_cast<int32_t>(le32(h + 8));
        b.bitsPerPixel = static_cast<int>(le16(h + 14));
        b.compression = le32(h + 16);
    }
    // INT32_MIN has no positive counterpart, so it must be refused before the height is negated
    // below.
    if (b.width <= 0 || height == 0 || height == INT32_MIN) return false;
    b.topDown = height < 0;
    b.height = height < 0 ? -height : height;
    int bpp = b.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;

    if (b.compression == biBitfields || b.compression == biAlphaBitfields) {
        if (bpp != 16 && bpp != 32) return false;
        // The masks follow a 40-byte header, or sit inside a V2..V5 header.
        int masks = b.compression == biAlphaBitfields ? 4 : 3;
        if (headerSize == 40) {
            if (14 + 40 + 4 * static_cast<uint64_t>(masks) > file.size()) return false;
        } else if (headerSize < 40 + 4 * static_cast<uint32_t>(masks)) {
            return false;
        }
        // Both header forms keep the masks at the same offsets from h; the checks above have made
        // sure that these bytes lie inside the file.
        b.red = Channel(le32(h + 40));
        b.green = Channel(le32(h + 44));
        b.blue = Channel(le32(h + 48));
        // The alpha mask takes bytes 52 to 55 of the header, hence the minimum of 56 when the
        // compression itself does not promise a fourth mask.
        if (masks == 4 || headerSize >= 56) b.alpha = Channel(le32(h + 52));
        // Alpha counts only in 32-bit pixels; a 16-bit picture is drawn opaque even if it names an
        // alpha mask.
        b.keepsAlpha = bpp == 32 && b.alpha.mask != 0;
    } else if (b.compression == biRgb) {
        if (bpp == 16) {
            // Without masks of its own a 16-bit pixel has five bits for each colour and an unused
            // top bit.
            b.red = Channel(0x7C00);
            b.green = Channel(0x03E0);
            b.blue = Channel(0x001F);
        } else if (bpp == 24 || bpp == 32) {
            b.red = Channel(0xFF0000);
            b.green = Channel(0x00FF00);
            b.blue = Channel(0x0000FF);
            // A plain 32-bit file carries its alpha in the fourth byte.
            if (bpp == 32) {
                b.alpha = Channel(0xFF000000u);
                b.keepsAlpha = true;
            }
        }
    } else {
        return false;   // run-length and embedded compressions are not used by the game
    }

    if (bpp <= 8) {
        // The old 12-byte header goes with three-byte palette entries; later headers add a fourth
        // byte, which is skipped.
        uint32_t entrySize = headerSize == 12 ? 3 : 4;
        uint32_t count = headerSize >= 40 ? le32(h + 32) : 0;
        // A stored count of 0 means the full palette for this depth, and a larger count is cut to
        // it, so a 4-bit picture reads at most 16 entries.
        if (count == 0 || count > (1u << bpp)) count = 1u << bpp;
        uint64_t first = 14 + static_cast<uint64_t>(headerSize);
        if (b.compression == biBitfields && headerSize == 40) first += 12;
        for (uint32_t i = 0; i < count; ++i) {
            uint64_t at = first + static_cast<uint64_t>(i) * entrySize;
            if (at + 3 > file.size()) return false;
            b.palette.push_back((uint32_t{file[at + 2]} << 16) | (uint32_t{file[at + 1]} << 8) | file[at]);
        }
        // Missing entries become black, so an index taken from the pixel data, at most 255, stays
        // inside the palette.
        b.palette.resize(256, 0);
    }
    // Rows are padded to whole groups of four bytes: 3 pixels of 24 bits are 72 bits, and (72 +
    // 31) / 32 * 4 gives 12 bytes.
    b.rowBytes = (static_cast<uint64_t>(b.width) * bpp + 31) / 32 * 4;
    uint64_t needed = static_cast<uint64_t>(b.dataOffset) + static_cast<uint64_t>(b.rowBytes) * b.height;
    // This covers all the rows at once, which is why loadBmpInto can address any row without
    // checking again.
    return needed <= file.size();
}

// Gives alpha in the top byte, then red, green and blue. Palette pixels are made opaque.
uint32_t pixelAt(const BmpLayout& b, const uint8_t* row, int x) {
    switch (b.bitsPerPixel) {
    // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5. With
    // four bits per pixel an even x takes the upper half of the byte.
    case 1: return 0xFF000000u | b.palette[(row[x / 8] >> (7 - x % 8)) & 1];
    case 4: return 0xFF000000u | b.palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15];
    case 8: return 0xFF000000u | b.palette[row[x]];
    default: break;
    }
    uint32_t raw = b.bitsPerPixel == 16 ? le16(row + 2 * x)
                   : b.bitsPerPixel == 24 ? (uint32_t{row[3 * x]} | (uint32_t{row[3 * x + 1]} << 8) | (uint32_t{row[3 * x + 2]} << 16))
                                          : le32(row + 4 * x);
    uint32_t alpha = b.keepsAlpha ? b.alpha.from(raw, 255) : 255;
    return (alpha << 24) | (b.red.from(raw, 0) << 16) | (b.green.from(raw, 0) << 8) | b.blue.from(raw, 0);
}

// Builds the whole file in memory and writes it with one call. `source` is only passed through to
// rgbAt, which must return red, green and blue in the low 24 bits.
bool writeBmp24(const std::string& path, int width, int height, uint32_t (*rgbAt)(const void*, int, int),
                const void* source) {
    uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    uint32_t dataSize = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte picture header, and so also the offset of the
    // pixel data.
    put32(out, 54 + dataSize);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, biRgb);
    put32(out, dataSize);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // The height is written as a positive number, which means bottom row first.
    for (int y = height - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            uint32_t c = rgbAt(source, x, y);
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c >> 16));
        }
        // Fills the row up to its padded length; a row 5 pixels wide has 15 colour bytes and gets
        // one zero.
        out.resize(start + rowBytes, 0);
    }
    // openFile keeps the contents of an existing file, so a longer old picture would leave its
    // tail behind the new one.
    deleteFile(path);
    int handle = openFile(path);
    if (!handle) return false;
    bool ok = writeAt(handle, 0, out.data(), out.size());
    closeFile(handle);
    return ok;
}

}  // namespace

// Reads only the start of the file, without decoding it. The height is passed on signed, so a file
// stored top row first reports a negative one. On failure both outputs keep their values.
bool readBmpSize(const std::string& path, int& width, int& height) {
    int handle = openFileReadOnly(path);
    if (!handle) return false;
    uint8_t header[26];
    // The length has to be tested separately because readAt fills a short read with zeros and
    // still succeeds.
    bool ok = fileLength(handle) >= 26 && readAt(handle, 0, header, sizeof header);
    closeFile(handle);
    if (!ok || header[0] != 'B' || header[1] != 'M') return false;
    width = static_cast<int32_t>(le32(header + 18));
    height = static_cast<int32_t>(le32(header + 22));
    return true;
}

// Copies the part that picture and image share, from the top left corner, without scaling; pixels
// of a larger image beyond it keep their contents. A file that cannot be read leaves the image
// untouched.
bool loadBmpInto(Image* image, const std::string& path) {
    if (!image) return false;
    std::vector<uint8_t> file;
    BmpLayout b;
    if (!readWholeFile(path, file) || !readLayout(file, b)) return false;
    int width = std::min(image->width, b.width);
    int height = std::min(image->height, b.height);
    for (int y = 0; y < height; ++y) {
        // For a 10-row file stored bottom row first, y = 0 reads file row 9.
        int fileRow = b.topDown ? y : b.height - 1 - y;
        const uint8_t* row = file.data() + b.dataOffset + b.rowBytes * static_cast<size_t>(fileRow);
        for (int x = 0; x < width; ++x) setImagePixel(image, x, y, pixelAt(b, row, x));
    }
    return true;
}

namespace headless {

bool saveScreenBmp(const std::string& path) {
    if (!screenIsOpen()) return false;
    return writeBmp24(path, screenWidth, screenHeight,
                      [](const void*, int x, int y) { return detail::screenPixelRgb(x, y); }, nullptr);
}

bool saveImageBmp(const Image* image, const std::string& path) {
    if (!image) return false;
    return writeBmp24(path, image->width, image->height,
                      [](const void* source, int x, int y) {
                          const auto* img = static_cast<const Image*>(source);
                          uint32_t c = imagePixel(img, x, y);
                          // With one byte per pixel the image holds palette numbers, which must be
                          // turned into colours before writing.
                          if (img->bytesPerPixel == 1) c = paletteEntry(static_cast<int>(c));
                          return c & 0xFFFFFF;
                      },
                      image);
}

}  // namespace headless

}  // namespace platform
