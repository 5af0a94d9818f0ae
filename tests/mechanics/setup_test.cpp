// The level setup: cannons, player 1's start, automatic cells, impulse
// stones, the limits, the time by difficulty and what it draws.
#include "model/globals.h"
#include "platform/platform.h"
#include "play/setup.h"
#include "scenario.h"

TEST_F(MechanicsTest, SetupCountsAndFiresTheCannonsAndKeepsOnlyKinds) {
    paint({"", "", "..R......L"});
    board[20][12] = 3 * 256 + kind::hole;
    board[21][12] = 2 * 256 + kind::impulseRight;
    board[22][12] = 1 * 256 + 50;
    startLevel();
    EXPECT_EQ(cannonCount, 2);
    EXPECT_TRUE(beam(3, 7, right));
    EXPECT_TRUE(beam(10, 7, left));
    EXPECT_TRUE(beam(6, 7, right | left));
    for (int x = 0; x < boardColumns; ++x)
        for (int y = 0; y < boardRows; ++y) ASSERT_LT(board[x][y], 128) << x << "," << y;
    // Three automatic jobs in column order; the stone with a speed is one of
    // them, not an impulse stone.
    ASSERT_EQ(jobs[1].x, 20);
    EXPECT_EQ(jobs[1].period, 3);
    EXPECT_EQ(jobs[1].piece, 804);
    EXPECT_EQ(board[20][12], kind::hole);
    EXPECT_EQ(jobs[2].role, plain);
    EXPECT_EQ(jobs[2].period, 2);
    EXPECT_EQ(jobs[3].piece, 256 + 50);
    EXPECT_EQ(board[22][12], 50);
    // Each cannon hit the other from the front: two wrecks follow.
    EXPECT_EQ(jobCount, 5);
    EXPECT_EQ(jobs[4].role, wreck);
}

TEST_F(MechanicsTest, SetupPlacesPlayerOneOnTheLastStartCellAndEmptiesThemAll) {
    platform::Image* figure = platform::createImage(20, 20, 0xFF0000FFu);
    players[1].sprites[1][0] = figure;
    players[1].step = 4;
    players[2].step = 7;
    paint({"", "", "..P", "", "", "", "", "", "", "", ".......P"});
    startLevel();
    EXPECT_EQ(players[1].x, 8);
    EXPECT_EQ(players[1].y, 15);
    EXPECT_EQ(board[3][7], 0);
    EXPECT_EQ(board[8][15], 0);
    EXPECT_EQ(players[1].step, 0);
    EXPECT_EQ(players[2].step, 0);
    EXPECT_EQ(players[1].sprite, figure);
    // Drawn by exclusive-or over the empty tile of its cell.
    EXPECT_EQ(pixel(20 * 8 - 10, 20 * 15 - 10), tileColour(0) ^ 0x0000FFu);
    players[1].sprites[1][0] = nullptr;
    players[1].sprite = nullptr;
    platform::freeImage(figure);
}

TEST_F(MechanicsTest, ImpulseStonesTakeTwoSlotsAndAutomaticCellsAreMarkedWhileSetUp) {
    paint({"", "", "..v", "", "", "", "..."});
    setSpeed(3, 11, 4);
    startLevel();
    ASSERT_EQ(jobCount, 3);
    EXPECT_EQ(jobs[1].role, impulse);
    EXPECT_EQ(jobs[1].period, 5);
    EXPECT_EQ(jobs[1].dy, 1);
    EXPECT_EQ(jobs[1].piece, kind::impulseDown);
    EXPECT_EQ(jobs[2].role, slide);
    EXPECT_EQ(jobs[2].x, 0);
    EXPECT_EQ(jobs[3].x, 3);
    EXPECT_EQ(jobs[3].y, 11);
    // The automatic cell carries the small yellow T drawn during the setup.
    EXPECT_EQ(pixel(20 * 3 - 4, 20 * 11 - 19), 0xFFFF00u);
    EXPECT_EQ(pixel(20 * 3 - 4, 20 * 7 - 19), tileColour(kind::impulseDown));
    EXPECT_EQ(runMode, runGame);
}

TEST_F(MechanicsTest, SetupMakesAtMost600JobsAndCellsBeyondLoseTheirSpeed) {
    std::vector<std::string> picture(20, std::string(32, '.'));
    picture[19][31] = ']';   // the last cell scanned: an impulse stone
    picture[19][30] = ']';
    paint(picture);
    int automatic = 0;
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y)
            if (board[x][y] == 0 && automatic < 599) {
                setSpeed(x, y, 1);
                ++automatic;
            }
    startLevel();
    // 599 automatic jobs, one impulse stone on top of them (from 599 to 601),
    // and none for the other stone.
    EXPECT_EQ(jobCount, 601);
    EXPECT_EQ(jobs[600].role, impulse);
    EXPECT_EQ(jobs[601].role, slide);
    EXPECT_EQ(jobs[602].x, 0);
    paint({});
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y) setSpeed(x, y, 2);
    startLevel();
    EXPECT_EQ(jobCount, 600);
    EXPECT_EQ(jobs[600].x, 30);
    EXPECT_EQ(jobs[600].y, 24);
    EXPECT_EQ(board[32][24], 0);
    EXPECT_EQ(jobs[601].x, 0);
}

TEST_F(MechanicsTest, TheHundredAndFirstCannonIsNotCountedAndDoesNotFire) {
    // Columns 1 to 5 hold 100 cannons firing left into the border; the 101st
    // stands in column 6, firing right.
    std::vector<std::string> picture(20, std::string(32, '.'));
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 5; ++c) picture[r][c] = 'L';
    picture[10][5] = 'R';
    paint(picture);
    startLevel();
    EXPECT_EQ(cannonCount, 100);
    EXPECT_EQ(beamGrid[6][15], 0);
    EXPECT_EQ(beamGrid[7][15], 0);
    EXPECT_TRUE(beam(4, 15, left));
}

TEST_F(MechanicsTest, TheTimeLimitFollowsTheDifficulty) {
    struct Case {
        const char* difficulty;
        int16_t stored, expected;
    } cases[] = {{"mittel", 45, 68},  {"mittel", 43, 64}, {"mittel", 44, 66},    {"mittel", 1, 2},
                 {"mittel", 3, 4},    {"mittel", -45, -68}, {"leicht", 45, 90},  {"leicht", 20000, -25536},
                 {" frei ", 45, 1},   {"schwer", 45, 45},  {"anders", 45, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.difficulty) + " " + std::to_string(c.stored));
        difficulty = c.difficulty;
        paint({});
        startLevel(c.stored);
        EXPECT_EQ(timeLeft, c.expected);
    }
}

TEST_F(MechanicsTest, AMissingSetLeavesTheBoardEmptyAndScalesTheOldTime) {
    paint({"R.....U"});
    timeLeft = 30;
    setupLevel("missing.lev", 1);
    for (int x = 0; x < boardColumns; ++x)
        for (int y = 0; y < boardRows; ++y) ASSERT_EQ(board[x][y], 0);
    EXPECT_EQ(cannonCount, 0);
    EXPECT_EQ(jobCount, 0);
    EXPECT_EQ(timeLeft, 60);
    setupLevel("", 1);
    EXPECT_EQ(timeLeft, 120);
}

TEST_F(MechanicsTest, TheSpareLivesStandSeatedInTheTopStrip) {
    platform::Image* seated = platform::createImage(20, 20, 0xFF00FF00u);
    players[1].sprites[0][2] = seated;
    for (int8_t l : {int8_t(1), int8_t(3)}) {
        SCOPED_TRACE(static_cast<int>(l));
        platform::clearScreen();
        lives = l;
        paint({});
        startLevel();
        EXPECT_EQ(pixel(25, 25), l == 3 ? 0x00FF00u : 0u);
        EXPECT_EQ(pixel(55, 25), l == 3 ? 0x00FF00u : 0u);
        EXPECT_EQ(pixel(85, 25), 0u);
    }
    players[1].sprites[0][2] = nullptr;
    platform::freeImage(seated);
}
