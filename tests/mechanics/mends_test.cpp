// Faults the beam and job rules would have on their own, each shown by a
// small level that plays soundly.
#include "mechanics/beams.h"
#include "mechanics/jobs.h"
#include "model/globals.h"
#include "scenario.h"

TEST_F(MechanicsTest, ACannonHitFromBehindFiresOnWhenTheBeamFromBehindIsCut) {
    // The stone in front of the first cannon turns open in frame 7, so its
    // beam hits the second cannon from behind; the pushed stone cuts that
    // beam in frame 10; the wreck takes the second cannon in frame 12.
    paint({"", "", "", ".......S", "R..:.......R"});
    startLevel();
    jobs[1] = makeJob(8, 8, 0);   // player 2's slot
    jobs[1].dy = 1;
    jobCount = 1;
    frames(2);
    turn(4, 9);
    frames(5);
    ASSERT_EQ(board[4][9], 32);
    ASSERT_EQ(score, 10);
    frames(3);
    ASSERT_EQ(board[8][9], kind::pushStone);
    EXPECT_TRUE(beam(12, 9, right));
    for (int x = 13; x <= 32; ++x) EXPECT_TRUE(beam(x, 9, right)) << x;
    EXPECT_EQ(currentBeams(), beamsFromScratch());
    frames(2);
    EXPECT_EQ(board[12][9], 0);
    EXPECT_FALSE(beam(20, 9, right));
}

// A cannon that does not fire (stored with an automatic speed, or one past
// the hundredth) only passes on a beam that comes into it from behind: cut
// that beam, and everything downstream goes with it in the same frame.
TEST_F(MechanicsTest, ACannonThatDoesNotFirePassesNoBeamOnOnceItsSourceIsCut) {
    // Column 30: the counted cannon at (30, 5) fires down; the stone at (30, 7)
    // turns open in frame 7 and the beam hits the cannon at (30, 15) from
    // behind and runs on down through it; the stone pushed in from (31, 10)
    // cuts the beam in frame 10, two frames before the wreck.
    for (const bool pastTheHundredth : {false, true}) {
        SCOPED_TRACE(pastTheHundredth ? "the 101st cannon" : "a cannon with an automatic speed");
        std::vector<std::string> picture(20, std::string(32, '.'));
        if (pastTheHundredth) {
            // 99 cannons in columns 1 to 29 come first in column order; each
            // fires up into a fixed stone or out over the top.
            for (int c = 0; c < 29; ++c)
                for (int r = 0; r <= 5; ++r) picture[r][c] = r % 2 ? '#' : 'U';
            for (int c = 0; c < 12; ++c) picture[6][c] = 'U';
        }
        picture[0][29] = 'D';
        picture[2][29] = '=';
        picture[5][30] = 'S';
        picture[10][29] = 'D';
        paint(picture);
        if (!pastTheHundredth) setSpeed(30, 15, 50);
        startLevel();
        ASSERT_EQ(cannonCount, pastTheHundredth ? 100 : 1);
        ASSERT_EQ(board[30][15], kind::laserDown);
        ASSERT_FALSE(beam(30, 16, down));
        jobs[++jobCount] = makeJob(31, 10, 0);
        jobs[jobCount].dx = -1;
        frames(2);
        turn(30, 7);
        frames(5);
        ASSERT_EQ(board[30][7], 31);
        for (int y = 16; y <= 24; ++y) ASSERT_TRUE(beam(30, y, down)) << y;
        frames(3);
        ASSERT_EQ(board[30][10], kind::pushStone);
        ASSERT_EQ(board[30][15], kind::laserDown);   // the wreck is still to come
        for (int y = 11; y <= 24; ++y) EXPECT_EQ(beamGrid[30][y], 0) << y;
        for (int y = 16; y <= 24; ++y) EXPECT_FALSE(showsVerticalBeam(30, y)) << y;
        if (pastTheHundredth) {
            EXPECT_EQ(currentBeams(), beamsFromScratch());
        }
    }
}

TEST_F(MechanicsTest, APushedHalfMirrorTakesBothOfItsBeamsAlong) {
    // The beam fired up is split up and left by the half mirror; pushed
    // away, the mirror leaves neither part behind.
    paint({"", "", "", "", "", "", ".......h", "", "", "", "", "", "", "", "", ".......U"});
    startLevel();
    ASSERT_TRUE(beam(3, 11, left));
    push(8, 11, 1, 0);
    frames(10);
    ASSERT_EQ(board[9][11], 15);
    for (int x = 1; x <= 7; ++x) {
        EXPECT_EQ(beamGrid[x][11], 0) << x;
        EXPECT_FALSE(showsHorizontalBeam(x, 11)) << x;
    }
    EXPECT_TRUE(beam(8, 6, up));
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}

TEST_F(MechanicsTest, TheSecondWreckOfACannonKeepsTheCellsItsEraseNoted) {
    // A ring of mirrors runs through the cannon at (10, 14); the half mirror
    // at (13, 8) feeds it from the cannon above, and beams that run round the
    // ring merge there with that cannon's beam down. The cannon is hit twice:
    // at setup, and again when the half mirror below it turns in frame 5.
    paint({"............D",
           "",
           "",
           "........./..h..\\",
           "",
           "",
           "",
           "",
           "",
           ".........L",
           "",
           ".........j",
           "",
           ".........\\...../"});
    startLevel();
    ASSERT_EQ(score, 10);
    turn(10, 16);
    frames(5);
    ASSERT_EQ(board[10][14], 0);
    ASSERT_EQ(score, 20);
    EXPECT_EQ(currentBeams(), beamsFromScratch());
    frames(5);
    // The second wreck erased the ring through the emptied cell; every beam
    // that shared cells with it is traced on again.
    EXPECT_TRUE(beam(13, 20, down));
    EXPECT_TRUE(beam(14, 8, right));
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}

TEST_F(MechanicsTest, AnErasePassThatNotesMoreThan255CellsCarriesThemAllOn) {
    // The first cannon's beam winds through rows 5 to 23, crossed in every
    // column by a beam fired up from row 24. Closing the stone in front of it
    // erases the winding beam and leaves hundreds of crossed cells noted; the
    // last one noted is the half mirror at (3, 5), where the beam fired up
    // column 3 now has to carry the winding beam on alone.
    std::vector<std::string> picture(20, std::string(32, '.'));
    for (int r = 0; r < 19; ++r) {
        picture[r][0] = r % 2 ? '/' : '\\';
        picture[r][31] = r % 2 ? '/' : '\\';
    }
    picture[0][0] = 'R';
    picture[0][1] = '=';
    picture[0][2] = 'H';
    for (int c = 1; c <= 30; ++c) picture[19][c] = 'U';
    paint(picture);
    startLevel();
    ASSERT_EQ(currentBeams(), beamsFromScratch());
    turn(2, 5);
    frames(5);
    ASSERT_EQ(board[2][5], 31);
    EXPECT_GT(retraceLength(), 255);
    for (int y = 5; y <= 23; ++y) EXPECT_NE(beamGrid[16][y] & (left | right), 0) << y;
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}

TEST_F(MechanicsTest, AWreckInAFullJobTableTakesAnEmptiedSlot) {
    paint({"R"});
    startLevel();
    // Every slot holds a job that waits, except slot 500, emptied.
    for (int i = 1; i < jobSlots; ++i) {
        jobs[i] = Job{};
        jobs[i].x = 1;
        jobs[i].y = 1;
        jobs[i].dx = 1;
        jobs[i].piece = kind::fixedStone;
    }
    jobs[500] = Job{};
    jobCount = jobSlots - 1;
    eraseBeam(9, 5, 0, 0);
    board[9][5] = kind::breakableStone;
    retraceMarked();
    traceBeam(9, 5, 0);
    EXPECT_EQ(jobCount, jobSlots - 1);
    EXPECT_EQ(jobs[500].role, wreck);
    EXPECT_EQ(jobs[500].x, 9);
    frames(5);
    EXPECT_EQ(board[9][5], 0);
    EXPECT_TRUE(beam(20, 5, right));
    // With no slot left at all the hit still counts, and nothing is written.
    jobs[500] = jobs[499];
    eraseBeam(12, 5, 0, 0);
    board[12][5] = kind::breakableStone;
    retraceMarked();
    traceBeam(12, 5, 0);
    EXPECT_EQ(score, 10);
    EXPECT_EQ(board[12][5], kind::breakingStone);
    EXPECT_EQ(jobCount, jobSlots - 1);
    for (int i = 1; i < jobSlots; ++i) ASSERT_EQ(jobs[i].role, plain) << i;
}

TEST_F(MechanicsTest, APieceThatFallsIntoAnOpeningMidwayReleasesItsTarget) {
    // The mirror stands on a cell that opens into a hole in frame 12; pushed
    // off in frame 5, it is swallowed on its way.
    paint({"", "", "", "", "", "", "", ".........\\"});
    setSpeed(10, 12, 1);
    startLevel();
    frames(4);
    push(10, 12, 1, 0);
    frames(8);
    EXPECT_EQ(board[10][12], kind::hole);
    frame();
    EXPECT_EQ(jobs[0].x, 0);
    // The target is free again, and its tile shows no half-way piece.
    EXPECT_EQ(board[11][12], 0);
    for (int py = 20 * 12 - 20; py < 20 * 12; ++py)
        for (int px = 20 * 11 - 20; px < 20 * 11; ++px) ASSERT_EQ(pixel(px, py), tileColour(0)) << px << "," << py;
    for (int py = 20 * 12 - 20; py < 20 * 12; ++py)
        for (int px = 20 * 10 - 20; px < 20 * 10; ++px) ASSERT_EQ(pixel(px, py), tileColour(36)) << px << "," << py;
}

TEST_F(MechanicsTest, OnlyCountedCannonsLowerTheCountWhenTheyGo) {
    // 128 cannons in four rows, all firing right: the first hundred in column
    // order are counted and fire, the others neither. Every cannon but those
    // of column 1 is hit from behind and goes in frame 5.
    paint({std::string(32, 'R'), std::string(32, 'R'), std::string(32, 'R'), std::string(32, 'R')});
    startLevel();
    ASSERT_EQ(cannonCount, 100);
    EXPECT_TRUE(beam(26, 5, right));   // fired through by the cannon behind it
    frames(5);
    for (int x = 2; x <= 32; ++x) EXPECT_EQ(board[x][5], 0) << x;
    // The four cannons of column 1 still stand and still count.
    EXPECT_EQ(cannonCount, 4);
}

TEST_F(MechanicsTest, AnyCellValueFromALevelFilePlaysWithoutFault) {
    // Every 16-bit value, spread over the playfield, set up and played for a
    // while with pushes and turns everywhere.
    uint32_t value = 0;
    for (int round = 0; round < 103; ++round) {
        paint({});
        for (int x = 1; x <= 32; ++x)
            for (int y = 5; y <= 24; ++y) board[x][y] = static_cast<uint16_t>(value++ * 40503u);
        startLevel();
        for (int y = 1; y <= 24; ++y)
            for (int x = 1; x <= 32; ++x) ASSERT_LT(board[x][y], 128);
        for (int f = 0; f < 40; ++f) {
            if (f % 4 == 0) {
                const int x = 1 + (f * 7 + round) % 32, y = 5 + (f * 3 + round) % 20;
                if (f % 8 == 0)
                    turn(x, y);
                else
                    push(x, y, 1, 0);
            }
            frame();
        }
        ASSERT_LT(jobCount, jobSlots);
    }
}
