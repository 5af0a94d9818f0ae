// The head-up lines at the top of the screen during a level, and the load
// display of debug mode.
#pragma once

#include <cstdint>

// "Punkte: " + score at text row 2, column 30.
void printScoreLine();
// "Zeit: " + value at text row 2, column 50, in white; with a trailing blank
// when `trailingBlank` (every 50 frames and during the time bonus).
void printClockLine(int value, bool trailingBlank);

// Debug mode's load display: the longest frame work of the last 50 frames,
// in percent of 20 ms, shown with the cannons left and the job count.
extern uint8_t loadFrames;
extern float loadPeak;          // seconds
extern double lastLoadFigure;   // the percentage shown last, for benchmarks
// Forgets the measurements of an earlier run.
void resetLoadDisplay();
// One frame's step of the load display; `frameStart` is the clock reading at
// the frame's start. Prints every 50 frames.
void updateLoadDisplay(double frameStart);
