#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/level_sets.h"
#include "frontend/main_menu.h"
#include "frontend/progress.h"
#include "frontend/startup.h"
#include "headless_fixture.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

using platform::scan::down;
using platform::scan::left;
using platform::scan::right;
using platform::scan::up;

// A set of three levels; level n holds a pushable stone at (n, 5), so the
// preview tells which level the menu loaded.
class MainMenu : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        for (int n = 1; n <= 3; ++n) {
            clearBoardState();
            board[n][5] = 27;
            timeLeft = 100;
            storeLevel("01-Test.lev", static_cast<uint16_t>(n));
        }
        clearBoardState();
        ASSERT_TRUE(listLevelSets());
    }
    // The user taps keys one after another, 0.4 s apart, then presses Escape.
    void play(const std::vector<int>& taps) {
        double at = 0.1;
        for (int key : taps) {
            platform::headless::holdKeyDuring(key, at, at + 0.05);
            at += 0.4;
        }
        platform::headless::queueKeyAfter(at + 0.3, "\x1b");
        progress = PlayerProgress{};   // a first start: the menu opens on its defaults
        runMainMenu();
    }
    int previewLevel() {
        for (int n = 1; n <= 3; ++n)
            if (board[n][5] == 27) return n;
        return 0;
    }
};

TEST_F(MainMenu, StartsOnTheFirstEntryWithLevelOneOfTheFirstSet) {
    play({});
    EXPECT_EQ(cursorRow, entryStartLevel);
    EXPECT_EQ(startLevel, 1);
    EXPECT_EQ(currentSet, 1);
    EXPECT_EQ(difficulty, "leicht");
    EXPECT_EQ(levelCount, 3);
    EXPECT_EQ(previewLevel(), 1);
}

TEST_F(MainMenu, TheStartLevelWrapsAroundBothWays) {
    struct Case { std::vector<int> taps; int level; };
    const Case cases[] = {
        {{right, right}, 3}, {{right, right, right}, 1}, {{left}, 3}, {{left, left}, 2}, {{right, left}, 1},
    };
    for (const Case& c : cases) {
        play(c.taps);
        EXPECT_EQ(startLevel, c.level);
        EXPECT_EQ(previewLevel(), c.level);
    }
}

TEST_F(MainMenu, TheCursorWrapsFromTheFirstToTheLastEntryAndBack) {
    play({up});
    EXPECT_EQ(cursorRow, entryQuit);
    play({up, down});
    EXPECT_EQ(cursorRow, entryStartLevel);
    play({down, down, down});
    EXPECT_EQ(cursorRow, entrySettings);
}

TEST_F(MainMenu, TheDifficultyCyclesThroughItsFourTexts) {
    struct Case { std::vector<int> taps; const char* difficulty; };
    const Case cases[] = {
        {{down, down, right}, "mittel"},
        {{down, down, right, right, right}, " frei "},
        {{down, down, left}, " frei "},
        {{down, down, left, left}, "schwer"},
    };
    for (const Case& c : cases) {
        play(c.taps);
        EXPECT_EQ(difficulty, c.difficulty);
    }
}

TEST_F(MainMenu, WithOneSetChangingTheSetKeepsItButStartsAtLevelOne) {
    play({right, down, right});
    EXPECT_EQ(currentSet, 1);
    EXPECT_EQ(startLevel, 1);
    EXPECT_EQ(previewLevel(), 1);
}

TEST_F(MainMenu, KeysOnEntriesWithoutAFunctionChangeNothing) {
    play({down, down, down, right, left});   // "Einstellungen" steps nothing
    EXPECT_EQ(cursorRow, entrySettings);
    EXPECT_EQ(startLevel, 1);
    EXPECT_EQ(difficulty, "leicht");
}

TEST_F(MainMenu, AGamePlaysTheLevelsInOrderAndTheMenuShowsWhereItStopped) {
    // No level has a cannon, so each is won in its first frame and pays its
    // time as bonus ("leicht": 100 units stored, 200 played, 1 point each).
    using platform::headless::holdKeyDuring;
    holdKeyDuring(platform::scan::enter, 0.1, 0.15);
    holdKeyDuring(up, 60.0, 60.05);                      // long after the game:
    holdKeyDuring(platform::scan::enter, 60.4, 60.45);   // "Spiel beenden"
    runMainMenu();
    EXPECT_EQ(startLevel, 3);   // the last level, not one past it
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(score, 3 * 200);
    EXPECT_EQ(platform::headless::keyWaits(), 6);   // a start key and a last key per level
    EXPECT_EQ(runMode, runGame);
}

TEST_F(MainMenu, TheWindowsCloseButtonEndsTheMenu) {
    platform::headless::queueKeyAfter(0.5, platform::windowCloseKey);
    runMainMenu();   // returns instead of waiting for ever
    EXPECT_EQ(cursorRow, entryStartLevel);
}

}  // namespace
