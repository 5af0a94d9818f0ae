// The mouse in the editing loop: the left button chooses from the palette and
// paints, the right one puts the cursor on a playfield cell, the middle one
// fills the rectangle it is dragged over.
#include <algorithm>

#include "editor/edit_history.h"
#include "editor/editor_actions.h"
#include "editor/editor_screen.h"
#include "model/board.h"
#include "platform/platform.h"

namespace {

constexpr int leftButton = 1, rightButton = 2, middleButton = 4;

bool onPlayfield(int x, int y) { return x >= 1 && x <= lastPlayColumn && y >= firstPlayRow && y <= lastPlayRow; }
int clampColumn(int x) { return std::clamp(x, 1, static_cast<int>(lastPlayColumn)); }
int clampRow(int y) { return std::clamp(y, firstPlayRow, lastPlayRow); }

bool isPaletteChoice(int x, int y) {
    return y >= 1 && y < 4 && x >= 1 && x <= lastPlayColumn && (board[x][y] != 0 || (x == 1 && y == 1));
}

// Waits for the buttons to be let go and gives the cell where that
// happened. Outside the window the platform sees neither position nor
// buttons; a drag that leaves the window ends at the last cell inside it,
// never at the top-left corner that a position of -1 would give.
void waitForRelease(int& x, int& y) {
    for (;;) {
        int mx = -1, my = -1, buttons = 0;
        platform::mouseState(mx, my, buttons);
        if (mx < 0 || my < 0) return;
        x = mouseCell(mx);
        y = mouseCell(my);
        if (buttons == 0) return;
        platform::sleepMs(1);
    }
}

EditorStep dragRectangle(int cx, int cy) {
    int ex = cx, ey = cy;
    waitForRelease(ex, ey);
    beginEditStep();
    const EditorStep step =
        fillRectangle(clampColumn(cx), clampRow(cy), clampColumn(ex), clampRow(ey), board[cursorX][cursorY]);
    endEditStep();
    return step;
}

}  // namespace

EditorStep handleMouse(int cx, int cy, int buttons) {
    if (buttons == leftButton && cy < 4) {
        if (isPaletteChoice(cx, cy)) moveCursorTo(cx, cy);
    } else if (buttons == leftButton) {
        if (onPlayfield(cx, cy) && cursorOnPalette()) {
            // The cells painted while the button stays down are one step;
            // the editing loop ends it when the button is let go.
            beginEditStep();
            paintCell(cx, cy, board[cursorX][cursorY]);
            showStatus(cursorX, cursorY);
        }
    } else if (buttons == rightButton) {
        if (onPlayfield(cx, cy)) {
            moveCursorTo(cx, cy);
            showAutoSpeed(cx, cy);
        }
    } else if (buttons == middleButton && cursorOnPalette()) {
        return dragRectangle(cx, cy);
    }
    return EditorStep::keepEditing;
}
