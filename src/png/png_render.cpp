// Rendering: the decoded rows become an image in the screen's format, with
// the file's transparency and gamma applied on true-colour screens and the
// screen palette set on palette screens.
//
// Rows are restored from their filters, unpacked and converted one at a
// time, so that each row is still in the cache when it is converted. The
// result is the same as restoring the whole image first: a row's filter
// only ever looks at the row above.
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#define QUARZ_PNG_SSE2 1
#include <emmintrin.h>
#endif

#include "png/png_state.h"

namespace png {

namespace {

using platform::Image;

// ---------------------------------------------------------------- rows

// Walks the rows of imageRows, restoring each before handing it out.
struct RowWalker {
    uint8_t* rows = imageRows.data;
    size_t length = size_t(rowLength());
    unsigned distance = header.bytesPerPixel;
    uint8_t* previous = nullptr;
    ByteBuffer unpacked;   // one row of pixels below 8 bits, one byte each

    bool prepare() { return header.bitDepth >= 8 || unpacked.allocate(header.width); }

    // The samples of row y (after its filter byte), one byte per pixel for
    // depths below 8.
    const uint8_t* next(uint32_t y) {
        uint8_t* row = rows + size_t(y) * length;
        restoreRow(row, previous, length, distance);   // filter types were checked before
        previous = row;
        if (header.bitDepth >= 8) return row + 1;
        unpack(row + 1);
        return unpacked.data;
    }

    void unpack(const uint8_t* packed) {
        const unsigned bits = header.bitDepth;
        const unsigned mask = (1u << bits) - 1;
        const unsigned perByte = 8 / bits;
        uint8_t* out = unpacked.data;
        uint32_t x = 0;
        for (; x + perByte <= header.width; x += perByte, ++packed)
            for (unsigned k = 0; k < perByte; ++k) *out++ = uint8_t((*packed >> (8 - bits * (k + 1))) & mask);
        for (unsigned k = 0; x < header.width; ++x, ++k) *out++ = uint8_t((*packed >> (8 - bits * (k + 1))) & mask);
    }
};

// ---------------------------------------------------------------- colours

// Colours of the one-byte samples (grey below 16 bits, palette indices).
uint32_t sampleColour[256];

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

uint16_t sample16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

uint8_t channel8(uint8_t v) { return header.hasGamma ? gammaTable[v] : v; }
uint8_t channel16(uint16_t v) { return header.hasGamma ? gammaTable[v] : uint8_t(v >> 8); }

// A grey sample widened to eight bits, then through the gamma table.
uint8_t greyLevel(unsigned v) {
    static const unsigned widen[9] = {0, 255, 85, 0, 17, 0, 0, 0, 1};
    return channel8(uint8_t(v * widen[header.bitDepth]));
}

// Only for depths up to 8 bits.
void fillSampleColours(bool withColourKey) {
    const unsigned count = 1u << (header.bitDepth < 8 ? header.bitDepth : 8);
    for (unsigned v = 0; v < count; ++v) {
        if (header.colourType == colourPalette) {
            const PngPaletteEntry& e = palette[v];
            sampleColour[v] = argb(e.alpha, channel8(e.red), channel8(e.green), channel8(e.blue));
            continue;
        }
        uint32_t alpha = withColourKey && header.hasTransparency && v == transparentGrey ? 0 : 255;
        uint8_t g = greyLevel(v);
        sampleColour[v] = argb(alpha, g, g, g);
    }
}

// ---------------------------------------------------------------- converters

void convertLookup(const uint8_t* s, uint32_t* out, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x) out[x] = sampleColour[s[x]];
}

void convertGreyAlpha8(const uint8_t* s, uint32_t* out, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x, s += 2) out[x] = (sampleColour[s[0]] & 0xFFFFFF) | uint32_t(s[1]) << 24;
}

void convertRgb8(const uint8_t* s, uint32_t* out, uint32_t width) {
    if (!header.hasGamma && !header.hasTransparency) {
        for (uint32_t x = 0; x < width; ++x, s += 3) out[x] = argb(255, s[0], s[1], s[2]);
        return;
    }
    for (uint32_t x = 0; x < width; ++x, s += 3) {
        bool keyed = header.hasTransparency && s[0] == transparentRed && s[1] == transparentGreen &&
                     s[2] == transparentBlue;
        out[x] = argb(keyed ? 0 : 255, channel8(s[0]), channel8(s[1]), channel8(s[2]));
    }
}

void convertRgbAlpha8(const uint8_t* s, uint32_t* out, uint32_t width) {
    if (!header.hasGamma) {
        uint32_t x = 0;
#if defined(QUARZ_PNG_SSE2)
        // Four pixels at a time: swap the red and blue bytes of each.
        const __m128i alphaGreen = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
        for (; x + 4 <= width; x += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * size_t(x)));
            __m128i swapped = _mm_or_si128(_mm_and_si128(v, alphaGreen),
                                           _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                                        _mm_slli_epi32(_mm_and_si128(v, low), 16)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), swapped);
        }
#endif
        for (; x < width; ++x) {
            uint32_t v;
            std::memcpy(&v, s + 4 * size_t(x), 4);   // bytes R, G, B, A
            out[x] = (v & 0xFF00FF00) | (v >> 16 & 0xFF) | (v & 0xFF) << 16;
        }
        return;
    }
    for (uint32_t x = 0; x < width; ++x, s += 4) out[x] = argb(s[3], gammaTable[s[0]], gammaTable[s[1]], gammaTable[s[2]]);
}

void convertGrey16(const uint8_t* s, uint32_t* out, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x, s += 2) {
        uint16_t v = sample16(s);
        uint8_t g = channel16(v);
        out[x] = argb(header.hasTransparency && v == transparentGrey ? 0 : 255, g, g, g);
    }
}

void convertGreyAlpha16(const uint8_t* s, uint32_t* out, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x, s += 4) {
        uint8_t g = channel16(sample16(s));
        out[x] = argb(s[2], g, g, g);
    }
}

void convertRgb16(const uint8_t* s, uint32_t* out, uint32_t width) {
    if (!header.hasGamma && !header.hasTransparency) {
        for (uint32_t x = 0; x < width; ++x, s += 6) out[x] = argb(255, s[0], s[2], s[4]);
        return;
    }
    for (uint32_t x = 0; x < width; ++x, s += 6) {
        uint16_t r = sample16(s), g = sample16(s + 2), b = sample16(s + 4);
        bool keyed = header.hasTransparency && r == transparentRed && g == transparentGreen && b == transparentBlue;
        out[x] = argb(keyed ? 0 : 255, channel16(r), channel16(g), channel16(b));
    }
}

void convertRgbAlpha16(const uint8_t* s, uint32_t* out, uint32_t width) {
    if (!header.hasGamma) {
        for (uint32_t x = 0; x < width; ++x, s += 8) out[x] = argb(s[6], s[0], s[2], s[4]);
        return;
    }
    for (uint32_t x = 0; x < width; ++x, s += 8)
        out[x] = argb(s[6], channel16(sample16(s)), channel16(sample16(s + 2)), channel16(sample16(s + 4)));
}

using Converter = void (*)(const uint8_t*, uint32_t*, uint32_t);

Converter converterFor() {
    bool wide = header.bitDepth == 16;
    switch (header.colourType) {
    case colourGrey: return wide ? convertGrey16 : convertLookup;
    case colourRgb: return wide ? convertRgb16 : convertRgb8;
    case colourGreyAlpha: return wide ? convertGreyAlpha16 : convertGreyAlpha8;
    case colourRgbAlpha: return wide ? convertRgbAlpha16 : convertRgbAlpha8;
    default: return convertLookup;
    }
}

// ---------------------------------------------------------------- images

// The image for the screen, unless it would take the load past its memory
// bound (the image data is still held while the image is filled).
Image* createScreenImage(int screenBytesPerPixel) {
    uint64_t pitch = (uint64_t(header.width) * screenBytesPerPixel + 15) / 16 * 16;
    uint64_t available = memoryLeft(imageRows.size);
    if (pitch > available / header.height) return nullptr;
    return platform::createImage(int(header.width), int(header.height), 0);
}

Image* renderTrueColour(int depth) {
    Image* image = createScreenImage(depth == 16 ? 2 : depth == 24 ? 3 : 4);
    if (!image) return nullptr;
    ByteBuffer converted;
    bool direct = image->bytesPerPixel == 4;   // 0xAARRGGBB as the image keeps it
    if (!direct && !converted.allocate(size_t(header.width) * 4)) {
        platform::freeImage(image);
        return nullptr;
    }
    RowWalker walker;
    if (!walker.prepare()) {
        platform::freeImage(image);
        return nullptr;
    }
    if (header.bitDepth <= 8) fillSampleColours(header.colourType == colourGrey);
    Converter convert = converterFor();
    for (uint32_t y = 0; y < header.height; ++y) {
        const uint8_t* samples = walker.next(y);
        if (direct) {
            convert(samples, reinterpret_cast<uint32_t*>(image->row(int(y))), header.width);
            continue;
        }
        auto* colours = reinterpret_cast<uint32_t*>(converted.data);
        convert(samples, colours, header.width);
        for (uint32_t x = 0; x < header.width; ++x) platform::setImagePixel(image, int(x), int(y), colours[x]);
    }
    return image;
}

void setScreenPalette() {
    const int count = 1 << header.bitDepth;
    static const int greyStep[9] = {0, 255, 85, 0, 17, 0, 0, 0, 1};
    for (int i = 0; i < count; ++i) {
        if (header.colourType == colourPalette)
            platform::setPaletteEntry(i, palette[i].red, palette[i].green, palette[i].blue);
        else
            platform::setPaletteEntry(i, i * greyStep[header.bitDepth], i * greyStep[header.bitDepth],
                                      i * greyStep[header.bitDepth]);
    }
}

Image* renderPaletteScreen(int depth) {
    if (header.bitDepth > depth) return nullptr;
    if (header.colourType != colourGrey && header.colourType != colourPalette) return nullptr;
    Image* image = createScreenImage(1);
    if (!image) return nullptr;
    RowWalker walker;
    if (!walker.prepare()) {
        platform::freeImage(image);
        return nullptr;
    }
    setScreenPalette();
    for (uint32_t y = 0; y < header.height; ++y) {
        const uint8_t* indices = walker.next(y);
        if (image->bytesPerPixel == 1) {
            std::memcpy(image->row(int(y)), indices, header.width);
            continue;
        }
        for (uint32_t x = 0; x < header.width; ++x) platform::setImagePixel(image, int(x), int(y), indices[x]);
    }
    return image;
}

}  // namespace

Image* renderImage() {
    if (!platform::screenIsOpen()) return nullptr;
    int depth = platform::screenDepth();
    switch (depth) {
    case 1:
    case 2:
    case 4:
    case 8: return renderPaletteScreen(depth);
    case 16:
    case 24:
    case 32: return renderTrueColour(depth);
    default: return nullptr;
    }
}

}  // namespace png
