// Whole level runs through the real run loop, setup and mechanics, headless
// and frame-exact.
#include <gtest/gtest.h>

#include "levels.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/player_control.h"

namespace {

// What one difficulty does to the same level: points for the cannon, clock units added by the hit,
// the stored time after scaling, and points per clock unit left at the end.
struct DifficultyCase {
    const char* difficulty;
    int cannonPoints;
    int timeGained;
    int scaledTime;   // for a stored time of 30
    int bonusPerUnit;
};void PrintTo(const DifficultyCase& c, std::ostream* os) { *os << '"' << c.difficulty << '"'; }


class WinByPush : public PlayTest, public ::testing::WithParamInterface<DifficultyCase> {};

// The push lands in the tenth frame of the command (frame 10), the beam comes
// round and hits the cannon, which falls five frames later (frame 15).
TEST_P(WinByPush, PaysPointsTimeAndTheBonus) {
    const DifficultyCase c = GetParam();
    difficulty = c.difficulty;
    writeLevel("test.lev", pushMirrorLevel());
    // The key is released in frame 2, yet the push goes on to its end: a command once begun does
    // not need the key held.
    const PlayedRun run = play("test.lev", "1 up\n2\n");

    EXPECT_EQ(run.result.endCode, endWon);
    EXPECT_EQ(run.result.livesLost, 0);
    ASSERT_EQ(run.frames.size(), 15u);
    // Records count from 0 and frames from 1, so index 8 is frame 9, the last one before the hit.
    const FrameRecord& beforeHit = run.frames[8];
    const FrameRecord& hit = run.frames[9];
    EXPECT_EQ(beforeHit.score, 0);
    EXPECT_EQ(hit.score, c.cannonPoints);
    // On "leicht" this is 60 + 20 = 80. The first clock tick comes in frame 50, so nothing has
    // been taken off yet.
    EXPECT_EQ(hit.timeLeft, c.scaledTime + c.timeGained);
    EXPECT_EQ(run.frames[13].cannonCount, 1) << "the hit cannon stands for four more frames";
    EXPECT_EQ(run.frames[14].cannonCount, 0);
    EXPECT_EQ(board[8][10], 12) << "the mirror stands where it was pushed";
    EXPECT_EQ(players[1].x, 8);
    EXPECT_EQ(players[1].y, 11);

    const int left = c.scaledTime + c.timeGained;
    // The bonus uses the clock including the time gained: 10 + 80 * 1 = 90 on "leicht", 20 + 60 *
    // 2 = 140 on "mittel", 50 + 40 * 5 = 250 on "schwer". On " frei " a unit is worth nothing and
    // the score stays 10.
    EXPECT_EQ(score, c.cannonPoints + left * c.bonusPerUnit);
    EXPECT_EQ(timeLeft, left) << "the bonus counts a copy of the clock down";
    // With 80 units left that is 0.8 s on the virtual clock. The final key wait must add no time
    // of its own for this to hold.
    EXPECT_NEAR(run.returnClock - run.frames.back().clock, 0.010 * left, 1e-6) << "10 ms per clock unit";
    // The screen shows the counted-down copy at 0 while timeLeft itself still holds the full rest.
    EXPECT_TRUE(screenShowsText(2, 50, "Zeit: 0 "));
    EXPECT_TRUE(screenShowsText(2, 30, "Punkte: " + std::to_string(score)));
    EXPECT_EQ(run.keyWaits, 2) << "the start key and the final key";
}

// The stored time of 30 is doubled on "leicht", taken one and a half times on "mittel" and left
// alone on "schwer"; " frei " sets the clock to 1 instead. The blanks in " frei " are part of the
// name.
INSTANTIATE_TEST_SUITE_P(Difficulties, WinByPush,
                         ::testing::Values(DifficultyCase{" frei ", 10, 0, 1, 0}, DifficultyCase{"leicht", 10, 20, 60, 1},
                                           DifficultyCase{"mittel", 20, 15, 45, 2},
                                           DifficultyCase{"schwer", 50, 10, 30, 5}));

// One way to lose: the level, the difficulty, the keys, and the frame in which the run must end.
// The name becomes part of the test's name.
struct LossCase {
    const char* name;
    TestLevel level;
    const char* difficulty;
    const char* script;
    size_t frame;
};void PrintTo(const LossCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }


class Loss : public PlayTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(Loss, EndsWithPlayerOneLost) {
    const LossCase& c = GetParam();
    difficulty = c.difficulty;
    writeLevel("test.lev", c.level);
    const PlayedRun run = play("test.lev", c.script);
    EXPECT_EQ(run.result.endCode, endPlayer1Lost);
    EXPECT_EQ(run.result.livesLost, 1);
    EXPECT_EQ(run.frames.size(), c.frame);
    // The score of the last frame is compared with the global one after the run, so anything paid
    // in between would show.
    EXPECT_EQ(run.frames.back().score, score) << "no bonus after a loss";
    EXPECT_EQ(run.keyWaits, 2);
}

// The player starts at (8, 12), so one step right leads into the hole.
TestLevel withHoleRightOfPlayer() {
    TestLevel level = pushMirrorLevel();
    level.cells.push_back({9, 12, kind::hole});
    return level;
}

// On "schwer" the time is not scaled up, so the clock starts at 1 and the first tick, in frame 50,
// takes it to 0. On "leicht" it would start at 2 and outlast that tick.
TestLevel withShortClock() {
    TestLevel level = pushMirrorLevel();
    level.time = 1;
    return level;
}

// Both walks begin in frame 1 and end in frame 11: a step takes ten frames, and the player is lost
// once it stands on the new cell. The names must be unique and made of letters, digits or
// underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Causes, Loss,
    ::testing::Values(LossCase{"WalksIntoTheBeam", pushMirrorLevel(6, 11), "leicht", "1 up\n2\n", 11},
                      LossCase{"WalksIntoAHole", withHoleRightOfPlayer(), "leicht", "1 right\n2\n", 11},
                      LossCase{"ClockRunsOut", withShortClock(), "schwer", "", 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTest, LevelWithoutCannonsIsWonAtOnceWithTheWholeClockAsBonus) {
    difficulty = "mittel";
    TestLevel level;
    level.picture = {"P"};
    level.time = 20;
    writeLevel("test.lev", level);
    const PlayedRun run = play("test.lev", "");
    EXPECT_EQ(run.result.endCode, endWon);
    // The win is found at the end of a frame, so one frame is played even with nothing to hit.
    EXPECT_EQ(run.frames.size(), 1u);
    // The stored 20 becomes 30 on "mittel", and a unit pays 2 points, which gives 60.
    EXPECT_EQ(score, 30 * 2);
}

TEST_F(PlayTest, ClosingTheWindowDuringTheTimeBonusPaysItAllAndEndsAtOnce) {
    // 30000 units would take five minutes to count down, 10 ms each.
    difficulty = "schwer";
    TestLevel level;
    level.picture = {"P"};
    level.time = 30000;
    writeLevel("test.lev", level);
    const PlayedRun run = play("test.lev", "", [](int frame) {
        // The close event arrives one second into the countdown, when about 100 of the 30000 units
        // have been counted. The rest has to be paid in one go.
        if (frame == 1) platform::headless::queueKeyAfter(1.0, platform::windowCloseKey);
    });
    EXPECT_EQ(run.result.endCode, endWindowClosed);
    ASSERT_EQ(run.frames.size(), 1u);
    // The frame record still says won; the close event replaces the end code afterwards, during
    // the bonus.
    EXPECT_EQ(run.frames[0].result.endCode, endWon);
    // The score is 16 bits wide and wraps: 150000 - 2 * 65536 = 18928.
    EXPECT_EQ(score, static_cast<uint16_t>(30000 * 5));
    // One second until the event plus a small margin, against 300 seconds for the full countdown.
    EXPECT_LT(run.returnClock - run.frames[0].clock, 1.1);
    EXPECT_EQ(run.keyWaits, 1) << "the start key only";
    // The blanks after the 0 must cover the digits of the longer number shown before.
    EXPECT_TRUE(screenShowsText(2, 50, "Zeit: 0      "));
    // An event left in the queue could end the next wait or run as well.
    EXPECT_TRUE(platform::takeKey().empty()) << "the close event is taken";
}

TEST_F(PlayTest, TimeOutWinsOverTheLastCannonInTheSameFrame) {
    difficulty = "leicht";
    writeLevel("test.lev", pushMirrorLevel());
    // Pushed in frame 36, the cannon is hit in frame 45 and falls in frame
    // 50, the frame of the clock's next tick; the clock is set to run out there.
    const PlayedRun run = play("test.lev", "36 up\n37\n", [](int frame) {
        // The callback runs after the frame it is given, so the value set after frame 49 is the
        // one that the tick in frame 50 takes to 0.
        if (frame == 49) timeLeft = 1;
    });
    ASSERT_EQ(run.frames.size(), 50u);
    EXPECT_EQ(run.frames.back().cannonCount, 0);
    EXPECT_EQ(run.frames.back().timeLeft, 0);
    // Both conditions hold in frame 50, no cannon left and no time left, and the clock decides.
    EXPECT_EQ(run.result.endCode, endPlayer1Lost);
    EXPECT_EQ(run.result.livesLost, 1);
    EXPECT_EQ(score, 10) << "a timed-out level pays no bonus";
}

TEST_F(PlayTest, WinAndLossInTheSameFrameGiveWonWithALifeLost) {
    difficulty = "leicht";
    TestLevel level = turningMirrorLevel(20, 15);
    // The hole lies directly right of the player's start at (20, 15).
    level.cells.push_back({21, 15, kind::hole});
    writeLevel("test.lev", level);
    // Setting out in frame 7, the player stands in the hole in frame 17, when
    // the cannon falls.
    const PlayedRun run = play("test.lev", "7 right\n8\n");
    ASSERT_EQ(run.frames.size(), 17u);
    // Index 15 is frame 16, the tenth and last frame of the step. The player counts as standing in
    // the hole from the next frame on, the one in which the cannon falls.
    EXPECT_EQ(run.frames[15].player1.step, 10);
    EXPECT_EQ(run.result.endCode, endWon);
    // Unlike a timeout, a player lost in the winning frame does not undo the win; the life is
    // taken all the same. Code that reads the result has to look at both fields.
    EXPECT_EQ(run.result.livesLost, 1);
    EXPECT_GT(score, 10) << "a won level pays its bonus";
}

TEST_F(PlayTest, WalkingPlayerIsNotLostWhileABeamCrossesItsCell) {
    difficulty = "leicht";
    writeLevel("test.lev", turningMirrorLevel(7, 13));
    // The beam runs down column 8 until the mirror turns in frame 12. Setting
    // out in frame 2 the player walks into (8, 13) through the beam and stands
    // there from frame 12, after the beam has gone.
    std::vector<uint16_t> beamOnTarget;
    // One sample is taken after each frame, so index 10 holds frame 11.
    const PlayedRun safe = play("test.lev", "2 right\n3\n", [&](int) { beamOnTarget.push_back(beamsAt(8, 13)); });
    EXPECT_EQ(safe.result.endCode, endWon);
    EXPECT_EQ(safe.result.livesLost, 0);
    // Guards the two indexed reads below, which would run past the end if the run stopped early.
    ASSERT_GE(beamOnTarget.size(), 12u);
    EXPECT_NE(beamOnTarget[10], 0) << "frame 11: the beam crosses the cell the player walks into";
    EXPECT_EQ(beamOnTarget[11], 0);
    // In frame 11 the player is still walking, at step 10, and that is what saves it from the
    // beam.
    EXPECT_EQ(safe.frames[10].player1.step, 10);

    // One frame earlier the player stands in the beam in frame 11.
    writeLevel("test.lev", turningMirrorLevel(7, 13));
    // Starting in frame 1, the walk is over in frame 11, while the beam still runs through the
    // cell: the same route, one frame apart, is lost.
    const PlayedRun lost = play("test.lev", "1 right\n2\n");
    EXPECT_EQ(lost.result.endCode, endPlayer1Lost);
    EXPECT_EQ(lost.frames.size(), 11u);
}

// Keys held from frame 1 and the result they must give. The keys are names from the input script,
// joined by blanks.
struct KeyEndCase {
    const char* keys;
    int endCode;
    int livesLost;
    int keyWaits;
};void PrintTo(const KeyEndCase& c, std::ostream* os) { *os << '"' << c.keys << '"'; }


class KeyEnd : public PlayTest, public ::testing::WithParamInterface<KeyEndCase> {};

TEST_P(KeyEnd, EndsTheRunInTheFirstFrame) {
    const KeyEndCase c = GetParam();
    writeLevel("test.lev", pushMirrorLevel());
    // No release line is needed, since the run ends in the frame in which the keys go down.
    const PlayedRun run = play("test.lev", std::string("1 ") + c.keys + "\n");
    EXPECT_EQ(run.frames.size(), 1u);
    EXPECT_EQ(run.result.endCode, c.endCode);
    EXPECT_EQ(run.result.livesLost, c.livesLost);
    EXPECT_EQ(run.keyWaits, c.keyWaits) << "no final key wait after Escape";
}

// When keys are held together, Escape beats the skip keys and minus beats plus. Skipping still
// waits for the final key, hence two waits; Escape leaves just the wait for the start key.
// Quitting reports 127 lives lost instead of a real count.
INSTANTIATE_TEST_SUITE_P(Keys, KeyEnd,
                         ::testing::Values(KeyEndCase{"kpplus", endSkipForward, 0, 2},
                                           KeyEndCase{"minus", endSkipBack, 0, 2},
                                           KeyEndCase{"kpplus minus", endSkipBack, 0, 2},
                                           KeyEndCase{"esc", endQuit, 127, 1},
                                           KeyEndCase{"esc kpplus", endQuit, 127, 1}));

TEST_F(PlayTest, TheWindowsCloseButtonEndsTheRunWithoutAKeyWait) {
    writeLevel("test.lev", pushMirrorLevel());
    const PlayedRun run = play("test.lev", "", [](int frame) {
        // Queued after frame 3, the event is noticed in frame 4, which is still recorded.
        if (frame == 3) platform::headless::queueKey(platform::windowCloseKey);
    });
    EXPECT_EQ(run.frames.size(), 4u);
    EXPECT_EQ(run.result.endCode, endWindowClosed);
    EXPECT_EQ(run.keyWaits, 1);
}

TEST_F(PlayTest, ClosingTheWindowDuringAPauseOrTheFinalKeyWaitIsNotLost) {
    // The pause with the P key is tried in debug mode; the flag is a global and is cleared again
    // before the second run.
    debugMode = 1;
    writeLevel("test.lev", pushMirrorLevel());
    const PlayedRun paused = play("test.lev", "", [](int frame) {
        if (frame == 2) {
            platform::headless::queueKey(platform::windowCloseKey);
            // P is never released, so the close event is what has to bring the run out of the
            // pause.
            platform::headless::setKeyHeld(platform::scan::p, true);
        }
    });
    EXPECT_EQ(paused.frames.size(), 3u);
    EXPECT_EQ(paused.result.endCode, endWindowClosed);

    debugMode = 0;
    writeLevel("test.lev", pushMirrorLevel());
    const PlayedRun won = play("test.lev", "1 up\n2\n", [](int frame) {
        // The level is already won in frame 15 when the event is queued, and still the run reports
        // the closed window, so that the caller can stop the program.
        if (frame == 15) platform::headless::queueKey(platform::windowCloseKey);
    });
    EXPECT_EQ(won.frames.size(), 15u);
    EXPECT_EQ(won.result.endCode, endWindowClosed);
}

TEST_F(PlayTest, KeysQueuedBeforeTheStartAreThrownAway) {
    writeLevel("test.lev", pushMirrorLevel());
    // Both entries are queued before play is called. A close event that comes during the wait for
    // the start key does count, as the last test of the file shows.
    platform::headless::queueKey(platform::windowCloseKey);
    platform::headless::queueKey("a");
    const PlayedRun run = play("test.lev", "1 esc\n");
    EXPECT_EQ(run.result.endCode, endQuit) << "the queued close event did not end the run";
}

TEST_F(PlayTest, TestGameClockRunsBelowZeroAndNeverTimesOut) {
    difficulty = "leicht";
    runMode = runTestGame;
    writeLevel("test.lev", pushMirrorLevel());
    const PlayedRun run = play("test.lev", "", {}, 120);
    // The end code stays 0 when the frame limit of 120 stops the run, since no rule has ended it.
    EXPECT_EQ(run.result.endCode, 0) << "stopped by the test, not by the clock";
    ASSERT_EQ(run.frames.size(), 120u);
    EXPECT_EQ(run.frames[48].timeLeft, 0);
    // The test game ignores the level's stored time and starts at 0; ticks in frames 50 and 100
    // take it to -1 and then -2.
    EXPECT_EQ(run.frames[49].timeLeft, -1);
    EXPECT_EQ(run.frames[99].timeLeft, -2);
    // The run itself changes the global difficulty from "leicht" to "schwer".
    EXPECT_EQ(difficulty, "schwer");
    EXPECT_TRUE(screenShowsText(2, 50, "Zeit: -2 "));
    // The frame time stays the one of the difficulty chosen before.
    const double period = (run.frames[119].clock - run.frames[19].clock) / 100;
    // The average over 100 frames must match the 0.021 s of "leicht", although the difficulty now
    // reads "schwer", whose frames last 0.015 s.
    EXPECT_GT(period, 0.021);
    EXPECT_LE(period, 0.0225);
}

// A hit gives the test game's clock time too (10 units on "schwer"); once the
// clock is below 1 again a win pays nothing.
TEST_F(PlayTest, TestGameWinWithTheClockBelowZeroPaysNoBonus) {
    difficulty = "schwer";
    runMode = runTestGame;
    writeLevel("test.lev", pushMirrorLevel());
    const PlayedRun run = play("test.lev", "600 up\n601\n");
    EXPECT_EQ(run.result.endCode, endWon);
    // Pressed in frame 600, the push lands in frame 609 and the cannon falls five frames later, in
    // frame 614.
    ASSERT_EQ(run.frames.size(), 614u);
    // Twelve ticks, in frames 50 to 600, have taken the clock to -12 before the hit adds 10. It
    // ends at -2, too low for a bonus.
    EXPECT_EQ(run.frames.back().timeLeft, -12 + 10);
    EXPECT_EQ(score, 50) << "the cannon's points only";
}

struct PacingCase {
    const char* difficulty;
    double frameTime;
};void PrintTo(const PacingCase& c, std::ostream* os) { *os << '"' << c.difficulty << '"'; }


class Pacing : public PlayTest, public ::testing::WithParamInterface<PacingCase> {};

// On the virtual clock a frame lasts its frame time plus at most one poll.
TEST_P(Pacing, FramePeriodFollowsTheDifficulty) {
    const PacingCase c = GetParam();
    difficulty = c.difficulty;
    EXPECT_DOUBLE_EQ(frameTimeFor(difficulty), c.frameTime);
    TestLevel level = pushMirrorLevel();
    level.time = 500;
    writeLevel("test.lev", level);
    const PlayedRun run = play("test.lev", "", {}, 41);
    ASSERT_EQ(run.frames.size(), 41u);
    // 41 frames have 40 gaps between them. Averaging evens out how far single frames overshoot to
    // the next poll.
    const double period = (run.frames[40].clock - run.frames[0].clock) / 40;
    EXPECT_GT(period, c.frameTime);
    EXPECT_LE(period, c.frameTime + 0.0015);
}

// An unknown difficulty name gets a frame time of 0, so the polling alone spaces its frames.
INSTANTIATE_TEST_SUITE_P(Difficulties, Pacing,
                         ::testing::Values(PacingCase{" frei ", 0.021}, PacingCase{"leicht", 0.021},
                                           PacingCase{"mittel", 0.018}, PacingCase{"schwer", 0.015},
                                           PacingCase{"unbek.", 0.0}));

TEST_F(PlayTest, HeldTurnKeyTurnsThePieceOnce) {
    difficulty = "leicht";
    TestLevel level = pushMirrorLevel(10, 12);
    level.cells.push_back({10, 11, 23});   // a turnable triangle, tip up, above the player
    writeLevel("test.lev", level);
    std::vector<uint8_t> triangle;
    // The key is down from frame 1 to 19, up in frame 20 and down again from frame 21. That single
    // released frame is enough to allow a second turn.
    const PlayedRun run = play("test.lev", "1 up\n20\n21 up\n40\n",
                               [&](int) { triangle.push_back(kindOf(board[10][11])); }, 40);
    ASSERT_EQ(triangle.size(), 40u);
    // Turned in the fifth frame counting the key press's frame as the first.
    EXPECT_EQ(triangle[3], 23);
    // Index 4 is frame 5: the turn comes four frames after the press, and likewise 21 + 4 = 25 for
    // the second one.
    EXPECT_EQ(triangle[4], 24);
    EXPECT_EQ(triangle[19], 24) << "held for 20 frames, turned once";
    EXPECT_EQ(triangle[23], 24);
    EXPECT_EQ(triangle[24], 25) << "pressed again in frame 21, turned again in frame 25";
    EXPECT_EQ(triangle[39], 25);
    EXPECT_EQ(run.frames.back().player1.y, 12) << "turning does not move the player";
}

}  // namespace

namespace {

TEST_F(PlayTest, FreiClockStaysAtOneAndNeverTimesOut) {
    difficulty = " frei ";
    writeLevel("test.lev", pushMirrorLevel());
    // 160 frames reach past the ticks in frames 50, 100 and 150, any of which would end the run if
    // it took the 1 away.
    const PlayedRun run = play("test.lev", "", {}, 160);
    ASSERT_EQ(run.frames.size(), 160u);
    EXPECT_EQ(run.result.endCode, 0);
    EXPECT_EQ(run.frames.back().timeLeft, 1);
    EXPECT_TRUE(screenShowsText(2, 50, "Zeit: 1 "));
}

struct MissingSetCase {
    const char* setName;
    int16_t clockBefore;
    int endCode;
    uint16_t bonus;
};void PrintTo(const MissingSetCase& c, std::ostream* os) { *os << '"' << c.setName << '"'; }


class MissingSet : public PlayTest, public ::testing::WithParamInterface<MissingSetCase> {};

// Nothing is loaded: the board stays empty, without even a border, and the
// clock keeps its earlier value, scaled by the difficulty once more.
TEST_P(MissingSet, PlaysTheEmptiedBoardForOneFrame) {
    const MissingSetCase c = GetParam();
    difficulty = "leicht";
    // The old clock is doubled on "leicht": 5 becomes 10 and pays 10 points for the win on a board
    // without cannons. 0 stays 0, and the run counts as timed out instead of won.
    timeLeft = c.clockBefore;
    // The player stands in the last corner inside the border and is sent right and down, where no
    // border stops it. Column 33 and row 25 still exist in the board array.
    players[1].x = 32;
    players[1].y = 24;
    const PlayedRun run = play(c.setName, "1 right down\n");
    EXPECT_EQ(run.frames.size(), 1u);
    EXPECT_EQ(run.result.endCode, c.endCode);
    EXPECT_EQ(score, c.bonus);
}

INSTANTIATE_TEST_SUITE_P(Sets, MissingSet,
                         ::testing::Values(MissingSetCase{"missing.lev", 5, endWon, 10},
                                           MissingSetCase{"", 5, endWon, 10},
                                           MissingSetCase{"missing.lev", 0, endPlayer1Lost, 0}));

}  // namespace

namespace {

TEST_F(PlayTest, TheLevelStaysFrozenUntilTheStartKey) {
    writeLevel("test.lev", pushMirrorLevel());
    const double before = platform::clockSeconds();
    // The start key comes five seconds later on the virtual clock, and the first frame must not be
    // played before it.
    platform::headless::queueKeyAfter(5.0, " ");
    const PlayedRun run = play("test.lev", "1 esc\n");
    ASSERT_EQ(run.frames.size(), 1u);
    EXPECT_GE(run.frames[0].clock - before, 5.0);
    EXPECT_EQ(run.result.endCode, endQuit);
}

TEST_F(PlayTest, ClosingTheWindowAtTheStartKeyEndsTheRunBeforeItsFirstFrame) {
    writeLevel("test.lev", pushMirrorLevel());
    platform::headless::queueKeyAfter(2.0, platform::windowCloseKey);
    const PlayedRun run = play("test.lev", "1 up\n");
    // The close event arrives during the wait for the start key, so no frame is recorded and the
    // scripted push never begins.
    EXPECT_TRUE(run.frames.empty());
    EXPECT_EQ(run.result.endCode, endWindowClosed);
    EXPECT_EQ(run.result.livesLost, 0);
    EXPECT_EQ(run.keyWaits, 1);
}

}  // namespace
