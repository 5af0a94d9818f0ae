// Erasing beams downstream, and the list of cells whose beams are traced on
// again afterwards.
#include <cstring>

#include "mechanics/beams.h"
#include "mechanics/level_changes.h"
#include "model/board.h"
#include "model/catalogue.h"

namespace {

constexpr uint8_t directionOrder[4] = {up, down, left, right};
constexpr int cellDirections = beamColumns * beamRows * 4;

int directionIndex(unsigned direction) {
    switch (direction) {
        case up: return 0;
        case down: return 1;
        case left: return 2;
        default: return 3;
    }
}
bool isDirection(unsigned d) { return d == up || d == down || d == left || d == right; }
int stepX(uint8_t direction) { return direction == left ? -1 : direction == right ? 1 : 0; }
int stepY(uint8_t direction) { return direction == up ? -1 : direction == down ? 1 : 0; }

// The cells that still held beams after their part of a beam was erased. A
// pass can note each cell direction it handles once, plus a few calls without
// a direction, so the list never runs over; a cell is noted more than once
// when several of its beams were cut.
// See docs/decisions.md, "The list of cells to trace on has room for every cell".
struct CellPosition {
    uint8_t x;
    uint8_t y;
};
constexpr int retraceCapacity = cellDirections + 64;
CellPosition retraceList[retraceCapacity];
int retraceCount = 0;

void noteForRetrace(int x, int y) {
    if (retraceCount == retraceCapacity) {
        // Unreachable by the bound above; a cell already noted needs no second
        // entry to be carried on.
        for (int i = 0; i < retraceCount; ++i)
            if (retraceList[i].x == x && retraceList[i].y == y) return;
        return;
    }
    retraceList[retraceCount++] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
}

// An erase pass handles each cell and direction once: where beams circle
// through a loop of mirrors in both senses, a second arrival ends there.
// A cell direction is handled in the pass whose number it carries.
uint32_t handledInPass[beamColumns][beamRows][4];
uint32_t passNumber = 1;

void startNewPass() {
    if (++passNumber == 0) {
        std::memset(handledInPass, 0, sizeof handledInPass);
        passNumber = 1;
    }
}

// One cell of an erase: the beam that arrived travelling `direction` is taken
// out; `remaining` are the directions in which it went on, still to be erased.
struct EraseStep {
    int8_t x;
    int8_t y;
    uint8_t remaining;
};
EraseStep eraseSteps[cellDirections + 8];

// How an erase came to a cell.
enum class Arrival {
    fromUpstream,   // a beam followed downstream, or one flowing into a changed cell
    leaving,        // a beam leaving a cell whose piece is taken away
    ownBeam,        // a wreck taking its cannon's own beam with it
};

// A cannon that fires fires on, whatever beam came into it from behind: that
// beam runs on in the cannon's own direction, where the cannon's own beam
// runs anyway, so erasing it ends at the cannon and its own beam stays. A
// cannon that does not fire only passed the beam on: the erase runs through.
// See docs/decisions.md, "A cannon that fires keeps its beam when the beam
// from behind is cut" and "An erase through a cannon that does not fire".
bool cannonFiresOn(int x, int y, unsigned direction) {
    return cannonFires(x, y) && direction == 1u << (board[x][y] - 1);
}

// The first half of erasing the beam arriving in (x, y): clears its bit and
// tells where it went on. False when there is nothing to erase here. A beam
// leaving a cell is followed even when erasing another beam that left it has
// already taken the cell's last bit (see docs/decisions.md, "Every beam
// leaving a moved piece is erased").
bool takeOutArrival(int x, int y, unsigned direction, Arrival arrival, EraseStep& step) {
    if (!insideBeamArea(x, y)) return false;
    if (beamGrid[x][y] == 0 && arrival != Arrival::leaving) return false;
    if (arrival == Arrival::fromUpstream && cannonFiresOn(x, y, direction)) return false;
    if (isDirection(direction)) {
        uint32_t& handled = handledInPass[x][y][directionIndex(direction)];
        if (handled == passNumber) return false;
        handled = passNumber;
    }
    const uint8_t exits = isDirection(direction) ? exitsFor(elementKinds[kindOf(board[x][y])], direction) : 0;
    beamGrid[x][y] = static_cast<uint16_t>(beamGrid[x][y] & ~direction);
    step = {static_cast<int8_t>(x), static_cast<int8_t>(y), exits};
    return true;
}

// The second half, once everything downstream is erased: a cell that still
// sends beams out is noted for tracing on, and for the screen, which shows it
// with the beams it keeps.
void finishCell(int x, int y) {
    if (beamExits(x, y, 15) != 0) noteForRetrace(x, y);
    noteCell(x, y);
}

// Erases the beam arriving in (x, y) travelling `direction`, and everything
// downstream, depth first in the order up, down, left, right. A cell is
// finished only after all the beams leaving it are erased, as a recursive
// erase would; the steps in progress stand on a list instead of the stack.
// Each step on the list is a different cell direction of this pass.
void eraseArrival(int x, int y, unsigned direction, Arrival arrival = Arrival::fromUpstream) {
    int depth = 0;
    if (!takeOutArrival(x, y, direction, arrival, eraseSteps[0])) return;
    depth = 1;
    while (depth > 0) {
        EraseStep& step = eraseSteps[depth - 1];
        if (step.remaining == 0) {
            finishCell(step.x, step.y);
            --depth;
            continue;
        }
        uint8_t next = 0;
        for (uint8_t d : directionOrder)
            if (step.remaining & d) {
                next = d;
                break;
            }
        step.remaining = static_cast<uint8_t>(step.remaining & ~next);
        if (takeOutArrival(step.x + stepX(next), step.y + stepY(next), next, Arrival::fromUpstream, eraseSteps[depth]))
            ++depth;
    }
}

void eraseLeaving(int x, int y) {
    const uint8_t leaving = beamExits(x, y, 15);
    // With the cell empty each erase clears that bit here and follows the beam
    // that ran out of the cell that way, wherever it went.
    board[x][y] = 0;
    for (uint8_t d : directionOrder)
        if (leaving & d) eraseArrival(x, y, d, Arrival::leaving);
}

void eraseInflow(int x, int y) {
    if (beamExits(x, y + 1, up)) eraseArrival(x, y, up);
    if (beamExits(x, y - 1, down)) eraseArrival(x, y, down);
    if (beamExits(x + 1, y, left)) eraseArrival(x, y, left);
    if (beamExits(x - 1, y, right)) eraseArrival(x, y, right);
}

}  // namespace

void eraseBeam(int x, int y, unsigned direction, int emitted) {
    if (direction != 0) {
        // Called with a direction from outside, this is a wreck taking its
        // cannon's own beam with it.
        eraseArrival(x, y, direction, Arrival::ownBeam);
        return;
    }
    if (!insideBeamArea(x, y)) return;
    retraceCount = 0;
    startNewPass();
    const uint16_t value = board[x][y];
    if (emitted == 1)
        eraseLeaving(x, y);
    else
        eraseInflow(x, y);
    board[x][y] = value;
}

void retraceMarked() {
    const int count = retraceCount;
    for (int i = 0; i < count; ++i) {
        const int x = retraceList[i].x, y = retraceList[i].y;
        if (beamExits(x, y, up)) traceBeam(x, y - 1, up);
        if (beamExits(x, y, down)) traceBeam(x, y + 1, down);
        if (beamExits(x, y, left)) traceBeam(x - 1, y, left);
        if (beamExits(x, y, right)) traceBeam(x + 1, y, right);
    }
    // Erases that follow belong to a new pass.
    startNewPass();
}

int retraceLength() { return retraceCount; }
