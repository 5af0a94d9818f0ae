// The framebuffer: opened in a depth, kept by us in memory, and handed to the
// window (if any) to be shown.
#include <algorithm>
#include <cstring>

#include "platform/internal.h"

namespace platform {

using detail::state;

namespace detail {

// Keeps the one framebuffer in the shared state, together with its layout, palette and dirty flag,
// and ties its life to that of the window. openScreen builds the buffer before it opens the
// window, because the window presents from that buffer at once. Drawing code raises the dirty
// flag, pumpEvents reads it to decide whether to present, and presenting clears it. A null from
// screen32 tells drawing code that no 32-bit screen is open.
uint32_t* screen32() {
    Screen& s = state().screen;
    if (!s.open || s.depth != 32) return nullptr;
    return reinterpret_cast<uint32_t*>(s.pixels.data());
}

void markScreenChanged() { state().screen.dirty = true; }

uint32_t screenPixelRgb(int x, int y) {
    const Screen& s = state().screen;
    // Nothing is checked here: the screen must be open and (x, y) must lie inside it.
    const uint8_t* p = s.pixels.data() + static_cast<size_t>(s.pitch) * y + static_cast<size_t>(s.bytesPerPixel) * x;
    switch (s.bytesPerPixel) {
    case 4: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v & 0xFFFFFF;
    }
    // Blue is stored first: the bytes 10, 20, 30 (hex) give 0x302010.
    case 3: return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    case 2: {
        uint32_t v = p[0] | (uint32_t{p[1]} << 8);
        uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        // The top bits are repeated in the empty low ones so that full intensity stays full: red
        // 31 becomes 248 | 7 = 255, not 248.
        return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }
    default: return s.palette[p[0]] & 0xFFFFFF;
    }
}

// The 16 console colours, 16 greys and a 6 x 6 x 6 colour cube.
void fillDefaultPalette(uint32_t palette[256]) {
    static const uint32_t console[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                         0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                         0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int i = 0; i < 16; ++i) palette[i] = console[i];
    for (int i = 0; i < 16; ++i) {
        uint32_t g = static_cast<uint32_t>(i * 255 / 15);
        palette[16 + i] = (g << 16) | (g << 8) | g;
    }
    for (int i = 0; i < 216; ++i) {
        // Entry i = 100 has the cube steps 2, 4, 4, so palette[132] becomes 0x66CCCC.
        uint32_t r = static_cast<uint32_t>(i / 36) * 51, g = static_cast<uint32_t>(i / 6 % 6) * 51,
                 b = static_cast<uint32_t>(i % 6) * 51;
        palette[32 + i] = (r << 16) | (g << 8) | b;
    }
    for (int i = 248; i < 256; ++i) palette[i] = 0;
}

}  // namespace detail

bool openScreen(int depth, const std::string& title) {
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
    // Comes after the depth test, so a refused depth leaves the current screen alone, and before
    // the fields are set, because closing resets them all.
    closeScreen();
    detail::Screen& s = state().screen;
    s.depth = depth;
    s.bytesPerPixel = depth / 8;
    s.pitch = screenWidth * s.bytesPerPixel;
    s.pixels.assign(static_cast<size_t>(s.pitch) * screenHeight, 0);
    detail::fillDefaultPalette(s.palette);
    s.title = title;
    s.lockDepth = 0;
    // Must be set before openWindow, whose first present does nothing while the screen counts as
    // closed.
    s.open = true;
    if (!detail::headlessRun() && !detail::openWindow(title)) {
        s = detail::Screen{};
        return false;
    }
    detail::resetText();
    s.dirty = true;
    return true;
}

void closeScreen() {
    detail::Screen& s = state().screen;
    if (!s.open) return;
    detail::closeWindow();
    // Replaces only the Screen; window scale and fullscreen live outside it and carry over to the
    // next opening.
    s = detail::Screen{};
}

bool screenIsOpen() { return state().screen.open; }

void setWindowScale(int scale) {
    // A scale outside 1 to 3 selects windowScaleFit. It may be set without a window, since
    // openWindow applies the stored choice.
    state().windowScale = scale >= 1 && scale <= 3 ? scale : windowScaleFit;
    detail::applyWindowSize();
}

int windowScale() { return state().windowScale; }

void setFullscreen(bool on) {
    state().fullscreen = on;
    detail::applyWindowSize();
}

bool fullscreen() { return state().fullscreen; }

void setWindowTitle(const std::string& title) {
    state().screen.title = title;
    detail::setWindowCaption(title);
}

uint8_t* screenPixels() {
    detail::Screen& s = state().screen;
    if (!s.open) return nullptr;
    s.dirty = true;   // the caller may write through the pointer
    return s.pixels.data();
}

int screenDepth() { return state().screen.open ? state().screen.depth : 0; }

int screenPitch() { return state().screen.open ? state().screen.pitch : 0; }

void setPaletteEntry(int index, int red, int green, int blue) {
    if (index < 0 || index > 255) return;
    auto channel = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    state().screen.palette[index] = (channel(red) << 16) | (channel(green) << 8) | channel(blue);
    // On an 8-bit screen a new colour changes pixels already drawn, so the picture has to be
    // presented again.
    state().screen.dirty = true;
}

uint32_t paletteEntry(int index) {
    if (index < 0 || index > 255) return 0;
    return state().screen.palette[index];
}

void lockScreen() { ++state().screen.lockDepth; }

void unlockScreen() {
    detail::Screen& s = state().screen;
    // An unlock without a matching lock leaves the count at 0 but still marks the screen and pumps
    // events.
    if (s.lockDepth > 0) --s.lockDepth;
    s.dirty = true;
    detail::pumpEvents();
}

void clearScreen() {
    detail::Screen& s = state().screen;
    if (s.open) {
        std::fill(s.pixels.begin(), s.pixels.end(), uint8_t{0});
        s.dirty = true;
    }
    // The cursor goes home even when no screen is open.
    locateText(1, 1);
}

}  // namespace platform
