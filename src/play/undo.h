// Taking moves back. A move is a key press that started a walk, a push or a
// turn of player 1 (a key held on walks on as the same move). The run notes
// the frame in which each move's key went down; an undo plays the level again
// from its start, without a screen, with the recorded input up to the frame
// before the last move's key went down, and the level goes on from there.
// See docs/decisions.md, "Undo".
#pragma once

#include <cstdint>
#include "play/frame_input.h"

// At the start key: forgets the moves of an earlier run and keeps the level's
// state as it starts.
void resetUndo();

// What a frame's move check needs from before the frame's player control.
struct PlayerBeforeFrame {
    uint8_t step;
    uint8_t turnLatch;
};
PlayerBeforeFrame playerBeforeFrame();
// After the rules' step of frame `frame`: notes a move that began in it.
// `input` is the run's input so far, this frame's included.
void noteMove(int frame, const KeyScript& input, const PlayerBeforeFrame& before);

// The key-down frames of the moves that can still be taken back, oldest
// first, for tests and tools.
int movesToTakeBack();
int lastMoveFrame();   // 0 when there is none

// Undo is offered on every difficulty but "schwer".
bool undoOffered();
// Plays the level again from its start without a screen, with `input`, up
// to the frame before the last move's key went down; false (and nothing
// changed) when there is no move to take back. The level's state is then
// that of the run at that frame, its frame counter (levelFrame()) included.
bool takeBackLastMove(const KeyScript& input);

// Draws the whole level as its state stands: every cell with its beams, the
// pieces in motion and the figure where they are on their way, the spare
// lives, the score and the clock. The frames that follow go on drawing from
// this picture as if it had been drawn frame by frame.
void drawWholeLevel();
