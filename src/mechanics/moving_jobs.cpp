// Pieces in motion: a piece pushed one cell by a player, and a piece launched
// by an impulse stone that slides on cell after cell until something stops
// it. A move takes ten frames at two pixels a frame; `phase` runs 4, 6, ... 24
// and the piece is shown `phase` - 4 pixels on its way while the cell it
// leaves shows the floor.
#include "mechanics/beams.h"
#include "mechanics/job_steps.h"
#include "mechanics/level_changes.h"
#include "model/board.h"
#include "model/catalogue.h"

namespace {

constexpr uint8_t directionOrder[4] = {up, down, left, right};
constexpr uint16_t arrivalPhase = 24;

bool onBoard(int x, int y) { return x >= 0 && x < boardColumns && y >= 0 && y < boardRows; }
// Beyond the board's edge there is only solid stone.
uint16_t valueAt(int x, int y) { return onBoard(x, y) ? board[x][y] : kind::fixedStone; }

bool isPushableStone(uint16_t piece) { return piece >= kind::pushStone && piece <= kind::pushStoneHorizontal; }

bool playerInTheWay(int tx, int ty) {
    for (int p = 1; p <= 2; ++p) {
        const Player& pl = players[p];
        if (pl.x == tx && pl.y == ty) return true;
        if (pl.x + pl.dx == tx && pl.y + pl.dy == ty) return true;
    }
    return false;
}

// An impulse stone next to the cell pointing at it takes a slide over.
bool impulseStonePointsAt(int x, int y) {
    return valueAt(x, y + 1) == kind::impulseUp || valueAt(x, y - 1) == kind::impulseDown ||
           valueAt(x + 1, y) == kind::impulseLeft || valueAt(x - 1, y) == kind::impulseRight;
}

// A pushable stone fills a hole for good: the hole's own opening-and-closing
// job, if it has one, ends.
void endJobOfFilledHole(int tx, int ty) {
    for (int i = 1; i <= jobCount && i < jobSlots; ++i) {
        Job& h = jobs[i];
        const uint8_t k = kindOf(h.piece);
        if (h.x == tx && h.y == ty && (k == kind::empty || k == kind::hole)) {
            clearJob(h);
            return;
        }
    }
}

// The piece leaves its cell: both cells are marked as taken by the move.
// False when the target is taken or a player stands in or walks into it.
bool startMove(const Job& j, int tx, int ty) {
    const uint8_t t = lowByte(board[tx][ty]);
    if (t != kind::empty && t != kind::hole) return false;
    if (playerInTheWay(tx, ty)) return false;
    noteCell(j.x, j.y);
    if (t != kind::hole) board[tx][ty] = static_cast<uint16_t>(board[tx][ty] + movingFlag);
    board[j.x][j.y] = static_cast<uint16_t>(board[j.x][j.y] + movingFlag);
    return true;
}

// See docs/decisions.md, "A piece whose cell opens under it on the way".
// The source cell became a hole while the piece was gliding out of it: the
// piece is gone. Its target is released again, and both cells show what they
// hold.
void abandonMove(const Job& j, int tx, int ty) {
    if (j.phase <= 4) return;   // not started: nothing marked, nothing shown
    if (lowByte(board[tx][ty]) >= movingFlag) board[tx][ty] = static_cast<uint16_t>(board[tx][ty] - movingFlag);
    noteCell(j.x, j.y);
    noteCell(tx, ty);
}

// The piece covers the target tile: it lands, falls into a hole or fills it,
// and the beams of both cells are brought up to date.
void arrive(Job& j, int tx, int ty) {
    const int x = j.x, y = j.y;
    board[x][y] = j.piece;
    const uint8_t t = lowByte(board[tx][ty]);
    board[tx][ty] = 0;
    eraseBeam(x, y, 0, 1);
    board[x][y] = 0;
    retraceMarked();
    // The vacated cell keeps the beams that ran into the piece, and they now
    // run on through it: the tile shows them from here on.
    noteCell(x, y);
    if (kindOf(t) == kind::hole) {
        if (isPushableStone(j.piece)) {
            j.piece = 0;
            endJobOfFilledHole(tx, ty);
        } else {
            j.piece = t;   // swallowed; the hole stays
        }
    }
    board[tx][ty] = j.piece;
    traceBeam(x, y, 0);
    if (j.role == slide) {
        // The beams through the vacated cell are carried on afresh.
        for (uint8_t d : directionOrder)
            if (beamGrid[x][y] & d) {
                beamGrid[x][y] = static_cast<uint16_t>(beamGrid[x][y] & ~d);
                traceBeam(x, y, d);
            }
    }
    if (board[tx][ty] != kind::hole) {
        board[tx][ty] = 0;
        eraseBeam(tx, ty, 0, 1);
        board[tx][ty] = j.piece;
        retraceMarked();
        traceBeam(tx, ty, 0);
    }
    noteCell(tx, ty);
    const bool slideGoesOn = j.role == slide && !impulseStonePointsAt(tx, ty) && t != kind::hole;
    if (!slideGoesOn) {
        clearJob(j);
        return;
    }
    j.x = static_cast<int8_t>(tx);
    j.y = static_cast<int8_t>(ty);
    j.phase = 4;
}

}  // namespace

bool stepMovingJob(int index) {
    Job& j = jobs[index];
    const int tx = j.x + j.dx, ty = j.y + j.dy;
    if (!onBoard(j.x, j.y) || !onBoard(tx, ty)) {
        clearJob(j);
        return false;
    }
    if (board[j.x][j.y] == kind::hole) {
        abandonMove(j, tx, ty);
        clearJob(j);
        return false;
    }
    if (j.phase == 0) return true;
    if (j.phase == 4 && !startMove(j, tx, ty)) {
        clearJob(j);
        return false;
    }
    j.phase = static_cast<uint16_t>(j.phase + 2);
    if (j.phase >= arrivalPhase) arrive(j, tx, ty);
    return true;
}
