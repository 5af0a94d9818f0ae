// The main menu's state: which entry the cursor is on, the level a game
// starts with and the chosen set. It survives games and the help pages.
#pragma once

#include <cstdint>

enum MenuEntry { entryStartLevel, entrySet, entryDifficulty, entrySettings, entryHelp, entryQuit };

extern uint8_t cursorRow;   // 0..5
extern int startLevel;      // 1..levelCount
extern uint8_t currentSet;  // index into setFileNames
