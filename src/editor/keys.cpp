// The keys of the editing loop.
#include "editor/beam_view.h"
#include "editor/edit_history.h"
#include "editor/editor_actions.h"
#include "editor/editor_screen.h"
#include "model/board.h"
#include "model/globals.h"

namespace {

// The level's time moves in steps of 5 and stays within 0..999: "+" adds
// while it is below 995, "-" takes away while it is above 20.
constexpr int16_t raiseTimeBelow = 995;
constexpr int16_t lowerTimeAbove = 20;
constexpr int16_t timeStep = 5;

bool isKey(const std::string& key, const char* lower, const char* upper) { return key == lower || key == upper; }

uint16_t paletteCell(int x, int y) { return board[x][y]; }

// "+" and "-": the level's time with the cursor on the palette, the cursor
// cell's automatic speed with it on the playfield.
void changeTimeOrSpeedNow(int step) {
    if (cursorOnPalette()) {
        if (step > 0 && timeLeft < raiseTimeBelow) timeLeft = static_cast<int16_t>(timeLeft + timeStep);
        else if (step < 0 && timeLeft > lowerTimeAbove) timeLeft = static_cast<int16_t>(timeLeft - timeStep);
        else return;
        showTimeLine();
        return;
    }
    changeAutoSpeed(cursorX, cursorY, step);
    drawCursorBox();
}

// Each press is one step of the history.
void changeTimeOrSpeed(int step) {
    beginEditStep();
    changeTimeOrSpeedNow(step);
    endEditStep();
}

// "u" or Ctrl+Z, "U" or Ctrl+Y (see docs/decisions.md, "Undo and redo").
void takeBack() {
    if (undoEditStep()) redrawPlayfield();
}

void doAgain() {
    if (redoEditStep()) redrawPlayfield();
}

bool isUndoKey(const std::string& key) { return key == "u" || key == "\x1a"; }
bool isRedoKey(const std::string& key) { return key == "U" || key == "\x19"; }

// The cursor keys walk the palette only, and onto kinds only; a step to the
// left past the first column wraps to the last kind of the row.
void cursorLeft() {
    eraseCursorBox();
    if (--cursorX == 0) {
        cursorX = lastPlayColumn;
        while (paletteCell(cursorX, cursorY) == 0 && cursorX > 1) --cursorX;
    }
    drawCursorBox();
}

void cursorRight() {
    eraseCursorBox();
    ++cursorX;
    if (paletteCell(cursorX, cursorY) == 0) cursorX = 1;
    drawCursorBox();
}

void cursorUp() {
    eraseCursorBox();
    if (paletteCell(cursorX, cursorY - 1) != 0) --cursorY;
    drawCursorBox();
}

void cursorDown() {
    eraseCursorBox();
    if (paletteCell(cursorX, cursorY + 1) != 0) ++cursorY;
    drawCursorBox();
}

void moveCursorByKey(const std::string& key) {
    if (key == "\xffK" && cursorOnPalette()) cursorLeft();
    if (key == "\xffM" && cursorOnPalette()) cursorRight();
    if (key == "\xffH" && cursorY > 1 && cursorY < 4) cursorUp();
    if (key == "\xffP" && cursorY < 3) cursorDown();
}

}  // namespace

EditorStep handleKey(const std::string& key) {
    if (isKey(key, "h", "H")) showKeyHelp();
    else if (key == "R") reorganiseSetCommand();
    else if (isKey(key, "t", "T")) testPlay();
    else if (key == "N") clearPlayfield();
    else if (isKey(key, "l", "L")) return loadLevelCommand();
    else if (isKey(key, "s", "S")) return saveLevelCommand();
    else if (isKey(key, "i", "I")) return importLevelCommand();
    else if (isKey(key, "e", "E")) return exportLevelCommand();
    else if (isKey(key, "k", "K")) return deleteLevelCommand();
    else if (isKey(key, "m", "M")) return moveLevelCommand();
    else if (isKey(key, "o", "O")) editSetSettings(editorSetName);
    else if (key == "+") changeTimeOrSpeed(+1);
    else if (key == "-") changeTimeOrSpeed(-1);
    else if (key == "b") toggleBeamView();
    else if (key == "v") return checkSolvability();
    else if (isUndoKey(key)) takeBack();
    else if (isRedoKey(key)) doAgain();
    else moveCursorByKey(key);
    return EditorStep::keepEditing;
}
