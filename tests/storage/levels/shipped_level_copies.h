// The shipped levels, copied into a test's own "level/" folder so that it can
// play them through the game: every compiled set beside its source.
#pragma once

#include <string>
#include <vector>

#include "level_source.h"
#include "play/frame_input.h"

struct PlayableLevel {
    std::string setName;   // "01-Anfang.lev", as playLevel takes it
    int number = 0;
    LevelSource source;
};

// Copies every compiled shipped set into "level/" of the current folder and
// lists its levels with their sources. False, with the reason, when a source
// cannot be read or a set cannot be copied.
bool copyShippedSets(std::vector<PlayableLevel>& levels, std::string& error);

// A written solution as key changes: each step holds its key for one frame,
// then lets go for the ten frames the walk (or turn) takes; a pause only lets
// frames pass. `moveFrames`, when given, receives the frame in which each
// move's key goes down.
KeyScript solutionScript(const LevelSource& level, std::vector<int>* moveFrames = nullptr);
