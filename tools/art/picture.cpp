/*
 * Pixel operations on whole pictures and on single colours. Colours are taken apart into 8-bit
 * channels, worked on as doubles and rounded back. Copies are built pixel by pixel through at()
 * and set(), whose bounds checks make stray coordinates harmless.
 */
#include "picture.h"

#include <algorithm>
#include <cmath>

void normaliseTransparency(Picture& p) {
    for (uint32_t& px : p.pixels)
        if (alphaOf(px) == 0) px = 0;
}

static uint32_t channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

uint32_t mix(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    uint32_t out = 0;
    // Runs up to shift 24, so alpha is mixed like the colour channels.
    for (int shift = 0; shift <= 24; shift += 8) {
        double v = channel(a, shift) * (1.0 - t) + channel(b, shift) * t;
        out |= static_cast<uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

// Straight-alpha "over": the result keeps the colour of a fully covered pixel
// exactly, so a picture laid on an opaque base stays crisp.
static uint32_t over(uint32_t dst, uint32_t src) {
    uint32_t sa = alphaOf(src);
    if (sa == 255) return src;
    if (sa == 0) return dst;
    // Colours are weighted by alpha and divided by the resulting alpha. 0x80000000 over opaque
    // white gives 255 * (1 - 128/255) = 127, hence 0xFF7F7F7F.
    double a = sa / 255.0, da = alphaOf(dst) / 255.0;
    double outA = a + da * (1.0 - a);
    uint32_t out = static_cast<uint32_t>(std::lround(outA * 255.0)) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        double v = (channel(src, shift) * a + channel(dst, shift) * da * (1.0 - a)) / outA;
        out |= static_cast<uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

void blendOnto(Picture& base, const Picture& top, int x, int y) {
    for (int j = 0; j < top.height; ++j)
        for (int i = 0; i < top.width; ++i)
            if (base.inside(x + i, y + j)) base.set(x + i, y + j, over(base.at(x + i, y + j), top.at(i, j)));
}

// Integer division repeats pixels: with factor 4, columns 0 to 3 all read source column 0.
Picture enlarged(const Picture& p, int factor) {
    Picture out(p.width * factor, p.height * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.set(x, y, p.at(x / factor, y / factor));
    return out;
}

Picture mirroredLeftRight(const Picture& p) {
    Picture out(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) out.set(p.width - 1 - x, y, p.at(x, y));
    return out;
}
