// One-pixel lines and outline boxes in the current colour.
#include <cstdlib>

#include "platform/internal.h"

namespace platform {

using detail::state;

namespace {
void plot(int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return;
    detail::screenRow32(y)[x] = colour;
}
}  // namespace

void setColour(uint32_t rgb) { state().text.colour = rgb & 0xFFFFFF; }

uint32_t currentColour() { return state().text.colour; }

void drawLine(int x1, int y1, int x2, int y2) {
    if (!detail::screen32()) return;
    uint32_t colour = state().text.colour;
    // Bresenham over 64-bit sums so that far-off end points cannot overflow.
    int64_t dx = std::llabs(int64_t{x2} - x1), dy = -std::llabs(int64_t{y2} - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int64_t error = dx + dy;
    int64_t x = x1, y = y1;
    for (;;) {
        plot(static_cast<int>(x), static_cast<int>(y), colour);
        if (x == x2 && y == y2) break;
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

void drawBox(int x1, int y1, int x2, int y2) {
    drawLine(x1, y1, x2, y1);
    drawLine(x2, y1, x2, y2);
    drawLine(x2, y2, x1, y2);
    drawLine(x1, y2, x1, y1);
}

}  // namespace platform
