// Timed jobs change their own cell in place after a short animation, once or
// again and again: a piece turned by a player, a piece that turns by itself,
// a free cell that keeps opening into a hole and closing again, an impulse
// stone that launches the pushable pieces that come in front of it, and a hit
// cannon or breakable stone that disappears. `phase` counts frames; at phase 4
// the cell changes, in phases 0..3 before it the animation frames 1..4 show.
#include "mechanics/beams.h"
#include "mechanics/job_steps.h"
#include "mechanics/level_changes.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"

namespace {

constexpr uint16_t changePhase = 4;
constexpr int framesPerPeriodUnit = 12;

bool onBoard(int x, int y) { return x >= 0 && x < boardColumns && y >= 0 && y < boardRows; }
uint16_t valueAt(int x, int y) { return onBoard(x, y) ? board[x][y] : kind::fixedStone; }
uint8_t successorOf(uint16_t value) { return elementKinds[kindOf(value)].successor; }

// A job with period s counts 0 .. 12s - 1; a job with period 0, or one whose
// stored speed reads as negative, starts again after phase 5.
void countPhase(Job& j) {
    j.phase = static_cast<uint16_t>(j.phase + 1);
    if (static_cast<int>(j.phase) >= framesPerPeriodUnit * static_cast<int>(j.period) && j.phase > changePhase)
        j.phase = 0;
}

// In the frames before a change a pushable piece on the cell falls into the
// opening; a pushable stone fills it for good. True when the job ended so.
bool swallowPiece(Job& j) {
    const int x = j.x, y = j.y;
    const uint16_t value = board[x][y];
    if (successorOf(value) != 0 || value == kind::hole) return false;
    eraseBeam(x, y, 0, 0);
    board[x][y] = 0;
    if (value >= kind::pushStone && value <= kind::pushStoneHorizontal) {
        noteCell(x, y);
        retraceMarked();
        traceBeam(x, y, 0);
        clearJob(j);
        return true;
    }
    // The animation frames and the change show the emptied cell.
    retraceMarked();
    return false;
}


// An impulse stone launches the pushable piece in front of it into its slide
// slot (the next slot), as soon as that slot is idle.
void runImpulseStone(int index) {
    const Job& stone = jobs[index];
    // The stone pulses through its frames, one every four frames.
    noteCell(stone.x, stone.y);
    if (index + 1 >= jobSlots) return;
    Job& slideSlot = jobs[index + 1];
    const int fx = stone.x + stone.dx, fy = stone.y + stone.dy;
    const uint8_t t = lowByte(valueAt(fx, fy));
    if (slideSlot.dx != 0 || slideSlot.dy != 0) return;
    if (t >= movingFlag || t == kind::hole || elementKinds[t].successor != 0) return;
    const int8_t dx = stone.dx, dy = stone.dy;
    slideSlot = makeJob(fx, fy, 0);
    slideSlot.dx = dx;
    slideSlot.dy = dy;
    slideSlot.role = slide;
}

// The direction of the beam a wreck takes with it: a cannon's firing
// direction. A broken stone, and a cell that an earlier wreck of the same
// cell has emptied already, take no beam: the inflow erase just before has
// done all there is to do, and a second one would start a new erase pass and
// forget the cells that the first one noted for tracing on.
// See docs/decisions.md, "A second wreck of the same cell starts no erase of its own".
unsigned wreckDirection(uint16_t value) {
    if (value >= kind::laserUp && value <= kind::laserRight) return 1u << (value - 1);
    return 32;
}

void removeWreck(int x, int y) {
    const uint16_t value = board[x][y];
    eraseBeam(x, y, wreckDirection(value), 0);
    if (value >= kind::laserUp && value <= kind::laserRight) {
        beamGrid[x][y] = 0;
        // See docs/decisions.md, "Only counted cannons count when they go".
        // Cannons past the hundredth were never counted, so they are not
        // taken off the count of those still standing either.
        if (takeCountedCannon(x, y) && cannonCount > 0) cannonCount = static_cast<uint8_t>(cannonCount - 1);
    }
    board[x][y] = 0;
}

// A turning piece turns, a free cell opens into a hole and a hole closes;
// pieces whose successor is themselves stay.
void turnCell(int x, int y) {
    const uint16_t value = board[x][y];
    const uint8_t successor = successorOf(value);
    if (value == successor) return;
    if (value != kind::empty && value != kind::hole) noteSound(LevelSound::turning);
    board[x][y] = successor;
}

void changeCell(Job& j) {
    const int x = j.x, y = j.y;
    eraseBeam(x, y, 0, 0);
    if (j.role == wreck)
        removeWreck(x, y);
    else
        turnCell(x, y);
    noteCell(x, y);
    retraceMarked();
    traceBeam(x, y, 0);
    if (j.period == 0) clearJob(j);
}

}  // namespace

void stepTimedJob(int index) {
    Job& j = jobs[index];
    if (!onBoard(j.x, j.y)) {
        clearJob(j);
        return;
    }
    countPhase(j);
    if (j.phase < changePhase) {
        if (swallowPiece(j)) return;
        // The frames before the change show its animation (a turning piece, an
        // opening hole) or, for a wreck, its breaking.
        noteCell(j.x, j.y);
    }
    if (j.role == impulse) runImpulseStone(index);
    if (j.phase == changePhase) changeCell(j);
}
