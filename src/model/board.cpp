/*
 * Stores the board, beam grid, job table and player records, and builds and empties jobs in place.
 * A default Job is an idle slot.
 */
#include "model/board.h"

#include "model/globals.h"

uint16_t board[boardColumns][boardRows];
uint16_t beamGrid[beamColumns][beamRows];
Job jobs[jobSlots];
uint16_t jobCount = 0;
Player players[3];

uint16_t beamsAt(int x, int y) {
    if (x < 0 || x >= beamColumns || y < 0 || y >= beamRows) return 0;
    return beamGrid[x][y];
}

Job makeJob(int x, int y, int period) {
    Job j;
    j.x = static_cast<int8_t>(x);
    j.y = static_cast<int8_t>(y);
    j.period = static_cast<int8_t>(period);
    j.piece = (x >= 0 && x < boardColumns && y >= 0 && y < boardRows) ? board[x][y] : 0;
    // The first step counts 4 on to 5, so a job with period 0 restarts at phase 0 and changes its
    // cell on its fifth step.
    j.phase = 4;
    return j;
}

void clearJob(Job& job) {
    uint8_t role = job.role == slide ? slide : plain;
    job = Job{};
    job.role = role;
}

void clearBoardState() {
    for (auto& column : board)
        for (uint16_t& v : column) v = 0;
    for (auto& column : beamGrid)
        for (uint16_t& v : column) v = 0;
    for (Job& j : jobs) j = Job{};
    jobCount = 0;
    cannonCount = 0;
}
