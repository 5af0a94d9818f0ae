// One level of a set file searched for its shortest solution, on the
// headless platform: the rules of a game on "schwer", as the shipped levels
// are played.
#pragma once

#include <cstdint>
#include <string>

#include "editor/solver.h"

// Copies the set file into a scratch "level/" folder of its own (so that the
// file is never changed), sets level `level` up and searches it. The
// catalogue must be filled and the headless platform started. False, with a
// message in `error`, when the file cannot be read or the level is missing.
bool solveLevelFile(const std::string& setFile, uint16_t level, const SolverLimits& limits, SolverResult& result,
                    std::string& error);

// Seconds of the machine's own steady clock, for a time limit that holds on
// the headless platform too.
double wallSeconds();
