/*
 * Gathers level changes in the list changeSink points to, or drops them when it is null. Cells and
 * sounds queue up in order, while the clock keeps its latest value. Emptying the list leaves the
 * automatic marks, which last until a new level.
 */
#include "mechanics/level_changes.h"

LevelChanges levelChanges;
LevelChanges* changeSink = &levelChanges;

void noteCell(int x, int y) {
    if (changeSink == nullptr || x < 0 || x >= boardColumns || y < 0 || y >= boardRows) return;
    LevelChanges& c = *changeSink;
    // One entry per cell at most, so cellCount cannot outgrow the array.
    if (c.noted[x][y]) return;
    c.noted[x][y] = true;
    c.cells[c.cellCount++] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
}

void noteScore() {
    if (changeSink) changeSink->scoreChanged = true;
}

void noteClock(int16_t value, bool trailingBlank) {
    if (changeSink == nullptr) return;
    changeSink->clockChanged = true;
    changeSink->clockValue = value;
    changeSink->clockBlank = trailingBlank;
}

void noteSound(LevelSound sound) {
    if (changeSink == nullptr || changeSink->soundCount == LevelChanges::soundCapacity) return;
    changeSink->sounds[changeSink->soundCount++] = sound;
}

void noteAutomaticAtStart(int x, int y) {
    if (changeSink && x >= 0 && x < boardColumns && y >= 0 && y < boardRows) changeSink->automaticAtStart[x][y] = true;
}

void noteNewLevel() {
    if (changeSink == nullptr) return;
    forgetChanges(*changeSink);
    for (auto& column : changeSink->automaticAtStart)
        for (bool& marked : column) marked = false;
}

void forgetChanges(LevelChanges& c) {
    // Clears the flags of listed cells without sweeping the board; it needs the old cellCount, so
    // the reset comes after.
    for (int i = 0; i < c.cellCount; ++i) c.noted[c.cells[i].x][c.cells[i].y] = false;
    c.cellCount = 0;
    c.scoreChanged = false;
    c.clockChanged = false;
    c.clockBlank = false;
    c.soundCount = 0;
}
