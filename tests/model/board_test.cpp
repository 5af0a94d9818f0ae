/*
 * Checks the small helpers that cells, beams and jobs are built on. Board, beam grid, job table
 * and counters are globals shared by the tests, so those that set them up call clearBoardState
 * first; the job tests that need no board build their Job by hand.
 */
#include <gtest/gtest.h>

#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"

namespace {

// The piece keeps the whole cell value, speed included: 3 * 256 + 36 = 804. The period comes from
// the argument.
TEST(Board, MakeJobTakesTheCellValueAndStartsAtPhaseFour) {
    clearBoardState();
    board[7][9] = 3 * 256 + 36;
    const Job j = makeJob(7, 9, 3);
    EXPECT_EQ(j.x, 7);
    EXPECT_EQ(j.y, 9);
    EXPECT_EQ(j.period, 3);
    EXPECT_EQ(j.dx, 0);
    EXPECT_EQ(j.dy, 0);
    EXPECT_EQ(j.role, plain);
    EXPECT_EQ(j.piece, 804);
    EXPECT_EQ(j.phase, 4);
}

// A cleared wreck falls back to plain, while a cleared slide stays a slide.
TEST(Board, ClearJobKeepsOnlyTheSlideRole) {
    Job j{5, 6, 2, 1, 0, slide, 27, 3};
    clearJob(j);
    EXPECT_EQ(j.x, 0);
    EXPECT_EQ(j.piece, 0);
    EXPECT_EQ(j.phase, 0);
    EXPECT_EQ(j.dx, 0);
    EXPECT_EQ(j.role, slide);
    Job w{5, 6, 0, 0, 0, wreck, 2, 1};
    clearJob(w);
    EXPECT_EQ(w.role, plain);
    EXPECT_EQ(w.x, 0);
}

TEST(Board, MovingJobsAreThoseThatStepAndAreNoImpulseStones) {
    EXPECT_TRUE(isMovingJob(Job{1, 5, 0, 1, 0, plain, 11, 4}));
    EXPECT_TRUE(isMovingJob(Job{1, 5, 0, 0, -1, slide, 11, 4}));
    // An impulse stone's dx is 1 here, yet it must not count as moving.
    EXPECT_FALSE(isMovingJob(Job{1, 5, 5, 1, 0, impulse, 41, 4}));
    EXPECT_FALSE(isMovingJob(Job{1, 5, 3, 0, 0, plain, 13, 4}));
}

TEST(Board, BeamQueriesOutsideTheGridSeeNoBeam) {
    clearBoardState();
    beamGrid[32][24] = up | left;
    EXPECT_EQ(beamsAt(32, 24), up | left);
    EXPECT_EQ(beamsAt(33, 24), 0);
    EXPECT_EQ(beamsAt(-1, 5), 0);
    EXPECT_EQ(beamsAt(5, 25), 0);
}

TEST(Board, CellFieldsSplitKindFlagAndSpeed) {
    // 768 + 128 + 27: the low byte 155 still holds the flag, which kindOf drops.
    const uint16_t v = 3 * 256 + movingFlag + 27;
    EXPECT_EQ(kindOf(v), 27);
    EXPECT_EQ(lowByte(v), 155);
    EXPECT_EQ(autoSpeedOf(v), 3);
}

TEST(Board, ClearingResetsTablesAndCounters) {
    board[3][3] = 30;
    beamGrid[3][3] = 8;
    jobs[990].x = 4;
    jobCount = 12;
    cannonCount = 3;
    clearBoardState();
    EXPECT_EQ(board[3][3], 0);
    EXPECT_EQ(beamGrid[3][3], 0);
    EXPECT_EQ(jobs[990].x, 0);
    EXPECT_EQ(jobCount, 0);
    EXPECT_EQ(cannonCount, 0);
}

}  // namespace
