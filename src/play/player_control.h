// Player control: turns the frame's input (held keys, joystick directions) into
// the moves of the two figures (walking a cell in ten frames, pushing a piece
// one cell, turning a piece in place). The motion of pieces is left to the jobs.
//
// Player p writes its pushes and turns into job slot p - 1. The game places
// and steers only player 1 (on the arrow keys); player 2 keeps its record,
// its loss check and its slot logic, but no input source is given to it and
// no level places its figure. Slot 1 is also the first slot of a level's
// own jobs, so a player without a figure never acts: that keeps the unplaced
// player 2 from ever overwriting it. A game for two would have to start the
// level's jobs at slot 2.
#pragma once

#include <cstdint>

#include "play/frame_input.h"

// The last direction a player turned a piece with (index 1 and 2), or 0. While
// that direction stays pressed the player does nothing, so one press turns a
// piece once.
extern uint8_t turnLatch[3];

// True when direction code `direction` (1 up, 2 down, 4 left, 8 right) is
// reported in `in` by any input source that steers player `player`.
bool directionPressed(int player, uint8_t direction, const FrameInput& in);

// The per-frame control of player `player` (1 or 2) with the frame's input.
void updatePlayer(int player, const FrameInput& in);
// The move command of player `player` in direction code `direction`: walk,
// push or turn, whichever the cell ahead allows.
void playerMove(int player, uint8_t direction);

// The walking picture for walk step `step` (1..10): 1, 2, 2, 1, 0, 3, 4, 4, 3, 0.
int walkFrame(int step);
