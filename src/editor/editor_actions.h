// What the editing loop does with the mouse and the keys: painting, the
// cursor, the time and automatic speeds, the level commands, the set
// settings, the key help page and the test game.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_state.h"

// Opens the set's chosen level on the screen and edits it until the user
// leaves the set (Escape) or the editor (the window's close button).
EditorStep runEditingLoop();

// Mouse cell (cx, cy) with the exact button state (bit 0 left, bit 1 right,
// bit 2 middle): choose from the palette, paint, put the cursor on a cell or
// fill a rectangle.
EditorStep handleMouse(int cx, int cy, int buttons);
// The cell under a mouse position; (0, 0) outside the window.
int mouseCell(int pixel);

// One key of the editing loop.
EditorStep handleKey(const std::string& key);

// Painting.
void paintCell(int x, int y, uint16_t value);
// Fills the rectangle between two playfield corners with `value`; a close
// request between cells stops it and leaves the editor.
EditorStep fillRectangle(int x1, int y1, int x2, int y2, uint16_t value);
// "N": empties the whole playfield.
void clearPlayfield();

// Raises (+1) or lowers (-1) the automatic speed of cell (x, y) within 0..99;
// cells holding a fixed piece without a speed are left alone.
void changeAutoSpeed(int x, int y, int step);

// The level commands: "l", "s", "k", "m", "R", "i", "e".
EditorStep loadLevelCommand();
EditorStep saveLevelCommand();
EditorStep deleteLevelCommand();
EditorStep moveLevelCommand();
void reorganiseSetCommand();
EditorStep importLevelCommand();
EditorStep exportLevelCommand();

// "o": author, release and comment of the open set.
void editSetSettings(const std::string& setName);
// The comment as a console line gives it: up to the first comma, or between
// double quotes when the line starts with one (blanks at the start dropped).
std::string commentFromLine(const std::string& line);

// "h": the key help page.
void showKeyHelp();
// The help page's text on a cleared screen.
void drawKeyHelpPage();

// "t": plays the level on the board without saving it into the set.
void testPlay();

// "v": searches the level for a solution and offers to play it.
EditorStep checkSolvability();
