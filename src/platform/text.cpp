// The text grid of 80 x 30 cells of 8 x 16 pixels, drawn into the
// framebuffer, and the 8 x 8 strings at pixel positions. Without a screen
// the text goes to standard output, as from a console program.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/internal.h"

namespace platform {

using detail::state;

namespace {

constexpr int cellWidth = 8;
constexpr int cellHeight = 16;

void drawGlyph16(int row, int column, uint8_t character) {
    const uint8_t* glyph = detail::glyph16(character);
    uint32_t colour = state().text.colour;
    int left = cellWidth * (column - 1), top = cellHeight * (row - 1);
    for (int y = 0; y < cellHeight; ++y) {
        uint32_t* target = detail::screenRow32(top + y) + left;
        for (int x = 0; x < cellWidth; ++x) target[x] = (glyph[y] & (0x80 >> x)) ? colour : 0;
    }
}

// Moves the whole picture up by one text row and blanks the bottom row.
void scrollUp() {
    detail::Screen& s = state().screen;
    size_t rowBytes = static_cast<size_t>(s.pitch) * cellHeight;
    std::memmove(s.pixels.data(), s.pixels.data() + rowBytes, s.pixels.size() - rowBytes);
    std::memset(s.pixels.data() + s.pixels.size() - rowBytes, 0, rowBytes);
    detail::markScreenChanged();
}

void newLine() {
    detail::TextState& t = state().text;
    t.column = 1;
    if (t.row < textRows) {
        ++t.row;
    } else {
        scrollUp();
    }
}

void putCharacter(uint8_t character) {
    detail::TextState& t = state().text;
    if (t.column > textColumns) newLine();
    if (detail::screen32()) drawGlyph16(t.row, t.column, character);
    ++t.column;
}

void putText(const std::string& text) {
    for (char c : text) putCharacter(static_cast<uint8_t>(c));
    detail::markScreenChanged();
}

}  // namespace

namespace detail {
void resetText() {
    state().text.row = 1;
    state().text.column = 1;
}
}  // namespace detail

void locateText(int row, int column) {
    state().text.row = std::clamp(row, 1, textRows);
    state().text.column = std::clamp(column, 1, textColumns);
}

int textRow() { return state().text.row; }

int textColumn() { return std::min(state().text.column, textColumns); }

void printText(const std::string& text) {
    if (!screenIsOpen()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return;
    }
    putText(text);
}

void printLine(const std::string& text) {
    if (!screenIsOpen()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return;
    }
    putText(text);
    newLine();
}

void drawString8(int x, int y, const std::string& text) {
    if (!detail::screen32()) return;
    uint32_t colour = state().text.colour;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = detail::glyph8(static_cast<uint8_t>(text[i]));
        int64_t left = x + 8 * static_cast<int64_t>(i);
        if (left >= screenWidth) break;
        if (left <= -8) continue;
        for (int gy = 0; gy < 8; ++gy) {
            int py = y + gy;
            if (py < 0 || py >= screenHeight) continue;
            uint32_t* target = detail::screenRow32(py);
            for (int gx = 0; gx < 8; ++gx) {
                int64_t px = left + gx;
                if (px >= 0 && px < screenWidth && (glyph[gy] & (0x80 >> gx))) target[px] = colour;
            }
        }
    }
    detail::markScreenChanged();
}

// A line input as a console gives it: typed characters are echoed at the
// cursor, backspace takes the last one back, Enter ends the line. The close
// button also ends it and stays in the key queue for the caller to see.
std::string inputLine(const std::string& prompt) {
    if (!screenIsOpen() && !detail::headlessRun()) {
        printText(prompt);
        std::string line;
        if (!std::getline(std::cin, line)) line.clear();
        return line;
    }
    printText(prompt);
    std::string line;
    for (;;) {
        std::string key = waitKey();
        if (key.empty()) break;   // headless: the script has run out of keys
        if (key == "\r") break;
        if (key == windowCloseKey) {
            state().input.keys.push_front({key, false});
            break;
        }
        if (key == "\b") {
            if (line.empty()) continue;
            line.pop_back();
            detail::TextState& t = state().text;
            if (t.column > 1) {
                --t.column;
                putCharacter(' ');
                --t.column;
            }
            continue;
        }
        if (key.size() == 1 && static_cast<uint8_t>(key[0]) >= 32) {
            line += key;
            if (screenIsOpen()) putText(key);
        }
    }
    if (screenIsOpen()) newLine();
    else std::fputc('\n', stdout);
    return line;
}

}  // namespace platform
