// Laser beams. They are held in beamGrid as per-cell direction bits and
// changed incrementally: when a cell changes, the beams running out of it are
// erased downstream, the beams that shared cells with them are traced on
// again, and the beams flowing into the cell are pulled through it anew:
//
//     eraseBeam(x, y, 0, 0);  change the cell;  retraceMarked();  traceBeam(x, y, 0);
//
// Nothing here ever recomputes the whole board while a level runs.
#pragma once

#include <cstdint>

#include "model/board.h"

// Beams live in columns 1..32 and rows 1..24.
bool insideBeamArea(int x, int y);

// The directions in which the beams that the cell (x, y) holds leave it,
// limited to `mask`. 0 for any cell outside beamGrid.
uint8_t beamExits(int x, int y, uint8_t mask);

// With a direction: a beam arrives in (x, y) travelling that way; it hits
// what stands there and is carried on downstream. With 0: pulls into (x, y)
// every beam that its four neighbours send into it.
void traceBeam(int x, int y, uint8_t direction);

// With a direction: removes the beam arriving in (x, y) travelling that way
// and everything downstream of it. With 0: removes all beams flowing into the
// cell (emitted 0) or all beams leaving it (emitted 1), and starts a new erase
// pass. Cells that still hold beams afterwards are noted for retraceMarked.
// A direction that is no single direction bit (a wreck of a broken stone)
// clears nothing and carries nothing on.
void eraseBeam(int x, int y, unsigned direction, int emitted);

// Carries on the beams of every cell that the erase pass noted, and ends the
// pass.
void retraceMarked();

// Cells noted by the current erase pass (for the debug views and tests).
int retraceLength();

// A cannon found by the level setup, in the order it was found.
struct CannonPosition {
    uint8_t x = 0;
    uint8_t y = 0;
};
// Fires the level's cannons: each one's beam is traced from the cell in front
// of it, then the cannon's own cell gets the bit of its firing direction.
// These are the cannons that count towards winning the level.
void startCannonBeams(const CannonPosition* cannons, int count);
// True when (x, y) holds a cannon that fires: one counted when the level was
// set up and not yet taken away. A cannon stored with an automatic speed, or
// one past the hundredth, stands on the board but fires no beam.
bool cannonFires(int x, int y);
// The cells of the cannons that were counted when the level was set up and
// have not been destroyed since.
extern bool countedCannon[boardColumns][boardRows];
// True, once, for a cell whose cannon was counted when the level was set up:
// only those lower cannonCount when they are destroyed.
bool takeCountedCannon(int x, int y);
