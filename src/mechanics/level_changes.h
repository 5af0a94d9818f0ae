// What the rules leave for the screen and the speakers. The rules change the
// state of a level only; where a change shows, they note it here, and once a
// frame the screen side (play/level_screen.h) draws what was noted and starts
// the sounds. A note says only that something changed, never how it looks:
// the screen draws each noted cell from the state as it stands after the
// frame. The gliding pieces and the figures need no note, the screen reads
// them from the jobs and the players after every frame.
//
// Without a sink (a screenless run) nothing is noted.
#pragma once

#include <cstdint>

#include "model/board.h"

enum class LevelSound : uint8_t { turning, breaking };

struct NotedCell {
    uint8_t x;
    uint8_t y;
};

struct LevelChanges {
    // The cells whose picture may have changed, each once, in the order of
    // their first note.
    NotedCell cells[boardColumns * boardRows];
    int cellCount = 0;
    bool noted[boardColumns][boardRows] = {};
    // The head-up lines to print anew: the score, and the clock with the
    // value it was given (with a trailing blank or not).
    bool scoreChanged = false;
    bool clockChanged = false;
    int16_t clockValue = 0;
    bool clockBlank = false;
    // The sounds to start, in order. A frame may start up to this many; more
    // would find no free channel anyway.
    static constexpr int soundCapacity = 64;
    LevelSound sounds[soundCapacity];
    int soundCount = 0;
    // The cells that the level's first picture marks as automatic: those
    // stored with a speed (noted by the level setup).
    bool automaticAtStart[boardColumns][boardRows] = {};
};

// Stored values with an automatic speed are 256 or more; everything from here
// up is marked as automatic.
constexpr uint16_t firstMarkedValue = 226;

// The list the screen shows from, and where the notes go: that list, or
// nullptr while the rules run without a screen.
extern LevelChanges levelChanges;
extern LevelChanges* changeSink;

// The cell (x, y) shows something else now: its piece, its animation frame
// or its beams. Cells outside the board are not noted.
void noteCell(int x, int y);
void noteScore();
void noteClock(int16_t value, bool trailingBlank);
void noteSound(LevelSound sound);
void noteAutomaticAtStart(int x, int y);
// A new level is set up: what was noted before is void.
void noteNewLevel();
// Empties a list of changes once the screen has shown them.
void forgetChanges(LevelChanges& changes);
