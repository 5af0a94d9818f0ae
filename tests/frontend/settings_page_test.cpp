#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/level_sets.h"
#include "frontend/main_menu.h"
#include "frontend/player_file.h"
#include "frontend/progress.h"
#include "frontend/settings_page.h"
#include "frontend/sound.h"
#include "frontend/startup.h"
#include "headless_fixture.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/fmod.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

using namespace platform::scan;
using platform::headless::holdKeyDuring;
using platform::headless::queueKeyAfter;

// Two sets of cannon-free levels (each is won in its first frame) and a
// player file of the test's own.
class PlayerMenu : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        writeSet("01-Erstes.lev", 3);
        writeSet("02-Zweites.lev", 2);
        clearBoardState();
        ASSERT_TRUE(listLevelSets());
        loadPlayerFile();
    }
    void TearDown() override {
        closePlayerFile();
        progress = PlayerProgress{};
        HeadlessTest::TearDown();
    }
    static void writeSet(const std::string& name, int levels) {
        for (int n = 1; n <= levels; ++n) {
            clearBoardState();
            board[n][5] = 27;
            timeLeft = 100;
            storeLevel(name, static_cast<uint16_t>(n));
        }
    }
    // Taps keys 0.4 s apart from `at` on; returns the time after the last.
    static double tap(const std::vector<int>& keys, double at) {
        for (int key : keys) {
            holdKeyDuring(key, at, at + 0.05);
            at += 0.4;
        }
        return at;
    }
    // Starts the program anew as far as the player file goes.
    void restart() {
        closePlayerFile();
        progress = PlayerProgress{};
        loadPlayerFile();
    }
    std::string savedFile() {
        std::ifstream in(playerFilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PlayerMenu, TheMenuOpensWhereTheLastGameLeftIt) {
    // Set 2, "mittel", a game from level 1 that wins both levels; then quit.
    tap({down, right, down, right, up, up, enter}, 0.1);
    tap({up, enter}, 60.0);   // long after the game: "Spiel beenden"
    runMainMenu();
    ASSERT_EQ(currentSet, 2);
    ASSERT_EQ(startLevel, 2);
    const uint16_t gameScore = score;
    EXPECT_GT(gameScore, 0);

    restart();
    EXPECT_EQ(progress.bestGames.at(GameKey{"02-Zweites.lev", "mittel"}).score, gameScore);
    EXPECT_EQ(progress.bestGames.at(GameKey{"02-Zweites.lev", "mittel"}).date, platform::todayDate());
    currentSet = 1;
    startLevel = 1;
    difficulty = "leicht";
    platform::headless::advanceClock(1.0);   // "Spiel beenden" is let go
    queueKeyAfter(0.5, "\x1b");
    runMainMenu();
    EXPECT_EQ(currentSet, 2);
    EXPECT_EQ(startLevel, 2);
    EXPECT_EQ(difficulty, "mittel");
    EXPECT_EQ(levelCount, 2);
    EXPECT_EQ(board[2][5], 27);   // the preview shows level 2
}

TEST_F(PlayerMenu, ALastPlaceThatIsGoneOpensOnWhatIsLeft) {
    struct Case { const char* set; int level; uint8_t openSet; int openLevel; };
    const Case cases[] = {
        {"02-Zweites.lev", 9, 2, 2},    // the set lost levels: its last one
        {"03-Weg.lev", 2, 1, 1},        // the set is gone: the first set
        {"01-Erstes.lev", 3, 1, 3},
    };
    for (const Case& c : cases) {
        progress.lastSet = c.set;
        progress.lastLevel = c.level;
        queueKeyAfter(0.5, "\x1b");
        runMainMenu();
        EXPECT_EQ(currentSet, c.openSet) << c.set;
        EXPECT_EQ(startLevel, c.openLevel) << c.set;
    }
}

TEST_F(PlayerMenu, TheSettingsActAtOnceAndAreKeptWhenThePageIsLeft) {
    double at = tap({down, down, down, enter}, 0.1);   // "Einstellungen"
    at = tap({right, left, left, left}, at);           // music: 10 stays 10, then 7
    at = tap({down, left}, at);                        // effects 9
    at = tap({down, right}, at);                       // window 2x
    at = tap({down, enter}, at);                       // full screen
    queueKeyAfter(at + 0.2, "\x1b");                   // back to the menu
    queueKeyAfter(at + 1.0, "\x1b");                   // and out
    runMainMenu();
    EXPECT_EQ(cursorRow, entrySettings);   // back where the page was opened
    const Settings& s = progress.settings;
    EXPECT_EQ(s.musicVolume, 7);
    EXPECT_EQ(s.effectsVolume, 9);
    EXPECT_EQ(s.windowScale, 2);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), volumeOnScale(9, 255));
    EXPECT_EQ(platform::windowScale(), 2);
    EXPECT_TRUE(platform::fullscreen());
    const std::string saved = savedFile();
    EXPECT_NE(saved.find("music\t7\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("scale\t2\n"), std::string::npos) << saved;

    restart();
    platform::setWindowScale(1);
    platform::setFullscreen(false);
    applySettings();   // as at the next start
    EXPECT_EQ(platform::windowScale(), 2);
    EXPECT_TRUE(platform::fullscreen());
    EXPECT_EQ(progress.settings.effectsVolume, 9);
}

TEST_F(PlayerMenu, VolumesStopAtOffAndFullAndTheScaleGoesRound) {
    double at = tap({down, down, down, enter}, 0.1);
    std::vector<int> lefts(12, left);
    at = tap(lefts, at);                       // music down past 0
    at = tap({down, down, left, left}, at);    // window: 1x, fit, 3x
    queueKeyAfter(at + 0.2, "\x1b");
    queueKeyAfter(at + 1.0, "\x1b");
    runMainMenu();
    EXPECT_EQ(progress.settings.musicVolume, 0);
    EXPECT_EQ(progress.settings.windowScale, 3);
}

TEST_F(PlayerMenu, TheCloseButtonOnThePageEndsTheProgram) {
    tap({down, down, down, enter}, 0.1);
    queueKeyAfter(1.0, platform::windowCloseKey);
    runMainMenu();   // returns: the menu ended too
    EXPECT_NE(savedFile().find("last\t01-Erstes.lev\t1\tleicht"), std::string::npos);
}

}  // namespace
