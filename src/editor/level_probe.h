// The level on the editor's board as the game starts it: set up by the
// game's own rules without a screen, for the beam view, the check before
// saving and the solvability check. Everything the editor holds (the board
// with its palette, the time, the beams, jobs and players) is put back
// afterwards.
#pragma once

#include <cstdint>
#include <functional>

#include "model/board.h"

// Sets the level on the board up as a game on "schwer" would after its start
// key, runs `work` on it, and puts the editor back. False (and `work` not
// run) when the level could not be handed to the rules: its scratch file in
// "level/" could not be written.
bool withLevelStarted(const std::function<void()>& work);

// The beams of the level's start and where the game shows them: a cell's
// bits are `up | down` when a vertical line is drawn across it and
// `left | right` for a horizontal one, as its kind at the start shows them.
struct StartBeams {
    uint8_t shown[beamColumns][beamRows] = {};
    // Player 1's start, and whether a beam runs through it.
    int playerX = 0, playerY = 0;
    bool playerInBeam = false;
    bool operator==(const StartBeams&) const = default;
};

// The beams at the start of the level on the board; false when the level
// could not be set up.
bool startBeams(StartBeams& beams);
