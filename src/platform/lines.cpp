// One-pixel lines and outline boxes in the current colour.
#include <algorithm>
#include <cstdlib>

#include "platform/internal.h"

namespace platform {

using detail::state;

namespace {
// Clips pixel by pixel, so the sloped walk in drawLine may pass through points off the screen; the
// test must come before the row is looked up.
void plot(int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return;
    detail::screenRow32(y)[x] = colour;
}
}  // namespace

void setColour(uint32_t rgb) { state().text.colour = rgb & 0xFFFFFF; }

uint32_t currentColour() { return state().text.colour; }

// Beams are straight lines across tiles: draw those a row or a column at a
// time, clipped once.
bool drawStraightLine(int x1, int y1, int x2, int y2, uint32_t colour) {
    // True means the line is dealt with, even when it lies wholly off the screen, so drawLine does
    // not walk it again.
    if (y1 == y2) {
        if (y1 < 0 || y1 >= screenHeight) return true;
        // A span entirely to one side leaves `from` above `to` and draws nothing: x 700 to 800
        // gives 700 and 639.
        int from = std::max(std::min(x1, x2), 0), to = std::min(std::max(x1, x2), screenWidth - 1);
        uint32_t* row = detail::screenRow32(y1);
        for (int x = from; x <= to; ++x) row[x] = colour;
        return true;
    }
    if (x1 == x2) {
        if (x1 < 0 || x1 >= screenWidth) return true;
        int from = std::max(std::min(y1, y2), 0), to = std::min(std::max(y1, y2), screenHeight - 1);
        uint32_t* column = detail::screenRow32(0) + x1;
        // The pitch is in bytes, while the pointer moves in 32-bit pixels.
        const size_t step = static_cast<size_t>(state().screen.pitch) / sizeof(uint32_t);
        for (int y = from; y <= to; ++y) column[step * static_cast<size_t>(y)] = colour;
        return true;
    }
    return false;
}

void drawLine(int x1, int y1, int x2, int y2) {
    if (!detail::screen32()) return;
    uint32_t colour = state().text.colour;
    if (drawStraightLine(x1, y1, x2, y2, colour)) {
        detail::markScreenChanged();
        return;
    }
    // Bresenham over 64-bit sums so that far-off end points cannot overflow.
    int64_t dx = std::llabs(int64_t{x2} - x1), dy = -std::llabs(int64_t{y2} - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // From (0,0) to (3,1) the error starts at 3 - 1 = 2, and the pixels are (0,0), (1,0), (2,1),
    // (3,1).
    int64_t error = dx + dy;
    int64_t x = x1, y = y1;
    for (;;) {
        plot(static_cast<int>(x), static_cast<int>(y), colour);
        if (x == x2 && y == y2) break;
        // Taken once before both tests, so that one pass can step in x and y together.
        int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    detail::markScreenChanged();
}

// The corners may come in any order.
void drawBox(int x1, int y1, int x2, int y2) {
    drawLine(x1, y1, x2, y1);
    drawLine(x2, y1, x2, y2);
    drawLine(x2, y2, x1, y2);
    drawLine(x1, y2, x1, y1);
}

}  // namespace platform
