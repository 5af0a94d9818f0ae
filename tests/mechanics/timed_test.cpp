// Turns, automatic cells, holes that open and close, impulse stones and the
// count of the job table.
#include "mechanics/jobs.h"
#include "model/globals.h"
#include "platform/fmod.h"
#include "scenario.h"

namespace {

int soundsPlayed() {
    int count = 0;
    for (const std::string& entry : soundJournal()) count += entry.rfind("FSOUND_PlaySound", 0) == 0;
    return count;
}

}  // namespace

TEST_F(MechanicsTest, ATurnedTriangleTurnsInTheFifthFrameWithTheTurningSound) {
    paint({"", "", "", "", "R........5"});
    startLevel();
    ASSERT_TRUE(beam(10, 6, up));
    soundReady = 1;
    soundJournalEnable(true);
    turn(10, 9);
    for (int f = 1; f <= 4; ++f) {
        frame();
        // The turn frames of the triangle show, one after the other.
        EXPECT_EQ(pixel(20 * 10 - 15, 20 * 9 - 15), tileColour(23) + 0x000100u * f) << f;
        EXPECT_EQ(board[10][9], 23);
    }
    EXPECT_EQ(soundsPlayed(), 0);
    frame();
    EXPECT_EQ(board[10][9], 24);
    EXPECT_EQ(soundsPlayed(), 1);
    EXPECT_EQ(jobs[0].x, 0);
    // Its flat back now faces the beam.
    EXPECT_FALSE(beam(10, 6, up));
    EXPECT_FALSE(beam(10, 9, right));
    EXPECT_TRUE(beam(9, 9, right));
    EXPECT_EQ(pixel(20 * 10 - 15, 20 * 9 - 15), tileColour(24));
    EXPECT_EQ(currentBeams(), beamsFromScratch());
    soundJournalEnable(false);
}

TEST_F(MechanicsTest, AnAutomaticFreeCellOpensInFrame12AndClosesInFrame24Silently) {
    paint({"", "", "", "", "R........"});
    setSpeed(10, 9, 1);
    startLevel();
    soundReady = 1;
    soundJournalEnable(true);
    frames(7);
    for (int f = 1; f <= 4; ++f) {
        frame();
        // The hole opening: kind 0's frames 1 to 4.
        EXPECT_EQ(pixel(20 * 10 - 15, 20 * 9 - 15), tileColour(0) + 0x000100u * f) << f;
    }
    EXPECT_EQ(board[10][9], 0);
    frame();
    EXPECT_EQ(board[10][9], kind::hole);
    EXPECT_TRUE(beam(20, 9, right));
    frames(7);
    for (int f = 1; f <= 4; ++f) {
        frame();
        EXPECT_EQ(pixel(20 * 10 - 15, 20 * 9 - 15), tileColour(36) + 0x000100u * f) << f;
    }
    frame();
    EXPECT_EQ(board[10][9], 0);
    frames(12);
    EXPECT_EQ(board[10][9], kind::hole);
    EXPECT_EQ(soundsPlayed(), 0);
    EXPECT_TRUE(showsHorizontalBeam(10, 9));
    soundJournalEnable(false);
}

TEST_F(MechanicsTest, AStoredSpeedReadAsNegativeChangesTheCellEveryFiveFrames) {
    paint({"", "", "", "", "R........q"});
    setSpeed(10, 9, 200);
    startLevel();
    ASSERT_EQ(jobs[1].period, 200 - 256);
    frames(4);
    EXPECT_EQ(board[10][9], 13);
    frame();
    EXPECT_EQ(board[10][9], 14);
    frames(5);
    EXPECT_EQ(board[10][9], 13);
    frames(5);
    EXPECT_EQ(board[10][9], 14);
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}

TEST_F(MechanicsTest, AnImpulseStoneLaunchesOnlyPushablePieces) {
    struct Case {
        char piece;
        bool launched;
    } cases[] = {{'\\', true}, {'S', true}, {'1', true}, {'#', false}, {'q', false},
                 {'U', false}, {'O', false}, {'.', false}, {'X', false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("piece ") + c.piece);
        paint({"", "", "", "", std::string("..]") + c.piece});
        startLevel();
        const uint16_t before = board[4][9];
        frame();
        EXPECT_EQ(jobs[2].dx != 0, c.launched);
        if (!c.launched) {
            EXPECT_EQ(board[4][9], before);
        }
    }
}

TEST_F(MechanicsTest, ASecondPieceWaitsInFrontOfTheStoneWhileTheFirstSlides) {
    paint({"", "", "", "", "..]\\.......#", "...\\"});
    startLevel();
    frames(10);
    ASSERT_EQ(board[5][9], 11);
    push(4, 10, 0, -1);
    frames(10);
    ASSERT_EQ(board[4][9], 11);
    frames(50);
    // Frame 70: the first comes to rest at the wall; the second still waits.
    EXPECT_EQ(board[11][9], 11);
    EXPECT_EQ(board[4][9], 11);
    frames(2);
    EXPECT_EQ(board[4][9], 11 + movingFlag);
    frames(60);
    EXPECT_EQ(board[10][9], 11);
    EXPECT_EQ(board[11][9], 11);
}

TEST_F(MechanicsTest, TheJobCountShrinksOneStepAtATimeFromTheTop) {
    // An automatic cell in slot 1 and two wrecks above it.
    paint({"R....U", "", "R.....U", "", "", "", "", "", "", ".........q"});
    setSpeed(10, 14, 9);
    startLevel();
    ASSERT_EQ(jobCount, 3);
    ASSERT_EQ(jobs[3].role, wreck);
    frames(4);
    stepJob(0);
    stepJob(1);
    stepJob(2);
    // Emptied below the top: the count waits for the jobs above.
    EXPECT_EQ(jobs[2].x, 0);
    EXPECT_EQ(jobCount, 3);
    stepJob(3);
    EXPECT_EQ(jobCount, 2);
    frame();
    EXPECT_EQ(jobCount, 1);
    frames(20);
    EXPECT_EQ(jobCount, 1);
    // An empty slot 0 never lowers a count of 0 further.
    jobCount = 0;
    frame();
    EXPECT_EQ(jobCount, 0);
}
