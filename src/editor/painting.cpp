// Painting the playfield: one cell, a rectangle, or all of it.
#include <algorithm>

#include "editor/edit_history.h"
#include "editor/beam_view.h"
#include "editor/editor_actions.h"
#include "editor/editor_screen.h"
#include "editor/prompt_input.h"
#include "play/drawing.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"

void paintCell(int x, int y, uint16_t value) {
    board[x][y] = value;
    drawCell(x, y, 255, 255);
    drawBeamViewLines(x, y);
}

EditorStep fillRectangle(int x1, int y1, int x2, int y2, uint16_t value) {
    const auto [left, right] = std::minmax(x1, x2);
    const auto [top, bottom] = std::minmax(y1, y2);
    for (int x = left; x <= right; ++x)
        for (int y = top; y <= bottom; ++y) {
            paintCell(x, y, value);
            // Keys typed while filling are dropped; only a close request counts.
            if (isWindowCloseKey(platform::takeKey())) return EditorStep::leaveEditor;
        }
    return EditorStep::keepEditing;
}

void clearPlayfield() {
    beginEditStep();
    showCountTitle();
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) paintCell(x, y, 0);
    if (!cursorOnPalette()) {
        cursorX = 1;
        cursorY = 1;
    }
    drawCursorBox();
    // A level without time is lost in its first frame (see docs/decisions.md,
    // "A new level has time to be played").
    if (timeLeft <= 0) {
        timeLeft = newLevelTime;
        showTimeLine();
    }
    endEditStep();
}
