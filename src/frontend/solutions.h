// Recorded solutions: the held inputs of a won level kept with the player's
// progress, and watched again through the real game.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/progress.h"
#include "play/frame_input.h"
#include "play/run_loop.h"

// The hash of level `level` of `set` as it is stored now (see
// hashLevelData). Loads the level into the board.
uint64_t storedLevelHash(const std::string& set, uint16_t level);

// A run's recorded input as kept in the player file, and back.
std::vector<InputChange> changesOf(const KeyScript& script);
KeyScript scriptOf(const Solution& solution);

// The menu's game around each level: noteLevelStart before playLevel (it
// takes the level's hash and the score so far; it loads the level into the
// board), noteLevelEnd after it, which keeps a win's result and solution
// and saves the player file. Nothing is kept in debug mode, whose keys can
// add time to a level.
void noteLevelStart(const std::string& set, uint16_t level);
void noteLevelEnd(const RunResult& result);

struct WatchedRun {
    bool played = false;   // false: no solution for the level as it is now
    RunResult result;
    uint32_t score = 0;    // the points the run made in the level
    uint32_t frames = 0;   // the frames from the start key to its end
};
// Plays the kept solution of `key` through the real game at its difficulty,
// on screen at normal speed; Escape ends it. The menu's difficulty, score and
// lives are as they were afterwards. Plays nothing when the level's data
// changed since the solution was won.
WatchedRun watchSolution(const LevelKey& key);
