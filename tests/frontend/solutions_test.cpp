#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/level_sets.h"
#include "frontend/main_menu.h"
#include "frontend/player_file.h"
#include "frontend/progress.h"
#include "frontend/solutions.h"
#include "frontend/startup.h"
#include "headless_fixture.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/run_loop.h"
#include "storage/levelset.h"

namespace {

namespace scan = platform::scan;
constexpr int up = scan::up, down = scan::down, enter = scan::enter, escape = scan::escape;
using platform::headless::holdKeyDuring;
using platform::headless::queueKeyAfter;

const std::string setName = "01-Test.lev";
const LevelKey firstLevel{setName, 1, "mittel"};

// The frames a run went through, seen by the run loop's observer.
int framesSeen = 0;
int8_t lastEndCode = 0;
bool countFrame(int frame, const RunResult& r) {
    framesSeen = frame;
    lastEndCode = r.endCode;
    return true;
}

// Level 1: a cannon at (3, 10) firing right, mirrors at (3, 7) and (8, 7);
// one push up of the mirror at (8, 11) closes the loop into the cannon's
// side. Level 2 has no cannon and is won at once.
class Solutions : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        inputOwner[arrowKeys] = 1;   // as the start-up gives it: the cursor keys steer player 1
        writeLevels(0);
        ASSERT_TRUE(listLevelSets());
        loadPlayerFile();
        framesSeen = 0;
    }
    void TearDown() override {
        frameObserver = nullptr;
        closePlayerFile();
        progress = PlayerProgress{};
        HeadlessTest::TearDown();
    }
    // `extraStone` other than 0 puts a stone at (20, extraStone): an edit.
    static void writeLevels(int extraStone) {
        clearBoardState();
        board[3][7] = 12;
        board[8][7] = 11;
        board[3][10] = kind::laserRight;
        board[8][11] = 12;
        board[8][12] = kind::player1Start;
        if (extraStone) board[20][extraStone] = kind::fixedStone;
        timeLeft = 30;
        storeLevel(setName, 1);
        clearBoardState();
        timeLeft = 30;
        storeLevel(setName, 2);
    }
    // A game on "mittel" from the menu: the player holds up for a moment in
    // level 1, level 2 wins itself; then "Spiel beenden".
    static void winThroughTheMenu() {
        progress.lastSet = setName;
        progress.lastLevel = 1;
        progress.lastDifficulty = "mittel";
        holdKeyDuring(enter, 0.1, 0.15);
        holdKeyDuring(up, 0.5, 0.6);
        holdKeyDuring(up, 60.0, 60.05);
        holdKeyDuring(enter, 60.4, 60.45);
        runMainMenu();
        platform::headless::advanceClock(1.0);
    }
    // "Einstellungen", down to "Loesung", Enter: the first solution offered
    // plays, started and ended by a key; then Escape twice.
    static void watchFromTheSettingsPage() {
        double at = 0.1;
        for (int key : {down, down, down, enter, down, down, down, down, down, enter}) {
            holdKeyDuring(key, at, at + 0.05);
            at += 0.4;
        }
        queueKeyAfter(at + 0.2, " ");    // the start key of the replay
        queueKeyAfter(at + 20.0, " ");   // the key after it
        queueKeyAfter(at + 30.0, "\x1b");   // out of the page
        queueKeyAfter(at + 31.0, "\x1b");   // and out of the menu
        runMainMenu();
        platform::headless::advanceClock(1.0);
    }
    // The player file as the next start reads it.
    static void restart() {
        closePlayerFile();
        progress = PlayerProgress{};
        loadPlayerFile();
    }
};

TEST_F(Solutions, AWonLevelIsRecordedAndItsWatchedReplayEndsTheSame) {
    winThroughTheMenu();
    restart();
    ASSERT_TRUE(progress.wonLevels.count(firstLevel));
    const Solution* kept = solutionFor(firstLevel, storedLevelHash(setName, 1));
    ASSERT_NE(kept, nullptr);
    const Solution recorded = *kept;
    EXPECT_GT(recorded.frames, 10u);   // a push takes ten frames
    EXPECT_GT(recorded.score, 0u);
    EXPECT_EQ(progress.wonLevels.at(firstLevel).score, recorded.score);
    EXPECT_EQ(progress.wonLevels.at(firstLevel).frames, recorded.frames);
    ASSERT_GE(recorded.changes.size(), 2u);
    EXPECT_EQ(recorded.changes[0].held & keyUp, 0u) << "up came a while after the start";
    EXPECT_NE(recorded.changes[1].held & keyUp, 0u);
    EXPECT_TRUE(progress.wonLevels.count(LevelKey{setName, 2, "mittel"}));

    difficulty = "leicht";
    score = 77;
    frameObserver = countFrame;
    const WatchedRun watched = watchSolution(firstLevel);
    ASSERT_TRUE(watched.played);
    EXPECT_EQ(watched.result.endCode, endWon);
    EXPECT_EQ(watched.score, recorded.score);
    EXPECT_EQ(watched.frames, recorded.frames);
    EXPECT_EQ(framesSeen, static_cast<int>(recorded.frames));
    EXPECT_EQ(difficulty, "leicht");   // the menu's own again
    EXPECT_EQ(score, 77);
}

TEST_F(Solutions, ALevelEditedAfterWinningDoesNotReplayItsOldSolution) {
    winThroughTheMenu();
    const uint64_t before = storedLevelHash(setName, 1);
    writeLevels(20);   // a stone in a far corner: the level plays the same, but it is not the same level
    const uint64_t after = storedLevelHash(setName, 1);
    EXPECT_NE(before, after);
    EXPECT_EQ(solutionFor(firstLevel, after), nullptr);
    frameObserver = countFrame;
    const WatchedRun watched = watchSolution(firstLevel);
    EXPECT_FALSE(watched.played);
    EXPECT_EQ(framesSeen, 0) << "no run was started";

    // The settings page offers only level 2's solution now: Enter on
    // "Loesung" plays that one, won in its first frame.
    watchFromTheSettingsPage();
    EXPECT_EQ(framesSeen, 1);

    // Winning the edited level again keeps the new solution, worse or not.
    winThroughTheMenu();
    ASSERT_NE(solutionFor(firstLevel, after), nullptr);
}

TEST_F(Solutions, ASolutionIsWatchedFromTheSettingsPageAndEscapeEndsIt) {
    winThroughTheMenu();
    const Solution recorded = *solutionFor(firstLevel, storedLevelHash(setName, 1));
    frameObserver = countFrame;
    watchFromTheSettingsPage();
    EXPECT_EQ(framesSeen, static_cast<int>(recorded.frames));
    EXPECT_EQ(lastEndCode, endWon);

    // Escape held while it plays ends it at once.
    holdKeyDuring(escape, 0.1, 0.2);
    const WatchedRun stopped = watchSolution(firstLevel);
    EXPECT_TRUE(stopped.played);
    EXPECT_EQ(stopped.result.endCode, endQuit);
    EXPECT_LT(stopped.frames, recorded.frames);
}

TEST_F(Solutions, DebugModeKeepsNoResults) {
    debugMode = 255;   // its keys can add time to a level
    winThroughTheMenu();
    EXPECT_TRUE(progress.wonLevels.empty());
    EXPECT_TRUE(progress.solutions.empty());
    EXPECT_TRUE(progress.bestGames.empty());
}

}  // namespace
