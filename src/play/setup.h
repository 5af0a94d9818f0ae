// The level setup: empties the board tables, loads one level and turns its
// stored cells into the running game (cannons, player 1's start, automatic
// cells, impulse stones) and starts the beams. It notes every cell, the
// automatic ones and the head-up lines for the level's first picture
// (play/level_screen.h). Called once at the start of every level run.
#pragma once

#include <cstdint>
#include <string>

// Sets up level `levelNumber` of the set "level/" + `setName` (0: the
// single-level layout). An empty name plays the emptied board.
void setupLevel(const std::string& setName, uint16_t levelNumber);
