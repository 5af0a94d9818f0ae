// The history of the level being edited: the painting actions that can be
// taken back ("u") and done again ("U"), and the level as it was last loaded
// or saved, so that the editor can tell when leaving would lose changes.
#pragma once

#include <cstdint>

// The playfield (columns 1..32, rows 5..24) and the level's time.
struct LevelSnapshot {
    uint16_t cells[32][20];
    int16_t time;
    bool operator==(const LevelSnapshot&) const = default;
};

LevelSnapshot snapshotLevel();
// Puts a snapshot back into the board and the time; draws nothing.
void restoreLevel(const LevelSnapshot& level);

// The board now is the level as the set or a file holds it (after opening a
// set, loading, importing or saving): the history starts anew.
void startNewHistory();
// True when the playfield or the time differs from the last loaded or saved
// level.
bool levelChangedSinceSaved();

// A painting action is framed by these two: begin remembers the level, end
// keeps it as one step when the action changed anything. A begin while an
// action is open does nothing, so a drag of many cells stays one step.
void beginEditStep();
void endEditStep();
bool editStepOpen();

// Takes back the last step or does the last taken-back one again; the board
// and the time are changed, nothing is drawn. False when there is none.
bool undoEditStep();
bool redoEditStep();

// How many steps are kept; older ones are forgotten.
constexpr int editHistoryDepth = 500;
