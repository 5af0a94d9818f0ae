// The debug aids of a level run: pause, more time, the beam-grid view and the
// job list. Each view that waits for the user restores the screen afterwards
// and restarts the frame's clock, so that the wait is not counted as work.
#pragma once

#include <string>

struct Job;

// Tests the debug keys P, Z, L and Tab in that order and runs their aids.
// Returns true when the window's close button was used during one of the
// waits, so that the run can end.
bool runDebugKeys(double& frameStart);

// The aids one by one (each returns true when the window was closed while it
// waited for a key).
bool pauseUntilKey();
void addDebugTime();
bool showBeamGrid();
bool showJobList();

// The pieces of the views: the beam bits of every playfield cell in the
// 8 x 8 font over the board, and one line of the job list.
void drawBeamGrid();
std::string jobListLine(const Job& job);
