// A picture as the art tool draws it: 32-bit pixels 0xAARRGGBB, row by row
// from the top. Fully transparent pixels are always exactly 0, because the
// game draws pieces in motion and the figures by exclusive-or, and a zero
// pixel then leaves the floor untouched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Picture() = default;
    Picture(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t at(int x, int y) const { return inside(x, y) ? pixels[static_cast<size_t>(y) * width + x] : 0; }
    void set(int x, int y, uint32_t argb) {
        if (inside(x, y)) pixels[static_cast<size_t>(y) * width + x] = argb;
    }
};

constexpr uint32_t alphaOf(uint32_t argb) { return argb >> 24; }
constexpr uint32_t opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// Clears every pixel whose alpha is 0 to exactly 0.
void normaliseTransparency(Picture& p);
// Lays `top` over `base` at (x, y), blended by top's alpha.
void blendOnto(Picture& base, const Picture& top, int x = 0, int y = 0);
// Nearest-neighbour enlargement.
Picture enlarged(const Picture& p, int factor);
Picture mirroredLeftRight(const Picture& p);
// Mixes two colours; t = 0 gives a, t = 1 gives b (alpha mixed too).
uint32_t mix(uint32_t a, uint32_t b, double t);
