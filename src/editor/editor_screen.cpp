/*
 * Palette and playfield are drawn by the same cell routine, because the palette is copied into
 * board rows 1 and 2. The cursor box is painted over its cell, so moving it means redrawing the
 * old cell and its beam lines before the box appears at the new place. Redrawing the whole board
 * or playfield wipes the beam lines, and the beam view is told so that it can draw them again.
 */
#include "editor/editor_screen.h"

#include <string>

#include "editor/beam_view.h"
#include "editor/editor_state.h"
#include "play/drawing.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

constexpr uint32_t cursorColour = 0xFF0000;
constexpr int statusRow = 1;
constexpr int statusColumn = 66;
// Both end columns count: a row of 80 columns, for instance, would give 80 - 66 + 1 = 15.
constexpr size_t statusWidth = platform::textColumns - statusColumn + 1;
// The palette table has rows 1..31; palette column 32 stays empty.
constexpr int paletteEntries = 31;

// Status texts are white, whatever colour the board's marks left behind.
// The status place is blanked to the end of the row, so that a shorter text
// never shows the tail of a longer one (a time of 12 after "Drehung: 34"
// would otherwise read 1234).
void writeStatus(const std::string& text) {
    platform::setColour(editorTextColour);
    platform::locateText(statusRow, statusColumn);
    // Only a shorter text is padded; for a longer one the unsigned subtraction would wrap to a
    // huge count.
    platform::printText(text.size() < statusWidth ? text + std::string(statusWidth - text.size(), ' ') : text);
}

std::string shownTitle;

void setTitle(const std::string& title) {
    shownTitle = title;
    platform::setWindowTitle(title);
}

}  // namespace

void fillPalette() {
    for (int x = 1; x <= lastPlayColumn; ++x) {
        // Column 32 has no palette entry, so it is set to 0 without reading the table.
        board[x][1] = x <= paletteEntries ? editorPalette[x][1] : 0;
        board[x][2] = x <= paletteEntries ? editorPalette[x][2] : 0;
    }
}

void drawEditorBoard() {
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = 1; y <= lastPlayRow; ++y) drawCell(x, y, 255, 255);
    beamViewDrawnOver();
}

void redrawLevel() {
    fillPalette();
    drawEditorBoard();
    if (!cursorOnPalette()) {
        cursorX = 1;
        cursorY = 1;
    }
    drawCursorBox();
}

void redrawPlayfield() {
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) drawCell(x, y, 255, 255);
    beamViewDrawnOver();
    drawCursorBox();
    showStatus(cursorX, cursorY);
}

void drawCursorBox() {
    // The box is drawn in red without changing the colour the texts use.
    const uint32_t textColour = platform::currentColour();
    platform::setColour(cursorColour);
    // Cells are 20 pixels wide and cursor positions start at 1: column 3 spans pixels 40 to 59,
    // which keeps the box inside its own cell.
    platform::drawBox(20 * cursorX - 20, 20 * cursorY - 20, 20 * cursorX - 1, 20 * cursorY - 1);
    platform::setColour(textColour);
}

void eraseCursorBox() {
    // Redrawing the cell covers the box but also any beam lines there, hence the call that
    // follows.
    drawCell(cursorX, cursorY, 255, 255);
    drawBeamViewLines(cursorX, cursorY);
}

void moveCursorTo(int x, int y) {
    // Has to come before the new position is stored, since it erases at cursorX and cursorY.
    eraseCursorBox();
    cursorX = static_cast<uint8_t>(x);
    cursorY = static_cast<uint8_t>(y);
    drawCursorBox();
}

void showTimeLine() { writeStatus("Zeit: " + std::to_string(timeLeft)); }

void showAutoSpeed(int x, int y) {
    writeStatus("Drehung: " + std::to_string(autoSpeedOf(board[x][y])) + " ");
}

void showStatus(int x, int y) {
    // The same limit as in cursorOnPalette: rows 1 to 3 show the time.
    if (y < 4) showTimeLine();
    else showAutoSpeed(x, y);
}

void showStatusText(const std::string& text) { writeStatus(text); }

void showStoreFailure() { writeStatus("Speicherfehler "); }

void showPlainTitle() { setTitle("Quarz-Editor"); }

void showLevelTitle() {
    setTitle("Quarz-Editor - " + editorSetName + ", Level " + std::to_string(currentLevel) + " von " +
             std::to_string(levelCount));
}

void showCountTitle() { setTitle("Quarz-Editor - " + editorSetName + ", " + std::to_string(levelCount) + " Level"); }

const std::string& editorTitle() { return shownTitle; }

platform::Image* keepScreenCopy() {
    platform::Image* copy = platform::createImage(platform::screenWidth, platform::screenHeight);
    // If no image could be created, the null pointer is handed on and putScreenCopyBack accepts
    // it.
    if (copy) platform::copyScreenToImage(copy, 0, 0, platform::screenWidth - 1, platform::screenHeight - 1);
    return copy;
}

void putScreenCopyBack(platform::Image* copy) {
    platform::clearScreen();
    // Without a copy the screen stays cleared, and the caller has to redraw it.
    if (!copy) return;
    platform::drawImageOpaque(copy, 0, 0);
    // The copy is released here, so it can be put back only once.
    platform::freeImage(copy);
}
