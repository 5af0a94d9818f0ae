// What the editor looks at before it saves a level: the faults that make a
// level unplayable as it stands, each named in a few words for the status
// line.
#pragma once

#include <string>
#include <vector>

// The faults of the level on the board, in the order the editor names them:
// not exactly one start of player 1, no cannon, no time, the figure standing
// in a beam when the level starts. Empty for a playable level.
std::vector<std::string> levelFaults();
