// What a beam does to the cell it enters: it destroys cannons and breakable
// stones and lights dark diamonds, for points (and, for cannons, level time)
// by difficulty.
#pragma once

#include <cstdint>

// Applies the hit rules to (x, y) for a beam entering it from any direction,
// whether or not the beam goes on.
void beamEntersCell(int x, int y);

// The slot for a job appended while a level runs (a wreck): normally one
// above jobCount, which is raised. When the table is full, the lowest slot
// from 2 up that has been emptied and belongs to nobody is used instead; 0
// when there is none (the caller then makes no job).
int appendedJobSlot();

// Points for a broken stone, whatever the difficulty (the points and time
// that do depend on it stand in model/difficulty.h).
constexpr uint16_t breakableStonePoints = 5;
