#include "play/undo.h"

#include <algorithm>
#include <vector>

#include "mechanics/beams.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/difficulty.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/level_screen.h"
#include "play/player_control.h"
#include "play/simulation.h"

namespace {

std::vector<int> moveStarts;   // key-down frames, rising
// The level as its run began: what the setup left, with the score the game
// had reached and the turn latches of the level before.
LevelState levelStart;

uint8_t directionOfStep(const Player& p) {
    if (p.dy < 0) return up;
    if (p.dy > 0) return down;
    if (p.dx < 0) return left;
    if (p.dx > 0) return right;
    return 0;
}

// The direction of the command player 1 was given in this frame, or 0.
uint8_t commandGiven(const PlayerBeforeFrame& before) {
    if (before.step != 0) return 0;   // commands are only read while standing
    if (players[1].step == 1) return directionOfStep(players[1]);
    // A turn sets the latch; a latch kept from an earlier turn is no command.
    if (turnLatch[1] != 0 && turnLatch[1] != before.turnLatch) return turnLatch[1];
    return 0;
}

}  // namespace

void resetUndo() {
    moveStarts.clear();
    levelStart = captureLevelState();
}

PlayerBeforeFrame playerBeforeFrame() { return {players[1].step, turnLatch[1]}; }

void noteMove(int frame, const KeyScript& input, const PlayerBeforeFrame& before) {
    const uint8_t direction = commandGiven(before);
    if (direction == 0) return;
    // Back to the frame the key went down in; a key held since the last
    // move began walks on as that move.
    const int lastStart = moveStarts.empty() ? 1 : moveStarts.back();
    int keyDown = frame;
    while (keyDown > lastStart && directionPressed(1, direction, input.at(keyDown - 1))) --keyDown;
    if (!moveStarts.empty() && lastStart >= keyDown) return;
    moveStarts.push_back(keyDown);
}

int movesToTakeBack() { return static_cast<int>(moveStarts.size()); }
int lastMoveFrame() { return moveStarts.empty() ? 0 : moveStarts.back(); }

bool undoOffered() { return difficultyRules(difficulty).undoOffered; }

bool takeBackLastMove(const KeyScript& input) {
    if (moveStarts.empty()) return false;
    const int lastFrame = moveStarts.back() - 1;
    moveStarts.pop_back();
    restoreLevelState(levelStart);
    for (int frame = 1; frame <= lastFrame; ++frame) stepScreenlessFrame(input.at(frame));
    return true;
}

void drawWholeLevel() {
    platform::lockScreen();
    platform::clearScreen();
    redrawWholeLevel();
    platform::unlockScreen();
}
