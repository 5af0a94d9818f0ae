// What the level editor's parts share: the open set, the level being edited,
// the cursor, and how an action tells the editing loop to go on.
#pragma once

#include <cstdint>
#include <string>

// File name of the open set inside "level/" (with ".lev" once it is open).
extern std::string editorSetName;
// Number of the level being edited.
extern uint16_t currentLevel;
// The cursor: rows 1..3 mark a palette choice, rows 5..24 a playfield cell.
extern uint8_t cursorX;
extern uint8_t cursorY;

// What the editor does after an action.
enum class EditorStep { keepEditing, leaveSet, leaveEditor };

inline bool cursorOnPalette() { return cursorY < 4; }

// The time a new level starts with: a new set's first level, and a level
// cleared with "N" that had no time (see docs/decisions.md, "A new level has
// time to be played").
constexpr int16_t newLevelTime = 100;
