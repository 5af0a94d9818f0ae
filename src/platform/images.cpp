// Images in the facility's layout and their drawing onto the 32-bit screen.
// Pixels of 32-bit images are 0xAARRGGBB; the screen keeps 0x00RRGGBB.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/internal.h"

namespace platform {

using detail::state;

namespace {

constexpr int32_t imageFormatTag = 7;
// Larger images are refused rather than risking an allocation the machine
// cannot back; no picture of the game comes anywhere near this.
constexpr uint64_t maxImageBytes = uint64_t{1} << 30;

int imageBytesPerPixel() {
    const detail::Screen& s = state().screen;
    return s.open ? s.bytesPerPixel : 4;
}

uint8_t* pixelAddress(Image* image, int x, int y) {
    return image->row(y) + static_cast<size_t>(image->bytesPerPixel) * x;
}
const uint8_t* pixelAddress(const Image* image, int x, int y) {
    return image->row(y) + static_cast<size_t>(image->bytesPerPixel) * x;
}

bool inside(const Image* image, int x, int y) {
    return image && x >= 0 && y >= 0 && x < image->width && y < image->height;
}

uint16_t toRgb565(uint32_t c) {
    return static_cast<uint16_t>((((c >> 19) & 31) << 11) | (((c >> 10) & 63) << 5) | ((c >> 3) & 31));
}

// The part of an image drawn at (x, y) that lies on the screen.
struct Span {
    int firstX, firstY, lastX, lastY;   // in image coordinates, inclusive
    bool empty() const { return firstX > lastX || firstY > lastY; }
};

Span visiblePart(const Image* image, int x, int y) {
    Span s;
    s.firstX = std::max(0, -x);
    s.firstY = std::max(0, -y);
    s.lastX = std::min(image->width - 1, screenWidth - 1 - x);
    s.lastY = std::min(image->height - 1, screenHeight - 1 - y);
    return s;
}


// Calls rowOp(imageRow, screenRow, count) for every visible row of a 32-bit
// image on the 32-bit screen, both pointers at the first visible pixel.
template <typename RowOp>
void drawRows(const Image* image, int x, int y, RowOp rowOp) {
    if (!image || image->bytesPerPixel != 4 || !detail::screen32()) return;
    if (x <= -image->width || y <= -image->height || x >= screenWidth || y >= screenHeight) return;
    Span s = visiblePart(image, x, y);
    if (s.empty()) return;
    uint8_t* screenTop = reinterpret_cast<uint8_t*>(detail::screenRow32(0));
    const size_t screenPitch = static_cast<size_t>(state().screen.pitch);
    for (int iy = s.firstY; iy <= s.lastY; ++iy) {
        const uint32_t* source = reinterpret_cast<const uint32_t*>(image->row(iy)) + s.firstX;
        uint32_t* target =
            reinterpret_cast<uint32_t*>(screenTop + screenPitch * static_cast<size_t>(y + iy)) + x + s.firstX;
        rowOp(source, target, s.lastX - s.firstX + 1);
    }
    detail::markScreenChanged();
}

// Calls blend(screenPixel&, imagePixel) for every visible pixel of a 32-bit
// image on the 32-bit screen.
template <typename Blend>
void drawEach(const Image* image, int x, int y, Blend blend) {
    drawRows(image, x, y, [&](const uint32_t* source, uint32_t* target, int count) {
        for (int i = 0; i < count; ++i) blend(target[i], source[i]);
    });
}

// Blends `count` 32-bit pixels of `above` over `below` by above's alpha into
// `target` (which may be `below` itself), exactly as blendChannel per
// channel; the target's top byte is 0. Four pixels at a time with SSE2: the
// sum of a channel fits 16 bits (255 * 255 + 127) and the high half of
// v * 0x8081, shifted right by 7, is v / 255 for every 16-bit v.
void blendRow(const uint32_t* above, const uint32_t* below, uint32_t* target, int count);

uint32_t blendChannel(uint32_t src, uint32_t dst, uint32_t alpha) {
    // (v * 0x8081) >> 23 is v / 255 exactly for every v below 65536.
    const uint32_t v = src * alpha + dst * (255 - alpha) + 127;
    return (v * 0x8081u) >> 23;
}

uint32_t blendPixel(uint32_t src, uint32_t dst) {
    const uint32_t alpha = src >> 24;
    if (alpha == 255) return src & 0xFFFFFF;
    if (alpha == 0) return dst & 0xFFFFFF;
    return (blendChannel((src >> 16) & 255, (dst >> 16) & 255, alpha) << 16) |
           (blendChannel((src >> 8) & 255, (dst >> 8) & 255, alpha) << 8) | blendChannel(src & 255, dst & 255, alpha);
}

void blendRow(const uint32_t* above, const uint32_t* below, uint32_t* target, int count) {
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(127);
    const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i colourBits = _mm_set1_epi32(0x00FFFFFF);
    auto blendTwo = [&](__m128i src, __m128i dst) {
        __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i v = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(src, alpha),
                                                _mm_mullo_epi16(dst, _mm_sub_epi16(full, alpha))),
                                  half);
        return _mm_srli_epi16(_mm_mulhi_epu16(v, reciprocal), 7);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + i));
        const __m128i low = blendTwo(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
        const __m128i high = blendTwo(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_and_si128(_mm_packus_epi16(low, high), colourBits));
    }
#endif
    for (; i < count; ++i) target[i] = blendPixel(above[i], below[i]);
}

}  // namespace

Image* createImage(int width, int height, uint32_t colour) {
    if (width <= 0 || height <= 0) return nullptr;
    int bytesPerPixel = imageBytesPerPixel();
    uint64_t rowBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(bytesPerPixel);
    uint64_t pitch = (rowBytes + 15) / 16 * 16;
    uint64_t total = pitch * static_cast<uint64_t>(height);
    if (pitch > INT32_MAX || total > maxImageBytes) return nullptr;
    void* memory = std::malloc(sizeof(Image) + static_cast<size_t>(total));
    if (!memory) return nullptr;
    auto* image = new (memory) Image{};
    image->formatTag = imageFormatTag;
    image->bytesPerPixel = bytesPerPixel;
    image->width = width;
    image->height = height;
    image->pitch = static_cast<int32_t>(pitch);
    std::memset(image->row(0), 0, static_cast<size_t>(total));
    if (colour != 0) {
        for (int x = 0; x < width; ++x) setImagePixel(image, x, 0, colour);
        for (int y = 1; y < height; ++y) std::memcpy(image->row(y), image->row(0), static_cast<size_t>(rowBytes));
    }
    return image;
}

void freeImage(Image* image) { std::free(image); }

uint32_t imagePixel(const Image* image, int x, int y) {
    if (!inside(image, x, y)) return 0;
    const uint8_t* p = pixelAddress(image, x, y);
    switch (image->bytesPerPixel) {
    case 4: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case 3: return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    case 2: {
        uint32_t v = p[0] | (uint32_t{p[1]} << 8);
        uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }
    default: return p[0];
    }
}

void setImagePixel(Image* image, int x, int y, uint32_t colour) {
    if (!inside(image, x, y)) return;
    uint8_t* p = pixelAddress(image, x, y);
    switch (image->bytesPerPixel) {
    case 4: std::memcpy(p, &colour, 4); break;
    case 3:
        p[0] = static_cast<uint8_t>(colour);
        p[1] = static_cast<uint8_t>(colour >> 8);
        p[2] = static_cast<uint8_t>(colour >> 16);
        break;
    case 2: {
        uint16_t v = toRgb565(colour);
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        break;
    }
    default: p[0] = static_cast<uint8_t>(colour); break;
    }
}

void copyScreenToImage(Image* image, int x1, int y1, int x2, int y2) {
    const detail::Screen& s = state().screen;
    if (!image || !s.open) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The screen part of the rectangle that also fits the image.
    int64_t left = std::max(x1, 0), top = std::max(y1, 0);
    int64_t right = std::min<int64_t>({x2, screenWidth - 1, int64_t{x1} + image->width - 1});
    int64_t bottom = std::min<int64_t>({y2, screenHeight - 1, int64_t{y1} + image->height - 1});
    for (int64_t sy = top; sy <= bottom; ++sy) {
        int iy = static_cast<int>(sy - y1);
        int ix = static_cast<int>(left - x1);
        if (image->bytesPerPixel == s.bytesPerPixel) {
            const uint8_t* from = s.pixels.data() + static_cast<size_t>(s.pitch) * sy + static_cast<size_t>(s.bytesPerPixel) * left;
            uint8_t* to = pixelAddress(image, ix, iy);
            std::memcpy(to, from, static_cast<size_t>(right - left + 1) * s.bytesPerPixel);
            // A copy of the screen is an opaque picture.
            if (s.bytesPerPixel == 4)
                for (int64_t i = 0; i <= right - left; ++i) to[4 * i + 3] = 0xFF;
        } else {
            for (int64_t sx = left; sx <= right; ++sx, ++ix)
                setImagePixel(image, ix, iy, 0xFF000000u | detail::screenPixelRgb(static_cast<int>(sx), static_cast<int>(sy)));
        }
    }
}

void drawImageOpaque(const Image* image, int x, int y) {
    drawEach(image, x, y, [](uint32_t& dst, uint32_t src) { dst = src & 0xFFFFFF; });
}

void drawImageAlpha(const Image* image, int x, int y) {
    drawRows(image, x, y, [](const uint32_t* source, uint32_t* target, int count) {
        blendRow(source, target, target, count);
    });
}

void drawImageOverImage(const Image* under, const Image* over, int x, int y) {
    const bool oneSize = under && over && under->width == over->width && under->height == over->height &&
                         under->bytesPerPixel == 4 && over->bytesPerPixel == 4;
    if (!oneSize || !detail::screen32()) {
        drawImageOpaque(under, x, y);
        drawImageAlpha(over, x, y);
        return;
    }
    // Pictures of one size and depth share their layout: the floor's pixel
    // lies at the same offset as the tile's.
    const uint8_t* overPixels = over->row(0);
    const uint8_t* underPixels = under->row(0);
    drawRows(over, x, y, [&](const uint32_t* above, uint32_t* target, int count) {
        const auto offset = reinterpret_cast<const uint8_t*>(above) - overPixels;
        blendRow(above, reinterpret_cast<const uint32_t*>(underPixels + offset), target, count);
    });
}

void drawImageXor(const Image* image, int x, int y) {
    drawEach(image, x, y, [](uint32_t& dst, uint32_t src) { dst ^= src & 0xFFFFFF; });
}

}  // namespace platform
