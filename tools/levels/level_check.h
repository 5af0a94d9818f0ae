// Checks of a level before it is shipped: one start, cannons to destroy, and
// beams at the start that neither touch the figure nor destroy anything yet.
// The beams are traced on a copy of the level as the level setup would start
// them; the real play-through of each solution is a test of its own.
#pragma once

#include <string>
#include <vector>

#include "level_source.h"

// The problems of a level, one text each; empty when it may ship.
std::vector<std::string> levelProblems(const LevelSource& level);
// The level's grid with the beams of its start drawn over empty cells
// ('-', '|', '+'), for designing levels.
std::string beamPicture(const LevelSource& level);
