// The solvability check: a search over whole game states of a level, run by
// the game's own rules without a screen, in order of the moves taken and then
// of the frames. A move is what the level sources' solutions count as one: a
// press of a direction (a walk, a push or a turn, whatever the cell ahead
// allows), held for one frame, then nothing for ten. While cells move by
// themselves the search also waits, eleven frames at a time, which costs no
// move (as a wait costs none in a level's par). While nothing moves by itself,
// or only cells that turn by themselves, the figure's walks (and waits) are
// followed without keeping a position for every cell it walks to; see
// docs/decisions.md, "The solvability check".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "play/frame_input.h"

enum class SolverMove : uint8_t { up, down, left, right, wait };

// Frames of one move or wait, the key press included.
constexpr int framesPerMove = 11;

struct SolverLimits {
    int maxMoves = 100;
    // Positions the search may keep to go on from; it stops when it has
    // kept more.
    uint64_t maxPositions = 400000;
    // Positions the search may remember (the cells walked to among them;
    // 23 million fill a table of 800 MB); it stops when it remembers more.
    uint64_t maxRemembered = 23000000;
    // Seconds of `clock` the search may take (0: no limit). The platform's
    // clock is the default; it stands still on the headless platform.
    double maxSeconds = 0.0;
    double (*clock)() = nullptr;
    // Called now and then while the search runs (a window kept alive).
    void (*onProgress)() = nullptr;
    // False: every move and wait is played frame by frame, the figure's
    // walks too (much slower; what the tests compare the search with).
    bool followWalks = true;
};

enum class SolverOutcome {
    found,     // a solution with the fewest moves
    none,      // no solution within maxMoves: every position was searched
    stopped,   // the positions or the time ran out first
};

struct SolverResult {
    SolverOutcome outcome = SolverOutcome::stopped;
    std::vector<SolverMove> moves;   // the waits among them
    int moveCount = 0;               // the moves without the waits
    // Frames from the last move's or wait's start until the level was won.
    int lastMoveFrames = 0;
    // The number of moves searched through completely (no solution has as
    // few); maxMoves when every position the level can reach was searched.
    int movesSearched = 0;
    uint64_t positions = 0;   // positions kept to go on from (not the cells only walked through)
    uint64_t framesRun = 0;   // frames of the rules stepped
    uint64_t remembered = 0;  // positions remembered, the cells walked to among them
};

// Searches the level that is set up now (screenless, as after
// startScreenlessLevel) and leaves it as it found it.
SolverResult solveStartedLevel(const SolverLimits& limits);

// The moves in the notation of the level sources: "U", "D", "L", "R" with a
// count when repeated ("L5"), waits as "W" and their frames ("W22"; the last
// one only up to the win).
std::string solutionText(const std::vector<SolverMove>& moves, int lastMoveFrames);

// The moves as the input of a run from its start key: each direction held
// for one frame, then nothing.
KeyScript solutionKeys(const std::vector<SolverMove>& moves);
