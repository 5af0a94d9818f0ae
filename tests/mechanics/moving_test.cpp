// Pieces pushed one cell by a player and pieces sliding from impulse stones.
#include "mechanics/jobs.h"
#include "model/globals.h"
#include "scenario.h"

TEST_F(MechanicsTest, APushedMirrorGlidesTenFramesAndTakesTheBeamsAlong) {
    paint({"", "", "", "", "R........\\"});
    startLevel();
    ASSERT_TRUE(beam(10, 15, down));
    push(10, 9, 1, 0);
    frame();
    // Both cells are taken while the mirror moves; the beams stay as they are.
    EXPECT_EQ(board[10][9], 11 + movingFlag);
    EXPECT_EQ(board[11][9], movingFlag);
    frames(4);
    // Five frames on, the picture has glided ten pixels by exclusive-or over
    // the emptied source tile.
    EXPECT_EQ(pixel(20 * 10 - 20 + 12, 20 * 9 - 18), tileColour(0) ^ tileColour(11));
    EXPECT_EQ(pixel(20 * 10 - 20 + 8, 20 * 9 - 18), tileColour(0));
    EXPECT_TRUE(beam(10, 15, down));
    frames(4);
    EXPECT_EQ(board[11][9], movingFlag);
    frame();
    EXPECT_EQ(board[10][9], 0);
    EXPECT_EQ(board[11][9], 11);
    EXPECT_EQ(jobs[0].x, 0);
    EXPECT_EQ(beamGrid[10][9], right);
    EXPECT_TRUE(showsHorizontalBeam(10, 9));
    EXPECT_TRUE(beam(11, 15, down));
    EXPECT_FALSE(beam(10, 15, down));
    EXPECT_FALSE(beam(12, 9, right));
    EXPECT_EQ(pixel(20 * 11 - 15, 20 * 9 - 15), tileColour(11));
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}

TEST_F(MechanicsTest, AMirrorPushedIntoAHoleIsSwallowedAndTheHoleStays) {
    paint({"", "", "", "", "R........\\O"});
    startLevel();
    push(10, 9, 1, 0);
    EXPECT_EQ(board[11][9], kind::hole);
    frames(10);
    EXPECT_EQ(board[10][9], 0);
    EXPECT_EQ(board[11][9], kind::hole);
    // The hole is never marked while the mirror moves into it, and beams pass
    // it.
    EXPECT_TRUE(beam(11, 9, right));
    EXPECT_TRUE(beam(32, 9, right));
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}

TEST_F(MechanicsTest, AStonePushedIntoAnOpeningHoleFillsItForGoodAndEndsItsJob) {
    paint({"", "", "", "", ".........SO"});
    setSpeed(11, 9, 5);
    startLevel();
    ASSERT_EQ(jobCount, 1);
    ASSERT_EQ(jobs[1].piece, 5 * 256 + kind::hole);
    push(10, 9, 1, 0);
    frames(10);
    EXPECT_EQ(board[11][9], 0);
    EXPECT_EQ(board[10][9], 0);
    EXPECT_EQ(jobs[1].x, 0);
    frames(70);
    EXPECT_EQ(board[11][9], 0);
    EXPECT_EQ(jobCount, 0);
}

TEST_F(MechanicsTest, PiecesOnAnOpeningCellAreSwallowedBeforeItOpens) {
    // Free cells that open into holes in frame 36; a mirror and a stone are
    // pushed onto them in frames 1 to 20.
    paint({"", "", "", "R........\\.", "", ".........S."});
    setSpeed(11, 8, 3);
    setSpeed(11, 10, 3);
    startLevel();
    push(10, 8, 1, 0);
    frames(10);
    ASSERT_EQ(board[11][8], 11);
    ASSERT_EQ(jobs[1].x, 11);
    push(10, 10, 1, 0);
    frames(10);
    ASSERT_EQ(board[11][10], kind::pushStone);
    frames(11);
    ASSERT_EQ(board[11][8], 11);
    frames(4);
    // Frame 35 is the last before the change: both pieces are gone by then.
    EXPECT_EQ(board[11][8], 0);
    EXPECT_EQ(board[11][10], 0);
    EXPECT_EQ(jobs[2].x, 0);   // the stone has filled its opening for good
    frame();
    EXPECT_EQ(board[11][8], kind::hole);
    EXPECT_EQ(board[11][10], 0);
    // The mirror no longer turns the beam: it runs on through the hole.
    EXPECT_TRUE(beam(11, 8, right));
    frames(48);
    EXPECT_EQ(board[11][10], 0);
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}

TEST_F(MechanicsTest, OfTwoPiecesMovingIntoOneCellTheOneSteppedFirstWins) {
    paint({"", "", "", "", "........S.S"});
    startLevel();
    push(9, 9, 1, 0);
    jobs[1] = makeJob(11, 9, 0);   // player 2's slot, stepped after player 1's
    jobs[1].dx = -1;
    jobCount = 1;
    frame();
    EXPECT_EQ(jobs[1].x, 0);
    EXPECT_EQ(board[11][9], kind::pushStone);
    frames(9);
    EXPECT_EQ(board[10][9], kind::pushStone);
    EXPECT_EQ(board[9][9], 0);
    EXPECT_EQ(board[11][9], kind::pushStone);
}

TEST_F(MechanicsTest, APushIsRefusedWhenAPlayerStandsOnOrWalksIntoTheTarget) {
    struct Case {
        const char* what;
        int player;
        uint8_t x, y;
        int8_t dx, dy;
        uint8_t step;
    } cases[] = {{"player 1 standing there", 1, 11, 9, 0, 0, 0},
                 {"player 1 walking in from below", 1, 11, 10, 0, -1, 3},
                 {"player 2 standing there", 2, 11, 9, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paint({"", "", "", "", ".........\\"});
        startLevel();
        players[c.player] = Player{};
        players[c.player].x = c.x;
        players[c.player].y = c.y;
        players[c.player].dx = c.dx;
        players[c.player].dy = c.dy;
        players[c.player].step = c.step;
        push(10, 9, 1, 0);
        frame();
        EXPECT_EQ(jobs[0].x, 0);
        EXPECT_EQ(board[10][9], 11);
        EXPECT_EQ(board[11][9], 0);
        players[c.player] = Player{};
    }
}

TEST_F(MechanicsTest, AnImpulseStoneLaunchesAPieceThatSlidesToTheWall) {
    paint({"", "", "", "", "..]\\.......#"});
    startLevel();
    ASSERT_EQ(jobCount, 2);
    frame();
    // Launched in the first frame, in the stone's slide slot.
    EXPECT_EQ(jobs[2].role, slide);
    EXPECT_EQ(jobs[2].dx, 1);
    EXPECT_EQ(board[4][9], 11 + movingFlag);
    frames(68);
    EXPECT_EQ(board[11][9], movingFlag);
    frame();
    EXPECT_EQ(board[11][9], 11);
    frame();
    // In front of the wall the slide ends; the slot goes idle and stays.
    EXPECT_EQ(jobs[2].dx, 0);
    EXPECT_EQ(jobs[2].role, slide);
    EXPECT_EQ(jobCount, 2);
    EXPECT_EQ(board[11][9], 11);
    frames(10);
    EXPECT_EQ(board[11][9], 11);
}

TEST_F(MechanicsTest, ASlideTowardsAWallOfPiecesEndsWithoutMoving) {
    paint({"", "", "", "", "..]\\#"});
    startLevel();
    frames(3);
    EXPECT_EQ(board[4][9], 11);
    EXPECT_EQ(jobs[2].dx, 0);
    EXPECT_EQ(jobCount, 2);
}

TEST_F(MechanicsTest, ASlideStopsInFrontOfAPlayer) {
    paint({"", "", "", "", "..]\\"});
    startLevel();
    players[1].x = 9;
    players[1].y = 9;
    frames(60);
    EXPECT_EQ(board[8][9], 11);
    EXPECT_EQ(jobs[2].dx, 0);
}

TEST_F(MechanicsTest, AnImpulseStonePointingAtTheCellTakesTheSlideOver) {
    // The stone at (8, 8) points down at (8, 9), where the slide stops although
    // the next cell is free; that stone then launches it down to the bottom.
    paint({"", "", "", ".......v", "..]\\"});
    startLevel();
    ASSERT_EQ(jobCount, 4);
    frames(39);
    EXPECT_EQ(board[8][9], movingFlag);
    // The slide arrives in frame 40 and is launched again in the same frame.
    frame();
    EXPECT_EQ(board[9][9], 0);
    EXPECT_EQ(board[8][9], 11 + movingFlag);
    EXPECT_EQ(board[8][10], movingFlag);
    EXPECT_EQ(jobs[2].dx, 0);   // the first stone's slot is idle again
    EXPECT_EQ(jobs[4].dy, 1);
    frames(150);
    EXPECT_EQ(board[8][24], 11);
    EXPECT_EQ(jobs[4].dy, 0);
}
