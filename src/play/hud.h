// The head-up lines at the top of the screen during a level.
#pragma once

// "Punkte: " + score at text row 2, column 30.
void printScoreLine();
// "Zeit: " + value at text row 2, column 50, in white; with a trailing blank
// when `trailingBlank` (every 50 frames and during the time bonus).
void printClockLine(int value, bool trailingBlank);
