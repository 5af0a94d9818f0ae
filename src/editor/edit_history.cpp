/*
 * Undo and redo work as two stacks of whole-level copies. A painting action is bracketed by begin
 * and end, and end pushes the copy taken at begin. Undo and redo each push the present level onto
 * the opposite stack before restoring the top copy of their own.
 */
#include "editor/edit_history.h"

#include <deque>

#include "model/board.h"
#include "model/globals.h"

namespace {

std::deque<LevelSnapshot> undoSteps;
std::deque<LevelSnapshot> redoSteps;
LevelSnapshot savedLevel{};
LevelSnapshot openStep{};
bool stepIsOpen = false;

void keepStep(std::deque<LevelSnapshot>& steps, const LevelSnapshot& level) {
    steps.push_back(level);
    // Holds either stack at 500 copies: the 501st push drops the oldest.
    if (steps.size() > editHistoryDepth) steps.pop_front();
}

}  // namespace

LevelSnapshot snapshotLevel() {
    LevelSnapshot level{};
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) level.cells[x - 1][y - firstPlayRow] = board[x][y];
    level.time = timeLeft;
    return level;
}

void restoreLevel(const LevelSnapshot& level) {
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) board[x][y] = level.cells[x - 1][y - firstPlayRow];
    timeLeft = level.time;
}

void startNewHistory() {
    undoSteps.clear();
    redoSteps.clear();
    stepIsOpen = false;
    savedLevel = snapshotLevel();
}

// Compares contents, so undoing back to the saved state counts as unchanged.
bool levelChangedSinceSaved() { return !(snapshotLevel() == savedLevel); }

void beginEditStep() {
    if (stepIsOpen) return;
    openStep = snapshotLevel();
    stepIsOpen = true;
}

void endEditStep() {
    if (!stepIsOpen) return;
    stepIsOpen = false;
    // An action without effect adds no step and leaves the redo steps intact.
    if (openStep == snapshotLevel()) return;
    keepStep(undoSteps, openStep);
    redoSteps.clear();
}

bool editStepOpen() { return stepIsOpen; }

bool undoEditStep() {
    // An unfinished drag is closed first and so becomes the step taken back.
    endEditStep();
    if (undoSteps.empty()) return false;
    keepStep(redoSteps, snapshotLevel());
    restoreLevel(undoSteps.back());
    undoSteps.pop_back();
    return true;
}

bool redoEditStep() {
    endEditStep();
    // If closing an open step just recorded a change, the redo steps are gone and this returns
    // false.
    if (redoSteps.empty()) return false;
    keepStep(undoSteps, snapshotLevel());
    restoreLevel(redoSteps.back());
    redoSteps.pop_back();
    return true;
}
