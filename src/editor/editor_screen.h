// The editor's screen: the palette in board rows 1 and 2, the level below it,
// the red cursor box, the status line and the window title.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
struct Image;
}

// The editor's texts are white.
constexpr uint32_t editorTextColour = 0xFFFFFF;

// Puts the palette kinds into board rows 1 and 2.
void fillPalette();
// Draws rows 1..24 of columns 1..32 as the board holds them.
void drawEditorBoard();
// Fills the palette, draws everything and, when the cursor stood on the
// playfield, puts it on the eraser (1, 1); then draws the cursor box.
void redrawLevel();
// Draws the playfield (rows 5..24) again after the board changed under it,
// and the cursor box and the status line with it.
void redrawPlayfield();

void drawCursorBox();
// Removes the cursor box by drawing its cell again.
void eraseCursorBox();
// Removes the box, moves the cursor and draws the box there.
void moveCursorTo(int x, int y);

// The status line at text row 1, column 66, is blanked to the end of the row
// with every text written there.
// "Zeit: " and the level's time.
void showTimeLine();
// "Drehung: " and the automatic speed of cell (x, y), in white.
void showAutoSpeed(int x, int y);
// The time line for a palette position, the cell line for a playfield cell.
void showStatus(int x, int y);
// Any short text in the status place, in white.
void showStatusText(const std::string& text);
// Tells the user that a level could not be written.
void showStoreFailure();

// The window title: "Quarz-Editor" before a set is open, then
// "Quarz-Editor - <set>, Level <n> von <count>" (level form) or, after "N"
// and "i", "Quarz-Editor - <set>, <count> Level" (count form).
void showPlainTitle();
void showLevelTitle();
void showCountTitle();
// The title the editor gave the window last.
const std::string& editorTitle();

// A copy of the whole screen, kept while a dialog, the help page or a test
// game covers it; putting it back clears the screen first and releases it.
platform::Image* keepScreenCopy();
void putScreenCopyBack(platform::Image* copy);
