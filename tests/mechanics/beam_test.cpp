// Beams: how each kind passes, splits or swallows them, what they hit, how
// they are drawn, and how they are kept up to date when cells change.
#include <random>

#include "mechanics/beams.h"
#include "mechanics/jobs.h"
#include "model/globals.h"
#include "play/level_screen.h"
#include "scenario.h"

namespace {

// A piece at (16, 14) and a cannon placed so that its beam arrives there
// travelling `direction`.
void placeCannonTowards(uint8_t direction) {
    switch (direction) {
        case right: board[10][14] = kind::laserRight; break;
        case left: board[22][14] = kind::laserLeft; break;
        case down: board[16][8] = kind::laserDown; break;
        default: board[16][20] = kind::laserUp; break;
    }
}

struct PassCase {
    const char* what;
    uint16_t piece;
    uint8_t arriving;
    uint8_t leaving;
};

const PassCase passCases[] = {
    {"empty ground passes straight", 0, right, right},
    {"mirror _lo turns up into left", 11, up, left},
    {"mirror _lo turns right into down", 11, right, down},
    {"mirror _ro turns up into right", 12, up, right},
    {"mirror _ro turns left into down", 12, left, down},
    {"half mirror _lo passes and reflects", 15, up, up | left},
    {"half mirror _ro passes and reflects", 16, right, right | up},
    {"triangle hit on its tip splits to both sides", 19, down, left | right},
    {"triangle swallows at its flat back", 19, up, 0},
    {"triangle turns a beam on its slanted side towards the tip", 19, left, up},
    {"triangle pointing right split from the right", 20, left, up | down},
    {"stone with a vertical hole passes vertical beams", 28, up, up},
    {"stone with a vertical hole stops horizontal beams", 28, left, 0},
    {"stone with a horizontal hole passes horizontal beams", 29, right, right},
    {"fixed stone swallows", 30, down, 0},
    {"transparent block passes", 33, left, left},
    {"passage passes", 35, up, up},
    {"hole passes", 36, down, down},
    {"lit diamond swallows", 7, right, 0},
    {"impulse stone swallows", 38, right, 0},
    {"the error tile swallows", 42, up, 0},
    {"a kind beyond the catalogue's table swallows", 50, left, 0},
};

}  // namespace

TEST_F(MechanicsTest, EachKindPassesSplitsOrSwallowsABeam) {
    for (const PassCase& c : passCases) {
        SCOPED_TRACE(c.what);
        paint({});
        board[16][14] = c.piece;
        placeCannonTowards(c.arriving);
        startLevel();
        EXPECT_EQ(beam(16, 14, c.arriving), c.leaving != 0);
        EXPECT_EQ(beamsAt(16, 13) & up, c.leaving & up);
        EXPECT_EQ(beamsAt(16, 15) & down, c.leaving & down);
        EXPECT_EQ(beamsAt(15, 14) & left, c.leaving & left);
        EXPECT_EQ(beamsAt(17, 14) & right, c.leaving & right);
        EXPECT_EQ(beamExits(16, 14, 15), c.leaving);
    }
}

TEST_F(MechanicsTest, BeamsRunToTheWallAndAreMarkedOncePerDirection) {
    paint({"R......-", "", "...D"});
    startLevel();
    // Fired right along row 5 through the open stone to the border.
    for (int x = 2; x <= 32; ++x) EXPECT_EQ(beamGrid[x][5], right) << x;
    EXPECT_EQ(beamGrid[1][5], right);   // the cannon's own cell holds its direction
    EXPECT_EQ(beamsAt(33, 5), 0);
    // The beam fired down crosses nothing and ends at the bottom border.
    for (int y = 8; y <= 24; ++y) EXPECT_EQ(beamGrid[4][y], down) << y;
    EXPECT_EQ(beamGrid[4][6], 0);
}

TEST_F(MechanicsTest, CrossingBeamsShowBothLinesAndPiecesShowNone) {
    paint({"", "", "R.............", "", "", "", "", "", "", "", "......U"});
    board[12][7] = 13;   // a turnable mirror: right into down
    startLevel();
    // (7, 7): crossed by the horizontal beam and by the vertical one fired up.
    EXPECT_EQ(beamGrid[7][7], up | right);
    EXPECT_TRUE(showsVerticalBeam(7, 7));
    EXPECT_TRUE(showsHorizontalBeam(7, 7));
    EXPECT_TRUE(showsHorizontalBeam(5, 7));
    EXPECT_FALSE(showsVerticalBeam(5, 7));
    // The mirror turns the beam down; its own tile shows no line.
    EXPECT_TRUE(beam(12, 7, right));
    EXPECT_EQ(pixel(20 * 12 - 11, 20 * 7 - 11), tileColour(13));
    EXPECT_TRUE(showsVerticalBeam(12, 12));
    EXPECT_FALSE(beam(13, 7, right));
    // A cannon's tile never shows its own beam.
    EXPECT_EQ(pixel(20 * 1 - 5, 20 * 7 - 11), tileColour(kind::laserRight));
    EXPECT_EQ(pixel(20 * 7 - 11, 20 * 15 - 5), tileColour(kind::laserUp));
}

TEST_F(MechanicsTest, ASecondBeamStopsWhereTheSameDirectionRunsAlready) {
    // The beam fired down meets the half mirror after the one fired right has
    // passed it; both leave it right, so the second one ends there and the
    // cannon at the far end is hit only once.
    paint({".........D", "", "", "", "R........h.........U"});
    startLevel();
    EXPECT_EQ(beamGrid[10][9], right | down);
    EXPECT_EQ(score, 10);
    int wrecks = 0;
    for (int i = 1; i <= jobCount; ++i) wrecks += jobs[i].role == wreck;
    EXPECT_EQ(wrecks, 1);
}

TEST_F(MechanicsTest, ACannonHitFromTheSideSwallowsTheBeamAndGoesAfterItsWreck) {
    paint({"", "", "", "", "R..........U"});
    startLevel(50);
    EXPECT_EQ(score, 10);
    EXPECT_EQ(timeLeft, (50 + 20) * 2);   // the hit comes before the time is scaled
    EXPECT_EQ(cannonCount, 2);
    ASSERT_EQ(jobCount, 1);
    EXPECT_EQ(jobs[1].role, wreck);
    EXPECT_EQ(jobs[1].piece, kind::laserUp);
    EXPECT_FALSE(beam(13, 9, right));
    EXPECT_TRUE(beam(12, 8, up));
    frames(4);
    EXPECT_EQ(board[12][9], kind::laserUp);
    EXPECT_EQ(cannonCount, 2);
    frame();
    EXPECT_EQ(board[12][9], 0);
    EXPECT_EQ(cannonCount, 1);
    // Its beam is gone and the beam that hit it now passes the cell.
    EXPECT_FALSE(beam(12, 8, up));
    EXPECT_EQ(beamGrid[12][9], right);
    EXPECT_TRUE(beam(32, 9, right));
    EXPECT_TRUE(showsHorizontalBeam(12, 9));
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}

TEST_F(MechanicsTest, ACannonHitFromBehindIsHitAndTheBeamRunsOnThroughIt) {
    paint({"", "", "", "", "......U", "", "", "", "", "", "......U"});
    startLevel();
    EXPECT_EQ(score, 10);
    ASSERT_EQ(jobCount, 1);
    EXPECT_EQ(jobs[1].x, 7);
    EXPECT_EQ(jobs[1].y, 9);
    frames(5);
    EXPECT_EQ(board[7][9], 0);
    EXPECT_EQ(cannonCount, 1);
    // The cannon below still fires, now through the emptied cell to the top.
    for (int y = 5; y <= 14; ++y) EXPECT_TRUE(beam(7, y, up)) << y;
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}

TEST_F(MechanicsTest, ACannonHitAgainBeforeItGoesPaysAgainButFallsOnce) {
    paint({"", "", "", "", "R...j.....U"});
    startLevel();
    ASSERT_EQ(score, 10);
    turn(5, 9);   // the half mirror turns in the fifth frame, as the wreck goes
    frames(5);
    // The turn re-traces the beam into the cannon before its wreck removes it.
    EXPECT_EQ(score, 20);
    EXPECT_EQ(board[5][9], 18);
    EXPECT_EQ(board[11][9], 0);
    EXPECT_EQ(cannonCount, 1);
    ASSERT_EQ(jobCount, 2);
    EXPECT_EQ(jobs[2].role, wreck);
    frames(5);
    EXPECT_EQ(jobs[2].x, 0);
    EXPECT_EQ(cannonCount, 1);
    EXPECT_EQ(board[11][9], 0);
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}

TEST_F(MechanicsTest, ABreakableStoneBreaksAtOnceAndIsGoneAfterFiveFrames) {
    paint({"R......B"});
    startLevel();
    EXPECT_EQ(score, 5);
    EXPECT_EQ(board[8][5], kind::breakingStone);
    EXPECT_FALSE(beam(8, 5, right));
    EXPECT_FALSE(beam(9, 5, right));
    ASSERT_EQ(jobCount, 1);
    EXPECT_EQ(jobs[1].piece, kind::breakingStone);
    for (int f = 1; f <= 4; ++f) {
        frame();
        // The breaking frames of the stone are shown one after the other.
        EXPECT_EQ(pixel(20 * 8 - 15, 20 * 5 - 15), tileColour(34) + 0x000100u * f) << f;
    }
    EXPECT_EQ(board[8][5], kind::breakingStone);
    frame();
    EXPECT_EQ(board[8][5], 0);
    EXPECT_TRUE(beam(32, 5, right));
    EXPECT_EQ(score, 5);
    EXPECT_EQ(cannonCount, 1);
}

TEST_F(MechanicsTest, ADarkDiamondLightsUpOncePaysOnceAndSwallows) {
    difficulty = "mittel";
    paint({"R..j...o"});
    startLevel();
    EXPECT_EQ(board[8][5], kind::litDiamond);
    EXPECT_EQ(score, 120);
    EXPECT_FALSE(beam(9, 5, right));
    turn(4, 5);
    frames(5);
    // Traced in again, the lit diamond swallows the beam without points.
    EXPECT_EQ(board[4][5], 18);
    EXPECT_TRUE(beam(7, 5, right));
    EXPECT_EQ(score, 120);
    EXPECT_EQ(jobCount, 0);
}

TEST_F(MechanicsTest, PointsAndTimeFollowTheDifficulty) {
    struct Case {
        const char* difficulty;
        uint16_t cannon, diamond;
        int16_t time;
    };
    for (const Case& c : {Case{" frei ", 10, 50, 0}, Case{"leicht", 10, 75, 20}, Case{"mittel", 20, 120, 15},
                          Case{"schwer", 50, 200, 10}}) {
        SCOPED_TRACE(c.difficulty);
        difficulty = c.difficulty;
        paint({"R....U", "", "R....o"});
        score = 0;
        timeLeft = 30;
        runMode = runGame;
        traceBeam(2, 5, right);
        EXPECT_EQ(score, c.cannon);
        EXPECT_EQ(timeLeft, 30 + c.time);
        traceBeam(2, 7, right);
        EXPECT_EQ(score, c.cannon + c.diamond);
    }
}

TEST_F(MechanicsTest, TheHelpPagesLightDiamondsWithoutPointsButPayForCannons) {
    paint({"R....o", "", "R....U"});
    runMode = runHelp;
    traceBeam(2, 5, right);
    EXPECT_EQ(board[6][5], kind::litDiamond);
    EXPECT_EQ(score, 0);
    traceBeam(2, 7, right);
    EXPECT_EQ(score, 10);
}

TEST_F(MechanicsTest, TheScoreLineShowsTheNewScoreAfterTheFrameOfAHit) {
    paint({"R"});
    startLevel();
    // The last digit of "Punkte: 0" stands at text row 2, column 38.
    auto digitCell = [this] {
        std::vector<uint32_t> cell;
        for (int py = 16; py < 32; ++py)
            for (int px = 8 * 37; px < 8 * 38; ++px) cell.push_back(pixel(px, py));
        return cell;
    };
    const std::vector<uint32_t> zero = digitCell();
    // A stone set into the beam the way the jobs change cells.
    eraseBeam(9, 5, 0, 0);
    board[9][5] = kind::breakableStone;
    retraceMarked();
    traceBeam(9, 5, 0);
    ASSERT_EQ(score, 5);
    EXPECT_EQ(digitCell(), zero) << "the rules only note the change";
    showLevelFrame();
    EXPECT_NE(digitCell(), zero);
}

TEST_F(MechanicsTest, RemovingAMirrorLeavesABeamThatCrossedItsBeamIntact) {
    // The mirror at (10, 6) turns the first beam down across the second one.
    paint({"", "R........\\", "", "", "", "R................"});
    startLevel();
    ASSERT_EQ(beamGrid[10][10], down | right);
    push(10, 6, 1, 0);
    frames(10);
    EXPECT_EQ(board[11][6], 11);
    EXPECT_EQ(board[10][6], 0);
    EXPECT_EQ(beamGrid[10][10], right);
    EXPECT_TRUE(showsHorizontalBeam(10, 10));
    EXPECT_FALSE(showsVerticalBeam(10, 10));
    EXPECT_TRUE(showsVerticalBeam(11, 10));
    for (int x = 2; x <= 32; ++x) EXPECT_TRUE(beam(x, 10, right)) << x;
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}

TEST_F(MechanicsTest, ClosedLoopsOfMirrorsInBothSensesEraseAndRetraceFinitely) {
    // A ring of four mirrors, fed in both senses through two half mirrors;
    // its top right corner can be turned.
    paint({"",
           "",
           "",
           "........./.........q",
           "",
           "",
           "",
           "R........H",
           "",
           "",
           "",
           ".........\\....H..../",
           "",
           "",
           "",
           "",
           "..............U"});
    startLevel();
    ASSERT_EQ(beamGrid[15][8] & (left | right), left | right);
    ASSERT_EQ(beamGrid[10][14] & (up | down), up | down);
    ASSERT_EQ(currentBeams(), beamsFromScratch());
    // Each cannon is hit by the other's beam coming back round the ring; the
    // corner turns in the frame in which their wrecks go.
    turn(20, 8);
    frames(4);
    stepJob(0);
    EXPECT_EQ(board[20][8], 14);
    EXPECT_EQ(currentBeams(), beamsFromScratch());
    for (int j = 1; j <= jobCount; ++j) stepJob(j);
    EXPECT_EQ(cannonCount, 0);
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}

TEST_F(MechanicsTest, ABeamThroughEveryCellIsTracedAndErasedWhole) {
    // A serpentine of mirrors carries one beam through all 640 cells; the
    // stone in front of the cannon turns between letting it through and not.
    std::vector<std::string> picture(20, std::string(32, '.'));
    for (int r = 0; r < 20; ++r) {
        picture[r][0] = r % 2 ? '/' : '\\';
        picture[r][31] = r % 2 ? '/' : '\\';
    }
    picture[0][0] = 'R';
    picture[0][1] = '=';
    paint(picture);
    startLevel();
    auto marked = [] {
        int cells = 0;
        for (int x = 1; x <= 32; ++x)
            for (int y = 5; y <= 24; ++y) cells += beamGrid[x][y] != 0;
        return cells;
    };
    EXPECT_EQ(marked(), 640);
    EXPECT_TRUE(beam(1, 24, left));
    turn(2, 5);
    frames(5);
    EXPECT_EQ(board[2][5], 31);
    EXPECT_EQ(marked(), 1);
    turn(2, 5);
    frames(5);
    EXPECT_EQ(marked(), 640);
    EXPECT_EQ(currentBeams(), beamsFromScratch());
}
