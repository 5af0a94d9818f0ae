// Stepping the job table: every change on the board that takes more than one
// frame (a pushed or sliding piece, a turn, a hole opening or closing, an
// impulse stone, a hit cannon or breakable stone) advances here by one frame.
#pragma once

// Advances the job at `index` by one frame. The frame loop calls it for every
// index from 0 up to the value jobCount had when the loop began.
void stepJob(int index);
