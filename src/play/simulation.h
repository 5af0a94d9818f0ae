// The rules of a running level without a screen: set a level up, step it one
// frame at a time with a given input, and take its state away and back. A
// screenless run draws nothing, prints nothing, plays no sound, waits for no
// key and never sleeps, so it can run inside a game whose window is open and
// whose level is on screen (an undo, a solution check, a search). The state
// after every frame is the same as in a real run with the same input.
#pragma once

#include <cstdint>
#include <string>

#include "model/board.h"
#include "play/frame_input.h"
#include "play/run_loop.h"

// Everything the rules read or change while a level runs. The level's
// settings (difficulty, run mode, lives, input owners) are not part of it:
// they stay as they were when the level was set up.
struct LevelState {
    uint16_t board[boardColumns][boardRows];
    uint16_t beamGrid[beamColumns][beamRows];
    Job jobs[jobSlots];
    uint16_t jobCount;
    Player players[3];
    uint8_t turnLatch[3];
    bool countedCannons[boardColumns][boardRows];
    uint8_t cannonCount;
    int16_t timeLeft;
    uint16_t score;
    uint8_t secondTicks;   // frames into the clock's current unit
    int frame;             // frames run since the start key
};

LevelState captureLevelState();
// Puts a captured state back. A screenless run goes on from it at once; a
// level on screen shows it once drawLevelPicture (play/level_screen.h) has
// drawn the board anew.
void restoreLevelState(const LevelState& state);

// The same for a search that puts back many states of one level: only the
// job slots up to the last one in use are copied, the ones past it are left
// as they are (the rules never read them).
void captureLiveLevelState(LevelState& state);
void restoreLiveLevelState(const LevelState& state);

// FNV-1a 64-bit over the board, the beam grid and the jobs 0..jobCount: the
// digest that quarz-replay prints after every frame.
uint64_t levelStateDigest();

// Sets up level `level` of the set "level/" + `setName` (0: the single-level
// layout) with the difficulty text (" frei ", "leicht", "mittel", "schwer")
// for a screenless run, as a real run would after its start key. The run
// mode in force decides whether it is the editor's test game.
void startScreenlessLevel(const std::string& setName, uint16_t level, const std::string& difficulty);
// One frame of the rules with the player's input, and the result as it
// stands after the frame's time-out check (endCode 0 while the level runs).
RunResult stepScreenlessFrame(const FrameInput& input);
// A won level pays the time left as points, as a real run does after its
// last frame.
void payScreenlessTimeBonus(const RunResult& result);
// Frames run since the start key (the number of the frame last stepped).
int levelFrame();
// Frames into the clock's current unit of time.
uint8_t levelClockTicks();

// --- The frame step that the run loop and the screenless run share.

// The level setup and the clock's start: everything a run does before its
// start key that the rules depend on.
void startLevelRules(const std::string& setName, uint16_t level);
// The players, the jobs, the clock and the end checks of one frame.
void stepLevelRules(const FrameInput& input, RunResult& result);
// The clock running out ends a game (the editor's test game runs on).
void checkTimeOut(RunResult& result);
